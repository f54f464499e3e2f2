/*
 * Ties the lifetime of an implementation and its receiver to the connection. Create allocates the
 * object and hands out only a weak pointer; from then on it deletes itself, either on
 * disconnection or through Close(). One template covers pipe and associated receivers, and the
 * free functions at the end are the usual way in.
 */
#ifndef WIRRA_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_

#include <memory>
#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace wirra {

namespace internal {

// A receiver that owns its implementation and itself: both are destroyed
// when the pipe disconnects (or Close is called), after the optional
// disconnect handler has run.
template <typename Interface, typename ReceiverType, typename PendingType>
class SelfOwnedReceiverBase {
 public:
  // With an invalid |pending| nothing is allocated: |impl| is destroyed and the result is null, so
  // callers should test it before use.
  static base::WeakPtr<SelfOwnedReceiverBase> Create(
      std::unique_ptr<Interface> impl,
      PendingType pending,
      scoped_refptr<base::SequencedTaskRunner> runner) {
    if (!pending.is_valid())
      return nullptr;
    auto* self = new SelfOwnedReceiverBase(std::move(impl), std::move(pending), std::move(runner));
    return self->weak_factory_.GetWeakPtr();
  }

  SelfOwnedReceiverBase(const SelfOwnedReceiverBase&) = delete;
  SelfOwnedReceiverBase& operator=(const SelfOwnedReceiverBase&) = delete;

  Interface* impl() { return impl_.get(); }
  void set_disconnect_handler(base::OnceClosure handler) { handler_ = std::move(handler); }
  // Closes the pipe and destroys this (no handler runs).
  void Close() { delete this; }
  void ReportBadMessage(const std::string& error) { receiver_.ReportBadMessage(error); }
  void FlushForTesting() { receiver_.FlushForTesting(); }

 private:
  // impl_ is declared before receiver_ and so is initialized first; receiver_ needs the pointer
  // from impl_.get(), as the parameter |impl| is empty by then.
  SelfOwnedReceiverBase(std::unique_ptr<Interface> impl,
                        PendingType pending,
                        scoped_refptr<base::SequencedTaskRunner> runner)
      : impl_(std::move(impl)), receiver_(impl_.get(), std::move(pending), std::move(runner)) {
    // Unretained fits because receiver_ is a member and doesn't outlive this object.
    receiver_.set_disconnect_handler(
        base::BindOnce(&SelfOwnedReceiverBase::OnDisconnect, base::Unretained(this)));
  }
  // Private, so the object can't be put on the stack or deleted from outside; Close() and
  // OnDisconnect() do the deleting.
  ~SelfOwnedReceiverBase() = default;

  void OnDisconnect() {
    // The handler runs before the deletion, so the implementation and weak references to this
    // object are still usable in it.
    if (handler_)
      std::move(handler_).Run();
    delete this;
  }

  // The order matters: members are destroyed in reverse, so receiver_ goes before the
  // implementation it dispatches to.
  std::unique_ptr<Interface> impl_;
  ReceiverType receiver_;
  base::OnceClosure handler_;
  // Destroyed first, so references handed out are already null when the implementation's
  // destructor runs.
  base::WeakPtrFactory<SelfOwnedReceiverBase> weak_factory_{this};
};

}  // namespace internal

template <typename Interface>
using SelfOwnedReceiver =
    internal::SelfOwnedReceiverBase<Interface, Receiver<Interface>, PendingReceiver<Interface>>;
template <typename Interface>
using SelfOwnedReceiverRef = base::WeakPtr<SelfOwnedReceiver<Interface>>;

template <typename Interface>
using SelfOwnedAssociatedReceiver = internal::SelfOwnedReceiverBase<Interface,
                                                                    AssociatedReceiver<Interface>,
                                                                    PendingAssociatedReceiver<Interface>>;
template <typename Interface>
using SelfOwnedAssociatedReceiverRef = base::WeakPtr<SelfOwnedAssociatedReceiver<Interface>>;

// Binds |impl| to |receiver|; the returned reference becomes null once the
// pipe has disconnected and both are gone.
template <typename Interface, typename Impl>
SelfOwnedReceiverRef<Interface> MakeSelfOwnedReceiver(
    std::unique_ptr<Impl> impl,
    PendingReceiver<Interface> receiver,
    scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
  // The unique_ptr<Impl> converts to unique_ptr<Interface> here, so Impl must derive from
  // Interface, and Interface needs a virtual destructor because the object is deleted through it.
  return SelfOwnedReceiver<Interface>::Create(std::move(impl), std::move(receiver),
                                              std::move(runner));
}

// Same ownership and null result as MakeSelfOwnedReceiver, for an endpoint that shares a pipe with
// other interfaces.
template <typename Interface, typename Impl>
SelfOwnedAssociatedReceiverRef<Interface> MakeSelfOwnedAssociatedReceiver(
    std::unique_ptr<Impl> impl,
    PendingAssociatedReceiver<Interface> receiver,
    scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
  return SelfOwnedAssociatedReceiver<Interface>::Create(std::move(impl), std::move(receiver),
                                                        std::move(runner));
}

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
