// The behaviour behind InstallServiceWorkItem (Windows only).

#ifndef OSTREL_INSTALLER_UTIL_INSTALL_SERVICE_WORK_ITEM_IMPL_H_
#define OSTREL_INSTALLER_UTIL_INSTALL_SERVICE_WORK_ITEM_IMPL_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"

class WorkItemList;

namespace installer {

// Owns one service-control handle; closing keeps the thread's last error.
class ServiceHandle {
 public:
  ServiceHandle() = default;
  explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  ~ServiceHandle() { reset(); }

  void reset(SC_HANDLE handle = nullptr);
  SC_HANDLE release();
  SC_HANDLE get() const { return handle_; }
  bool is_valid() const { return handle_ != nullptr; }

 private:
  SC_HANDLE handle_ = nullptr;
};

struct ServiceSettings {
  ServiceSettings();
  ServiceSettings(DWORD service_type, DWORD start_type, DWORD error_control,
                  const std::wstring& binary_path, const wchar_t* dependencies,
                  const std::wstring& display_name);
  ServiceSettings(ServiceSettings&&);
  ServiceSettings& operator=(ServiceSettings&&);
  ServiceSettings(const ServiceSettings&);
  ServiceSettings& operator=(const ServiceSettings&);
  ~ServiceSettings();

  bool operator==(const ServiceSettings& other) const;

  DWORD type;
  DWORD start_type;
  DWORD error_control;
  std::wstring binary_path;
  // Names each followed by a NUL, then a final NUL; empty: no change.
  std::vector<wchar_t> dependencies;
  std::wstring display_name;
};

class InstallServiceWorkItemImpl {
 public:
  InstallServiceWorkItemImpl(const std::wstring& service_name, const std::wstring& display_name,
                             DWORD start_type, const base::CommandLine& service_cmd_line,
                             const base::CommandLine& com_service_cmd_line_args,
                             const std::wstring& registry_path, const std::vector<GUID>& clsids,
                             const std::vector<GUID>& iids);
  InstallServiceWorkItemImpl(const InstallServiceWorkItemImpl&) = delete;
  InstallServiceWorkItemImpl& operator=(const InstallServiceWorkItemImpl&) = delete;
  ~InstallServiceWorkItemImpl();

  bool DoStep();
  void RollbackStep();
  bool UninstallService();

  const std::wstring& current_service_name() const { return current_service_name_; }

 private:
  bool InstallOrUpgrade();
  bool RegisterComServer();
  bool OpenExistingService();
  bool InstallNewService();
  bool UpgradeService();
  std::wstring ReadCurrentServiceName() const;
  bool WriteServiceName(const std::wstring& name);
  std::wstring MakeVersionedServiceName() const;
  bool AssignNewServiceName();
  std::wstring FormatDisplayName() const;
  ServiceSettings DesiredSettings() const;
  bool QueryServiceSettings(SC_HANDLE service, ServiceSettings* settings) const;
  ServiceSettings MakeUpgradeSettings(const ServiceSettings& previous) const;
  static bool IsUpgradeNeeded(const ServiceSettings& settings);
  bool ApplyServiceSettings(const ServiceSettings& settings);
  bool CreateServiceFromSettings(const ServiceSettings& settings);
  bool DeleteServiceByHandle(SC_HANDLE service);

  std::unique_ptr<WorkItemList> com_registration_work_items_;
  const std::wstring service_name_;
  const std::wstring display_name_;
  const DWORD start_type_;
  const base::CommandLine service_cmd_line_;
  const base::CommandLine com_cmd_line_;
  const std::wstring registry_path_;
  const std::vector<GUID> clsids_;
  const std::vector<GUID> iids_;
  std::wstring current_service_name_;
  ServiceHandle scm_;
  ServiceHandle service_;
  bool restore_previous_settings_ = false;
  bool remove_new_service_ = false;
  ServiceSettings previous_settings_;
  // Set when the settings above hold what a recreation needs.
  bool have_previous_settings_ = false;
  std::wstring previous_service_name_;
  bool previous_service_remains_ = false;
};

}  // namespace installer

#endif  // OSTREL_INSTALLER_UTIL_INSTALL_SERVICE_WORK_ITEM_IMPL_H_
