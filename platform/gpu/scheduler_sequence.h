#ifndef GPU_SCHEDULER_SEQUENCE_H_
#define GPU_SCHEDULER_SEQUENCE_H_

#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "gpu/scheduler.h"
#include "gpu/sync_point_manager.h"
#include "gpu/sync_token.h"

namespace gpu {

// One ordered stream of GPU tasks, as handed to the users of a GPU thread.
class SingleTaskSequence {
 public:
  virtual ~SingleTaskSequence() = default;

  virtual SequenceId GetSequenceId() = 0;
  // True when the running task should end early to let work of a higher
  // priority run.
  virtual bool ShouldYield() = 0;
  // Runs |task| after the tasks scheduled before it, once every token in
  // |sync_token_fences| is released.
  virtual void ScheduleTask(
      base::OnceClosure task,
      std::vector<SyncToken> sync_token_fences,
      Scheduler::ReportingCallback report_callback = {}) = 0;
  // The same as ScheduleTask here: tasks are never held back for batching.
  virtual void ScheduleOrRetainTask(
      base::OnceClosure task,
      std::vector<SyncToken> sync_token_fences,
      Scheduler::ReportingCallback report_callback = {}) = 0;
};

// A SingleTaskSequence that owns one sequence of a Scheduler on a task
// runner. |high_priority| picks SchedulingPriority::kHigh instead of kNormal.
// Destroying it destroys the sequence and drops its unrun tasks.
class SchedulerSequence : public SingleTaskSequence {
 public:
  SchedulerSequence(Scheduler* scheduler,
                    scoped_refptr<base::SequencedTaskRunner> task_runner,
                    bool high_priority = false);
  SchedulerSequence(const SchedulerSequence&) = delete;
  SchedulerSequence& operator=(const SchedulerSequence&) = delete;
  ~SchedulerSequence() override;

  SequenceId GetSequenceId() override;
  bool ShouldYield() override;
  void ScheduleTask(base::OnceClosure task,
                    std::vector<SyncToken> sync_token_fences,
                    Scheduler::ReportingCallback report_callback = {}) override;
  void ScheduleOrRetainTask(
      base::OnceClosure task,
      std::vector<SyncToken> sync_token_fences,
      Scheduler::ReportingCallback report_callback = {}) override;

  Scheduler* scheduler() const { return scheduler_; }

 private:
  const raw_ptr<Scheduler> scheduler_;
  const SequenceId sequence_id_;
};

}  // namespace gpu

#endif  // GPU_SCHEDULER_SEQUENCE_H_
