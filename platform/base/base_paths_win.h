#ifndef BASE_BASE_PATHS_WIN_H_
#define BASE_BASE_PATHS_WIN_H_

namespace base {

// Windows folders known to the PathService.
enum {
  PATH_WIN_START = 100,

  DIR_WINDOWS,            // Windows directory, "C:\Windows".
  DIR_SYSTEM,             // "C:\Windows\System32".
  DIR_PROGRAM_FILESX86,   // 32-bit program files.
  DIR_PROGRAM_FILES,      // Program files of the process's bitness.
  DIR_PROGRAM_FILES6432,  // 64-bit program files even from a 32-bit process.
  DIR_COMMON_START_MENU,
  DIR_START_MENU,
  DIR_COMMON_STARTUP,
  DIR_USER_STARTUP,
  DIR_APP_DATA,         // Roaming application data.
  DIR_LOCAL_APP_DATA,   // Local application data.
  DIR_COMMON_APP_DATA,  // Application data for all users.
  DIR_COMMON_DESKTOP,
  DIR_USER_DESKTOP,
  DIR_WINDOWS_FONTS,
  DIR_SYSTEM_TEMP,

  PATH_WIN_END
};

}  // namespace base

#endif  // BASE_BASE_PATHS_WIN_H_
