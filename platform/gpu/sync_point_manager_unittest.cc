/*
 * Tests waiting, releasing and order numbering against a real manager. The fixture registers one
 * sequence and one stream on it, command buffer id 1, and tests add further sequences or streams
 * where they need them. Several tests park closures that append a name to a log, then trigger a
 * release or a destroy and compare the log, which shows both which waiters ran and in what order.
 * Anything registered with a manager has to be destroyed before that manager goes, so tests clean
 * up what they add.
 */
#include "gpu/sync_point_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"

namespace gpu {
namespace {

constexpr CommandBufferNamespace kNs = CommandBufferNamespace::kInProcess;
// Lies above every number these tests generate, so a wait with it is queued even when the
// releasing sequence has no work at all. Such a wait ends by a release or a destroy.
constexpr uint32_t kAny = SyncPointManager::kMaxOrderNum;

CommandBufferId Id(uint64_t value) {
  return CommandBufferId::FromUnsafeValue(value);
}

class SyncPointManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    order_data_ = manager_.CreateSyncPointOrderData();
    client_ = manager_.CreateSyncPointClientState(kNs, Id(1),
                                                  order_data_->sequence_id());
  }
  // Letting the references go would not be enough: the manager's maps hold their own, and its
  // destructor checks that they are empty. Tests may have destroyed either object already, as a
  // second Destroy() does nothing.
  void TearDown() override {
    client_->Destroy();
    order_data_->Destroy();
  }

  SyncToken Token(uint64_t release) const { return SyncToken(kNs, Id(1), release); }

  base::OnceClosure Append(std::vector<std::string>* log, std::string entry) {
    return base::BindOnce(
        [](std::vector<std::string>* log, std::string entry) {
          log->push_back(std::move(entry));
        },
        log, std::move(entry));
  }

  SyncPointManager manager_;
  scoped_refptr<SyncPointOrderData> order_data_;
  scoped_refptr<SyncPointClientState> client_;
};

