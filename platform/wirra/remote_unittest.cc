/*
 * Tests one remote and one receiver of Counter over a message pipe: calls, replies, disconnection,
 * refused messages and rebinding. Most tests bind both ends, make calls and run the task
 * environment until idle, because nothing is dispatched inside a call. Where the exact message
 * matters, a proxy writes into CapturingReceiver instead, and the test moves the captured message
 * into a raw pipe whose other end is bound. Disconnect handlers add to counters or lists, so that
 * a test can check how often each side was told.
 */
#include "wirra/public/cpp/bindings/remote.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "wirra/test/counter_impl.h"

namespace wirra::test {
namespace {

using wirram::Counter;
using wirram::CounterObserver;

// Captures what a proxy sends instead of sending it.
class CapturingReceiver : public MessageReceiverWithResponder {
 public:
  bool Accept(Message* message) override {
    messages.push_back(std::move(*message));
    return true;
  }
  bool AcceptWithResponder(Message* message, std::unique_ptr<MessageReceiver> responder) override {
    // Numbers the requests here, since no real connection stands behind the proxy to do it.
    message->set_request_id(next_request_id++);
    messages.push_back(std::move(*message));
    // Kept but never run, so a captured call gets no reply.
    responders.push_back(std::move(responder));
    return true;
  }
  std::vector<Message> messages;
  std::vector<std::unique_ptr<MessageReceiver>> responders;
  // ReplyCarriesTheRequestIdTraceWordAndSyncBit expects this first value back in the reply. It
  // makes a new capture for each case, so both cases use 42.
  uint64_t next_request_id = 42;
};

class WirraRemoteTest : public testing::Test {
 protected:
  // Not done in a constructor, because some tests bind one of the members to a raw pipe instead.
  void Bind() {
    receiver_.Bind(remote_.BindNewPipeAndPassReceiver());
    remote_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &remote_disconnects_));
    receiver_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &receiver_disconnects_));
  }

  // Declared first, so the task runner is there before the bindings and goes after them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  CounterImpl impl_;
  Remote<Counter> remote_;
  Receiver<Counter> receiver_{&impl_};
  int remote_disconnects_ = 0;
  int receiver_disconnects_ = 0;
};

TEST_F(WirraRemoteTest, CallsArriveInOrderAndRepliesComeBackByRequestId) {
  Bind();
  std::vector<int32_t> replies;
  // A repeating callback, as the same one is passed to three calls.
  auto record = base::BindRepeating([](std::vector<int32_t>* out, int32_t v) { out->push_back(v); },
                                    &replies);
  remote_->Add(1);
  remote_->GetTotal(record);
  remote_->Add(2);
  remote_->Echo(7, record);
  remote_->GetTotal(record);
  // Nothing is dispatched inside the calls.
  EXPECT_TRUE(impl_.added.empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl_.added, (std::vector<int32_t>{1, 2}));
  // The first total is taken after Add(1) and the last after Add(2), so they are 1 and 3, with the
  // echoed 7 between them.
  EXPECT_EQ(replies, (std::vector<int32_t>{1, 7, 3}));
  EXPECT_TRUE(remote_.is_connected());
  EXPECT_EQ(remote_disconnects_ + receiver_disconnects_, 0);
}

TEST_F(WirraRemoteTest, ProxyWritesTheFlagsOfEachKindOfCall) {
  CapturingReceiver capture;
  wirram::CounterProxy proxy(&capture);
  int32_t out = 0;
  proxy.Add(1);
  proxy.GetTotal(base::DoNothing());
  EXPECT_FALSE(proxy.Echo(2, &out));  // Nothing answers the capture.
  EXPECT_FALSE(proxy.EchoNoInterrupt(3, &out));
  ASSERT_EQ(capture.messages.size(), 4u);
  // Flag bits by kind of call: Add sets none, a call with a reply sets 1, the synchronous form
  // adds 4 to make 5, and EchoNoInterrupt adds 8 to make 13.
  const uint32_t expected[] = {0, 1, 5, 13};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(capture.messages[i].flags(), expected[i]) << i;
  // GetTotal has no parameters and its record takes 8 bytes. The int32 of Add brings its record to
  // 16.
  EXPECT_EQ(capture.messages[0].payload_num_bytes(), 16u);
  EXPECT_EQ(capture.messages[1].payload_num_bytes(), 8u);
  // The synchronous form of an implementation answers nothing.
  EXPECT_FALSE(static_cast<Counter&>(impl_).Echo(1, &out));
}

