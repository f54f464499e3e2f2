/*
 * Exercises generated interface bindings (proxies, stubs, validators and test helpers) against
 * small hand-written implementations that record or hand back what they receive. Some tests send
 * calls over a real pipe whose two ends share the test thread, so async calls arrive once the task
 * loop runs. Others capture the message a proxy writes, inspect or alter it, and feed it straight
 * to a validator or stub dispatcher. Results come back through callbacks that write to locals or
 * through the state kept in the implementations. Locals bound by raw pointer must therefore
 * outlive the run of the loop that delivers the reply.
 */
#include "tools/wirram_bindings/tests/cpp/everything.wirram.h"

#include <stdint.h>

#include <algorithm>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/platform_shared_memory_region.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/platform_handle.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirram_test::everything {
namespace {

namespace wi = ::wirra::internal;
using wirra::Message;
using wirra::test::ScopedValidationReportCapture;

using CapturingReceiver = wirra::test::MessageCapture;

// Keeps each Put value in arrival order, so a test can tell which calls reached it and in what
// order. Count replies with how many have arrived so far.
class SinkImpl : public Sink {
 public:
  void Put(int32_t value) override { values.push_back(value); }
  void Count(CountCallback callback) override {
    std::move(callback).Run(static_cast<uint32_t>(values.size()));
  }
  std::vector<int32_t> values;
};

// Each method either replies with something derived from its arguments or stores them in a public
// member, which the tests read after running the loop.
class EverythingImpl : public Everything {
 public:
  void Tell(const std::string& text, Everything_Mood mood) override {
    told.emplace_back(text, mood);
  }
  // Bags hold handles: passed by value and moved.
  void Roundtrip(BagPtr bag, RoundtripCallback callback) override {
    // Run consumes a once-callback, hence the move on the callback as well as on the bag.
    std::move(callback).Run(std::move(bag));
  }
  void Add(int32_t a, int32_t b, AddCallback callback) override { std::move(callback).Run(a + b); }
  void Quiet(const std::string& text, QuietCallback callback) override {
    std::move(callback).Run(text + "!", true);
  }
  void Flagged(const std::vector<uint8_t>& data) override { flagged = data; }
  void Hold(HolderPtr holder, HoldCallback callback) override {
    // True only for a holder whose echo is set and whose echo_receiver is null. It is worked out
    // before the next line because holder is empty after the move.
    const bool ok = holder->echo.is_valid() && !holder->echo_receiver.is_valid();
    held = std::move(holder);
    std::move(callback).Run(ok);
  }
  void PassRemote(wirra::PendingRemote<Sink> sink, PassRemoteCallback callback) override {
    sink_remote.Bind(std::move(sink));
    // The 7 is sent back through the endpoint that was just received, so the caller sees it only
    // if the endpoint survived the trip.
    sink_remote->Put(7);
    std::move(callback).Run();
  }
  void PassReceiver(wirra::PendingReceiver<Sink> sink) override {
    // This receiver and associated_receiver both feed the same sink, so its values mix calls that
    // came by two routes.
    sink_receiver.Bind(std::move(sink));
  }
  void PassAssociatedRemote(wirra::PendingAssociatedRemote<Sink> sink) override {
    associated_remote.Bind(std::move(sink));
    associated_remote->Put(8);
  }
  void PassAssociatedReceiver(wirra::PendingAssociatedReceiver<Sink> sink) override {
    associated_receiver.Bind(std::move(sink));
  }
  void TakeHandle(wirra::ScopedMessagePipeHandle pipe, TakeHandleCallback callback) override {
    std::move(callback).Run(pipe.is_valid());
  }
  void Newer(const std::optional<std::string>& extra, NewerCallback callback) override {
    newer_extra = extra;
    // -1 stands for an absent string, which keeps it apart from an empty one, whose reply is 0.
    // "four" gives 4.
    std::move(callback).Run(extra ? static_cast<int32_t>(extra->size()) : -1);
  }

