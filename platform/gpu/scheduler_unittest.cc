/*
 * Checks ordering, sync token waits, priorities, yielding and teardown of the scheduler through
 * the order in which tasks log their names. Most tests put all sequences on the main thread's
 * runner with mock time, so tasks run only when the test pumps the task environment. The usual
 * pattern disables a producer sequence, queues a release on it and a waiter elsewhere, checks that
 * nothing ran, then enables the producer and compares the log. The release has to be queued before
 * the waiter, because a wait with no earlier work to wait for ends at once. The last two tests use
 * real threads and a WaitableEvent instead.
 */
#include "gpu/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "gpu/gpu_task_scheduler_helper.h"
#include "gpu/scheduler_sequence.h"

namespace gpu {
namespace {

constexpr CommandBufferNamespace kNs = CommandBufferNamespace::kInProcess;

CommandBufferId Id(uint64_t value) {
  return CommandBufferId::FromUnsafeValue(value);
}

// Thread-safe record of what ran.
class Log {
 public:
  // The closure keeps a bare pointer to this log, so it may run only while the log exists.
  base::OnceClosure Add(std::string entry) {
    return base::BindOnce(&Log::Append, base::Unretained(this), std::move(entry));
  }
  void Append(std::string entry) {
    base::AutoLock lock(lock_);
    entries_.push_back(std::move(entry));
  }
  // Returns a copy made under the lock, so a test can compare it while other threads still append.
  std::vector<std::string> entries() {
    base::AutoLock lock(lock_);
    return entries_;
  }

 private:
  base::Lock lock_;
  std::vector<std::string> entries_;
};

using Entries = std::vector<std::string>;

class SchedulerTest : public testing::Test {
 protected:
  SchedulerTest() : scheduler_(std::make_unique<Scheduler>(&manager_)) {}
  // Streams go first, then the scheduler, while |manager_|, which both use, is still alive. A test
  // may have destroyed its stream or scheduler already.
  ~SchedulerTest() override {
    for (auto& client : clients_)
      client->Destroy();
    scheduler_.reset();
  }

 public:
  // Shares one runner among the sequences made here, so that priorities and order numbers decide
  // what runs next.
  SequenceId NewSequence(SchedulingPriority priority = SchedulingPriority::kNormal) {
    return scheduler_->CreateSequence(priority,
                                      task_environment_.GetMainThreadTaskRunner());
  }

  // A command stream released by tasks of |sequence|.
  SyncPointClientState* NewStream(SequenceId sequence, uint64_t id) {
    // |clients_| holds the reference, which keeps the returned raw pointer valid until the fixture
    // goes.
    clients_.push_back(manager_.CreateSyncPointClientState(
        kNs, Id(id), sequence));
    return clients_.back().get();
  }

  void Schedule(SequenceId sequence,
                base::OnceClosure closure,
                std::vector<SyncToken> fences = {}) {
    scheduler_->ScheduleTask(
        Scheduler::Task(sequence, std::move(closure), std::move(fences)));
  }

  // A task that releases |release| on |client| and logs |entry|.
  base::OnceClosure Release(SyncPointClientState* client,
                            uint64_t release,
                            std::string entry) {
    return base::BindOnce(
        [](SyncPointClientState* client, uint64_t release, Log* log,
           std::string entry) {
          // Logged before the release, so the entry comes ahead of those of the tasks it frees,
          // even when they run on another thread.
          log->Append(std::move(entry));
          client->ReleaseFenceSync(release);
        },
        base::Unretained(client), release, &log_, std::move(entry));
  }

  // First member, so it is destroyed last. Mock time moves only when a test advances it, which
  // lets waiting times be compared exactly.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared before |scheduler_|, which keeps a pointer to it and so must be destroyed earlier.
  SyncPointManager manager_;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<scoped_refptr<SyncPointClientState>> clients_;
  Log log_;
};

TEST_F(SchedulerTest, TaskWaitsForTokenReleasedByAnotherSequence) {
  const SequenceId producer = NewSequence();
  const SequenceId consumer = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);

  // Holds the release back while leaving it queued, which gives the consumer's token something
  // real to wait for.
  scheduler_->DisableSequence(producer);
  Schedule(producer, Release(stream, 1, "release 1"));
  base::TimeTicks ready_time;
  const base::TimeTicks submitted = base::TimeTicks::Now();
  scheduler_->ScheduleTask(Scheduler::Task(
      consumer, log_.Add("consumer"), {SyncToken(kNs, Id(1), 1)},
      base::BindOnce([](base::TimeTicks* out, base::TimeTicks t) { *out = t; },
                     &ready_time)));
  // A task on the same sequence behind the blocked one waits too, although it
  // has no token of its own.
  Schedule(consumer, log_.Add("consumer, no token"));