TEST_F(WirraRemoteTest, ReplyCarriesTheRequestIdTraceWordAndSyncBit) {
  // A receiver answering requests written straight into its pipe.
  MessagePipe pipe;
  receiver_.Bind(PendingReceiver<Counter>(std::move(pipe.handle1)));
  struct Case {
    bool sync;
    // 2 marks a reply, and a synchronous request adds its bit of 4 to make 6.
    uint32_t reply_flags;
  } cases[] = {{false, 2}, {true, 6}};
  for (const Case& c : cases) {
    CapturingReceiver capture;
    wirram::CounterProxy proxy(&capture);
    int32_t out;
    if (c.sync)
      proxy.Echo(9, &out);
    else
      proxy.Echo(9, base::DoNothing());
    Message request = std::move(capture.messages[0]);
    // Set by hand to a recognisable value, so that finding it in the reply shows that the receiver
    // copied it from the request.
    request.set_trace_id(0x1234);
    ASSERT_TRUE(WriteMessage(pipe.handle0.get(), std::move(request)));
    task_environment_.RunUntilIdle();
    Message reply;
    // The test reads the raw end itself, so the reply can be examined before any remote takes it.
    ASSERT_TRUE(ReadMessage(pipe.handle0.get(), &reply));
    EXPECT_EQ(reply.flags(), c.reply_flags);
    EXPECT_EQ(reply.request_id(), 42u);
    EXPECT_EQ(reply.trace_id(), 0x1234u);
    EXPECT_EQ(reply.name(), wirram::internal::kCounter_Echo_Name);
    ASSERT_TRUE(wirram::CounterResponseValidator().Accept(&reply));
  }
}

TEST_F(WirraRemoteTest, ClosingEitherEndRunsTheOtherSidesHandlerOnceWithTheReason) {
  struct Case {
    bool close_remote;
    // The four cases pair each closing side with and without a reason.
    bool with_reason;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const Case& c : cases) {
    CounterImpl impl;
    Remote<Counter> remote;
    Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
    std::vector<std::string> heard;
    // Writes the reason and text as one string, so a plain reset is heard as "0:" and the other as
    // "5:bye". Comparing the whole list also shows that there was just one notice.
    auto handler = base::BindOnce(
        [](std::vector<std::string>* heard, uint32_t reason, const std::string& text) {
          heard->push_back(std::to_string(reason) + ":" + text);
        },
        &heard);
    bool reply_ran = false;
    remote->GetTotal(base::BindOnce([](bool* ran, int32_t) { *ran = true; }, &reply_ran));
    if (c.close_remote) {
      receiver.set_disconnect_with_reason_handler(std::move(handler));
      if (c.with_reason)
        remote.ResetWithReason(5, "bye");
      else
        remote.reset();
    } else {
      // The request is still in the pipe when the receiver goes.
      remote.set_disconnect_with_reason_handler(std::move(handler));
      if (c.with_reason)
        receiver.ResetWithReason(5, "bye");
      else
        receiver.reset();
    }
    task_environment_.RunUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{c.with_reason ? "5:bye" : "0:"}));
    if (!c.close_remote) {
      EXPECT_FALSE(remote.is_connected());
      // A remote stays bound after its peer has gone. is_connected() is what tells the difference.
      EXPECT_TRUE(remote.is_bound());
      EXPECT_FALSE(reply_ran);
      remote->Add(1);  // Dropped, not a crash.
      task_environment_.RunUntilIdle();
    }
  }
}

