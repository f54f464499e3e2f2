/*
 * Answers the SysInfo queries through Win32 calls. Failed memory queries return 0 and a failed
 * version query returns an empty string, while the system name is a constant.
 */
#include <windows.h>

#include <string>

#include "base/system/sys_info.h"

namespace base {

uint64_t SysInfo::AmountOfPhysicalMemoryImpl() {
  MEMORYSTATUSEX status = {};
  // GlobalMemoryStatusEx fails unless dwLength holds the structure size before the call.
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status))
    return 0;
  return status.ullTotalPhys;
}

uint64_t SysInfo::AmountOfAvailablePhysicalMemoryImpl() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status))
    return 0;
  return status.ullAvailPhys;
}

int SysInfo::NumberOfProcessorsImpl() {
  // Counts across all processor groups, since a single group holds at most 64 processors.
  return static_cast<int>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

std::string SysInfo::OperatingSystemName() {
  return "Windows NT";
}

std::string SysInfo::OperatingSystemVersion() {
  // RtlGetVersion reports the real version regardless of manifests.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll)
    return std::string();
  auto fn = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  // A status of zero means success; 10, 0 and 19045 then give "10.0.19045".
  if (!fn || fn(&info) != 0)
    return std::string();
  return std::to_string(info.dwMajorVersion) + "." +
         std::to_string(info.dwMinorVersion) + "." +
         std::to_string(info.dwBuildNumber);
}

}  // namespace base
