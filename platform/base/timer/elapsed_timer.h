#ifndef BASE_TIMER_ELAPSED_TIMER_H_
#define BASE_TIMER_ELAPSED_TIMER_H_

#include "base/base_export.h"
#include "base/time/time.h"

namespace base {

// Measures the time since its construction (TimeTicks::Now, so a mock-time
// TaskEnvironment drives it).
class BASE_EXPORT ElapsedTimer {
 public:
  ElapsedTimer();
  ElapsedTimer(ElapsedTimer&& other);
  void operator=(ElapsedTimer&& other);

  TimeDelta Elapsed() const;
  TimeTicks start_time() const { return start_time_; }

 private:
  TimeTicks start_time_;
};

// Measures the CPU time of the calling thread since construction; zero where
// thread time is not supported.
class BASE_EXPORT ElapsedThreadTimer {
 public:
  ElapsedThreadTimer();
  ElapsedThreadTimer(const ElapsedThreadTimer&) = delete;
  ElapsedThreadTimer& operator=(const ElapsedThreadTimer&) = delete;

  TimeDelta Elapsed() const;
  bool is_supported() const { return is_supported_; }

 private:
  const bool is_supported_;
  const ThreadTicks begin_;
};

}  // namespace base

#endif  // BASE_TIMER_ELAPSED_TIMER_H_