  // The only step that moves the clock, so it sets both the ready time and the blocking time
  // checked below.
  task_environment_.FastForwardBy(base::Milliseconds(5));
  EXPECT_TRUE(log_.entries().empty());

  scheduler_->EnableSequence(producer);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(),
            (Entries{"release 1", "consumer", "consumer, no token"}));
  EXPECT_EQ(ready_time, submitted + base::Milliseconds(5));
  // Only the task with the token adds to the sum. The other two had nothing to wait for and count
  // as ready on submission, although they also ran 5 ms later.
  EXPECT_EQ(scheduler_->TakeTotalBlockingTime(), base::Milliseconds(5));
  // The first call reset the sum.
  EXPECT_EQ(scheduler_->TakeTotalBlockingTime(), base::TimeDelta());
}

// The helper's tasks run on its own sequence, behind their tokens, and die
// with it.
TEST_F(SchedulerTest, TaskSchedulerHelperOwnsItsSequence) {
  const SequenceId producer = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);
  auto helper = std::make_unique<GpuTaskSchedulerHelper>(std::make_unique<SchedulerSequence>(
      scheduler_.get(), task_environment_.GetMainThreadTaskRunner()));
  const SequenceId own = helper->GetSequenceId();
  EXPECT_NE(own, producer);
  EXPECT_EQ(helper->GetTaskSequence()->GetSequenceId(), own);

  // The release is submitted first (so the wait is for real work), but
  // held back.
  scheduler_->DisableSequence(producer);
  Schedule(producer, Release(stream, 1, "release 1"));
  bool reported = false;
  helper->ScheduleGpuTask(log_.Add("waits for 1"), {SyncToken(kNs, Id(1), 1)},
                          base::BindOnce([](bool* out, base::TimeTicks) { *out = true; },
                                         &reported));
  // Has no token, yet must stay behind the blocked task before it.
  helper->ScheduleOrRetainGpuTask(log_.Add("next"), {});
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(log_.entries().empty());

  scheduler_->EnableSequence(producer);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(), (Entries{"release 1", "waits for 1", "next"}));
  EXPECT_TRUE(reported);

  // Second round: the helper goes away while its task still waits for release 2.
  scheduler_->DisableSequence(producer);
  Schedule(producer, Release(stream, 2, "release 2"));
  helper->ScheduleGpuTask(log_.Add("dropped"), {SyncToken(kNs, Id(1), 2)});
  // Destroys the sequence along with its owner, which drops the queued task.
  helper.reset();
  scheduler_->EnableSequence(producer);
  task_environment_.RunUntilIdle();
  // Release 2 still runs on the producer and finds no waiter left.
  EXPECT_EQ(log_.entries(), (Entries{"release 1", "waits for 1", "next", "release 2"}));
}

TEST_F(SchedulerTest, TasksNeedEveryTokenAndRunInReleaseOrder) {
  const SequenceId producer = NewSequence();
  const SequenceId a = NewSequence();
  const SequenceId b = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);

  scheduler_->DisableSequence(producer);
  Schedule(producer, Release(stream, 1, "release 1"));
  // The producer stops after the first release.
  Schedule(producer,
           base::BindOnce(&Scheduler::DisableSequence,
                          base::Unretained(scheduler_.get()), producer));
  // Stays queued when the task before it disables the sequence. The stream goes from 1 straight to
  // 3.
  Schedule(producer, Release(stream, 3, "release 3"));
  // |a| needs both counts, |b| only the first.
  Schedule(a, log_.Add("a"), {SyncToken(kNs, Id(1), 3), SyncToken(kNs, Id(1), 1)});
  Schedule(b, log_.Add("b"), {SyncToken(kNs, Id(1), 1)});
  scheduler_->EnableSequence(producer);
  task_environment_.RunUntilIdle();
  // |a| is down to one outstanding token: its count began at 3, lost the setup hold on submission
  // and another on release 1. |b| had only that release to wait for.
  EXPECT_EQ(log_.entries(), (Entries{"release 1", "b"}));
  scheduler_->EnableSequence(producer);
  task_environment_.RunUntilIdle();
  // Release 3 takes the last count from |a|.
  EXPECT_EQ(log_.entries(), (Entries{"release 1", "b", "release 3", "a"}));
}

