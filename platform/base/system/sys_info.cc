/*
 * Answers questions about memory and processors by combining platform-specific Impl functions with
 * two process-wide test overrides. The low-end decision goes through AmountOfPhysicalMemory(), so
 * a memory override changes it too unless it is forced directly.
 */
#include "base/system/sys_info.h"

#include <atomic>

namespace base {

namespace {

// -1 means "no override"; otherwise a value in MiB / a bool as 0 or 1.
std::atomic<int64_t> g_physical_memory_mb_override{-1};
std::atomic<int> g_low_end_override{-1};

}  // namespace

uint64_t SysInfo::AmountOfPhysicalMemory() {
  const int64_t mb = g_physical_memory_mb_override.load();
  // Zero counts as a real override; only negative values fall through.
  if (mb >= 0)
    return static_cast<uint64_t>(mb) * 1024 * 1024;
  return AmountOfPhysicalMemoryImpl();
}

int SysInfo::AmountOfPhysicalMemoryMB() {
  const uint64_t mb = AmountOfPhysicalMemory() / (1024 * 1024);
  // Saturates instead of wrapping when the count does not fit in an int.
  return mb > INT32_MAX ? INT32_MAX : static_cast<int>(mb);
}

uint64_t SysInfo::AmountOfAvailablePhysicalMemory() {
  const uint64_t available = AmountOfAvailablePhysicalMemoryImpl();
  const uint64_t physical = AmountOfPhysicalMemory();
  // Keeps available memory from exceeding the total, for instance when an override sets a total
  // below what the machine has free.
  return available < physical ? available : physical;
}

int SysInfo::NumberOfProcessors() {
  // Computed once, on first use, with thread-safe initialization; later changes in the processor
  // count are not seen.
  static const int count = [] {
    const int n = NumberOfProcessorsImpl();
    return n < 1 ? 1 : n;
  }();
  return count;
}

bool SysInfo::IsLowEndDevice() {
  const int forced = g_low_end_override.load();
  if (forced >= 0)
    return forced == 1;
  // The bound is inclusive: exactly 536,870,912 bytes is still low end.
  return AmountOfPhysicalMemory() <= kLowEndMemoryThresholdMB * 1024 * 1024;
}

void SysInfo::SetAmountOfPhysicalMemoryMbForTesting(
    std::optional<uint64_t> megabytes) {
  // Bounded so the byte count cannot overflow.
  constexpr uint64_t kMaxMb = uint64_t{1} << 43;  // 2^63 bytes
  g_physical_memory_mb_override.store(
      megabytes ? static_cast<int64_t>(*megabytes < kMaxMb ? *megabytes
                                                           : kMaxMb)
                : -1);
}

void SysInfo::SetIsLowEndDeviceForTesting(std::optional<bool> low_end) {
  // Packs three states into one atomic int: 1 forces true, 0 forces false, and -1 returns to the
  // memory test.
  g_low_end_override.store(low_end ? (*low_end ? 1 : 0) : -1);
}

}  // namespace base