  std::vector<std::pair<std::string, Everything_Mood>> told;
  std::vector<uint8_t> flagged;
  HolderPtr held;
  std::optional<std::string> newer_extra;
  // Declared before the receivers that hold its address, so it is built before them and destroyed
  // after them.
  SinkImpl sink;
  wirra::Remote<Sink> sink_remote;
  wirra::Receiver<Sink> sink_receiver{&sink};
  wirra::AssociatedRemote<Sink> associated_remote;
  wirra::AssociatedReceiver<Sink> associated_receiver{&sink};
};

// Hands its arguments back unchanged, so any difference the caller sees was made by the bindings.
class EchoImpl : public Echo {
 public:
  void EchoBag(BagPtr bag, EchoBagCallback callback) override { std::move(callback).Run(std::move(bag)); }
  void EchoValue(ValuePtr value, const PackedPtr& packed, EchoValueCallback callback) override {
    std::move(callback).Run(std::move(value), packed);
  }
};

class VersionedImpl : public Versioned {
 public:
  void Reset() override { ++resets; }
  void Lookup(const std::string& key, LookupCallback callback) override {
    // An empty key gives no value and any other key a prefixed one: "k" becomes "v:k".
    std::move(callback).Run(key.empty() ? std::nullopt : std::optional<std::string>("v:" + key));
  }
  void Flush(FlushCallback callback) override { std::move(callback).Run(); }
  int resets = 0;
};

// Builds the bag that ExpectFullBag checks; the two must be changed together. It takes ownership
// of the pipe handle and leaves file unset, which the check expects to find invalid on return.
BagPtr FullBag(wirra::ScopedMessagePipeHandle pipe) {
  BagPtr bag = Bag::New();
  bag->on = false;
  bag->kind = Bag_Kind::kSmall;
  bag->colour = Colour::kGreen;
  bag->level = Level::kHigh;
  bag->loose = static_cast<Loose>(77);  // extensible without default: kept
  bag->name = "full";
  bag->note = "a note";
  // 32767 is the largest int16_t, and the negative value shows that the sign is kept.
  bag->shorts = {-3, 0, 32767};
  bag->triple = {1.5f, -2.0f, 0.25f};
  // Nine elements, one more than a single byte has bits for, with the last one set so that losing
  // it would show.
  bag->bits = {true, false, true, true, false, false, false, false, true};
  // Holds both a missing name and an empty one; they must come back as two different things.
  bag->names = std::vector<std::optional<std::string>>{"x", std::nullopt, ""};
  bag->points["one"] = Point::New(1, 2);
  bag->points["two"] = Point::New(3, 4);
  bag->colours[9] = {Colour::kRed, Colour::kBlue};
  bag->point = Point::New(5, 6);
  bag->maybe_point = Point::New(7, 8);
  bag->value = Value::NewText("text");
  bag->maybe_value = Value::NewPoint(Point::New(-1, -2));
  bag->open = Open::NewCount(12);
  // By the wire form noted at Range, start and length, this travels as 3 and 6 and must come back
  // with end 9.
  bag->range = ::wirram_test::Range{3, 9};
  bag->mode = ::wirram_test::Switch::kEnabled;
  bag->pipe = std::move(pipe);
  bag->added = "v1";
  bag->later = 99;
  return bag;
}

// Compares a bag field by field with what FullBag set. It takes a const reference because the bag
// owns a handle and can't be copied.
void ExpectFullBag(const Bag& bag) {
  EXPECT_FALSE(bag.on);
  EXPECT_EQ(bag.kind, Bag_Kind::kSmall);
  EXPECT_EQ(bag.colour, Colour::kGreen);
  EXPECT_EQ(bag.level, Level::kHigh);
  EXPECT_EQ(static_cast<int32_t>(bag.loose), 77);
  EXPECT_EQ(bag.name, "full");
  EXPECT_EQ(bag.note, "a note");
  EXPECT_EQ(bag.shorts, (std::vector<int16_t>{-3, 0, 32767}));
  EXPECT_EQ(bag.triple, (std::vector<float>{1.5f, -2.0f, 0.25f}));
  EXPECT_EQ(bag.bits, (std::vector<bool>{true, false, true, true, false, false, false, false, true}));
  EXPECT_EQ(bag.names, (std::vector<std::optional<std::string>>{"x", std::nullopt, ""}));
  // A failed ASSERT returns from this helper only, not from the calling test. It stops here so
  // that the lookup of "two" isn't made on a map of the wrong size.
  ASSERT_EQ(bag.points.size(), 2u);
  EXPECT_EQ(bag.points.at("two")->y, 4);
  EXPECT_EQ(bag.colours.at(9), (std::vector<Colour>{Colour::kRed, Colour::kBlue}));
  EXPECT_EQ(bag.point->x, 5);
  EXPECT_EQ(bag.maybe_point->y, 8);
  ASSERT_TRUE(bag.value->is_text());
  EXPECT_EQ(bag.value->get_text(), "text");
  ASSERT_TRUE(bag.maybe_value->is_point());
  EXPECT_EQ(bag.maybe_value->get_point()->x, -1);
  EXPECT_EQ(bag.open->get_count(), 12);
  EXPECT_EQ(bag.range, (::wirram_test::Range{3, 9}));
  EXPECT_EQ(bag.mode, ::wirram_test::Switch::kEnabled);
  EXPECT_TRUE(bag.pipe.is_valid());
  EXPECT_FALSE(bag.file.is_valid());
  EXPECT_EQ(bag.added, "v1");
  EXPECT_EQ(bag.later, 99);
}

// Joins remote_ to receiver_ over one pipe on the test thread. A disconnect count that is still 0
// at the end of a test shows that the receiver did not lose its connection along the way.
class WirramEverythingTest : public testing::Test {
 protected:
  // The initialiser for receiver_ uses impl_ and binds remote_, so both must stay declared ahead
  // of it.
  WirramEverythingTest() : receiver_(&impl_, remote_.BindNewPipeAndPassReceiver()) {
    receiver_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &receiver_disconnects_));
  }

  // A request as the proxy writes it.
  template <typename Send>
  Message Capture(Send send) {
    // The proxy is given this capture where it would otherwise have a connection, so the message
    // is kept here and no implementation runs.
    CapturingReceiver capture;
    EverythingProxy proxy(&capture);
    send(proxy);
    // The callable must make exactly one call, since the first message is what gets returned.
    EXPECT_EQ(capture.messages.size(), 1u);
    return std::move(capture.messages[0]);
  }

  // Comes first among the members so that the task environment exists before the bindings and
  // outlives them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  EverythingImpl impl_;
  wirra::Remote<Everything> remote_;
  wirra::Receiver<Everything> receiver_;
  int receiver_disconnects_ = 0;
};

