#include "ostrel/installer/util/create_dir_work_item.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "ostrel/installer/util/file_work_item_util.h"

CreateDirWorkItem::CreateDirWorkItem(const base::FilePath& path) : path_(path) {}

CreateDirWorkItem::~CreateDirWorkItem() = default;

void CreateDirWorkItem::GetTopDirToCreate() {
  if (base::PathExists(path_)) {
    top_path_.clear();
    return;
  }
  base::FilePath current = path_;
  while (true) {
    top_path_ = current;
    const base::FilePath parent = current.DirName();
    if (parent == current || base::PathExists(parent))
      break;
    current = parent;
  }
}

bool CreateDirWorkItem::DoStep() {
  VLOG(1) << "creating directory " << path_;
  GetTopDirToCreate();
  if (top_path_.empty())
    return true;
  VLOG(1) << "Top directory that needs to be created: " << top_path_;
  const bool result = base::CreateDirectory(path_);
  if (result)
    VLOG(1) << "Created directory";
  else
    PLOG(ERROR) << "Failed to create directory " << top_path_;
  rollback_needed_ = true;
  return result;
}

void CreateDirWorkItem::RollbackStep() {
  if (!rollback_needed_)
    return;
  base::FilePath current = path_;
  while (true) {
    if (base::PathExists(current) && !RemoveEmptyDirectory(current))
      return;
    if (current == top_path_)
      return;
    const base::FilePath parent = current.DirName();
    if (parent == current)
      return;
    current = parent;
  }
}
