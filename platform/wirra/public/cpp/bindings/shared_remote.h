#ifndef WIRRA_PUBLIC_CPP_BINDINGS_SHARED_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_SHARED_REMOTE_H_

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace wirra {

namespace internal {

// What a SharedRemote's proxy sends into: from any sequence, each message
// is posted to the bind sequence and sent there, so the messages of one
// calling sequence keep their order. Replies run on the sequence that made
// the call. A synchronous call from another sequence blocks the caller
// until the bind sequence has its reply (or the connection is gone).
class SharedRemoteForwarder : public MessageReceiverWithResponder {
 public:
  // |send| runs on |bind_runner|: it sends |message| through the bound
  // endpoint (with |responder| when not null), or drops both.
  using SendFunction = void (*)(void* owner, Message message, std::unique_ptr<MessageReceiver> responder);

  SharedRemoteForwarder(scoped_refptr<base::SequencedTaskRunner> bind_runner, void* owner, SendFunction send)
      : bind_runner_(std::move(bind_runner)), owner_(owner), send_(send) {}

  bool Accept(Message* message) override;
  bool AcceptWithResponder(Message* message, std::unique_ptr<MessageReceiver> responder) override;

  // Set by the owner: keeps the owner alive while a posted send is queued.
  void set_keep_alive(base::RepeatingCallback<base::OnceClosure()> keep_alive) {
    keep_alive_ = std::move(keep_alive);
  }

 private:
  void Post(Message message, std::unique_ptr<MessageReceiver> responder);

  const scoped_refptr<base::SequencedTaskRunner> bind_runner_;
  void* const owner_;
  const SendFunction send_;
  base::RepeatingCallback<base::OnceClosure()> keep_alive_;
};

}  // namespace internal

// A remote that any sequence may call through. The underlying Remote lives
// on the bind sequence (the current one unless given); copies share it, and
// it is closed there when the last copy goes. Calls after a disconnection
// are dropped; their reply callbacks are destroyed unrun, on their caller's
// sequence; a synchronous call then returns false.
template <typename Interface>
class SharedRemote {
 public:
  SharedRemote() = default;
  explicit SharedRemote(PendingRemote<Interface> pending,
                        scoped_refptr<base::SequencedTaskRunner> bind_runner = nullptr) {
    if (!pending.is_valid())
      return;
    if (!bind_runner)
      bind_runner = base::SequencedTaskRunner::GetCurrentDefault();
    state_ = base::MakeRefCounted<State>(bind_runner);
    if (bind_runner->RunsTasksInCurrentSequence()) {
      state_->Bind(std::move(pending));
    } else {
      bind_runner->PostTask(FROM_HERE, base::BindOnce(&State::Bind, state_, std::move(pending)));
    }
  }

  bool is_bound() const { return state_ != nullptr; }
  explicit operator bool() const { return is_bound(); }

  typename Interface::Proxy_* get() const {
    DCHECK(is_bound()) << "call on an unbound shared remote";
    return &state_->proxy();
  }
  typename Interface::Proxy_* operator->() const { return get(); }
  typename Interface::Proxy_& operator*() const { return *get(); }

  // Drops this copy; the pipe closes with the last one.
  void reset() { state_.reset(); }

 private:
  class State : public base::RefCountedThreadSafe<State> {
   public:
    explicit State(scoped_refptr<base::SequencedTaskRunner> bind_runner)
        : bind_runner_(bind_runner),
          forwarder_(std::move(bind_runner), this, &State::SendOnBindSequence),
          proxy_(&forwarder_) {
      forwarder_.set_keep_alive(base::BindRepeating(
          [](State* state) -> base::OnceClosure {
            return base::BindOnce([](scoped_refptr<State>) {}, scoped_refptr<State>(state));
          },
          base::Unretained(this)));
    }

    void Bind(PendingRemote<Interface> pending) {
      remote_ = std::make_unique<Remote<Interface>>(std::move(pending), bind_runner_);
    }
    typename Interface::Proxy_& proxy() { return proxy_; }

   private:
    friend class base::RefCountedThreadSafe<State>;
    ~State() {
      if (remote_ && !bind_runner_->RunsTasksInCurrentSequence())
        bind_runner_->DeleteSoon(FROM_HERE, std::move(remote_));
    }

    static void SendOnBindSequence(void* owner,
                                   Message message,
                                   std::unique_ptr<MessageReceiver> responder) {
      auto* self = static_cast<State*>(owner);
      if (!self->remote_ || !self->remote_->is_bound())
        return;
      InterfaceEndpointClient* client = self->remote_->internal_endpoint_client();
      if (responder)
        client->AcceptWithResponder(&message, std::move(responder));
      else
        client->Accept(&message);
    }

    const scoped_refptr<base::SequencedTaskRunner> bind_runner_;
    internal::SharedRemoteForwarder forwarder_;
    typename Interface::Proxy_ proxy_;
    // Created, used and destroyed on the bind sequence.
    std::unique_ptr<Remote<Interface>> remote_;
  };

  scoped_refptr<State> state_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_SHARED_REMOTE_H_
