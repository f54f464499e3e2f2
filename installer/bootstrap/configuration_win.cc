#include "installer/bootstrap/configuration_win.h"

#include <shellapi.h>

namespace bootstrap {

void InstallerConfiguration::Clear() {
  if (args_)
    LocalFree(args_);
  args_ = nullptr;
  argument_count_ = 0;
  command_line_ = nullptr;
  system_level_ = false;
  refused_switch_seen_ = false;
  delete_extracted_files_ = true;
  previous_version_ = nullptr;
}

bool InstallerConfiguration::Initialize(HMODULE module) {
  Clear();
  ReadPreviousVersion(module);
  ReadCleanupPreference();
  if (!ParseCommandLine(GetCommandLineW()))
    return false;
  if (!system_level_) {
    wchar_t value[2];
    if (GetEnvironmentVariableW(L"QuorrelUpdateIsMachine", value, 2) == 1 && value[0] == L'1')
      system_level_ = true;
  }
  return true;
}

bool InstallerConfiguration::ParseCommandLine(const wchar_t* command_line) {
  command_line_ = command_line;
  args_ = CommandLineToArgvW(command_line, &argument_count_);
  if (!args_) {
    argument_count_ = 0;
    return false;
  }
  for (int i = 1; i < argument_count_; ++i) {
    if (lstrcmpiW(args_[i], L"--system-level") == 0)
      system_level_ = true;
  }
  // Refused in every form in which setup would take them as switches.
  static const wchar_t* const kRefusedSwitches[] = {L"cleanup", L"ostrel-frame"};
  refused_switch_seen_ = HasSetupSwitch(args_, argument_count_, kRefusedSwitches, 2);
  return true;
}

void InstallerConfiguration::ReadPreviousVersion(HMODULE module) {
  previous_version_ = nullptr;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found)
    return;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const wchar_t* text = loaded ? static_cast<const wchar_t*>(LockResource(loaded)) : nullptr;
  if (!text || size == 0 || size % 2 != 0 || text[size / 2 - 1] != L'\0')
    return;
  for (DWORD i = 0; i < size / 2; ++i) {
    if (text[i] == L'"')
      return;
  }
  previous_version_ = text;
}

void InstallerConfiguration::ReadCleanupPreference() {
  wchar_t value[2];
  delete_extracted_files_ = !(ReadRegistryStringValue(HKEY_CURRENT_USER, kProductKeyPath,
                                                      L"OstrelInstallerCleanup", value, 2) &&
                              value[0] == L'0');
}

ExitResult GetPreviousSetupPath(bool system_level, const wchar_t* previous_version,
                                PathBuffer* path) {
  RegistryKey key;
  LONG status =
      OpenProductKey(system_level ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, KEY_QUERY_VALUE, &key);
  if (status != ERROR_SUCCESS)
    return {110, static_cast<DWORD>(status)};
  status = ReadRegistryString(key.get(), L"UninstallString", path->text, PathBuffer::kCapacity);
  if (status != ERROR_SUCCESS)
    return {110, static_cast<DWORD>(status)};
  if (previous_version && !FindAsciiNoCase(path->text, previous_version))
    return {111, 0};
  const int length = path->length();
  if (length >= 2 && path->text[0] == L'"' && path->text[length - 1] == L'"') {
    PathBuffer unquoted;
    if (!unquoted.Assign(path->text + 1))
      return {108, 0};
    unquoted.text[length - 2] = L'\0';
    path->Assign(unquoted.text);
  }
  return {0, 0};
}

}  // namespace bootstrap