// Queues several async calls, runs the loop once, then checks both what the implementation stored
// and what the replies wrote into the locals.
TEST_F(WirramEverythingTest, ValuesRoundTripThroughProxyPipeStubAndReply) {
  wirra::MessagePipe pipe;
  BagPtr back;
  // Only handle0 travels. handle1 stays in the local pipe, so the other end remains open for the
  // whole test.
  remote_->Roundtrip(FullBag(std::move(pipe.handle0)),
                     base::BindOnce([](BagPtr* out, BagPtr bag) { *out = std::move(bag); }, &back));
  remote_->Tell("hello", Everything_Mood::kBusy);
  remote_->Flagged({1, 2, 3});
  // Starts empty, so a reply that didn't come can't be mistaken for a value.
  std::optional<int32_t> code;
  remote_->Newer("four", base::BindOnce([](std::optional<int32_t>* out, int32_t c) { *out = c; },
                                        &code));
  bool held = false;
  // An endpoint inside a record travels too; the null one stays null.
  HolderPtr holder = Holder::New();
  // Fills only the echo side of the holder; echo_receiver is left null, which is the combination
  // Hold answers with true.
  wirra::PendingReceiver<Echo> echo_receiver = holder->echo.InitWithNewPipeAndPassReceiver();
  remote_->Hold(std::move(holder), base::BindOnce([](bool* out, bool ok) { *out = ok; }, &held));
  // The calls above have only been sent; this lets them be dispatched and their replies come back.
  task_environment_.RunUntilIdle();

  // Stops the test if no reply came, since the next line dereferences the pointer.
  ASSERT_TRUE(back);
  ExpectFullBag(*back);
  ASSERT_EQ(impl_.told.size(), 1u);
  EXPECT_EQ(impl_.told[0], std::make_pair(std::string("hello"), Everything_Mood::kBusy));
  EXPECT_EQ(impl_.flagged, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(impl_.newer_extra, "four");
  EXPECT_EQ(code, 4);
  EXPECT_TRUE(held);
  EXPECT_EQ(receiver_disconnects_, 0);
}

// Uses the generated overloads that block, return a bool for success and write the results through
// out parameters. No loop is run by hand in this test.
TEST_F(WirramEverythingTest, SyncCallsAreAnsweredInsideTheCall) {
  int32_t sum = 0;
  // The receiver lives on this same thread, so it has to be served while the call is waiting.
  ASSERT_TRUE(remote_->Add(40, 2, &sum));
  EXPECT_EQ(sum, 42);

  EchoImpl echo_impl;
  wirra::Remote<Echo> echo;
  wirra::Receiver<Echo> echo_receiver(&echo_impl, echo.BindNewPipeAndPassReceiver());
  ValuePtr value;
  PackedPtr packed;
  ASSERT_TRUE(echo->EchoValue(Value::NewBytes({9, 8}), Packed::New(3, -4, true), &value, &packed));
  ASSERT_TRUE(value->is_bytes());
  EXPECT_EQ(value->get_bytes(), (std::vector<uint8_t>{9, 8}));
  // Both sides are dereferenced so that the contents are compared, not the two pointers.
  EXPECT_EQ(*packed, *Packed::New(3, -4, true));

  // A no-interrupt call is not answered by a receiver waiting on the same
  // thread; one on another thread answers it.
  base::Thread thread("everything");
  ASSERT_TRUE(thread.Start());
  wirra::Remote<Everything> remote;
  // Both objects are made, used and destroyed on the other thread; the test thread holds only the
  // empty slots that the posted tasks fill and clear.
  std::unique_ptr<EverythingImpl> impl;
  std::unique_ptr<wirra::Receiver<Everything>> receiver;
  // Posts a task and blocks until it has finished, which makes it sound to bind pointers to locals
  // of this test.
  auto run_on_thread = [&](base::OnceClosure task) {
    base::WaitableEvent done;
    thread.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                  [](base::OnceClosure task, base::WaitableEvent* done) {
                                                    std::move(task).Run();
                                                    done->Signal();
                                                  },
                                                  std::move(task), &done));
    // Without this wait, done would go out of scope while the posted task still had to signal it.
    done.Wait();
  };
  run_on_thread(base::BindOnce(
      [](std::unique_ptr<EverythingImpl>* impl, std::unique_ptr<wirra::Receiver<Everything>>* receiver,
         wirra::PendingReceiver<Everything> pending) {
        *impl = std::make_unique<EverythingImpl>();
        *receiver = std::make_unique<wirra::Receiver<Everything>>(impl->get(), std::move(pending));
      },
      &impl, &receiver, remote.BindNewPipeAndPassReceiver()));
  std::string text;
  bool ok = false;
  // This thread is blocked during the call, so the answer has to come from the receiver set up on
  // the other one.
  ASSERT_TRUE(remote->Quiet("shh", &text, &ok));
  EXPECT_EQ(text, "shh!");
  EXPECT_TRUE(ok);
  // The receiver goes first because it holds a plain pointer to the implementation. This must run
  // before the thread is stopped, or the task would have nowhere to run.
  run_on_thread(base::BindOnce(
      [](std::unique_ptr<EverythingImpl>* impl, std::unique_ptr<wirra::Receiver<Everything>>* receiver) {
        receiver->reset();
        impl->reset();
      },
      &impl, &receiver));
  thread.Stop();
}

