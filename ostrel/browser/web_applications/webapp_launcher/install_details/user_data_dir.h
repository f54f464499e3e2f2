// The product's user data directory (Windows only), resolved once per
// process: an administrator's policy, else the "user-data-dir" switch, else
// %LOCALAPPDATA%\<product install subdirectory>\User Data.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_USER_DATA_DIR_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_USER_DATA_DIR_H_

#include <string>

#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_modes.h"

namespace install_static {

// The cached directory, resolved on the first call; |invalid_user_data_dir|
// (may be null) receives the supplied directory that was not usable. False
// when no directory can be resolved, then and on later calls.
bool GetUserDataDirectory(std::wstring* user_data_dir, std::wstring* invalid_user_data_dir);

// Resolves from |supplied| (the switch value, may be empty) and the policy.
// False when no directory, not even the default, can be named.
bool ResolveUserDataDirectory(const std::wstring& supplied, const InstallModeRecord& mode,
                              std::wstring* result, std::wstring* invalid_supplied);

// Replaces the first occurrence of each policy variable ("${local_app_data}",
// "${user_name}", ...) and drops one pair of enclosing quotes.
std::wstring ExpandPolicyPathVariables(const std::wstring& policy_value);

// The user data directory + "\Mirrost"; empty when it cannot be resolved.
std::wstring BuildCrashDumpDirectory();

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_USER_DATA_DIR_H_
