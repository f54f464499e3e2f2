// Windows registry keys (Windows only).
//
// RegKey owns one open registry key. Every operation returns a Windows error
// code (ERROR_SUCCESS, 0, on success); an empty or null value name names the
// key's default value. The view flags (KEY_WOW64_32KEY, KEY_WOW64_64KEY) of
// the access a key was opened or created with are kept and used again for
// the keys it opens, creates and deletes below itself.
//
//   base::win::RegKey key(HKEY_CURRENT_USER, L"Software\\X", KEY_SET_VALUE);
//   key.WriteValue(L"n", DWORD{1});
//
// Strings read back are taken up to their first NUL; a stored string without
// a terminator is read whole, REG_EXPAND_SZ is expanded.

#ifndef BASE_WIN_REGISTRY_H_
#define BASE_WIN_REGISTRY_H_

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "base/base_export.h"

namespace base::win {

class BASE_EXPORT RegKey {
 public:
  RegKey();
  explicit RegKey(HKEY key);
  // Creates the key when |access| asks for KEY_SET_VALUE, KEY_CREATE_SUB_KEY
  // or KEY_CREATE_LINK, otherwise opens it; the key is invalid on failure.
  RegKey(HKEY rootkey, const wchar_t* subkey, REGSAM access);
  RegKey(RegKey&& other) noexcept;
  RegKey& operator=(RegKey&& other) noexcept;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  ~RegKey();

  LONG Create(HKEY rootkey, const wchar_t* subkey, REGSAM access);
  // |disposition| receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
  LONG CreateWithDisposition(HKEY rootkey, const wchar_t* subkey, DWORD* disposition,
                             REGSAM access);
  // Creates or opens |name| below this key and moves to it.
  LONG CreateKey(const wchar_t* name, REGSAM access);
  LONG Open(HKEY rootkey, const wchar_t* subkey, REGSAM access);
  // Opens |relative_key_name| below this key and moves to it.
  LONG OpenKey(const wchar_t* relative_key_name, REGSAM access);

  void Close();
  // Takes ownership of |key|, closing the one held.
  void Set(HKEY key);
  // Gives up ownership.
  HKEY Take();

  bool Valid() const { return key_ != nullptr; }
  HKEY Handle() const { return key_; }

  bool HasValue(const wchar_t* value_name) const;
  DWORD GetValueCount() const;
  LONG GetValueNameAt(DWORD index, std::wstring* name) const;

  // Deletes |name| (this key itself when empty) with its whole subtree.
  LONG DeleteKey(const wchar_t* name);
  // Deletes |name| only when it has neither values nor subkeys
  // (ERROR_DIR_NOT_EMPTY otherwise).
  LONG DeleteEmptyKey(const wchar_t* name);
  LONG DeleteValue(const wchar_t* name);

  // REG_DWORD only, exactly 4 bytes.
  LONG ReadValueDW(const wchar_t* name, DWORD* out_value) const;
  // REG_QWORD only, exactly 8 bytes.
  LONG ReadInt64(const wchar_t* name, int64_t* out_value) const;
  // REG_SZ or REG_EXPAND_SZ (ERROR_CANTREAD for another type).
  LONG ReadValue(const wchar_t* name, std::wstring* out_value) const;
  // REG_MULTI_SZ: the strings up to the first empty one.
  LONG ReadValues(const wchar_t* name, std::vector<std::wstring>* values) const;
  // Raw read as RegQueryValueExW: |data| may be null to ask for the size.
  LONG ReadValue(const wchar_t* name, void* data, DWORD* dsize, DWORD* dtype) const;

  LONG WriteValue(const wchar_t* name, DWORD in_value);
  LONG WriteValue(const wchar_t* name, const wchar_t* in_value);
  LONG WriteValue(const wchar_t* name, const void* data, DWORD dsize, DWORD dtype);

 private:
  HKEY key_ = nullptr;
  REGSAM wow64access_ = 0;
};

}  // namespace base::win

#endif  // BASE_WIN_REGISTRY_H_