TEST_F(SchedulerTest, TokensWithNothingToWaitForDoNotBlock) {
  const SequenceId producer = NewSequence();
  const SequenceId consumer = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);
  // Released directly, without a task, so count 2 is reached before the consumer's tasks are
  // queued.
  stream->ReleaseFenceSync(2);

  const struct {
    const char* name;
    SyncToken token;
  } cases[] = {
      {"no data", SyncToken()},
      {"already released", SyncToken(kNs, Id(1), 2)},
      {"unknown stream", SyncToken(kNs, Id(99), 1)},
      // No release work was submitted before the wait: waiting would never
      // end, so the task runs.
      {"release never submitted", SyncToken(kNs, Id(1), 3)},
  };
  // One sequence takes all the cases, so a token that blocked would also hold up every case after
  // it and shorten the log.
  for (const auto& c : cases) {
    Schedule(consumer, log_.Add(c.name), {c.token});
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(), (Entries{"no data", "already released",
                                     "unknown stream", "release never submitted"}));
}

TEST_F(SchedulerTest, DestroyedStreamReleasesWaitingTask) {
  const SequenceId producer = NewSequence();
  const SequenceId consumer = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);

  scheduler_->DisableSequence(producer);
  // Earlier unfinished work on the producer's sequence is enough to make the wait below real,
  // although this task releases nothing.
  Schedule(producer, log_.Add("never released"));
  Schedule(consumer, log_.Add("consumer"), {SyncToken(kNs, Id(1), 1)});
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(log_.entries().empty());

  // Nobody can release the token once its stream is gone, so the wait ends here instead of holding
  // the consumer forever.
  stream->Destroy();
  task_environment_.RunUntilIdle();
  // The producer is still disabled, so its own task is absent.
  EXPECT_EQ(log_.entries(), (Entries{"consumer"}));
}

TEST_F(SchedulerTest, DisabledSequenceHoldsTasksUntilEnabled) {
  const SequenceId sequence = NewSequence();
  scheduler_->DisableSequence(sequence);
  Schedule(sequence, log_.Add("1"));
  task_environment_.RunUntilIdle();
  // A disabled sequence goes on accepting tasks and keeps them in order behind the first.
  Schedule(sequence, log_.Add("2"));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(log_.entries().empty());

  // Only posts to the runner. Nothing runs before RunUntilIdle, so the two tasks queued next join
  // the same run.
  scheduler_->EnableSequence(sequence);
  // Disabling from inside a task stops the sequence after that task.
  Schedule(sequence, base::BindOnce(
                         [](Scheduler* scheduler, SequenceId id, Log* log) {
                           log->Append("3, disables");
                           // The running task still completes. When it returns, the scheduler
                           // finds the sequence disabled and leaves task 4 queued.
                           scheduler->DisableSequence(id);
                         },
                         scheduler_.get(), sequence, &log_));
  Schedule(sequence, log_.Add("4"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(), (Entries{"1", "2", "3, disables"}));
  scheduler_->EnableSequence(sequence);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries().back(), "4");
}

TEST_F(SchedulerTest, HigherPriorityRunsFirstOnSharedRunner) {
  const SequenceId low = NewSequence(SchedulingPriority::kLow);
  const SequenceId normal = NewSequence(SchedulingPriority::kNormal);
  const SequenceId high = NewSequence(SchedulingPriority::kHigh);
  Schedule(low, log_.Add("low 1"));
  Schedule(normal, log_.Add("normal 1"));
  Schedule(low, log_.Add("low 2"));
  Schedule(high, log_.Add("high 1"));
  Schedule(normal, log_.Add("normal 2"));
  // All five tasks are queued before the runner gets a turn. The post was made for "low 1", but
  // the choice is made when it runs, so "high 1" goes first although it was submitted fourth.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(), (Entries{"high 1", "normal 1", "normal 2", "low 1",
                                     "low 2"}));
}

TEST_F(SchedulerTest, ShouldYieldWhenHigherPriorityWorkIsReady) {
  const SequenceId low = NewSequence(SchedulingPriority::kLow);
  const SequenceId high = NewSequence(SchedulingPriority::kHigh);
  std::vector<bool> answers;
  Schedule(low, base::BindOnce(
                    [](SchedulerTest* test, SequenceId low, SequenceId high,
                       std::vector<bool>* answers) {
                      // False: the high sequence has no task yet.
                      answers->push_back(test->scheduler_->ShouldYield(low));
                      // Ready at once, but it cannot start before the current task returns,
                      // because both share a runner.
                      test->Schedule(high, test->log_.Add("high"));
                      answers->push_back(test->scheduler_->ShouldYield(low));
                      // The higher sequence never yields to the lower one.
                      answers->push_back(test->scheduler_->ShouldYield(high));
                    },
                    this, low, high, &answers));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
  // The low task logs nothing itself; this entry shows that the high task ran after it.
  EXPECT_EQ(log_.entries(), (Entries{"high"}));
}