TEST_F(WirraRemoteTest, RefusedMessageIsReportedNotDispatchedAndClosesThePipe) {
  ScopedValidationReportCapture capture;
  MessagePipe pipe;
  receiver_.Bind(PendingReceiver<Counter>(std::move(pipe.handle1)));
  receiver_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &receiver_disconnects_));
  CapturingReceiver sent;
  wirram::CounterProxy proxy(&sent);
  proxy.Add(1);
  ASSERT_TRUE(WriteMessage(pipe.handle0.get(), std::move(sent.messages[0])));
  // A name that Counter does not have, placed between two good calls. The first Add is dispatched,
  // this one is refused, and the Add after it never reaches the implementation.
  ASSERT_TRUE(WriteMessage(pipe.handle0.get(), Message(0x77, 0, 0, 0, nullptr)));
  proxy.Add(2);
  // The moved-from first message is still in the vector, so the second Add is at index 1.
  WriteMessage(pipe.handle0.get(), std::move(sent.messages[1]));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl_.added, (std::vector<int32_t>{1}));
  EXPECT_EQ(capture.last_code(), internal::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  ASSERT_FALSE(capture.reports().empty());
  EXPECT_EQ(capture.reports().back().interface_name, "wirra.test.wirram.Counter");
  EXPECT_EQ(receiver_disconnects_, 1);
  EXPECT_TRUE(IsPeerClosed(pipe.handle0.get()));
}

TEST_F(WirraRemoteTest, ReplyWithoutARequestClosesThePipe) {
  // Keeps any report out of the log. The test looks at the disconnection alone.
  ScopedValidationReportCapture capture;
  MessagePipe pipe;
  remote_.Bind(PendingRemote<Counter>(std::move(pipe.handle0), 0));
  remote_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &remote_disconnects_));
  // A reply with the right name, flag and parameter record, so that what is wrong with it is the
  // request id: the remote has sent no request 99.
  Message reply(wirram::internal::kCounter_GetTotal_Name, kMessageIsResponse, 0, 0, nullptr);
  internal::MessageFragment<wirram::internal::Counter_GetTotal_ResponseParams_Data> params(reply);
  params.Allocate();
  reply.set_request_id(99);
  ASSERT_TRUE(WriteMessage(pipe.handle1.get(), std::move(reply)));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(remote_disconnects_, 1);
  EXPECT_TRUE(IsPeerClosed(pipe.handle1.get()));
}

TEST_F(WirraRemoteTest, ReportBadMessageDuringDispatchOrLaterClosesThePipe) {
  std::vector<std::string> errors;
  // The handler points to a local vector, so the previous one must be put back before the test
  // returns.
  ProcessErrorCallback previous = SetDefaultProcessErrorHandler(base::BindRepeating(
      [](std::vector<std::string>* errors, const std::string& e) { errors->push_back(e); },
      &errors));
  // During dispatch: Add of a negative value reports.
  Bind();
  remote_->Add(-1);
  remote_->Add(5);
  task_environment_.RunUntilIdle();
  // The call that reports has itself run and been recorded. The 5 queued behind it is dropped with
  // the pipe.
  EXPECT_EQ(impl_.added, (std::vector<int32_t>{-1}));
  EXPECT_EQ(errors, (std::vector<std::string>{"wirra.test.wirram.Counter: negative value"}));
  EXPECT_EQ(remote_disconnects_, 1);
  EXPECT_EQ(receiver_disconnects_, 1);

  // Later, through a callback taken during dispatch.
  CounterImpl impl;
  Remote<Counter> remote;
  Receiver<Counter> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  ReportBadMessageCallback later;
  // The callback is fetched inside Add, while the message is being dispatched, and is kept for use
  // after that call has returned.
  impl.on_add = base::BindRepeating([](ReportBadMessageCallback* later, int32_t) {
    *later = GetBadMessageCallback();
  }, &later);
  remote->Add(3);
  task_environment_.RunUntilIdle();
  // Holding the callback closes nothing. Running it does, though the message was handled long
  // before.
  EXPECT_TRUE(remote.is_connected());
  std::move(later).Run("too late");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(remote.is_connected());
  EXPECT_EQ(errors.back(), "wirra.test.wirram.Counter: too late");
  SetDefaultProcessErrorHandler(previous);
}

TEST_F(WirraRemoteTest, DroppedReplyCallbackClosesTheConnection) {
  Bind();
  // The implementation lets go of the reply callback without running it. Both ends are then
  // closed, so the caller learns that no answer will come.
  impl_.drop_replies = true;
  bool ran = false;
  remote_->GetTotal(base::BindOnce([](bool* ran, int32_t) { *ran = true; }, &ran));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(remote_disconnects_, 1);
  EXPECT_EQ(receiver_disconnects_, 1);
}

