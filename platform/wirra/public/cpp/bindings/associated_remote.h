#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_

#include <stdint.h>

#include <memory>
#include <utility>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/lib/bound_endpoint.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_remote.h"

namespace wirra {

// The calling end of an associated interface: its messages share the pipe
// of the interface they were sent over, and keep their order with the other
// endpoints of that pipe bound on the same sequence. Calls made before the
// endpoint is associated wait and go out once it is. The whole pipe closing
// disconnects it, as does the receiver's closing. Move-only.
template <typename Interface>
class AssociatedRemote : public internal::BoundRemote<Interface,
                                                      internal::AssociatedInterfacePtrStateBase,
                                                      PendingAssociatedRemote<Interface>> {
 public:
  AssociatedRemote() = default;
  explicit AssociatedRemote(PendingAssociatedRemote<Interface> pending,
                            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Bind(std::move(pending), std::move(runner));
  }

  void Bind(PendingAssociatedRemote<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    const uint32_t version = pending.version();
    if (auto* state = this->StartBind(pending)) {
      state->InitializeEndpointClient(pending.PassHandle(), version, std::move(runner),
                                      std::make_unique<typename Interface::ResponseValidator_>(),
                                      Interface::Name_, &Interface::MethodInfoForMessage,
                                      &Interface::MethodNameForMessage);
      state->CreateProxy();
    }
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
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_REMOTE_H_
