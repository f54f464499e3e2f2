// Copies a file or tree. Whatever it overwrites is first moved into a backup
// folder made under the temporary folder, and moved back on rollback; the
// backup folder is deleted with the item.

#ifndef OSTREL_INSTALLER_UTIL_COPY_TREE_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_COPY_TREE_WORK_ITEM_H_

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/work_item.h"

class CopyTreeWorkItem : public WorkItem {
 public:
  ~CopyTreeWorkItem() override;

 private:
  friend class WorkItem;

  // |alternative_path| is where a file goes instead when the mode is
  // kAlternateIfInUse and the destination is in use.
  CopyTreeWorkItem(const base::FilePath& source_path, const base::FilePath& dest_path,
                   const base::FilePath& temp_path, CopyOverwriteMode overwrite_mode,
                   const base::FilePath& alternative_path);

  bool DoStep() override;
  void RollbackStep() override;

  const base::FilePath source_path_;
  const base::FilePath dest_path_;
  const base::FilePath temp_path_;
  const CopyOverwriteMode overwrite_mode_;
  const base::FilePath alternative_path_;
  bool copied_to_dest_path_ = false;
  bool moved_to_backup_ = false;
  bool copied_to_alternate_path_ = false;
  base::ScopedTempDir backup_path_;
};

#endif  // OSTREL_INSTALLER_UTIL_COPY_TREE_WORK_ITEM_H_
