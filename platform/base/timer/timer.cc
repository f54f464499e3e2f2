/*
 * Runs user tasks after a delay, on a repeating grid or at a deadline. Start() stores the task and
 * leads to ScheduleAt(), which records the due time and posts a delayed task unless the one in
 * flight fires early enough. When that task fires, OnTaskFired() follows its ref-counted handle
 * back to the timer, and OnScheduledTaskInvoked() either posts again for the remaining time or
 * calls the subclass's RunUserTask(). Cancelling only cuts the handle's pointer to the timer, so
 * the posted task still fires but does nothing.
 */
#include "base/timer/timer.h"

#include "base/check.h"
#include "base/time/tick_clock.h"

namespace base {
namespace internal {

TimerBase::TimerBase(const TickClock* tick_clock) : tick_clock_(tick_clock) {
  // The timer binds to the sequence of its first use, not of its creation.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

TimerBase::~TimerBase() {
  AbandonScheduledTask();
}

TimeTicks TimerBase::Now() const {
  return tick_clock_ ? tick_clock_->NowTicks() : TimeTicks::Now();
}

void TimerBase::SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner) {
  DCHECK(!is_running_) << "SetTaskRunner on a running timer";
  task_runner_ = std::move(task_runner);
}

void TimerBase::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  is_running_ = false;
  AbandonScheduledTask();
  OnStop();
}

void TimerBase::AbandonScheduledTask() {
  if (scheduled_) {
    scheduled_->timer = nullptr;
    scheduled_ = nullptr;
  }
}

// With a 100 ms delay reset at 60 ms, the task already posted stays: it fires at 100, finds the
// run due at 160 and posts again for 60 ms.
void TimerBase::ScheduleAt(TimeTicks desired_run_time, TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  is_running_ = true;
  desired_run_time_ = desired_run_time;
  // A posted task that fires no later than needed can simply post again for
  // the rest, so only an earlier deadline needs a new task.
  if (scheduled_ && scheduled_run_time_ <= desired_run_time)
    return;
  PostTaskFor(delay);
}

void TimerBase::PostTaskFor(TimeDelta delay) {
  AbandonScheduledTask();
  // Nothing is posted, yet IsRunning() stays true until Stop().
  if (desired_run_time_.is_max())
    return;  // Never due.
  if (delay.is_negative())
    delay = TimeDelta();
  scheduled_ = MakeRefCounted<TaskHandle>(this);
  scheduled_run_time_ = Now() + delay;
  SequencedTaskRunner* runner =
      task_runner_ ? task_runner_.get() : SequencedTaskRunner::GetCurrentDefault().get();
  runner->PostDelayedTask(posted_from_, BindOnce(&TimerBase::OnTaskFired, scheduled_), delay);
}

// static
void TimerBase::OnTaskFired(scoped_refptr<TaskHandle> handle) {
  if (handle->timer)
    handle->timer->OnScheduledTaskInvoked();
}

void TimerBase::OnScheduledTaskInvoked() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // This posted task is spent. Were the handle kept, ScheduleAt() could take it for one still in
  // flight and post nothing.
  scheduled_ = nullptr;
  if (!is_running_)
    return;
  const TimeTicks now = Now();
  if (desired_run_time_ > now) {
    PostTaskFor(desired_run_time_ - now);
    return;
  }
  RunUserTask();
}

void DelayTimerBase::StartInternal(const Location& posted_from, TimeDelta delay) {
  posted_from_ = posted_from;
  delay_ = delay.is_negative() ? TimeDelta() : delay;
  Reset();
}

// The check fails for a OneShotTimer that has run or been stopped, because its task is gone by
// then.
void DelayTimerBase::Reset() {
  CHECK(HasUserTask()) << "Reset() on a timer without a task";
  ScheduleAt(Now() + delay_, delay_);
}

}  // namespace internal

