#ifndef GPU_IPC_SERVICE_GPU_WATCHDOG_THREAD_H_
#define GPU_IPC_SERVICE_GPU_WATCHDOG_THREAD_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "gpu/gl/progress_reporter.h"

namespace gpu {

// Watches GPU threads for hangs from a thread of its own. Once armed
// (OnInitComplete) and while the browser is in the foreground, every check
// posts a heartbeat task to each watched thread (AddWatchedThread); a
// watched thread whose heartbeat has waited for the timeout is hung, and
// the timeout handler runs (by default a fatal error that ends the
// process). An idle thread runs its heartbeat at once, so it lives. A
// watchdog with no watched thread goes by ReportProgress alone: no
// progress for the timeout is a hang. ReportProgress also counts for the
// watched threads (a long task that reports progress is not a hang).
// Checks run every half timeout and read the given clock, so a mock clock
// drives them in tests. Every method is thread-safe.
class GpuWatchdogThread : public base::Thread, public gl::ProgressReporter {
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
  // gl::ProgressReporter:
  void ReportProgress() override;
  // Watches the thread of `task_runner` too.
  void AddWatchedThread(scoped_refptr<base::SingleThreadTaskRunner> task_runner);

  const base::TickClock* clock() const { return clock_; }
  base::TimeDelta timeout() const { return timeout_; }
  const TimeoutCallback& on_timeout() const { return on_timeout_; }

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
  class Heartbeat;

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
  std::vector<scoped_refptr<Heartbeat>> heartbeats_;
};

}  // namespace gpu

#endif  // GPU_IPC_SERVICE_GPU_WATCHDOG_THREAD_H_
