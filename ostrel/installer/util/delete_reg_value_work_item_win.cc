#include "ostrel/installer/util/delete_reg_value_work_item.h"

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"
#include "ostrel/installer/util/registry_util.h"

DeleteRegValueWorkItem::DeleteRegValueWorkItem(HKEY predefined_root,
                                               const std::wstring& key_path,
                                               REGSAM wow64_access,
                                               const std::wstring& value_name)
    : predefined_root_(predefined_root),
      key_path_(key_path),
      value_name_(value_name),
      wow64_access_(wow64_access) {}

DeleteRegValueWorkItem::~DeleteRegValueWorkItem() = default;

bool DeleteRegValueWorkItem::DoStep() {
  status_ = kValueKept;
  base::win::RegKey key;
  LONG result = key.Open(predefined_root_, key_path_.c_str(),
                         KEY_READ | KEY_WRITE | wow64_access_);
  if (result == ERROR_SUCCESS)
    result = ReadRegistryValueBytes(key, value_name_.c_str(), &previous_value_, &previous_type_);
  if (result == ERROR_FILE_NOT_FOUND) {
    VLOG(1) << "(delete value) Key: " << base::WideToUTF8(key_path_)
            << " or Value: " << base::WideToUTF8(value_name_) << " does not exist.";
    status_ = kValueNotFound;
    return true;
  }
  if (result != ERROR_SUCCESS && rollback_enabled()) {
    // Deleting now would leave nothing to restore.
    previous_value_.clear();
    VLOG(1) << "Failed to save original value. Error: " << result;
    return false;
  }
  result = key.DeleteValue(value_name_.c_str());
  if (result != ERROR_SUCCESS) {
    VLOG(1) << "Failed to delete value " << base::WideToUTF8(value_name_)
            << " error: " << result;
    return false;
  }
  status_ = kValueDeleted;
  return true;
}

void DeleteRegValueWorkItem::RollbackStep() {
  if (status_ == kValueKept || status_ == kValueNotFound) {
    status_ = kRollbackSkipped;
    VLOG(1) << "rollback: setting unchanged, nothing to do";
    return;
  }
  base::win::RegKey key;
  LONG result = key.Open(predefined_root_, key_path_.c_str(),
                         KEY_READ | KEY_WRITE | wow64_access_);
  if (result != ERROR_SUCCESS) {
    VLOG(1) << "can not open " << base::WideToUTF8(key_path_) << " error: " << result;
    return;
  }
  result = key.WriteValue(value_name_.c_str(),
                          previous_value_.empty() ? nullptr : previous_value_.data(),
                          static_cast<DWORD>(previous_value_.size()), previous_type_);
  if (result != ERROR_SUCCESS) {
    VLOG(1) << "rollback: restoring " << base::WideToUTF8(value_name_) << " error: " << result;
  }
}