// Checks header fields of captured messages, then compile-time facts about the interfaces. A
// static_assert that doesn't hold breaks the build instead of failing the test.
TEST_F(WirramEverythingTest, ProxiesWriteFlagsNamesAndCreationFlags) {
  int32_t sum;
  std::string text;
  bool ok;
  // The expected flags build on each other: a call with a reply has 1, the sync form of Add has 4
  // more, making 5, and Quiet has a further 8, making 13. The sync calls return false because
  // nothing answers a captured request, and their out parameters are not read.
  const struct {
    Message message;
    uint32_t flags;
    uint32_t name;
  } kCases[] = {
      {Capture([](Everything& p) { p.Tell("t", Everything_Mood::kCalm); }), 0,
       internal::kEverything_Tell_Name},
      {Capture([](Everything& p) { p.Roundtrip(Bag::New(), base::DoNothing()); }), 1,
       internal::kEverything_Roundtrip_Name},
      {Capture([&](Everything& p) { EXPECT_FALSE(p.Add(1, 2, &sum)); }), 5,
       internal::kEverything_Add_Name},
      {Capture([&](Everything& p) { EXPECT_FALSE(p.Quiet("q", &text, &ok)); }), 13,
       internal::kEverything_Quiet_Name},
  };
  for (const auto& c : kCases) {
    // The method name is streamed so that a failure says which row of the table it belongs to.
    EXPECT_EQ(c.message.flags(), c.flags) << c.name;
    EXPECT_EQ(c.message.name(), c.name);
    EXPECT_EQ(c.message.creation_flags(), 0);
  }
  // The four calls in the table above produce creation flags of 0; Flagged differs, with 3.
  EXPECT_EQ(Capture([](Everything& p) { p.Flagged({}); }).creation_flags(), 3);

  // [Stable]: message names are the ordinals.
  CapturingReceiver capture;
  VersionedProxy versioned(&capture);
  versioned.Reset();
  versioned.Lookup("k", base::DoNothing());
  // Flush has no results, so its sync form takes no out parameters and the returned bool is the
  // whole outcome: false here, since the capture doesn't reply.
  EXPECT_FALSE(versioned.Flush());
  ASSERT_EQ(capture.messages.size(), 3u);
  EXPECT_EQ(capture.messages[0].name(), 0u);
  EXPECT_EQ(capture.messages[1].name(), 3u);
  EXPECT_EQ(capture.messages[2].name(), 5u);
  EXPECT_EQ(capture.messages[2].flags(), 5u);

  static_assert(Everything::HasSyncMethods_ && Everything::HasUninterruptableSyncMethods_);
  static_assert(Everything::PassesAssociatedKinds_ && !Echo::PassesAssociatedKinds_);
  static_assert(Everything::Version_ == 1 && Versioned::Version_ == 0);
  static_assert(Everything::kSyncMethodNames_.size() == 2);
  static_assert(std::is_same_v<Sink::ResponseValidator_, SinkResponseValidator>);
  static_assert(Everything::kLimit == 8u && kAnswer == 42);
  // The lookup yields a function, and calling it gives the method's stable hash. A message with an
  // unknown name yields null, so the result must be tested before it is called.
  EXPECT_NE(Everything::MethodInfoForMessage(kCases[0].message), nullptr);
  EXPECT_EQ(Everything::MethodInfoForMessage(kCases[0].message)(), Everything::Tell_StableHash());
  EXPECT_EQ(Everything::MethodInfoForMessage(Message(0x1234, 0, 0, 0, nullptr)), nullptr);
}

// Talks to a receiver through the bare pipe end, so that the reply can be read as a message before
// any proxy consumes it.
TEST_F(WirramEverythingTest, RepliesCarryTheRequestIdAndTheSyncBit) {
  wirra::MessagePipe pipe;
  EverythingImpl impl;
  wirra::Receiver<Everything> receiver(&impl, wirra::PendingReceiver<Everything>(std::move(pipe.handle1)));
  int32_t sum;
  // The sync bit is carried over from the request: the async Add is answered with flags 2, the
  // sync one with 2 + 4 = 6.
  const struct {
    Message request;
    uint32_t reply_flags;
  } kCases[] = {
      {Capture([](Everything& p) { p.Add(1, 2, base::DoNothing()); }), 2},
      {Capture([&](Everything& p) { p.Add(1, 2, &sum); }), 6},
  };
  for (const auto& c : kCases) {
    Message request = std::move(const_cast<Message&>(c.request));
    // An arbitrary value set on the request, which the reply must repeat.
    request.set_trace_id(0x5151);
    ASSERT_TRUE(wirra::WriteMessage(pipe.handle0.get(), std::move(request)));
    // The receiver has to read the request and write its reply before there is anything to read
    // back.
    task_environment_.RunUntilIdle();
    Message reply;
    ASSERT_TRUE(wirra::ReadMessage(pipe.handle0.get(), &reply));
    EXPECT_EQ(reply.flags(), c.reply_flags);
    EXPECT_EQ(reply.name(), internal::kEverything_Add_Name);
    EXPECT_EQ(reply.request_id(), 40u);
    EXPECT_EQ(reply.trace_id(), 0x5151u);
    // Points into the reply's own payload, so it may be used only while reply is alive and
    // unmoved.
    const auto* params =
        reinterpret_cast<const internal::Everything_Add_ResponseParams_Data*>(reply.payload());
    EXPECT_EQ(params->sum, 3);
  }
}

