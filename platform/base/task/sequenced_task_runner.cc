/*
 * Tracks the current default runners of each thread and supplies the parts of the task runner
 * classes that build on their virtual post calls. Each handle remembers the one it replaced, so a
 * thread's handles form a stack with its top in a thread_local pointer. They must be destroyed in
 * reverse order, on the thread that made them. Deleting and releasing on a sequence share one
 * helper that posts a non-nestable task.
 */
#include "base/task/sequenced_task_runner.h"

#include "base/check.h"
#include "base/check_op.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

namespace {
thread_local SequencedTaskRunner::CurrentDefaultHandle* g_sequenced_handle = nullptr;
thread_local SingleThreadTaskRunner::CurrentDefaultHandle* g_single_thread_handle = nullptr;
}  // namespace

SequencedTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)), previous_(g_sequenced_handle) {
  CHECK(task_runner_);
  g_sequenced_handle = this;
}

SequencedTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  DCHECK_EQ(g_sequenced_handle, this) << "CurrentDefaultHandles must nest";
  // With A installed and then B, destroying B makes A current again.
  g_sequenced_handle = previous_;
}

bool SequencedTaskRunner::PostNonNestableTask(const Location& from_here, OnceClosure task) {
  return PostNonNestableDelayedTask(from_here, std::move(task), TimeDelta());
}

bool SequencedTaskRunner::PostDelayedTaskAt(const Location& from_here,
                                            OnceClosure task,
                                            TimeTicks delayed_run_time,
                                            subtle::DelayPolicy) {
  TimeDelta delay =
      delayed_run_time.is_null() ? TimeDelta() : delayed_run_time - TimeTicks::Now();
  // A run time already past yields a negative delay, passed on unchanged, so PostDelayedTask()
  // implementations must accept one.
  return PostDelayedTask(from_here, std::move(task), delay);
}

bool SequencedTaskRunner::DeleteOrReleaseSoonInternal(const Location& from_here,
                                                      void (*deleter)(const void*),
                                                      const void* object) {
  // Null counts as success and posts nothing.
  if (!object)
    return true;
  // The task holds a raw pointer: if it is dropped unrun the object leaks,
  // which beats destroying it on a sequence that does not own it.
  return PostNonNestableTask(from_here, BindOnce(deleter, object));
}

// static
const scoped_refptr<SequencedTaskRunner>& SequencedTaskRunner::GetCurrentDefault() {
  CHECK(g_sequenced_handle)
      << "no current default SequencedTaskRunner on this thread (use a TaskEnvironment, a "
         "base::Thread or a thread pool sequence)";
  // The reference points into the current handle, so a caller that needs the runner beyond the
  // handle's lifetime must copy the scoped_refptr.
  return g_sequenced_handle->task_runner_;
}

// static
bool SequencedTaskRunner::HasCurrentDefault() {
  return g_sequenced_handle != nullptr;
}

OnTaskRunnerDeleter::OnTaskRunnerDeleter(scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {}
OnTaskRunnerDeleter::~OnTaskRunnerDeleter() = default;
// A std::unique_ptr moves its deleter along with its pointer, so the runner follows the object to
// its new owner.
OnTaskRunnerDeleter::OnTaskRunnerDeleter(OnTaskRunnerDeleter&&) = default;
OnTaskRunnerDeleter& OnTaskRunnerDeleter::operator=(OnTaskRunnerDeleter&&) = default;

// The parameter is moved into task_runner_, so sequenced_handle_ is built from the member instead.
SingleThreadTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SingleThreadTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)),
      previous_(g_single_thread_handle),
      sequenced_handle_(task_runner_) {
  g_single_thread_handle = this;
}

SingleThreadTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  DCHECK_EQ(g_single_thread_handle, this) << "CurrentDefaultHandles must nest";
  g_single_thread_handle = previous_;
}

// static
const scoped_refptr<SingleThreadTaskRunner>& SingleThreadTaskRunner::GetCurrentDefault() {
  CHECK(g_single_thread_handle)
      << "no current default SingleThreadTaskRunner on this thread (use a TaskEnvironment or a "
         "base::Thread)";
  return g_single_thread_handle->task_runner_;
}

// static
bool SingleThreadTaskRunner::HasCurrentDefault() {
  return g_single_thread_handle != nullptr;
}

}  // namespace base
