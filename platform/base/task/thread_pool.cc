#include "base/task/thread_pool.h"

#include "base/task/thread_pool/pool_core.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {

// static
bool ThreadPool::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), TimeDelta());
}

// static
bool ThreadPool::PostTask(const Location& from_here, const TaskTraits& traits, OnceClosure task) {
  return PostDelayedTask(from_here, traits, std::move(task), TimeDelta());
}

// static
bool ThreadPool::PostDelayedTask(const Location& from_here, OnceClosure task, TimeDelta delay) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), delay);
}

// static
bool ThreadPool::PostDelayedTask(const Location& from_here,
                                 const TaskTraits& traits,
                                 OnceClosure task,
                                 TimeDelta delay) {
  return CreateTaskRunner(traits)->PostDelayedTask(from_here, std::move(task), delay);
}

// static
bool ThreadPool::PostTaskAndReply(const Location& from_here, OnceClosure task, OnceClosure reply) {
  return PostTaskAndReply(from_here, TaskTraits(), std::move(task), std::move(reply));
}

// static
bool ThreadPool::PostTaskAndReply(const Location& from_here,
                                  const TaskTraits& traits,
                                  OnceClosure task,
                                  OnceClosure reply) {
  return CreateTaskRunner(traits)->PostTaskAndReply(from_here, std::move(task), std::move(reply));
}

// static
scoped_refptr<TaskRunner> ThreadPool::CreateTaskRunner(const TaskTraits&) {
  return ThreadPoolInstance::GetCoreForPosting()->CreateTaskRunner();
}

// static
scoped_refptr<SequencedTaskRunner> ThreadPool::CreateSequencedTaskRunner(const TaskTraits&) {
  return ThreadPoolInstance::GetCoreForPosting()->CreateSequencedTaskRunner();
}

// static
scoped_refptr<SingleThreadTaskRunner> ThreadPool::CreateSingleThreadTaskRunner(
    const TaskTraits&,
    SingleThreadTaskRunnerThreadMode thread_mode) {
  return ThreadPoolInstance::GetCoreForPosting()->CreateSingleThreadTaskRunner(thread_mode);
}

#if defined(_WIN32)
// static
scoped_refptr<SingleThreadTaskRunner> ThreadPool::CreateCOMSTATaskRunner(
    const TaskTraits& traits,
    SingleThreadTaskRunnerThreadMode thread_mode) {
  // The apartment is entered by the Windows half of the pool thread start-up;
  // until it exists this is a plain single-thread runner.
  return CreateSingleThreadTaskRunner(traits, thread_mode);
}
#endif

}  // namespace base
