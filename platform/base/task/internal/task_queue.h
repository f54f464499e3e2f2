#ifndef BASE_TASK_INTERNAL_TASK_QUEUE_H_
#define BASE_TASK_INTERNAL_TASK_QUEUE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "base/base_export.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

class TickClock;

namespace internal {

// Process-wide posting order shared by every runner, so ties between tasks
// of different runners due at the same time break in posting order.
BASE_EXPORT uint64_t NextTaskSequenceNumber();

struct BASE_EXPORT PendingTask {
  PendingTask();
  PendingTask(const Location& posted_from, OnceClosure task, TimeTicks queue_time,
              TimeTicks delayed_run_time, bool nestable);
  PendingTask(PendingTask&&);
  PendingTask& operator=(PendingTask&&);
  ~PendingTask();

  Location posted_from;
  OnceClosure task;
  TimeTicks queue_time;
  // Null for an immediate task.
  TimeTicks delayed_run_time;
  uint64_t sequence_num = 0;
  bool nestable = true;
};

// (run time, sequence number) of a delayed task: its place in the global
// order of delayed tasks.
struct DelayedTaskKey {
  TimeTicks run_time;
  uint64_t sequence_num = 0;
  friend bool operator<(const DelayedTaskKey& a, const DelayedTaskKey& b) {
    if (a.run_time != b.run_time)
      return a.run_time < b.run_time;
    return a.sequence_num < b.sequence_num;
  }
};

// A thread-safe queue of immediate and delayed tasks for one consumer.
// Any thread posts; the consumer takes ready tasks and waits for work.
//
// With auto-promotion on (the default) a delayed task becomes ready when the
// clock reaches its run time. With it off, delayed tasks become ready only
// through PromoteNextDelayedTask(), which lets a mock-time driver release
// tasks of several queues in one global order.
class BASE_EXPORT TaskQueue : public RefCountedThreadSafe<TaskQueue> {
 public:
  // `clock` may be null for TimeTicks::Now(); it must outlive the queue.
  explicit TaskQueue(const TickClock* clock = nullptr);
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  TimeTicks Now() const;

  // False (and `task` destroyed) once the queue is shut down.
  bool Post(const Location& from_here, OnceClosure task, TimeDelta delay, bool nestable);
  bool PostAt(const Location& from_here, OnceClosure task, TimeTicks run_time, bool nestable);

  // The next task to run, in (ready time, posting order). Inside a nested
  // loop non-nestable tasks are skipped and keep their place.
  std::optional<PendingTask> TakeReadyTask(bool nested);

  bool HasReadyTask(bool nested);
  std::optional<DelayedTaskKey> NextDelayedTask() const;
  // Moves the earliest delayed task to the ready tasks. False if none.
  bool PromoteNextDelayedTask();
  // Immediate plus delayed tasks.
  size_t PendingTaskCount() const;
  // Zero if a task is ready, Max() if nothing is queued.
  TimeDelta NextTaskDelay() const;
  void SetAutoPromote(bool auto_promote);

  // Wake-ups: every post and every Wake() bumps the generation. A consumer
  // reads the generation, checks for work, then waits on that generation so
  // no wake-up is lost.
  uint64_t WakeGeneration() const;
  void Wake();
  // Blocks until the generation differs from `generation` or (with
  // auto-promotion) the earliest delayed task is due.
  void WaitForWork(uint64_t generation);

  // Refuses later posts and hands back every queued task, for the caller to
  // destroy outside the lock.
  std::vector<PendingTask> Shutdown();
  // Hands back every queued task but keeps accepting new ones.
  std::vector<PendingTask> TakeAllTasks();
  bool IsShutdown() const;

 private:
  friend class RefCountedThreadSafe<TaskQueue>;
  ~TaskQueue();

  // Moves `task` in unless shut down.
  bool PostLocked(PendingTask& task);
  void PopDelayedLocked(PendingTask* out);
  // Which task TakeReadyTask would take: 0 none, 1 immediate, 2 delayed.
  int PickLocked(TimeTicks now, bool nested, size_t* immediate_index) const;
  TimeTicks NowLocked() const;
  void WakeLocked();
  std::vector<PendingTask> TakeAllLocked();

  const TickClock* const clock_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<PendingTask> immediate_;
  std::vector<PendingTask> delayed_;  // Min-heap on (run time, sequence number).
  bool auto_promote_ = true;
  bool shutdown_ = false;
  uint64_t generation_ = 0;
  // Consumers blocked in WaitForWork(); posts notify only when there is one.
  int waiters_ = 0;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_INTERNAL_TASK_QUEUE_H_
