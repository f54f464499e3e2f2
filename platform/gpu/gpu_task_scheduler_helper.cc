/*
 * Passes one client's GPU tasks to the task sequence the helper owns. It keeps no queue of its
 * own, so the order of tasks and the waiting on sync tokens are left to that sequence.
 */
#include "gpu/gpu_task_scheduler_helper.h"

#include <utility>

#include "base/check.h"

namespace gpu {

GpuTaskSchedulerHelper::GpuTaskSchedulerHelper(std::unique_ptr<SingleTaskSequence> task_sequence)
    : task_sequence_(std::move(task_sequence)) {
  // Tests the member, since the parameter was moved from; the methods below use the pointer
  // without a test of their own.
  CHECK(task_sequence_) << "a task scheduler helper needs a sequence";
}

GpuTaskSchedulerHelper::~GpuTaskSchedulerHelper() = default;

void GpuTaskSchedulerHelper::ScheduleGpuTask(base::OnceClosure task,
                                             std::vector<SyncToken> sync_tokens,
                                             Scheduler::ReportingCallback report_callback) {
  task_sequence_->ScheduleTask(std::move(task), std::move(sync_tokens),
                               std::move(report_callback));
}

void GpuTaskSchedulerHelper::ScheduleOrRetainGpuTask(base::OnceClosure task,
                                                     std::vector<SyncToken> sync_tokens) {
  task_sequence_->ScheduleOrRetainTask(std::move(task), std::move(sync_tokens));
}

SequenceId GpuTaskSchedulerHelper::GetSequenceId() {
  return task_sequence_->GetSequenceId();
}

}  // namespace gpu
