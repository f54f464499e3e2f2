#ifndef BASE_TEST_NULL_TASK_RUNNER_H_
#define BASE_TEST_NULL_TASK_RUNNER_H_

#include "base/task/single_thread_task_runner.h"

namespace base {

// Refuses every task (posting returns false and destroys it) and claims to
// run on every sequence.
class NullTaskRunner : public SingleThreadTaskRunner {
 public:
  NullTaskRunner() = default;
  NullTaskRunner(const NullTaskRunner&) = delete;
  NullTaskRunner& operator=(const NullTaskRunner&) = delete;

  bool PostDelayedTask(const Location&, OnceClosure, TimeDelta) override { return false; }
  bool PostNonNestableDelayedTask(const Location&, OnceClosure, TimeDelta) override {
    return false;
  }
  bool RunsTasksInCurrentSequence() const override { return true; }

 private:
  ~NullTaskRunner() override = default;
};

}  // namespace base

#endif  // BASE_TEST_NULL_TASK_RUNNER_H_