OneShotTimer::OneShotTimer() : OneShotTimer(nullptr) {}
OneShotTimer::OneShotTimer(const TickClock* tick_clock) : DelayTimerBase(tick_clock) {}
OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::Start(const Location& posted_from, TimeDelta delay, OnceClosure user_task) {
  CHECK(user_task) << "OneShotTimer::Start with a null task";
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void OneShotTimer::FireNow() {
  CHECK(IsRunning()) << "FireNow() on a timer that is not running";
  AbandonScheduledTask();
  RunUserTask();
}

void OneShotTimer::OnStop() {
  user_task_.Reset();
}

void OneShotTimer::RunUserTask() {
  // Cleared before the task runs, so that a Start() inside the task leaves the timer running.
  is_running_ = false;
  AbandonScheduledTask();
  // Moved out first: the task may restart or destroy the timer.
  OnceClosure task = std::move(user_task_);
  std::move(task).Run();
}

RepeatingTimer::RepeatingTimer() : RepeatingTimer(nullptr) {}
RepeatingTimer::RepeatingTimer(const TickClock* tick_clock) : DelayTimerBase(tick_clock) {}
RepeatingTimer::~RepeatingTimer() = default;

void RepeatingTimer::Start(const Location& posted_from,
                           TimeDelta delay,
                           RepeatingClosure user_task) {
  CHECK(user_task) << "RepeatingTimer::Start with a null task";
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RepeatingTimer::RunUserTask() {
  const TimeTicks now = Now();
  TimeTicks next = desired_run_time_ + delay_;
  // With a 10 ms delay, a run due at 100 but made at 135 has periods = 3, so the next is at 140. A
  // grid point equal to now is skipped too: made at 110, the next is 120.
  if (next <= now) {
    // A zero delay has no grid, and the division below would be by zero.
    if (delay_.is_zero()) {
      next = now;
    } else {
      // Late by more than a period: skip to the next point of the grid.
      const int64_t periods = (now - desired_run_time_).InMicroseconds() / delay_.InMicroseconds();
      next = desired_run_time_ + delay_ * (periods + 1);
    }
  }
  // Scheduled before the task runs, so that a Stop() inside the task cancels the next run.
  ScheduleAt(next, next - now);
  // A copy: the task may stop, restart or destroy the timer.
  RepeatingClosure task = user_task_;
  task.Run();
}

RetainingOneShotTimer::RetainingOneShotTimer() : RetainingOneShotTimer(nullptr) {}
RetainingOneShotTimer::RetainingOneShotTimer(const TickClock* tick_clock)
    : DelayTimerBase(tick_clock) {}
RetainingOneShotTimer::~RetainingOneShotTimer() = default;

void RetainingOneShotTimer::Start(const Location& posted_from,
                                  TimeDelta delay,
                                  RepeatingClosure user_task) {
  CHECK(user_task) << "RetainingOneShotTimer::Start with a null task";
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RetainingOneShotTimer::RunUserTask() {
  is_running_ = false;
  // The copy keeps the closure alive if the task calls Start() or destroys the timer, while
  // user_task_ stays in place for Reset().
  RepeatingClosure task = user_task_;
  task.Run();
}

DeadlineTimer::DeadlineTimer() : DeadlineTimer(nullptr) {}
DeadlineTimer::DeadlineTimer(const TickClock* tick_clock) : TimerBase(tick_clock) {}
DeadlineTimer::~DeadlineTimer() = default;

void DeadlineTimer::Start(const Location& posted_from,
                          TimeTicks deadline,
                          OnceClosure user_task,
                          subtle::DelayPolicy) {
  CHECK(user_task) << "DeadlineTimer::Start with a null task";
  user_task_ = std::move(user_task);
  posted_from_ = posted_from;
  // A new deadline replaces the old one even when later.
  AbandonScheduledTask();
  // A null deadline is earlier than the current time, so the run counts as due when the zero-delay
  // task fires. A past deadline gives a negative delay, which PostTaskFor() raises to zero.
  const TimeTicks now = Now();
  ScheduleAt(deadline, deadline.is_null() ? TimeDelta() : deadline - now);
}

void DeadlineTimer::OnStop() {
  user_task_.Reset();
}

void DeadlineTimer::RunUserTask() {
  is_running_ = false;
  OnceClosure task = std::move(user_task_);
  std::move(task).Run();
}

}  // namespace base