// Passes a remote and a receiver, each plain and associated. The implementation sends 7 and 8
// through the remotes, and the test sends 1 and 2 towards the receivers.
TEST_F(WirramEverythingTest, EndpointsTravelInParameters) {
  bool passed = false;
  SinkImpl ours;
  wirra::Receiver<Sink> our_receiver(&ours);
  remote_->PassRemote(our_receiver.BindNewPipeAndPassRemote(),
                      base::BindOnce([](bool* out) { *out = true; }, &passed));
  wirra::Remote<Sink> to_impl;
  remote_->PassReceiver(to_impl.BindNewPipeAndPassReceiver());
  // Sent before the implementation has bound the receiving end; the value waits in the pipe until
  // it does.
  to_impl->Put(1);
  SinkImpl associated;
  wirra::AssociatedReceiver<Sink> associated_receiver(&associated);
  remote_->PassAssociatedRemote(associated_receiver.BindNewEndpointAndPassRemote());
  wirra::AssociatedRemote<Sink> associated_remote;
  remote_->PassAssociatedReceiver(associated_remote.BindNewEndpointAndPassReceiver());
  associated_remote->Put(2);
  task_environment_.RunUntilIdle();

  EXPECT_TRUE(passed);
  // The 7 from PassRemote and the 8 from PassAssociatedRemote are collected in separate sinks, so
  // a mix-up between the two kinds of remote would show.
  EXPECT_EQ(ours.values, (std::vector<int32_t>{7}));
  EXPECT_EQ(associated.values, (std::vector<int32_t>{8}));
  // Two pipes: no order between them.
  std::vector<int32_t> got = impl_.sink.values;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(receiver_disconnects_, 0);
}

// Puts an interceptor between the stub and the implementation and calls it partly through the
// blocking test helper.
TEST_F(WirramEverythingTest, InterceptorAndAsyncWaiterForward) {
  class Interceptor : public EverythingInterceptorForTesting {
   public:
    explicit Interceptor(Everything* impl) : impl_(impl) {}
    // Methods that aren't overridden go to whatever this returns, so Add and Quiet reach the
    // implementation unchanged.
    Everything* GetForwardingInterface() override { return impl_; }
    void Tell(const std::string& text, Everything_Mood mood) override {
      // Calls the base version, which forwards to the implementation, after changing the text: "a"
      // is stored as "a+".
      EverythingInterceptorForTesting::Tell(text + "+", mood);
    }

   private:
    Everything* impl_;
  };
  EverythingImpl impl;
  Interceptor interceptor(&impl);
  wirra::Remote<Everything> remote;
  wirra::Receiver<Everything> receiver(&interceptor, remote.BindNewPipeAndPassReceiver());
  remote->Tell("a", Everything_Mood::kCalm);
  // Turns calls with replies into blocking ones. It works through the plain pointer it is given,
  // so the remote must outlive it.
  EverythingAsyncWaiter waiter(remote.get());
  EXPECT_EQ(waiter.Add(5, 6), 11);
  std::string text;
  bool ok = false;
  // Add has a single result and returns it, while Quiet has two and writes them through out
  // parameters.
  waiter.Quiet("w", &text, &ok);
  EXPECT_EQ(text, "w!");
  // No loop run is needed first: Tell was sent ahead of Add on the same pipe, so it had been
  // handled by the time Add's answer came.
  ASSERT_EQ(impl.told.size(), 1u);
  EXPECT_EQ(impl.told[0].first, "a+");
}

// Puts 10 + i into the i-th remote it gets and binds every receiver to
// |sink|.
class FleetImpl : public Fleet {
 public:
  // Goes through the remotes, the map, the associated remotes, the unions and then the single
  // endpoint, and replies with how many were valid. Null endpoints are skipped and not counted;
  // single itself may be null.
  void Deploy(EndpointsPtr endpoints, EndpointPtr single, DeployCallback callback) override {
    uint32_t valid = 0;
    for (auto& remote : endpoints->remotes)
      valid += UseRemote(std::move(remote));
    for (auto& [name, receiver] : endpoints->receivers) {
      if (receiver.is_valid()) {
        ++valid;
        receivers_.Add(&sink, std::move(receiver));
      }
    }
    for (auto& remote : endpoints->associated_remotes)
      valid += UseAssociatedRemote(std::move(remote));
    // Each element is dereferenced without a test, so the list must hold no null unions, though
    // the endpoint inside one may be null.
    for (auto& endpoint : endpoints->endpoints)
      valid += Use(*endpoint);
    if (single)
      valid += Use(*single);
    std::move(callback).Run(valid);
  }

  SinkImpl sink;

 private:
  uint32_t UseRemote(wirra::PendingRemote<Sink> pending) {
    if (!pending.is_valid())
      return 0;
    // The new remote is stored before it is used, which keeps its connection open after this call.
    // The counter is raised after its value is taken, so the first remote gets 10. Null remotes
    // returned earlier and use up no number.
    remotes_.emplace_back(std::move(pending))->Put(10 + static_cast<int32_t>(put_++));
    return 1;
  }
  uint32_t UseAssociatedRemote(wirra::PendingAssociatedRemote<Sink> pending) {
    if (!pending.is_valid())
      return 0;
    associated_remotes_.emplace_back(std::move(pending))->Put(10 + static_cast<int32_t>(put_++));
    return 1;
  }
  // Moves the endpoint out of whichever alternative is set and returns 1, or 0 if it is null.
  uint32_t Use(Endpoint& endpoint) {
    if (endpoint.is_remote())
      return UseRemote(std::move(endpoint.get_remote()));
    if (endpoint.is_associated_remote())
      return UseAssociatedRemote(std::move(endpoint.get_associated_remote()));
    // Validity is part of the condition, so a null receiver fails this test, then the next one,
    // and ends at the final return of 0.
    if (endpoint.is_receiver() && endpoint.get_receiver().is_valid()) {
      receivers_.Add(&sink, std::move(endpoint.get_receiver()));
      return 1;
    }
    if (endpoint.is_associated_receiver() && endpoint.get_associated_receiver().is_valid()) {
      associated_receivers_.emplace_back(&sink, std::move(endpoint.get_associated_receiver()));
      return 1;
    }
    return 0;
  }