TEST_F(SyncPointManagerTest, ReleaseRunsWaitersByCountThenInsertionOrder) {
  std::vector<std::string> log;
  // The waiters are added as 3, 2a, 1, 2b. The expected run order 1, 2a, 2b, 3 therefore shows
  // sorting by count, with insertion order deciding between the two equal ones.
  EXPECT_TRUE(manager_.Wait(Token(3), SequenceId(), kAny, Append(&log, "3")));
  EXPECT_TRUE(manager_.Wait(Token(2), SequenceId(), kAny, Append(&log, "2a")));
  EXPECT_TRUE(manager_.Wait(Token(1), SequenceId(), kAny, Append(&log, "1")));
  EXPECT_TRUE(manager_.Wait(Token(2), SequenceId(), kAny, Append(&log, "2b")));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(manager_.IsSyncTokenReleased(Token(1)));
  EXPECT_EQ(manager_.GetSyncTokenReleaseSequenceId(Token(1)),
            order_data_->sequence_id());

  client_->ReleaseFenceSync(1);
  EXPECT_EQ(log, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(manager_.IsSyncTokenReleased(Token(1)));
  EXPECT_FALSE(manager_.IsSyncTokenReleased(Token(2)));

  // Skipping ahead releases everything up to the count.
  client_->ReleaseFenceSync(3);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2a", "2b", "3"}));
  EXPECT_TRUE(manager_.IsSyncTokenReleased(Token(3)));

  // A lower count does not move the release point back.
  client_->ReleaseFenceSync(2);
  EXPECT_EQ(client_->released_fence_sync(), 3u);
  EXPECT_TRUE(client_->IsFenceSyncReleased(3));
  EXPECT_FALSE(client_->IsFenceSyncReleased(4));
}

TEST_F(SyncPointManagerTest, TokensWithNothingToWaitForRunAtOnce) {
  client_->ReleaseFenceSync(5);
  // Each token counts as released for one of three reasons: it has no data, its count is at most
  // 5, or its stream was never registered. The last two use count 6, above the fixture's released
  // count, so they pass because of the namespace and not the count.
  struct Case {
    const char* name;
    SyncToken token;
  } cases[] = {
      {"no data", SyncToken()},
      {"released count", Token(5)},
      {"earlier count", Token(4)},
      {"unknown command buffer", SyncToken(kNs, Id(2), 1)},
      {"other namespace", SyncToken(CommandBufferNamespace::kGpuIo, Id(1), 6)},
      {"unnamed namespace value",
       SyncToken(static_cast<CommandBufferNamespace>(42), Id(1), 6)},
  };
  base::test::TaskEnvironment task_environment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(manager_.IsSyncTokenReleased(c.token));
    int runs = 0;
    EXPECT_FALSE(manager_.Wait(c.token, SequenceId(), kAny,
                               base::BindOnce([](int* n) { ++*n; }, &runs)));
    // Wait() has run the closure before returning false. The same counter is then handed to the
    // other form, where it must stay at 1.
    EXPECT_EQ(runs, 1);
    // The non-thread-safe form leaves the work to the caller.
    EXPECT_FALSE(manager_.WaitNonThreadSafe(
        c.token, SequenceId(), kAny, task_environment.GetMainThreadTaskRunner(),
        base::BindOnce([](int* n) { ++*n; }, &runs)));
    // Drains the main thread's queue, so a closure that had been posted instead of dropped would
    // raise the count to 2.
    task_environment.RunUntilIdle();
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(SyncPointManagerTest, DestroyingClientStateRunsPendingWaitersOnce) {
  std::vector<std::string> log;
  ASSERT_TRUE(manager_.Wait(Token(1), SequenceId(), kAny, Append(&log, "1")));
  ASSERT_TRUE(manager_.Wait(Token(9), SequenceId(), kAny, Append(&log, "9")));
  // No count was ever released here, yet both waiters run, lowest count first, because the stream
  // can release nothing more.
  client_->Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "9"}));

  // The stream is gone: its tokens count as released and nothing more runs.
  client_->ReleaseFenceSync(10);
  client_->Destroy();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(manager_.IsSyncTokenReleased(Token(20)));
  // With no client state to find, the wait is not queued and the closure runs inside the call,
  // adding a third log entry.
  EXPECT_FALSE(manager_.Wait(Token(20), SequenceId(), kAny, Append(&log, "20")));
  EXPECT_EQ(log.back(), "20");

  // The stream can be registered again, starting from zero.
  client_ = manager_.CreateSyncPointClientState(kNs, Id(1),
                                                order_data_->sequence_id());
  // The new state begins with a released count of 0, so token 1, which counted as released while
  // the stream was unregistered, is pending again.
  EXPECT_FALSE(manager_.IsSyncTokenReleased(Token(1)));
}

TEST_F(SyncPointManagerTest, ScopedClientStateDestroysOnReset) {
  std::vector<std::string> log;
  ScopedSyncPointClientState scoped(manager_.CreateSyncPointClientState(
      kNs, Id(7), order_data_->sequence_id()));
  ASSERT_TRUE(manager_.Wait(SyncToken(kNs, Id(7), 1), SequenceId(), kAny,
                            Append(&log, "waiter")));
  // The move hands over the reference and leaves the source empty. The stream is not destroyed by
  // it, so the log is still empty below.
  ScopedSyncPointClientState moved = std::move(scoped);
  EXPECT_FALSE(scoped);
  EXPECT_TRUE(log.empty());
  // Assigning an empty object resets the target first, which destroys stream 7 and runs its
  // waiter.
  moved = ScopedSyncPointClientState();
  EXPECT_EQ(log, (std::vector<std::string>{"waiter"}));
  EXPECT_TRUE(manager_.IsSyncTokenReleased(SyncToken(kNs, Id(7), 1)));
}

