/*
 * Tests events, locks, condition variables and one-way flags with real threads. Most cases are
 * built so that the result does not depend on which thread runs first, and the threads are joined
 * before the objects they use go out of scope.
 */
#include "base/synchronization/waitable_event.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/dcheck_is_on.h"
#include "base/synchronization/atomic_flag.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace base {
namespace {

using ResetPolicy = WaitableEvent::ResetPolicy;
using InitialState = WaitableEvent::InitialState;

TEST(WaitableEventTest, TimedWaitTimesOutAndSeesSignal) {
  WaitableEvent event;
  const TimeTicks start = TimeTicks::Now();
  EXPECT_FALSE(event.TimedWait(Milliseconds(5)));
  EXPECT_GE(TimeTicks::Now() - start, Milliseconds(5));
  // Zero and negative waits are plain polls: they return at once with the current state.
  EXPECT_FALSE(event.TimedWait(TimeDelta()));
  EXPECT_FALSE(event.TimedWait(Milliseconds(-3)));

  std::thread signaler([&] { event.Signal(); });
  // The maximum delta takes the untimed path. The signal may come before or after the wait starts,
  // and both orders must return true.
  EXPECT_TRUE(event.TimedWait(TimeDelta::Max()));
  signaler.join();
  // Manual reset: stays signaled.
  EXPECT_TRUE(event.TimedWait(TimeDelta()));
  event.Reset();
  EXPECT_FALSE(event.IsSignaled());
}

// A thread that reaches Wait() after the Signal() still passes, because a manual event stays
// signaled; no start-up handshake is needed.
TEST(WaitableEventTest, ManualResetReleasesEveryWaiter) {
  WaitableEvent event(ResetPolicy::MANUAL);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      event.Wait();
      ++released;
    });
  event.Signal();
  for (auto& t : waiters)
    t.join();
  EXPECT_EQ(released.load(), 4);
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_TRUE(event.IsSignaled());
}

TEST(WaitableEventTest, AutoResetReleasesOneWaiterPerSignal) {
  WaitableEvent event(ResetPolicy::AUTOMATIC);
  WaitableEvent done(ResetPolicy::AUTOMATIC);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      event.Wait();
      // Counted before done is signaled, so the main thread sees the new value once its wait
      // returns.
      ++released;
      done.Signal();
    });
  for (int i = 1; i <= 3; ++i) {
    event.Signal();
    // Keeps signals and waiters in step. An automatic event stores at most one unclaimed signal,
    // so three quick Signal() calls could merge and leave a thread blocked forever.
    done.Wait();
    EXPECT_EQ(released.load(), i);
  }
  for (auto& t : waiters)
    t.join();
  // Every signal was consumed by a waiter.
  EXPECT_FALSE(event.IsSignaled());

  WaitableEvent initially(ResetPolicy::AUTOMATIC, InitialState::SIGNALED);
  EXPECT_TRUE(initially.IsSignaled());   // Consumes the signal...
  EXPECT_FALSE(initially.IsSignaled());  // ...so it is gone.
}

TEST(WaitableEventTest, WaitManyPicksLowestSignaledAndConsumesOnlyIt) {
  WaitableEvent a(ResetPolicy::AUTOMATIC), b(ResetPolicy::AUTOMATIC), c(ResetPolicy::AUTOMATIC);
  WaitableEvent* events[] = {&a, &b, &c};
  // c is signaled before b to show that array position decides, not the order of signaling.
  c.Signal();
  b.Signal();
  EXPECT_EQ(WaitableEvent::WaitMany(events, 3), 1u);
  EXPECT_FALSE(b.IsSignaled());
  // c's signal survived the first call, so index 2 comes back without blocking.
  EXPECT_EQ(WaitableEvent::WaitMany(events, 3), 2u);

  // Blocks until another thread signals one of them; the others stay unset.
  std::thread signaler([&] { a.Signal(); });
  EXPECT_EQ(WaitableEvent::WaitMany(events, 3), 0u);
  signaler.join();
  EXPECT_FALSE(a.IsSignaled());
  EXPECT_FALSE(b.IsSignaled());
  EXPECT_FALSE(c.IsSignaled());
}

