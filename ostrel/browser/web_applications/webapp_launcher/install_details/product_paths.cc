#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"

#include <ctype.h>

#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_details.h"

namespace install_static {

void AppendProductPathName(bool include_suffix, std::u16string* path) {
  path->append(kProductPathName);
  if (include_suffix)
    path->append(ProductInstallInfo::Get().install_suffix());
}

std::u16string GetProductInstallSubdirectory() {
  std::u16string path;
  AppendProductPathName(true, &path);
  return path;
}

std::u16string BuildProductRegistryPath() {
  std::u16string path = u"Software\\";
  AppendProductPathName(true, &path);
  return path;
}

std::u16string BuildVendorKeyPath() {
  std::u16string path = u"Software\\";
  AppendProductPathName(false, &path);
  return path;
}

std::u16string BuildUpdaterAppKeyPath(const std::u16string& app_id) {
  return BuildVendorKeyPath();
}

std::u16string BuildUpdaterStateKeyPath(const std::u16string& app_id) {
  return BuildVendorKeyPath();
}

std::u16string BuildUpdaterMachineStateKeyPath(const std::u16string& app_id) {
  return BuildVendorKeyPath();
}

std::u16string GetUpdaterAppKeyPath() {
  return BuildUpdaterAppKeyPath(GetUpdaterAppId());
}

std::u16string GetUpdaterStateKeyPath() {
  return BuildUpdaterStateKeyPath(GetUpdaterAppId());
}

std::u16string GetUpdaterMachineStateKeyPath() {
  return BuildUpdaterMachineStateKeyPath(GetUpdaterAppId());
}

std::u16string BuildUninstallRegistryPath() {
  std::u16string path = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  AppendProductPathName(true, &path);
  return path;
}

std::u16string BuildActiveSetupPath() {
  return std::u16string(u"Software\\Microsoft\\Active Setup\\Installed Components\\") +
         ProductInstallInfo::Get().mode().active_setup_guid;
}

std::u16string BuildPolicyKeyPath() {
  std::u16string path = u"SOFTWARE\\Policies\\";
  AppendProductPathName(false, &path);
  return path;
}

std::u16string BuildElevationServiceDisplayName() {
  return GetBaseAppName() + u" Elevation Service";
}

std::u16string BuildElevationServiceName() {
  std::u16string name;
  for (char16_t c : BuildElevationServiceDisplayName()) {
    if (c > 0x7F || !isspace(static_cast<unsigned char>(c)))
      name.push_back(c);
  }
  return name;
}

}  // namespace install_static
