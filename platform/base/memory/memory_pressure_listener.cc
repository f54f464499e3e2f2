/*
 * Fans memory pressure notifications out to the listeners registered in this process. Constructors
 * and destructors add and remove listeners in a mutex-guarded registry, and a notification walks
 * that registry under the same mutex. For each listener the sync callback runs first on the
 * notifying thread; the ordinary callback is then posted to the listener's task runner, or run in
 * place when there is none. Posted tasks hold a reference to a small shared Core rather than to
 * the listener, so they can outlive it.
 */
#include "base/memory/memory_pressure_listener.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

// Outlives the listener for as long as a posted task still references it; a null pointer then
// tells the task that the listener is gone.
struct MemoryPressureListener::Core : RefCountedThreadSafe<MemoryPressureListener::Core> {
  explicit Core(MemoryPressureListener* listener_in) : listener(listener_in) {}
  // Read and cleared on the listener's sequence only.
  MemoryPressureListener* listener;

 private:
  friend class RefCountedThreadSafe<Core>;
  ~Core() = default;
};

namespace {

std::atomic<bool> g_notifications_suppressed{false};

struct Registry {
  std::mutex mutex;
  std::vector<MemoryPressureListener*> listeners;
};

Registry& GetRegistry() {
  // Allocated once and never deleted, so listeners destroyed during static destruction still find
  // a registry to leave.
  static Registry* registry = new Registry();
  return *registry;
}

bool IsValidLevel(int level) {
  // Accepts 0 to 2, so NONE is delivered like the other levels, while -1 and 3 are rejected.
  return level >= MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE &&
         level <= MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MAX;
}

void DeliverOnSequence(scoped_refptr<MemoryPressureListener::Core> core,
                       MemoryPressureListener::MemoryPressureLevel level) {
  if (core->listener)
    core->listener->Notify(level);
}

}  // namespace

MemoryPressureListener::MemoryPressureListener(const Location& creation_location,
                                               const MemoryPressureCallback& callback)
    : MemoryPressureListener(creation_location, callback, SyncMemoryPressureCallback()) {}

MemoryPressureListener::MemoryPressureListener(
    const Location& creation_location,
    const MemoryPressureCallback& callback,
    const SyncMemoryPressureCallback& sync_memory_pressure_callback)
    : creation_location_(creation_location),
      callback_(callback),
      sync_memory_pressure_callback_(sync_memory_pressure_callback),
      core_(MakeRefCounted<Core>(this)) {
  // Decides how this listener is notified for its whole life: the runner is captured once here and
  // never replaced.
  if (SequencedTaskRunner::HasCurrentDefault())
    task_runner_ = SequencedTaskRunner::GetCurrentDefault();
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  // Comes last because another thread may notify this object as soon as the lock is released, so
  // the other members must already be set.
  registry.listeners.push_back(this);
}

MemoryPressureListener::~MemoryPressureListener() {
  {
    // Taking the lock waits for a fan-out in progress; once removed, the listener gets no new
    // tasks.
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto& listeners = registry.listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
  }
  // Tasks posted before the removal now find null and do nothing. The pointer has no lock, so
  // destruction belongs on the sequence that runs those tasks.
  core_->listener = nullptr;
}

void MemoryPressureListener::Notify(MemoryPressureLevel memory_pressure_level) {
  if (callback_)
    callback_.Run(memory_pressure_level);
}

void MemoryPressureListener::SyncNotify(MemoryPressureLevel memory_pressure_level) {
  if (sync_memory_pressure_callback_)
    sync_memory_pressure_callback_.Run(memory_pressure_level);
}

// static
void MemoryPressureListener::NotifyMemoryPressure(MemoryPressureLevel memory_pressure_level) {
  // Suppression is tested only here, before the fan-out, so a callback already posted still runs
  // if suppression is switched on afterwards.
  if (AreNotificationsSuppressed())
    return;
  DoNotifyMemoryPressure(memory_pressure_level);
}

// static
void MemoryPressureListener::SimulatePressureNotification(
    MemoryPressureLevel memory_pressure_level) {
  DoNotifyMemoryPressure(memory_pressure_level);
}

// static
bool MemoryPressureListener::AreNotificationsSuppressed() {
  return g_notifications_suppressed.load(std::memory_order_acquire);
}

// static
void MemoryPressureListener::SetNotificationsSuppressed(bool suppressed) {
  g_notifications_suppressed.store(suppressed, std::memory_order_release);
}

// static
void MemoryPressureListener::DoNotifyMemoryPressure(MemoryPressureLevel memory_pressure_level) {
  if (!IsValidLevel(memory_pressure_level)) {
    LOG(ERROR) << "ignoring memory pressure notification with invalid level "
               << static_cast<int>(memory_pressure_level);
    return;
  }
  // The registry lock is held while fanning out so no listener can be
  // destroyed half-way; callbacks that run here at once (sync callbacks, and
  // listeners made without a task runner) must not create or destroy
  // listeners.
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  for (MemoryPressureListener* listener : registry.listeners) {
    listener->SyncNotify(memory_pressure_level);
    if (listener->task_runner_) {
      // Posted even on the listener's own sequence, so the callback may
      // destroy listeners.
      listener->task_runner_->PostTask(
          listener->creation_location_,
          BindOnce(&DeliverOnSequence, listener->core_, memory_pressure_level));
    } else {
      listener->Notify(memory_pressure_level);
    }
  }
}

}  // namespace base
