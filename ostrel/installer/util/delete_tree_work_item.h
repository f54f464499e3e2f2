// Deletes a file or tree. With rollback enabled nothing is deleted during
// Do: the tree is moved into a backup folder under the temporary folder,
// moved back on rollback, and deleted with the item.

#ifndef OSTREL_INSTALLER_UTIL_DELETE_TREE_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_DELETE_TREE_WORK_ITEM_H_

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/work_item.h"

class DeleteTreeWorkItem : public WorkItem {
 public:
  ~DeleteTreeWorkItem() override;

 private:
  friend class WorkItem;

  DeleteTreeWorkItem(const base::FilePath& root_path, const base::FilePath& temp_path);

  // Made once; empty when the backup folder cannot be created.
  const base::FilePath& GetBackupPath();

  bool DoStep() override;
  void RollbackStep() override;

  const base::FilePath root_path_;
  const base::FilePath temp_path_;
  base::ScopedTempDir backup_dir_;
  base::FilePath backup_path_;
  bool moved_to_backup_ = false;
};

#endif  // OSTREL_INSTALLER_UTIL_DELETE_TREE_WORK_ITEM_H_