// Callbacks dropped as the connection goes (a pending reply callback, the
// disconnect handler after it ran, a replaced disconnect handler) are
// destroyed outside any lock: their bound state may close, call or query
// the remote as it goes.
TEST_F(WirraRemoteTest, CallbacksDroppedOnDisconnectionMayUseTheRemote) {
  // Each way of dropping a callback is tried with each use of the remote, nine combinations in
  // all, every one on a new connection.
  enum class Drop { kPendingReply, kHandlerAfterRun, kHandlerReplaced };
  enum class Act { kClose, kCall, kQuery };
  for (Drop drop : {Drop::kPendingReply, Drop::kHandlerAfterRun, Drop::kHandlerReplaced}) {
    for (Act act : {Act::kClose, Act::kCall, Act::kQuery}) {
      SCOPED_TRACE(testing::Message() << "drop " << static_cast<int>(drop) << ", act "
                                      << static_cast<int>(act));
      CounterImpl impl;
      Remote<Counter> remote;
      auto receiver =
          std::make_unique<Receiver<Counter>>(&impl, remote.BindNewPipeAndPassReceiver());
      bool acted = false;
      bool connected = true;
      // Runs its closure when destroyed, which turns the destruction of a callback's bound state
      // into a use of the remote.
      base::ScopedClosureRunner on_destruction(base::BindOnce(
          [](Remote<Counter>* remote, Act act, bool* acted, bool* connected) {
            switch (act) {
              case Act::kClose:
                remote->reset();
                break;
              case Act::kCall:
                (*remote)->Add(5);
                break;
              case Act::kQuery:
                *connected = remote->is_connected();
                break;
            }
            *acted = true;
          },
          &remote, act, &acted, &connected));
      // Owned by whichever callback it is bound to, and deleted with that callback's state. The
      // local runner is empty after the move, so the closure does not run again at the end of the
      // loop body.
      auto holder = base::Owned(new base::ScopedClosureRunner(std::move(on_destruction)));
      switch (drop) {
        case Drop::kPendingReply:
          remote->GetTotal(base::BindOnce([](base::ScopedClosureRunner*, int32_t) {},
                                          std::move(holder)));
          break;
        case Drop::kHandlerAfterRun:
        case Drop::kHandlerReplaced:
          remote.set_disconnect_handler(
              base::BindOnce([](base::ScopedClosureRunner*) {}, std::move(holder)));
          break;
      }
      // The receiver goes before the request arrives: it is never answered.
      receiver.reset();
      // Drops the first handler by replacement, after the receiver has closed but before the loop
      // has run.
      if (drop == Drop::kHandlerReplaced)
        remote.set_disconnect_handler(base::DoNothing());
      task_environment_.RunUntilIdle();
      EXPECT_TRUE(acted);
      // Holds for kCall too: the Add(5) made during destruction has no receiver left to reach.
      EXPECT_TRUE(impl.added.empty());
      // A replaced handler may be destroyed before the loop has told the remote of the closing, so
      // is_connected() is not checked in that case.
      if (act == Act::kQuery && drop != Drop::kHandlerReplaced) {
        EXPECT_FALSE(connected);
      }
    }
  }
}

TEST_F(WirraRemoteTest, VersionQueryAndRequirement) {
  Bind();
  EXPECT_EQ(remote_.version(), 0u);
  // Starts at a value that is not the expected version, so an answer that never came would show.
  uint32_t answered = 99;
  remote_.QueryVersion(base::BindOnce([](uint32_t* out, uint32_t v) { *out = v; }, &answered));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answered, Counter::Version_);
  EXPECT_TRUE(remote_.is_connected());
  // Requiring what the receiver implements changes nothing; more closes.
  remote_.RequireVersion(0);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(remote_.is_connected());
  remote_.RequireVersion(1);
  // The remote takes on the required version at once, before the receiver has seen the demand and
  // closed the pipe.
  EXPECT_EQ(remote_.version(), 1u);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(receiver_disconnects_, 1);
  EXPECT_EQ(remote_disconnects_, 1);
}

TEST_F(WirraRemoteTest, FlushForTestingWaitsForEverythingSentBefore) {
  Bind();
  remote_->Add(4);
  remote_->Add(5);
  // Stands in for running the task environment: by the time it returns, both calls have been
  // dispatched and the total is 4 + 5.
  remote_.FlushForTesting();
  EXPECT_EQ(impl_.total, 9);
  // From the receiver's side: the remote has taken the reply by then.
  int32_t total = 0;
  remote_->GetTotal(base::BindOnce([](int32_t* out, int32_t v) { *out = v; }, &total));
  remote_.FlushForTesting();
  // The remote's flush sees the request handled, and this one sees the reply delivered to the
  // callback.
  receiver_.FlushForTesting();
  EXPECT_EQ(total, 9);
  // A flush on a dead pipe returns.
  receiver_.reset();
  remote_.FlushForTesting();
}

