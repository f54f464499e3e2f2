#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_remote.h"

namespace wirra {

// The calling end of an associated interface: its messages share the pipe
// of the interface they were sent over, and keep their order with the other
// endpoints of that pipe bound on the same sequence. Calls made before the
// endpoint is associated wait and go out once it is. The whole pipe closing
// disconnects it, as does the receiver's closing.
template <typename Interface>
class AssociatedRemote {
 public:
  using InterfaceType = Interface;
  using Proxy = typename Interface::Proxy_;

  AssociatedRemote() = default;
  explicit AssociatedRemote(PendingAssociatedRemote<Interface> pending,
                            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Bind(std::move(pending), std::move(runner));
  }
  AssociatedRemote(AssociatedRemote&&) noexcept = default;
  AssociatedRemote& operator=(AssociatedRemote&& other) noexcept {
    reset();
    state_ = std::move(other.state_);
    proxy_ = std::move(other.proxy_);
    return *this;
  }
  AssociatedRemote(const AssociatedRemote&) = delete;
  AssociatedRemote& operator=(const AssociatedRemote&) = delete;
  ~AssociatedRemote() { reset(); }

  bool is_bound() const { return state_ && state_->is_bound(); }
  explicit operator bool() const { return is_bound(); }
  bool is_connected() const { return state_ && state_->is_connected(); }

  Proxy* get() const {
    DCHECK(is_bound()) << "call on an unbound associated remote";
    return proxy_.get();
  }
  Proxy* operator->() const { return get(); }
  Proxy& operator*() const { return *get(); }

  void Bind(PendingAssociatedRemote<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    reset();
    if (!pending.is_valid())
      return;
    const uint32_t version = pending.version();
    state_ = std::make_unique<internal::AssociatedInterfacePtrStateBase>();
    state_->InitializeEndpointClient(pending.PassHandle(), version, std::move(runner),
                                     std::make_unique<typename Interface::ResponseValidator_>(),
                                     Interface::Name_, &Interface::MethodInfoForMessage,
                                     &Interface::MethodNameForMessage);
    proxy_ = std::make_unique<Proxy>(state_->endpoint_client());
  }

  // Binds to a new endpoint pair and returns the receiving end, to be sent
  // over a pipe (or bound where the pair is associated first).
  [[nodiscard]] PendingAssociatedReceiver<Interface> BindNewEndpointAndPassReceiver(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingAssociatedRemote<Interface> remote;
    PendingAssociatedReceiver<Interface> receiver = remote.InitWithNewEndpointAndPassReceiver();
    Bind(std::move(remote), std::move(runner));
    return receiver;
  }

  void reset() {
    proxy_.reset();
    state_.reset();
  }
  void ResetWithReason(uint32_t custom_reason, const std::string& description) {
    proxy_.reset();
    if (state_)
      state_->ResetWithReason(custom_reason, description);
    state_.reset();
  }

  void set_disconnect_handler(base::OnceClosure handler) {
    if (state_)
      state_->set_disconnect_handler(std::move(handler));
  }
  void set_disconnect_with_reason_handler(ConnectionErrorWithReasonCallback handler) {
    if (state_)
      state_->set_disconnect_with_reason_handler(std::move(handler));
  }

  uint32_t version() const { return state_ ? state_->version() : 0; }
  void QueryVersion(base::OnceCallback<void(uint32_t)> callback) {
    if (state_)
      state_->QueryVersion(std::move(callback));
  }
  void RequireVersion(uint32_t version) {
    if (state_)
      state_->RequireVersion(version);
  }
  void FlushForTesting() {
    if (state_)
      state_->FlushForTesting();
  }

  // Takes the endpoint back; only when no reply is awaited.
  [[nodiscard]] PendingAssociatedRemote<Interface> Unbind() {
    if (!state_)
      return PendingAssociatedRemote<Interface>();
    const uint32_t version = state_->version();
    ScopedInterfaceEndpointHandle handle = state_->PassHandle();
    if (!handle.is_valid())
      return PendingAssociatedRemote<Interface>();
    reset();
    return PendingAssociatedRemote<Interface>(std::move(handle), version);
  }

  InterfaceEndpointClient* internal_endpoint_client() const {
    return state_ ? state_->endpoint_client() : nullptr;
  }

 private:
  std::unique_ptr<internal::AssociatedInterfacePtrStateBase> state_;
  std::unique_ptr<Proxy> proxy_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_
