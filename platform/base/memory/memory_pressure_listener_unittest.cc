/*
 * Exercises listener delivery across threads, suppression, rejected levels and destruction with a
 * notification pending, then the registration of the single monitor. Delivery to a listener with a
 * task runner is asynchronous, so the tests notify first, drain the threads involved, and only
 * then compare what was recorded. The suppression flag and the monitor pointer are process-wide,
 * so each test has to leave them as it found them.
 */
#include "base/memory/memory_pressure_listener.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/memory/memory_pressure_monitor.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/bind.h"
#include "base/test/fake_memory_pressure_monitor.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"

namespace base {
namespace {

using Level = MemoryPressureListener::MemoryPressureLevel;

class MemoryPressureListenerTest : public testing::Test {
 protected:
  ~MemoryPressureListenerTest() override {
    // The flag outlives the test, so a test that stops early while suppressed would silence the
    // ones after it.
    MemoryPressureListener::SetNotificationsSuppressed(false);
  }
  // Gives the main thread a task runner, so listeners created in the test body have their
  // callbacks posted and need RunUntilIdle to hear anything.
  test::TaskEnvironment env_;
};

TEST_F(MemoryPressureListenerTest, EachListenerHearsOnItsOwnSequence) {
  Thread other("Listener");
  other.Start();
  const PlatformThreadId main_id = PlatformThread::CurrentId();
  const PlatformThreadId other_id = other.GetThreadId();

  std::vector<Level> main_levels;
  MemoryPressureListener main_listener(
      FROM_HERE, BindLambdaForTesting([&](Level level) {
        EXPECT_EQ(PlatformThread::CurrentId(), main_id);
        main_levels.push_back(level);
      }));

  std::vector<Level> other_levels;
  std::vector<PlatformThreadId> sync_threads;
  std::unique_ptr<MemoryPressureListener> other_listener;
  // Constructed on the other thread because the constructor captures the task runner of the thread
  // it runs on.
  other.task_runner()->PostTask(FROM_HERE, BindLambdaForTesting([&] {
    other_listener = std::make_unique<MemoryPressureListener>(
        FROM_HERE,
        BindLambdaForTesting([&](Level level) {
          EXPECT_EQ(PlatformThread::CurrentId(), other_id);
          other_levels.push_back(level);
        }),
        BindLambdaForTesting([&](Level) { sync_threads.push_back(PlatformThread::CurrentId()); }));
  }));
  // Ensures the listener is registered before the first notification; otherwise it could miss one.
  other.FlushForTesting();

  // Notified from a third thread, as a process-wide signal would be.
  Thread notifier("Notifier");
  notifier.Start();
  notifier.task_runner()->PostTask(FROM_HERE, BindOnce([] {
    MemoryPressureListener::NotifyMemoryPressure(MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE);
    MemoryPressureListener::NotifyMemoryPressure(MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
  }));
  // The notifier is drained first, so both fan-outs have finished posting before the two receiving
  // threads are drained.
  notifier.FlushForTesting();
  other.FlushForTesting();
  env_.RunUntilIdle();

  const std::vector<Level> expected = {MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE,
                                       MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL};
  // Each sequence runs its tasks in posting order, so MODERATE arrives before CRITICAL on both.
  EXPECT_EQ(main_levels, expected);
  EXPECT_EQ(other_levels, expected);
  // The sync callback ran at once on the notifying thread.
  EXPECT_EQ(sync_threads, (std::vector<PlatformThreadId>(2, notifier.GetThreadId())));

  // Destroyed on its own thread, where its pending tasks would run; the flush then waits until
  // that is done, before the captured locals go out of scope.
  other.task_runner()->DeleteSoon(FROM_HERE, std::move(other_listener));
  other.FlushForTesting();
}

TEST_F(MemoryPressureListenerTest, SuppressionDestructionAndBadLevels) {
  int heard = 0;
  auto listener = std::make_unique<MemoryPressureListener>(
      FROM_HERE, BindLambdaForTesting([&](Level) { ++heard; }));

  MemoryPressureListener::SetNotificationsSuppressed(true);
  EXPECT_TRUE(MemoryPressureListener::AreNotificationsSuppressed());
  MemoryPressureListener::NotifyMemoryPressure(MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
  env_.RunUntilIdle();
  EXPECT_EQ(heard, 0);
  // Bypasses the suppression that just blocked the same level, so the count goes from 0 to 1.
  MemoryPressureListener::SimulatePressureNotification(
      MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
  env_.RunUntilIdle();
  EXPECT_EQ(heard, 1);
  MemoryPressureListener::SetNotificationsSuppressed(false);

  // Out-of-range levels (as from a bad wire value) are ignored.
  MemoryPressureListener::NotifyMemoryPressure(static_cast<Level>(3));
  // 3 is one above the maximum level and -1 one below NONE, which covers both ends of the range
  // check.
  MemoryPressureListener::NotifyMemoryPressure(static_cast<Level>(-1));
  env_.RunUntilIdle();
  EXPECT_EQ(heard, 1);

  // A notification in flight when the listener dies is dropped.
  MemoryPressureListener::NotifyMemoryPressure(MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE);
  // The callback is already posted but has not run, since the main thread has not been drained
  // yet. The task later finds no listener, and the count stays at 1.
  listener.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(heard, 1);
}

TEST(MemoryPressureMonitorTest, GetReturnsTheLiveMonitor) {
  // Relies on no other monitor being alive in the test process at this point.
  EXPECT_EQ(MemoryPressureMonitor::Get(), nullptr);
  {
    test::FakeMemoryPressureMonitor monitor;
    EXPECT_EQ(MemoryPressureMonitor::Get(), &monitor);
    EXPECT_EQ(monitor.GetCurrentPressureLevel(), MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE);
    monitor.SetMemoryPressureLevel(MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
    EXPECT_EQ(MemoryPressureMonitor::Get()->GetCurrentPressureLevel(),
              MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
  }
  // Leaving the scope destroyed the monitor, which unregistered itself.
  EXPECT_EQ(MemoryPressureMonitor::Get(), nullptr);
}

}  // namespace
}  // namespace base