TEST_F(WirraRemoteTest, UnbindAndRebindKeepsThePipe) {
  Bind();
  remote_->Add(1);
  // Makes sure that the 1 has reached impl_ and is not still in the pipe when the receiver is
  // unbound.
  remote_.FlushForTesting();
  PendingRemote<Counter> pending = remote_.Unbind();
  ASSERT_TRUE(pending.is_valid());
  EXPECT_FALSE(remote_.is_bound());
  CounterImpl other;
  PendingReceiver<Counter> pending_receiver = receiver_.Unbind();
  ASSERT_TRUE(pending_receiver.is_valid());
  // The same pipe end with another implementation, so the 2 sent next goes to other and impl_
  // keeps just its 1.
  Receiver<Counter> rebound(&other, std::move(pending_receiver));
  Remote<Counter> moved(std::move(pending));
  moved->Add(2);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl_.added, (std::vector<int32_t>{1}));
  EXPECT_EQ(other.added, (std::vector<int32_t>{2}));
  // Not while a reply is awaited.
  moved->GetTotal(base::DoNothing());
  // With a reply outstanding, Unbind returns an invalid end and leaves the remote bound as it was.
  EXPECT_FALSE(moved.Unbind().is_valid());
  EXPECT_TRUE(moved.is_bound());
}

TEST_F(WirraRemoteTest, PendingRemoteTravelsAndInterceptorAndWaiterForward) {
  Bind();
  ObserverImpl observer;
  Receiver<CounterObserver> observer_receiver(&observer);
  // The observer's remote end travels inside a message of the Counter pipe. Once that is flushed,
  // impl_ holds it bound and can call back over it.
  remote_->BindObserverPipe(observer_receiver.BindNewPipeAndPassRemote());
  remote_.FlushForTesting();
  ASSERT_TRUE(impl_.pipe_observer.is_bound());
  impl_.pipe_observer->OnTotal(11);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer.totals, (std::vector<int32_t>{11}));

  struct Interceptor : wirram::CounterInterceptorForTesting {
    // The one override needed here: calls that arrive at the interceptor are passed on to this
    // target, which must be set before the first one comes.
    Counter* GetForwardingInterface() override { return target; }
    Counter* target = nullptr;
  } interceptor;
  CounterImpl target;
  interceptor.target = &target;
  Remote<Counter> remote;
  Receiver<Counter> receiver(&interceptor, remote.BindNewPipeAndPassReceiver());
  remote->Add(6);
  // Gives the calls a blocking form that returns the reply, so the loop is not run here. Getting 6
  // also shows that the earlier Add(6) on the same pipe was handled first.
  wirram::CounterAsyncWaiter waiter(remote.get());
  EXPECT_EQ(waiter.GetTotal(), 6);
  EXPECT_EQ(waiter.Echo(8), 8);
}

TEST_F(WirraRemoteTest, MethodInfoAndLabels) {
  Message request(wirram::internal::kCounter_Add_Name, 0, 0, 0, nullptr);
  ASSERT_NE(Counter::MethodInfoForMessage(request), nullptr);
  // SHA-256 of "wirram/ipc-hash/1:wirra.test.wirram.Counter.Add", first four bytes.
  EXPECT_EQ(Counter::MethodInfoForMessage(request)(), 0xd1835effu);
  // A name that Counter does not know gives a null function, so callers must check before calling
  // the result.
  EXPECT_EQ(Counter::MethodInfoForMessage(Message(0x1, 0, 0, 0, nullptr)), nullptr);
  EXPECT_STREQ(Counter::MethodNameForMessage(request), "Receive wirra message");
  // The label follows the reply flag and not the name, as even an unknown name gets one.
  EXPECT_STREQ(Counter::MethodNameForMessage(Message(0x1, kMessageIsResponse, 0, 0, nullptr)),
               "Receive wirra reply");
}

}  // namespace
}  // namespace wirra::test
