#include "ostrel/installer/util/install_service_work_item.h"

#include "ostrel/installer/util/install_service_work_item_impl.h"

InstallServiceWorkItem::InstallServiceWorkItem(const std::wstring& service_name,
                                               const std::wstring& display_name,
                                               DWORD start_type,
                                               const base::CommandLine& service_cmd_line,
                                               const base::CommandLine& com_service_cmd_line_args,
                                               const std::wstring& registry_path,
                                               const std::vector<GUID>& clsids,
                                               const std::vector<GUID>& iids)
    : impl_(std::make_unique<installer::InstallServiceWorkItemImpl>(
          service_name, display_name, start_type, service_cmd_line, com_service_cmd_line_args,
          registry_path, clsids, iids)) {}

InstallServiceWorkItem::~InstallServiceWorkItem() = default;

// static
bool InstallServiceWorkItem::UninstallService(const std::wstring& service_name,
                                              const std::wstring& registry_path,
                                              const std::vector<GUID>& clsids,
                                              const std::vector<GUID>& iids) {
  return installer::InstallServiceWorkItemImpl(
             service_name, std::wstring(), SERVICE_DISABLED,
             base::CommandLine(base::CommandLine::NO_PROGRAM),
             base::CommandLine(base::CommandLine::NO_PROGRAM), registry_path, clsids, iids)
      .UninstallService();
}

bool InstallServiceWorkItem::DoStep() {
  return impl_->DoStep();
}

void InstallServiceWorkItem::RollbackStep() {
  impl_->RollbackStep();
}
