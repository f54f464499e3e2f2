#ifndef BASE_SYSTEM_SYS_INFO_H_
#define BASE_SYSTEM_SYS_INFO_H_

#include <stdint.h>

#include <optional>
#include <string>

#include "base/base_export.h"

namespace base {

// Facts about the machine and the operating system. Safe to call from any
// thread.
class BASE_EXPORT SysInfo {
 public:
  SysInfo() = delete;

  // Installed physical memory in bytes (the testing override if set).
  static uint64_t AmountOfPhysicalMemory();
  // The same in MiB, rounded down.
  static int AmountOfPhysicalMemoryMB();

  // Memory that can be given to processes without swapping, in bytes (on
  // Linux the kernel's MemAvailable estimate).
  static uint64_t AmountOfAvailablePhysicalMemory();

  // Logical processors this process may run on; at least 1.
  static int NumberOfProcessors();

  // Whether the device has so little memory that features should scale
  // down: true when AmountOfPhysicalMemory() is at most 512 MiB (this
  // follows the physical-memory override), unless
  // SetIsLowEndDeviceForTesting() decided it.
  static bool IsLowEndDevice();

  // For example "Linux" and "6.1.0-18-amd64".
  static std::string OperatingSystemName();
  static std::string OperatingSystemVersion();

  // Test hooks, process-wide, meant for tests only. std::nullopt restores
  // the real value.
  static void SetAmountOfPhysicalMemoryMbForTesting(
      std::optional<uint64_t> megabytes);
  static void SetIsLowEndDeviceForTesting(std::optional<bool> low_end);

  // The physical-memory bound (inclusive) under which a device is low end.
  static constexpr uint64_t kLowEndMemoryThresholdMB = 512;

 private:
  static uint64_t AmountOfPhysicalMemoryImpl();
  static uint64_t AmountOfAvailablePhysicalMemoryImpl();
  static int NumberOfProcessorsImpl();
};

}  // namespace base

#endif  // BASE_SYSTEM_SYS_INFO_H_
