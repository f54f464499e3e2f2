#include "ostrel/installer/util/delete_tree_work_item.h"

#include "base/files/file_util.h"
#include "base/logging.h"

DeleteTreeWorkItem::DeleteTreeWorkItem(const base::FilePath& root_path,
                                       const base::FilePath& temp_path)
    : root_path_(root_path), temp_path_(temp_path) {}

DeleteTreeWorkItem::~DeleteTreeWorkItem() = default;

const base::FilePath& DeleteTreeWorkItem::GetBackupPath() {
  if (backup_path_.empty()) {
    if (backup_dir_.CreateUniqueTempDirUnderPath(temp_path_))
      backup_path_ = backup_dir_.GetPath().Append(root_path_.BaseName());
    else
      PLOG(ERROR) << "Failed to get backup path in folder " << temp_path_;
  }
  return backup_path_;
}

bool DeleteTreeWorkItem::DoStep() {
  if (root_path_.empty() || !base::PathExists(root_path_))
    return true;
  if (!rollback_enabled()) {
    if (base::DeletePathRecursively(root_path_))
      return true;
    // A tree that cannot be deleted may still be movable.
    LOG(ERROR) << "Failed to delete " << root_path_;
  }
  const base::FilePath& backup = GetBackupPath();
  if (backup.empty())
    return false;
  if (!base::Move(root_path_, backup)) {
    PLOG(ERROR) << "Failed to move " << root_path_ << " to backup path " << backup;
    return false;
  }
  moved_to_backup_ = true;
  return true;
}

void DeleteTreeWorkItem::RollbackStep() {
  if (moved_to_backup_ && base::PathExists(backup_path_))
    base::Move(backup_path_, root_path_);
}
