// Deletes a registry value (Windows only); rollback writes the saved bytes
// and type back. A value whose bytes cannot be saved is not deleted while
// rollback is enabled.

#ifndef OSTREL_INSTALLER_UTIL_DELETE_REG_VALUE_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_DELETE_REG_VALUE_WORK_ITEM_H_

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "ostrel/installer/util/work_item.h"

class DeleteRegValueWorkItem : public WorkItem {
 public:
  enum DeleteValueStatus {
    kNotStarted = 0,
    kValueDeleted = 1,
    kValueNotFound = 2,
    kRollbackSkipped = 3,
    kValueKept = 4,
  };

  ~DeleteRegValueWorkItem() override;

  DeleteValueStatus status() const { return status_; }

 private:
  friend class WorkItem;

  DeleteRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                         REGSAM wow64_access, const std::wstring& value_name);

  bool DoStep() override;
  void RollbackStep() override;

  const HKEY predefined_root_;
  const std::wstring key_path_;
  const std::wstring value_name_;
  const REGSAM wow64_access_;
  DeleteValueStatus status_ = kNotStarted;
  DWORD previous_type_ = 0;
  std::vector<uint8_t> previous_value_;
};

#endif  // OSTREL_INSTALLER_UTIL_DELETE_REG_VALUE_WORK_ITEM_H_