  // Shared by plain and associated remotes, so no two remotes get the same number.
  uint32_t put_ = 0;
  std::vector<wirra::Remote<Sink>> remotes_;
  std::vector<wirra::AssociatedRemote<Sink>> associated_remotes_;
  wirra::ReceiverSet<Sink> receivers_;
  // A list doesn't move its elements as it grows, so each receiver stays where it was constructed.
  std::list<wirra::AssociatedReceiver<Sink>> associated_receivers_;
};

// Sends endpoints inside arrays, a map and unions in a single call, then checks the count and the
// values that arrive at either end.
TEST_F(WirramEverythingTest, EndpointsTravelInContainersAndUnions) {
  FleetImpl impl;
  wirra::Remote<Fleet> fleet;
  wirra::Receiver<Fleet> fleet_receiver(&impl, fleet.BindNewPipeAndPassReceiver());

  SinkImpl ours;
  // Lists again, so that receivers already bound stay in place while more are added.
  std::list<wirra::Receiver<Sink>> our_receivers;
  std::list<wirra::AssociatedReceiver<Sink>> our_associated;
  auto endpoints = Endpoints::New();
  endpoints->remotes.push_back(our_receivers.emplace_back(&ours).BindNewPipeAndPassRemote());
  endpoints->remotes.push_back(our_receivers.emplace_back(&ours).BindNewPipeAndPassRemote());
  wirra::Remote<Sink> to_map;
  endpoints->receivers["a"] = to_map.BindNewPipeAndPassReceiver();
  // A null entry under its own key: it must arrive without upsetting the others, and it isn't
  // counted.
  endpoints->receivers["none"] = wirra::PendingReceiver<Sink>();
  endpoints->associated_remotes.push_back(
      our_associated.emplace_back(&ours).BindNewEndpointAndPassRemote());
  endpoints->endpoints.push_back(Endpoint::NewRemote(our_receivers.emplace_back(&ours).BindNewPipeAndPassRemote()));
  wirra::AssociatedRemote<Sink> to_union;
  endpoints->endpoints.push_back(
      Endpoint::NewAssociatedReceiver(to_union.BindNewEndpointAndPassReceiver()));
  wirra::Remote<Sink> to_single;
  uint32_t valid = 0;
  fleet->Deploy(std::move(endpoints), Endpoint::NewReceiver(to_single.BindNewPipeAndPassReceiver()),
                base::BindOnce([](uint32_t* out, uint32_t v) { *out = v; }, &valid));
  // These three are sent before Deploy has been handled and wait until their receivers are bound.
  to_map->Put(1);
  to_union->Put(2);
  to_single->Put(3);
  task_environment_.RunUntilIdle();

  // Two remotes, one map receiver, one associated remote, two unions and the single endpoint make
  // 7.
  EXPECT_EQ(valid, 7u);
  std::vector<int32_t> got = ours.values;
  std::sort(got.begin(), got.end());
  // Four of the seven are remotes, numbered from 10. They arrive by different connections, so the
  // values are sorted before comparing.
  EXPECT_EQ(got, (std::vector<int32_t>{10, 11, 12, 13}));
  got = impl.sink.values;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 3}));
}

// Takes parameters whose names, such as callback and proxy_, could clash with names that code
// around the call uses itself.
class AwkwardImpl : public Awkward {
 public:
  void Wait(int32_t loop, int32_t run_loop, int32_t proxy_, WaitCallback callback) override {
    // Gives each argument its own decimal place, so swapped arguments show: 1, 2, 3 gives 123.
    std::move(callback).Run(loop * 100 + run_loop * 10 + proxy_);
  }
  void Call(const std::string& callback, CallCallback callback_) override {
    std::move(callback_).Run(callback + "!");
  }
  void Stamped(const ::wirram_test::Stamp& stamp, StampedCallback callback) override {
    std::move(callback).Run(::wirram_test::Stamp(stamp.value() + 1));
  }
};

TEST_F(WirramEverythingTest, ParameterNamesAndValuesWithoutDefaultsPassThroughTheHelpers) {
  // Overrides no method of the interface, so each call takes the default forwarding path.
  class Interceptor : public AwkwardInterceptorForTesting {
   public:
    explicit Interceptor(Awkward* impl) : impl_(impl) {}
    Awkward* GetForwardingInterface() override { return impl_; }

   private:
    Awkward* impl_;
  };
  AwkwardImpl impl;
  Interceptor interceptor(&impl);
  wirra::Remote<Awkward> remote;
  wirra::Receiver<Awkward> receiver(&interceptor, remote.BindNewPipeAndPassReceiver());
  AwkwardAsyncWaiter waiter(remote.get());
  EXPECT_EQ(waiter.Wait(1, 2, 3), 123);
  EXPECT_EQ(waiter.Call("c"), "c!");
  // Stamp can't be default-constructed, so the result starts as an empty optional and the callback
  // constructs the value in place.
  std::optional<::wirram_test::Stamp> stamp;
  remote->Stamped(::wirram_test::Stamp(41),
                  base::BindOnce([](std::optional<::wirram_test::Stamp>* out,
                                    const ::wirram_test::Stamp& s) { out->emplace(s); },
                                 &stamp));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->value(), 42u);

  // A value the traits refuse fails the read: the stub reports and closes.
  ScopedValidationReportCapture capture;
  bool disconnected = false;
  // Set on the calling side, where it fires once the receiver has closed its end.
  remote.set_disconnect_handler(base::BindOnce([](bool* d) { *d = true; }, &disconnected));
  // The Stamp constructor accepts 0, so the message is sent normally and the refusal comes when it
  // is read.
  remote->Stamped(::wirram_test::Stamp(0), base::DoNothing());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
}

