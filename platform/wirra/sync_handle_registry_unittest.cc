/*
 * Exercises synchronous calls through a Remote, first with caller and implementation on one
 * thread, then with the implementation on a thread of its own. The single-thread cases check that
 * a call is answered from inside the wait, even when the implementation calls back before it
 * answers. The threaded fixture binds its Receiver on a second thread and hands work there through
 * a blocking helper, which lets test and implementation share plain fields. The remaining cases
 * look at which queued requests run during a wait, at a connection that closes without a reply,
 * and at two callers working at once.
 */
#include "wirra/public/cpp/bindings/sync_handle_registry.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/test/counter_impl.h"

namespace wirra::test {
namespace {

using wirram::Counter;
using wirram::CounterObserver;

// Records what a proxy sends.
class CapturingReceiver : public MessageReceiverWithResponder {
 public:
  // Ping carries a responder, so its message arrives through the other method; a one-way message
  // is refused here.
  bool Accept(Message* message) override { return false; }
  bool AcceptWithResponder(Message* message, std::unique_ptr<MessageReceiver> responder) override {
    // The interrupt test matches the reply against this id, which the answer has to carry back
    // unchanged.
    message->set_request_id(7);
    // The responder is not kept. It is destroyed on return, so the proxy's synchronous Ping gets
    // no reply and returns false at once.
    messages.push_back(std::move(*message));
    return true;
  }
  std::vector<Message> messages;
};

// A synchronous Ping request, as a remote would write it.
Message SyncPingRequest() {
  CapturingReceiver capture;
  wirram::CounterObserverProxy proxy(&capture);
  proxy.Ping();
  return std::move(capture.messages[0]);
}

class WirraSyncTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(WirraSyncTest, SyncCallToAReceiverOnTheSameThreadIsAnsweredInsideTheCall) {
  CounterImpl impl;
  Remote<Counter> remote;
  Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  remote->Add(3);
  int32_t out = 0;
  ASSERT_TRUE(remote->Echo(41, &out));
  EXPECT_EQ(out, 41);
  EXPECT_EQ(impl.echo_count, 1);
  // The one-way call before it is still waiting for its turn.
  EXPECT_TRUE(impl.added.empty());
  // Only now does the loop reach Add(3), which takes added from empty to {3}.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl.added, (std::vector<int32_t>{3}));
}

TEST_F(WirraSyncTest, NestedSyncCallBackIntoTheWaitingThread) {
  // Relay makes the implementation call the caller's observer synchronously
  // before it answers: the waiting thread dispatches that request.
  CounterImpl impl;
  Remote<Counter> remote;
  Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  ObserverImpl observer;
  AssociatedReceiver<CounterObserver> observer_receiver(&observer);
  remote->BindObserver(observer_receiver.BindNewEndpointAndPassRemote());
  // A synchronous request overtakes queued one-way ones: bind first.
  remote.FlushForTesting();
  int32_t out = 0;
  // The call waits here, the Ping request runs on this thread during that wait, and only then does
  // 12 come back. That is why pings is already 1 without running the loop.
  ASSERT_TRUE(remote->Relay(12, &out));
  EXPECT_EQ(out, 12);
  EXPECT_EQ(observer.pings, 1);
}

// The receiver is created, used and destroyed on thread_, while remote_ stays on the test thread.
class WirraSyncThreadTest : public WirraSyncTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(thread_.Start());
    // The pipe is made here, but its receiving end is moved into the task so that it gets bound on
    // the thread that will dispatch its messages.
    PendingReceiver<Counter> pending = remote_.BindNewPipeAndPassReceiver();
    RunOnThread(base::BindOnce(
        [](WirraSyncThreadTest* self, PendingReceiver<Counter> pending) {
          self->receiver_ = std::make_unique<Receiver<Counter>>(&self->impl_, std::move(pending));
        },
        this, std::move(pending)));
  }
  void TearDown() override {
    // This must come before Stop: with the thread gone the task would not run and the helper would
    // wait forever.
    RunOnThread(base::BindOnce([](WirraSyncThreadTest* self) { self->receiver_.reset(); }, this));
    thread_.Stop();
  }
  // Blocks until the task has run, which keeps the stack-allocated event and the raw pointers
  // bound by callers valid. Calling it from thread_ itself would deadlock, because the posted task
  // could not start.
  void RunOnThread(base::OnceClosure task) {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                   [](base::OnceClosure task, base::WaitableEvent* done) {
                                                     std::move(task).Run();
                                                     done->Signal();
                                                   },
                                                   std::move(task), &done));
    done.Wait();
  }

  base::Thread thread_{"counter"};
  CounterImpl impl_;
  std::unique_ptr<Receiver<Counter>> receiver_;
  Remote<Counter> remote_;
};