TEST_F(SyncPointManagerTest, OrderNumbersAreGlobalAndProcessedInOrder) {
  scoped_refptr<SyncPointOrderData> other = manager_.CreateSyncPointOrderData();
  EXPECT_NE(other->sequence_id(), order_data_->sequence_id());
  // On a fresh manager these three calls give 1, 2 and 3. The fixture's sequence then holds 1 and
  // 3 and the other one 2: numbers rise across sequences but need not be consecutive within one.
  const uint32_t first = order_data_->GenerateUnprocessedOrderNumber();
  const uint32_t second = other->GenerateUnprocessedOrderNumber();
  const uint32_t third = order_data_->GenerateUnprocessedOrderNumber();
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(manager_.GetLastGeneratedOrderNum(), third);
  EXPECT_EQ(order_data_->unprocessed_order_num(), third);

  order_data_->BeginProcessingOrderNumber(first);
  EXPECT_TRUE(order_data_->IsProcessingOrderNumber());
  EXPECT_EQ(order_data_->current_order_num(), first);
  order_data_->FinishProcessingOrderNumber(first);
  EXPECT_FALSE(order_data_->IsProcessingOrderNumber());
  EXPECT_EQ(order_data_->processed_order_num(), first);

  // Number 3 is queued but was never begun, so the current number is 0 and the check fails. The
  // death test runs the call in a child process, leaving this one's state as it was.
  EXPECT_DEATH(order_data_->FinishProcessingOrderNumber(third),
               "not in progress");
  other->Destroy();
  // A destroyed sequence takes no number, and 0 tells the caller so.
  EXPECT_EQ(other->GenerateUnprocessedOrderNumber(), 0u);
}

TEST_F(SyncPointManagerTest, WaitsThatCanNeverBeReleasedInOrderAreReleased) {
  scoped_refptr<SyncPointOrderData> waiter = manager_.CreateSyncPointOrderData();
  std::vector<std::string> log;

  // The releasing sequence has no work numbered before the wait: the release
  // could only come later than the waiting work, so the wait is not kept.
  const uint32_t early_wait = waiter->GenerateUnprocessedOrderNumber();
  // The wait is numbered 1, which is also the last number handed out, and the releasing sequence's
  // queue is empty. Nothing can come before it, so the closure runs at once.
  EXPECT_FALSE(manager_.Wait(Token(1), waiter->sequence_id(), early_wait,
                             Append(&log, "unflushed")));
  EXPECT_EQ(log, (std::vector<std::string>{"unflushed"}));

  // Work numbered before the wait may release; when it finishes without
  // releasing, the waiter is run.
  const uint32_t release_work = order_data_->GenerateUnprocessedOrderNumber();
  const uint32_t wait = waiter->GenerateUnprocessedOrderNumber();
  // The releasing work has number 2 and this wait number 3, so a release can still come first and
  // the wait is queued.
  ASSERT_TRUE(manager_.Wait(Token(1), waiter->sequence_id(), wait,
                            Append(&log, "missed")));
  // A later wait point stays valid while the sequence has work before it.
  const uint32_t more_work = order_data_->GenerateUnprocessedOrderNumber();
  const uint32_t late_wait = waiter->GenerateUnprocessedOrderNumber();
  // Here the wait is number 5, with 2 and 4 queued on the releasing sequence.
  ASSERT_TRUE(manager_.Wait(Token(2), waiter->sequence_id(), late_wait,
                            Append(&log, "released")));

  order_data_->BeginProcessingOrderNumber(release_work);
  // Finishing 2 leaves 4 in front. The wait numbered 3 can no longer be preceded by a release and
  // runs as "missed"; the wait numbered 5 still can and stays queued.
  order_data_->FinishProcessingOrderNumber(release_work);
  EXPECT_EQ(log, (std::vector<std::string>{"unflushed", "missed"}));

  order_data_->BeginProcessingOrderNumber(more_work);
  // Released while number 4 is in progress, so the second waiter runs here by its count. Finishing
  // 4 afterwards finds no waiter left, and the log stays at three entries.
  client_->ReleaseFenceSync(2);
  EXPECT_EQ(log.back(), "released");
  order_data_->FinishProcessingOrderNumber(more_work);
  EXPECT_EQ(log.size(), 3u);
  waiter->Destroy();
}

