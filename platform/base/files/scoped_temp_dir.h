#ifndef BASE_FILES_SCOPED_TEMP_DIR_H_
#define BASE_FILES_SCOPED_TEMP_DIR_H_

#include "base/base_export.h"
#include "base/files/file_path.h"

namespace base {

// Owns a directory and deletes it, with everything in it, on destruction.
// Move-only.
class BASE_EXPORT ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(ScopedTempDir&& other) noexcept;
  ScopedTempDir& operator=(ScopedTempDir&& other);
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  // Deletes the directory; a failure is logged.
  ~ScopedTempDir();

  // Creates a new, uniquely named directory in the system's temporary
  // directory. Must not already own one (DCHECK); false on failure.
  [[nodiscard]] bool CreateUniqueTempDir();
  // As CreateUniqueTempDir, under |base_path| (which must exist).
  [[nodiscard]] bool CreateUniqueTempDirUnderPath(const FilePath& base_path);
  // Takes ownership of |path|, creating it (and its parents) when missing.
  [[nodiscard]] bool Set(const FilePath& path);

  // Deletes the directory now; true when it is gone. Afterwards the object
  // owns nothing, also when the deletion failed.
  [[nodiscard]] bool Delete();
  // Gives up ownership without deleting.
  [[nodiscard]] FilePath Take();

  // The owned directory; DCHECKs that there is one.
  const FilePath& GetPath() const;
  bool IsValid() const { return !path_.empty(); }

 private:
  FilePath path_;
};

}  // namespace base

#endif  // BASE_FILES_SCOPED_TEMP_DIR_H_
