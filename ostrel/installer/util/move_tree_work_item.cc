/*
 * Moves a source to a destination in up to two renames, first clearing an existing destination
 * into a backup folder. DoStep() sets a flag after each move that succeeded, and RollbackStep()
 * reads the flags to undo just those moves, also after a DoStep() that failed halfway. The backup
 * folder is a ScopedTempDir, deleted with this item, so a rollback must come before the item is
 * destroyed.
 */
#include "ostrel/installer/util/move_tree_work_item.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "ostrel/installer/util/file_work_item_util.h"

MoveTreeWorkItem::MoveTreeWorkItem(const base::FilePath& source_path,
                                   const base::FilePath& dest_path,
                                   const base::FilePath& temp_path, MoveTreeMode mode)
    : source_path_(source_path), dest_path_(dest_path), temp_path_(temp_path), mode_(mode) {}

MoveTreeWorkItem::~MoveTreeWorkItem() = default;

bool MoveTreeWorkItem::DoStep() {
  if (!base::PathExists(source_path_)) {
    LOG(ERROR) << source_path_ << " does not exist";
    return false;
  }

  if (base::PathExists(dest_path_)) {
    if (!backup_path_.CreateUniqueTempDirUnderPath(temp_path_)) {
      PLOG(ERROR) << "Failed to get backup path in folder " << temp_path_;
      return false;
    }
    // Whichever tree goes into the backup folder gets the destination's name, so RollbackStep()
    // can rebuild this one path for both cases.
    const base::FilePath backup = backup_path_.GetPath().Append(dest_path_.BaseName());

    if (mode_ == kKeepIdenticalDestination) {
      if (TreesLookIdentical(source_path_, dest_path_)) {
        if (base::Move(source_path_, backup)) {
          // Returning here means that this flag and |moved_to_backup_| are not both set; one
          // backup path is enough.
          source_moved_to_backup_ = true;
          VLOG(1) << "Moved source " << source_path_ << " to backup path " << backup;
          return true;
        }
        PLOG(ERROR) << "Failed to backup source " << source_path_ << " to backup path "
                    << backup << " for duplicate trees. Trying regular Move instead.";
      } else {
        VLOG(1) << "Source path " << source_path_ << " differs from " << dest_path_
                << ", updating now.";
      }
    }

    if (!base::Move(dest_path_, backup)) {
      PLOG(ERROR) << "failed moving " << dest_path_ << " to " << backup;
      return false;
    }
    // Set before the main move is tried: if that fails, rollback still puts the old destination
    // back.
    moved_to_backup_ = true;
    VLOG(1) << "Moved destination " << dest_path_ << " to backup path " << backup;
  }

  if (!base::Move(source_path_, dest_path_)) {
    PLOG(ERROR) << "failed move " << source_path_ << " to " << dest_path_;
    return false;
  }
  moved_to_dest_path_ = true;
  VLOG(1) << "Moved source " << source_path_ << " to destination " << dest_path_;
  return true;
}

void MoveTreeWorkItem::RollbackStep() {
  // The new tree has to leave the destination first, or the backup could not return there. A
  // failure is logged and the remaining steps are still tried.
  if (moved_to_dest_path_ && !base::Move(dest_path_, source_path_))
    PLOG(ERROR) << "Can not move " << dest_path_ << " to " << source_path_;
  if (!moved_to_backup_ && !source_moved_to_backup_)
    return;
  const base::FilePath backup = backup_path_.GetPath().Append(dest_path_.BaseName());
  if (moved_to_backup_ && !base::Move(backup, dest_path_))
    PLOG(ERROR) << "failed move " << backup << " to " << dest_path_;
  if (source_moved_to_backup_ && !base::Move(backup, source_path_))
    PLOG(ERROR) << "Can not restore " << backup << " to " << source_path_;
}
