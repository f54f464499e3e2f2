#ifndef MEDIA_BASE_USER_INPUT_MONITOR_H_
#define MEDIA_BASE_USER_INPUT_MONITOR_H_

#include <cstdint>
#include <memory>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/task/single_thread_task_runner.h"
#include "media/base/media_export.h"

namespace media {

// The count at the start of `readonly_mapping` (a 4-byte key-press count
// region); 0 for an invalid mapping.
MEDIA_EXPORT uint32_t ReadKeyPressMonitorCount(
    const base::ReadOnlySharedMemoryMapping& readonly_mapping);
// Stores `count` at the start of a valid mapping; nothing otherwise.
MEDIA_EXPORT void WriteKeyPressMonitorCount(const base::WritableSharedMemoryMapping& shmem_mapping,
                                            uint32_t count);

// Counts the user's key presses system-wide. Only the number of presses is
// kept and published, never the keys: through GetKeyPressCount, or through
// a 4-byte region that other processes map read-only.
class MEDIA_EXPORT UserInputMonitor {
 public:
  UserInputMonitor();
  UserInputMonitor(const UserInputMonitor&) = delete;
  UserInputMonitor& operator=(const UserInputMonitor&) = delete;
  virtual ~UserInputMonitor();

  // The platform's monitor (on Windows, raw keyboard input on the UI
  // thread); null where there is none. `io_task_runner` is not used on
  // Windows.
  static std::unique_ptr<UserInputMonitor> Create(
      scoped_refptr<base::SingleThreadTaskRunner> io_task_runner,
      scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner);

  virtual void EnableKeyPressMonitoring() = 0;
  virtual void DisableKeyPressMonitoring() = 0;
  virtual uint32_t GetKeyPressCount() const = 0;
};

// Reference-counted monitoring: it runs while at least one enabler has not
// disabled it. One sequence.
class MEDIA_EXPORT UserInputMonitorBase : public UserInputMonitor {
 public:
  UserInputMonitorBase();
  ~UserInputMonitorBase() override;

  void EnableKeyPressMonitoring() override;
  // As EnableKeyPressMonitoring, and returns a duplicate of the count
  // region. The region is made by the first enabler only when it asks for
  // it (a first enabler that did not ask leaves every later one an invalid
  // region). When making it fails the result is invalid, monitoring still
  // starts, and a later enabler that asks tries again.
  base::ReadOnlySharedMemoryRegion EnableKeyPressMonitoringWithMapping();
  // Calls must balance the enables.
  void DisableKeyPressMonitoring() override;

 protected:
  virtual void StartKeyboardMonitoring(base::WritableSharedMemoryMapping mapping) = 0;
  virtual void StartKeyboardMonitoring() = 0;
  virtual void StopKeyboardMonitoring() = 0;
  // A 4-byte read-only region with its writable mapping; replaceable so
  // that tests can make it fail.
  virtual base::MappedReadOnlyRegion CreateKeyPressCountRegion();

 private:
  uint64_t references_ = 0;
  base::ReadOnlySharedMemoryRegion key_press_count_region_;
  bool region_creation_failed_ = false;
};

}  // namespace media

#endif  // MEDIA_BASE_USER_INPUT_MONITOR_H_
