// Registry access through the native interface of ntdll, resolved at run
// time, for use before the usual registry library can be (Windows only but
// for the path helpers). Key paths are relative to a root; the root is
// chosen by the install type, the 32-bit view's WOW6432Node redirection is
// applied here, and each root can be redirected into a private subtree of
// the current user's hive. Every operation reports failure by its result.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_NT_REGISTRY_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_NT_REGISTRY_H_

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace nt {

enum NtRegistryRoot : int32_t {
  kAutoRoot = 0,  // Machine for a system install, else the current user.
  kMachineRoot = 1,
  kUserRoot = 2,
};

// Key paths of this many characters or more are refused.
inline constexpr size_t kMaxKeyPathLength = 256;

// Drops leading and trailing backslashes and collapses runs of them.
std::u16string SanitizeSubkeyPath(std::u16string_view path);

// The 32-bit view's form of |path| under the machine or the user root:
// "WOW6432Node" inserted where the redirection lists say, else unchanged.
std::u16string RedirectToWow6432Node(bool machine_root, std::u16string_view path);

#if defined(_WIN32)
bool NtRegCreateKey(NtRegistryRoot root, const wchar_t* key_path, ACCESS_MASK access,
                    HANDLE* out_handle);
bool NtRegOpenKey(NtRegistryRoot root, const wchar_t* key_path, ACCESS_MASK access,
                  HANDLE* out_handle, LONG* error_code = nullptr);
bool NtRegDeleteKeyHandle(HANDLE key);
bool NtRegDeleteKey(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path);
LONG NtRegCloseKey(HANDLE key);

bool NtRegQueryValue(HANDLE key, const wchar_t* value_name, ULONG* out_type,
                     std::vector<uint8_t>* out_bytes);
bool NtRegQueryDword(HANDLE key, const wchar_t* value_name, DWORD* out_dword);
bool NtRegQueryDword(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                     const wchar_t* value_name, DWORD* out_dword);
bool NtRegQueryString(HANDLE key, const wchar_t* value_name, std::wstring* out_string);
bool NtRegQueryString(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                      const wchar_t* value_name, std::wstring* out_string);
bool NtRegQueryStringList(HANDLE key, const wchar_t* value_name,
                          std::vector<std::wstring>* out_list);
bool NtRegQueryStringList(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                          const wchar_t* value_name, std::vector<std::wstring>* out_list);

bool NtRegSetValue(HANDLE key, const wchar_t* value_name, ULONG type, const void* data,
                   DWORD data_size);
bool NtRegSetDword(HANDLE key, const wchar_t* value_name, DWORD value);
bool NtRegSetDword(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                   const wchar_t* value_name, DWORD value);
bool NtRegSetString(HANDLE key, const wchar_t* value_name, const std::wstring& value);
bool NtRegSetString(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                    const wchar_t* value_name, const std::wstring& value);
bool NtRegSetStringList(HANDLE key, const wchar_t* value_name,
                        const std::vector<std::wstring>& values);
bool NtRegSetStringList(NtRegistryRoot root, ACCESS_MASK access, const wchar_t* key_path,
                        const wchar_t* value_name, const std::vector<std::wstring>& values);

bool NtRegQuerySubkeyCount(HANDLE key, DWORD* out_count);
bool NtRegEnumerateSubkey(HANDLE key, DWORD index, std::wstring* out_name);

// The current user's SID text; null when the native state cannot be loaded.
const wchar_t* GetCurrentUserSidString();
bool IsCurrentProcessWow64();
// Whether the running program lies under a program-files folder.
bool IsSystemInstallProcess();

// Redirects every key of |root| below the current user's hive +
// |key_path|; an empty path clears the override.
bool SetRegistryRootOverride(NtRegistryRoot root, const std::wstring& key_path);
std::wstring GetRegistryRootOverride(NtRegistryRoot root);
#endif

}  // namespace nt

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_NT_REGISTRY_H_
