/*
 * Queues each sequence's tasks in a ref-counted Core and feeds them to base task runners one
 * RunNextTask at a time. ScheduleTask takes an order number, queues the task and registers a wait
 * for each sync token; OnFenceReleased counts those waits down and, at zero, has MaybePostLocked
 * post to the runner. RunNextTask chooses the best ready task only when it starts, runs it without
 * the lock, then posts again if more is ready. Scheduler just forwards to the Core, and its
 * destructor shuts the Core down, since posted tasks and waits can keep the Core alive longer.
 */
#include "gpu/scheduler.h"

#include <deque>
#include <map>
#include <utility>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"

namespace gpu {

class Scheduler::Core : public base::RefCountedThreadSafe<Core> {
 public:
  explicit Core(SyncPointManager* sync_point_manager)
      : sync_point_manager_(sync_point_manager) {}

  SequenceId CreateSequence(SchedulingPriority priority,
                            scoped_refptr<base::SequencedTaskRunner> runner);
  void DestroySequence(SequenceId sequence_id);
  void SetEnabled(SequenceId sequence_id, bool enabled);
  scoped_refptr<SyncPointOrderData> GetOrderData(SequenceId sequence_id);
  void ScheduleTask(Task task);
  bool ShouldYield(SequenceId sequence_id);
  base::TimeDelta TakeTotalBlockingTime();
  void Shutdown();

 private:
  friend class base::RefCountedThreadSafe<Core>;

  struct PendingTask {
    // Taken under the lock that also guards the push, so queue order and number order agree.
    // OnFenceReleased finds the task again by this number.
    uint32_t order_num;
    base::OnceClosure closure;
    ReportingCallback report_callback;
    // Sync tokens not yet released, plus one held while the waits are set up.
    size_t unreleased;
    base::TimeTicks submitted;
    // Null until |unreleased| reaches zero.
    base::TimeTicks ready;
  };

  struct Sequence {
    SequenceId id;
    SchedulingPriority priority;
    scoped_refptr<base::SequencedTaskRunner> runner;
    scoped_refptr<SyncPointOrderData> order_data;
    bool enabled = true;
    // Set while a task of this sequence runs outside the lock. IsReady then refuses the sequence,
    // which keeps its tasks one at a time.
    bool running = false;
    std::deque<PendingTask> tasks;
  };

  // Shared by the sequences of one runner. The reference held here keeps the raw pointer used as
  // the map key from being reused by another runner.
  struct RunnerState {
    scoped_refptr<base::SequencedTaskRunner> runner;
    size_t sequence_count = 0;
    // True from a successful post until RunNextTask starts, so a burst of ready tasks leads to one
    // post and not one each.
    bool posted = false;
  };

  ~Core() = default;

  void OnFenceReleased(SequenceId sequence_id, uint32_t order_num);
  void RunNextTask(scoped_refptr<base::SequencedTaskRunner> runner);

  // Looks at the front task only: a task whose tokens are all released still waits behind a
  // blocked one, which keeps submission order.
  static bool IsReady(const Sequence& sequence) {
    return sequence.enabled && !sequence.running && !sequence.tasks.empty() &&
           sequence.tasks.front().unreleased == 0;
  }
  Sequence* FindLocked(SequenceId sequence_id);
  Sequence* PickReadyLocked(const base::SequencedTaskRunner* runner);
  void MaybePostLocked(const base::SequencedTaskRunner* runner);

  SyncPointManager* const sync_point_manager_;

