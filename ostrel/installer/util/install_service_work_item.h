// Installs or upgrades a Windows service and registers it as an
// out-of-process COM server (Windows only). When the existing service cannot
// be upgraded, a new one is installed under a new versioned name, kept in a
// registry value, and the old one deleted; rollback returns to the old
// service, recreating it from its saved settings when it was deleted.

#ifndef OSTREL_INSTALLER_UTIL_INSTALL_SERVICE_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_INSTALL_SERVICE_WORK_ITEM_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "ostrel/installer/util/work_item.h"

namespace installer {
class InstallServiceWorkItemImpl;
}

class InstallServiceWorkItem : public WorkItem {
 public:
  // |registry_path| is the key under HKEY_LOCAL_MACHINE (32-bit view) that
  // holds the current service name in the value |service_name|.
  InstallServiceWorkItem(const std::wstring& service_name, const std::wstring& display_name,
                         DWORD start_type, const base::CommandLine& service_cmd_line,
                         const base::CommandLine& com_service_cmd_line_args,
                         const std::wstring& registry_path, const std::vector<GUID>& clsids,
                         const std::vector<GUID>& iids);
  ~InstallServiceWorkItem() override;

  // Removes the service and its COM registration.
  static bool UninstallService(const std::wstring& service_name,
                               const std::wstring& registry_path,
                               const std::vector<GUID>& clsids, const std::vector<GUID>& iids);

 private:
  bool DoStep() override;
  void RollbackStep() override;

  std::unique_ptr<installer::InstallServiceWorkItemImpl> impl_;
};

#endif  // OSTREL_INSTALLER_UTIL_INSTALL_SERVICE_WORK_ITEM_H_
