/*
 * Redirects one PathService key for a scope: the constructors record any override already in force
 * before installing their own, and the destructor undoes the two steps in reverse.
 */
#include "base/test/scoped_path_override.h"

#include "base/check.h"
#include "base/path_service.h"

namespace base {

ScopedPathOverride::ScopedPathOverride(int key) : key_(key) {
  SaveOriginal();
  CHECK(temp_dir_.CreateUniqueTempDir());
  CHECK(PathService::Override(key, temp_dir_.GetPath()));
}

ScopedPathOverride::ScopedPathOverride(int key, const FilePath& dir) : key_(key) {
  SaveOriginal();
  CHECK(PathService::Override(key, dir));
}

ScopedPathOverride::ScopedPathOverride(int key, const FilePath& path, bool is_absolute, bool create)
    : key_(key) {
  SaveOriginal();
  CHECK(PathService::OverrideAndCreateIfNeeded(key, path, is_absolute, create));
}

ScopedPathOverride::~ScopedPathOverride() {
  CHECK(PathService::RemoveOverrideForTests(key_));
  // Absolute and without creation, so the recorded path goes back as it was.
  if (original_override_)
    CHECK(PathService::OverrideAndCreateIfNeeded(key_, *original_override_, true, false));
}

void ScopedPathOverride::SaveOriginal() {
  // For a key on its default path original_override_ stays empty, and removing our override is
  // enough.
  if (PathService::IsOverriddenForTesting(key_)) {
    FilePath path;
    CHECK(PathService::Get(key_, &path));
    original_override_ = path;
  }
}

}  // namespace base
