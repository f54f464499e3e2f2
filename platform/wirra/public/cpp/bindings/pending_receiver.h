#ifndef WIRRA_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_

#include <utility>

#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra {

// The receiving end of a pipe for |Interface| that is not bound yet: it can
// travel in a message (as a handle) or be bound with a Receiver. Move-only.
template <typename Interface>
class PendingReceiver {
 public:
  PendingReceiver() = default;
  explicit PendingReceiver(ScopedMessagePipeHandle pipe) : pipe_(std::move(pipe)) {}
  PendingReceiver(PendingReceiver&&) noexcept = default;
  PendingReceiver& operator=(PendingReceiver&&) noexcept = default;
  PendingReceiver(const PendingReceiver&) = delete;
  PendingReceiver& operator=(const PendingReceiver&) = delete;
  ~PendingReceiver() = default;

  bool is_valid() const { return pipe_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  // Closes the pipe; the remote end sees a disconnection.
  void reset() { pipe_.reset(); }

  const ScopedMessagePipeHandle& pipe() const { return pipe_; }
  [[nodiscard]] ScopedMessagePipeHandle PassPipe() { return std::move(pipe_); }

 private:
  ScopedMessagePipeHandle pipe_;
};

// The interface argument of endpoints whose interface the message does not
// name: they travel like any endpoint, and the side that knows the
// interface turns them into a typed one with AsTyped<I>().
struct UntypedInterface {};
using UntypedPendingReceiver = PendingReceiver<UntypedInterface>;

template <typename Interface>
[[nodiscard]] PendingReceiver<Interface> AsTyped(UntypedPendingReceiver receiver) {
  return PendingReceiver<Interface>(receiver.PassPipe());
}
template <typename Interface>
[[nodiscard]] UntypedPendingReceiver AsUntyped(PendingReceiver<Interface> receiver) {
  return UntypedPendingReceiver(receiver.PassPipe());
}

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_PENDING_RECEIVER_H_
