/*
 * Exercises binding, unbinding, moving and rebinding of remotes and receivers, for primary pipes
 * and for associated endpoints that share one. Calls made on a remote are delivered when the task
 * environment runs, so the tests make their calls, run until idle and then look at what each
 * CounterImpl recorded.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/test/counter_impl.h"

namespace wirra::test {
namespace {
using wirram::Counter;
using wirram::CounterObserver;

class BoundEndpointTest : public testing::Test {
 protected:
  // The receiver's initialiser uses impl_ and remote_, so both must be declared before it. The
  // task environment comes first and is therefore destroyed last.
  BoundEndpointTest() : receiver_(&impl_, remote_.BindNewPipeAndPassReceiver()) {}
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  CounterImpl impl_;
  Remote<Counter> remote_;
  Receiver<Counter> receiver_;
};

TEST_F(BoundEndpointTest, AssociatedUnbindAndRebind) {
  ObserverImpl observer;
  AssociatedReceiver<CounterObserver> observer_receiver(&observer);
  PendingAssociatedRemote<CounterObserver> pending_observer = observer_receiver.BindNewEndpointAndPassRemote();
  remote_->BindObserver(std::move(pending_observer));
  AssociatedRemote<Counter> child;
  remote_->BindChild(child.BindNewEndpointAndPassReceiver());
  // Sent before the other side has handled BindChild; the call waits and reaches the child once it
  // is bound.
  child->Add(5);
  task_environment_.RunUntilIdle();
  ASSERT_EQ(impl_.children.size(), 1u);
  EXPECT_EQ(impl_.children[0]->added, (std::vector<int32_t>{5}));

  // Not while a reply is awaited.
  child->GetTotal(base::DoNothing());
  // The refused Unbind returns an invalid end and leaves the remote bound and usable.
  EXPECT_FALSE(child.Unbind().is_valid());
  EXPECT_TRUE(child.is_bound());
  // Lets the reply arrive, so that nothing is outstanding and the next Unbind succeeds.
  task_environment_.RunUntilIdle();

  PendingAssociatedRemote<Counter> pending = child.Unbind();
  ASSERT_TRUE(pending.is_valid());
  EXPECT_FALSE(child.is_bound());
  EXPECT_EQ(child.internal_endpoint_client(), nullptr);
  AssociatedRemote<Counter> again(std::move(pending));
  again->Add(6);
  task_environment_.RunUntilIdle();
  // The same child implementation gets the 6: unbinding and rebinding the remote kept the
  // endpoint's connection.
  EXPECT_EQ(impl_.children[0]->added, (std::vector<int32_t>{5, 6}));

  // The receiving end of a child comes back out and binds elsewhere.
  PendingAssociatedReceiver<Counter> child_receiver = impl_.child_receivers[0]->Unbind();
  ASSERT_TRUE(child_receiver.is_valid());
  EXPECT_FALSE(impl_.child_receivers[0]->is_bound());
  CounterImpl other;
  AssociatedReceiver<Counter> rebound(&other, std::move(child_receiver));
  again->Add(7);
  task_environment_.RunUntilIdle();
  // Only the new implementation sees the 7, while the first child's record stays at 5 and 6.
  EXPECT_EQ(other.added, (std::vector<int32_t>{7}));
  EXPECT_EQ(impl_.children[0]->added, (std::vector<int32_t>{5, 6}));
  // Primary endpoints cannot be unbound while associated ones use the pipe.
  EXPECT_FALSE(remote_.Unbind().is_valid());
  EXPECT_TRUE(remote_.is_bound());
}

TEST_F(BoundEndpointTest, MoveAssignClosesTheOldPipeAndKeepsTheProxy) {
  CounterImpl second_impl;
  Remote<Counter> second;
  Receiver<Counter> second_receiver(&second_impl, second.BindNewPipeAndPassReceiver());
  int disconnects = 0;
  receiver_.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  // Drops the pipe that remote_ held, which receiver_ will notice as a disconnect, and takes over
  // the one leading to second_impl.
  remote_ = std::move(second);
  EXPECT_FALSE(second.is_bound());
  EXPECT_EQ(second.internal_endpoint_client(), nullptr);
  EXPECT_EQ(second.version(), 0u);
  remote_->Add(3);
  // The 3 was sent through remote_ and the 4 goes through third. Both travel on the same pipe, so
  // they arrive in that order.
  Remote<Counter> third(std::move(remote_));
  third->Add(4);
  task_environment_.RunUntilIdle();
  // Exactly one: only the fixture's first pipe was closed, and the handler is reported when the
  // tasks run.
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(second_impl.added, (std::vector<int32_t>{3, 4}));
  bool ran = false;
  // remote_ is unbound after the move, so the callback runs at once, without the task environment
  // being run.
  remote_.FlushAsyncForTesting(base::BindOnce([](bool* r) { *r = true; }, &ran));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(remote_.Unbind().is_valid());
  // Rebind a moved-from remote.
  CounterImpl fourth_impl;
  Receiver<Counter> fourth(&fourth_impl, remote_.BindNewPipeAndPassReceiver());
  remote_->Add(9);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(fourth_impl.added, (std::vector<int32_t>{9}));
  // Binding an empty pending end unbinds.
  remote_.Bind(PendingRemote<Counter>());
  EXPECT_FALSE(remote_.is_bound());
  fourth.Bind(PendingReceiver<Counter>());
  EXPECT_FALSE(fourth.is_bound());
  // Unbinding gives up the pipe but keeps the implementation pointer, so the receiver can be bound
  // again.
  EXPECT_EQ(fourth.impl(), &fourth_impl);
}

// Here the receiver makes the pipe. The version must pass with the pending remote into Bind and
// come back out through Unbind.
TEST_F(BoundEndpointTest, ReceiverVersionTravels) {
  Remote<Counter> r;
  CounterImpl i;
  Receiver<Counter> rec(&i);
  r.Bind(rec.BindNewPipeAndPassRemote());
  EXPECT_EQ(r.version(), Counter::Version_);
  PendingRemote<Counter> p = r.Unbind();
  EXPECT_EQ(p.version(), Counter::Version_);
}

}  // namespace
}  // namespace wirra::test
