#include "base/win/registry.h"

#include <utility>

namespace base::win {

namespace {

constexpr REGSAM kWow64AccessMask = KEY_WOW64_32KEY | KEY_WOW64_64KEY;
constexpr REGSAM kCreateAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;

const wchar_t* OrEmpty(const wchar_t* text) {
  return text ? text : L"";
}

// The first |count| units of |units|, up to the first NUL.
std::wstring UnitsUpToNul(const std::vector<wchar_t>& units, size_t count) {
  size_t length = 0;
  while (length < count && units[length] != L'\0')
    ++length;
  return std::wstring(units.data(), length);
}

}  // namespace

RegKey::RegKey() = default;

RegKey::RegKey(HKEY key) : key_(key) {}

RegKey::RegKey(HKEY rootkey, const wchar_t* subkey, REGSAM access) {
  if (access & kCreateAccess)
    Create(rootkey, subkey, access);
  else
    Open(rootkey, subkey, access);
}

RegKey::RegKey(RegKey&& other) noexcept
    : key_(other.Take()), wow64access_(other.wow64access_) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
  if (this != &other) {
    wow64access_ = other.wow64access_;
    Set(other.Take());
  }
  return *this;
}

RegKey::~RegKey() {
  Close();
}

LONG RegKey::Create(HKEY rootkey, const wchar_t* subkey, REGSAM access) {
  DWORD disposition = 0;
  return CreateWithDisposition(rootkey, subkey, &disposition, access);
}

LONG RegKey::CreateWithDisposition(HKEY rootkey, const wchar_t* subkey, DWORD* disposition,
                                   REGSAM access) {
  HKEY key = nullptr;
  const LONG result = RegCreateKeyExW(rootkey, OrEmpty(subkey), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition);
  if (result == ERROR_SUCCESS) {
    Set(key);
    wow64access_ = access & kWow64AccessMask;
  }
  return result;
}

LONG RegKey::CreateKey(const wchar_t* name, REGSAM access) {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  // A child follows the view of its parent unless it asks for another.
  if ((access & kWow64AccessMask) == 0)
    access |= wow64access_;
  HKEY subkey = nullptr;
  const LONG result = RegCreateKeyExW(key_, OrEmpty(name), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      access, nullptr, &subkey, nullptr);
  if (result == ERROR_SUCCESS) {
    Set(subkey);
    wow64access_ = access & kWow64AccessMask;
  }
  return result;
}

LONG RegKey::Open(HKEY rootkey, const wchar_t* subkey, REGSAM access) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(rootkey, OrEmpty(subkey), 0, access, &key);
  if (result == ERROR_SUCCESS) {
    Set(key);
    wow64access_ = access & kWow64AccessMask;
  }
  return result;
}

LONG RegKey::OpenKey(const wchar_t* relative_key_name, REGSAM access) {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  if ((access & kWow64AccessMask) == 0)
    access |= wow64access_;
  HKEY subkey = nullptr;
  const LONG result = RegOpenKeyExW(key_, OrEmpty(relative_key_name), 0, access, &subkey);
  if (result == ERROR_SUCCESS) {
    Set(subkey);
    wow64access_ = access & kWow64AccessMask;
  }
  return result;
}

void RegKey::Close() {
  if (key_) {
    RegCloseKey(key_);
    key_ = nullptr;
  }
  wow64access_ = 0;
}

void RegKey::Set(HKEY key) {
  if (key_ != key) {
    const REGSAM access = wow64access_;
    Close();
    key_ = key;
    wow64access_ = access;
  }
}

HKEY RegKey::Take() {
  HKEY key = key_;
  key_ = nullptr;
  return key;
}

bool RegKey::HasValue(const wchar_t* value_name) const {
  return key_ && RegQueryValueExW(key_, value_name, nullptr, nullptr, nullptr, nullptr) ==
                     ERROR_SUCCESS;
}

