#include "ostrel/installer/util/install_service_work_item_impl.h"

#include <objbase.h>
#include <stdio.h>
#include <wchar.h>

#include <algorithm>

#include <utility>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/win/registry.h"
#include "ostrel/installer/util/registry_util.h"
#include "ostrel/installer/util/work_item_list.h"

namespace installer {

namespace {

constexpr wchar_t kServiceDependencies[] = L"RPCSS\0";
constexpr wchar_t kTypeLibProxyStub[] = L"{00020424-0000-0000-C000-000000000046}";
// Configurations larger than this are refused rather than allocated.
constexpr DWORD kMaxServiceConfigBytes = 1 << 20;

std::wstring GuidText(const GUID& guid) {
  wchar_t buffer[40] = {};
  StringFromGUID2(guid, buffer, 40);
  return buffer;
}

std::wstring BuildClassesKeyPath(const wchar_t* kind, const GUID& guid) {
  return std::wstring(L"Software\\Classes\\") + kind + L"\\" + GuidText(guid);
}

std::vector<wchar_t> MultiSzToVector(const wchar_t* multi_sz) {
  if (!multi_sz)
    return {};
  if (!*multi_sz)
    return {L'\0'};
  const wchar_t* end = multi_sz;
  while (*end)
    end += wcslen(end) + 1;
  return std::vector<wchar_t>(multi_sz, end + 1);
}

}  // namespace

void ServiceHandle::reset(SC_HANDLE handle) {
  if (handle_ == handle)
    return;
  if (handle_) {
    const DWORD error = GetLastError();
    CloseServiceHandle(handle_);
    SetLastError(error);
  }
  handle_ = handle;
}

SC_HANDLE ServiceHandle::release() {
  SC_HANDLE handle = handle_;
  handle_ = nullptr;
  return handle;
}

ServiceSettings::ServiceSettings()
    : type(SERVICE_NO_CHANGE), start_type(SERVICE_NO_CHANGE), error_control(SERVICE_NO_CHANGE) {}

ServiceSettings::ServiceSettings(DWORD service_type, DWORD start_type, DWORD error_control,
                                 const std::wstring& binary_path, const wchar_t* dependencies,
                                 const std::wstring& display_name)
    : type(service_type),
      start_type(start_type),
      error_control(error_control),
      binary_path(binary_path),
      dependencies(MultiSzToVector(dependencies)),
      display_name(display_name) {}

ServiceSettings::ServiceSettings(ServiceSettings&&) = default;
ServiceSettings& ServiceSettings::operator=(ServiceSettings&&) = default;
ServiceSettings::ServiceSettings(const ServiceSettings&) = default;
ServiceSettings& ServiceSettings::operator=(const ServiceSettings&) = default;
ServiceSettings::~ServiceSettings() = default;

bool ServiceSettings::operator==(const ServiceSettings& other) const {
  return type == other.type && start_type == other.start_type &&
         error_control == other.error_control &&
         _wcsicmp(binary_path.c_str(), other.binary_path.c_str()) == 0 &&
         dependencies == other.dependencies &&
         _wcsicmp(display_name.c_str(), other.display_name.c_str()) == 0;
}

InstallServiceWorkItemImpl::InstallServiceWorkItemImpl(
    const std::wstring& service_name, const std::wstring& display_name, DWORD start_type,
    const base::CommandLine& service_cmd_line, const base::CommandLine& com_cmd_line,
    const std::wstring& registry_path, const std::vector<GUID>& clsids,
    const std::vector<GUID>& iids)
    : com_registration_work_items_(WorkItem::CreateWorkItemList()),
      service_name_(service_name),
      display_name_(display_name),
      start_type_(start_type),
      service_cmd_line_(service_cmd_line),
      com_cmd_line_(com_cmd_line),
      registry_path_(registry_path),
      clsids_(clsids),
      iids_(iids),
      current_service_name_(ReadCurrentServiceName()) {}

InstallServiceWorkItemImpl::~InstallServiceWorkItemImpl() = default;

bool InstallServiceWorkItemImpl::DoStep() {
  return InstallOrUpgrade() && RegisterComServer();
}

bool InstallServiceWorkItemImpl::InstallOrUpgrade() {
  scm_.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE));
  if (!scm_.is_valid()) {
    PLOG(ERROR) << "::OpenSCManager Failed";
    return false;
  }
  if (OpenExistingService()) {
    if (UpgradeService())
      return true;
    LOG(ERROR) << "Failed to upgrade service " << base::WideToUTF8(current_service_name_);
  } else {
    VPLOG(1) << "Attempting to install new service following failure to open";
    if (InstallNewService())
      return true;
    PLOG(ERROR) << "Failed to install service " << base::WideToUTF8(current_service_name_);
  }

  // The old service, when there is one, is deleted below: keep what it takes
  // to recreate it, or keep the service itself.
  if (service_.is_valid() && !have_previous_settings_)
    have_previous_settings_ = QueryServiceSettings(service_.get(), &previous_settings_);

  previous_service_name_ = current_service_name_;
  if (!AssignNewServiceName())
    PLOG(ERROR) << "Failed to create and set unique service name";
  ServiceHandle old_service(service_.release());
  const bool installed = InstallNewService();
  if (installed) {
    if (!have_previous_settings_ || !DeleteServiceByHandle(old_service.release()))
      previous_service_remains_ = true;
  } else {
    PLOG(ERROR) << "Failed to install service with new name "
                << base::WideToUTF8(current_service_name_);
  }
  return installed;
}

