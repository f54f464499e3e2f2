#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"

#include <string.h>

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

namespace nt {

namespace {

using NTSTATUS = LONG;

struct UnicodeString {
  USHORT Length;
  USHORT MaximumLength;
  PWSTR Buffer;
};

struct ObjectAttributes {
  ULONG Length;
  HANDLE RootDirectory;
  UnicodeString* ObjectName;
  ULONG Attributes;
  PVOID SecurityDescriptor;
  PVOID SecurityQualityOfService;
};

constexpr ULONG kObjCaseInsensitive = 0x40;
constexpr NTSTATUS kStatusBufferTooSmall = static_cast<NTSTATUS>(0xC0000023);
constexpr NTSTATUS kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005);
constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr int kKeyValueFullInformation = 1;
constexpr int kKeyBasicInformation = 0;
constexpr int kKeyFullInformation = 2;
constexpr size_t kMaxPathLength = 255;
constexpr wchar_t kMachineHive[] = L"\\Registry\\Machine\\";

struct KeyValueFullInformation {
  ULONG TitleIndex;
  ULONG Type;
  ULONG DataOffset;
  ULONG DataLength;
  ULONG NameLength;
  WCHAR Name[1];
};

struct KeyBasicInformation {
  LARGE_INTEGER LastWriteTime;
  ULONG TitleIndex;
  ULONG NameLength;
  WCHAR Name[1];
};

struct KeyFullInformation {
  LARGE_INTEGER LastWriteTime;
  ULONG TitleIndex;
  ULONG ClassOffset;
  ULONG ClassLength;
  ULONG SubKeys;
  ULONG MaxNameLen;
  ULONG MaxClassLen;
  ULONG Values;
  ULONG MaxValueNameLen;
  ULONG MaxValueDataLen;
  WCHAR Class[1];
};

using RtlInitUnicodeStringFn = VOID(WINAPI*)(UnicodeString*, PCWSTR);
using NtCreateKeyFn = NTSTATUS(WINAPI*)(PHANDLE, ACCESS_MASK, ObjectAttributes*, ULONG,
                                        UnicodeString*, ULONG, PULONG);
using NtDeleteKeyFn = NTSTATUS(WINAPI*)(HANDLE);
using NtOpenKeyExFn = NTSTATUS(WINAPI*)(PHANDLE, ACCESS_MASK, ObjectAttributes*, ULONG);
using NtCloseFn = NTSTATUS(WINAPI*)(HANDLE);
using NtQueryKeyFn = NTSTATUS(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
using NtEnumerateKeyFn = NTSTATUS(WINAPI*)(HANDLE, ULONG, int, PVOID, ULONG, PULONG);
using NtQueryValueKeyFn = NTSTATUS(WINAPI*)(HANDLE, UnicodeString*, int, PVOID, ULONG, PULONG);
using NtSetValueKeyFn = NTSTATUS(WINAPI*)(HANDLE, UnicodeString*, ULONG, ULONG, PVOID, ULONG);
using RtlFormatCurrentUserKeyPathFn = NTSTATUS(WINAPI*)(UnicodeString*);
using RtlFreeUnicodeStringFn = VOID(WINAPI*)(UnicodeString*);
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);

struct NativeState {
  bool initialized = false;
  RtlInitUnicodeStringFn init_unicode_string = nullptr;
  NtCreateKeyFn create_key = nullptr;
  NtDeleteKeyFn delete_key = nullptr;
  NtOpenKeyExFn open_key_ex = nullptr;
  NtCloseFn close = nullptr;
  NtQueryKeyFn query_key = nullptr;
  NtEnumerateKeyFn enumerate_key = nullptr;
  NtQueryValueKeyFn query_value_key = nullptr;
  NtSetValueKeyFn set_value_key = nullptr;
  std::wstring user_hive;  // With a trailing backslash.
  std::wstring user_sid;
  bool system_install = false;
  bool wow64 = false;
  std::wstring machine_override;
  std::wstring user_override;
};

NativeState g_state;

template <typename T>
T Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The program of this process's command line lies under a program-files
// folder: the name is unquoted and compared by whole components ignoring
// case (a quoted path would never match a raw prefix).
bool ComputeSystemInstall() {
  const std::vector<std::u16string> tokens =
      install_static::TokenizeCommandLineToArray(base::WideToUTF16(GetCommandLineW()));
  if (tokens.empty())
    return false;
  for (const wchar_t* variable : {L"PROGRAMFILES", L"PROGRAMFILES(X86)"}) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(variable, value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
      continue;
    return install_static::IsPathUnderDirectory(
        base::WideToUTF16(std::wstring(value, length)), tokens[0]);
  }
  return false;
}

bool LoadNtRegistryFunctions() {
  if (g_state.initialized)
    return true;
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll)
    return false;
  NativeState state;
  state.init_unicode_string = Lookup<RtlInitUnicodeStringFn>(ntdll, "RtlInitUnicodeString");
  state.create_key = Lookup<NtCreateKeyFn>(ntdll, "NtCreateKey");
  state.delete_key = Lookup<NtDeleteKeyFn>(ntdll, "NtDeleteKey");
  state.open_key_ex = Lookup<NtOpenKeyExFn>(ntdll, "NtOpenKeyEx");
  state.close = Lookup<NtCloseFn>(ntdll, "NtClose");
  state.query_key = Lookup<NtQueryKeyFn>(ntdll, "NtQueryKey");
  state.enumerate_key = Lookup<NtEnumerateKeyFn>(ntdll, "NtEnumerateKey");
  state.query_value_key = Lookup<NtQueryValueKeyFn>(ntdll, "NtQueryValueKey");
  state.set_value_key = Lookup<NtSetValueKeyFn>(ntdll, "NtSetValueKey");
  const auto format_user = Lookup<RtlFormatCurrentUserKeyPathFn>(ntdll,
                                                                 "RtlFormatCurrentUserKeyPath");
  const auto free_string = Lookup<RtlFreeUnicodeStringFn>(ntdll, "RtlFreeUnicodeString");
  if (!state.init_unicode_string || !state.create_key || !state.delete_key ||
      !state.open_key_ex || !state.close || !state.query_key || !state.enumerate_key ||
      !state.query_value_key || !state.set_value_key || !format_user || !free_string) {
    return false;
  }
  UnicodeString user = {};
  if (format_user(&user) < 0)
    return false;
  std::wstring hive(user.Buffer, user.Length / sizeof(wchar_t));
  free_string(&user);
  if (hive.size() + 1 > kMaxPathLength)
    return false;
  const size_t last = hive.rfind(L'\\');
  state.user_sid = last == std::wstring::npos ? hive : hive.substr(last + 1);
  state.user_hive = hive + L"\\";
  state.system_install = ComputeSystemInstall();
  const auto is_wow64 =
      Lookup<IsWow64ProcessFn>(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process");
  BOOL wow64 = FALSE;
  state.wow64 = is_wow64 && is_wow64(GetCurrentProcess(), &wow64) && wow64;
  state.machine_override = std::move(g_state.machine_override);
  state.user_override = std::move(g_state.user_override);
  state.initialized = true;
  g_state = std::move(state);
  return true;
}

NtRegistryRoot Resolve(NtRegistryRoot root) {
  if (root == kAutoRoot)
    return g_state.system_install ? kMachineRoot : kUserRoot;
  return root;
}

const std::wstring& OverrideOf(NtRegistryRoot root) {
  return root == kMachineRoot ? g_state.machine_override : g_state.user_override;
}

std::wstring RootPath(NtRegistryRoot root) {
  const std::wstring& override_path = OverrideOf(root);
  if (!override_path.empty())
    return g_state.user_hive + override_path + L"\\";
  return root == kMachineRoot ? std::wstring(kMachineHive) : g_state.user_hive;
}

std::wstring PrepareKeyPath(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path) {
  std::u16string path = SanitizeSubkeyPath(key_path ? base::WideToUTF16(key_path) : u"");
  const bool both_views = (access & KEY_WOW64_32KEY) && (access & KEY_WOW64_64KEY);
  SYSTEM_INFO info = {};
  GetNativeSystemInfo(&info);
  if (!path.empty() && !both_views && OverrideOf(root).empty() &&
      info.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL &&
      !(access & KEY_WOW64_64KEY) && (g_state.wow64 || (access & KEY_WOW64_32KEY))) {
    path = RedirectToWow6432Node(root == kMachineRoot, path);
  }
  return base::UTF16ToWide(path);
}

NTSTATUS OpenPath(const std::wstring& full_path, ACCESS_MASK access, HANDLE* handle) {
  UnicodeString name = {};
  g_state.init_unicode_string(&name, full_path.c_str());
  ObjectAttributes attributes = {sizeof(ObjectAttributes), nullptr, &name,
                                 kObjCaseInsensitive, nullptr, nullptr};
  return g_state.open_key_ex(handle, access, &attributes, 0);
}

NTSTATUS CreatePath(const std::wstring& full_path, ACCESS_MASK access, HANDLE* handle,
                    ULONG* disposition) {
  UnicodeString name = {};
  g_state.init_unicode_string(&name, full_path.c_str());
  ObjectAttributes attributes = {sizeof(ObjectAttributes), nullptr, &name,
                                 kObjCaseInsensitive, nullptr, nullptr};
  return g_state.create_key(handle, access, &attributes, 0, nullptr, 0, disposition);
}

// Calls |query| with a growing buffer, at most five times.
template <typename Query>
bool QueryWithRetry(size_t initial, Query query, std::vector<uint8_t>* buffer) {
  buffer->assign(initial, 0);
  for (int attempt = 0; attempt < 5; ++attempt) {
    ULONG needed = 0;
    const NTSTATUS status = query(buffer->data(), static_cast<ULONG>(buffer->size()), &needed);
    if (status >= 0)
      return true;
    if (status != kStatusBufferTooSmall && status != kStatusBufferOverflow)
      return false;
    buffer->assign(std::max<size_t>(needed, buffer->size() + 1), 0);
  }
  return false;
}

// Pads |bytes| with zero units so that texts read from it are terminated.
void TerminateUnits(std::vector<uint8_t>* bytes, size_t zero_bytes) {
  if (bytes->size() % 2)
    bytes->push_back(0);
  while (bytes->size() < zero_bytes)
    bytes->push_back(0);
  if (std::any_of(bytes->end() - zero_bytes, bytes->end(), [](uint8_t b) { return b != 0; }))
    bytes->insert(bytes->end(), zero_bytes, 0);
}

template <typename Fn>
bool WithKey(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path, Fn fn) {
  HANDLE key = INVALID_HANDLE_VALUE;
  if (!NtRegOpenKey(root, key_path, access, &key))
    return false;
  const bool result = fn(key);
  NtRegCloseKey(key);
  return result;
}

}  // namespace

