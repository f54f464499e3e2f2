#ifndef GPU_SCHEDULER_H_
#define GPU_SCHEDULER_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "gpu/sync_point_manager.h"
#include "gpu/sync_token.h"

namespace gpu {

// Lower values run first among sequences that share a task runner.
enum class SchedulingPriority : int8_t {
  kHigh = 0,
  kNormal = 1,
  kLow = 2,
};

// Runs tasks of sequences on base task runners. Each sequence has a task
// runner and a priority; its tasks run one at a time, in submission order, on
// that runner, each once every sync token it depends on is released and while
// the sequence is enabled. Among the sequences of one task runner, the ready
// task of the highest priority runs first (ties: the one submitted first).
//
// Thread-safe: any thread may create sequences and schedule tasks. The sync
// point manager must outlive the scheduler. Tasks still queued when their
// sequence or the scheduler is destroyed are dropped unrun.
class Scheduler {
 public:
  // Receives the time the task became ready to run (its last sync token was
  // released, or the task was submitted when it had nothing to wait for).
  // Runs on the sequence's task runner just before the task.
  using ReportingCallback = base::OnceCallback<void(base::TimeTicks)>;

  struct Task {
    Task(SequenceId sequence_id,
         base::OnceClosure closure,
         std::vector<SyncToken> sync_token_fences,
         ReportingCallback report_callback = {});
    Task(Task&& other);
    Task& operator=(Task&& other);
    ~Task();

    SequenceId sequence_id;
    base::OnceClosure closure;
    std::vector<SyncToken> sync_token_fences;
    ReportingCallback report_callback;
  };

  explicit Scheduler(SyncPointManager* sync_point_manager);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // A new enabled sequence with its own order data.
  SequenceId CreateSequence(
      SchedulingPriority priority,
      scoped_refptr<base::SequencedTaskRunner> task_runner);
  // Drops the sequence's queued tasks and destroys its order data. A task of
  // the sequence that is running at the time finishes. Unknown ids are
  // ignored.
  void DestroySequence(SequenceId sequence_id);

  // A disabled sequence keeps its tasks (and keeps accepting new ones) but
  // runs none until it is enabled again. Unknown ids are ignored.
  void EnableSequence(SequenceId sequence_id);
  void DisableSequence(SequenceId sequence_id);

  // The order data of a sequence (to create client states on it), or null.
  scoped_refptr<SyncPointOrderData> GetOrderData(SequenceId sequence_id);

  // Queues a task. A task for an unknown sequence is dropped unrun.
  void ScheduleTask(Task task);
  // Queues the tasks in this order, as ScheduleTask one by one.
  void ScheduleTasks(std::vector<Task> tasks);

  // True, for the running task of |sequence_id|, when a sequence of the same
  // task runner with a higher priority has a task ready to run.
  bool ShouldYield(SequenceId sequence_id);

  // The sum, over tasks that became ready since the last call, of the time
  // each spent waiting for its sync tokens; resets the sum.
  base::TimeDelta TakeTotalBlockingTime();

  SyncPointManager* sync_point_manager() const { return sync_point_manager_; }

 private:
  class Core;

  SyncPointManager* const sync_point_manager_;
  // Shared with posted tasks and sync token waits, which may outlive this.
  const scoped_refptr<Core> core_;
};

}  // namespace gpu

#endif  // GPU_SCHEDULER_H_
