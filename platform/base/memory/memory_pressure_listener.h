#ifndef BASE_MEMORY_MEMORY_PRESSURE_LISTENER_H_
#define BASE_MEMORY_MEMORY_PRESSURE_LISTENER_H_

#include "base/base_export.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace base {

class SequencedTaskRunner;

// Hears process-wide memory pressure notifications for its lifetime.
//
// The callback runs on the sequence that created the listener (posted
// there), or at once on the notifying thread when that sequence had no
// task runner. The sync callback, if any, always runs at once on the
// notifying thread. Notifications for a listener destroyed before they
// arrive are dropped.
class BASE_EXPORT MemoryPressureListener {
 public:
  // A fixed underlying type, so any int (say from a bad wire value) is a
  // valid object to check, never undefined behaviour.
  enum MemoryPressureLevel : int {
    MEMORY_PRESSURE_LEVEL_NONE = 0,
    MEMORY_PRESSURE_LEVEL_MODERATE = 1,
    MEMORY_PRESSURE_LEVEL_CRITICAL = 2,
    MEMORY_PRESSURE_LEVEL_MAX = MEMORY_PRESSURE_LEVEL_CRITICAL,
  };

  using MemoryPressureCallback = RepeatingCallback<void(MemoryPressureLevel)>;
  using SyncMemoryPressureCallback = RepeatingCallback<void(MemoryPressureLevel)>;

  MemoryPressureListener(const Location& creation_location,
                         const MemoryPressureCallback& callback);
  MemoryPressureListener(const Location& creation_location,
                         const MemoryPressureCallback& callback,
                         const SyncMemoryPressureCallback& sync_memory_pressure_callback);
  MemoryPressureListener(const MemoryPressureListener&) = delete;
  MemoryPressureListener& operator=(const MemoryPressureListener&) = delete;
  ~MemoryPressureListener();

  // Tells every listener of the process, unless notifications are
  // suppressed. A level outside the enumeration is logged and ignored.
  static void NotifyMemoryPressure(MemoryPressureLevel memory_pressure_level);
  static bool AreNotificationsSuppressed();
  static void SetNotificationsSuppressed(bool suppressed);
  // Tells every listener even while notifications are suppressed.
  static void SimulatePressureNotification(MemoryPressureLevel memory_pressure_level);

  // Runs the callbacks directly (for the notification fan-out and tests).
  void Notify(MemoryPressureLevel memory_pressure_level);
  void SyncNotify(MemoryPressureLevel memory_pressure_level);

  // Shared with posted notifications, which check it is still alive.
  struct Core;

 private:
  static void DoNotifyMemoryPressure(MemoryPressureLevel memory_pressure_level);

  const Location creation_location_;
  MemoryPressureCallback callback_;
  SyncMemoryPressureCallback sync_memory_pressure_callback_;
  scoped_refptr<SequencedTaskRunner> task_runner_;
  scoped_refptr<Core> core_;
};

}  // namespace base

#endif  // BASE_MEMORY_MEMORY_PRESSURE_LISTENER_H_
