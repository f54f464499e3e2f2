#include "media/base/user_input_monitor.h"

#include <cstring>
#include <utility>

#include "base/check_op.h"
#include "media/base/user_input_monitor_raw_input.h"

namespace media {

uint32_t ReadKeyPressMonitorCount(const base::ReadOnlySharedMemoryMapping& readonly_mapping) {
  if (!readonly_mapping.IsValid())
    return 0;
  uint32_t count;
  std::memcpy(&count, readonly_mapping.memory(), sizeof(count));
  return count;
}

void WriteKeyPressMonitorCount(const base::WritableSharedMemoryMapping& shmem_mapping,
                               uint32_t count) {
  if (!shmem_mapping.IsValid())
    return;
  std::memcpy(shmem_mapping.memory(), &count, sizeof(count));
}

UserInputMonitor::UserInputMonitor() = default;
UserInputMonitor::~UserInputMonitor() = default;

// static
std::unique_ptr<UserInputMonitor> UserInputMonitor::Create(
    scoped_refptr<base::SingleThreadTaskRunner> io_task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner) {
  std::unique_ptr<RawInputApi> api = RawInputApi::CreateForPlatform();
  if (!api)
    return nullptr;
  return std::make_unique<UserInputMonitorWin>(std::move(ui_task_runner), std::move(api));
}

UserInputMonitorBase::UserInputMonitorBase() = default;
UserInputMonitorBase::~UserInputMonitorBase() = default;

void UserInputMonitorBase::EnableKeyPressMonitoring() {
  if (references_++ == 0)
    StartKeyboardMonitoring();
}

base::ReadOnlySharedMemoryRegion UserInputMonitorBase::EnableKeyPressMonitoringWithMapping() {
  const bool first = references_++ == 0;
  if (first || region_creation_failed_) {
    base::MappedReadOnlyRegion shmem = CreateKeyPressCountRegion();
    if (!shmem.IsValid()) {
      region_creation_failed_ = true;
      // Monitoring runs all the same; the count stays readable through
      // GetKeyPressCount.
      if (first)
        StartKeyboardMonitoring();
      return base::ReadOnlySharedMemoryRegion();
    }
    region_creation_failed_ = false;
    key_press_count_region_ = std::move(shmem.region);
    WriteKeyPressMonitorCount(shmem.mapping, first ? 0 : GetKeyPressCount());
    StartKeyboardMonitoring(std::move(shmem.mapping));
  }
  return key_press_count_region_.Duplicate();
}

base::MappedReadOnlyRegion UserInputMonitorBase::CreateKeyPressCountRegion() {
  return base::ReadOnlySharedMemoryRegion::Create(sizeof(uint32_t));
}

void UserInputMonitorBase::DisableKeyPressMonitoring() {
  CHECK_GT(references_, 0u) << "more disables than enables";
  if (--references_ != 0)
    return;
  key_press_count_region_ = base::ReadOnlySharedMemoryRegion();
  region_creation_failed_ = false;
  StopKeyboardMonitoring();
}

}  // namespace media
