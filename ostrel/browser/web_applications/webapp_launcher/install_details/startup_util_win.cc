#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

#include <windows.h>

#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"

namespace install_static {

namespace {

ProcessType g_process_type = ProcessType::kUninitializedProcess;

std::wstring Wide(const std::u16string& text) {
  return base::UTF16ToWide(text);
}

}  // namespace

bool ReadMetricsReportingPolicy(bool* metrics_is_enforced_by_policy) {
  const std::wstring key = Wide(BuildPolicyKeyPath());
  DWORD value = 0;
  if (nt::NtRegQueryDword(nt::kMachineRoot, 0, key.c_str(), L"MetricsReportingEnabled",
                          &value) ||
      nt::NtRegQueryDword(nt::kUserRoot, 0, key.c_str(), L"MetricsReportingEnabled", &value)) {
    *metrics_is_enforced_by_policy = value != 0;
    return true;
  }
  return false;
}

bool ReadUsageStatsConsent() {
  bool enforced = false;
  if (ReadMetricsReportingPolicy(&enforced))
    return enforced;
  DWORD value = 0;
  const bool system = IsSystemInstall();
  if (system && nt::NtRegQueryDword(nt::kMachineRoot, KEY_WOW64_32KEY,
                                    Wide(GetUpdaterMachineStateKeyPath()).c_str(),
                                    L"usagestats", &value)) {
    return value == 1;
  }
  return nt::NtRegQueryDword(system ? nt::kMachineRoot : nt::kUserRoot, KEY_WOW64_32KEY,
                             Wide(GetUpdaterStateKeyPath()).c_str(), L"usagestats", &value) &&
         value == 1;
}

bool ReadUsageStatsInSample() {
  DWORD value = 0;
  if (!nt::NtRegQueryDword(nt::kUserRoot, KEY_WOW64_32KEY,
                           Wide(BuildProductRegistryPath()).c_str(), L"UsageStatsInSample",
                           &value)) {
    return true;
  }
  return value == 1;
}

bool WriteUsageStatsInSample(bool in_sample) {
  HANDLE key = INVALID_HANDLE_VALUE;
  if (!nt::NtRegCreateKey(nt::kUserRoot, Wide(BuildProductRegistryPath()).c_str(),
                          KEY_SET_VALUE | KEY_WOW64_32KEY, &key)) {
    return false;
  }
  const bool written = nt::NtRegSetDword(key, L"UsageStatsInSample", in_sample ? 1 : 0);
  nt::NtRegCloseKey(key);
  return written;
}

void ReadProcessType() {
  g_process_type = GetProcessType(
      GetSwitchValueFromCommandLine(base::WideToUTF16(GetCommandLineW()), u"type"));
}

bool IsProcessTypeInitialized() {
  return g_process_type != ProcessType::kUninitializedProcess;
}

bool IsBrowserProcess() {
  return g_process_type == ProcessType::kBrowserProcess;
}

bool IsMirrostHandlerProcess() {
  return g_process_type == ProcessType::kMirrostHandlerProcess;
}

std::wstring GetEnvironmentString16(const wchar_t* variable_name) {
  const DWORD size = GetEnvironmentVariableW(variable_name, nullptr, 0);
  if (size == 0)
    return std::wstring();
  std::vector<wchar_t> value(size);
  const DWORD length = GetEnvironmentVariableW(variable_name, value.data(), size);
  if (length == 0 || length >= size)
    return std::wstring();
  return std::wstring(value.data(), length);
}

bool SetEnvironmentString16(const std::wstring& variable_name, const std::wstring& new_value) {
  return SetEnvironmentVariableW(variable_name.c_str(), new_value.c_str()) != 0;
}

bool HasEnvironmentVariable16(const std::wstring& variable_name) {
  return GetEnvironmentVariableW(variable_name.c_str(), nullptr, 0) != 0;
}

bool RecursiveDirectoryCreate(const std::wstring& full_path) {
  // The missing levels, deepest first, found without recursion: a path of
  // thousands of components cannot exhaust the stack.
  // CreateDirectoryW takes no longer path: refusing it up front bounds the
  // walk below for a command-line value of any length.
  if (full_path.size() >= MAX_PATH) {
    OutputDebugStringW(L"RecursiveDirectoryCreate( path too long )\n");
    return false;
  }
  std::vector<std::wstring> missing;
  std::wstring path = full_path;
  while (!path.empty()) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        OutputDebugStringW((L"RecursiveDirectoryCreate( " + path +
                            L" directory conflicts with an existing file. )\n")
                               .c_str());
        return false;
      }
      break;
    }
    missing.push_back(path);
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
      break;
    path.resize(separator);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // "C:" and a trailing separator's empty level are no directories to make.
    if (it->size() == 2 && (*it)[1] == L':')
      continue;
    if (!CreateDirectoryW(it->c_str(), nullptr)) {
      const DWORD error = GetLastError();
      const DWORD attributes = GetFileAttributesW(it->c_str());
      if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        continue;
      }
      OutputDebugStringW((L"Failed to create directory " + *it + L", last error is " +
                          std::to_wstring(error) + L"\n")
                             .c_str());
      return false;
    }
  }
  return true;
}

}  // namespace install_static
