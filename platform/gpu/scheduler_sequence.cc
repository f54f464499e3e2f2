/*
 * Ties one Scheduler sequence to the life of an object: the constructor creates it, the destructor
 * destroys it, and the calls in between go to the Scheduler with the stored id.
 */
#include "gpu/scheduler_sequence.h"

#include <utility>

#include "base/check.h"

namespace gpu {

SchedulerSequence::SchedulerSequence(
    Scheduler* scheduler,
    scoped_refptr<base::SequencedTaskRunner> task_runner,
    bool high_priority)
    : scheduler_(scheduler),
      sequence_id_(scheduler->CreateSequence(
          high_priority ? SchedulingPriority::kHigh : SchedulingPriority::kNormal,
          std::move(task_runner))) {}

SchedulerSequence::~SchedulerSequence() {
  // Goes through a plain pointer, so the Scheduler must outlive this object. A task that is
  // already running finishes; the queued ones are dropped.
  scheduler_->DestroySequence(sequence_id_);
}

SequenceId SchedulerSequence::GetSequenceId() {
  return sequence_id_;
}

bool SchedulerSequence::ShouldYield() {
  return scheduler_->ShouldYield(sequence_id_);
}

void SchedulerSequence::ScheduleTask(
    base::OnceClosure task,
    std::vector<SyncToken> sync_token_fences,
    Scheduler::ReportingCallback report_callback) {
  scheduler_->ScheduleTask(Scheduler::Task(sequence_id_, std::move(task),
                                           std::move(sync_token_fences),
                                           std::move(report_callback)));
}

void SchedulerSequence::ScheduleOrRetainTask(
    base::OnceClosure task,
    std::vector<SyncToken> sync_token_fences,
    Scheduler::ReportingCallback report_callback) {
  // Queues at once, so its tasks keep their place among those given to ScheduleTask.
  ScheduleTask(std::move(task), std::move(sync_token_fences),
               std::move(report_callback));
}

}  // namespace gpu
