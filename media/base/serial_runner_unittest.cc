/*
 * Exercises SerialRunner by pushing steps onto a Queue, handing it to Run with a completion
 * callback and checking what ran, in which order and in which task. Four of the tests let
 * callbacks append to log_, so a single vector comparison covers both order and absence. The
 * returned runner is held in a local because destroying it ends the series.
 */
#include "media/base/serial_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"

namespace media {
namespace {

class SerialRunnerTest : public testing::Test {
 protected:
  // A status step that logs its name and completes synchronously.
  SerialRunner::BoundStatusCB Step(std::string name, PipelineStatus status = PIPELINE_OK) {
    // The callback holds a raw pointer to log_, so it must run while the fixture is alive.
    return base::BindOnce(
        [](std::vector<std::string>* log, std::string name, PipelineStatus status,
           PipelineStatusCallback done) {
          log->push_back(name);
          std::move(done).Run(std::move(status));
        },
        &log_, std::move(name), std::move(status));
  }
  PipelineStatusCallback Done() {
    return base::BindOnce(
        [](std::vector<std::string>* log, PipelineStatus s) {
          log->push_back("done:" + PipelineStatusToString(s));
        },
        &log_);
  }

  base::test::SingleThreadTaskEnvironment env_;
  std::vector<std::string> log_;
};

TEST_F(SerialRunnerTest, EmptySeriesCompletesAfterRunReturns) {
  auto runner = SerialRunner::Run(SerialRunner::Queue(), Done());
  // Done must not be called from inside Run, even with nothing to do; it arrives in a later task,
  // when the caller already holds the runner.
  EXPECT_TRUE(log_.empty());
  env_.RunUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"done:PIPELINE_OK"}));
}

TEST_F(SerialRunnerTest, EachStepAfterTheFirstStartsInALaterTask) {
  SerialRunner::Queue q;
  q.Push(Step("a"));
  // Takes no completion callback, so the step counts as finished with success once it returns.
  q.Push(base::BindOnce([](std::vector<std::string>* log) { log->push_back("closure"); }, &log_));
  q.Push(base::BindOnce(
      [](std::vector<std::string>* log, base::OnceClosure done) {
        log->push_back("closure-taking");
        std::move(done).Run();
      },
      &log_));
  auto runner = SerialRunner::Run(std::move(q), Done());
  EXPECT_EQ(log_, (std::vector<std::string>{"a"}));  // the first runs inside Run
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "closure", "closure-taking", "done:PIPELINE_OK"}));
}

TEST_F(SerialRunnerTest, FirstErrorEndsTheSeries) {
  SerialRunner::Queue q;
  q.Push(Step("a"));
  q.Push(Step("b", PIPELINE_ERROR_DECODE));
  // Must stay out of the log: the status of b skips c and reaches Done unchanged.
  q.Push(Step("c"));
  auto runner = SerialRunner::Run(std::move(q), Done());
  env_.RunUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "done:PIPELINE_ERROR_DECODE"}));
}

TEST_F(SerialRunnerTest, DestroyingTheRunnerAbortsSilently) {
  PipelineStatusCallback in_flight;
  SerialRunner::Queue q;
  // Parks the completion callback instead of running it, which leaves the series in the middle of
  // its first step.
  q.Push(base::BindOnce([](PipelineStatusCallback* out,
                           PipelineStatusCallback done) { *out = std::move(done); },
                        &in_flight));
  q.Push(Step("never"));
  auto runner = SerialRunner::Run(std::move(q), Done());
  runner.reset();
  std::move(in_flight).Run(PIPELINE_OK);  // the step completes late
  env_.RunUntilIdle();
  EXPECT_TRUE(log_.empty());
}

TEST_F(SerialRunnerTest, StepsMayCompleteOnAnotherThread) {
  base::Thread other("other");
  ASSERT_TRUE(other.Start());
  SerialRunner::Queue q;
  for (int i = 0; i < 3; ++i) {
    q.Push(base::BindOnce(
        [](scoped_refptr<base::SingleThreadTaskRunner> other, PipelineStatusCallback done) {
          // Completes from the other thread; the runner has to bring the series back to its own
          // sequence before Done.
          other->PostTask(FROM_HERE, base::BindOnce(std::move(done), PipelineStatus(PIPELINE_OK)));
        },
        other.task_runner()));
  }
  // The completion depends on another thread, so draining idle tasks could return too early; the
  // loop waits for Done to quit it.
  base::RunLoop loop;
  auto runner = SerialRunner::Run(
      std::move(q), base::BindOnce(
                        [](base::OnceClosure quit, PipelineStatus s) {
                          EXPECT_TRUE(s.is_ok());
                          // The completion runs on the runner's sequence.
                          EXPECT_TRUE(base::SequencedTaskRunner::GetCurrentDefault()
                                          ->RunsTasksInCurrentSequence());
                          std::move(quit).Run();
                        },
                        loop.QuitClosure()));
  loop.Run();
  other.Stop();
}

}  // namespace
}  // namespace media
