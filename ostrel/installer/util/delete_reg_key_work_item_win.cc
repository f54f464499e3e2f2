#include "ostrel/installer/util/delete_reg_key_work_item.h"

#include "base/logging.h"
#include "ostrel/installer/util/registry_util.h"

DeleteRegKeyWorkItem::DeleteRegKeyWorkItem(HKEY predefined_root, const std::wstring& path,
                                           REGSAM wow64_access)
    : predefined_root_(predefined_root), path_(path), wow64_access_(wow64_access) {}

DeleteRegKeyWorkItem::~DeleteRegKeyWorkItem() = default;

bool DeleteRegKeyWorkItem::DoStep() {
  if (path_.empty())
    return false;
  if (rollback_enabled()) {
    if (!backup_.Initialize(predefined_root_, path_.c_str(), wow64_access_)) {
      LOG(ERROR) << "Failed to backup destination for registry key copy.";
      return false;
    }
    backed_up_ = true;
  }
  return DeleteRegistryKey(predefined_root_, path_, wow64_access_);
}

void DeleteRegKeyWorkItem::RollbackStep() {
  if (!backed_up_)
    return;
  // Whatever was made there meanwhile goes first.
  DeleteRegistryKey(predefined_root_, path_, wow64_access_);
  if (!backup_.WriteTo(predefined_root_, path_.c_str(), wow64_access_))
    LOG(ERROR) << "Failed to restore key in rollback.";
}
