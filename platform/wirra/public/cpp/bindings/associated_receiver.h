#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_

#include <memory>
#include <utility>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/lib/bound_endpoint.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_remote.h"

namespace wirra {

// The receiving end of an associated interface, dispatching to |impl| on
// the sequence it is bound on (which may differ from the sequence of the
// pipe's primary endpoint). Messages that arrived before binding wait for it.
template <typename Interface>
class AssociatedReceiver : public internal::BoundReceiver<Interface,
                                                          internal::AssociatedReceiverBase,
                                                          PendingAssociatedReceiver<Interface>> {
 public:
  explicit AssociatedReceiver(Interface* impl) : AssociatedReceiver::BoundReceiver(impl) {}
  AssociatedReceiver(Interface* impl,
                     PendingAssociatedReceiver<Interface> pending,
                     scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
      : AssociatedReceiver(impl) {
    Bind(std::move(pending), std::move(runner));
  }

  // Binds on the current sequence; |runner|, when given, must run it.
  void Bind(PendingAssociatedReceiver<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    if (auto* state = this->StartBind(pending)) {
      state->BindImpl(pending.PassHandle(), this->stub(),
                      std::make_unique<typename Interface::RequestValidator_>(),
                      Interface::kSyncMethodNames_, std::move(runner), Interface::Version_,
                      Interface::Name_, &Interface::MethodInfoForMessage,
                      &Interface::MethodNameForMessage);
    }
  }

  [[nodiscard]] PendingAssociatedRemote<Interface> BindNewEndpointAndPassRemote(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingAssociatedRemote<Interface> remote;
    Bind(remote.InitWithNewEndpointAndPassReceiver(), std::move(runner));
    remote.set_version(Interface::Version_);
    return remote;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_