// Tries messages that name no suitable method on the stubs, on the validators and lastly over a
// live connection.
TEST_F(WirramEverythingTest, UnknownNamesAreRefusedByBothDispatchPathsAndTheValidators) {
  ScopedValidationReportCapture capture;
  VersionedImpl versioned;
  // Unknown, and one-way (no reply path).
  for (uint32_t name : {0x0badf00du, internal::kEverything_Tell_Name}) {
    Message unknown(name, wirra::kMessageExpectsResponse, 0, 0, nullptr);
    // The null responder shows that the refusal has to come before any reply is attempted.
    EXPECT_FALSE(EverythingStubDispatch::AcceptWithResponder(&impl_, &unknown, nullptr)) << name;
  }
  Message unknown(0x0badf00du, 0, 0, 0, nullptr);
  EXPECT_FALSE(EverythingStubDispatch::Accept(&impl_, &unknown));
  // A method with a reply is not dispatched as a one-way message.
  Message with_reply = Capture([](Everything& p) { p.Roundtrip(Bag::New(), base::DoNothing()); });
  EXPECT_FALSE(EverythingStubDispatch::Accept(&impl_, &with_reply));
  // Versioned's three calls carry the names 0, 3 and 5. Of these ordinals, 1 and 4 fall between
  // them, and 6 and 0xff beyond.
  for (uint32_t ordinal : {1u, 4u, 6u, 0xffu}) {
    Message m(ordinal, 0, 0, 0, nullptr);
    EXPECT_FALSE(VersionedStubDispatch::Accept(&versioned, &m)) << ordinal;
    EXPECT_FALSE(VersionedStubDispatch::AcceptWithResponder(&versioned, &m, nullptr)) << ordinal;
    // Empty rows of the packed table and names past its end.
    VersionedRequestValidator validator;
    EXPECT_FALSE(validator.Accept(&m)) << ordinal;
    // Only the latest code is looked at, so it has to be checked straight after the Accept that
    // should have set it.
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD) << ordinal;
  }
  EverythingRequestValidator validator;
  EXPECT_FALSE(validator.Accept(&unknown));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  // A reply to a one-way method.
  Message tell_reply(internal::kEverything_Tell_Name, wirra::kMessageIsResponse, 0, 0, nullptr);
  EverythingResponseValidator response_validator;
  EXPECT_FALSE(response_validator.Accept(&tell_reply));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);

  // Over the pipe: reported and the connection closed.
  wirra::MessagePipe pipe;
  // Uses a connection of its own, because the bad message ends it; the fixture's stays open.
  EverythingImpl impl;
  int disconnects = 0;
  wirra::Receiver<Everything> receiver(&impl, wirra::PendingReceiver<Everything>(std::move(pipe.handle1)));
  receiver.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  // Written to the pipe directly, since a proxy can only write names that its interface has.
  ASSERT_TRUE(wirra::WriteMessage(pipe.handle0.get(), Message(0x0badf00du, 0, 0, 0, nullptr)));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  EXPECT_EQ(capture.reports().back().interface_name, "wirram_test.everything.Everything");
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(wirra::IsPeerClosed(pipe.handle0.get()));
}

