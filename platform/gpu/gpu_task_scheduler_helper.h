#ifndef GPU_GPU_TASK_SCHEDULER_HELPER_H_
#define GPU_GPU_TASK_SCHEDULER_HELPER_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "gpu/scheduler.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/sync_point_manager.h"
#include "gpu/sync_token.h"

namespace gpu {

// Schedules the GPU work of one client (a display's output surface, its
// shared image interface) on one task sequence that it owns.
class GpuTaskSchedulerHelper {
 public:
  // CHECKs a sequence.
  explicit GpuTaskSchedulerHelper(std::unique_ptr<SingleTaskSequence> task_sequence);
  GpuTaskSchedulerHelper(const GpuTaskSchedulerHelper&) = delete;
  GpuTaskSchedulerHelper& operator=(const GpuTaskSchedulerHelper&) = delete;
  // Destroys the sequence: tasks still waiting are dropped unrun.
  ~GpuTaskSchedulerHelper();

  // Runs |task| on the sequence once every token of |sync_tokens| is
  // released, after the tasks scheduled before it; |report_callback| gets
  // the time the task became ready, just before it runs.
  void ScheduleGpuTask(base::OnceClosure task,
                       std::vector<SyncToken> sync_tokens,
                       Scheduler::ReportingCallback report_callback = {});
  // The same; nothing is held back for batching.
  void ScheduleOrRetainGpuTask(base::OnceClosure task, std::vector<SyncToken> sync_tokens);

  SequenceId GetSequenceId();
  SingleTaskSequence* GetTaskSequence() const { return task_sequence_.get(); }

 private:
  const std::unique_ptr<SingleTaskSequence> task_sequence_;
};

// Marks code that may schedule GPU tasks from a thread that then waits for
// them (a display's construction and destruction). Scheduling is always
// allowed here, so the scope has no effect; it keeps the callers' shape.
class ScopedAllowScheduleGpuTask {
 public:
  ScopedAllowScheduleGpuTask() = default;
  ScopedAllowScheduleGpuTask(const ScopedAllowScheduleGpuTask&) = delete;
  ScopedAllowScheduleGpuTask& operator=(const ScopedAllowScheduleGpuTask&) = delete;
  ~ScopedAllowScheduleGpuTask() = default;
};

}  // namespace gpu

#endif  // GPU_GPU_TASK_SCHEDULER_HELPER_H_
