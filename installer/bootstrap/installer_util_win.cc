#include "installer/bootstrap/installer_util_win.h"

namespace bootstrap {
namespace {

wchar_t Fold(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

int Length(const wchar_t* text) {
  int n = 0;
  while (text[n])
    ++n;
  return n;
}

}  // namespace

int BoundedLength(const wchar_t* text, int capacity) {
  if (!text || capacity < 2)
    return 0;
  int n = 0;
  while (n < capacity - 1 && text[n])
    ++n;
  return n;
}

bool BoundedCopy(wchar_t* dst, int capacity, const wchar_t* src) {
  if (!dst || capacity <= 0)
    return false;
  int n = 0;
  while (src && n < capacity && src[n])
    ++n;
  if (!src || n >= capacity) {
    dst[0] = L'\0';
    return false;
  }
  for (int i = 0; i <= n; ++i)
    dst[i] = src[i];
  return true;
}

bool BoundedAppend(wchar_t* dst, int capacity, const wchar_t* src) {
  if (!dst || capacity <= 0 || !src)
    return false;
  int end = 0;
  while (end < capacity - 1 && dst[end])
    ++end;
  const int room = capacity - end;
  int n = 0;
  while (n < room && src[n])
    ++n;
  if (n >= room) {
    dst[end] = L'\0';
    return false;
  }
  for (int i = 0; i <= n; ++i)
    dst[end + i] = src[i];
  return true;
}

bool StartsWithAsciiNoCase(const wchar_t* text, const wchar_t* prefix) {
  if (!text || !prefix)
    return false;
  for (int i = 0; prefix[i]; ++i) {
    if (Fold(text[i]) != Fold(prefix[i]))
      return false;
  }
  return true;
}

bool EndsWithAsciiNoCase(const wchar_t* text, const wchar_t* suffix) {
  if (!text || !suffix)
    return false;
  int t = Length(text);
  int s = Length(suffix);
  if (s > t)
    return false;
  for (int i = 1; i <= s; ++i) {
    if (Fold(text[t - i]) != Fold(suffix[s - i]))
      return false;
  }
  return true;
}

const wchar_t* FindAsciiNoCase(const wchar_t* text, const wchar_t* needle) {
  if (!text)
    return nullptr;
  if (!needle || !needle[0])
    return text;
  for (const wchar_t* p = text; *p; ++p) {
    if (StartsWithAsciiNoCase(p, needle))
      return p;
  }
  return nullptr;
}

bool FindDashTag(const wchar_t* text, const wchar_t* tag, const wchar_t** position) {
  if (!text || !tag)
    return false;
  const int n = Length(tag);
  for (const wchar_t* p = FindAsciiNoCase(text, tag); p; p = FindAsciiNoCase(p + 1, tag)) {
    if (p[n] == L'-' || p[n] == L'\0') {
      if (position)
        *position = p;
      return true;
    }
    if (!*p)
      break;
  }
  return false;
}

bool IsSetupSwitch(const wchar_t* arg, const wchar_t* name) {
  if (!arg || !name || !name[0])
    return false;
  const wchar_t* p = arg;
  if (p[0] == L'-' && p[1] == L'-')
    p += 2;
  else if (p[0] == L'-' || p[0] == L'/')
    p += 1;
  else
    return false;
  if (!StartsWithAsciiNoCase(p, name))
    return false;
  const wchar_t next = p[Length(name)];
  return next == L'\0' || next == L'=';
}

bool HasSetupSwitch(wchar_t* const* args, int count, const wchar_t* const* names,
                    int name_count) {
  for (int i = 1; args && i < count; ++i) {
    const wchar_t* arg = args[i];
    if (arg && arg[0] == L'-' && arg[1] == L'-' && arg[2] == L'\0')
      return false;  // the rest are arguments, not switches
    for (int n = 0; n < name_count; ++n) {
      if (IsSetupSwitch(arg, names[n]))
        return true;
    }
  }
  return false;
}

const wchar_t* FileNamePart(const wchar_t* path, int length) {
  if (!path || length <= 0)
    return path;
  const wchar_t* after = path;
  for (int i = 0; i < length && path[i]; ++i) {
    if (path[i] == L'\\')
      after = path + i + 1;
  }
  return after;
}

bool ToHexText(const unsigned char* bytes, int count, wchar_t* out, int capacity) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  if (!out || count < 0 || 2 * count >= capacity)
    return false;
  for (int i = 0; i < count; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  out[2 * count] = L'\0';
  return true;
}

char* WideToUtf8Alloc(const wchar_t* text, int length) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0)
    return nullptr;
  const int total = length == -1 ? bytes : bytes + 1;
  char* out = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, total));
  if (!out)
    return nullptr;
  if (WideCharToMultiByte(CP_UTF8, 0, text, length, out, bytes, nullptr, nullptr) != bytes) {
    HeapFree(GetProcessHeap(), 0, out);
    return nullptr;
  }
  out[total - 1] = '\0';
  return out;
}

