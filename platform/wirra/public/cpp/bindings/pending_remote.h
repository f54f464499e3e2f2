#ifndef WIRRA_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_

#include <stdint.h>

#include <utility>

#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra {

// The calling end of a pipe for |Interface| that is not bound yet, with the
// interface version the receiving side implements (as far as the sender
// knows). It travels in a message as {handle index, version}. Move-only.
template <typename Interface>
class PendingRemote {
 public:
  PendingRemote() = default;
  PendingRemote(ScopedMessagePipeHandle pipe, uint32_t version)
      : pipe_(std::move(pipe)), version_(version) {}
  PendingRemote(PendingRemote&& other) noexcept
      : pipe_(std::move(other.pipe_)), version_(std::exchange(other.version_, 0)) {}
  PendingRemote& operator=(PendingRemote&& other) noexcept {
    pipe_ = std::move(other.pipe_);
    version_ = std::exchange(other.version_, 0);
    return *this;
  }
  PendingRemote(const PendingRemote&) = delete;
  PendingRemote& operator=(const PendingRemote&) = delete;
  ~PendingRemote() = default;

  bool is_valid() const { return pipe_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  // Closes the pipe; the receiving end sees a disconnection.
  void reset() {
    pipe_.reset();
    version_ = 0;
  }

  const ScopedMessagePipeHandle& pipe() const { return pipe_; }
  [[nodiscard]] ScopedMessagePipeHandle PassPipe() {
    version_ = 0;
    return std::move(pipe_);
  }

  uint32_t version() const { return version_; }
  void set_version(uint32_t version) { version_ = version; }

  // Makes a new pipe: this takes one end, the returned receiver the other.
  // Only valid on an empty PendingRemote.
  [[nodiscard]] PendingReceiver<Interface> InitWithNewPipeAndPassReceiver() {
    MessagePipe pipe;
    pipe_ = std::move(pipe.handle0);
    version_ = 0;
    return PendingReceiver<Interface>(std::move(pipe.handle1));
  }

 private:
  ScopedMessagePipeHandle pipe_;
  uint32_t version_ = 0;
};

// A calling end of an unnamed interface (see UntypedInterface), keeping the
// version the sender gave it.
using UntypedPendingRemote = PendingRemote<UntypedInterface>;

template <typename Interface>
[[nodiscard]] PendingRemote<Interface> AsTyped(UntypedPendingRemote remote) {
  const uint32_t version = remote.version();
  return PendingRemote<Interface>(remote.PassPipe(), version);
}
template <typename Interface>
[[nodiscard]] UntypedPendingRemote AsUntyped(PendingRemote<Interface> remote) {
  const uint32_t version = remote.version();
  return UntypedPendingRemote(remote.PassPipe(), version);
}

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
