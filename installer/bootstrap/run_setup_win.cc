#include "installer/bootstrap/run_setup_win.h"

namespace bootstrap {
namespace {

DeleteRetryWait g_retry_wait = nullptr;
void* g_retry_wait_context = nullptr;

constexpr int kMaxDeleteAttempts = 100;
constexpr DWORD kDeleteRetryPauseMs = 100;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kOpenSelf = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

bool AppendQuoted(CommandLineBuffer* line, const wchar_t* text) {
  return line->Append(L"\"") && line->Append(text) && line->Append(L"\"");
}

// Clears the read-only attribute; true when it was set and is now cleared.
bool ClearReadOnly(const wchar_t* path) {
  HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                            OPEN_EXISTING, kOpenSelf, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  FILE_BASIC_INFO info;
  bool cleared = false;
  if (GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof(info)) &&
      (info.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
    info.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    cleared = SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof(info)) != FALSE;
  }
  CloseHandle(file);
  return cleared;
}

}  // namespace

bool ArgumentsRepeatSetupSwitch(const InstallerConfiguration& configuration) {
  static const wchar_t* const kSetupSwitches[] = {L"install-archive", L"previous-version",
                                                  L"update-setup-exe", L"new-setup-exe"};
  return HasSetupSwitch(configuration.args(), configuration.argument_count(), kSetupSwitches, 4);
}

void AppendInstallerArguments(const wchar_t* own_command_line, CommandLineBuffer* command_line) {
  if (!own_command_line)
    return;
  const wchar_t* p = own_command_line;
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"')
      ++p;
    if (!*p)
      return;
    ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t')
      ++p;
  }
  if (!*p)
    return;
  CommandLineBuffer appended;
  appended.Assign(command_line->text);
  if (*p != L' ' && *p != L'\t' && !appended.Append(L" "))
    return;
  if (appended.Append(p))
    command_line->Assign(appended.text);
}

ExitResult RunSetup(const InstallerConfiguration& configuration, const wchar_t* archive_path,
                    const wchar_t* setup_path) {
  PathBuffer program;
  if (!setup_path || !setup_path[0]) {
    ExitResult result = GetPreviousSetupPath(configuration.is_system_level(),
                                             configuration.previous_version(), &program);
    if (result.exit_code != 0)
      return result;
  } else if (!program.Assign(setup_path)) {
    return {105, 0};
  }
  CommandLineBuffer line;
  if (!AppendQuoted(&line, program.text) || !line.Append(L" --") ||
      !line.Append(L"install-archive") || !line.Append(L"=") || !AppendQuoted(&line, archive_path)) {
    return {105, 0};
  }
  if (configuration.previous_version() &&
      (!line.Append(L" --") || !line.Append(L"previous-version") || !line.Append(L"=") ||
       !AppendQuoted(&line, configuration.previous_version()))) {
    return {105, 0};
  }
  if (!ArgumentsRepeatSetupSwitch(configuration))
    AppendInstallerArguments(configuration.command_line(), &line);
  return RunProcessAndWait(program.text, line.text, 122, 123, 124);
}

ExitResult RunProcessAndWait(const wchar_t* program, wchar_t* command_line, DWORD not_found,
                             DWORD path_not_found, DWORD other) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program, command_line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(program);
    if (error == ERROR_FILE_NOT_FOUND)
      return {not_found, attributes};
    if (error == ERROR_PATH_NOT_FOUND)
      return {path_not_found, attributes};
    return {other, error};
  }
  CloseHandle(process.hThread);
  ExitResult result;
  DWORD exit_code = 0;
  if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process.hProcess, &exit_code)) {
    result = {exit_code, 0};
  } else {
    result = {107, GetLastError()};
  }
  CloseHandle(process.hProcess);
  return result;
}

bool DeleteWithRetry(const wchar_t* path, int* attempts) {
  *attempts = 0;
  for (;;) {
    DWORD error;
    bool marked = false;
    HANDLE file = CreateFileW(path, DELETE, kShareAll, nullptr, OPEN_EXISTING, kOpenSelf, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      FILE_DISPOSITION_INFO disposition = {TRUE};
      marked = SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                          sizeof(disposition)) != FALSE;
      error = marked ? ERROR_SUCCESS : GetLastError();
      CloseHandle(file);
    } else {
      error = GetLastError();
    }
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return true;
    // Every time the path is found still there counts, also after a mark
    // or an attribute reset that did not make it go (a holder with delete
    // sharing keeps a marked file until it closes it).
    if (*attempts >= kMaxDeleteAttempts)
      return false;
    ++*attempts;
    if (marked)
      continue;  // the next open normally finds the path gone
    if (error == ERROR_ACCESS_DENIED) {
      if (ClearReadOnly(path))
        continue;
    } else if (error != ERROR_SHARING_VIOLATION && error != ERROR_DIR_NOT_EMPTY) {
      return false;
    }
    if (*attempts >= kMaxDeleteAttempts)
      return false;
    if (g_retry_wait)
      g_retry_wait(g_retry_wait_context);
    else
      Sleep(kDeleteRetryPauseMs);
  }
}

BOOL CALLBACK OnCleanupResource(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR work_folder) {
  PathBuffer path;
  if (!IS_INTRESOURCE(name) && IsPlainFileName(name) &&
      path.Assign(reinterpret_cast<const wchar_t*>(work_folder)) && path.Append(name)) {
    int attempts;
    DeleteWithRetry(path.text, &attempts);
  }
  return TRUE;
}

void DeleteExtractedFiles(HMODULE module, const wchar_t* archive_path, const wchar_t* setup_path,
                          const wchar_t* work_folder) {
  int attempts;
  if (archive_path && archive_path[0])
    DeleteWithRetry(archive_path, &attempts);
  if (setup_path && setup_path[0])
    DeleteWithRetry(setup_path, &attempts);
  EnumResourceNamesW(module, L"BN", OnCleanupResource, reinterpret_cast<LONG_PTR>(work_folder));
  DeleteWithRetry(work_folder, &attempts);
}

DeleteRetryWait SetDeleteRetryWaitHook(DeleteRetryWait wait, void* context) {
  DeleteRetryWait previous = g_retry_wait;
  g_retry_wait = wait;
  g_retry_wait_context = context;
  return previous;
}

}  // namespace bootstrap