TEST(WaitableEventTest, AutoResetSignalGoesToExactlyOneOfWaitManyAndWait) {
  // One auto-reset signal must never wake two waiters of different kinds.
  for (int round = 0; round < 50; ++round) {
    WaitableEvent shared(ResetPolicy::AUTOMATIC);
    WaitableEvent other(ResetPolicy::MANUAL);
    std::atomic<int> woken{0};
    std::thread many([&] {
      // The shared event sits at index 1, so a return value of 1 means this thread got its signal,
      // while 0 means it was released by the other event.
      WaitableEvent* events[] = {&other, &shared};
      if (WaitableEvent::WaitMany(events, 2) == 1)
        ++woken;
    });
    std::thread single([&] {
      // The short timeout lets expiry race with the signal, which exercises the path where a
      // waiter withdraws just as it is being fired.
      if (shared.TimedWait(Milliseconds(2)))
        ++woken;
    });
    shared.Signal();
    single.join();
    other.Signal();  // Releases the WaitMany caller if it did not get the signal.
    many.join();
    EXPECT_EQ(woken.load(), 1) << "round " << round;
  }
}

TEST(LockTest, TryAndScopedHelpers) {
  Lock lock;
  EXPECT_TRUE(lock.Try());
  lock.AssertAcquired();
  // Tried from a second thread because calling try_lock on a std::mutex the thread already owns is
  // undefined.
  std::thread other([&] {
    EXPECT_FALSE(lock.Try());
    AutoTryLock try_lock(lock);
    EXPECT_FALSE(try_lock.is_acquired());
  });
  other.join();
  lock.Release();

  int shared = 0;
  {
    AutoLock hold(lock);
    {
      // Without this the writer could never take the lock, and the join below would hang.
      AutoUnlock unlock(lock);
      std::thread writer([&] {
        AutoLock inner(lock);
        shared = 1;
      });
      writer.join();
    }
    lock.AssertAcquired();
    EXPECT_EQ(shared, 1);
  }
  // Declared after the lock, so it releases before the lock's destructor checks that nobody holds
  // it.
  AutoTryLock try_lock(lock);
  EXPECT_TRUE(try_lock.is_acquired());
}

#if DCHECK_IS_ON()
TEST(LockDeathTest, AssertAcquiredFailsWhenNotHeld) {
  Lock lock;
  // The pattern matches part of the message in AssertAcquired(), which exists only in builds with
  // DCHECKs on.
  EXPECT_DEATH(lock.AssertAcquired(), "not held");
}
#endif

TEST(ConditionVariableTest, ProducerConsumerAndTimedWait) {
  Lock lock;
  ConditionVariable cv(&lock);
  int produced = 0;
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) {
      AutoLock hold(lock);
      ++produced;
      cv.Signal();
    }
  });
  {
    AutoLock hold(lock);
    // Signals can merge or arrive before the consumer waits, so the count decides, not the number
    // of wake-ups. If the producer finishes first, the loop never waits.
    while (produced < 100)
      cv.Wait();
    lock.AssertAcquired();
    const TimeTicks start = TimeTicks::Now();
    // Each Signal() is sent with the lock held, so by the time 100 is seen all of them have been
    // sent and none can cut this wait short.
    cv.TimedWait(Milliseconds(2));
    EXPECT_GE(TimeTicks::Now() - start, Milliseconds(1));
  }
  producer.join();
}

TEST(AtomicFlagTest, SetIsSeenByOtherThreads) {
  AtomicFlag flag;
  EXPECT_FALSE(flag.IsSet());
  int payload = 0;
  std::thread setter([&] {
    // A plain int is enough: the release store in Set() and the acquire load in IsSet() make this
    // write visible to the thread that sees the flag.
    payload = 42;
    flag.Set();
  });
  while (!flag.IsSet()) {
  }
  EXPECT_EQ(payload, 42);
  setter.join();
  flag.UnsafeResetForTesting();
  EXPECT_FALSE(flag.IsSet());
}

}  // namespace
}  // namespace base
