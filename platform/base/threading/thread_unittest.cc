/*
 * Exercises thread start, stop and restart, task order, nested loops, thread and sequence
 * checkers, and the destruction of thread_local objects. Most tests post lambdas that write to
 * locals of the test, then wait on an event, a flush or a join before reading them. That wait both
 * orders the accesses and keeps the captured locals alive while the tasks run.
 */
#include "base/threading/thread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/sequence_token.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/bind.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequence_checker.h"
#include "base/threading/thread_checker.h"

namespace base {
namespace {

// Logs its lifecycle from the worker thread. The log has no lock, so the test may read it only
// after Stop() has joined.
class RecordingThread : public Thread {
 public:
  explicit RecordingThread(std::vector<std::string>* log) : Thread("Recording"), log_(log) {}
  // Stops here rather than in the base destructor, while the CleanUp() override and log_ still
  // exist.
  ~RecordingThread() override { Stop(); }

 protected:
  void Init() override {
    // Logging the name shows that ThreadMain() sets it before calling Init().
    log_->push_back(std::string("init:") + PlatformThread::GetName());
    init_id_ = PlatformThread::CurrentId();
  }
  void CleanUp() override { log_->push_back("cleanup"); }

 public:
  // Atomic because the test reads it while the thread is still running.
  std::atomic<PlatformThreadId> init_id_{kInvalidThreadId};

 private:
  std::vector<std::string>* log_;
};

TEST(ThreadTest, LifecycleRunsInitTasksThenCleanUpOnTheThread) {
  // Declared before the thread so that it outlives it: the restart at the end appends to the log
  // again, up to the join in the destructor.
  std::vector<std::string> log;
  RecordingThread thread(&log);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.task_runner());
  ASSERT_TRUE(thread.Start());
  // A second start is refused and leaves the running queue in place.
  EXPECT_FALSE(thread.Start());
  auto runner = thread.task_runner();
  ASSERT_TRUE(runner);
  EXPECT_FALSE(runner->BelongsToCurrentThread());
  for (int i = 0; i < 3; ++i) {
    runner->PostTask(FROM_HERE, BindLambdaForTesting([&, i] {
                       EXPECT_TRUE(runner->BelongsToCurrentThread());
                       EXPECT_EQ(SingleThreadTaskRunner::GetCurrentDefault(), runner);
                       log.push_back("task" + std::to_string(i));
                     }));
  }
  EXPECT_TRUE(thread.WaitUntilThreadStarted());
  EXPECT_NE(thread.GetThreadId(), PlatformThread::CurrentId());
  EXPECT_EQ(thread.GetThreadId(), thread.init_id_.load());
  thread.Stop();  // Already-posted tasks still run.
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"init:Recording", "task0", "task1", "task2",
                                           "cleanup"}));
  // The test's own reference keeps the runner alive after Stop(), but its queue no longer accepts
  // tasks.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
  // Restartable.
  EXPECT_TRUE(thread.Start());
}

TEST(ThreadTest, DelayedTasksRunInTimeOrderAndFlushWaits) {
  Thread thread("Delays");
  thread.Start();
  std::vector<int> order;
  WaitableEvent done;
  auto runner = thread.task_runner();
  // Posted first but due last, so the expected order follows due times and not posting order. As
  // the last to run, it is also the one that signals.
  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] {
                            order.push_back(2);
                            done.Signal();
                          }),
                          Milliseconds(3));
  runner->PostDelayedTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(1); }),
                          Milliseconds(1));
  runner->PostTask(FROM_HERE, BindLambdaForTesting([&] { order.push_back(0); }));
  done.Wait();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

  std::atomic<int> ran{0};
  for (int i = 0; i < 100; ++i)
    runner->PostTask(FROM_HERE, BindLambdaForTesting([&] { ++ran; }));
  // The flush posts its own task behind the 100 increments, so its return means they have all run.
  thread.FlushForTesting();
  EXPECT_EQ(ran.load(), 100);
}

TEST(ThreadTest, RunLoopWorksOnTheThread) {
  Thread thread("Loops");
  thread.Start();
  WaitableEvent done;
  thread.task_runner()->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                                   // The quit closure is posted from inside a running task, so the
                                   // inner loop must be allowed to run nestable tasks; otherwise
                                   // it would never receive it.
                                   RunLoop loop(RunLoop::Type::kNestableTasksAllowed);
                                   SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
                                       FROM_HERE, loop.QuitClosure());
                                   loop.Run();
                                   done.Signal();
                                 }));
  done.Wait();
}

