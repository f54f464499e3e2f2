#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_BOUND_ENDPOINT_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_BOUND_ENDPOINT_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"

namespace wirra::internal {

// What remotes and receivers of both kinds share: a heap-held |State| (one
// of the state classes, or derived from one) while bound, and |Pending|, the
// unbound end that Bind takes and Unbind gives back.
template <typename State, typename Pending>
class BoundEndpoint {
 public:
  bool is_bound() const { return state_ && state_->is_bound(); }
  explicit operator bool() const { return is_bound(); }

  // Closes the endpoint; the peer sees a disconnection. No handler here runs.
  void reset() { state_.reset(); }
  // The same, with a reason for the peer's disconnect-with-reason handler.
  void ResetWithReason(uint32_t custom_reason, const std::string& description) {
    if (state_)
      state_->ResetWithReason(custom_reason, description);
    state_.reset();
  }

  // Replace the handler set before (with or without reason).
  void set_disconnect_handler(base::OnceClosure handler) {
    if (state_)
      state_->set_disconnect_handler(std::move(handler));
  }
  void set_disconnect_with_reason_handler(ConnectionErrorWithReasonCallback handler) {
    if (state_)
      state_->set_disconnect_with_reason_handler(std::move(handler));
  }

  // Returns once the peer has dispatched everything sent from here before
  // (or the pipe is gone). Runs a nested loop.
  void FlushForTesting() {
    if (state_)
      state_->FlushForTesting();
  }

  // Takes the endpoint back (a remote's with its version); only when no
  // reply is awaited and, for a primary endpoint, nothing is queued and no
  // associated endpoint uses the pipe. Otherwise an empty one, and this
  // stays bound.
  [[nodiscard]] Pending Unbind() {
    if (!state_)
      return Pending();
    const uint32_t version = state_->version();
    typename State::EndpointHandle handle = state_->PassEndpoint();
    if (!handle.is_valid())
      return Pending();
    reset();
    if constexpr (std::is_constructible_v<Pending, typename State::EndpointHandle, uint32_t>)
      return Pending(std::move(handle), version);
    else
      return Pending(std::move(handle));
  }

  InterfaceEndpointClient* internal_endpoint_client() const {
    return state_ ? state_->endpoint_client() : nullptr;
  }

 protected:
  BoundEndpoint() = default;
  BoundEndpoint(BoundEndpoint&&) noexcept = default;
  BoundEndpoint& operator=(BoundEndpoint&& other) noexcept {
    reset();
    state_ = std::move(other.state_);
    return *this;
  }
  ~BoundEndpoint() = default;

  // Unbinds; then a fresh state to bind |pending| with, or null (and this
  // stays unbound) when |pending| is empty.
  State* StartBind(const Pending& pending) {
    reset();
    if (!pending.is_valid())
      return nullptr;
    state_ = std::make_unique<State>();
    return state_.get();
  }
  State* state() const { return state_.get(); }

 private:
  std::unique_ptr<State> state_;
};

// A remote's state with the proxy that sends through its endpoint client,
// so that both stay put when the remote moves.
template <typename Interface, typename StateBase>
class RemoteState : public StateBase {
 public:
  using Proxy = typename Interface::Proxy_;

  // Once bound.
  void CreateProxy() { proxy_.emplace(this->endpoint_client()); }
  Proxy* proxy() { return proxy_ ? &*proxy_ : nullptr; }

 private:
  std::optional<Proxy> proxy_;
};

// The calling side, primary or associated. Move-only.
template <typename Interface, typename StateBase, typename Pending>
class BoundRemote : public BoundEndpoint<RemoteState<Interface, StateBase>, Pending> {
 public:
  using InterfaceType = Interface;
  using Proxy = typename Interface::Proxy_;

  // Bound and not yet disconnected (as far as this side has heard).
  bool is_connected() const { return this->state() && this->state()->is_connected(); }

  Proxy* get() const {
    DCHECK(this->is_bound()) << (std::is_same_v<StateBase, AssociatedInterfacePtrStateBase>
                                     ? "call on an unbound associated remote"
                                     : "call on an unbound remote");
    return this->state() ? this->state()->proxy() : nullptr;
  }
  Proxy* operator->() const { return get(); }
  Proxy& operator*() const { return *get(); }

  // The version this side assumes the receiver implements.
  uint32_t version() const { return this->state() ? this->state()->version() : 0; }
  // Asks the receiver; the answer also becomes version().
  void QueryVersion(base::OnceCallback<void(uint32_t)> callback) {
    if (this->state())
      this->state()->QueryVersion(std::move(callback));
  }
  // The receiver closes the pipe unless it implements |version|.
  void RequireVersion(uint32_t version) {
    if (this->state())
      this->state()->RequireVersion(version);
  }
};

// The dispatching side, primary or associated: incoming requests go to the
// implementation, which must outlive the binding. Neither copied nor moved.
template <typename Interface, typename State, typename Pending>
class BoundReceiver : public BoundEndpoint<State, Pending> {
 public:
  Interface* impl() const { return stub_.sink(); }
  // Only while unbound.
  void set_impl(Interface* impl) { stub_.set_sink(impl); }

  // Reports the message being handled (or the connection) as bad and closes
  // the pipe.
  void ReportBadMessage(const std::string& error) {
    if (this->state())
      this->state()->ReportBadMessage(error);
  }

 protected:
  explicit BoundReceiver(Interface* impl) { stub_.set_sink(impl); }
  // The endpoint goes before the stub it dispatches to.
  ~BoundReceiver() { this->reset(); }

  InterfaceStub<Interface>* stub() { return &stub_; }

 private:
  InterfaceStub<Interface> stub_;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_BOUND_ENDPOINT_H_
