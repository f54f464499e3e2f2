// Deletes a registry key with its subtree (Windows only); with rollback
// enabled a snapshot is taken first and written back on rollback.

#ifndef OSTREL_INSTALLER_UTIL_DELETE_REG_KEY_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_DELETE_REG_KEY_WORK_ITEM_H_

#include <windows.h>

#include <string>

#include "ostrel/installer/util/registry_key_backup.h"
#include "ostrel/installer/util/work_item.h"

class DeleteRegKeyWorkItem : public WorkItem {
 public:
  ~DeleteRegKeyWorkItem() override;

 private:
  friend class WorkItem;

  DeleteRegKeyWorkItem(HKEY predefined_root, const std::wstring& path, REGSAM wow64_access);

  bool DoStep() override;
  void RollbackStep() override;

  const HKEY predefined_root_;
  const std::wstring path_;
  const REGSAM wow64_access_;
  RegistryKeyBackup backup_;
  bool backed_up_ = false;
};

#endif  // OSTREL_INSTALLER_UTIL_DELETE_REG_KEY_WORK_ITEM_H_
