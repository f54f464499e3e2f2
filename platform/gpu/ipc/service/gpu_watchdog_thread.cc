#include "gpu/ipc/service/gpu_watchdog_thread.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/synchronization/waitable_event.h"
#include "base/time/default_tick_clock.h"

namespace gpu {

std::unique_ptr<GpuWatchdogThread> GpuWatchdogThread::Create(bool start_backgrounded,
                                                             const std::string& thread_name,
                                                             const base::TickClock* clock,
                                                             base::TimeDelta timeout,
                                                             TimeoutCallback on_timeout) {
  if (!clock)
    clock = base::DefaultTickClock::GetInstance();
  std::unique_ptr<GpuWatchdogThread> watchdog(new GpuWatchdogThread(
      thread_name, start_backgrounded, clock, timeout, std::move(on_timeout)));
  if (!watchdog->Start())
    return nullptr;
  watchdog->ScheduleCheck();
  return watchdog;
}

GpuWatchdogThread::GpuWatchdogThread(const std::string& thread_name,
                                     bool start_backgrounded,
                                     const base::TickClock* clock,
                                     base::TimeDelta timeout,
                                     TimeoutCallback on_timeout)
    : base::Thread(thread_name),
      clock_(clock),
      timeout_(timeout),
      on_timeout_(std::move(on_timeout)),
      backgrounded_(start_backgrounded),
      last_progress_(clock->NowTicks()) {}

GpuWatchdogThread::~GpuWatchdogThread() {
  Stop();
}

void GpuWatchdogThread::OnInitComplete() {
  base::AutoLock lock(lock_);
  armed_ = !torn_down_;
  last_progress_ = clock_->NowTicks();
}

void GpuWatchdogThread::OnBackgrounded() {
  base::AutoLock lock(lock_);
  backgrounded_ = true;
}

void GpuWatchdogThread::OnForegrounded() {
  base::AutoLock lock(lock_);
  backgrounded_ = false;
  // Time spent in the background is not a hang.
  last_progress_ = clock_->NowTicks();
}

void GpuWatchdogThread::OnGpuProcessTearDown() {
  base::AutoLock lock(lock_);
  torn_down_ = true;
  armed_ = false;
}

void GpuWatchdogThread::ReportProgress() {
  base::AutoLock lock(lock_);
  last_progress_ = clock_->NowTicks();
}

bool GpuWatchdogThread::armed() const {
  base::AutoLock lock(lock_);
  return armed_;
}

bool GpuWatchdogThread::backgrounded() const {
  base::AutoLock lock(lock_);
  return backgrounded_;
}

bool GpuWatchdogThread::CheckNow() {
  bool fired = false;
  base::WaitableEvent done;
  if (!task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                              [](GpuWatchdogThread* self, bool* fired,
                                                 base::WaitableEvent* done) {
                                                *fired = self->Check();
                                                done->Signal();
                                              },
                                              base::Unretained(this), &fired, &done))) {
    return false;
  }
  done.Wait();
  return fired;
}

void GpuWatchdogThread::ScheduleCheck() {
  task_runner()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&GpuWatchdogThread::PeriodicCheck, base::Unretained(this)),
      timeout_ / 2);
}

void GpuWatchdogThread::PeriodicCheck() {
  Check();
  ScheduleCheck();
}

bool GpuWatchdogThread::Check() {
  {
    base::AutoLock lock(lock_);
    if (!armed_ || backgrounded_ || clock_->NowTicks() - last_progress_ < timeout_)
      return false;
    // Fires once per hang: the next one needs another full timeout.
    last_progress_ = clock_->NowTicks();
  }
  if (on_timeout_) {
    on_timeout_.Run();
  } else {
    LOG(FATAL) << "The GPU thread is not responding (watchdog " << thread_name() << ")";
  }
  return true;
}

}  // namespace gpu