bool IsPlainFileName(const wchar_t* name) {
  if (!name || !name[0])
    return false;
  bool only_dots = true;
  for (const wchar_t* p = name; *p; ++p) {
    if (*p == L'\\' || *p == L'/' || *p == L':')
      return false;
    only_dots = only_dots && *p == L'.';
  }
  return !only_dots;
}

LONG RegistryKey::Open(HKEY root, const wchar_t* subkey, REGSAM access) {
  Close();
  return RegOpenKeyExW(root, subkey, 0, access, &key_);
}

void RegistryKey::Close() {
  if (key_) {
    RegCloseKey(key_);
    key_ = nullptr;
  }
}

LONG ReadRegistryString(HKEY key, const wchar_t* name, wchar_t* buffer, int capacity) {
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(capacity) * sizeof(wchar_t);
  LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  if (status != ERROR_SUCCESS)
    return status;
  if (type != REG_SZ)
    return ERROR_NOT_SUPPORTED;
  if (size < sizeof(wchar_t)) {
    buffer[0] = L'\0';
    return ERROR_SUCCESS;
  }
  const DWORD units = size / sizeof(wchar_t);
  if (buffer[units - 1] == L'\0')
    return ERROR_SUCCESS;
  if (units >= static_cast<DWORD>(capacity))
    return ERROR_MORE_DATA;
  buffer[units] = L'\0';
  return ERROR_SUCCESS;
}

LONG ReadRegistryDword(HKEY key, const wchar_t* name, DWORD* value) {
  DWORD type = 0;
  DWORD size = sizeof(DWORD);
  LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  if (status != ERROR_SUCCESS)
    return status;
  if (type != REG_DWORD)
    return ERROR_NOT_SUPPORTED;
  return size == sizeof(DWORD) ? ERROR_SUCCESS : ERROR_NO_DATA;
}

LONG WriteRegistryString(HKEY key, const wchar_t* name, const wchar_t* text) {
  const DWORD bytes = static_cast<DWORD>(Length(text) + 1) * sizeof(wchar_t);
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

LONG WriteRegistryDword(HKEY key, const wchar_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof(value));
}

bool ReadRegistryStringValue(HKEY root, const wchar_t* subkey, const wchar_t* name,
                             wchar_t* buffer, int capacity) {
  RegistryKey key;
  if (key.Open(root, subkey, KEY_QUERY_VALUE) != ERROR_SUCCESS)
    return false;
  return ReadRegistryString(key.get(), name, buffer, capacity) == ERROR_SUCCESS;
}

LONG OpenProductKey(HKEY root, REGSAM access, RegistryKey* holder) {
  PathBuffer path;
  if (!path.Assign(kProductKeyPath))
    return 111;
  return holder->Open(root, path.text, access | KEY_WOW64_32KEY);
}

}  // namespace bootstrap
