#ifndef GPU_IPC_SERVICE_GPU_WATCHDOG_THREAD_H_
#define GPU_IPC_SERVICE_GPU_WATCHDOG_THREAD_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace gpu {

// Watches a GPU thread for hangs from a thread of its own. The watched
// thread reports progress; once armed (OnInitComplete), a check that finds
// no progress for the timeout while the browser is in the foreground runs
// the timeout handler (by default a fatal error that ends the process).
// Checks run every half timeout and read the given clock, so a mock clock
// drives them in tests. Every method is thread-safe.
class GpuWatchdogThread : public base::Thread {
 public:
  static constexpr base::TimeDelta kDefaultTimeout = base::Seconds(15);
  using TimeoutCallback = base::RepeatingClosure;

  // Null when the thread cannot start. `clock` (default: the real one)
  // outlives the watchdog.
  static std::unique_ptr<GpuWatchdogThread> Create(bool start_backgrounded,
                                                   const std::string& thread_name,
                                                   const base::TickClock* clock = nullptr,
                                                   base::TimeDelta timeout = kDefaultTimeout,
                                                   TimeoutCallback on_timeout = {});
  GpuWatchdogThread(const GpuWatchdogThread&) = delete;
  GpuWatchdogThread& operator=(const GpuWatchdogThread&) = delete;
  ~GpuWatchdogThread() override;

  void OnInitComplete();
  void OnBackgrounded();
  void OnForegrounded();
  // The watched process is going away: never fires again.
  void OnGpuProcessTearDown();
  void ReportProgress();

  // Runs one check on the watchdog thread now and waits for it; true when
  // it fired.
  bool CheckNow();
  bool armed() const;
  bool backgrounded() const;

 private:
  GpuWatchdogThread(const std::string& thread_name,
                    bool start_backgrounded,
                    const base::TickClock* clock,
                    base::TimeDelta timeout,
                    TimeoutCallback on_timeout);
  void ScheduleCheck();
  void PeriodicCheck();
  bool Check();

  const base::TickClock* const clock_;
  const base::TimeDelta timeout_;
  const TimeoutCallback on_timeout_;
  mutable base::Lock lock_;
  bool armed_ = false;
  bool backgrounded_;
  bool torn_down_ = false;
  base::TimeTicks last_progress_;
};

}  // namespace gpu

#endif  // GPU_IPC_SERVICE_GPU_WATCHDOG_THREAD_H_