TEST_F(SchedulerTest, DestroyingSequenceDropsItsTasks) {
  const SequenceId producer = NewSequence();
  const SequenceId consumer = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);
  scheduler_->DisableSequence(producer);
  Schedule(producer, Release(stream, 1, "release"));

  int dropped = 0;
  // The bound ScopedClosureRunner fires when the closure is destroyed, run or not, so |dropped|
  // counts closures that are gone.
  auto count_drop = [&dropped] {
    return base::BindOnce([](base::ScopedClosureRunner) {},
                          base::ScopedClosureRunner(base::BindOnce(
                              [](int* n) { ++*n; }, &dropped)));
  };
  Schedule(consumer, count_drop(), {SyncToken(kNs, Id(1), 1)});
  Schedule(consumer, count_drop());
  scheduler_->DestroySequence(consumer);
  // Checked before the runner gets a turn, so neither task can have run: both were destroyed with
  // the sequence.
  EXPECT_EQ(dropped, 2);

  // Tasks for a sequence that is gone are dropped too, and the release that
  // the dropped task waited for finds nothing to run.
  Schedule(consumer, count_drop());
  // The scheduler drops a task for an unknown id before ScheduleTask returns.
  EXPECT_EQ(dropped, 3);
  scheduler_->EnableSequence(producer);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(), (Entries{"release"}));
  // Dropping the waiter does not affect the release itself.
  EXPECT_TRUE(manager_.IsSyncTokenReleased(SyncToken(kNs, Id(1), 1)));
  scheduler_->DestroySequence(consumer);  // Unknown now: ignored.
}

TEST_F(SchedulerTest, DestroyingSchedulerWithWaitingTasksIsSafe) {
  const SequenceId producer = NewSequence();
  const SequenceId consumer = NewSequence();
  SyncPointClientState* stream = NewStream(producer, 1);
  scheduler_->DisableSequence(producer);
  Schedule(producer, log_.Add("producer"));
  Schedule(consumer, log_.Add("consumer"), {SyncToken(kNs, Id(1), 1)});
  // Drops both queues. Callbacks or posts that are still held elsewhere keep the Core alive, but
  // in its shut-down state.
  scheduler_.reset();
  // Any wait callback that this still reaches finds the Core shut down and returns without
  // touching a sequence.
  stream->ReleaseFenceSync(1);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(log_.entries().empty());
}

TEST_F(SchedulerTest, SchedulerSequenceOwnsOneSequence) {
  auto sequence = std::make_unique<SchedulerSequence>(
      scheduler_.get(), task_environment_.GetMainThreadTaskRunner());
  const SequenceId id = sequence->GetSequenceId();
  ASSERT_TRUE(scheduler_->GetOrderData(id));
  SyncPointClientState* stream = NewStream(id, 1);

  // A later task of the same sequence waits on a release of an earlier one.
  sequence->ScheduleTask(Release(stream, 1, "release"), {});
  // Cannot deadlock: the release has the earlier order number on the same sequence, so it has run
  // by the time this task reaches the front.
  sequence->ScheduleOrRetainTask(log_.Add("after release"),
                                 {SyncToken(kNs, Id(1), 1)});
  // No other sequence exists that could have a better claim to the runner.
  EXPECT_FALSE(sequence->ShouldYield());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries(), (Entries{"release", "after release"}));
  // The last number generated belongs to the second task, so equality means that the sequence has
  // finished everything it was given.
  EXPECT_EQ(scheduler_->GetOrderData(id)->processed_order_num(),
            manager_.GetLastGeneratedOrderNum());

  // Left queued on purpose; the sequence is destroyed before the runner gets a turn.
  sequence->ScheduleTask(log_.Add("dropped"), {});
  stream->Destroy();
  sequence.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.entries().size(), 2u);
  // The id is unknown once its owner is gone, so the lookup gives null.
  EXPECT_FALSE(scheduler_->GetOrderData(id));
}

