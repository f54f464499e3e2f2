/*
 * Checks on real threads where posted tasks run, in what order, and where their callbacks and
 * bound objects are destroyed. The fixture tests post through a pool supplied by a task
 * environment, while the instance test manages the process-wide pool itself and the later ones
 * target a named thread. Tasks capture the test's locals by reference, so each test waits on an
 * event, a future or a flush before it reads results or lets those locals go.
 */
#include "base/task/thread_pool.h"

#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/bind_post_task.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"

namespace base {
namespace {

class ThreadPoolTest : public testing::Test {
 protected:
  // A member, so every test gets a fresh environment that is up before its body runs and torn down
  // after it.
  test::TaskEnvironment env_;
};

TEST_F(ThreadPoolTest, SequencedTasksNeverOverlapAndKeepOrder) {
  auto runner = ThreadPool::CreateSequencedTaskRunner({MayBlock()});
  std::atomic<int> in_flight{0};
  std::atomic<bool> overlapped{false};
  // Needs no lock: tasks of one sequence do not overlap, and the main thread reads it only after
  // the last task has signalled.
  std::vector<int> order;  // Only touched inside the sequence.
  WaitableEvent done;
  constexpr int kTasks = 300;
  for (int i = 0; i < kTasks; ++i) {
    runner->PostTask(FROM_HERE, BindLambdaForTesting([&, i] {
                       // fetch_add returns the previous value, so anything but 0 means another
                       // task is between its add and its matching fetch_sub.
                       if (in_flight.fetch_add(1) != 0)
                         overlapped = true;
                       EXPECT_TRUE(runner->RunsTasksInCurrentSequence());
                       EXPECT_EQ(SequencedTaskRunner::GetCurrentDefault(), runner);
                       order.push_back(i);
                       // Yields at 0, 50, 100 and so on up to 250, while in_flight is still 1,
                       // giving another worker a chance to expose an overlap.
                       if (i % 50 == 0)
                         PlatformThread::YieldCurrentThread();
                       in_flight.fetch_sub(1);
                       // Task 299 signals after its decrement. Since order is kept, the 299 tasks
                       // before it have finished by then.
                       if (i == kTasks - 1)
                         done.Signal();
                     }));
  }
  EXPECT_FALSE(runner->RunsTasksInCurrentSequence());
  done.Wait();
  EXPECT_FALSE(overlapped.load());
  ASSERT_EQ(order.size(), static_cast<size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i)
    EXPECT_EQ(order[i], i);
}

TEST_F(ThreadPoolTest, ParallelRunnerRunsTasksConcurrently) {
  // Each task waits for the other: only concurrent execution finishes.
  WaitableEvent first_started, second_started;
  WaitableEvent both_done;
  std::atomic<int> finished{0};
  auto runner = ThreadPool::CreateTaskRunner({WithBaseSyncPrimitives()});
  auto task = [&](WaitableEvent* mine, WaitableEvent* other) {
    mine->Signal();
    other->Wait();
    // A parallel runner gives its tasks no sequence, so there is no default runner to find here.
    EXPECT_FALSE(SequencedTaskRunner::HasCurrentDefault());
    // The atomic increment yields 2 for just one of the two tasks, so the event is signalled once,
    // by whichever finishes last.
    if (++finished == 2)
      both_done.Signal();
  };
  runner->PostTask(FROM_HERE, BindLambdaForTesting([&] { task(&first_started, &second_started); }));
  runner->PostTask(FROM_HERE, BindLambdaForTesting([&] { task(&second_started, &first_started); }));
  both_done.Wait();
}

TEST_F(ThreadPoolTest, SingleThreadRunnersKeepToTheirThread) {
  auto shared_a = ThreadPool::CreateSingleThreadTaskRunner({});
  auto shared_b = ThreadPool::CreateSingleThreadTaskRunner({});
  auto dedicated =
      ThreadPool::CreateSingleThreadTaskRunner({}, SingleThreadTaskRunnerThreadMode::DEDICATED);
  // Posts one task and blocks until it reports its thread id, so the calls below run strictly one
  // after another and their ids can be compared.
  auto thread_of = [](scoped_refptr<SingleThreadTaskRunner> runner) {
    test::TestFuture<PlatformThreadId> id;
    runner->PostTask(FROM_HERE, BindLambdaForTesting([&, runner] {
                       EXPECT_TRUE(runner->BelongsToCurrentThread());
                       EXPECT_EQ(SingleThreadTaskRunner::GetCurrentDefault(), runner);
                       id.GetCallback().Run(PlatformThread::CurrentId());
                     }));
    return id.Take();
  };
  const PlatformThreadId a = thread_of(shared_a);
  EXPECT_EQ(thread_of(shared_a), a);
  // Two separately created shared runners land on the same thread; the dedicated one must have a
  // thread of its own.
  EXPECT_EQ(thread_of(shared_b), a);
  EXPECT_NE(thread_of(dedicated), a);
  EXPECT_NE(a, PlatformThread::CurrentId());
}

TEST_F(ThreadPoolTest, PostTaskAndReplyComesBackToThePostingSequence) {
  auto main = env_.GetMainThreadTaskRunner();
  test::TestFuture<int> result;
  bool task_ran_off_main = false;
  ThreadPool::PostTaskAndReply(
      FROM_HERE, BindLambdaForTesting([&] { task_ran_off_main = !main->BelongsToCurrentThread(); }),
      BindLambdaForTesting([&] {
        EXPECT_TRUE(main->BelongsToCurrentThread());
        result.GetCallback().Run(1);
      }));
  // Taking the value also empties the future, so the second half can reuse it. The task has run
  // before its reply, so the flag is settled by now.
  EXPECT_EQ(result.Take(), 1);
  EXPECT_TRUE(task_ran_off_main);

  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {TaskPriority::BEST_EFFORT},
      BindOnce([] { return std::make_unique<int>(41); }),
      BindLambdaForTesting([&](std::unique_ptr<int> value) {
        EXPECT_TRUE(main->BelongsToCurrentThread());
        // The move-only result passes from the worker to the reply: 41 arrives here and 42 is
        // reported.
        result.GetCallback().Run(*value + 1);
      }));
  EXPECT_EQ(result.Take(), 42);
}

TEST(ThreadPoolInstanceTest, TasksWaitForStartAndShutdownDropsAndRefuses) {
  struct Marker {
    std::shared_ptr<bool> destroyed;
    ~Marker() { *destroyed = true; }
  };
  auto destroyed = std::make_shared<bool>(false);
  ThreadPoolInstance::Set(nullptr);  // Drop a default pool made by earlier code.
  ThreadPoolInstance::Create("Local");
  ThreadPoolInstance* instance = ThreadPoolInstance::Get();
  ASSERT_TRUE(instance);
  auto runner = ThreadPool::CreateSequencedTaskRunner({});
  // Not started: the task waits, then shutdown destroys it unrun.
  runner->PostTask(FROM_HERE, BindOnce([](std::unique_ptr<Marker>) { ADD_FAILURE(); },
                                       std::make_unique<Marker>(Marker{destroyed})));
  instance->Shutdown();
  EXPECT_TRUE(*destroyed);
  // The runner outlives the shutdown, but posting through it now reports failure, and the refused
  // closure must not run either.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
  ThreadPoolInstance::Set(nullptr);
  // Get() only reads the pointer, so unlike posting it does not bring a default pool into being.
  EXPECT_FALSE(ThreadPoolInstance::Get());
}

// Writes the id of the thread that destroys it through a pointer, whose target must therefore
// outlive the recorder.
struct ThreadRecorder {
  explicit ThreadRecorder(PlatformThreadId* deleted_on) : deleted_on_(deleted_on) {}
  ~ThreadRecorder() { *deleted_on_ = PlatformThread::CurrentId(); }
  PlatformThreadId* deleted_on_;
};

TEST(SequencedTaskRunnerTest, DeleteSoonAndReleaseSoonRunOnTheTarget) {
  Thread thread("Target");
  thread.Start();
  const PlatformThreadId target = thread.GetThreadId();
  PlatformThreadId deleted_on = kInvalidThreadId;
  thread.task_runner()->DeleteSoon(FROM_HERE, new ThreadRecorder(&deleted_on));
  // The flush lets the deletion task finish before its result is read.
  thread.FlushForTesting();
  EXPECT_EQ(deleted_on, target);

  // Reset before each round, so that an id left by the previous one cannot satisfy the check.
  deleted_on = kInvalidThreadId;
  thread.task_runner()->DeleteSoon(FROM_HERE, std::make_unique<ThreadRecorder>(&deleted_on));
  thread.FlushForTesting();
  EXPECT_EQ(deleted_on, target);

  struct Counted : RefCountedThreadSafe<Counted> {
    explicit Counted(PlatformThreadId* out) : out_(out) {}
    PlatformThreadId* out_;

   private:
    // The destructor is private, so the object can only die through its final Release().
    friend class RefCountedThreadSafe<Counted>;
    ~Counted() { *out_ = PlatformThread::CurrentId(); }
  };
  deleted_on = kInvalidThreadId;
  auto counted = MakeRefCounted<Counted>(&deleted_on);
  // Hands over the sole reference, which makes the release on the target thread the last one and
  // runs the destructor there.
  thread.task_runner()->ReleaseSoon(FROM_HERE, std::move(counted));
  EXPECT_FALSE(counted);
  thread.FlushForTesting();
  EXPECT_EQ(deleted_on, target);
}

TEST(BindPostTaskTest, RunsOnTheTargetAndDestroysUnrunCallbacksThere) {
  test::TaskEnvironment env;
  Thread thread("Target");
  thread.Start();
  const PlatformThreadId target = thread.GetThreadId();

  test::TestFuture<PlatformThreadId, int> ran;
  // Runs on the target thread but posts back to the main one, where the future is filled.
  auto on_main = BindPostTaskToCurrentDefault(ran.GetCallback());
  auto hop = BindPostTask(thread.task_runner(),
                          BindLambdaForTesting([&, cb = std::move(on_main)](int v) mutable {
                            EXPECT_EQ(PlatformThread::CurrentId(), target);
                            // Running a once callback consumes it, hence the mutable lambda. The
                            // value 5 travels main, target, main and arrives with the target's id.
                            std::move(cb).Run(PlatformThread::CurrentId(), v);
                          }));
  std::move(hop).Run(5);
  EXPECT_EQ(ran.Get<0>(), target);
  EXPECT_EQ(ran.Get<1>(), 5);

  // A once callback dropped unrun dies on the target thread.
  PlatformThreadId deleted_on = kInvalidThreadId;
  {
    // Goes out of scope without being run, so its bound recorder has to be sent to the target
    // thread for destruction; the flush below waits for that.
    auto dropped = BindPostTask(
        thread.task_runner(), BindOnce([](std::unique_ptr<ThreadRecorder>) {},
                                       std::make_unique<ThreadRecorder>(&deleted_on)));
  }
  thread.FlushForTesting();
  EXPECT_EQ(deleted_on, target);

  // Repeating: every run is posted.
  std::atomic<int> count{0};
  auto repeating =
      BindPostTask(thread.task_runner(), BindLambdaForTesting([&](int n) { count += n; }));
  // Run without std::move, as a repeating callback stays usable. The two posted tasks add 1 and 2,
  // giving 3.
  repeating.Run(1);
  repeating.Run(2);
  thread.FlushForTesting();
  EXPECT_EQ(count.load(), 3);
}

TEST(BindPostTaskDeathTest, NullCallbackIsRefusedAtCreation) {
  // Supplies the current default runner, so the null callback is what the death is about. It must
  // fail when bound, not later when run.
  test::SingleThreadTaskEnvironment env;
  EXPECT_DEATH(BindPostTaskToCurrentDefault(OnceClosure()), "non-null callback");
}

}  // namespace
}  // namespace base
