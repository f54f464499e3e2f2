// The browser's side of the web-app launcher (Windows only): writing the
// "Last Browser" file, collecting the launch result, refreshing the launcher
// copies beside installed web applications and the did-run flag.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_WEBAPP_LAUNCHER_UPDATE_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_WEBAPP_LAUNCHER_UPDATE_H_

#include <vector>

#include "base/files/file_path.h"

namespace web_app {

// Writes the running program's path into "Last Browser" in |user_data_dir|.
void WriteLastBrowserPath(const base::FilePath& user_data_dir);
// The launcher that ships with the running program: in its version folder
// when there, else beside it; empty when the program's folder is unknown.
base::FilePath GetWebAppLauncherPath();
// Reports "PWALauncherResult" to "WebApp.Launcher.LaunchResult" when it is
// a known result, and deletes it in any case.
void RecordLauncherResult();
// Replaces each copy with the current launcher, keeping the old one aside
// until the new one is in place.
void UpdateWebAppLaunchers(std::vector<base::FilePath> launcher_paths);
// Hard-links |source| at |destination|, copying when that fails.
bool HardLinkOrCopyFile(const base::FilePath& destination, const base::FilePath& source);
// Writes "dr" = "1" or "0" in the 32-bit view of the product key.
bool WriteDidRunFlag(bool did_run);

}  // namespace web_app

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_WEBAPP_LAUNCHER_UPDATE_H_
