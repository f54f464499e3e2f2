#include "base/task/thread_pool/pool_core.h"

#include <algorithm>
#include <chrono>

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {
namespace internal {

struct PoolSequence::Group {
  std::deque<PoolCore::ReadyEntry> ready;
  std::condition_variable cv;
};

PoolSequence::PoolSequence(Kind kind_in, Group* group_in)
    : kind(kind_in), group(group_in), token(SequenceToken::Create()) {}
PoolSequence::~PoolSequence() = default;

namespace {

constexpr int64_t kMaxWaitMicroseconds = int64_t{24} * 3600 * 1000 * 1000;

bool LaterThan(const PendingTask& a, const PendingTask& b) {
  if (a.delayed_run_time != b.delayed_run_time)
    return a.delayed_run_time > b.delayed_run_time;
  return a.sequence_num > b.sequence_num;
}

// A sequenced runner of the pool; also carries each parallel task, which
// gets a sequence of its own.
class PooledSequencedTaskRunner : public SequencedTaskRunner {
 public:
  PooledSequencedTaskRunner(scoped_refptr<PoolCore> core,
                            PoolSequence::Kind kind,
                            PoolSequence::Group* group)
      : core_(std::move(core)), sequence_(kind, group) {}

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override {
    return core_->PostTask(this, &sequence_, from_here, std::move(task), delay);
  }
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override {
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  bool RunsTasksInCurrentSequence() const override {
    return SequenceToken::GetForCurrentThread() == sequence_.token;
  }

 private:
  ~PooledSequencedTaskRunner() override = default;
  const scoped_refptr<PoolCore> core_;
  PoolSequence sequence_;
};

class PooledSingleThreadTaskRunner : public SingleThreadTaskRunner {
 public:
  PooledSingleThreadTaskRunner(scoped_refptr<PoolCore> core, PoolSequence::Group* group)
      : core_(std::move(core)), sequence_(PoolSequence::Kind::kSingleThread, group) {}

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override {
    return core_->PostTask(this, &sequence_, from_here, std::move(task), delay);
  }
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override {
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  bool RunsTasksInCurrentSequence() const override {
    return SequenceToken::GetForCurrentThread() == sequence_.token;
  }

 private:
  ~PooledSingleThreadTaskRunner() override = default;
  const scoped_refptr<PoolCore> core_;
  PoolSequence sequence_;
};

class PooledParallelTaskRunner : public TaskRunner {
 public:
  PooledParallelTaskRunner(scoped_refptr<PoolCore> core, PoolSequence::Group* group)
      : core_(std::move(core)), group_(group) {}

  bool PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) override {
    auto carrier = MakeRefCounted<PooledSequencedTaskRunner>(core_, PoolSequence::Kind::kParallel,
                                                             group_);
    return carrier->PostDelayedTask(from_here, std::move(task), delay);
  }

 private:
  ~PooledParallelTaskRunner() override = default;
  const scoped_refptr<PoolCore> core_;
  PoolSequence::Group* const group_;
};

}  // namespace

class PoolCore::Worker : public PlatformThread::Delegate {
 public:
  Worker(PoolCore* core, PoolSequence::Group* group, const char* name)
      : core_(core), group_(group), name_(name) {}
  ~Worker() override = default;

  void ThreadMain() override {
    PlatformThread::SetName(name_);
    core_->WorkerMain(group_);
  }

  PlatformThreadHandle handle;

 private:
  PoolCore* const core_;
  PoolSequence::Group* const group_;
  const char* const name_;
};

PoolCore::PoolCore() {
  std::lock_guard<std::mutex> guard(mutex_);
  general_group_ = NewGroupLocked(nullptr);
}

size_t PoolCore::num_workers() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return num_workers_;
}

PoolCore::~PoolCore() {
  DCHECK(workers_.empty()) << "a started PoolCore must be shut down before it is released";
}

PoolSequence::Group* PoolCore::NewGroupLocked(const char*) {
  groups_.push_back(std::make_unique<PoolSequence::Group>());
  return groups_.back().get();
}

void PoolCore::StartWorkerLocked(PoolSequence::Group* group, const char* thread_name) {
  auto worker = std::make_unique<Worker>(this, group, thread_name);
  CHECK(PlatformThread::Create(0, worker.get(), &worker->handle))
      << "could not start a thread-pool worker";
  workers_.push_back(std::move(worker));
}

void PoolCore::Start(size_t num_workers) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (started_ || shutdown_)
    return;
  started_ = true;
  num_workers_ = std::max<size_t>(1, num_workers);
  for (size_t i = 0; i < num_workers_; ++i)
    StartWorkerLocked(general_group_, "ThreadPoolForegroundWorker");
  for (auto& [group, name] : unstarted_)
    StartWorkerLocked(group, name);
  unstarted_.clear();
}

void PoolCore::Shutdown() {
  std::vector<PendingTask> dropped;
  std::vector<scoped_refptr<TaskRunner>> released;
  std::vector<std::unique_ptr<Worker>> workers;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (shutdown_)
      return;
    shutdown_ = true;
    for (auto& group : groups_) {
      for (ReadyEntry& entry : group->ready) {
        for (PendingTask& task : entry.sequence->tasks)
          dropped.push_back(std::move(task));
        entry.sequence->tasks.clear();
        entry.sequence->scheduled = false;
        released.push_back(std::move(entry.owner));
      }
      group->ready.clear();
      group->cv.notify_all();
    }
    for (DelayedEntry& entry : delayed_) {
      dropped.push_back(std::move(entry.task));
      released.push_back(std::move(entry.owner));
    }
    delayed_.clear();
    workers.swap(workers_);
    idle_cv_.notify_all();
  }
  for (auto& worker : workers) {
    PlatformThread::Join(worker->handle);
  }
  // Destroyed after the lock: a task's destructor may post (and be refused).
  dropped.clear();
  released.clear();
}

