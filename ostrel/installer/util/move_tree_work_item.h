// Moves a file or tree. An existing destination is moved into a backup
// folder under the temporary folder first and moved back on rollback. With
// kKeepIdenticalDestination an identical destination is kept and the source
// goes into the backup folder instead.

#ifndef OSTREL_INSTALLER_UTIL_MOVE_TREE_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_MOVE_TREE_WORK_ITEM_H_

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/work_item.h"

class MoveTreeWorkItem : public WorkItem {
 public:
  ~MoveTreeWorkItem() override;

 private:
  friend class WorkItem;

  MoveTreeWorkItem(const base::FilePath& source_path, const base::FilePath& dest_path,
                   const base::FilePath& temp_path, MoveTreeMode mode);

  bool DoStep() override;
  void RollbackStep() override;

  const base::FilePath source_path_;
  const base::FilePath dest_path_;
  const base::FilePath temp_path_;
  base::ScopedTempDir backup_path_;
  bool moved_to_dest_path_ = false;
  bool moved_to_backup_ = false;
  bool source_moved_to_backup_ = false;
  const MoveTreeMode mode_;
};

#endif  // OSTREL_INSTALLER_UTIL_MOVE_TREE_WORK_ITEM_H_