TEST_F(WirraSyncThreadTest, OtherSyncRequestsAreDispatchedWhileWaitingUnlessNoInterrupt) {
  struct Case {
    bool no_interrupt;
    int pings_during_call;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    // A receiver of this thread with a synchronous request already queued.
    MessagePipe pipe;
    ObserverImpl observer;
    Receiver<CounterObserver> observer_receiver(
        &observer, PendingReceiver<CounterObserver>(std::move(pipe.handle1)));
    // The request sits in the pipe before the call under test begins, so whether it runs early
    // depends only on the kind of wait.
    ASSERT_TRUE(WriteMessage(pipe.handle0.get(), SyncPingRequest()));
    // With interrupts the implementation answers only after the ping was
    // dispatched here, so the reply cannot overtake it.
    base::WaitableEvent pinged;
    observer.on_ping = base::BindRepeating(&base::WaitableEvent::Signal, base::Unretained(&pinged));
    // The closure is stored before the echo request is sent, while the implementation is idle. In
    // the no-interrupt case it has to be null: the ping would run only after the call returned, so
    // waiting for it would never end.
    impl_.on_echo = c.no_interrupt ? base::RepeatingClosure()
                                   : base::BindRepeating(&base::WaitableEvent::Wait,
                                                         base::Unretained(&pinged));

    int32_t out = 0;
    const bool answered = c.no_interrupt ? remote_->EchoNoInterrupt(5, &out) : remote_->Echo(5, &out);
    ASSERT_TRUE(answered);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(observer.pings, c.pings_during_call) << c.no_interrupt;
    // In the no-interrupt case the ping runs here and pings goes from 0 to 1; in the other case it
    // stays at 1.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(observer.pings, 1);
    Message reply;
    ASSERT_TRUE(ReadMessage(pipe.handle0.get(), &reply));
    EXPECT_EQ(reply.flags(), kMessageIsResponse | kMessageIsSync);
    EXPECT_EQ(reply.request_id(), 7u);
    // The closure points at pinged, which lives for one iteration, so it is cleared before that
    // event goes away, on the thread that runs it.
    RunOnThread(base::BindOnce([](CounterImpl* impl) { impl->on_echo.Reset(); }, &impl_));
  }
}

TEST_F(WirraSyncThreadTest, SyncCallReturnsFalseWhenTheConnectionBreaks) {
  // The implementation drops the reply: the pipe closes before any answer.
  impl_.drop_replies = true;
  int disconnects = 0;
  remote_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  int32_t out = -3;
  EXPECT_FALSE(remote_->Echo(5, &out));
  // The output is written only when a reply arrives, so the initial -3 survives a failed call.
  EXPECT_EQ(out, -3);
  EXPECT_FALSE(remote_->Echo(6, &out));  // Already disconnected.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(disconnects, 1);
}

TEST_F(WirraSyncThreadTest, ManySyncCallsFromTwoThreads) {
  // Calls from this thread and from a second remote on another thread.
  base::Thread caller("caller");
  ASSERT_TRUE(caller.Start());
  PendingRemote<Counter> second_pending;
  PendingReceiver<Counter> second_receiver = second_pending.InitWithNewPipeAndPassReceiver();
  CounterImpl second_impl;
  std::unique_ptr<Receiver<Counter>> second;
  // Both receivers live on the same implementation thread, so that thread serves the two callers.
  RunOnThread(base::BindOnce(
      [](std::unique_ptr<Receiver<Counter>>* out, CounterImpl* impl, PendingReceiver<Counter> pending) {
        *out = std::make_unique<Receiver<Counter>>(impl, std::move(pending));
      },
      &second, &second_impl, std::move(second_receiver)));
  base::WaitableEvent done;
  int failures = 0;
  caller.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                [](PendingRemote<Counter> pending, int* failures,
                                                   base::WaitableEvent* done) {
                                                  // The remote is bound on the thread that calls
                                                  // through it, and is destroyed there when the task
                                                  // ends.
                                                  Remote<Counter> remote(std::move(pending));
                                                  for (int32_t i = 0; i < 50; ++i) {
                                                    int32_t out = -1;
                                                    if (!remote->Echo(i, &out) || out != i)
                                                      ++*failures;
                                                  }
                                                  done->Signal();
                                                },
                                                std::move(second_pending), &failures, &done));
  for (int32_t i = 0; i < 50; ++i) {
    int32_t out = -1;
    ASSERT_TRUE(remote_->Echo(i, &out));
    EXPECT_EQ(out, i);
  }
  // Blocking is possible because the other caller's replies come from thread_, not from this
  // thread. The event also orders the last write to failures before the read below.
  done.Wait();
  caller.Stop();
  EXPECT_EQ(failures, 0);
  // The receiver goes away on the thread it was bound to, before second_impl leaves scope.
  RunOnThread(base::BindOnce([](std::unique_ptr<Receiver<Counter>>* r) { r->reset(); }, &second));
}

}  // namespace
}  // namespace wirra::test
