#ifndef WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_H_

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

// The receiving end of a pipe for |Interface|, bound on one sequence:
// incoming requests are validated and dispatched to |impl| there. A
// refused message closes the pipe; the remote going away, too; either
// runs the disconnect handler once. |impl| must outlive the binding.
template <typename Interface>
class Receiver {
 public:
  explicit Receiver(Interface* impl) : stub_(std::make_unique<internal::InterfaceStub<Interface>>()) {
    stub_->set_sink(impl);
  }
  Receiver(Interface* impl,
           PendingReceiver<Interface> pending,
           scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
      : Receiver(impl) {
    Bind(std::move(pending), std::move(runner));
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { reset(); }

  bool is_bound() const { return state_ && state_->is_bound(); }
  explicit operator bool() const { return is_bound(); }
  Interface* impl() const { return stub_->sink(); }
  // Only while unbound.
  void set_impl(Interface* impl) { stub_->set_sink(impl); }

  void Bind(PendingReceiver<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    reset();
    if (!pending.is_valid())
      return;
    state_ = std::make_unique<internal::BindingStateBase>();
    state_->BindInternal(pending.PassPipe(), std::move(runner), Interface::Name_,
                         std::make_unique<typename Interface::RequestValidator_>(),
                         Interface::PassesAssociatedKinds_, Interface::kSyncMethodNames_,
                         stub_.get(), Interface::Version_, &Interface::MethodInfoForMessage,
                         &Interface::MethodNameForMessage);
  }

  [[nodiscard]] PendingRemote<Interface> BindNewPipeAndPassRemote(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    MessagePipe pipe;
    Bind(PendingReceiver<Interface>(std::move(pipe.handle1)), std::move(runner));
    return PendingRemote<Interface>(std::move(pipe.handle0), Interface::Version_);
  }

  void reset() { state_.reset(); }
  void ResetWithReason(uint32_t custom_reason, const std::string& description) {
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

  // Returns once the remote side has dispatched everything sent from here
  // (replies) before. Runs a nested loop.
  void FlushForTesting() {
    if (state_)
      state_->FlushForTesting();
  }

  // Reports the message being handled (or the connection) as bad and closes
  // the pipe.
  void ReportBadMessage(const std::string& error) {
    if (state_)
      state_->ReportBadMessage(error);
  }

  // Takes the pipe back; only when nothing is queued and no associated
  // endpoint uses it (else an empty one, and the receiver stays bound).
  [[nodiscard]] PendingReceiver<Interface> Unbind() {
    if (!state_)
      return PendingReceiver<Interface>();
    ScopedMessagePipeHandle pipe = state_->PassPipe();
    if (!pipe.is_valid())
      return PendingReceiver<Interface>();
    reset();
    return PendingReceiver<Interface>(std::move(pipe));
  }

  InterfaceEndpointClient* internal_endpoint_client() const {
    return state_ ? state_->endpoint_client() : nullptr;
  }

 private:
  std::unique_ptr<internal::InterfaceStub<Interface>> stub_;
  std::unique_ptr<internal::BindingStateBase> state_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_H_
