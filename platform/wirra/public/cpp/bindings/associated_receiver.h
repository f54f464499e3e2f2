#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_remote.h"

namespace wirra {

// The receiving end of an associated interface, dispatching to |impl| on
// the sequence it is bound on (which may differ from the sequence of the
// pipe's primary endpoint). Messages that arrived before binding wait for it.
template <typename Interface>
class AssociatedReceiver {
 public:
  explicit AssociatedReceiver(Interface* impl)
      : stub_(std::make_unique<internal::InterfaceStub<Interface>>()) {
    stub_->set_sink(impl);
  }
  AssociatedReceiver(Interface* impl,
                     PendingAssociatedReceiver<Interface> pending,
                     scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
      : AssociatedReceiver(impl) {
    Bind(std::move(pending), std::move(runner));
  }
  AssociatedReceiver(const AssociatedReceiver&) = delete;
  AssociatedReceiver& operator=(const AssociatedReceiver&) = delete;
  ~AssociatedReceiver() { reset(); }

  bool is_bound() const { return state_ && state_->is_bound(); }
  explicit operator bool() const { return is_bound(); }
  Interface* impl() const { return stub_->sink(); }
  void set_impl(Interface* impl) { stub_->set_sink(impl); }

  // Binds on the current sequence; |runner|, when given, must run it.
  void Bind(PendingAssociatedReceiver<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    reset();
    if (!pending.is_valid())
      return;
    state_ = std::make_unique<internal::AssociatedReceiverBase>();
    state_->BindImpl(pending.PassHandle(), stub_.get(),
                     std::make_unique<typename Interface::RequestValidator_>(),
                     Interface::kSyncMethodNames_, std::move(runner), Interface::Version_,
                     Interface::Name_, &Interface::MethodInfoForMessage,
                     &Interface::MethodNameForMessage);
  }

  [[nodiscard]] PendingAssociatedRemote<Interface> BindNewEndpointAndPassRemote(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingAssociatedRemote<Interface> remote;
    Bind(remote.InitWithNewEndpointAndPassReceiver(), std::move(runner));
    remote.set_version(Interface::Version_);
    return remote;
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
  void FlushForTesting() {
    if (state_)
      state_->FlushForTesting();
  }
  void ReportBadMessage(const std::string& error) {
    if (state_)
      state_->ReportBadMessage(error);
  }

  [[nodiscard]] PendingAssociatedReceiver<Interface> Unbind() {
    if (!state_)
      return PendingAssociatedReceiver<Interface>();
    ScopedInterfaceEndpointHandle handle = state_->PassHandle();
    if (!handle.is_valid())
      return PendingAssociatedReceiver<Interface>();
    reset();
    return PendingAssociatedReceiver<Interface>(std::move(handle));
  }

  InterfaceEndpointClient* internal_endpoint_client() const {
    return state_ ? state_->endpoint_client() : nullptr;
  }

 private:
  std::unique_ptr<internal::InterfaceStub<Interface>> stub_;
  std::unique_ptr<internal::AssociatedReceiverBase> state_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_
