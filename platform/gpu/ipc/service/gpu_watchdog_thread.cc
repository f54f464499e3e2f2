/*
 * Detects threads that have stopped taking tasks. Create starts the watchdog's own thread and
 * queues the first PeriodicCheck, which runs Check and then queues the next one; CheckNow puts an
 * extra check on the same thread. Check weighs the clock against the last progress and each
 * waiting heartbeat, then runs the timeout callback there. The watchdog's lock_ guards its flags,
 * last_progress_ and the heartbeat list, and is taken before a heartbeat's own lock, not the other
 * way round.
 */
#include "gpu/ipc/service/gpu_watchdog_thread.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/synchronization/waitable_event.h"
#include "base/time/default_tick_clock.h"

namespace gpu {

// One watched thread: when its last heartbeat was posted and whether it
// ran. Shared with the heartbeat tasks, which may outlive the watchdog.
class GpuWatchdogThread::Heartbeat : public base::RefCountedThreadSafe<Heartbeat> {
 public:
  explicit Heartbeat(scoped_refptr<base::SingleThreadTaskRunner> task_runner)
      : task_runner_(std::move(task_runner)) {}

  // Posts a heartbeat unless one is waiting; true when the one waiting was
  // posted `timeout` or more before `now` (and after `last_progress`).
  bool CheckAndBeat(base::TimeTicks now, base::TimeTicks last_progress, base::TimeDelta timeout) {
    {
      // The scope ends before PostTask because Beat takes the same lock, which is not recursive,
      // and is called directly below when posting fails.
      base::AutoLock lock(lock_);
      // With a 15 s timeout and a heartbeat posted at 0 s, the check at 7.5 s passes and the one
      // at 15 s reports a hang; progress at 10 s would move that limit to 25 s.
      if (waiting_)
        return now - std::max(posted_, last_progress) >= timeout;
      waiting_ = true;
      posted_ = now;
    }
    // A thread that takes no tasks any more (it stopped) cannot hang.
    if (!task_runner_->PostTask(FROM_HERE,
                                base::BindOnce(&Heartbeat::Beat, base::WrapRefCounted(this)))) {
      // Clears waiting_ so that the next check tries to post again; left set, the lost heartbeat
      // would count as a hang after the timeout.
      Beat();
    }
    return false;
  }

  // Time that passed while no check could fire is not waiting.
  void Restart(base::TimeTicks now) {
    base::AutoLock lock(lock_);
    posted_ = now;
  }

 private:
  friend class base::RefCountedThreadSafe<Heartbeat>;
  ~Heartbeat() = default;

  void Beat() {
    base::AutoLock lock(lock_);
    waiting_ = false;
  }

  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  base::Lock lock_;
  bool waiting_ = false;
  // Has a meaning only while waiting_ is true; CheckAndBeat sets both together.
  base::TimeTicks posted_;
};

std::unique_ptr<GpuWatchdogThread> GpuWatchdogThread::Create(bool start_backgrounded,
                                                             const std::string& thread_name,
                                                             const base::TickClock* clock,
                                                             base::TimeDelta timeout,
                                                             TimeoutCallback on_timeout) {
  if (!clock)
    clock = base::DefaultTickClock::GetInstance();
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<GpuWatchdogThread> watchdog(new GpuWatchdogThread(
      thread_name, start_backgrounded, clock, timeout, std::move(on_timeout)));
  if (!watchdog->Start())
    return nullptr;
  // Needs the started thread's task runner. Checks run from here on, but do nothing until
  // OnInitComplete arms the watchdog.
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
  // Joins the thread while the members still exist; the queued checks hold an unretained pointer
  // to this object.
  Stop();
}

void GpuWatchdogThread::OnInitComplete() {
  base::AutoLock lock(lock_);
  // Initialization that completes after the tear-down must not arm the watchdog again.
  armed_ = !torn_down_;
  last_progress_ = clock_->NowTicks();
  for (const auto& heartbeat : heartbeats_)
    heartbeat->Restart(last_progress_);
}

void GpuWatchdogThread::AddWatchedThread(scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  base::AutoLock lock(lock_);
  // The new entry has no heartbeat waiting, so the first check that reaches it only posts one and
  // cannot find a hang.
  heartbeats_.push_back(base::MakeRefCounted<Heartbeat>(std::move(task_runner)));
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
  for (const auto& heartbeat : heartbeats_)
    heartbeat->Restart(last_progress_);
}

void GpuWatchdogThread::OnGpuProcessTearDown() {
  base::AutoLock lock(lock_);
  torn_down_ = true;
  armed_ = false;
}

void GpuWatchdogThread::ReportProgress() {
  base::AutoLock lock(lock_);
  // One value serves all watched threads, so a report from any of them postpones the timeout for
  // every one.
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
  // The pointers to this frame's locals stay valid because Wait returns only after the task has
  // signalled. Call this from another thread: on the watchdog thread, Wait would block the very
  // task it waits for.
  if (!task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                              [](GpuWatchdogThread* self, bool* fired,
                                                 base::WaitableEvent* done) {
                                                *fired = self->Check();
                                                done->Signal();
                                              },
                                              base::Unretained(this), &fired, &done))) {
    // Without a queued task nothing would signal the event, and Wait would never return.
    return false;
  }
  done.Wait();
  return fired;
}

void GpuWatchdogThread::ScheduleCheck() {
  // Half the timeout bounds the delay in noticing: with 15 s, progress last reported at 1 s is 14
  // s old at the 15 s check and fires at 22.5 s.
  task_runner()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&GpuWatchdogThread::PeriodicCheck, base::Unretained(this)),
      timeout_ / 2);
}

void GpuWatchdogThread::PeriodicCheck() {
  Check();
  // Queued after Check returns, so a slow timeout callback delays the next check instead of
  // letting checks pile up.
  ScheduleCheck();
}

bool GpuWatchdogThread::Check() {
  {
    base::AutoLock lock(lock_);
    if (!armed_ || backgrounded_)
      return false;
    const base::TimeTicks now = clock_->NowTicks();
    bool hung = false;
    if (heartbeats_.empty()) {
      hung = now - last_progress_ >= timeout_;
    } else {
      // Every watched thread gets its heartbeat, hung or not.
      for (const auto& heartbeat : heartbeats_)
        hung |= heartbeat->CheckAndBeat(now, last_progress_, timeout_);
    }
    if (!hung)
      return false;
    // Fires once per hang: the next one needs another full timeout.
    last_progress_ = now;
  }
  // Runs with lock_ released, so the callback may call methods that take it, such as
  // ReportProgress.
  if (on_timeout_) {
    on_timeout_.Run();
  } else {
    LOG(FATAL) << "The GPU thread is not responding (watchdog " << thread_name() << ")";
  }
  return true;
}

}  // namespace gpu
