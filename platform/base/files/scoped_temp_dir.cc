/*
 * Owns a directory and deletes it with all its contents when the owner goes away. A non-empty
 * path_ is the mark of ownership: the create methods and Set fill it, Delete and Take empty it.
 */
#include "base/files/scoped_temp_dir.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {

namespace {
constexpr FilePath::CharType kScopedDirPrefix[] = FILE_PATH_LITERAL("scoped_dir");
}  // namespace

ScopedTempDir::ScopedTempDir() = default;

ScopedTempDir::ScopedTempDir(ScopedTempDir&& other) noexcept : path_(other.Take()) {}

ScopedTempDir& ScopedTempDir::operator=(ScopedTempDir&& other) {
  if (this != &other) {
    // The directory owned so far is deleted before the other's is taken over.
    if (IsValid() && !Delete())
      LOG(WARNING) << "Could not delete temp dir " << path_;
    path_ = other.Take();
  }
  return *this;
}

ScopedTempDir::~ScopedTempDir() {
  if (IsValid() && !Delete())
    LOG(WARNING) << "Could not delete temp dir in destructor.";
}

bool ScopedTempDir::CreateUniqueTempDir() {
  DCHECK(!IsValid()) << "already owns " << path_;
  if (IsValid())
    return false;
  return CreateNewTempDirectory(kScopedDirPrefix, &path_);
}

bool ScopedTempDir::CreateUniqueTempDirUnderPath(const FilePath& base_path) {
  DCHECK(!IsValid()) << "already owns " << path_;
  if (IsValid() || !DirectoryExists(base_path))
    return false;
  return CreateTemporaryDirInDir(base_path, kScopedDirPrefix, &path_);
}

// An existing directory is adopted too, and whatever it already holds is deleted with it later.
bool ScopedTempDir::Set(const FilePath& path) {
  DCHECK(!IsValid()) << "already owns " << path_;
  if (IsValid() || path.empty())
    return false;
  if (!DirectoryExists(path) && !CreateDirectory(path))
    return false;
  path_ = path;
  return true;
}

bool ScopedTempDir::Delete() {
  if (!IsValid())
    return false;
  const bool ok = DeletePathRecursively(path_);
  // Cleared even if the deletion failed, so the destructor does not try again and the object can
  // take a new directory.
  path_.clear();
  return ok;
}

// Gives up ownership: the caller must now delete the directory.
FilePath ScopedTempDir::Take() {
  return std::exchange(path_, FilePath());
}

const FilePath& ScopedTempDir::GetPath() const {
  DCHECK(IsValid()) << "no directory owned";
  return path_;
}

}  // namespace base
