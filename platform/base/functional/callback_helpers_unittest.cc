#include "base/functional/callback_helpers.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace base {
namespace {

OnceClosure Increment(int* counter) {
  return BindOnce([](int* c) { ++*c; }, counter);
}

TEST(CallbackHelpersTest, IsBaseCallback) {
  static_assert(IsBaseCallback<OnceClosure>::value);
  static_assert(IsBaseCallback<const RepeatingCallback<int(int)>&>::value);
  static_assert(!IsBaseCallback<void (*)()>::value);
  static_assert(!IsBaseCallbackV<std::string>);
}

TEST(CallbackHelpersTest, DoNothingAndNullCallbackFitAnyCallbackType) {
  OnceClosure a = DoNothing();
  OnceCallback<void(int, const std::string&)> b = DoNothing();
  RepeatingCallback<void(std::unique_ptr<int>)> c = DoNothing();
  std::move(a).Run();
  std::move(b).Run(1, "x");
  c.Run(std::make_unique<int>(1));
  c.Run(nullptr);
  DoNothingAs<void(int)>().Run(3);

  OnceCallback<int(int)> d = NullCallback();
  RepeatingClosure e = NullCallback();
  EXPECT_TRUE(d.is_null());
  EXPECT_TRUE(e.is_null());
}

TEST(CallbackHelpersTest, SplitOnceCallbackRunsTheOriginalOnce) {
  for (bool run_first : {true, false}) {
    SCOPED_TRACE(run_first);
    int sum = 0;
    auto [first, second] = SplitOnceCallback(
        BindOnce([](int* s, int v) { *s += v; }, &sum));
    EXPECT_FALSE(first.is_null());
    EXPECT_FALSE(second.is_null());
    std::move(run_first ? first : second).Run(5);
    EXPECT_EQ(5, sum);
  }

  auto [null_a, null_b] = SplitOnceCallback(OnceCallback<void(int)>());
  EXPECT_TRUE(null_a.is_null());
  EXPECT_TRUE(null_b.is_null());

  // Results pass through.
  auto [x, y] = SplitOnceCallback(BindOnce([](int v) { return v + 1; }));
  EXPECT_EQ(2, std::move(y).Run(1));
}

TEST(CallbackHelpersDeathTest, SplitOnceCallbackSecondRunFails) {
  auto [first, second] = SplitOnceCallback(BindOnce([] {}));
  std::move(first).Run();
  EXPECT_DEATH(std::move(second).Run(), "both halves");
}

TEST(ScopedClosureRunnerTest, RunsOnDestruction) {
  int count = 0;
  {
    ScopedClosureRunner runner(Increment(&count));
    EXPECT_TRUE(runner);
    EXPECT_EQ(0, count);
  }
  EXPECT_EQ(1, count);

  // An empty runner (default or from a null closure) does nothing.
  { ScopedClosureRunner empty; }
  { ScopedClosureRunner from_null((OnceClosure())); }
  EXPECT_EQ(1, count);
}

TEST(ScopedClosureRunnerTest, RunAndResetReleaseAndReplace) {
  int count = 0;
  ScopedClosureRunner runner(Increment(&count));
  runner.RunAndReset();
  EXPECT_EQ(1, count);
  EXPECT_FALSE(runner);
  runner.RunAndReset();  // Nothing left to run.
  EXPECT_EQ(1, count);

  int replaced = 0;
  runner.ReplaceClosure(Increment(&replaced));
  runner.ReplaceClosure(Increment(&count));  // Drops the first one unrun.
  OnceClosure released = runner.Release();
  EXPECT_FALSE(runner);
  runner.RunAndReset();
  EXPECT_EQ(1, count);
  std::move(released).Run();
  EXPECT_EQ(2, count);
  EXPECT_EQ(0, replaced);
}

TEST(ScopedClosureRunnerTest, MoveTransfersAndAssignmentRunsTheOldClosure) {
  int first = 0;
  int second = 0;
  {
    ScopedClosureRunner a(Increment(&first));
    ScopedClosureRunner b(std::move(a));
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(b);
    ScopedClosureRunner c(Increment(&second));
    c = std::move(b);  // Runs c's closure now, takes b's.
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, second);
  }
  EXPECT_EQ(1, first);
  EXPECT_EQ(1, second);
}

TEST(ScopedClosureRunnerTest, ClosureMayDestroyOrReuseTheRunner) {
  // The runner is already empty when its closure runs.
  int count = 0;
  auto runner = std::make_unique<ScopedClosureRunner>();
  *runner = ScopedClosureRunner(BindOnce(
      [](std::unique_ptr<ScopedClosureRunner>* r, int* c) {
        EXPECT_FALSE(**r);
        ++*c;
      },
      &runner, &count));
  runner->RunAndReset();
  EXPECT_EQ(1, count);
  runner.reset();
  EXPECT_EQ(1, count);
}

}  // namespace
}  // namespace base
