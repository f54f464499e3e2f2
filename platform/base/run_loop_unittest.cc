/*
 * Checks when loops stop, which tasks they run while nested, and that quit closures work early,
 * late and from other threads. Tasks append numbers to a shared vector, whose order shows what ran
 * and when.
 */
#include "base/run_loop.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"

namespace base {
namespace {

class RunLoopTest : public testing::Test {
 protected:
  void Post(OnceClosure task) { runner_->PostTask(FROM_HERE, std::move(task)); }

  // Declared before the runner, which is obtained from it during member initialisation.
  test::SingleThreadTaskEnvironment env_;
  scoped_refptr<SingleThreadTaskRunner> runner_ = env_.GetMainThreadTaskRunner();
  std::vector<int> order_;
};

TEST_F(RunLoopTest, QuitStopsAfterTheCurrentTaskQuitWhenIdleDrainsFirst) {
  RunLoop quit_loop;
  Post(BindLambdaForTesting([&] { order_.push_back(1); }));
  Post(BindLambdaForTesting([&] {
    order_.push_back(2);
    quit_loop.Quit();
  }));
  Post(BindLambdaForTesting([&] { order_.push_back(3); }));
  quit_loop.Run();
  EXPECT_EQ(order_, (std::vector<int>{1, 2}));
  EXPECT_TRUE(quit_loop.AnyQuitCalled());

  // Task 3 is still queued from the first loop, so this one runs it first. Task 4 is posted after
  // the quit request and still runs, because the queue is not yet empty.
  RunLoop idle_loop;
  Post(BindLambdaForTesting([&] {
    idle_loop.QuitWhenIdle();
    Post(BindLambdaForTesting([&] { order_.push_back(4); }));
  }));
  idle_loop.Run();
  EXPECT_EQ(order_, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RunLoopTest, QuitBeforeRunReturnsAtOnceAndClosuresOutliveTheLoop) {
  RepeatingClosure quit;
  {
    RunLoop loop;
    EXPECT_FALSE(loop.AnyQuitCalled());
    quit = loop.QuitClosure();
    quit.Run();
    loop.Run();  // Returns without running anything.
    EXPECT_FALSE(loop.running());
  }
  quit.Run();  // The loop is gone; nothing happens.

  RunLoop idle;
  // Unlike Quit(), an early idle quit still lets the posted task run.
  idle.QuitWhenIdleClosure().Run();
  Post(BindLambdaForTesting([&] { order_.push_back(1); }));
  idle.Run();
  EXPECT_EQ(order_, std::vector<int>{1});
}

TEST_F(RunLoopTest, QuitClosureWorksFromAnotherThread) {
  RunLoop loop;
  // Either order works: a quit before Run() is remembered, and one during it wakes the loop.
  std::thread other([quit = loop.QuitClosure()] { quit.Run(); });
  loop.Run();
  other.join();
  EXPECT_TRUE(loop.AnyQuitCalled());
}

TEST_F(RunLoopTest, NestedLoopsRunTasksOnlyWhenAllowed) {
  RunLoop outer;
  Post(BindLambdaForTesting([&] {
    EXPECT_TRUE(RunLoop::IsRunningOnCurrentThread());
    EXPECT_FALSE(RunLoop::IsNestedOnCurrentThread());
    RunLoop nested(RunLoop::Type::kNestableTasksAllowed);
    runner_->PostNonNestableTask(FROM_HERE, BindLambdaForTesting([&] { order_.push_back(3); }));
    Post(BindLambdaForTesting([&] {
      EXPECT_TRUE(RunLoop::IsNestedOnCurrentThread());
      order_.push_back(1);
      nested.QuitWhenIdle();
    }));
    nested.Run();
    order_.push_back(2);  // The non-nestable task waited for the outer loop.

    // A default-type nested loop runs no task at all.
    RunLoop plain;
    bool ran = false;
    Post(BindLambdaForTesting([&] { ran = true; }));
    plain.QuitWhenIdle();
    plain.Run();
    EXPECT_FALSE(ran);
    // An idle quit, unlike an immediate one, leaves the outer loop time to run the held-back task
    // that appends 3.
    Post(outer.QuitWhenIdleClosure());
  }));
  outer.Run();
  EXPECT_EQ(order_, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(RunLoop::IsRunningOnCurrentThread());
}

// No task environment exists here, so the constructor's check fails with a message that names one.
TEST(RunLoopDeathTest, NeedsAThreadThatRunsTasks) {
  EXPECT_DEATH(RunLoop(), "TaskEnvironment");
}

}  // namespace
}  // namespace base