bool PoolCore::IsShutdown() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shutdown_;
}

scoped_refptr<TaskRunner> PoolCore::CreateTaskRunner() {
  return MakeRefCounted<PooledParallelTaskRunner>(this, general_group_);
}

scoped_refptr<SequencedTaskRunner> PoolCore::CreateSequencedTaskRunner() {
  return MakeRefCounted<PooledSequencedTaskRunner>(this, PoolSequence::Kind::kSequenced,
                                                   general_group_);
}

scoped_refptr<SingleThreadTaskRunner> PoolCore::CreateSingleThreadTaskRunner(
    SingleThreadTaskRunnerThreadMode mode) {
  PoolSequence::Group* group;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (mode == SingleThreadTaskRunnerThreadMode::SHARED && shared_single_thread_group_) {
      group = shared_single_thread_group_;
    } else {
      const char* name = mode == SingleThreadTaskRunnerThreadMode::SHARED
                             ? "ThreadPoolSingleThreadShared"
                             : "ThreadPoolSingleThreadDedicated";
      // A dedicated thread lives until the pool shuts down.
      group = NewGroupLocked(name);
      if (mode == SingleThreadTaskRunnerThreadMode::SHARED)
        shared_single_thread_group_ = group;
      if (started_ && !shutdown_)
        StartWorkerLocked(group, name);
      else if (!shutdown_)
        unstarted_.emplace_back(group, name);
    }
  }
  return MakeRefCounted<PooledSingleThreadTaskRunner>(this, group);
}

bool PoolCore::PostTask(scoped_refptr<TaskRunner> owner,
                        PoolSequence* sequence,
                        const Location& from_here,
                        OnceClosure task,
                        TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  // Declared before the lock so a refused task dies after unlocking.
  PendingTask pending(from_here, std::move(task), TimeTicks(), TimeTicks(), true);
  std::lock_guard<std::mutex> guard(mutex_);
  if (shutdown_)
    return false;
  pending.queue_time = TimeTicks::Now();
  pending.sequence_num = NextTaskSequenceNumber();
  if (delay.is_positive()) {
    pending.delayed_run_time = pending.queue_time + delay;
    delayed_.push_back(DelayedEntry{std::move(pending), std::move(owner), sequence});
    std::push_heap(delayed_.begin(), delayed_.end(),
                   [](const DelayedEntry& a, const DelayedEntry& b) {
                     return LaterThan(a.task, b.task);
                   });
    // A worker may need to wait less long now.
    general_group_->cv.notify_one();
    return true;
  }
  EnqueueLocked(std::move(owner), sequence, std::move(pending));
  return true;
}

void PoolCore::EnqueueLocked(scoped_refptr<TaskRunner> owner,
                             PoolSequence* sequence,
                             PendingTask task) {
  sequence->tasks.push_back(std::move(task));
  ++pending_work_;
  if (!sequence->scheduled) {
    sequence->scheduled = true;
    sequence->group->ready.push_back(ReadyEntry{std::move(owner), sequence});
    sequence->group->cv.notify_one();
  }
}

void PoolCore::PopDelayedLocked(DelayedEntry* out) {
  std::pop_heap(delayed_.begin(), delayed_.end(),
                [](const DelayedEntry& a, const DelayedEntry& b) {
                  return LaterThan(a.task, b.task);
                });
  *out = std::move(delayed_.back());
  delayed_.pop_back();
}

