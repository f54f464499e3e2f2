#ifndef WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"

namespace wirra {

// The calling end of a pipe for |Interface|, bound on one sequence: calls
// through -> go out as messages, replies come back on this sequence.
// Disconnection (the receiver went away, a refused message) runs the
// disconnect handler once; calls made afterwards are dropped.
template <typename Interface>
class Remote {
 public:
  using InterfaceType = Interface;
  using Proxy = typename Interface::Proxy_;

  Remote() = default;
  explicit Remote(PendingRemote<Interface> pending,
                  scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Bind(std::move(pending), std::move(runner));
  }
  Remote(Remote&&) noexcept = default;
  Remote& operator=(Remote&& other) noexcept {
    reset();
    state_ = std::move(other.state_);
    proxy_ = std::move(other.proxy_);
    return *this;
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  ~Remote() { reset(); }

  bool is_bound() const { return state_ && state_->is_bound(); }
  explicit operator bool() const { return is_bound(); }
  // Bound and not yet disconnected (as far as this side has heard).
  bool is_connected() const { return state_ && state_->is_connected(); }

  Proxy* get() const {
    DCHECK(is_bound()) << "call on an unbound remote";
    return proxy_.get();
  }
  Proxy* operator->() const { return get(); }
  Proxy& operator*() const { return *get(); }

  void Bind(PendingRemote<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    reset();
    if (!pending.is_valid())
      return;
    const uint32_t version = pending.version();
    state_ = std::make_unique<internal::InterfacePtrStateBase>();
    state_->InitializeEndpointClient(
        pending.PassPipe(), version, std::move(runner), Interface::PassesAssociatedKinds_,
        Interface::HasSyncMethods_, Interface::HasUninterruptableSyncMethods_,
        std::make_unique<typename Interface::ResponseValidator_>(), Interface::Name_,
        &Interface::MethodInfoForMessage, &Interface::MethodNameForMessage);
    proxy_ = std::make_unique<Proxy>(state_->endpoint_client());
  }

  // Binds to a new pipe and returns its other end.
  [[nodiscard]] PendingReceiver<Interface> BindNewPipeAndPassReceiver(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    MessagePipe pipe;
    Bind(PendingRemote<Interface>(std::move(pipe.handle0), 0), std::move(runner));
    return PendingReceiver<Interface>(std::move(pipe.handle1));
  }

  // Closes the pipe; the receiver sees a disconnection. No handler here runs.
  void reset() {
    proxy_.reset();
    state_.reset();
  }
  // The same, with a reason for the receiver's disconnect-with-reason handler.
  void ResetWithReason(uint32_t custom_reason, const std::string& description) {
    proxy_.reset();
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

  // The version this side assumes the receiver implements.
  uint32_t version() const { return state_ ? state_->version() : 0; }
  // Asks the receiver; the answer also becomes version().
  void QueryVersion(base::OnceCallback<void(uint32_t)> callback) {
    if (state_)
      state_->QueryVersion(std::move(callback));
  }
  // The receiver closes the pipe unless it implements |version|.
  void RequireVersion(uint32_t version) {
    if (state_)
      state_->RequireVersion(version);
  }

  // Returns once the receiver has dispatched every call made before (or
  // the pipe is gone). Runs a nested loop.
  void FlushForTesting() {
    if (state_)
      state_->FlushForTesting();
  }
  void FlushAsyncForTesting(base::OnceClosure callback) {
    if (state_)
      state_->FlushAsyncForTesting(std::move(callback));
    else
      std::move(callback).Run();
  }

  // Takes the pipe back, with the version; only when no reply is awaited
  // and no associated endpoint uses the pipe (else an empty one, and the
  // remote stays bound).
  [[nodiscard]] PendingRemote<Interface> Unbind() {
    if (!state_)
      return PendingRemote<Interface>();
    const uint32_t version = state_->version();
    ScopedMessagePipeHandle pipe = state_->PassPipe();
    if (!pipe.is_valid())
      return PendingRemote<Interface>();
    reset();
    return PendingRemote<Interface>(std::move(pipe), version);
  }

  InterfaceEndpointClient* internal_endpoint_client() const {
    return state_ ? state_->endpoint_client() : nullptr;
  }

 private:
  // Held on the heap so that the proxy's receiver stays put when moved.
  std::unique_ptr<internal::InterfacePtrStateBase> state_;
  std::unique_ptr<Proxy> proxy_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_H_
