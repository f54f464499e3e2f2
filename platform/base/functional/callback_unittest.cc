#include "base/functional/callback.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"

namespace base {
namespace {

TEST(CallbackTest, OnceCallbackRunsOnceAndIsNullAfter) {
  int runs = 0;
  OnceCallback<int(int)> cb = BindOnce([](int* r, int v) { return ++*r + v; }, &runs);
  EXPECT_FALSE(cb.is_null());
  EXPECT_TRUE(cb);
  EXPECT_NE(cb, nullptr);
  EXPECT_EQ(11, std::move(cb).Run(10));
  EXPECT_EQ(1, runs);
  EXPECT_TRUE(cb.is_null());  // NOLINT(bugprone-use-after-move): null by contract.
  EXPECT_EQ(cb, nullptr);

  // Moving transfers the state; Reset drops it.
  OnceClosure a = BindOnce([](int* r) { ++*r; }, &runs);
  OnceClosure b = std::move(a);
  EXPECT_TRUE(a.is_null());  // NOLINT(bugprone-use-after-move)
  b.Reset();
  EXPECT_TRUE(b.is_null());
  EXPECT_EQ(1, runs);
}

TEST(CallbackTest, BoundStateOutlivesTheRunEvenIfTheHolderDies) {
  // The functor destroys the object holding the callback while it runs.
  struct Holder {
    OnceClosure once;
    RepeatingClosure repeating;
  };
  auto holder = std::make_unique<Holder>();
  std::string seen;
  auto body = [](std::unique_ptr<Holder>* h, std::string* seen, const std::string& text) {
    h->reset();
    *seen += text;  // `text` lives in the bound state.
  };
  holder->once = BindOnce(body, &holder, &seen, std::string("once"));
  std::move(holder->once).Run();
  EXPECT_EQ("once", seen);

  holder = std::make_unique<Holder>();
  holder->repeating = BindRepeating(body, &holder, &seen, std::string("+rep"));
  holder->repeating.Run();
  EXPECT_EQ("once+rep", seen);
}

TEST(CallbackTest, RepeatingCallbackCopiesShareStateAndCompareEqual) {
  int runs = 0;
  RepeatingCallback<void()> cb = BindRepeating([](int* r) { ++*r; }, &runs);
  RepeatingCallback<void()> copy = cb;
  EXPECT_EQ(cb, copy);
  EXPECT_NE(cb, BindRepeating([](int* r) { ++*r; }, &runs));
  cb.Run();
  copy.Run();
  std::move(copy).Run();  // Consumes this copy only.
  EXPECT_TRUE(copy.is_null());  // NOLINT(bugprone-use-after-move)
  cb.Run();
  EXPECT_EQ(4, runs);

  // Converting to a OnceCallback shares the same state.
  OnceClosure once = cb;
  std::move(once).Run();
  EXPECT_EQ(5, runs);
  EXPECT_FALSE(cb.is_null());

  RepeatingClosure null_cb;
  EXPECT_EQ(null_cb, RepeatingClosure());
  EXPECT_EQ(null_cb, nullptr);
}

TEST(CallbackTest, NullCallbackIsCancelledAndNotMaybeValid) {
  OnceClosure once;
  RepeatingClosure repeating;
  EXPECT_TRUE(once.IsCancelled());
  EXPECT_FALSE(once.MaybeValid());
  EXPECT_TRUE(repeating.IsCancelled());
  EXPECT_FALSE(repeating.MaybeValid());

  OnceClosure live = BindOnce([] {});
  EXPECT_FALSE(live.IsCancelled());
  EXPECT_TRUE(live.MaybeValid());
}

TEST(CallbackTest, ThenChainsResults) {
  std::vector<std::string> log;
  OnceCallback<int(int)> twice = BindOnce([](int v) { return v * 2; });
  OnceCallback<std::string(int)> chain =
      std::move(twice).Then(BindOnce([](int v) { return std::to_string(v); }));
  EXPECT_TRUE(twice.is_null());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ("42", std::move(chain).Run(21));

  // void -> closure, in order.
  OnceClosure first = BindOnce([](std::vector<std::string>* l) { l->push_back("a"); }, &log);
  OnceClosure both =
      std::move(first).Then(BindOnce([](std::vector<std::string>* l) { l->push_back("b"); }, &log));
  std::move(both).Run();
  EXPECT_EQ(std::vector<std::string>({"a", "b"}), log);

  // Repeating chains stay repeating; a OnceCallback accepts a repeating next.
  RepeatingCallback<int(int)> inc = BindRepeating([](int v) { return v + 1; });
  RepeatingCallback<int(int)> inc2 = inc.Then(inc);
  EXPECT_EQ(3, inc2.Run(1));
  EXPECT_EQ(4, inc2.Run(2));
  EXPECT_FALSE(inc.is_null());
  OnceCallback<int(int)> once_then = BindOnce([](int v) { return v * 10; }).Then(inc);
  EXPECT_EQ(11, std::move(once_then).Run(1));
}

TEST(CallbackTest, ThenIsCancelledWhenEitherPartIs) {
  struct Target {
    void Run() {}
    WeakPtrFactory<Target> weak_factory{this};
  } target;
  OnceClosure chain =
      BindOnce([] {}).Then(BindOnce(&Target::Run, target.weak_factory.GetWeakPtr()));
  EXPECT_FALSE(chain.IsCancelled());
  target.weak_factory.InvalidateWeakPtrs();
  EXPECT_TRUE(chain.IsCancelled());
  EXPECT_FALSE(chain.MaybeValid());
}

TEST(CallbackDeathTest, RunningNullCallbackFails) {
  OnceClosure once;
  EXPECT_DEATH(std::move(once).Run(), "null OnceCallback");
  RepeatingCallback<int(int)> repeating;
  EXPECT_DEATH(repeating.Run(1), "null RepeatingCallback");
}

}  // namespace
}  // namespace base