TEST_F(WirramEverythingTest, EndpointOfAnotherHandleKindIsRefused) {
  // A pending receiver whose handle is a shared buffer: it validates (the
  // index is fine) but reading it refuses the value.
  ScopedValidationReportCapture capture;
  wirra::Remote<Sink> sink;
  // The message is captured and not sent, so that its handle can be swapped before it is
  // dispatched.
  Message message = Capture([&](Everything& p) { p.PassReceiver(sink.BindNewPipeAndPassReceiver()); });
  // Guards the replacement of element 0 below. The payload refers to the handle by index, so the
  // swap leaves the payload as it was.
  ASSERT_EQ(message.mutable_handles()->size(), 1u);
  (*message.mutable_handles())[0] = wirra::WrapPlatformSharedMemoryRegion(
      base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64));
  EverythingRequestValidator validator;
  ASSERT_TRUE(validator.Accept(&message));
  EXPECT_FALSE(EverythingStubDispatch::Accept(&impl_, &message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  ASSERT_FALSE(capture.reports().empty());
  // Counting EverythingImpl's methods from 0 in the order they stand, Tell is 0 and PassReceiver
  // is 7.
  EXPECT_EQ(capture.reports().back().method_ordinal, 7u);
  // The read fails before the implementation is called, so nothing has been bound.
  EXPECT_FALSE(impl_.sink_receiver.is_bound());
}

// Endpoints without a named interface: the receiver gives them the
// interface it knows.
class RelayImpl : public Relay {
 public:
  void Forward(wirra::UntypedPendingRemote remote, wirra::UntypedPendingReceiver receiver,
               ForwardCallback callback) override {
    // Validity and version are read first because the endpoints are moved away below.
    const bool remote_valid = remote.is_valid();
    const bool receiver_valid = receiver.is_valid();
    version = remote.version();
    sink_remote.Bind(wirra::AsTyped<Sink>(std::move(remote)));
    // Done without a validity test: a Forward request that lacks its remote is refused by the
    // validator. The receiver may be absent, so it is tested.
    sink_remote->Put(3);
    if (receiver_valid)
      sink_receiver.Bind(wirra::AsTyped<Sink>(std::move(receiver)));
    std::move(callback).Run(remote_valid, receiver_valid);
  }
  void Keep(UntypedPtr untyped, KeepCallback callback) override {
    // Each bool adds 0 or 1, so the sum is the number of valid endpoints. It must be taken before
    // untyped is moved into kept.
    uint32_t valid = untyped->remote.is_valid() + untyped->receiver.is_valid();
    for (const auto& r : untyped->remotes)
      valid += r.is_valid();
    kept = std::move(untyped);
    std::move(callback).Run(valid);
  }

  uint32_t version = 0;
  SinkImpl sink;
  wirra::Remote<Sink> sink_remote;
  wirra::Receiver<Sink> sink_receiver{&sink};
  UntypedPtr kept;
};

TEST_F(WirramEverythingTest, UntypedEndpointsTravelInParametersAndRecords) {
  RelayImpl relay;
  wirra::Remote<Relay> relay_remote;
  wirra::Receiver<Relay> relay_receiver(&relay, relay_remote.BindNewPipeAndPassReceiver());
  SinkImpl ours;
  wirra::Receiver<Sink> our_receiver(&ours);
  wirra::PendingRemote<Sink> typed = our_receiver.BindNewPipeAndPassRemote();
  // Set before the type is dropped, to show that the version survives both the conversion and the
  // trip.
  typed.set_version(4);
  wirra::Remote<Sink> to_relay;
  std::optional<std::pair<bool, bool>> forwarded;
  relay_remote->Forward(wirra::AsUntyped(std::move(typed)),
                        wirra::AsUntyped(to_relay.BindNewPipeAndPassReceiver()),
                        base::BindOnce([](std::optional<std::pair<bool, bool>>* out, bool a,
                                          bool b) { *out = std::make_pair(a, b); },
                                       &forwarded));
  // Waits in the pipe until Forward binds the receiver to relay.sink.
  to_relay->Put(5);

  UntypedPtr untyped = Untyped::New();
  // The temporary receiver is gone at the end of the statement, closing its end. The remote still
  // counts as valid, since validity concerns only the handle it holds.
  untyped->remote = wirra::AsUntyped(wirra::Receiver<Sink>(&ours).BindNewPipeAndPassRemote());
  // Adds a null element, which must keep its place in the array.
  untyped->remotes.emplace_back();
  untyped->remotes.push_back(wirra::AsUntyped(wirra::Receiver<Sink>(&ours).BindNewPipeAndPassRemote()));
  std::optional<uint32_t> valid;
  relay_remote->Keep(std::move(untyped),
                     base::BindOnce([](std::optional<uint32_t>* out, uint32_t n) { *out = n; }, &valid));
  task_environment_.RunUntilIdle();

  ASSERT_TRUE(forwarded.has_value());
  EXPECT_EQ(*forwarded, std::make_pair(true, true));
  EXPECT_EQ(relay.version, 4u);
  EXPECT_EQ(ours.values, (std::vector<int32_t>{3}));
  EXPECT_EQ(relay.sink.values, (std::vector<int32_t>{5}));
  // The single remote gives 1, the unset receiver 0, the null element 0 and the last element 1, so
  // 2 in all.
  EXPECT_EQ(valid, 2u);
  ASSERT_TRUE(relay.kept);
  EXPECT_FALSE(relay.kept->remotes[0].is_valid());
  EXPECT_TRUE(relay.kept->remotes[1].is_valid());
}

TEST_F(WirramEverythingTest, UntypedEndpointsAreValidatedLikeTypedOnes) {
  ScopedValidationReportCapture capture;
  RelayImpl relay;
  // Returns the request as the proxy writes it, moved out by value so that it survives the local
  // capture.
  auto forward = [](wirra::UntypedPendingRemote remote, wirra::UntypedPendingReceiver receiver) {
    CapturingReceiver out;
    RelayProxy(&out).Forward(std::move(remote), std::move(receiver), base::DoNothing());
    return std::move(out.messages.at(0));
  };
  RelayRequestValidator validator;
  // A non-nullable remote without a pipe; a nullable receiver may be absent.
  Message missing = forward({}, {});
  EXPECT_FALSE(validator.Accept(&missing));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
  wirra::MessagePipe pipe;
  // The counterpart of the case above: the remote is present and only the receiver is missing,
  // which passes.
  Message absent_receiver = forward(wirra::UntypedPendingRemote(std::move(pipe.handle0), 0), {});
  EXPECT_TRUE(validator.Accept(&absent_receiver));

  // Handles of another kind validate (their indexes are fine) but are
  // refused when read, in either slot.
  for (size_t slot : {0u, 1u}) {
    // Two pipes give each slot a handle of its own, and the other ends stay open until the
    // iteration is over.
    wirra::MessagePipe a, b;
    Message m = forward(wirra::UntypedPendingRemote(std::move(a.handle0), 0),
                        wirra::UntypedPendingReceiver(std::move(b.handle0)));
    // Both handles must be present for slot to be a usable index.
    ASSERT_EQ(m.mutable_handles()->size(), 2u);
    (*m.mutable_handles())[slot] = wirra::WrapPlatformSharedMemoryRegion(
        base::subtle::PlatformSharedMemoryRegion::CreateUnsafe(64));
    ASSERT_TRUE(validator.Accept(&m)) << slot;
    EXPECT_FALSE(RelayStubDispatch::AcceptWithResponder(&relay, &m, nullptr)) << slot;
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_DESERIALIZATION_FAILED) << slot;
    // Forward binds sink_remote whenever it runs, so an unbound one shows that the call was not
    // made.
    EXPECT_FALSE(relay.sink_remote.is_bound());
  }
}

}  // namespace
}  // namespace wirram_test::everything
