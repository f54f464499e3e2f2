#include "ostrel/installer/util/create_reg_key_work_item.h"

#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"

CreateRegKeyWorkItem::CreateRegKeyWorkItem(HKEY predefined_root, const std::wstring& path,
                                           REGSAM wow64_access)
    : predefined_root_(predefined_root), path_(path), wow64_access_(wow64_access) {}

CreateRegKeyWorkItem::~CreateRegKeyWorkItem() = default;

bool CreateRegKeyWorkItem::InitKeyList() {
  if (path_.empty())
    return false;
  base::FilePath key(path_);
  while (true) {
    key_list_.push_back(key.value());
    const base::FilePath parent = key.DirName();
    if (parent == key || parent.value() == base::FilePath::kCurrentDirectory)
      break;
    key = parent;
  }
  return true;
}

bool CreateRegKeyWorkItem::DoStep() {
  if (!InitKeyList()) {
    VLOG(1) << "no key to create";
    return true;
  }
  // From the topmost parent down to the key itself.
  for (size_t i = key_list_.size(); i > 0; --i) {
    const std::wstring key_path = key_list_[i - 1];
    base::win::RegKey key;
    DWORD disposition = 0;
    const LONG result = key.CreateWithDisposition(predefined_root_, key_path.c_str(),
                                                  &disposition, KEY_READ | wow64_access_);
    if (result != ERROR_SUCCESS) {
      LOG(ERROR) << "Failed to create " << base::WideToUTF8(key_path);
      return false;
    }
    if (disposition == REG_OPENED_EXISTING_KEY) {
      if (key_created_) {
        LOG(ERROR) << base::WideToUTF8(key_path) << " exists, this is not expected.";
        return false;
      }
      // It was there before: not ours to delete.
      key_list_.pop_back();
    } else if (disposition == REG_CREATED_NEW_KEY) {
      VLOG(1) << "created " << base::WideToUTF8(key_path);
      key_created_ = true;
    } else {
      LOG(ERROR) << "unkown disposition";
      return false;
    }
  }
  return true;
}

void CreateRegKeyWorkItem::RollbackStep() {
  if (!key_created_)
    return;
  for (const std::wstring& key_path : key_list_) {
    base::win::RegKey key(predefined_root_, L"", KEY_WRITE | wow64_access_);
    if (key.DeleteEmptyKey(key_path.c_str()) == ERROR_SUCCESS)
      VLOG(1) << "rollback: delete " << base::WideToUTF8(key_path);
    else
      VLOG(1) << "rollback: can not delete " << base::WideToUTF8(key_path);
  }
  key_list_.clear();
  key_created_ = false;
}