bool InstallServiceWorkItemImpl::RegisterComServer() {
  WorkItemList* list = com_registration_work_items_.get();
  for (const GUID& clsid : clsids_) {
    const std::wstring class_key = BuildClassesKeyPath(L"CLSID", clsid);
    const std::wstring app_key = BuildClassesKeyPath(L"AppID", clsid);
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, class_key, 0);
    list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, class_key, 0, L"AppID", GuidText(clsid),
                                 true);
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, app_key, 0);
    list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, app_key, 0, L"LocalService",
                                 current_service_name_, true);
    const std::wstring arguments = com_cmd_line_.GetArgumentsString();
    if (arguments.empty()) {
      list->AddDeleteRegValueWorkItem(HKEY_LOCAL_MACHINE, app_key, 0, L"ServiceParameters");
    } else {
      list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, app_key, 0, L"ServiceParameters",
                                   arguments, true);
    }
  }
  const std::wstring program = service_cmd_line_.GetProgram().value();
  for (const GUID& iid : iids_) {
    const std::wstring interface_key = BuildClassesKeyPath(L"Interface", iid);
    const std::wstring typelib_key = BuildClassesKeyPath(L"TypeLib", iid);
    const std::wstring proxy_stub = interface_key + L"\\ProxyStubClsid32";
    const std::wstring typelib = interface_key + L"\\TypeLib";
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, proxy_stub, 0);
    list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, proxy_stub, 0, L"",
                                 std::wstring(kTypeLibProxyStub), true);
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, typelib, 0);
    list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, typelib, 0, L"", GuidText(iid), true);
    list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, typelib, 0, L"Version",
                                 std::wstring(L"1.0"), true);
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, typelib_key, 0);
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, typelib_key + L"\\1.0", 0);
    list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, typelib_key + L"\\1.0\\0", 0);
    for (const wchar_t* platform : {L"\\1.0\\0\\win32", L"\\1.0\\0\\win64"}) {
      list->AddCreateRegKeyWorkItem(HKEY_LOCAL_MACHINE, typelib_key + platform, 0);
      list->AddSetRegValueWorkItem(HKEY_LOCAL_MACHINE, typelib_key + platform, 0, L"", program,
                                   true);
    }
  }
  return list->Do();
}

void InstallServiceWorkItemImpl::RollbackStep() {
  com_registration_work_items_->Rollback();
  if (restore_previous_settings_) {
    ApplyServiceSettings(previous_settings_);
    return;
  }
  if (!remove_new_service_)
    return;
  DeleteServiceByHandle(service_.release());
  if (previous_service_name_.empty())
    return;
  if (previous_service_remains_) {
    if (!WriteServiceName(previous_service_name_)) {
      PLOG(ERROR) << "Failed to restore service name to "
                  << base::WideToUTF8(previous_service_name_);
    }
    return;
  }
  if (!AssignNewServiceName())
    PLOG(ERROR) << "Failed to create and set unique service name";
  CreateServiceFromSettings(previous_settings_);
}

