#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

#include <windows.h>

#include <limits.h>

#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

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

std::wstring UTF8ToUTF16(const std::string& source) {
  if (source.empty() || source.size() > INT_MAX)
    return std::wstring();
  const int length = static_cast<int>(source.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, source.data(), length, nullptr, 0);
  if (size <= 0)
    return std::wstring();
  std::wstring result(static_cast<size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, source.data(), length, result.data(), size) != size)
    return std::wstring();
  return result;
}

std::string UTF16ToUTF8(const std::wstring& source) {
  if (source.empty() || source.size() > INT_MAX)
    return std::string();
  const int length = static_cast<int>(source.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, source.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return std::string();
  std::string result(static_cast<size_t>(size), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, source.data(), length, result.data(), size, nullptr,
                          nullptr) != size) {
    return std::string();
  }
  return result;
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

std::string GetEnvironmentString(const std::string& variable_name) {
  return UTF16ToUTF8(GetEnvironmentString16(UTF8ToUTF16(variable_name).c_str()));
}

bool SetEnvironmentString(const std::string& variable_name, const std::string& new_value) {
  return SetEnvironmentString16(UTF8ToUTF16(variable_name), UTF8ToUTF16(new_value));
}

bool HasEnvironmentVariable(const std::string& variable_name) {
  return HasEnvironmentVariable16(UTF8ToUTF16(variable_name));
}

void ReadVersionStringValue(void* version_resource, const wchar_t* name, std::wstring* value) {
  value->clear();
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translations = nullptr;
  UINT translations_size = 0;
  if (!VerQueryValueW(version_resource, L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &translations_size) ||
      !translations || translations_size < sizeof(Translation)) {
    return;
  }
  const WORD user_language = GetUserDefaultLangID();
  const Translation candidates[] = {
      {translations[0].language, translations[0].code_page},
      {user_language, translations[0].code_page},
      {translations[0].language, 1252},
      {user_language, 1252},
  };
  for (const Translation& candidate : candidates) {
    wchar_t query[MAX_PATH];
    if (FormatWideString(query, MAX_PATH, _TRUNCATE, L"\\StringFileInfo\\%04hx%04hx\\%ls",
                         candidate.language, candidate.code_page, name) < 0) {
      continue;
    }
    wchar_t* text = nullptr;
    UINT text_length = 0;
    if (VerQueryValueW(version_resource, query, reinterpret_cast<void**>(&text), &text_length) &&
        text) {
      *value = text;
      return;
    }
  }
}

void ReadModuleVersionDetails(const std::wstring& module_path, std::wstring* product_name,
                              std::wstring* version, std::wstring* special_build,
                              std::wstring* channel_name) {
  *product_name = L"Ostrel";
  *version = L"0.0.0.0-devel";
  special_build->clear();
  const DWORD size = GetFileVersionInfoSizeW(module_path.c_str(), nullptr);
  if (size != 0) {
    std::vector<unsigned char> data(size);
    if (GetFileVersionInfoW(module_path.c_str(), 0, size, data.data())) {
      ReadVersionStringValue(data.data(), L"ProductVersion", version);
      std::wstring official_build;
      ReadVersionStringValue(data.data(), L"Official Build", &official_build);
      if (official_build != L"1")
        version->append(L"-devel");
      ReadVersionStringValue(data.data(), L"ProductShortName", product_name);
      ReadVersionStringValue(data.data(), L"SpecialBuild", special_build);
    }
  }
  *channel_name = Wide(GetChannelName(/*with_extended=*/true));
}

namespace {

int FormatWideStringV(wchar_t* buffer, size_t buffer_size, size_t max_count,
                      const wchar_t* format, va_list args) {
  if (!buffer || buffer_size == 0 || !format)
    return -1;
  buffer[0] = L'\0';
  va_list sizing;
  va_copy(sizing, args);
  const int needed = _vscwprintf(format, sizing);
  va_end(sizing);
  if (needed < 0)
    return -1;
  const size_t length = static_cast<size_t>(needed);
  size_t limit;
  if (max_count == _TRUNCATE) {
    limit = buffer_size - 1;
  } else if (max_count < buffer_size) {
    limit = max_count;
  } else if (length < buffer_size) {
    limit = length;
  } else {
    // The runtime's own function would end the process here.
    return -1;
  }
  std::vector<wchar_t> whole(length + 1);
  if (_vsnwprintf(whole.data(), whole.size(), format, args) != needed)
    return -1;
  const size_t written = length < limit ? length : limit;
  wmemcpy(buffer, whole.data(), written);
  buffer[written] = L'\0';
  return written == length ? needed : -1;
}

}  // namespace

int FormatWideString(wchar_t* buffer, size_t buffer_size, size_t max_count, const wchar_t* format,
                     ...) {
  va_list args;
  va_start(args, format);
  const int result = FormatWideStringV(buffer, buffer_size, max_count, format, args);
  va_end(args);
  return result;
}

void PrintDebugMessage(const wchar_t* format, ...) {
  // Each call formats on its own stack: one shared buffer garbles the text
  // of concurrent callers.
  wchar_t message[1024];
  va_list args;
  va_start(args, format);
  FormatWideStringV(message, 1024, _TRUNCATE, format, args);
  va_end(args);
  OutputDebugStringW(message);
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