TEST(ThreadCheckerTest, BindsToThreadAndSequence) {
  // Names the Impl class directly, because ThreadChecker is the do-nothing class when DCHECKs are
  // off.
  ThreadCheckerImpl thread_checker;
  SequenceCheckerImpl sequence_checker;
  EXPECT_TRUE(thread_checker.CalledOnValidThread());
  EXPECT_TRUE(sequence_checker.CalledOnValidSequence());

  Thread thread("Checker");
  thread.Start();
  // Both start as true, so a false afterwards proves that the task ran and that the check failed.
  bool thread_ok = true, sequence_ok = true;
  thread.task_runner()->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                                   thread_ok = thread_checker.CalledOnValidThread();
                                   sequence_ok = sequence_checker.CalledOnValidSequence();
                                 }));
  thread.FlushForTesting();
  EXPECT_FALSE(thread_ok);
  EXPECT_FALSE(sequence_ok);

  // Detached checkers bind to their next caller.
  thread_checker.DetachFromThread();
  sequence_checker.DetachFromSequence();
  thread.task_runner()->PostTask(FROM_HERE, BindLambdaForTesting([&] {
                                   thread_ok = thread_checker.CalledOnValidThread();
                                   sequence_ok = sequence_checker.CalledOnValidSequence();
                                 }));
  thread.FlushForTesting();
  EXPECT_TRUE(thread_ok);
  EXPECT_TRUE(sequence_ok);
  // The worker's call bound the detached checkers to it, so the constructing thread is now the
  // wrong one.
  EXPECT_FALSE(thread_checker.CalledOnValidThread());
  EXPECT_FALSE(sequence_checker.CalledOnValidSequence());

  // Two sequences taking turns on one thread are still told apart.
  SequenceChecker* bound = nullptr;
  {
    internal::ScopedSetSequenceTokenForCurrentThread a(SequenceToken::Create());
    // Allocated on the heap so that it outlives the first token's scope and can be checked under
    // the second.
    bound = new SequenceChecker();
    EXPECT_TRUE(bound->CalledOnValidSequence());
  }
  {
    internal::ScopedSetSequenceTokenForCurrentThread b(SequenceToken::Create());
    EXPECT_FALSE(bound->CalledOnValidSequence());
  }
  delete bound;
}

TEST(PlatformThreadTest, CreateJoinAndName) {
  struct Delegate : PlatformThread::Delegate {
    void ThreadMain() override {
      // At 25 characters this exceeds the 15 that Linux keeps for a thread name, so the test also
      // covers names the system would cut short.
      PlatformThread::SetName("a-rather-long-worker-name");
      name = PlatformThread::GetName();
      id = PlatformThread::CurrentId();
    }
    std::string name;
    PlatformThreadId id = kInvalidThreadId;
  } delegate;
  PlatformThreadHandle handle;
  ASSERT_TRUE(PlatformThread::Create(0, &delegate, &handle));
  PlatformThread::Join(handle);
  // The delegate's plain fields can be read here because Join() has returned.
  EXPECT_EQ(delegate.name, "a-rather-long-worker-name");
  EXPECT_NE(delegate.id, PlatformThread::CurrentId());
  EXPECT_NE(delegate.id, kInvalidThreadId);
  PlatformThread::Sleep(Milliseconds(-1));  // Returns at once.
}

// A thread_local object with a destructor, destroyed at its thread's exit.
// It counts how often it was destroyed on storage that was still its own:
// its bytes unchanged and the memory not handed out again by the allocator
// (which gives freed blocks of a size straight back).
std::atomic<int> g_probes_destroyed{0};
// Atomic because the probes update it from exiting threads.
std::atomic<int> g_probes_destroyed_on_live_storage{0};

struct ThreadExitProbe {
  static constexpr unsigned char kFill = 0x5a;
  ThreadExitProbe() { std::fill(std::begin(bytes), std::end(bytes), kFill); }
  ~ThreadExitProbe() {
    const bool intact =
        std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == kFill; });
    const auto self = reinterpret_cast<uintptr_t>(this);
    // One pointer more than the probe itself: 256 + 8 = 264 bytes on a 64-bit target.
    const size_t block_size = sizeof(*this) + sizeof(void*);
    bool handed_out = false;
    void* blocks[8];
    // The blocks are all held until the loop ends, so the allocator has to return a different one
    // each time.
    for (void*& block : blocks) {
      block = std::malloc(block_size);
      const auto begin = reinterpret_cast<uintptr_t>(block);
      // Tests for an address inside the block, not just at its start. With begin = 1000 and a size
      // of 264, a probe at 1008 counts as handed out. A failed allocation gives begin = 0 and
      // cannot match.
      handed_out |= self >= begin && self < begin + block_size;
    }
    for (void* block : blocks)
      std::free(block);
    ++g_probes_destroyed;
    if (intact && !handed_out)
      ++g_probes_destroyed_on_live_storage;
  }
  unsigned char bytes[256];
};

// Constructed separately in each thread that uses it, and destroyed when that thread exits.
thread_local ThreadExitProbe t_probe;

void TouchProbe() {
  // Writes the value already there: the access forces construction but leaves the fill pattern
  // intact.
  t_probe.bytes[0] = ThreadExitProbe::kFill;
}

// Covers three ways of starting a thread: Thread, PlatformThread::Create and std::thread. Each
// touches the probe once, hence the expected count of 3. The test thread itself must not touch it.
TEST(ThreadLocalTest, DestroyedAtThreadExitBeforeItsStorageIsFreed) {
  g_probes_destroyed = 0;
  g_probes_destroyed_on_live_storage = 0;
  {
    Thread thread("probe");
    ASSERT_TRUE(thread.Start());
    thread.task_runner()->PostTask(FROM_HERE, BindOnce(&TouchProbe));
    thread.Stop();
  }
  struct Delegate : PlatformThread::Delegate {
    void ThreadMain() override { TouchProbe(); }
  } delegate;
  PlatformThreadHandle handle;
  ASSERT_TRUE(PlatformThread::Create(0, &delegate, &handle));
  PlatformThread::Join(handle);
  std::thread(&TouchProbe).join();
  EXPECT_EQ(g_probes_destroyed.load(), 3);
  EXPECT_EQ(g_probes_destroyed_on_live_storage.load(), 3);
}

}  // namespace
}  // namespace base