bool InstallServiceWorkItemImpl::OpenExistingService() {
  service_.reset(OpenServiceW(scm_.get(), current_service_name_.c_str(),
                              DELETE | SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG));
  return service_.is_valid();
}

bool InstallServiceWorkItemImpl::InstallNewService() {
  if (!CreateServiceFromSettings(DesiredSettings()))
    return false;
  remove_new_service_ = true;
  return true;
}

bool InstallServiceWorkItemImpl::UpgradeService() {
  ServiceSettings previous;
  if (!QueryServiceSettings(service_.get(), &previous))
    return false;
  ServiceSettings upgrade = MakeUpgradeSettings(previous);
  if (IsUpgradeNeeded(upgrade)) {
    previous_settings_ = std::move(previous);
    have_previous_settings_ = true;
    const bool applied = ApplyServiceSettings(upgrade);
    if (applied)
      restore_previous_settings_ = true;
    return applied;
  }
  upgrade.display_name = previous.display_name;
  previous_settings_ = std::move(previous);
  have_previous_settings_ = true;
  return ApplyServiceSettings(upgrade);
}

std::wstring InstallServiceWorkItemImpl::ReadCurrentServiceName() const {
  base::win::RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, registry_path_.c_str(), KEY_QUERY_VALUE | KEY_WOW64_32KEY) !=
      ERROR_SUCCESS) {
    return service_name_;
  }
  std::wstring name;
  key.ReadValue(service_name_.c_str(), &name);
  return name.empty() ? service_name_ : name;
}

bool InstallServiceWorkItemImpl::WriteServiceName(const std::wstring& name) {
  base::win::RegKey key;
  LONG result =
      key.Create(HKEY_LOCAL_MACHINE, registry_path_.c_str(), KEY_SET_VALUE | KEY_WOW64_32KEY);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    PLOG(ERROR) << "key.Open failed";
    return false;
  }
  result = key.WriteValue(service_name_.c_str(), name.c_str());
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    PLOG(ERROR) << "key.WriteValue failed";
    return false;
  }
  return true;
}

std::wstring InstallServiceWorkItemImpl::MakeVersionedServiceName() const {
  const FILETIME filetime = base::Time::Now().ToFileTime();
  wchar_t suffix[20];
  swprintf(suffix, 20, L"%x%x", static_cast<unsigned>(filetime.dwHighDateTime),
           static_cast<unsigned>(filetime.dwLowDateTime));
  return service_name_ + suffix;
}

bool InstallServiceWorkItemImpl::AssignNewServiceName() {
  const std::wstring name = MakeVersionedServiceName();
  if (!WriteServiceName(name))
    return false;
  current_service_name_ = name;
  return true;
}

std::wstring InstallServiceWorkItemImpl::FormatDisplayName() const {
  return display_name_ + L" (" + current_service_name_ + L")";
}

ServiceSettings InstallServiceWorkItemImpl::DesiredSettings() const {
  // GetCommandLineString quotes a program path with spaces: an unquoted one
  // would let a planted "C:\Program.exe" run as the service.
  return ServiceSettings(SERVICE_WIN32_OWN_PROCESS, start_type_, SERVICE_ERROR_NORMAL,
                         service_cmd_line_.GetCommandLineString(), kServiceDependencies,
                         FormatDisplayName());
}

bool InstallServiceWorkItemImpl::QueryServiceSettings(SC_HANDLE service,
                                                      ServiceSettings* settings) const {
  DWORD needed = 0;
  std::vector<uint8_t> buffer;
  // The size asked for is what the configuration needs; it may grow between
  // the calls.
  for (int attempt = 0; attempt < 3; ++attempt) {
    buffer.assign(std::max<DWORD>(needed, sizeof(QUERY_SERVICE_CONFIGW)), 0);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (QueryServiceConfigW(service, config, static_cast<DWORD>(buffer.size()), &needed)) {
      *settings = ServiceSettings(
          config->dwServiceType, config->dwStartType, config->dwErrorControl,
          config->lpBinaryPathName ? config->lpBinaryPathName : L"", config->lpDependencies,
          config->lpDisplayName ? config->lpDisplayName : L"");
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed > kMaxServiceConfigBytes)
      break;
  }
  PLOG(ERROR) << "QueryServiceConfig failed " << base::WideToUTF8(current_service_name_);
  return false;
}