DWORD RegKey::GetValueCount() const {
  DWORD count = 0;
  if (!key_ || RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                &count, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  return count;
}

LONG RegKey::GetValueNameAt(DWORD index, std::wstring* name) const {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  // Value names are at most 16,383 characters.
  std::vector<wchar_t> buffer(16384);
  DWORD length = static_cast<DWORD>(buffer.size());
  const LONG result =
      RegEnumValueW(key_, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
  if (result == ERROR_SUCCESS)
    name->assign(buffer.data(), length);
  return result;
}

LONG RegKey::DeleteKey(const wchar_t* name) {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  HKEY target = nullptr;
  LONG result =
      RegOpenKeyExW(key_, OrEmpty(name), 0, KEY_READ | KEY_SET_VALUE | DELETE | wow64access_,
                    &target);
  if (result != ERROR_SUCCESS)
    return result;
  // RegDeleteTreeW removes symbolic-link keys themselves, not their targets.
  result = RegDeleteTreeW(target, nullptr);
  if (result == ERROR_SUCCESS)
    result = RegDeleteKeyExW(target, L"", wow64access_, 0);
  RegCloseKey(target);
  return result;
}

LONG RegKey::DeleteEmptyKey(const wchar_t* name) {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  HKEY target = nullptr;
  LONG result = RegOpenKeyExW(key_, OrEmpty(name), 0, KEY_READ | wow64access_, &target);
  if (result != ERROR_SUCCESS)
    return result;
  DWORD subkeys = 0;
  DWORD values = 0;
  result = RegQueryInfoKeyW(target, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                            &values, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(target);
  if (result != ERROR_SUCCESS)
    return result;
  if (subkeys != 0 || values != 0)
    return ERROR_DIR_NOT_EMPTY;
  return RegDeleteKeyExW(key_, OrEmpty(name), wow64access_, 0);
}

LONG RegKey::DeleteValue(const wchar_t* name) {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  return RegDeleteValueW(key_, name);
}

LONG RegKey::ReadValueDW(const wchar_t* name, DWORD* out_value) const {
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LONG result = ReadValue(name, &value, &size, &type);
  if (result != ERROR_SUCCESS)
    return result;
  if (type != REG_DWORD || size != sizeof(value))
    return ERROR_CANTREAD;
  *out_value = value;
  return ERROR_SUCCESS;
}

LONG RegKey::ReadInt64(const wchar_t* name, int64_t* out_value) const {
  DWORD type = REG_NONE;
  int64_t value = 0;
  DWORD size = sizeof(value);
  const LONG result = ReadValue(name, &value, &size, &type);
  if (result != ERROR_SUCCESS)
    return result;
  if (type != REG_QWORD || size != sizeof(value))
    return ERROR_CANTREAD;
  *out_value = value;
  return ERROR_SUCCESS;
}

LONG RegKey::ReadValue(const wchar_t* name, std::wstring* out_value) const {
  DWORD type = REG_NONE;
  DWORD size = 0;
  LONG result = ReadValue(name, nullptr, &size, &type);
  // The value may change between the calls: retry a few times with the
  // size last reported.
  std::vector<wchar_t> units;
  for (int attempt = 0; attempt < 4 && result == ERROR_SUCCESS; ++attempt) {
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      return ERROR_CANTREAD;
    units.assign(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = size;
    result = ReadValue(name, units.data(), &got, &type);
    if (result == ERROR_MORE_DATA) {
      size = got;
      result = ERROR_SUCCESS;
      continue;
    }
    if (result != ERROR_SUCCESS)
      return result;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      return ERROR_CANTREAD;
    std::wstring text = UnitsUpToNul(units, got / sizeof(wchar_t));
    if (type == REG_EXPAND_SZ) {
      const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
      if (needed == 0)
        return static_cast<LONG>(GetLastError());
      std::vector<wchar_t> expanded(needed);
      const DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
      if (written == 0 || written > needed)
        return ERROR_MORE_DATA;
      text = UnitsUpToNul(expanded, expanded.size());
    }
    *out_value = std::move(text);
    return ERROR_SUCCESS;
  }
  return result == ERROR_SUCCESS ? ERROR_MORE_DATA : result;
}

LONG RegKey::ReadValues(const wchar_t* name, std::vector<std::wstring>* values) const {
  values->clear();
  DWORD type = REG_NONE;
  DWORD size = 0;
  LONG result = ReadValue(name, nullptr, &size, &type);
  if (result != ERROR_SUCCESS)
    return result;
  if (type != REG_MULTI_SZ)
    return ERROR_CANTREAD;
  std::vector<wchar_t> units(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = size;
  result = ReadValue(name, units.data(), &got, &type);
  if (result != ERROR_SUCCESS)
    return result;
  if (type != REG_MULTI_SZ)
    return ERROR_CANTREAD;
  const size_t count = got / sizeof(wchar_t);
  size_t begin = 0;
  while (begin < count) {
    size_t end = begin;
    while (end < count && units[end] != L'\0')
      ++end;
    if (end == begin)
      break;
    values->emplace_back(units.data() + begin, end - begin);
    begin = end + 1;
  }
  return ERROR_SUCCESS;
}

LONG RegKey::ReadValue(const wchar_t* name, void* data, DWORD* dsize, DWORD* dtype) const {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  return RegQueryValueExW(key_, name, nullptr, dtype, static_cast<BYTE*>(data), dsize);
}

LONG RegKey::WriteValue(const wchar_t* name, DWORD in_value) {
  return WriteValue(name, &in_value, sizeof(in_value), REG_DWORD);
}

LONG RegKey::WriteValue(const wchar_t* name, const wchar_t* in_value) {
  const std::wstring text = OrEmpty(in_value);
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (bytes > MAXDWORD)
    return ERROR_INVALID_PARAMETER;
  return WriteValue(name, text.c_str(), static_cast<DWORD>(bytes), REG_SZ);
}

LONG RegKey::WriteValue(const wchar_t* name, const void* data, DWORD dsize, DWORD dtype) {
  if (!key_)
    return ERROR_INVALID_HANDLE;
  return RegSetValueExW(key_, name, 0, dtype, static_cast<const BYTE*>(data), dsize);
}

}  // namespace base::win
