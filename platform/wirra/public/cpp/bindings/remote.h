#ifndef WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_H_

#include <stdint.h>

#include <memory>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/lib/bound_endpoint.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"

namespace wirra {

// The calling end of a pipe for |Interface|, bound on one sequence: calls
// through -> go out as messages, replies come back on this sequence.
// Disconnection (the receiver went away, a refused message) runs the
// disconnect handler once; calls made afterwards are dropped. Move-only.
template <typename Interface>
class Remote : public internal::BoundRemote<Interface,
                                            internal::InterfacePtrStateBase,
                                            PendingRemote<Interface>> {
 public:
  Remote() = default;
  explicit Remote(PendingRemote<Interface> pending,
                  scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    Bind(std::move(pending), std::move(runner));
  }

  void Bind(PendingRemote<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    const uint32_t version = pending.version();
    if (auto* state = this->StartBind(pending)) {
      state->InitializeEndpointClient(
          pending.PassPipe(), version, std::move(runner), Interface::PassesAssociatedKinds_,
          Interface::HasSyncMethods_, Interface::HasUninterruptableSyncMethods_,
          std::make_unique<typename Interface::ResponseValidator_>(), Interface::Name_,
          &Interface::MethodInfoForMessage, &Interface::MethodNameForMessage);
      state->CreateProxy();
    }
  }

  // Binds to a new pipe and returns its other end.
  [[nodiscard]] PendingReceiver<Interface> BindNewPipeAndPassReceiver(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    MessagePipe pipe;
    Bind(PendingRemote<Interface>(std::move(pipe.handle0), 0), std::move(runner));
    return PendingReceiver<Interface>(std::move(pipe.handle1));
  }

  void FlushAsyncForTesting(base::OnceClosure callback) {
    if (this->state())
      this->state()->FlushAsyncForTesting(std::move(callback));
    else
      std::move(callback).Run();
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_H_