ServiceSettings InstallServiceWorkItemImpl::MakeUpgradeSettings(
    const ServiceSettings& previous) const {
  ServiceSettings settings = DesiredSettings();
  if (settings.type == previous.type)
    settings.type = SERVICE_NO_CHANGE;
  if (settings.start_type == previous.start_type)
    settings.start_type = SERVICE_NO_CHANGE;
  if (settings.error_control == previous.error_control)
    settings.error_control = SERVICE_NO_CHANGE;
  if (_wcsicmp(settings.binary_path.c_str(), previous.binary_path.c_str()) == 0)
    settings.binary_path.clear();
  if (settings.dependencies == previous.dependencies)
    settings.dependencies.clear();
  if (_wcsicmp(settings.display_name.c_str(), previous.display_name.c_str()) == 0)
    settings.display_name.clear();
  return settings;
}

// static
bool InstallServiceWorkItemImpl::IsUpgradeNeeded(const ServiceSettings& settings) {
  return !(settings == ServiceSettings());
}

bool InstallServiceWorkItemImpl::ApplyServiceSettings(const ServiceSettings& settings) {
  if (ChangeServiceConfigW(
          service_.get(), settings.type, settings.start_type, settings.error_control,
          settings.binary_path.empty() ? nullptr : settings.binary_path.c_str(), nullptr,
          nullptr, settings.dependencies.empty() ? nullptr : settings.dependencies.data(),
          nullptr, nullptr,
          settings.display_name.empty() ? nullptr : settings.display_name.c_str())) {
    return true;
  }
  PLOG(WARNING) << "Failed to change service config "
                << base::WideToUTF8(current_service_name_);
  return false;
}

bool InstallServiceWorkItemImpl::CreateServiceFromSettings(const ServiceSettings& settings) {
  SC_HANDLE service = CreateServiceW(
      scm_.get(), current_service_name_.c_str(), settings.display_name.c_str(),
      DELETE | SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG, settings.type, settings.start_type,
      settings.error_control, settings.binary_path.c_str(), nullptr, nullptr,
      settings.dependencies.empty() ? nullptr : settings.dependencies.data(), nullptr, nullptr);
  if (!service) {
    PLOG(WARNING) << "Failed to create service " << base::WideToUTF8(current_service_name_);
    return false;
  }
  service_.reset(service);
  return true;
}

bool InstallServiceWorkItemImpl::DeleteServiceByHandle(SC_HANDLE service) {
  if (!service)
    return false;
  ServiceHandle handle(service);
  if (DeleteService(service))
    return true;
  const DWORD error = GetLastError();
  PLOG(WARNING) << "DeleteService failed " << base::WideToUTF8(current_service_name_);
  return error == ERROR_SERVICE_MARKED_FOR_DELETE;
}

bool InstallServiceWorkItemImpl::UninstallService() {
  for (const GUID& clsid : clsids_) {
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, BuildClassesKeyPath(L"CLSID", clsid), 0);
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, BuildClassesKeyPath(L"AppID", clsid), 0);
  }
  for (const GUID& iid : iids_) {
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, BuildClassesKeyPath(L"Interface", iid), 0);
    DeleteRegistryKey(HKEY_LOCAL_MACHINE, BuildClassesKeyPath(L"TypeLib", iid), 0);
  }
  scm_.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!scm_.is_valid() || !OpenExistingService())
    return false;
  if (!DeleteServiceByHandle(service_.release()))
    return false;
  base::win::RegKey key;
  LONG result =
      key.Open(HKEY_LOCAL_MACHINE, registry_path_.c_str(), KEY_SET_VALUE | KEY_WOW64_32KEY);
  if (result != ERROR_SUCCESS)
    return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND;
  result = key.DeleteValue(service_name_.c_str());
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ||
         result == ERROR_PATH_NOT_FOUND;
}

}  // namespace installer
