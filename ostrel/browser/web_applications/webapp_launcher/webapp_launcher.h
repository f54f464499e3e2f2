// The web-app launcher: started by an installed web application's shortcut,
// it starts the browser program named in the "Last Browser" file four
// directory levels above it, and records the outcome in the product's
// registry key as "PWALauncherResult".

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_WEBAPP_LAUNCHER_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_WEBAPP_LAUNCHER_H_

#include "base/files/file_path.h"

#if defined(_WIN32)
#include <windows.h>

#include "base/win/registry.h"
#endif

namespace web_app {

enum LauncherLaunchResult {
  kBrowserStarted = 0,
  kLaunchPending = 1,
  kLaunchFailed = 2,
};

inline constexpr char kLastBrowserFileName[] = "Last Browser";
inline constexpr wchar_t kLauncherResultValue[] = L"PWALauncherResult";
inline constexpr char kPwaLauncherVersionSwitch[] = "pwa-launcher-version";
inline constexpr char kSourceShortcutSwitch[] = "source-shortcut";
// The file holds at most 260 UTF-16 units.
inline constexpr size_t kMaxLastBrowserFileBytes = 520;

// The directory three levels above |launcher_dir|, plus "Last Browser".
base::FilePath GetLastBrowserFilePath(const base::FilePath& launcher_dir);

// The browser path stored in |last_browser_file| as UTF-16LE without a
// byte-order mark, spaces and line feeds trimmed from both ends; empty when
// the file is unreadable, larger than 520 bytes or holds a NUL.
base::FilePath ReadLastBrowserPath(const base::FilePath& last_browser_file);

#if defined(_WIN32)
// HKEY_CURRENT_USER + the product registry path, created when |access|
// allows writing.
base::win::RegKey OpenProductRegistryKey(REGSAM access);

// Writes "PWALauncherResult" = max(result, 0); a Windows error code.
LONG WriteLauncherResult(base::win::RegKey& key, int result);

// The launcher's entry; the process exit code.
int WebAppLauncherMain();
#endif

}  // namespace web_app

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_WEBAPP_LAUNCHER_H_