  // Guards the fields below and the sequences they own. It is not recursive, so waits are
  // registered and closures are run without it: both can call back into this class.
  base::Lock lock_;
  bool shut_down_ = false;
  std::map<SequenceId, std::unique_ptr<Sequence>> sequences_;
  std::map<const base::SequencedTaskRunner*, RunnerState> runners_;
  base::TimeDelta total_blocking_time_;
};

SequenceId Scheduler::Core::CreateSequence(
    SchedulingPriority priority,
    scoped_refptr<base::SequencedTaskRunner> runner) {
  CHECK(runner) << "a sequence needs a task runner";
  // Called before |lock_| is taken. The sequence's id comes from this order data.
  scoped_refptr<SyncPointOrderData> order_data =
      sync_point_manager_->CreateSyncPointOrderData();
  auto sequence = std::make_unique<Sequence>();
  sequence->id = order_data->sequence_id();
  sequence->priority = priority;
  sequence->runner = runner;
  sequence->order_data = std::move(order_data);
  const SequenceId id = sequence->id;

  base::AutoLock lock(lock_);
  CHECK(!shut_down_);
  RunnerState& state = runners_[runner.get()];
  if (!state.runner)
    state.runner = std::move(runner);
  ++state.sequence_count;
  sequences_.emplace(id, std::move(sequence));
  return id;
}

void Scheduler::Core::DestroySequence(SequenceId sequence_id) {
  // Declared outside the locked block so that the sequence and its queued closures are destroyed
  // after the lock is released.
  std::unique_ptr<Sequence> sequence;
  {
    base::AutoLock lock(lock_);
    auto it = sequences_.find(sequence_id);
    if (it == sequences_.end())
      return;
    sequence = std::move(it->second);
    sequences_.erase(it);
    auto runner_it = runners_.find(sequence->runner.get());
    // The last sequence takes the runner's entry with it. A RunNextTask already posted holds its
    // own reference to the runner and copes with the missing entry.
    if (runner_it != runners_.end() && --runner_it->second.sequence_count == 0)
      runners_.erase(runner_it);
  }
  // Outside the lock: destroying the order data may release waits, and the
  // dropped closures may own anything.
  sequence->order_data->Destroy();
}

void Scheduler::Core::SetEnabled(SequenceId sequence_id, bool enabled) {
  base::AutoLock lock(lock_);
  Sequence* sequence = FindLocked(sequence_id);
  if (!sequence || sequence->enabled == enabled)
    return;
  // Disabling cancels no post: a RunNextTask already on its way skips this sequence when it picks.
  sequence->enabled = enabled;
  if (enabled)
    MaybePostLocked(sequence->runner.get());
}

scoped_refptr<SyncPointOrderData> Scheduler::Core::GetOrderData(
    SequenceId sequence_id) {
  base::AutoLock lock(lock_);
  Sequence* sequence = FindLocked(sequence_id);
  return sequence ? sequence->order_data : nullptr;
}

void Scheduler::Core::ScheduleTask(Task task) {
  const SequenceId sequence_id = task.sequence_id;
  uint32_t order_num = 0;
  {
    base::AutoLock lock(lock_);
    Sequence* sequence = shut_down_ ? nullptr : FindLocked(sequence_id);
    if (!sequence)
      return;  // |task| is dropped after the lock is released.
    // Numbering and queueing share one locked step. Otherwise two threads could push their tasks
    // in the opposite order to their numbers.
    order_num = sequence->order_data->GenerateUnprocessedOrderNumber();
    // The extra count stops the task from becoming ready between two waits. With two tokens it
    // starts at 3; if both waits call back at once it is 1, and the final OnFenceReleased below
    // brings it to 0.
    sequence->tasks.push_back(PendingTask{
        order_num, std::move(task.closure), std::move(task.report_callback),
        task.sync_token_fences.size() + 1, base::TimeTicks::Now(),
        base::TimeTicks()});
  }
  // Each wait calls back at once when there is nothing to wait for.
  for (const SyncToken& fence : task.sync_token_fences) {
    // The callback may run inside this call and takes |lock_|, so the lock must not be held here.
    // Its reference keeps the Core alive until the callback is gone.
    sync_point_manager_->Wait(
        fence, sequence_id, order_num,
        base::BindOnce(&Core::OnFenceReleased, base::WrapRefCounted(this),
                       sequence_id, order_num));
  }
  OnFenceReleased(sequence_id, order_num);
}

void Scheduler::Core::OnFenceReleased(SequenceId sequence_id,
                                      uint32_t order_num) {
  base::AutoLock lock(lock_);
  if (shut_down_)
    return;
  Sequence* sequence = FindLocked(sequence_id);
  if (!sequence)
    return;
  // RunNextTask pops only tasks with no count left, so a task with a wait outstanding is still in
  // the queue unless its sequence was destroyed.
  for (PendingTask& task : sequence->tasks) {
    if (task.order_num != order_num)
      continue;
    DCHECK_GT(task.unreleased, 0u);
    if (--task.unreleased == 0) {
      task.ready = base::TimeTicks::Now();
      // Measures the wait for tokens alone. Time spent behind other tasks or in a disabled
      // sequence is not added.
      total_blocking_time_ += task.ready - task.submitted;
      MaybePostLocked(sequence->runner.get());
    }
    return;
  }
}

void Scheduler::Core::RunNextTask(
    scoped_refptr<base::SequencedTaskRunner> runner) {
  PendingTask task{};
  SequenceId sequence_id;
  scoped_refptr<SyncPointOrderData> order_data;
  {
    base::AutoLock lock(lock_);
    auto runner_it = runners_.find(runner.get());
    // Cleared before the pick, so work that becomes ready while the closure runs can post again.
    if (runner_it != runners_.end())
      runner_it->second.posted = false;
    if (shut_down_)
      return;
    Sequence* sequence = PickReadyLocked(runner.get());
    // The sequence that caused the post may have been disabled or destroyed since. Enabling one or
    // releasing a token posts anew.
    if (!sequence)
      return;
    task = std::move(sequence->tasks.front());
    sequence->tasks.pop_front();
    sequence->running = true;
    sequence_id = sequence->id;
    // Own reference, as the closure may destroy the sequence while it runs.
    order_data = sequence->order_data;
  }

  order_data->BeginProcessingOrderNumber(task.order_num);
  if (task.report_callback)
    std::move(task.report_callback).Run(task.ready);
  // Runs unlocked, so the closure may schedule tasks, disable its own sequence or ask ShouldYield.
  std::move(task.closure).Run();
  order_data->FinishProcessingOrderNumber(task.order_num);

  base::AutoLock lock(lock_);
  // Looked up again by id because the old pointer may dangle by now. The flag has to be cleared
  // before the post below, or this sequence's next task would not count as ready.
  if (Sequence* sequence = FindLocked(sequence_id))
    sequence->running = false;
  if (!shut_down_)
    MaybePostLocked(runner.get());
}

bool Scheduler::Core::ShouldYield(SequenceId sequence_id) {
  base::AutoLock lock(lock_);
  Sequence* sequence = FindLocked(sequence_id);
  if (!sequence)
    return false;
  for (const auto& [id, other] : sequences_) {
    // Strictly lower value only: kLow (2) yields to kNormal (1), but not to another kLow sequence.
    if (other.get() != sequence && other->runner == sequence->runner &&
        other->priority < sequence->priority && IsReady(*other)) {
      return true;
    }
  }
  return false;
}

base::TimeDelta Scheduler::Core::TakeTotalBlockingTime() {
  base::AutoLock lock(lock_);
  base::TimeDelta total = total_blocking_time_;
  total_blocking_time_ = base::TimeDelta();
  return total;
}

void Scheduler::Core::Shutdown() {
  std::map<SequenceId, std::unique_ptr<Sequence>> sequences;
  {
    base::AutoLock lock(lock_);
    shut_down_ = true;
    // Swapped out so that the closures die outside the lock. Waits released by the loop below find
    // |shut_down_| set and return.
    sequences.swap(sequences_);
    runners_.clear();
  }
  for (auto& [id, sequence] : sequences)
    sequence->order_data->Destroy();
}

Scheduler::Core::Sequence* Scheduler::Core::FindLocked(SequenceId sequence_id) {
  lock_.AssertAcquired();
  auto it = sequences_.find(sequence_id);
  return it == sequences_.end() ? nullptr : it->second.get();
}

Scheduler::Core::Sequence* Scheduler::Core::PickReadyLocked(
    const base::SequencedTaskRunner* runner) {
  lock_.AssertAcquired();
  Sequence* best = nullptr;
  for (auto& [id, sequence] : sequences_) {
    if (sequence->runner.get() != runner || !IsReady(*sequence))
      continue;
    // Priority decides first, then age: a kHigh task numbered 7 beats a kNormal one numbered 3,
    // and of two kNormal tasks numbered 3 and 5 the first wins.
    if (!best || sequence->priority < best->priority ||
        (sequence->priority == best->priority &&
         sequence->tasks.front().order_num < best->tasks.front().order_num)) {
      best = sequence.get();
    }
  }
  return best;
}

void Scheduler::Core::MaybePostLocked(const base::SequencedTaskRunner* runner) {
  lock_.AssertAcquired();
  auto it = runners_.find(runner);
  if (it == runners_.end() || it->second.posted || !PickReadyLocked(runner))
    return;
  // If the runner refuses the task, the flag stays false and a later call tries again.
  it->second.posted = it->second.runner->PostTask(
      FROM_HERE, base::BindOnce(&Core::RunNextTask, base::WrapRefCounted(this),
                                it->second.runner));
}

// Scheduler ------------------------------------------------------------------

Scheduler::Task::Task(SequenceId sequence_id,
                      base::OnceClosure closure,
                      std::vector<SyncToken> sync_token_fences,
                      ReportingCallback report_callback)
    : sequence_id(sequence_id),
      closure(std::move(closure)),
      sync_token_fences(std::move(sync_token_fences)),
      report_callback(std::move(report_callback)) {}

Scheduler::Task::Task(Task&& other) = default;
Scheduler::Task& Scheduler::Task::operator=(Task&& other) = default;
Scheduler::Task::~Task() = default;

Scheduler::Scheduler(SyncPointManager* sync_point_manager)
    : sync_point_manager_(sync_point_manager),
      core_(base::MakeRefCounted<Core>(sync_point_manager)) {
  CHECK(sync_point_manager_);
}

Scheduler::~Scheduler() {
  core_->Shutdown();
}

SequenceId Scheduler::CreateSequence(
    SchedulingPriority priority,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  return core_->CreateSequence(priority, std::move(task_runner));
}

void Scheduler::DestroySequence(SequenceId sequence_id) {
  core_->DestroySequence(sequence_id);
}

void Scheduler::EnableSequence(SequenceId sequence_id) {
  core_->SetEnabled(sequence_id, true);
}

void Scheduler::DisableSequence(SequenceId sequence_id) {
  core_->SetEnabled(sequence_id, false);
}

scoped_refptr<SyncPointOrderData> Scheduler::GetOrderData(
    SequenceId sequence_id) {
  return core_->GetOrderData(sequence_id);
}

void Scheduler::ScheduleTask(Task task) {
  core_->ScheduleTask(std::move(task));
}

void Scheduler::ScheduleTasks(std::vector<Task> tasks) {
  // Each task takes the lock separately, so tasks from other threads may land in between.
  for (Task& task : tasks)
    core_->ScheduleTask(std::move(task));
}

bool Scheduler::ShouldYield(SequenceId sequence_id) {
  return core_->ShouldYield(sequence_id);
}

base::TimeDelta Scheduler::TakeTotalBlockingTime() {
  return core_->TakeTotalBlockingTime();
}

}  // namespace gpu
