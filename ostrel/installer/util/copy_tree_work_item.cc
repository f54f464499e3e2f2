#include "ostrel/installer/util/copy_tree_work_item.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "ostrel/installer/util/file_work_item_util.h"

CopyTreeWorkItem::CopyTreeWorkItem(const base::FilePath& source_path,
                                   const base::FilePath& dest_path,
                                   const base::FilePath& temp_path,
                                   CopyOverwriteMode overwrite_mode,
                                   const base::FilePath& alternative_path)
    : source_path_(source_path),
      dest_path_(dest_path),
      temp_path_(temp_path),
      overwrite_mode_(overwrite_mode),
      alternative_path_(alternative_path) {}

CopyTreeWorkItem::~CopyTreeWorkItem() = default;

bool CopyTreeWorkItem::DoStep() {
  if (!base::PathExists(source_path_)) {
    LOG(ERROR) << source_path_ << " does not exist";
    return false;
  }

  if (base::PathExists(dest_path_)) {
    const bool both_files =
        !base::DirectoryExists(source_path_) && !base::DirectoryExists(dest_path_);
    if (overwrite_mode_ == kOverwriteIfDifferent && both_files &&
        base::ContentsEqual(source_path_, dest_path_)) {
      VLOG(1) << "Source file " << source_path_ << " and destination file " << dest_path_
              << " are exactly same. Returning true.";
      return true;
    }
    if (overwrite_mode_ == kAlternateIfInUse && both_files && IsFileInUse(dest_path_)) {
      if (!alternative_path_.empty() && !base::PathExists(alternative_path_) &&
          base::CopyFile(source_path_, alternative_path_)) {
        copied_to_alternate_path_ = true;
        VLOG(1) << "Copied source file " << source_path_ << " to alternative path "
                << alternative_path_;
        return true;
      }
      LOG(ERROR) << "failed to copy " << source_path_ << " to " << alternative_path_;
      return false;
    }
    if (overwrite_mode_ == kKeepExisting)
      return true;

    if (!backup_path_.CreateUniqueTempDirUnderPath(temp_path_)) {
      PLOG(ERROR) << "Failed to get backup path in folder " << temp_path_;
      return false;
    }
    const base::FilePath backup = backup_path_.GetPath().Append(dest_path_.BaseName());
    if (!base::Move(dest_path_, backup)) {
      PLOG(ERROR) << "failed moving " << dest_path_ << " to " << backup;
      return false;
    }
    moved_to_backup_ = true;
    VLOG(1) << "Moved destination " << dest_path_ << " to backup path " << backup;
  }

  // The destination is free now: whatever is there after a failed copy is
  // part of it and goes on rollback.
  copied_to_dest_path_ = true;
  if (!base::CopyDirectory(source_path_, dest_path_, true)) {
    LOG(ERROR) << "failed copy " << source_path_ << " to " << dest_path_;
    return false;
  }
  VLOG(1) << "Copied source " << source_path_ << " to destination " << dest_path_;
  return true;
}

void CopyTreeWorkItem::RollbackStep() {
  if (copied_to_dest_path_ && !base::DeletePathRecursively(dest_path_))
    LOG(ERROR) << "Can not delete " << dest_path_;
  if (moved_to_backup_) {
    const base::FilePath backup = backup_path_.GetPath().Append(dest_path_.BaseName());
    if (!base::Move(backup, dest_path_))
      PLOG(ERROR) << "failed move " << backup << " to " << dest_path_;
  }
  if (copied_to_alternate_path_ && !base::DeletePathRecursively(alternative_path_))
    LOG(ERROR) << "Can not delete " << alternative_path_;
}
