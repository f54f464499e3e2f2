/*
 * Checks how several interfaces share one message pipe: call order, replies, closing from either
 * side, dropped endpoints, a wrong endpoint id and a receiver bound on another thread. The fixture
 * joins a primary Counter remote and receiver, and the tests send child or observer endpoints
 * across with BindChild and BindObserver. Delivery is asynchronous, so the tests run the task
 * environment, or a run loop, before they look at results. Outcomes are read from what the
 * implementations recorded and from counters that the disconnect handlers increment.
 */
#include "wirra/public/cpp/bindings/lib/multiplex_router.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "wirra/test/counter_impl.h"

namespace wirra::test {
namespace {

using wirram::Counter;
using wirram::CounterObserver;

class WirraAssociatedTest : public testing::Test {
 protected:
  // receiver_ is built from the address of impl_ and from the end that remote_ hands out, so both
  // must be declared before it. Destruction runs the other way: the receiver goes before the
  // implementation it calls into.
  WirraAssociatedTest() : receiver_(&impl_, remote_.BindNewPipeAndPassReceiver()) {}

  // Declared first so that a task runner exists before the endpoints are bound and goes away after
  // them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  CounterImpl impl_;
  Remote<Counter> remote_;
  Receiver<Counter> receiver_;
};

TEST_F(WirraAssociatedTest, AssociatedEndpointsShareThePipeAndKeepTheOrder) {
  ObserverImpl observer;
  AssociatedReceiver<CounterObserver> observer_receiver(&observer);
  remote_->BindObserver(observer_receiver.BindNewEndpointAndPassRemote());
  // Calls on a child made before its receiver is sent wait for it.
  AssociatedRemote<Counter> child;
  PendingAssociatedReceiver<Counter> child_receiver = child.BindNewEndpointAndPassReceiver();
  child->Add(10);
  remote_->Add(1);
  remote_->BindChild(std::move(child_receiver));
  child->Add(20);
  remote_->Add(2);
  task_environment_.RunUntilIdle();

  EXPECT_EQ(impl_.added, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(impl_.children.size(), 1u);
  EXPECT_EQ(impl_.children[0]->added, (std::vector<int32_t>{10, 20}));
  // The observer heard of each Add of the primary interface, in order.
  EXPECT_EQ(observer.totals, (std::vector<int32_t>{1, 3}));

  // Replies on an associated interface come back on it.
  int32_t total = 0;
  // total stays 0 until the reply callback runs, then becomes 10 + 20 = 30.
  child->GetTotal(base::BindOnce([](int32_t* out, int32_t v) { *out = v; }, &total));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(total, 30);
}

TEST_F(WirraAssociatedTest, ClosingAnAssociatedEndpointLeavesTheOthers) {
  AssociatedRemote<Counter> child;
  remote_->BindChild(child.BindNewEndpointAndPassReceiver());
  int child_disconnects = 0;
  child.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &child_disconnects));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(impl_.child_receivers.size(), 1u);

  // The child's receiver goes: only the child is disconnected.
  impl_.child_receivers[0]->ResetWithReason(3, "child done");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(child_disconnects, 1);
  EXPECT_TRUE(remote_.is_connected());
  remote_->Add(4);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl_.added, (std::vector<int32_t>{4}));

  // The other way, with a reason.
  AssociatedRemote<Counter> second;
  remote_->BindChild(second.BindNewEndpointAndPassReceiver());
  task_environment_.RunUntilIdle();
  second.ResetWithReason(8, "second done");
  task_environment_.RunUntilIdle();
  // There is one entry because the earlier close came from the receiver's own side. It joins the
  // code 8 and the text, so both crossed the pipe.
  EXPECT_EQ(impl_.child_disconnects, (std::vector<std::string>{"8:second done"}));
  EXPECT_TRUE(remote_.is_connected());
}

TEST_F(WirraAssociatedTest, ClosingThePrimaryEndpointDisconnectsEveryAssociatedOne) {
  AssociatedRemote<Counter> child;
  remote_->BindChild(child.BindNewEndpointAndPassReceiver());
  ObserverImpl observer;
  AssociatedReceiver<CounterObserver> observer_receiver(&observer);
  remote_->BindObserver(observer_receiver.BindNewEndpointAndPassRemote());
  task_environment_.RunUntilIdle();
  int disconnects = 0;
  child.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  observer_receiver.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  receiver_.reset();
  task_environment_.RunUntilIdle();
  // One count from the child's remote end and one from the observer's receiver end, so associated
  // endpoints of either kind learn of the loss.
  EXPECT_EQ(disconnects, 2);
  EXPECT_FALSE(child.is_connected());
}

