#ifndef BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
#define BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "base/base_export.h"

namespace base {

class TimeDelta;

// An event that threads wait on until another thread signals it.
//
// A MANUAL reset event stays signaled until Reset() and releases every
// waiter; an AUTOMATIC one releases exactly one waiter per Signal() (or stays
// signaled until one comes along) and resets itself as that waiter returns.
class BASE_EXPORT WaitableEvent {
 public:
  enum class ResetPolicy { MANUAL, AUTOMATIC };
  enum class InitialState { SIGNALED, NOT_SIGNALED };

  explicit WaitableEvent(ResetPolicy reset_policy = ResetPolicy::MANUAL,
                         InitialState initial_state = InitialState::NOT_SIGNALED);
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;
  // No thread may be waiting when the event is destroyed.
  ~WaitableEvent();

  void Reset();
  void Signal();
  // Whether the event is signaled; for an AUTOMATIC event a true answer
  // consumes the signal.
  bool IsSignaled();
  void Wait();
  // Waits at most `wait_delta`; true if the event was signaled.
  bool TimedWait(TimeDelta wait_delta);

  // Waits until one of `count` events is signaled and returns its index; when
  // several already are, the lowest index wins. Only the returned event's
  // signal is consumed. The array must not hold the same event twice.
  static size_t WaitMany(WaitableEvent** events, size_t count);

  // Annotation only: waits here are expected and never flagged.
  void declare_only_used_while_idle() {}

 private:
  struct Waiter;
  struct WaiterEntry {
    Waiter* waiter;
    size_t index;
  };

  // Caller holds mutex_. Consumes the signal if it is set.
  bool TakeSignalLocked();
  void RemoveWaiterLocked(Waiter* waiter);
  // Blocks until signaled or, when `timed`, until `wait_us` microseconds pass.
  bool WaitOn(bool timed, int64_t wait_us);

  const bool manual_reset_;
  std::mutex mutex_;
  bool signaled_;
  std::deque<WaiterEntry> waiters_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
