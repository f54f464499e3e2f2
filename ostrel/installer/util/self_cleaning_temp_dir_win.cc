#include "ostrel/installer/util/self_cleaning_temp_dir.h"

#include <windows.h>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "ostrel/installer/util/delete_after_reboot_helper.h"

SelfCleaningTempDir::SelfCleaningTempDir() = default;

SelfCleaningTempDir::~SelfCleaningTempDir() {
  if (!temp_dir_.empty() && !Delete())
    LOG(WARNING) << "Failed to clean temp dir in dtor " << temp_dir_;
}

// static
void SelfCleaningTempDir::FindFirstMissingAncestor(const base::FilePath& path,
                                                   base::FilePath* base_dir) {
  base_dir->clear();
  if (base::PathExists(path))
    return;
  base::FilePath current = path;
  base::FilePath parent;
  do {
    *base_dir = current;
    parent = current.DirName();
    current = parent;
  } while (parent != *base_dir && !base::PathExists(parent));
  if (!base::DirectoryExists(parent)) {
    LOG(WARNING) << "A non-directory is at the base of the path leading to a desired temp "
                    "directory location: "
                 << parent;
  }
}

bool SelfCleaningTempDir::Initialize(const base::FilePath& parent_dir,
                                     const base::FilePath::StringType& temp_name) {
  if (!temp_dir_.empty()) {
    LOG(ERROR) << "Attempting to re-initialize a SelfSelfCleaningTempDir.";
    return false;
  }
  const base::FilePath temp_dir = parent_dir.Append(temp_name);
  base::FilePath base_dir;
  FindFirstMissingAncestor(parent_dir, &base_dir);
  if (!base::CreateDirectory(temp_dir))
    return false;
  base_dir_ = base_dir;
  temp_dir_ = temp_dir;
  return true;
}

bool SelfCleaningTempDir::Delete() {
  if (temp_dir_.empty()) {
    LOG(ERROR) << "Attempting to Delete an uninitialized SelfCleaningTempDir.";
    return false;
  }
  base::FilePath next = temp_dir_.DirName();
  bool schedule = false;
  if (!base::DeletePathRecursively(temp_dir_)) {
    LOG(WARNING) << "Failed to delete temporary directory " << temp_dir_
                 << ". Scheduling for deletion at reboot.";
    if (!ScheduleTreeDeleteOnReboot(temp_dir_))
      return false;
    schedule = true;
  }
  if (!base_dir_.empty()) {
    while (true) {
      if (schedule) {
        ScheduleDeleteOnReboot(next);
      } else if (!RemoveDirectoryW(next.value().c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_DIR_NOT_EMPTY)
          PLOG(WARNING) << "Error removing directory " << next;
        ScheduleDeleteOnReboot(next);
        schedule = true;
      }
      if (next == base_dir_)
        break;
      const base::FilePath parent = next.DirName();
      // Never above the base folder, whatever the path's shape.
      if (parent == next)
        break;
      next = parent;
    }
  }
  base_dir_.clear();
  temp_dir_.clear();
  return true;
}