TEST_F(WirraAssociatedTest, DroppedPendingEndpointDisconnectsItsPeer) {
  // Dropped before it was ever sent.
  AssociatedRemote<Counter> child;
  int disconnects = 0;
  {
    // The closing brace destroys the unsent receiver while the handler is already set; that drop
    // alone has to disconnect the child.
    PendingAssociatedReceiver<Counter> receiver = child.BindNewEndpointAndPassReceiver();
    child.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(disconnects, 1);

  // Sent, but the receiving side never binds it.
  struct Dropping : CounterImpl {
    // The argument is taken by value and destroyed on return, which closes the endpoint on the
    // receiving side.
    void BindChild(PendingAssociatedReceiver<Counter>) override {}
  } dropping;
  receiver_.set_impl(&dropping);
  AssociatedRemote<Counter> unbound;
  remote_->BindChild(unbound.BindNewEndpointAndPassReceiver());
  unbound.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  task_environment_.RunUntilIdle();
  // The counter carries on from the first half: 1 for the unsent endpoint plus 1 for the unbound
  // one.
  EXPECT_EQ(disconnects, 2);
  EXPECT_TRUE(remote_.is_connected());
}

TEST_F(WirraAssociatedTest, AnEndpointIdOfTheReceiversOwnNamespaceIsRefused) {
  ScopedValidationReportCapture capture;
  MessagePipe pipe;
  CounterImpl impl;
  Receiver<Counter> receiver(&impl, PendingReceiver<Counter>(std::move(pipe.handle1)));
  int disconnects = 0;
  receiver.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  // A BindChild naming id 5: ids of the remote's side have the top bit set.
  Message message(wirram::internal::kCounter_BindChild_Name, 0, 0, 0, nullptr);
  internal::MessageFragment<wirram::internal::Counter_BindChild_Params_Data> params(message);
  params.Allocate();
  // The value is an index into the message's list of endpoint ids, so 0 picks the 5 pushed below.
  params->child.value = 0;
  message.mutable_associated_endpoint_ids()->push_back(5);
  ASSERT_TRUE(WriteMessage(pipe.handle0.get(), std::move(message)));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(capture.last_code(), internal::VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
  EXPECT_TRUE(impl.children.empty());
  EXPECT_EQ(disconnects, 1);
  // The refused message costs the receiver its whole pipe, not just the one call, and the raw
  // handle at the other end sees the close.
  EXPECT_TRUE(IsPeerClosed(pipe.handle0.get()));
}

TEST_F(WirraAssociatedTest, AssociatedReceiverBoundOnAnotherThread) {
  base::Thread thread("associated");
  ASSERT_TRUE(thread.Start());
  // The implementation binds children on the thread, as an IO-thread
  // endpoint would be.
  struct ThreadBinding : CounterImpl {
    void BindChild(PendingAssociatedReceiver<Counter> pending) override {
      runner->PostTask(FROM_HERE,
                       base::BindOnce(
                           [](ThreadBinding* self, PendingAssociatedReceiver<Counter> pending) {
                             self->thread_receiver = std::make_unique<AssociatedReceiver<Counter>>(
                                 &self->thread_impl, std::move(pending));
                             self->bound.Signal();
                           },
                           this, std::move(pending)));
    }
    scoped_refptr<base::SequencedTaskRunner> runner;
    CounterImpl thread_impl;
    std::unique_ptr<AssociatedReceiver<Counter>> thread_receiver;
    base::WaitableEvent bound;
  } binding;
  binding.runner = thread.task_runner();
  receiver_.set_impl(&binding);

  AssociatedRemote<Counter> child;
  remote_->BindChild(child.BindNewEndpointAndPassReceiver());
  for (int32_t i = 1; i <= 20; ++i)
    child->Add(i);
  task_environment_.RunUntilIdle();
  // RunUntilIdle does not wait for the other thread, so this blocks until the receiver is bound
  // there.
  binding.bound.Wait();
  // Replies come back to this thread; the loop runs until the last one.
  std::vector<int32_t> totals;
  base::RunLoop loop;
  for (int i = 0; i < 3; ++i) {
    child->GetTotal(base::BindOnce(
        [](std::vector<int32_t>* totals, base::RunLoop* loop, int32_t v) {
          totals->push_back(v);
          if (totals->size() == 3)
            loop->Quit();
        },
        &totals, &loop));
  }
  loop.Run();
  // 1 + 2 + ... + 20 = 210. The same total three times shows that the Adds queued before the
  // binding all ran ahead of the first GetTotal.
  EXPECT_EQ(totals, (std::vector<int32_t>{210, 210, 210}));
  // The receiver is destroyed on the thread it was bound on. Stop runs this queued task and joins,
  // after which thread_impl can be read here without a race.
  thread.task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](ThreadBinding* self) { self->thread_receiver.reset(); }, &binding));
  thread.Stop();
  EXPECT_EQ(binding.thread_impl.added.size(), 20u);
  // Delivers the disconnection caused by the reset on the other thread.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(child.is_connected());
}

}  // namespace
}  // namespace wirra::test