TEST_F(SchedulerTest, SequencesOnTwoThreads) {
  base::Thread producer_thread("producer");
  base::Thread consumer_thread("consumer");
  ASSERT_TRUE(producer_thread.Start());
  ASSERT_TRUE(consumer_thread.Start());
  const SequenceId producer = scheduler_->CreateSequence(
      SchedulingPriority::kNormal, producer_thread.task_runner());
  const SequenceId consumer = scheduler_->CreateSequence(
      SchedulingPriority::kNormal, consumer_thread.task_runner());
  SyncPointClientState* stream = NewStream(producer, 1);

  base::PlatformThreadId producer_ran_on = base::kInvalidThreadId;
  base::PlatformThreadId consumer_ran_on = base::kInvalidThreadId;
  auto record = [](base::PlatformThreadId* out) {
    *out = base::PlatformThread::CurrentId();
  };
  base::WaitableEvent done;

  // Keeps the producer thread from releasing the token before the empty log is checked.
  scheduler_->DisableSequence(producer);
  std::vector<Scheduler::Task> batch;
  // Runs before the release on the same sequence, so |producer_ran_on| is written before the
  // consumer's task can start.
  batch.emplace_back(producer, base::BindOnce(record, &producer_ran_on),
                     std::vector<SyncToken>());
  batch.emplace_back(producer, Release(stream, 1, "release"),
                     std::vector<SyncToken>());
  batch.emplace_back(consumer,
                     base::BindOnce(
                         [](Log* log, base::PlatformThreadId* out,
                            base::WaitableEvent* done) {
                           log->Append("consumer");
                           *out = base::PlatformThread::CurrentId();
                           // Signalled last, after the log entry and the thread id are written,
                           // because the main thread reads both as soon as it wakes.
                           done->Signal();
                         },
                         &log_, &consumer_ran_on, &done),
                     std::vector<SyncToken>{SyncToken(kNs, Id(1), 1)});
  scheduler_->ScheduleTasks(std::move(batch));
  // Waits until the consumer thread has run what was posted to it so far. Without this the log
  // could be empty only because the thread had not got there yet.
  consumer_thread.FlushForTesting();
  EXPECT_TRUE(log_.entries().empty());

  scheduler_->EnableSequence(producer);
  done.Wait();
  EXPECT_EQ(log_.entries(), (Entries{"release", "consumer"}));
  EXPECT_EQ(producer_ran_on, producer_thread.GetThreadId());
  EXPECT_EQ(consumer_ran_on, consumer_thread.GetThreadId());

  // Joins the threads while the locals that their tasks point to still exist.
  producer_thread.Stop();
  consumer_thread.Stop();
}

TEST_F(SchedulerTest, CrossThreadWaitsKeepEachSequenceInOrder) {
  base::Thread producer_thread("producer");
  base::Thread consumer_thread("consumer");
  ASSERT_TRUE(producer_thread.Start());
  ASSERT_TRUE(consumer_thread.Start());
  const SequenceId producer = scheduler_->CreateSequence(
      SchedulingPriority::kNormal, producer_thread.task_runner());
  const SequenceId consumer = scheduler_->CreateSequence(
      SchedulingPriority::kNormal, consumer_thread.task_runner());
  SyncPointClientState* stream = NewStream(producer, 1);

  // Both threads run while tasks are still being submitted; every consumer
  // task waits for the matching release.
  constexpr int kCount = 200;
  std::vector<int> consumed;  // Touched only on the consumer thread.
  base::WaitableEvent done;
  for (int i = 1; i <= kCount; ++i) {
    // Queued ahead of its consumer, so each wait finds either a finished release or earlier work
    // that will bring it.
    Schedule(producer, base::BindOnce(&SyncPointClientState::ReleaseFenceSync,
                                      base::Unretained(stream), i));
    Schedule(consumer,
             base::BindOnce(
                 [](SyncPointManager* manager, std::vector<int>* consumed,
                    int i, base::WaitableEvent* done) {
                   // The wait must have ended because of the release: when task i runs, count i
                   // has to be reached already.
                   EXPECT_TRUE(manager->IsSyncTokenReleased(
                       SyncToken(kNs, Id(1), static_cast<uint64_t>(i))));
                   consumed->push_back(i);
                   // The consumer's tasks run in submission order, so the one numbered 200 is the
                   // last and can signal for all of them.
                   if (i == kCount)
                     done->Signal();
                 },
                 &manager_, &consumed, i, &done),
             {SyncToken(kNs, Id(1), static_cast<uint64_t>(i))});
  }
  done.Wait();
  // Once this thread is joined, no task can touch |consumed| any more and the main thread may read
  // it.
  consumer_thread.Stop();
  producer_thread.Stop();
  ASSERT_EQ(consumed.size(), static_cast<size_t>(kCount));
  // Slot 0 must hold 1 and slot 199 must hold 200. Together with the size check, this rules out
  // lost, repeated and reordered tasks.
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(consumed[i], i + 1);
}

}  // namespace
}  // namespace gpu
