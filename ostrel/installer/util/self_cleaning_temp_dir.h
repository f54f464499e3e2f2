// A scoped temporary folder for installer steps (Windows only). Initialize
// creates it under a parent, creating missing parents on the way; Delete (or
// destruction) removes it with its contents and every parent it had to
// create, but none that existed before. What cannot go now is scheduled for
// deletion at the next boot.

#ifndef OSTREL_INSTALLER_UTIL_SELF_CLEANING_TEMP_DIR_H_
#define OSTREL_INSTALLER_UTIL_SELF_CLEANING_TEMP_DIR_H_

#include "base/files/file_path.h"

class SelfCleaningTempDir {
 public:
  SelfCleaningTempDir();
  SelfCleaningTempDir(const SelfCleaningTempDir&) = delete;
  SelfCleaningTempDir& operator=(const SelfCleaningTempDir&) = delete;
  ~SelfCleaningTempDir();

  // Creates |parent_dir|\|temp_name|; false when already initialised or the
  // folder cannot be created.
  bool Initialize(const base::FilePath& parent_dir, const base::FilePath::StringType& temp_name);
  const base::FilePath& path() const { return temp_dir_; }
  // True when everything is gone or scheduled; the object is then
  // uninitialised again.
  bool Delete();

  // The topmost folder that does not exist yet on the way to |path|; empty
  // when |path| exists.
  static void FindFirstMissingAncestor(const base::FilePath& path, base::FilePath* base_dir);

 private:
  base::FilePath base_dir_;
  base::FilePath temp_dir_;
};

#endif  // OSTREL_INSTALLER_UTIL_SELF_CLEANING_TEMP_DIR_H_