TEST_F(SyncPointManagerTest, DestroyingReleasingSequenceRunsWaiters) {
  std::vector<std::string> log;
  order_data_->GenerateUnprocessedOrderNumber();
  ASSERT_TRUE(manager_.Wait(Token(1), SequenceId(), kAny, Append(&log, "a")));
  // The client state stays registered with nothing released. It is the sequence's destroyed flag
  // that lets the first waiter go and, below, turns the second wait away.
  order_data_->Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  // Even the largest wait order number is refused now.
  EXPECT_FALSE(manager_.Wait(Token(1), SequenceId(), kAny, Append(&log, "b")));
  EXPECT_EQ(log.back(), "b");
}

TEST_F(SyncPointManagerTest, WaitNonThreadSafePostsToTheGivenRunner) {
  base::test::TaskEnvironment task_environment;
  base::Thread thread("releaser");
  ASSERT_TRUE(thread.Start());

  bool ran_on_main = false;
  auto main_runner = task_environment.GetMainThreadTaskRunner();
  // Both waits are on count 1, so one release serves them; they differ in where the closure runs.
  // This one checks that it is on the main thread's runner.
  ASSERT_TRUE(manager_.WaitNonThreadSafe(
      Token(1), SequenceId(), kAny, main_runner,
      base::BindOnce(
          [](scoped_refptr<base::SingleThreadTaskRunner> runner, bool* out) {
            *out = runner->RunsTasksInCurrentSequence();
          },
          main_runner, &ran_on_main)));

  // A plain waiter runs on the releasing thread.
  base::PlatformThreadId waiter_thread = base::kInvalidThreadId;
  ASSERT_TRUE(manager_.Wait(Token(1), SequenceId(), kAny,
                            base::BindOnce(
                                [](base::PlatformThreadId* out) {
                                  *out = base::PlatformThread::CurrentId();
                                },
                                &waiter_thread)));

  // The event is signalled after ReleaseFenceSync() has returned. Once the wait below ends, the
  // plain waiter has therefore run and its thread id can be read here.
  base::WaitableEvent released;
  thread.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](scoped_refptr<SyncPointClientState> client,
                        base::WaitableEvent* done) {
                       client->ReleaseFenceSync(1);
                       done->Signal();
                     },
                     client_, &released));
  released.Wait();
  EXPECT_EQ(waiter_thread, thread.GetThreadId());
  // The closure has been posted by now, but the main thread has been blocked and has not run its
  // queue. It runs in RunUntilIdle().
  EXPECT_FALSE(ran_on_main);
  task_environment.RunUntilIdle();
  EXPECT_TRUE(ran_on_main);
  thread.Stop();
}

// Breaks each precondition of CreateSyncPointClientState() in turn. Every call but the last
// departs from a valid one in a single argument, and the matched text tells which check fired.
TEST(SyncPointManagerDeathTest, BadClientStatesAreFatal) {
  SyncPointManager manager;
  scoped_refptr<SyncPointOrderData> order = manager.CreateSyncPointOrderData();
  const SequenceId sequence = order->sequence_id();
  EXPECT_DEATH(manager.CreateSyncPointClientState(
                   CommandBufferNamespace::kInvalid, Id(1), sequence),
               "valid namespace");
  EXPECT_DEATH(manager.CreateSyncPointClientState(kNs, CommandBufferId(), sequence),
               "command buffer id");
  EXPECT_DEATH(manager.CreateSyncPointClientState(
                   kNs, Id(1), SequenceId::FromUnsafeValue(999)),
               "unknown sequence");
  // This registration is valid and makes the identical call after it fail as a duplicate.
  scoped_refptr<SyncPointClientState> client =
      manager.CreateSyncPointClientState(kNs, Id(1), sequence);
  EXPECT_DEATH(manager.CreateSyncPointClientState(kNs, Id(1), sequence),
               "already exists");
  // There is no fixture here to clean up, and the local manager's destructor would fail its checks
  // if either object were still registered.
  client->Destroy();
  order->Destroy();
}

}  // namespace
}  // namespace gpu