bool NtRegCreateKey(NtRegistryRoot root, const wchar_t* key_path, ACCESS_MASK access,
                    HANDLE* out_handle) {
  if (!LoadNtRegistryFunctions())
    return false;
  if (key_path && wcslen(key_path) >= kMaxKeyPathLength)
    return false;
  root = Resolve(root);
  const std::wstring path = PrepareKeyPath(root, access, key_path);

  std::wstring start;
  std::vector<std::wstring> levels;
  auto split = [](const std::wstring& text) {
    std::vector<std::wstring> parts;
    size_t begin = 0;
    while (begin <= text.size()) {
      size_t end = text.find(L'\\', begin);
      if (end == std::wstring::npos)
        end = text.size();
      if (end > begin)
        parts.push_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
    return parts;
  };
  if (g_state.machine_override.empty() && g_state.user_override.empty()) {
    start = RootPath(root);
    levels = split(path);
  } else {
    const std::wstring whole = RootPath(root).substr(1) + path;
    std::vector<std::wstring> parts = split(whole);
    const size_t first = whole.compare(0, 14, L"REGISTRY\\USER\\") == 0 ? 3 : 2;
    if (parts.size() < first)
      return false;
    start = L"\\";
    for (size_t i = 0; i < first; ++i)
      start += parts[i] + L"\\";
    levels.assign(parts.begin() + first, parts.end());
  }

  HANDLE handle = INVALID_HANDLE_VALUE;
  ULONG disposition = 0;
  if (CreatePath(start, access, &handle, &disposition) < 0)
    return false;
  std::vector<HANDLE> created;
  bool ok = true;
  if (!levels.empty()) {
    g_state.close(handle);
    handle = INVALID_HANDLE_VALUE;
    std::wstring current = start;
    for (size_t i = 0; i < levels.size(); ++i) {
      current += levels[i] + L"\\";
      HANDLE level = INVALID_HANDLE_VALUE;
      if (CreatePath(current, access | DELETE, &level, &disposition) < 0) {
        ok = false;
        break;
      }
      if (i + 1 == levels.size()) {
        handle = level;
      } else if (disposition == REG_CREATED_NEW_KEY) {
        created.push_back(level);
      } else {
        g_state.close(level);
      }
    }
    if (!ok) {
      // Deepest first: a key with subkeys cannot go.
      for (auto it = created.rbegin(); it != created.rend(); ++it)
        g_state.delete_key(*it);
    }
  }
  for (HANDLE held : created)
    g_state.close(held);
  if (!ok)
    return false;
  if (out_handle)
    *out_handle = handle;
  else
    g_state.close(handle);
  return true;
}

bool NtRegOpenKey(NtRegistryRoot root, const wchar_t* key_path, ACCESS_MASK access,
                  HANDLE* out_handle, LONG* error_code) {
  if (!LoadNtRegistryFunctions())
    return false;
  *out_handle = INVALID_HANDLE_VALUE;
  if (key_path && wcslen(key_path) >= kMaxKeyPathLength)
    return false;
  root = Resolve(root);
  const std::wstring full = RootPath(root) + PrepareKeyPath(root, access, key_path);
  const NTSTATUS status = OpenPath(full, access, out_handle);
  if (error_code)
    *error_code = status;
  if (status < 0)
    *out_handle = INVALID_HANDLE_VALUE;
  return status >= 0;
}

bool NtRegDeleteKeyHandle(HANDLE key) {
  return LoadNtRegistryFunctions() && g_state.delete_key(key) >= 0;
}

bool NtRegDeleteKey(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path) {
  return WithKey(root, access | DELETE, key_path, [](HANDLE key) {
    return NtRegDeleteKeyHandle(key);
  });
}

LONG NtRegCloseKey(HANDLE key) {
  if (!LoadNtRegistryFunctions())
    return kStatusObjectNameNotFound;
  return g_state.close(key);
}

bool NtRegQueryValue(HANDLE key, const wchar_t* value_name, ULONG* out_type,
                     std::vector<uint8_t>* out_bytes) {
  if (!LoadNtRegistryFunctions())
    return false;
  UnicodeString name = {};
  g_state.init_unicode_string(&name, value_name ? value_name : L"");
  std::vector<uint8_t> buffer;
  if (!QueryWithRetry(24,
                      [&](void* data, ULONG size, ULONG* needed) {
                        return g_state.query_value_key(key, &name, kKeyValueFullInformation,
                                                       data, size, needed);
                      },
                      &buffer)) {
    return false;
  }
  KeyValueFullInformation info;
  memcpy(&info, buffer.data(), std::min(buffer.size(), sizeof(info)));
  if (static_cast<uint64_t>(info.DataOffset) + info.DataLength > buffer.size())
    return false;
  *out_type = info.Type;
  out_bytes->assign(buffer.begin() + info.DataOffset,
                    buffer.begin() + info.DataOffset + info.DataLength);
  return true;
}

bool NtRegQueryDword(HANDLE key, const wchar_t* value_name, DWORD* out_dword) {
  ULONG type = REG_NONE;
  std::vector<uint8_t> bytes;
  if (!NtRegQueryValue(key, value_name, &type, &bytes) || type != REG_DWORD ||
      bytes.size() < sizeof(DWORD)) {
    return false;
  }
  memcpy(out_dword, bytes.data(), sizeof(DWORD));
  return true;
}

bool NtRegQueryDword(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                     const wchar_t* value_name, DWORD* out_dword) {
  return WithKey(root, access | KEY_QUERY_VALUE, key_path,
                 [&](HANDLE key) { return NtRegQueryDword(key, value_name, out_dword); });
}

bool NtRegQueryString(HANDLE key, const wchar_t* value_name, std::wstring* out_string) {
  ULONG type = REG_NONE;
  std::vector<uint8_t> bytes;
  if (!NtRegQueryValue(key, value_name, &type, &bytes) ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return false;
  }
  TerminateUnits(&bytes, 2);
  out_string->assign(reinterpret_cast<const wchar_t*>(bytes.data()));
  return true;
}

bool NtRegQueryString(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                      const wchar_t* value_name, std::wstring* out_string) {
  return WithKey(root, access | KEY_QUERY_VALUE, key_path,
                 [&](HANDLE key) { return NtRegQueryString(key, value_name, out_string); });
}

bool NtRegQueryStringList(HANDLE key, const wchar_t* value_name,
                          std::vector<std::wstring>* out_list) {
  ULONG type = REG_NONE;
  std::vector<uint8_t> bytes;
  if (!NtRegQueryValue(key, value_name, &type, &bytes) || type != REG_MULTI_SZ)
    return false;
  TerminateUnits(&bytes, 4);
  out_list->clear();
  const wchar_t* text = reinterpret_cast<const wchar_t*>(bytes.data());
  while (*text) {
    out_list->emplace_back(text);
    text += out_list->back().size() + 1;
  }
  return true;
}

bool NtRegQueryStringList(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                          const wchar_t* value_name, std::vector<std::wstring>* out_list) {
  return WithKey(root, access | KEY_QUERY_VALUE, key_path,
                 [&](HANDLE key) { return NtRegQueryStringList(key, value_name, out_list); });
}

bool NtRegSetValue(HANDLE key, const wchar_t* value_name, ULONG type, const void* data,
                   DWORD data_size) {
  if (!LoadNtRegistryFunctions())
    return false;
  UnicodeString name = {};
  g_state.init_unicode_string(&name, value_name ? value_name : L"");
  return g_state.set_value_key(key, &name, 0, type, const_cast<void*>(data), data_size) >= 0;
}

bool NtRegSetDword(HANDLE key, const wchar_t* value_name, DWORD value) {
  return NtRegSetValue(key, value_name, REG_DWORD, &value, sizeof(value));
}

bool NtRegSetDword(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                   const wchar_t* value_name, DWORD value) {
  return WithKey(root, access | KEY_SET_VALUE, key_path,
                 [&](HANDLE key) { return NtRegSetDword(key, value_name, value); });
}

bool NtRegSetString(HANDLE key, const wchar_t* value_name, const std::wstring& value) {
  const uint64_t size = (static_cast<uint64_t>(value.size()) + 1) * sizeof(wchar_t);
  if (size > MAXDWORD)
    return false;
  return NtRegSetValue(key, value_name, REG_SZ, value.c_str(), static_cast<DWORD>(size));
}

bool NtRegSetString(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                    const wchar_t* value_name, const std::wstring& value) {
  return WithKey(root, access | KEY_SET_VALUE, key_path,
                 [&](HANDLE key) { return NtRegSetString(key, value_name, value); });
}

bool NtRegSetStringList(HANDLE key, const wchar_t* value_name,
                        const std::vector<std::wstring>& values) {
  std::wstring units;
  for (const std::wstring& value : values) {
    if (value.empty())
      continue;
    units += value;
    units.push_back(L'\0');
  }
  units.push_back(L'\0');
  if (units.size() == 1)
    units.push_back(L'\0');
  const uint64_t size = static_cast<uint64_t>(units.size()) * sizeof(wchar_t);
  if (size > MAXDWORD)
    return false;
  return NtRegSetValue(key, value_name, REG_MULTI_SZ, units.data(), static_cast<DWORD>(size));
}

bool NtRegSetStringList(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                        const wchar_t* value_name, const std::vector<std::wstring>& values) {
  return WithKey(root, access | KEY_SET_VALUE, key_path,
                 [&](HANDLE key) { return NtRegSetStringList(key, value_name, values); });
}

bool NtRegQuerySubkeyCount(HANDLE key, DWORD* out_count) {
  if (!LoadNtRegistryFunctions())
    return false;
  std::vector<uint8_t> buffer;
  if (!QueryWithRetry(48,
                      [&](void* data, ULONG size, ULONG* needed) {
                        return g_state.query_key(key, kKeyFullInformation, data, size, needed);
                      },
                      &buffer) ||
      buffer.size() < offsetof(KeyFullInformation, MaxNameLen)) {
    return false;
  }
  KeyFullInformation info;
  memcpy(&info, buffer.data(), std::min(buffer.size(), sizeof(info)));
  *out_count = info.SubKeys;
  return true;
}

bool NtRegEnumerateSubkey(HANDLE key, DWORD index, std::wstring* out_name) {
  if (!LoadNtRegistryFunctions())
    return false;
  std::vector<uint8_t> buffer;
  if (!QueryWithRetry(48,
                      [&](void* data, ULONG size, ULONG* needed) {
                        return g_state.enumerate_key(key, index, kKeyBasicInformation, data,
                                                     size, needed);
                      },
                      &buffer)) {
    return false;
  }
  KeyBasicInformation info;
  memcpy(&info, buffer.data(), std::min(buffer.size(), sizeof(info)));
  const size_t name_offset = offsetof(KeyBasicInformation, Name);
  if (name_offset + info.NameLength > buffer.size())
    return false;
  out_name->assign(reinterpret_cast<const wchar_t*>(buffer.data() + name_offset),
                   info.NameLength / sizeof(wchar_t));
  return true;
}

const wchar_t* GetCurrentUserSidString() {
  return LoadNtRegistryFunctions() ? g_state.user_sid.c_str() : nullptr;
}

bool IsCurrentProcessWow64() {
  return LoadNtRegistryFunctions() && g_state.wow64;
}

bool IsSystemInstallProcess() {
  return LoadNtRegistryFunctions() && g_state.system_install;
}

bool SetRegistryRootOverride(NtRegistryRoot root, const std::wstring& key_path) {
  if (!LoadNtRegistryFunctions())
    return false;
  const std::wstring path = base::UTF16ToWide(SanitizeSubkeyPath(base::WideToUTF16(key_path)));
  if (path.size() >= kMaxKeyPathLength)
    return false;
  const bool user = root == kUserRoot || (root == kAutoRoot && !g_state.system_install);
  (user ? g_state.user_override : g_state.machine_override) = path;
  return true;
}

std::wstring GetRegistryRootOverride(NtRegistryRoot root) {
  if (!LoadNtRegistryFunctions())
    return std::wstring();
  const bool user = root == kUserRoot || (root == kAutoRoot && !g_state.system_install);
  return user ? g_state.user_override : g_state.machine_override;
}

}  // namespace nt
