/*
 * Tests the containers that hold many connections, and the receiver that owns itself. Each test
 * binds remotes and receivers on one thread, makes calls or closes an end, and then runs the task
 * environment until idle, since messages and disconnections are delivered as tasks. Checks placed
 * before that run show what happens at once, and checks after it show what the other end hears.
 * Implementations that count or flag their own destruction make ownership visible.
 */
#include "wirra/public/cpp/bindings/receiver_set.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/bindings/remote_set.h"
#include "wirra/public/cpp/bindings/self_owned_receiver.h"
#include "wirra/test/counter_impl.h"

namespace wirra::test {
namespace {

using wirram::Counter;
using wirram::CounterObserver;

class WirraReceiverSetTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

// Records, per call, which receiver of the set it came through.
class ContextRecorder : public CounterImpl {
 public:
  explicit ContextRecorder(ReceiverSet<Counter, std::string>* set) : set_(set) {}
  void Add(int32_t value) override {
    // One implementation serves every entry here, so the set's context is what tells the callers
    // apart. It is read while the call is being dispatched.
    seen.push_back(set_->current_context() + "=" + std::to_string(value));
    CounterImpl::Add(value);
  }
  std::vector<std::string> seen;

 private:
  ReceiverSet<Counter, std::string>* set_;
};

TEST_F(WirraReceiverSetTest, DispatchesNameTheirEntryAndDisconnectedEntriesLeave) {
  ReceiverSet<Counter, std::string> set;
  ContextRecorder impl(&set);
  Remote<Counter> a;
  Remote<Counter> b;
  const ReceiverId id_a = set.Add(&impl, a.BindNewPipeAndPassReceiver(), std::string("a"));
  set.Add(&impl, b.BindNewPipeAndPassReceiver(), std::string("b"));
  std::vector<std::string> gone;
  // The context is also set while this handler runs, and names the entry that has just gone.
  set.set_disconnect_handler(base::BindRepeating(
      [](ReceiverSet<Counter, std::string>* set, std::vector<std::string>* gone) {
        gone->push_back(set->current_context());
      },
      &set, &gone));
  // Sent in the order 1, 2, 3 but seen as a=1, a=3, b=2, because b has a pipe of its own.
  a->Add(1);
  b->Add(2);
  a->Add(3);
  task_environment_.RunUntilIdle();
  // Separate pipes: ordered per pipe only.
  EXPECT_EQ(impl.seen, (std::vector<std::string>{"a=1", "a=3", "b=2"}));

  // The set learns of the closing when the loop runs. After that the size is 1 and the old id is
  // unknown, so Remove returns false.
  a.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(gone, (std::vector<std::string>{"a"}));
  EXPECT_EQ(set.size(), 1u);
  EXPECT_FALSE(set.HasReceiver(id_a));
  EXPECT_FALSE(set.Remove(id_a));

  // A bad message reported through the set closes only that entry.
  Remote<Counter> c;
  set.Add(&impl, c.BindNewPipeAndPassReceiver(), std::string("c"));
  impl.on_add = base::BindRepeating(
      [](ReceiverSet<Counter, std::string>* set, int32_t value) {
        if (value == 99)
          set->ReportBadMessage("ninety-nine");
      },
      &set);
  // The report also reaches the process error handler, so a silent one stands in while it is made,
  // and the previous one is put back afterwards.
  ProcessErrorCallback previous = SetDefaultProcessErrorHandler(base::DoNothing());
  c->Add(99);
  task_environment_.RunUntilIdle();
  SetDefaultProcessErrorHandler(previous);
  EXPECT_FALSE(c.is_connected());
  EXPECT_TRUE(b.is_connected());
  EXPECT_EQ(gone, (std::vector<std::string>{"a", "c"}));
}

TEST_F(WirraReceiverSetTest, UniqueSetsOwnTheirImplementations) {
  struct Tracked : CounterImpl {
    explicit Tracked(int* alive) : alive(alive) { ++*alive; }
    ~Tracked() override { --*alive; }
    int* alive;
  };
  // Declared before the set, so it outlives the implementations that decrement it from their
  // destructors.
  int alive = 0;
  UniqueReceiverSet<Counter> set;
  Remote<Counter> a;
  Remote<Counter> b;
  set.Add(std::make_unique<Tracked>(&alive), a.BindNewPipeAndPassReceiver());
  const ReceiverId id_b = set.Add(std::make_unique<Tracked>(&alive), b.BindNewPipeAndPassReceiver());
  EXPECT_EQ(alive, 2);
  a.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(alive, 1);
  int disconnects = 0;
  // Adds the reason instead of counting calls, so the 4 expected below shows both that the handler
  // ran and that the reason came across.
  b.set_disconnect_with_reason_handler(base::BindOnce(
      [](int* n, uint32_t reason, const std::string&) { *n += static_cast<int>(reason); }, &disconnects));
  // The implementation is destroyed inside this call, as the count is 0 before the loop runs. The
  // remote hears of it only afterwards.
  EXPECT_TRUE(set.RemoveWithReason(id_b, 4, "removed"));
  EXPECT_EQ(alive, 0);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(disconnects, 4);

  // The associated form, on a child endpoint of a pipe.
  CounterImpl parent;
  Remote<Counter> remote;
  Receiver<Counter> receiver(&parent, remote.BindNewPipeAndPassReceiver());
  UniqueAssociatedReceiverSet<Counter> children;
  AssociatedRemote<Counter> child;
  // The counter is back at 0 here, so it now follows this one implementation.
  children.Add(std::make_unique<Tracked>(&alive), child.BindNewEndpointAndPassReceiver());
  child->Add(1);
  remote->Add(2);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(alive, 1);
  // The 1 sent through the child does not reach the parent's implementation.
  EXPECT_EQ(parent.added, (std::vector<int32_t>{2}));
  children.Clear();
  EXPECT_EQ(alive, 0);
}

TEST_F(WirraReceiverSetTest, RemoteSetDropsDisconnectedRemotes) {
  RemoteSet<CounterObserver> remotes;
  ObserverImpl first;
  ObserverImpl second;
  // Held by pointer so that the test can destroy this end while the second receiver lives on.
  auto receiver1 = std::make_unique<Receiver<CounterObserver>>(&first);
  Receiver<CounterObserver> receiver2(&second);
  const RemoteSetElementId id1 = remotes.Add(receiver1->BindNewPipeAndPassRemote());
  remotes.Add(receiver2.BindNewPipeAndPassRemote());
  std::vector<RemoteSetElementId> gone;
  // Unlike the receiver set's handler above, this one is given the id of the departed element as
  // an argument.
  remotes.set_disconnect_handler(base::BindRepeating(
      [](std::vector<RemoteSetElementId>* gone, RemoteSetElementId id) { gone->push_back(id); }, &gone));
  for (CounterObserver* observer : remotes)
    observer->OnTotal(7);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(first.totals, (std::vector<int32_t>{7}));
  EXPECT_EQ(second.totals, (std::vector<int32_t>{7}));

  receiver1.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(gone, (std::vector<RemoteSetElementId>{id1}));
  EXPECT_FALSE(remotes.Contains(id1));
  EXPECT_EQ(remotes.size(), 1u);
  // The first element has gone, so the loop visits one remote and only the second observer gets
  // the 8.
  for (CounterObserver* observer : remotes)
    observer->OnTotal(8);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(second.totals, (std::vector<int32_t>{7, 8}));
}

TEST_F(WirraReceiverSetTest, SelfOwnedReceiverGoesWithItsPipe) {
  struct Tracked : CounterImpl {
    explicit Tracked(bool* destroyed) : destroyed(destroyed) {}
    ~Tracked() override { *destroyed = true; }
    bool* destroyed;
  };
  bool destroyed = false;
  Remote<Counter> remote;
  SelfOwnedReceiverRef<Counter> ref =
      MakeSelfOwnedReceiver(std::make_unique<Tracked>(&destroyed), remote.BindNewPipeAndPassReceiver());
  ASSERT_TRUE(ref);
  remote->Add(3);
  task_environment_.RunUntilIdle();
  // The cast is valid because the object handed over is a Tracked, which derives from CounterImpl.
  EXPECT_EQ(static_cast<CounterImpl*>(ref->impl())->total, 3);
  bool handler_ran = false;
  // Setting a handler does not take the place of the clean-up: after the remote closes, the
  // handler has run, the implementation is destroyed and the ref tests false.
  ref->set_disconnect_handler(base::BindOnce([](bool* ran) { *ran = true; }, &handler_ran));
  remote.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(handler_ran);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(ref);

  // Closed from this side.
  bool closed = false;
  Remote<Counter> other;
  SelfOwnedReceiverRef<Counter> other_ref =
      MakeSelfOwnedReceiver(std::make_unique<Tracked>(&closed), other.BindNewPipeAndPassReceiver());
  // Destroys the implementation before returning, while the remote finds out when the loop runs.
  other_ref->Close();
  EXPECT_TRUE(closed);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(other.is_connected());
  // Nothing to own without a pipe.
  EXPECT_FALSE(MakeSelfOwnedReceiver(std::make_unique<CounterImpl>(), PendingReceiver<Counter>()));
}

}  // namespace
}  // namespace wirra::test
