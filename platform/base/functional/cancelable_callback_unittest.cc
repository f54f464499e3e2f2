/*
 * Checks that callbacks handed out by a cancelable wrapper forward to the wrapped one only while
 * the wrapper still holds it. Each test lets Add accumulate into a local total, so the final sum
 * shows which runs took effect. Cancellation is reached in four ways: Cancel, Reset, destruction
 * of the wrapper, and running one of several once callbacks.
 */
#include "base/functional/cancelable_callback.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "base/functional/bind.h"

namespace base {
namespace {

void Add(int* total, int v) {
  *total += v;
}

TEST(CancelableCallbackTest, RepeatingForwardsUntilCancelled) {
  int total = 0;
  CancelableRepeatingCallback<void(int)> cancelable(BindRepeating(&Add, &total));
  EXPECT_FALSE(cancelable.IsCancelled());
  RepeatingCallback<void(int)> cb = cancelable.callback();
  cb.Run(1);
  cb.Run(2);
  EXPECT_EQ(3, total);
  EXPECT_FALSE(cb.IsCancelled());

  cancelable.Cancel();
  EXPECT_TRUE(cancelable.IsCancelled());
  EXPECT_TRUE(cb.IsCancelled());
  // Running a cancelled callback is allowed: its weak pointer is invalid, so the call is dropped
  // and total stays 3.
  cb.Run(10);
  EXPECT_EQ(3, total);
  EXPECT_TRUE(cancelable.callback().is_null());
}

TEST(CancelableCallbackTest, ResetCancelsOldCallbacksAndWrapsTheNewOne) {
  int total = 0;
  CancelableRepeatingClosure cancelable(BindRepeating(&Add, &total, 1));
  RepeatingClosure old_cb = cancelable.callback();
  cancelable.Reset(BindRepeating(&Add, &total, 100));
  RepeatingClosure new_cb = cancelable.callback();
  // This run adds nothing, because Reset invalidated the weak pointer before storing the new
  // callback; otherwise total would be 101.
  old_cb.Run();
  new_cb.Run();
  EXPECT_EQ(100, total);
}

TEST(CancelableCallbackTest, DestructionCancels) {
  int total = 0;
  OnceClosure cb;
  {
    CancelableOnceClosure cancelable(BindOnce(&Add, &total, 5));
    cb = cancelable.callback();
  }
  EXPECT_TRUE(cb.IsCancelled());
  std::move(cb).Run();
  EXPECT_EQ(0, total);
}

TEST(CancelableCallbackTest, OnceRunsAtMostOnceAcrossHandedOutCopies) {
  int total = 0;
  CancelableOnceCallback<void(int)> cancelable(BindOnce(&Add, &total));
  OnceCallback<void(int)> a = cancelable.callback();
  OnceCallback<void(int)> b = cancelable.callback();
  std::move(a).Run(4);
  EXPECT_EQ(4, total);
  EXPECT_TRUE(cancelable.IsCancelled());  // Nothing left to run.
  EXPECT_TRUE(b.IsCancelled());
  std::move(b).Run(4);
  EXPECT_EQ(4, total);

  CancelableOnceClosure empty;
  EXPECT_TRUE(empty.IsCancelled());
  EXPECT_TRUE(empty.callback().is_null());
}

}  // namespace
}  // namespace base
