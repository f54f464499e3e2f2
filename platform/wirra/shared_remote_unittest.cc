/*
 * Runs a SharedRemote across real threads to check the order of calls, the routing of replies and
 * what happens once the receiver is gone. A call made on the main or caller thread travels by way
 * of the bind thread's remote to the receiver on the impl thread. RunOn is used both to touch an
 * object on the thread it belongs to and, with an empty task, to wait until earlier tasks there
 * have run.
 */
#include "wirra/public/cpp/bindings/shared_remote.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/test/counter_impl.h"

namespace wirra::test {
namespace {

using wirram::Counter;

// Blocks until the task has run, which is why tasks may take pointers to the caller's locals.
// Calling it on the target thread itself would wait forever.
void RunOn(base::Thread& thread, base::OnceClosure task) {
  base::WaitableEvent done;
  thread.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                [](base::OnceClosure task, base::WaitableEvent* done) {
                                                  std::move(task).Run();
                                                  done->Signal();
                                                },
                                                std::move(task), &done));
  done.Wait();
}

// The receiver on its own thread, the remote bound on another, calls from
// the main thread and a third one.
class WirraSharedRemoteTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(impl_thread_.Start());
    ASSERT_TRUE(bind_thread_.Start());
    ASSERT_TRUE(caller_thread_.Start());
    PendingRemote<Counter> pending;
    PendingReceiver<Counter> receiver = pending.InitWithNewPipeAndPassReceiver();
    RunOn(impl_thread_, base::BindOnce(
                            [](WirraSharedRemoteTest* self, PendingReceiver<Counter> receiver) {
                              self->receiver_ = std::make_unique<Receiver<Counter>>(&self->impl_,
                                                                                   std::move(receiver));
                            },
                            this, std::move(receiver)));
    // Binding happens on the bind thread, so the remote has to be closed there as well.
    remote_ = SharedRemote<Counter>(std::move(pending), bind_thread_.task_runner());
  }
  void TearDown() override {
    // The order matters: the remote's closing is waited for, then the receiver is destroyed on the
    // thread that created it, and the threads stop last because both steps need them.
    remote_.reset();
    RunOn(bind_thread_, base::DoNothing());  // the remote closes there
    CloseReceiver();
    caller_thread_.Stop();
    bind_thread_.Stop();
    impl_thread_.Stop();
  }

  // May run twice, in a test and again in TearDown, as resetting an empty pointer does nothing.
  void CloseReceiver() {
    RunOn(impl_thread_, base::BindOnce([](std::unique_ptr<Receiver<Counter>>* r) { r->reset(); }, &receiver_));
  }

  // Declared first, so it exists before the threads start and outlives them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::Thread impl_thread_{"impl"};
  base::Thread bind_thread_{"bind"};
  base::Thread caller_thread_{"caller"};
  CounterImpl impl_;
  std::unique_ptr<Receiver<Counter>> receiver_;
  SharedRemote<Counter> remote_;
};

TEST_F(WirraSharedRemoteTest, CallsFromAnySequenceKeepTheirOrderAndRepliesComeBackToTheCaller) {
  for (int32_t i = 1; i <= 3; ++i)
    remote_->Add(i);
  base::RunLoop loop;
  int32_t total = 0;
  // The reply runs on the calling thread, inside loop.Run(), so the pointers to locals stay valid.
  // A total of 1 + 2 + 3 = 6 shows that the three Add calls arrived first.
  remote_->GetTotal(base::BindOnce(
      [](base::RunLoop* loop, int32_t* out, int32_t value) {
        *out = value;
        loop->Quit();
      },
      &loop, &total));
  loop.Run();
  EXPECT_EQ(total, 6);

  // A synchronous call from a thread that is neither the bind nor the
  // receiving one, and one from the main thread.
  int32_t echoed = 0;
  bool answered = false;
  SharedRemote<Counter> copy = remote_;
  // The copy refers to the same connection, so its Add(10) lands in the same receiver.
  RunOn(caller_thread_, base::BindOnce(
                            [](SharedRemote<Counter> remote, bool* answered, int32_t* out) {
                              remote->Add(10);
                              *answered = remote->Echo(5, out);
                            },
                            copy, &answered, &echoed));
  EXPECT_TRUE(answered);
  EXPECT_EQ(echoed, 5);
  int32_t out = 0;
  ASSERT_TRUE(remote_->Echo(8, &out));
  EXPECT_EQ(out, 8);
  // Each caller's one-way calls went out before its later calls.
  RunOn(impl_thread_, base::DoNothing());
  // The list is written on the impl thread, and the wait above makes it ready to read here.
  EXPECT_EQ(impl_.added, (std::vector<int32_t>{1, 2, 3, 10}));
}

TEST_F(WirraSharedRemoteTest, SyncCallReturnsFalseOnceTheReceiverIsGone) {
  CloseReceiver();
  int32_t out = 0;
  // A sync call must come back with false here. Waiting for a reply that can't arrive would hang
  // the test.
  EXPECT_FALSE(remote_->Echo(1, &out));
  // Later calls are dropped and their callbacks destroyed unrun.
  bool ran = false;
  remote_->GetTotal(base::BindOnce([](bool* ran, int32_t) { *ran = true; }, &ran));
  EXPECT_FALSE(remote_->Echo(2, &out));
  // Lets the bind thread handle the dropped call first, then runs whatever it posted back here.
  // Checking the flag sooner could miss a callback still on its way.
  RunOn(bind_thread_, base::DoNothing());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wirra::test
