#ifndef BASE_TIMER_TIMER_H_
#define BASE_TIMER_TIMER_H_

#include "base/base_export.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/delay_policy.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/sequence_checker.h"
#include "base/time/time.h"

namespace base {

class TickClock;

namespace internal {

// Shared machinery: a timer posts one delayed task at a time to its task
// runner (the current default sequenced runner at Start(), unless
// SetTaskRunner() chose one) and runs its user task there. Time is read from
// the given TickClock, or TimeTicks::Now(). When the posted task fires early
// by that clock (after Reset() pushed the deadline back, or with a clock the
// runner does not follow) it posts itself again for the rest.
//
// A timer is used on one sequence; stopping or destroying it cancels the
// posted task.
class BASE_EXPORT TimerBase {
 public:
  explicit TimerBase(const TickClock* tick_clock = nullptr);
  TimerBase(const TimerBase&) = delete;
  TimerBase& operator=(const TimerBase&) = delete;
  virtual ~TimerBase();

  bool IsRunning() const { return is_running_; }
  // Must be called while the timer is stopped.
  void SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner);
  // Cancels the pending run. Repeating and retaining timers keep their task
  // so Reset() can start them again; a one-shot timer drops it.
  void Stop();
  TimeTicks desired_run_time() const { return desired_run_time_; }

  // The posted task's link back to the timer, cut when it is cancelled.
  struct TaskHandle : RefCountedThreadSafe<TaskHandle> {
    explicit TaskHandle(TimerBase* timer_in) : timer(timer_in) {}
    TimerBase* timer;

   private:
    friend class RefCountedThreadSafe<TaskHandle>;
    ~TaskHandle() = default;
  };

 protected:
  TimeTicks Now() const;
  // Runs the user task at `desired_run_time` (posted with `delay` from now).
  void ScheduleAt(TimeTicks desired_run_time, TimeDelta delay);
  void AbandonScheduledTask();
  virtual void OnStop() {}
  virtual void RunUserTask() = 0;

  Location posted_from_;
  bool is_running_ = false;
  TimeTicks desired_run_time_;
  SEQUENCE_CHECKER(sequence_checker_);

 private:
  static void OnTaskFired(scoped_refptr<TaskHandle> handle);
  void OnScheduledTaskInvoked();
  void PostTaskFor(TimeDelta delay);

  const TickClock* const tick_clock_;
  scoped_refptr<SequencedTaskRunner> task_runner_;
  scoped_refptr<TaskHandle> scheduled_;
  TimeTicks scheduled_run_time_;
};

// A timer that runs after a delay from its start (or last Reset()).
class BASE_EXPORT DelayTimerBase : public TimerBase {
 public:
  using TimerBase::TimerBase;

  TimeDelta GetCurrentDelay() const { return delay_; }
  // Restarts the delay from now, with the same task. The timer must have one.
  virtual void Reset();

 protected:
  void StartInternal(const Location& posted_from, TimeDelta delay);
  virtual bool HasUserTask() const = 0;

  TimeDelta delay_;
};

}  // namespace internal

// Runs a task once, `delay` after Start(). Starting again replaces the task.
class BASE_EXPORT OneShotTimer : public internal::DelayTimerBase {
 public:
  OneShotTimer();
  explicit OneShotTimer(const TickClock* tick_clock);
  ~OneShotTimer() override;

  void Start(const Location& posted_from, TimeDelta delay, OnceClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindOnce(method, Unretained(receiver)));
  }
  // Runs the task now, synchronously, and stops the timer. Must be running.
  void FireNow();

 private:
  void OnStop() override;
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  OnceClosure user_task_;
};

// Runs a task every `delay` until stopped. Runs keep to the grid started at
// Start(): a late run does not push the later ones back, and a run more than
// a period late skips to the next point of the grid.
class BASE_EXPORT RepeatingTimer : public internal::DelayTimerBase {
 public:
  RepeatingTimer();
  explicit RepeatingTimer(const TickClock* tick_clock);
  ~RepeatingTimer() override;

  void Start(const Location& posted_from, TimeDelta delay, RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }
  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

// A one-shot timer that keeps its task, so Reset() can run it again.
class BASE_EXPORT RetainingOneShotTimer : public internal::DelayTimerBase {
 public:
  RetainingOneShotTimer();
  explicit RetainingOneShotTimer(const TickClock* tick_clock);
  ~RetainingOneShotTimer() override;

  void Start(const Location& posted_from, TimeDelta delay, RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from, TimeDelta delay, Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }
  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  void RunUserTask() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

// Runs a task once at a given time. A null (or past) deadline runs it as
// soon as possible; TimeTicks::Max() never. Every delay policy is honoured
// by running at the deadline itself.
class BASE_EXPORT DeadlineTimer : public internal::TimerBase {
 public:
  DeadlineTimer();
  explicit DeadlineTimer(const TickClock* tick_clock);
  ~DeadlineTimer() override;

  void Start(const Location& posted_from,
             TimeTicks deadline,
             OnceClosure user_task,
             subtle::DelayPolicy delay_policy = subtle::DelayPolicy::kFlexibleNoSooner);
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeTicks deadline,
             Receiver* receiver,
             void (Receiver::*method)(),
             subtle::DelayPolicy delay_policy = subtle::DelayPolicy::kFlexibleNoSooner) {
    Start(posted_from, deadline, BindOnce(method, Unretained(receiver)), delay_policy);
  }

 private:
  void OnStop() override;
  void RunUserTask() override;

  OnceClosure user_task_;
};

}  // namespace base

#endif  // BASE_TIMER_TIMER_H_
