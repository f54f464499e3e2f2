#include "ostrel/browser/web_applications/webapp_launcher/install_details/user_data_dir.h"

#include <windows.h>
#include <stdlib.h>

#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

namespace install_static {

namespace {

struct Cache {
  bool ok = false;
  std::wstring directory;
  std::wstring invalid;
};

Cache* g_cache = nullptr;

constexpr struct {
  const wchar_t* variable;
  int csidl;
} kFolderVariables[] = {
    {L"${windows}", 36},       {L"${program_files}", 38},  {L"${global_app_data}", 35},
    {L"${profile}", 40},       {L"${local_app_data}", 28}, {L"${roaming_app_data}", 26},
    {L"${documents}", 5},
};

using SHGetSpecialFolderPathWFn = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);
using GetUserNameWFn = BOOL(WINAPI*)(LPWSTR, LPDWORD);
using WTSQuerySessionInformationWFn = BOOL(WINAPI*)(HANDLE, DWORD, int, LPWSTR*, DWORD*);
using WTSFreeMemoryFn = void(WINAPI*)(PVOID);
constexpr int kWTSWinStationName = 6;
constexpr int kWTSClientName = 10;

template <typename T>
T Lookup(HMODULE module, const char* name) {
  return module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

void ReplaceFirst(std::wstring* text, const wchar_t* variable, const std::wstring& value) {
  const size_t pos = text->find(variable);
  if (pos != std::wstring::npos)
    text->replace(pos, wcslen(variable), value);
}

std::wstring DefaultUserDataDir(bool* ok) {
  *ok = true;
  std::wstring base = GetEnvironmentString16(L"LOCALAPPDATA");
  if (base.empty()) {
    const DWORD size = GetTempPathW(0, nullptr);
    if (size == 0) {
      *ok = false;
      return std::wstring();
    }
    std::vector<wchar_t> buffer(size + 1);
    const DWORD length = GetTempPathW(size + 1, buffer.data());
    if (length == 0 || length >= size + 1) {
      *ok = false;
      return std::wstring();
    }
    base.assign(buffer.data(), length);
  }
  if (base.back() != L'\\')
    base.push_back(L'\\');
  return base + base::UTF16ToWide(GetProductInstallSubdirectory()) + L"\\User Data";
}

}  // namespace

std::wstring ExpandPolicyPathVariables(const std::wstring& policy_value) {
  std::wstring text = policy_value;
  if (text.empty())
    return text;
  if (text.size() > 1 && ((text.front() == L'"' && text.back() == L'"') ||
                          (text.front() == L'\'' && text.back() == L'\''))) {
    text = text.substr(1, text.size() - 2);
  }

  const HMODULE shell32 = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const auto get_folder = Lookup<SHGetSpecialFolderPathWFn>(shell32, "SHGetSpecialFolderPathW");
  for (const auto& folder_variable : kFolderVariables) {
    const size_t pos = text.find(folder_variable.variable);
    if (pos == std::wstring::npos)
      continue;
    wchar_t buffer[MAX_PATH] = {};
    std::wstring folder;
    if (get_folder && get_folder(nullptr, buffer, folder_variable.csidl, FALSE))
      folder = buffer;
    const size_t after = pos + wcslen(folder_variable.variable);
    if (!folder.empty() && folder.back() == L'\\' && after < text.size() && text[after] == L'\\')
      folder.pop_back();
    text.replace(pos, after - pos, folder);
  }

  const HMODULE advapi32 = LoadLibraryExW(L"advapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (const auto get_user = Lookup<GetUserNameWFn>(advapi32, "GetUserNameW")) {
    DWORD size = 0;
    get_user(nullptr, &size);
    std::vector<wchar_t> name(size + 1);
    if (size != 0 && get_user(name.data(), &size))
      ReplaceFirst(&text, L"${user_name}", name.data());
  }

  DWORD size = 0;
  GetComputerNameExW(ComputerNamePhysicalDnsHostname, nullptr, &size);
  if (size != 0) {
    std::vector<wchar_t> name(size + 1);
    if (GetComputerNameExW(ComputerNamePhysicalDnsHostname, name.data(), &size))
      ReplaceFirst(&text, L"${machine_name}", name.data());
  }

  const HMODULE wtsapi32 = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const auto query = Lookup<WTSQuerySessionInformationWFn>(wtsapi32, "WTSQuerySessionInformationW");
  const auto free_memory = Lookup<WTSFreeMemoryFn>(wtsapi32, "WTSFreeMemory");
  if (query && free_memory) {
    for (const auto& [variable, info_class] :
         {std::pair{L"${client_name}", kWTSClientName},
          std::pair{L"${session_name}", kWTSWinStationName}}) {
      LPWSTR value = nullptr;
      DWORD bytes = 0;
      if (query(nullptr, static_cast<DWORD>(-1), info_class, &value, &bytes)) {
        ReplaceFirst(&text, variable, value ? value : L"");
        free_memory(value);
      }
    }
  }
  for (HMODULE module : {shell32, advapi32, wtsapi32}) {
    if (module)
      FreeLibrary(module);
  }
  return text;
}

bool ResolveUserDataDirectory(const std::wstring& supplied, const InstallModeRecord& mode,
                              std::wstring* result, std::wstring* invalid_supplied) {
  std::wstring directory = supplied;
  const std::wstring policy_key = base::UTF16ToWide(BuildPolicyKeyPath());
  std::wstring policy;
  if (nt::NtRegQueryString(nt::kMachineRoot, 0, policy_key.c_str(), L"UserDataDir", &policy) ||
      nt::NtRegQueryString(nt::kUserRoot, 0, policy_key.c_str(), L"UserDataDir", &policy)) {
    directory = ExpandPolicyPathVariables(policy);
  }
  while (!directory.empty() && (directory.back() == L'\\' || directory.back() == L'/'))
    directory.pop_back();
  invalid_supplied->clear();
  if (directory.empty() || !RecursiveDirectoryCreate(directory)) {
    *invalid_supplied = directory;
    bool ok = false;
    directory = DefaultUserDataDir(&ok);
    if (!ok)
      return false;
  }
  wchar_t full[MAX_PATH];
  // A path that cannot be made full names no usable directory.
  if (!_wfullpath(full, directory.c_str(), MAX_PATH))
    return false;
  *result = full;
  return true;
}

bool GetUserDataDirectory(std::wstring* user_data_dir, std::wstring* invalid_user_data_dir) {
  if (!g_cache) {
    g_cache = new Cache();
    const std::wstring supplied = base::UTF16ToWide(
        GetSwitchValueFromCommandLine(base::WideToUTF16(GetCommandLineW()), u"user-data-dir"));
    g_cache->ok = ResolveUserDataDirectory(supplied, ProductInstallInfo::Get().mode(),
                                           &g_cache->directory, &g_cache->invalid);
  }
  if (!g_cache->ok)
    return false;
  *user_data_dir = g_cache->directory;
  if (invalid_user_data_dir)
    *invalid_user_data_dir = g_cache->invalid;
  return true;
}

std::wstring BuildCrashDumpDirectory() {
  std::wstring directory;
  if (!GetUserDataDirectory(&directory, nullptr))
    return std::wstring();
  return directory + L"\\Mirrost";
}

}  // namespace install_static