void PoolCore::PromoteDueLocked(TimeTicks now) {
  while (!delayed_.empty() && delayed_.front().task.delayed_run_time <= now) {
    DelayedEntry entry{PendingTask(), nullptr, nullptr};
    PopDelayedLocked(&entry);
    EnqueueLocked(std::move(entry.owner), entry.sequence, std::move(entry.task));
  }
}

void PoolCore::SetExternallyDriven(bool externally_driven) {
  std::lock_guard<std::mutex> guard(mutex_);
  externally_driven_ = externally_driven;
  for (auto& group : groups_)
    group->cv.notify_all();
}

std::optional<DelayedTaskKey> PoolCore::NextDelayedTask() const {
  std::lock_guard<std::mutex> guard(mutex_);
  if (delayed_.empty())
    return std::nullopt;
  return DelayedTaskKey{delayed_.front().task.delayed_run_time, delayed_.front().task.sequence_num};
}

bool PoolCore::PromoteNextDelayedTask() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (delayed_.empty())
    return false;
  DelayedEntry entry{PendingTask(), nullptr, nullptr};
  PopDelayedLocked(&entry);
  EnqueueLocked(std::move(entry.owner), entry.sequence, std::move(entry.task));
  return true;
}

bool PoolCore::IsIdle() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return pending_work_ == 0;
}

void PoolCore::SetHold(bool hold) {
  std::lock_guard<std::mutex> guard(mutex_);
  hold_ = hold;
  if (!hold_) {
    for (auto& group : groups_)
      group->cv.notify_all();
  }
}

void PoolCore::SetIdleObserver(std::function<void()> observer) {
  std::lock_guard<std::mutex> guard(mutex_);
  idle_observer_ = std::move(observer);
}

void PoolCore::FlushForTesting() {
  std::unique_lock<std::mutex> lock(mutex_);
  CHECK(!hold_) << "FlushForTesting on a held pool would never return";
  idle_cv_.wait(lock, [this] { return pending_work_ == 0 || shutdown_; });
}

void PoolCore::WorkerMain(PoolSequence::Group* group) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!shutdown_) {
    if (!externally_driven_)
      PromoteDueLocked(TimeTicks::Now());
    if (!hold_ && !group->ready.empty()) {
      ReadyEntry entry = std::move(group->ready.front());
      group->ready.pop_front();
      PoolSequence* sequence = entry.sequence;
      PendingTask task = std::move(sequence->tasks.front());
      sequence->tasks.pop_front();
      lock.unlock();
      {
        ScopedSetSequenceTokenForCurrentThread scoped_token(sequence->token);
        std::optional<SequencedTaskRunner::CurrentDefaultHandle> sequenced_handle;
        std::optional<SingleThreadTaskRunner::CurrentDefaultHandle> single_thread_handle;
        if (sequence->kind == PoolSequence::Kind::kSequenced) {
          sequenced_handle.emplace(
              scoped_refptr<SequencedTaskRunner>(static_cast<SequencedTaskRunner*>(entry.owner.get())));
        } else if (sequence->kind == PoolSequence::Kind::kSingleThread) {
          single_thread_handle.emplace(scoped_refptr<SingleThreadTaskRunner>(
              static_cast<SingleThreadTaskRunner*>(entry.owner.get())));
        }
        std::move(task.task).Run();
        task = PendingTask();  // Destroy the task's state inside its sequence.
      }
      std::vector<PendingTask> dropped;
      lock.lock();
      --pending_work_;
      if (shutdown_) {
        for (PendingTask& rest : sequence->tasks)
          dropped.push_back(std::move(rest));
        sequence->tasks.clear();
        sequence->scheduled = false;
      } else if (!sequence->tasks.empty()) {
        // This worker loops back for it (or for an older ready sequence).
        group->ready.push_back(std::move(entry));
      } else {
        sequence->scheduled = false;
      }
      if (pending_work_ == 0) {
        idle_cv_.notify_all();
        if (idle_observer_)
          idle_observer_();
      }
      if (entry.owner || !dropped.empty()) {
        // Releasing the runner may delete it; never under the lock.
        lock.unlock();
        dropped.clear();
        entry.owner = nullptr;
        lock.lock();
      }
      continue;
    }
    if (!externally_driven_ && !delayed_.empty()) {
      const TimeDelta delay = delayed_.front().task.delayed_run_time - TimeTicks::Now();
      if (delay.is_positive()) {
        group->cv.wait_for(lock, std::chrono::microseconds(
                                     std::min(delay.InMicroseconds(), kMaxWaitMicroseconds)));
      }
      continue;
    }
    group->cv.wait(lock);
  }
}

}  // namespace internal
}  // namespace base
