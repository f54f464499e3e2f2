// The product's names and registry key paths, built from the install mode
// of the process-wide install details.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_PRODUCT_PATHS_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_PRODUCT_PATHS_H_

#include <string>

namespace install_static {

// Appends the product path name, and the install suffix when asked.
void AppendProductPathName(bool include_suffix, std::u16string* path);
// Product path name + install suffix.
std::u16string GetProductInstallSubdirectory();
// "Software\" + product path name + install suffix.
std::u16string BuildProductRegistryPath();
// "Software\" + product path name.
std::u16string BuildVendorKeyPath();
// The update-client keys; the application identifier is not used.
std::u16string BuildUpdaterAppKeyPath(const std::u16string& app_id);
std::u16string BuildUpdaterStateKeyPath(const std::u16string& app_id);
std::u16string BuildUpdaterMachineStateKeyPath(const std::u16string& app_id);
std::u16string GetUpdaterAppKeyPath();
std::u16string GetUpdaterStateKeyPath();
std::u16string GetUpdaterMachineStateKeyPath();
std::u16string BuildUninstallRegistryPath();
std::u16string BuildActiveSetupPath();
// "SOFTWARE\Policies\" + product path name.
std::u16string BuildPolicyKeyPath();
std::u16string BuildElevationServiceDisplayName();
// The display name without white space.
std::u16string BuildElevationServiceName();

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_PRODUCT_PATHS_H_
