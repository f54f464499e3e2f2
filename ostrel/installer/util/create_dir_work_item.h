// Creates a directory with its missing parents; rollback removes the ones it
// created, deepest first, as long as they are empty.

#ifndef OSTREL_INSTALLER_UTIL_CREATE_DIR_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_CREATE_DIR_WORK_ITEM_H_

#include "base/files/file_path.h"
#include "ostrel/installer/util/work_item.h"

class CreateDirWorkItem : public WorkItem {
 public:
  ~CreateDirWorkItem() override;

 private:
  friend class WorkItem;

  explicit CreateDirWorkItem(const base::FilePath& path);

  // The topmost missing directory on the way to the path; empty when the
  // path exists.
  void GetTopDirToCreate();

  bool DoStep() override;
  void RollbackStep() override;

  const base::FilePath path_;
  base::FilePath top_path_;
  bool rollback_needed_ = false;
};

#endif  // OSTREL_INSTALLER_UTIL_CREATE_DIR_WORK_ITEM_H_
