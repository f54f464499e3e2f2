#include "ostrel/installer/util/set_reg_value_work_item.h"

#include <string.h>

#include <utility>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"
#include "ostrel/installer/util/registry_util.h"

namespace {

std::vector<uint8_t> StringBytes(const std::wstring& text) {
  std::vector<uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
  memcpy(bytes.data(), text.c_str(), text.size() * sizeof(wchar_t));
  return bytes;
}

template <typename T>
std::vector<uint8_t> NumberBytes(T value) {
  std::vector<uint8_t> bytes(sizeof(value));
  memcpy(bytes.data(), &value, sizeof(value));
  return bytes;
}

}  // namespace

SetRegValueWorkItem::SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                         REGSAM wow64_access, const std::wstring& value_name,
                                         const std::wstring& value_data, bool overwrite)
    : predefined_root_(predefined_root),
      key_path_(key_path),
      wow64_access_(wow64_access),
      value_name_(value_name),
      overwrite_(overwrite),
      type_(REG_SZ),
      value_(StringBytes(value_data)) {}

SetRegValueWorkItem::SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                         REGSAM wow64_access, const std::wstring& value_name,
                                         DWORD value_data, bool overwrite)
    : predefined_root_(predefined_root),
      key_path_(key_path),
      wow64_access_(wow64_access),
      value_name_(value_name),
      overwrite_(overwrite),
      type_(REG_DWORD),
      value_(NumberBytes(value_data)) {}

SetRegValueWorkItem::SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                         REGSAM wow64_access, const std::wstring& value_name,
                                         int64_t value_data, bool overwrite)
    : predefined_root_(predefined_root),
      key_path_(key_path),
      wow64_access_(wow64_access),
      value_name_(value_name),
      overwrite_(overwrite),
      type_(REG_QWORD),
      value_(NumberBytes(value_data)) {}

SetRegValueWorkItem::SetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                         REGSAM wow64_access, const std::wstring& value_name,
                                         GetValueCallback get_value_callback)
    : predefined_root_(predefined_root),
      key_path_(key_path),
      wow64_access_(wow64_access),
      value_name_(value_name),
      get_value_callback_(std::move(get_value_callback)),
      overwrite_(true),
      type_(REG_SZ) {}

SetRegValueWorkItem::~SetRegValueWorkItem() = default;

// static
std::wstring SetRegValueWorkItem::BytesToWideString(const std::vector<uint8_t>& data) {
  if (data.size() < sizeof(wchar_t))
    return std::wstring();
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
  if (text.back() == L'\0')
    text.pop_back();
  return text;
}

bool SetRegValueWorkItem::DoStep() {
  status_ = kValueUnchanged;
  base::win::RegKey key;
  LONG result =
      key.Open(predefined_root_, key_path_.c_str(), KEY_READ | KEY_SET_VALUE | wow64_access_);
  if (result != ERROR_SUCCESS) {
    VLOG(1) << "can not open " << base::WideToUTF8(key_path_) << " error: " << result;
    return false;
  }

  DWORD size = 0;
  DWORD type = REG_NONE;
  result = key.ReadValue(value_name_.c_str(), nullptr, &size, &type);
  if (result != ERROR_FILE_NOT_FOUND) {
    if (!overwrite_)
      return true;
    if (rollback_enabled() || get_value_callback_) {
      // Overwriting a value that could not be saved would make the rollback
      // delete or blank it: fail instead.
      if (result == ERROR_SUCCESS)
        result = ReadRegistryValueBytes(key, value_name_.c_str(), &previous_value_, &type);
      if (result != ERROR_SUCCESS) {
        previous_value_.clear();
        VLOG(1) << "Failed to save original value. Error: " << result;
        return false;
      }
      previous_type_ = type;
    }
    previous_value_existed_ = true;
  }

  if (get_value_callback_) {
    const std::wstring existing =
        previous_type_ == REG_SZ ? BytesToWideString(previous_value_) : std::wstring();
    value_ = StringBytes(std::move(get_value_callback_).Run(existing));
  }

  result = key.WriteValue(value_name_.c_str(), value_.data(), static_cast<DWORD>(value_.size()),
                          type_);
  if (result != ERROR_SUCCESS) {
    VLOG(1) << "Failed to write value " << base::WideToUTF8(key_path_) << " error: " << result;
    return false;
  }
  // The data itself stays out of the log: it may be a secret.
  VLOG(1) << "Successfully wrote into " << base::WideToUTF8(key_path_);
  status_ = previous_value_existed_ ? kValueOverwritten : kNewValueCreated;
  return true;
}

void SetRegValueWorkItem::RollbackStep() {
  if (status_ == kValueUnchanged) {
    status_ = kValueRolledBack;
    VLOG(1) << "rollback: setting unchanged, nothing to do";
    return;
  }
  base::win::RegKey key;
  LONG result = key.Open(predefined_root_, key_path_.c_str(), KEY_SET_VALUE | wow64_access_);
  if (result != ERROR_SUCCESS) {
    VLOG(1) << "rollback: can not open " << base::WideToUTF8(key_path_) << " error: " << result;
    return;
  }
  if (status_ == kValueOverwritten) {
    result = key.WriteValue(value_name_.c_str(),
                            previous_value_.empty() ? nullptr : previous_value_.data(),
                            static_cast<DWORD>(previous_value_.size()), previous_type_);
    VLOG(1) << "rollback: restoring " << base::WideToUTF8(value_name_) << " error: " << result;
  } else if (status_ == kNewValueCreated) {
    result = key.DeleteValue(value_name_.c_str());
    VLOG(1) << "rollback: deleting " << base::WideToUTF8(value_name_) << " error: " << result;
  }
  status_ = kValueRolledBack;
}
