#ifndef BASE_TEST_SCOPED_PATH_OVERRIDE_H_
#define BASE_TEST_SCOPED_PATH_OVERRIDE_H_

#include <optional>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"

namespace base {

// Overrides one PathService key for the life of the object, then restores
// the previous state (including an earlier override).
class ScopedPathOverride {
 public:
  // Points |key| at a fresh temporary directory, deleted afterwards.
  explicit ScopedPathOverride(int key);
  ScopedPathOverride(int key, const FilePath& dir);
  ScopedPathOverride(int key, const FilePath& path, bool is_absolute, bool create);
  ScopedPathOverride(const ScopedPathOverride&) = delete;
  ScopedPathOverride& operator=(const ScopedPathOverride&) = delete;
  ~ScopedPathOverride();

 private:
  void SaveOriginal();

  int key_;
  ScopedTempDir temp_dir_;
  std::optional<FilePath> original_override_;
};

}  // namespace base

#endif  // BASE_TEST_SCOPED_PATH_OVERRIDE_H_
