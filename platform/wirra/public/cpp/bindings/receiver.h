#ifndef WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_H_

#include <memory>
#include <utility>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/lib/bound_endpoint.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"

namespace wirra {

// The receiving end of a pipe for |Interface|, bound on one sequence:
// incoming requests are validated and dispatched to |impl| there. A
// refused message closes the pipe; the remote going away, too; either
// runs the disconnect handler once. |impl| must outlive the binding.
template <typename Interface>
class Receiver : public internal::BoundReceiver<Interface,
                                                internal::BindingStateBase,
                                                PendingReceiver<Interface>> {
 public:
  explicit Receiver(Interface* impl) : Receiver::BoundReceiver(impl) {}
  Receiver(Interface* impl,
           PendingReceiver<Interface> pending,
           scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
      : Receiver(impl) {
    Bind(std::move(pending), std::move(runner));
  }

  void Bind(PendingReceiver<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    if (auto* state = this->StartBind(pending)) {
      state->BindInternal(pending.PassPipe(), std::move(runner), Interface::Name_,
                          std::make_unique<typename Interface::RequestValidator_>(),
                          Interface::PassesAssociatedKinds_, Interface::kSyncMethodNames_,
                          this->stub(), Interface::Version_, &Interface::MethodInfoForMessage,
                          &Interface::MethodNameForMessage);
    }
  }

  [[nodiscard]] PendingRemote<Interface> BindNewPipeAndPassRemote(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    MessagePipe pipe;
    Bind(PendingReceiver<Interface>(std::move(pipe.handle1)), std::move(runner));
    return PendingRemote<Interface>(std::move(pipe.handle0), Interface::Version_);
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_H_
