// Writes a registry value (Windows only): a string, a 32-bit or 64-bit
// number, or a string computed from the existing one. Rollback restores the
// previous bytes and type, or deletes a value that did not exist.

#ifndef OSTREL_INSTALLER_UTIL_SET_REG_VALUE_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_SET_REG_VALUE_WORK_ITEM_H_

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "ostrel/installer/util/work_item.h"

class SetRegValueWorkItem : public WorkItem {
 public:
  enum SetValueStatus {
    kNotStarted = 0,
    kNewValueCreated = 1,
    kValueOverwritten = 2,
    kValueUnchanged = 3,
    kValueRolledBack = 4,
  };

  ~SetRegValueWorkItem() override;

  SetValueStatus status() const { return status_; }

  // |data| as UTF-16 units (an odd last byte ignored) without one trailing
  // NUL; empty for fewer than 2 bytes.
  static std::wstring BytesToWideString(const std::vector<uint8_t>& data);

 private:
  friend class WorkItem;

  SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path, REGSAM wow64_access,
                      const std::wstring& value_name, const std::wstring& value_data,
                      bool overwrite);
  SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path, REGSAM wow64_access,
                      const std::wstring& value_name, DWORD value_data, bool overwrite);
  SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path, REGSAM wow64_access,
                      const std::wstring& value_name, int64_t value_data, bool overwrite);
  SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path, REGSAM wow64_access,
                      const std::wstring& value_name, GetValueCallback get_value_callback);

  bool DoStep() override;
  void RollbackStep() override;

  const HKEY predefined_root_;
  const std::wstring key_path_;
  const REGSAM wow64_access_;
  const std::wstring value_name_;
  GetValueCallback get_value_callback_;
  const bool overwrite_;
  const DWORD type_;
  std::vector<uint8_t> value_;
  // Whether a value existed before Do, whatever its type (REG_NONE is 0).
  bool previous_value_existed_ = false;
  DWORD previous_type_ = 0;
  std::vector<uint8_t> previous_value_;
  SetValueStatus status_ = kNotStarted;
};

#endif  // OSTREL_INSTALLER_UTIL_SET_REG_VALUE_WORK_ITEM_H_
