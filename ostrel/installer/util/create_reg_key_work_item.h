// Creates a registry key path (Windows only); rollback deletes the keys it
// created, deepest first, as long as they are still empty.

#ifndef OSTREL_INSTALLER_UTIL_CREATE_REG_KEY_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_CREATE_REG_KEY_WORK_ITEM_H_

#include <windows.h>

#include <string>
#include <vector>

#include "ostrel/installer/util/work_item.h"

class CreateRegKeyWorkItem : public WorkItem {
 public:
  ~CreateRegKeyWorkItem() override;

 private:
  friend class WorkItem;

  CreateRegKeyWorkItem(HKEY predefined_root, const std::wstring& path, REGSAM wow64_access);

  // The key path and each of its parents, the deepest first.
  bool InitKeyList();

  bool DoStep() override;
  void RollbackStep() override;

  const HKEY predefined_root_;
  const std::wstring path_;
  const REGSAM wow64_access_;
  // After Do, only the keys this item created.
  std::vector<std::wstring> key_list_;
  bool key_created_ = false;
};

#endif  // OSTREL_INSTALLER_UTIL_CREATE_REG_KEY_WORK_ITEM_H_
