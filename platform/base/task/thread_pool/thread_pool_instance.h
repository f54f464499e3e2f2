#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/base_export.h"
#include "base/memory/scoped_refptr.h"

namespace base {

class ThreadPool;

namespace test {
class TaskEnvironment;
}

namespace internal {
class PoolCore;
}

// The process-wide thread pool behind base::ThreadPool. Tasks posted before
// Start() wait for it. Destroying the instance (through Set()) shuts it
// down: queued tasks are dropped, running ones finish, workers are joined.
class BASE_EXPORT ThreadPoolInstance {
 public:
  struct BASE_EXPORT InitParams {
    explicit InitParams(size_t max_num_foreground_threads_in);
    size_t max_num_foreground_threads;
  };

  explicit ThreadPoolInstance(std::string_view name);
  ThreadPoolInstance(const ThreadPoolInstance&) = delete;
  ThreadPoolInstance& operator=(const ThreadPoolInstance&) = delete;
  ~ThreadPoolInstance();

  // Creates the process-wide instance (there must be none), not started.
  static void Create(std::string_view name);
  // Creates and starts it with one worker per hardware thread (at least 2).
  static void CreateAndStartWithDefaultParams(std::string_view name);
  // Replaces the process-wide instance; the old one is shut down.
  static void Set(std::unique_ptr<ThreadPoolInstance> instance);
  static ThreadPoolInstance* Get();

  void Start(const InitParams& init_params);
  void StartWithDefaultParams();
  void Shutdown();
  // Waits until no task is ready or running (delayed tasks do not count).
  void FlushForTesting();
  void JoinForTesting();

  const std::string& name() const { return name_; }
  size_t GetMaxConcurrentNonBlockedTasksWithTraitsDeprecated() const;

  internal::PoolCore* core() const { return core_.get(); }

 private:
  friend class ThreadPool;
  friend class test::TaskEnvironment;
  static std::unique_ptr<ThreadPoolInstance> Take();
  // The current instance's core, creating and starting a default instance
  // if there is none.
  static scoped_refptr<internal::PoolCore> GetCoreForPosting();

  const std::string name_;
  const scoped_refptr<internal::PoolCore> core_;
  bool started_ = false;
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
