/*
 * Test doubles for both sides of a counter interface, with their state in public fields that a
 * test reads or presets directly. Incoming calls update those fields, run the optional hooks and
 * then answer. Add pushes the new total to the bound observer, while Relay pings it and waits for
 * the result. BindChild builds a tree: a parent owns its child counters and their receivers, and
 * records how those disconnect.
 */
#ifndef WIRRA_TEST_COUNTER_IMPL_H_
#define WIRRA_TEST_COUNTER_IMPL_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace wirra::test {

// The implementation the runtime's tests bind: it sums what is added,
// keeps its observers and child endpoints, and can be told to misbehave.
class CounterImpl : public wirram::Counter {
 public:
  CounterImpl() = default;
  ~CounterImpl() override = default;

  void Add(int32_t value) override {
    added.push_back(value);
    // Wraps: the fuzz target sends any value, and a sum past the int range
    // must stay a sum, not undefined behaviour.
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(value));
    // A negative value is reported only after it has been counted, and the call carries on:
    // Add(-3) on a total of 5 records -3, leaves total at 2 and still tells the observer 2.
    if (value < 0)
      ReportBadMessage("negative value");
    if (observer)
      observer->OnTotal(total);
    if (on_add)
      on_add.Run(value);
  }
  void GetTotal(GetTotalCallback callback) override {
    if (drop_replies)
      return;
    std::move(callback).Run(total);
  }
  void Echo(int32_t value, EchoCallback callback) override {
    ++echo_count;
    if (on_echo)
      on_echo.Run();
    if (drop_replies)
      return;
    std::move(callback).Run(value);
  }
  void EchoNoInterrupt(int32_t value, EchoNoInterruptCallback callback) override {
    ++echo_count;
    if (on_echo)
      on_echo.Run();
    std::move(callback).Run(value);
  }
  void Relay(int32_t value, RelayCallback callback) override {
    // Calls back synchronously before answering.
    const bool pinged = observer && observer->Ping();
    // -1 covers both a missing observer and a failed ping.
    std::move(callback).Run(pinged ? value : -1);
  }
  void BindObserver(PendingAssociatedRemote<wirram::CounterObserver> pending) override {
    observer.Bind(std::move(pending));
  }
  void BindChild(PendingAssociatedReceiver<wirram::Counter> pending) override {
    auto child = std::make_unique<CounterImpl>();
    auto receiver = std::make_unique<AssociatedReceiver<wirram::Counter>>(child.get(), std::move(pending));
    // Entries read "reason:description", so reason 3 with text "gone" is stored as "3:gone".
    receiver->set_disconnect_with_reason_handler(base::BindOnce(
        [](CounterImpl* parent, uint32_t reason, const std::string& description) {
          parent->child_disconnects.push_back(std::to_string(reason) + ":" + description);
        },
        this));
    children.push_back(std::move(child));
    child_receivers.push_back(std::move(receiver));
  }
  void BindObserverPipe(PendingRemote<wirram::CounterObserver> pending) override {
    pipe_observer.Bind(std::move(pending));
  }

  int32_t total = 0;
  int echo_count = 0;
  std::vector<int32_t> added;
  // While set, GetTotal and Echo drop their callback unrun, though Echo still counts and runs
  // on_echo. EchoNoInterrupt and Relay answer regardless.
  bool drop_replies = false;
  base::RepeatingCallback<void(int32_t)> on_add;
  base::RepeatingClosure on_echo;
  AssociatedRemote<wirram::CounterObserver> observer;
  Remote<wirram::CounterObserver> pipe_observer;
  // Entry i is served by child_receivers[i], which holds a raw pointer to it. Declared first, so
  // it is destroyed after the receivers.
  std::vector<std::unique_ptr<CounterImpl>> children;
  std::vector<std::unique_ptr<AssociatedReceiver<wirram::Counter>>> child_receivers;
  std::vector<std::string> child_disconnects;
};

class ObserverImpl : public wirram::CounterObserver {
 public:
  void OnTotal(int32_t total) override { totals.push_back(total); }
  void Ping(PingCallback callback) override {
    ++pings;
    // Runs before the reply, so a synchronous caller such as Relay is still waiting at this point.
    if (on_ping)
      on_ping.Run();
    std::move(callback).Run();
  }
  base::RepeatingClosure on_ping;

  std::vector<int32_t> totals;
  int pings = 0;
};

}  // namespace wirra::test

#endif  // WIRRA_TEST_COUNTER_IMPL_H_
