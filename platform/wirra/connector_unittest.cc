/*
 * Exercises connectors and raw message pipes: what is written at one end is queued, dispatched on
 * the reader's sequence, passed through a filter and handed to a receiver. The fixture joins two
 * connectors by one pipe, with a validator in front of a recorder; its tests send, run the task
 * environment until idle, then compare the recorded messages and error counts. Dispatch and
 * connection errors arrive as tasks, so they show after the idle run and not before it. The tests
 * outside the fixture work mostly on bare pipe ends and cover ownership, watchers, sync events and
 * stale handles.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "wirra/public/cpp/bindings/connector.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/message_pipe_end.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "wirra/test/fixture_values.h"

namespace wirra::test::fixture {
namespace {

// Records the messages it is given; reads each Outer's count.
class Recorder : public MessageReceiver {
 public:
  // Keeps the name of every message, but casts the payload only when the name says it has the
  // layout of OuterParams_Data. Recording comes before the return, so a refused message still
  // shows up in the vectors.
  bool Accept(Message* message) override {
    names.push_back(message->name());
    if (message->name() == kPutName) {
      const auto* params = reinterpret_cast<const OuterParams_Data*>(message->payload());
      counts.push_back(params->o.Get()->count);
    }
    return accept;
  }
  std::vector<uint32_t> names;
  std::vector<int32_t> counts;
  bool accept = true;
};

// Changes just the count of an otherwise valid Outer, so tests can tell messages apart by that
// number while they still pass the validator.
Message PutMessage(int32_t count) {
  OuterValue input = MakeValidOuter();
  input.count = count;
  Offsets offsets;
  return BuildOuterMessage(input, &offsets);
}

class WirraConnectorTest : public testing::Test {
 protected:
  void SetUp() override {
    MessagePipe pipe;
    sender_ = std::make_unique<Connector>(std::move(pipe.handle0),
                                          base::SequencedTaskRunner::GetCurrentDefault());
    receiver_ = std::make_unique<Connector>(std::move(pipe.handle1),
                                            base::SequencedTaskRunner::GetCurrentDefault());
    // The filter runs ahead of the recorder: a message it refuses is not dispatched, which the
    // invalid-message test relies on.
    receiver_->AddIncomingFilter(std::make_unique<SinkRequestValidator>());
    receiver_->set_incoming_receiver(&recorder_);
    // A once-callback runs at most one time, so each of the two counters ends at 0 or 1.
    receiver_->set_connection_error_handler(
        base::BindOnce([](int* errors) { ++*errors; }, &receiver_errors_));
    sender_->set_connection_error_handler(
        base::BindOnce([](int* errors) { ++*errors; }, &sender_errors_));
  }

  // Declared first, so it already supplies the default task runner when SetUp creates the
  // connectors, and it is destroyed after them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Stands before the connectors because receiver_ holds a raw pointer to it and has to be
  // destroyed first.
  Recorder recorder_;
  std::unique_ptr<Connector> sender_;
  std::unique_ptr<Connector> receiver_;
  int receiver_errors_ = 0;
  int sender_errors_ = 0;
};

TEST_F(WirraConnectorTest, MessagesArriveInOrderOnTheReceiversSequence) {
  for (int32_t count : {1, 2, 3}) {
    Message message = PutMessage(count);
    ASSERT_TRUE(sender_->Accept(&message));
  }
  // Nothing is dispatched inside the send.
  EXPECT_TRUE(recorder_.counts.empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(recorder_.counts, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(receiver_errors_, 0);
}

TEST_F(WirraConnectorTest, InvalidMessageIsNotDispatchedAndEndsTheConnection) {
  ScopedValidationReportCapture capture;
  Message good = PutMessage(1);
  Message bad_name(0x99, 0, 0, 0, nullptr);
  Message after = PutMessage(3);
  ASSERT_TRUE(sender_->Accept(&good));
  ASSERT_TRUE(sender_->Accept(&bad_name));
  // Nothing has been dispatched yet, so this message simply queues behind the bad one. Its count
  // of 3 must be missing below, because the connection ends at the bad message.
  sender_->Accept(&after);
  task_environment_.RunUntilIdle();

  EXPECT_EQ(recorder_.counts, (std::vector<int32_t>{1}));
  EXPECT_EQ(capture.last_code(), ::wirra::internal::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  EXPECT_EQ(receiver_errors_, 1);
  EXPECT_TRUE(receiver_->encountered_error());
  // The sender hears of it as the peer closing.
  EXPECT_EQ(sender_errors_, 1);
  Message late = PutMessage(4);
  EXPECT_FALSE(sender_->Accept(&late));
}

TEST_F(WirraConnectorTest, RefusalByTheReceiverEndsTheConnection) {
  recorder_.accept = false;
  Message message = PutMessage(1);
  sender_->Accept(&message);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(receiver_errors_, 1);
}

TEST_F(WirraConnectorTest, PipeEndsTravelInMessages) {
  MessagePipe carried;
  OuterValue input = MakeValidOuter();
  input.handles.clear();
  // The default handles were cleared so that the carried end is element 0, the one Taker reads.
  // The other end, handle0, stays here to talk to it.
  input.handles.push_back(std::move(carried.handle1));
  Offsets offsets;
  Message message = BuildOuterMessage(input, &offsets);
  ASSERT_TRUE(sender_->Accept(&message));

  // Take the pipe end out of the message as the stub would.
  struct Taker : MessageReceiver {
    bool Accept(Message* message) override {
      const auto* params = reinterpret_cast<const OuterParams_Data*>(message->payload());
      const auto* handles = params->o.Get()->handles.Get();
      // The payload field refers to a handle that the message owns, so both are needed. Moving it
      // into taken keeps the pipe end open after the message is gone.
      taken = ::wirra::internal::DeserializeHandle(handles->at(0), *message);
      return true;
    }
    ScopedHandle taken;
  } taker;
  // Replacing the recorder after the send is early enough, since dispatch waits for the task loop.
  receiver_->set_incoming_receiver(&taker);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(GetHandleKind(taker.taken.get()), HandleKind::kMessagePipe);

  Message over_carried(7, 0, 0, 0, nullptr);
  ASSERT_TRUE(WriteMessage(carried.handle0.get(), std::move(over_carried)));
  Message read;
  ASSERT_TRUE(ReadMessage(taker.taken.get(), &read));
  EXPECT_EQ(read.name(), 7u);
  taker.taken.reset();
  EXPECT_TRUE(IsPeerClosed(carried.handle0.get()));
}

TEST_F(WirraConnectorTest, DestroyedReceiverDropsPendingSignals) {
  Message message = PutMessage(1);
  sender_->Accept(&message);
  // The message is already in the pipe. Destroying the connector before the loop runs must leave
  // no task that calls into it, and the closed end reaches the sender as one error.
  receiver_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(recorder_.counts.empty());
  EXPECT_EQ(sender_errors_, 1);
}

TEST(WirraMessagePipeTest, MessageCarryingAnEndOfItsOwnPipe) {
  MessagePipe pipe;
  // The owning handle is about to move into a message; the raw value goes on naming the same end
  // wherever its owner is.
  const Handle end0 = pipe.handle0.get();
  std::vector<ScopedHandle> handles;
  handles.push_back(std::move(pipe.handle0));
  // The message lands in the other end's queue carrying the end it was written from. Being owned
  // by the queued message keeps that end open, so the second write still succeeds.
  ASSERT_TRUE(WriteMessage(end0, Message(1, 0, 0, 0, &handles)));
  ASSERT_TRUE(WriteMessage(end0, Message(2, 0, 0, 0, nullptr)));
  Message message;
  ASSERT_TRUE(ReadMessage(pipe.handle1.get(), &message));
  EXPECT_FALSE(IsPeerClosed(pipe.handle1.get()));
  // Reading over the first message drops it, and with it end 0.
  ASSERT_TRUE(ReadMessage(pipe.handle1.get(), &message));
  EXPECT_EQ(message.name(), 2u);
  EXPECT_TRUE(IsPeerClosed(pipe.handle1.get()));
  EXPECT_FALSE(WriteMessage(pipe.handle1.get(), Message(3, 0, 0, 0, nullptr)));
}

// An end looked up once works as its handle does, and does not keep the end
// open: after the handle closes it reads and writes nothing, and the peer
// sees it closed (with what was queued dropped).
TEST(WirraMessagePipeTest, LookedUpEndFollowsItsHandle) {
  MessagePipe pipe;
  const wirra::internal::MessagePipeEnd end0(pipe.handle0.get());
  const wirra::internal::MessagePipeEnd end1(pipe.handle1.get());
  ASSERT_TRUE(end0 && end1);
  EXPECT_FALSE(wirra::internal::MessagePipeEnd(Handle()));

  // One write goes through the looked-up end and one through the handle. Reading them back in the
  // same mixed way, 1 before 2, shows that both paths share one queue.
  ASSERT_TRUE(end0.Write(Message(1, 0, 0, 0, nullptr)));
  ASSERT_TRUE(WriteMessage(pipe.handle0.get(), Message(2, 0, 0, 0, nullptr)));
  Message message;
  ASSERT_TRUE(ReadMessage(pipe.handle1.get(), &message));
  EXPECT_EQ(message.name(), 1u);
  ASSERT_TRUE(end1.Read(&message));
  EXPECT_EQ(message.name(), 2u);
  EXPECT_FALSE(end1.Read(&message));
  EXPECT_FALSE(end1.IsPeerClosed());

  // Left unread for end 0, so the failed read after closing shows that the queue was dropped.
  ASSERT_TRUE(end1.Write(Message(3, 0, 0, 0, nullptr)));
  pipe.handle0.reset();
  EXPECT_TRUE(end1.IsPeerClosed());
  EXPECT_TRUE(end0.IsPeerClosed());
  EXPECT_FALSE(end0.Read(&message));
  // A refused message stays with the caller.
  Message kept(4, 0, 0, 0, nullptr);
  // std::move is just a cast, and a refused write does not take the contents, so the same message
  // can be offered twice and still has its name. The first refusal is for a closed end, the second
  // for a closed peer.
  EXPECT_FALSE(end0.Write(std::move(kept)));
  EXPECT_FALSE(end1.Write(std::move(kept)));
  EXPECT_EQ(kept.name(), 4u);
}

// A watcher whose bound state runs |action| when it is destroyed.
base::RepeatingClosure WatcherActingOnDestruction(base::OnceClosure action) {
  // The bind state owns the runner, and copies of a repeating callback share that state, so the
  // action runs when the last copy is released. Calling the watcher itself does nothing.
  return base::BindRepeating([](base::ScopedClosureRunner*) {},
                             base::Owned(new base::ScopedClosureRunner(std::move(action))));
}

std::shared_ptr<base::WaitableEvent> ManualEvent() {
  // Manual reset keeps the event signalled until Reset, so looking at it with IsSignaled does not
  // clear it.
  return std::make_shared<base::WaitableEvent>(base::WaitableEvent::ResetPolicy::MANUAL);
}

// Watching through a looked-up end with a sync event: the watcher runs and
// the event is signalled for what is already there and for what comes
// later, and not otherwise. A closed end keeps no watcher.
TEST(WirraMessagePipeTest, LookedUpEndWatchesWithItsSyncEvent) {
  base::test::TaskEnvironment task_environment;
  const auto runner = base::SequencedTaskRunner::GetCurrentDefault();
  enum class Event { kNone, kMessage, kPeerClosed };
  // At most one thing happens per case, before the watch is set or after it. The first case, with
  // nothing at all, catches signals that have no cause.
  const struct {
    Event before;
    Event after;
  } kCases[] = {
      {Event::kNone, Event::kNone},       {Event::kMessage, Event::kNone},
      {Event::kPeerClosed, Event::kNone}, {Event::kNone, Event::kMessage},
      {Event::kNone, Event::kPeerClosed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "before " << static_cast<int>(c.before) << ", after "
                                    << static_cast<int>(c.after));
    MessagePipe pipe;
    const wirra::internal::MessagePipeEnd end(pipe.handle0.get());
    auto happen = [&pipe](Event event) {
      if (event == Event::kMessage)
        ASSERT_TRUE(WriteMessage(pipe.handle1.get(), Message(1, 0, 0, 0, nullptr)));
      else if (event == Event::kPeerClosed)
        pipe.handle1.reset();
    };
    happen(c.before);
    int signals = 0;
    auto event = ManualEvent();
    ASSERT_TRUE(end.Watch(runner, base::BindRepeating([](int* n) { ++*n; }, &signals), event));
    happen(c.after);
    task_environment.RunUntilIdle();
    const bool expected = c.before != Event::kNone || c.after != Event::kNone;
    EXPECT_EQ(signals > 0, expected);
    EXPECT_EQ(event->IsSignaled(), expected);
  }

  MessagePipe pipe;
  const wirra::internal::MessagePipeEnd end(pipe.handle0.get());
  // The end was looked up while open and is closed before the watch. Watch must then fail and also
  // keep no copy of the callback: dropped turns true when the bound state is destroyed.
  pipe.handle0.reset();
  bool dropped = false;
  EXPECT_FALSE(end.Watch(
      runner,
      WatcherActingOnDestruction(base::BindOnce([](bool* dropped) { *dropped = true; }, &dropped)),
      ManualEvent()));
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(wirra::internal::MessagePipeEnd().Watch(runner, base::RepeatingClosure(), nullptr));
}

// Every sync event of an end is signalled until it is removed, whichever
// was added first.
TEST(WirraMessagePipeTest, SyncEventsAreSignalledUntilRemoved) {
  MessagePipe pipe;
  const Handle end = pipe.handle0.get();
  auto first = ManualEvent();
  auto second = ManualEvent();
  auto third = ManualEvent();
  // Sends one message and compares which events fired. The reset is needed because a manual event
  // would stay set from the round before; reading the message back leaves the queue empty for the
  // next round.
  auto write_and_check = [&](bool want_first, bool want_second, bool want_third) {
    for (const auto& event : {first, second, third})
      event->Reset();
    ASSERT_TRUE(WriteMessage(pipe.handle1.get(), Message(1, 0, 0, 0, nullptr)));
    EXPECT_EQ(first->IsSignaled(), want_first);
    EXPECT_EQ(second->IsSignaled(), want_second);
    EXPECT_EQ(third->IsSignaled(), want_third);
    Message message;
    ASSERT_TRUE(ReadMessage(end, &message));
  };
  ASSERT_TRUE(AddMessagePipeSyncEvent(end, first));
  ASSERT_TRUE(AddMessagePipeSyncEvent(end, second));
  ASSERT_TRUE(AddMessagePipeSyncEvent(end, third));
  write_and_check(true, true, true);
  RemoveMessagePipeSyncEvent(end, first.get());
  write_and_check(false, true, true);
  // Removing an event that is already gone must leave the others registered.
  RemoveMessagePipeSyncEvent(end, first.get());
  RemoveMessagePipeSyncEvent(end, third.get());
  write_and_check(false, true, false);
  // Adding first again makes it the newer of the two, so the next removal takes out the older one
  // and must keep the newer.
  ASSERT_TRUE(AddMessagePipeSyncEvent(end, first));
  RemoveMessagePipeSyncEvent(end, second.get());
  write_and_check(true, false, false);
  RemoveMessagePipeSyncEvent(end, first.get());
  write_and_check(false, false, false);
}

// Handles of closed pipes name nothing and are not given out again while
// new pipes are made and closed.
TEST(WirraMessagePipeTest, ClosedHandlesStayClosed) {
  // Raw values outlive their pipes here. Two are added per round, so the last of the 40 rounds
  // compares its new pipe with 78 old values.
  std::vector<Handle> closed;
  for (int i = 0; i < 40; ++i) {
    MessagePipe pipe;
    for (Handle old : closed) {
      EXPECT_FALSE(old == pipe.handle0.get());
      EXPECT_FALSE(old == pipe.handle1.get());
    }
    EXPECT_EQ(GetHandleKind(pipe.handle0.get()), HandleKind::kMessagePipe);
    ASSERT_TRUE(
        WriteMessage(pipe.handle0.get(), Message(static_cast<uint32_t>(i), 0, 0, 0, nullptr)));
    Message message;
    ASSERT_TRUE(ReadMessage(pipe.handle1.get(), &message));
    EXPECT_EQ(message.name(), static_cast<uint32_t>(i));
    closed.push_back(pipe.handle0.get());
    closed.push_back(pipe.handle1.get());
  }
  for (Handle old : closed) {
    EXPECT_EQ(GetHandleKind(old), HandleKind::kNone);
    EXPECT_FALSE(WirraClose(old));
  }
}

// A watcher is dropped outside the pipe's lock, whether it is replaced or
// its end closes, so its bound state may use the pipe as it goes.
TEST(WirraMessagePipeTest, DroppedWatcherMayUseThePipe) {
  base::test::TaskEnvironment task_environment;
  const auto runner = base::SequencedTaskRunner::GetCurrentDefault();
  enum class Drop { kReplaced, kEndClosed };
  enum class Act { kCloseOtherEnd, kWriteToWatchedEnd, kQueryOtherEnd };
  const struct {
    Drop drop;
    Act act;
  } kCases[] = {
      {Drop::kReplaced, Act::kCloseOtherEnd},  {Drop::kReplaced, Act::kWriteToWatchedEnd},
      {Drop::kReplaced, Act::kQueryOtherEnd},  {Drop::kEndClosed, Act::kCloseOtherEnd},
      {Drop::kEndClosed, Act::kWriteToWatchedEnd}, {Drop::kEndClosed, Act::kQueryOtherEnd},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "drop " << static_cast<int>(c.drop) << ", act "
                                    << static_cast<int>(c.act));
    MessagePipe pipe;
    const Handle watched = pipe.handle0.get();
    const Handle other = pipe.handle1.get();
    bool acted = false;
    bool result = false;
    base::OnceClosure action;
    switch (c.act) {
      case Act::kCloseOtherEnd:
        action = base::BindOnce([](ScopedMessagePipeHandle end) { end.reset(); },
                                std::move(pipe.handle1));
        break;
      case Act::kWriteToWatchedEnd:
        action = base::BindOnce(
            [](Handle from, bool* result) {
              *result = WriteMessage(from, Message(7, 0, 0, 0, nullptr));
            },
            other, &result);
        break;
      case Act::kQueryOtherEnd:
        action = base::BindOnce([](Handle end, bool* result) { *result = IsPeerClosed(end); },
                                other, &result);
        break;
    }
    // Chained behind the action, so acted turns true once the action has returned and not merely
    // started.
    action = std::move(action).Then(base::BindOnce([](bool* acted) { *acted = true; }, &acted));
    ASSERT_TRUE(WatchMessagePipe(watched, runner, WatcherActingOnDestruction(std::move(action))));
    if (c.drop == Drop::kReplaced) {
      ASSERT_TRUE(WatchMessagePipe(watched, runner, base::RepeatingClosure()));
    } else {
      pipe.handle0.reset();
    }
    task_environment.RunUntilIdle();
    ASSERT_TRUE(acted);
    const bool open = c.drop == Drop::kReplaced;
    switch (c.act) {
      case Act::kCloseOtherEnd:
        // True for both kinds of drop: either the action closed the other end, or the watched
        // handle is itself closed, which also reads as peer closed.
        EXPECT_TRUE(IsPeerClosed(watched));
        break;
      case Act::kWriteToWatchedEnd: {
        // Written while the end is open, refused once it is closed.
        EXPECT_EQ(result, open);
        Message message;
        EXPECT_EQ(ReadMessage(watched, &message), open);
        break;
      }
      case Act::kQueryOtherEnd:
        // The end is closed before its watcher goes.
        EXPECT_EQ(result, !open);
        break;
    }
  }
}

TEST(WirraMessagePipeTest, WritesFromAnotherThreadArrive) {
  base::test::TaskEnvironment task_environment;
  MessagePipe pipe;
  Recorder recorder;
  Connector receiver(std::move(pipe.handle1), base::SequencedTaskRunner::GetCurrentDefault());
  receiver.set_incoming_receiver(&recorder);
  base::Thread thread("writer");
  ASSERT_TRUE(thread.Start());
  // The writer gets the raw value while pipe keeps ownership on this thread, so the end stays open
  // until after the thread has stopped.
  Handle end = pipe.handle0.get();
  thread.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                [](Handle end) {
                                                  for (uint32_t i = 0; i < 100; ++i)
                                                    WriteMessage(end, Message(i, 0, 0, 0, nullptr));
                                                },
                                                end));
  // Stop lets the posted task finish and joins the thread. The hundred messages are then in the
  // pipe before the loop runs, and the size check does not race the writer.
  thread.Stop();
  task_environment.RunUntilIdle();
  ASSERT_EQ(recorder.names.size(), 100u);
  for (uint32_t i = 0; i < 100; ++i)
    EXPECT_EQ(recorder.names[i], i);
}

}  // namespace
}  // namespace wirra::test::fixture
