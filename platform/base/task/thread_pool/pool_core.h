#ifndef BASE_TASK_THREAD_POOL_POOL_CORE_H_
#define BASE_TASK_THREAD_POOL_POOL_CORE_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/base_export.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_token.h"
#include "base/task/internal/task_queue.h"
#include "base/task/single_thread_task_runner_thread_mode.h"
#include "base/task/task_runner.h"

namespace base {

class SequencedTaskRunner;
class SingleThreadTaskRunner;

namespace internal {

class PoolCore;

// The queue of one pool sequence. Owned by its task runner; guarded by the
// core's lock.
struct BASE_EXPORT PoolSequence {
  enum class Kind { kParallel, kSequenced, kSingleThread };
  struct Group;

  PoolSequence(Kind kind, Group* group);
  ~PoolSequence();

  const Kind kind;
  Group* const group;
  const SequenceToken token;
  std::deque<PendingTask> tasks;
  // In its group's ready list or running.
  bool scheduled = false;
};

// The workers and queues behind one ThreadPoolInstance.
//
// Immediate tasks go to their sequence; a sequence with tasks sits once in
// its group's ready list, so its tasks never run concurrently and run in
// order. Delayed tasks wait in one pool-wide heap on (run time, posting
// order). Normally workers move due tasks to their sequences themselves;
// when driven externally (a mock-time TaskEnvironment) only
// PromoteNextDelayedTask() does, one task at a time.
class BASE_EXPORT PoolCore : public RefCountedThreadSafe<PoolCore> {
 public:
  PoolCore();
  PoolCore(const PoolCore&) = delete;
  PoolCore& operator=(const PoolCore&) = delete;

  // Starts `num_workers` general workers (at least one) and the threads of
  // single-thread runners made so far.
  void Start(size_t num_workers);
  // Refuses new tasks, destroys the queued ones and joins every worker after
  // its current task. Idempotent. Must not run on a worker.
  void Shutdown();
  bool IsShutdown() const;

  scoped_refptr<TaskRunner> CreateTaskRunner();
  scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner();
  scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunner(
      SingleThreadTaskRunnerThreadMode mode);

  // `owner` is the runner holding `sequence`; kept alive while tasks wait.
  bool PostTask(scoped_refptr<TaskRunner> owner,
                PoolSequence* sequence,
                const Location& from_here,
                OnceClosure task,
                TimeDelta delay);

  // For a driver of mock time.
  void SetExternallyDriven(bool externally_driven);
  std::optional<DelayedTaskKey> NextDelayedTask() const;
  bool PromoteNextDelayedTask();
  // No task ready or running (delayed tasks do not count).
  bool IsIdle() const;
  // While held, workers start no task (ThreadPoolExecutionMode::QUEUED).
  void SetHold(bool hold);
  // Runs on a worker, with the pool's lock held, each time the pool goes
  // idle; it must not call into the pool.
  void SetIdleObserver(std::function<void()> observer);
  // Blocks until idle.
  void FlushForTesting();
  size_t num_workers() const;

 public:
  // Implementation detail, shared with the worker groups.
  struct ReadyEntry {
    scoped_refptr<TaskRunner> owner;
    PoolSequence* sequence;
  };

 private:
  friend class RefCountedThreadSafe<PoolCore>;
  class Worker;
  struct DelayedEntry {
    PendingTask task;
    scoped_refptr<TaskRunner> owner;
    PoolSequence* sequence;
  };

  ~PoolCore();

  PoolSequence::Group* NewGroupLocked(const char* thread_name);
  void StartWorkerLocked(PoolSequence::Group* group, const char* thread_name);
  void EnqueueLocked(scoped_refptr<TaskRunner> owner, PoolSequence* sequence, PendingTask task);
  void PromoteDueLocked(TimeTicks now);
  void PopDelayedLocked(DelayedEntry* out);
  void WorkerMain(PoolSequence::Group* group);

  size_t num_workers_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable idle_cv_;
  bool started_ = false;
  bool shutdown_ = false;
  bool externally_driven_ = false;
  bool hold_ = false;
  size_t pending_work_ = 0;
  std::function<void()> idle_observer_;
  std::vector<std::unique_ptr<PoolSequence::Group>> groups_;
  PoolSequence::Group* general_group_ = nullptr;
  PoolSequence::Group* shared_single_thread_group_ = nullptr;
  std::vector<DelayedEntry> delayed_;  // Min-heap.
  std::vector<std::unique_ptr<Worker>> workers_;
  // Workers whose thread is not yet created (before Start()).
  std::vector<std::pair<PoolSequence::Group*, const char*>> unstarted_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_POOL_CORE_H_
