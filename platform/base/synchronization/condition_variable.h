#ifndef BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
#define BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_

#include <condition_variable>

#include "base/base_export.h"
#include "base/synchronization/lock.h"

namespace base {

class TimeDelta;

// A condition variable tied to one base::Lock, which must be held around
// Wait() and TimedWait(). Wake-ups may be spurious: callers re-check their
// predicate in a loop.
class BASE_EXPORT ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock);
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;
  ~ConditionVariable();

  void Wait();
  // Waits at most `max_time` (negative counts as zero; very long waits are
  // cut to a day, which callers see as a spurious wake-up).
  void TimedWait(const TimeDelta& max_time);

  void Signal();
  void Broadcast();

 private:
  Lock* const user_lock_;
  std::condition_variable cv_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
