/*
 * Answers path keys on Windows, with one provider for the common keys and one for the Windows
 * folders. Small helpers wrap the system calls and turn their different ways of reporting failure
 * and length into a bool and a FilePath. Directories of modules are derived from the file keys
 * through PathService.
 */
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/path_service.h"

namespace base {

namespace {

bool ModulePath(HMODULE module, FilePath* result) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return false;
    // A truncated path returns the full buffer size, so only a smaller length proves that the
    // whole path fitted.
    if (length < buffer.size()) {
      buffer.resize(length);
      *result = FilePath(buffer);
      return true;
    }
    // The buffer doubles from 260 to 520 and so on up to 33280, the first size past this limit; if
    // that is still too small, the lookup fails.
    if (buffer.size() >= 32768)
      return false;
    buffer.resize(buffer.size() * 2);
  }
}

// The module (DLL or executable) holding this code.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  // The address of this function stands in for a module name. The reference count is left
  // unchanged, so the handle must not be freed.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

bool KnownFolder(REFKNOWNFOLDERID id, FilePath* result) {
  wchar_t* path = nullptr;
  // DONT_VERIFY returns the path without checking that the folder exists, so callers cannot take
  // success as proof of that.
  const bool ok = SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path));
  if (ok)
    *result = FilePath(path);
  // The buffer belongs to the caller even when the call fails, and freeing null does nothing.
  CoTaskMemFree(path);
  return ok;
}

bool SystemFolder(UINT (*get)(LPWSTR, UINT), FilePath* result) {
  wchar_t buffer[MAX_PATH + 1];
  const UINT length = get(buffer, MAX_PATH + 1);
  // On success the length excludes the NUL, so 260 characters just fit in the 261 slots. If the
  // buffer is too small, the call returns the size it needs, which is above MAX_PATH and rejected
  // here.
  if (length == 0 || length > MAX_PATH)
    return false;
  *result = FilePath(std::wstring(buffer, length));
  return true;
}

}  // namespace

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case FILE_EXE:
      return ModulePath(nullptr, result);
    case FILE_MODULE:
      return ModulePath(ThisModule(), result);
    case DIR_EXE:
    case DIR_ASSETS:
    case DIR_GEN_TEST_DATA_ROOT: {
      FilePath exe;
      if (!PathService::Get(FILE_EXE, &exe))
        return false;
      *result = exe.DirName();
      return true;
    }
    // Kept apart from DIR_EXE because this code may sit in a DLL in another directory than the
    // executable.
    case DIR_MODULE: {
      FilePath module;
      if (!PathService::Get(FILE_MODULE, &module))
        return false;
      *result = module.DirName();
      return true;
    }
    case DIR_TEMP:
      return GetTempDir(result);
    case DIR_HOME:
      return KnownFolder(FOLDERID_Profile, result);
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case DIR_SRC_TEST_DATA_ROOT: {
      FilePath exe_dir;
      return PathService::Get(DIR_EXE, &exe_dir) && internal::FindRepositoryRoot(exe_dir, result);
    }
    default:
      return false;
  }
}

// These keys start above 100 and the common ones end at 10, so the two providers never claim the
// same number.
bool PathProviderWin(int key, FilePath* result) {
  switch (key) {
    case DIR_WINDOWS:
      return SystemFolder(&GetWindowsDirectoryW, result);
    case DIR_SYSTEM:
      return SystemFolder(&GetSystemDirectoryW, result);
    case DIR_PROGRAM_FILESX86:
      return KnownFolder(FOLDERID_ProgramFilesX86, result);
    case DIR_PROGRAM_FILES:
      return KnownFolder(FOLDERID_ProgramFiles, result);
    case DIR_PROGRAM_FILES6432:
      // A 64-bit process: the 64-bit folder is its own.
      return KnownFolder(FOLDERID_ProgramFiles, result);
    case DIR_COMMON_START_MENU:
      return KnownFolder(FOLDERID_CommonPrograms, result);
    case DIR_START_MENU:
      return KnownFolder(FOLDERID_Programs, result);
    case DIR_COMMON_STARTUP:
      return KnownFolder(FOLDERID_CommonStartup, result);
    case DIR_USER_STARTUP:
      return KnownFolder(FOLDERID_Startup, result);
    case DIR_APP_DATA:
      return KnownFolder(FOLDERID_RoamingAppData, result);
    case DIR_LOCAL_APP_DATA:
      return KnownFolder(FOLDERID_LocalAppData, result);
    case DIR_COMMON_APP_DATA:
      return KnownFolder(FOLDERID_ProgramData, result);
    case DIR_COMMON_DESKTOP:
      return KnownFolder(FOLDERID_PublicDesktop, result);
    case DIR_USER_DESKTOP:
      return KnownFolder(FOLDERID_Desktop, result);
    case DIR_WINDOWS_FONTS:
      return KnownFolder(FOLDERID_Fonts, result);
    case DIR_SYSTEM_TEMP: {
      FilePath windows;
      // Only the name is appended; whether the folder exists is not checked.
      if (!SystemFolder(&GetWindowsDirectoryW, &windows))
        return false;
      *result = windows.Append(FILE_PATH_LITERAL("SystemTemp"));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace base
