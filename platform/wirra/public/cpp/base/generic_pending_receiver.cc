#include "wirra/public/cpp/base/generic_pending_receiver.h"

namespace wirra {

GenericPendingReceiver::GenericPendingReceiver() = default;

GenericPendingReceiver::GenericPendingReceiver(std::string_view interface_name,
                                               ScopedMessagePipeHandle pipe)
    : pipe_(std::move(pipe)) {
  if (pipe_.is_valid())
    interface_name_.emplace(interface_name);
}

GenericPendingReceiver::GenericPendingReceiver(GenericPendingReceiver&& other) noexcept
    : interface_name_(std::exchange(other.interface_name_, std::nullopt)),
      pipe_(std::move(other.pipe_)) {}

GenericPendingReceiver& GenericPendingReceiver::operator=(GenericPendingReceiver&& other) noexcept {
  if (this != &other) {
    interface_name_ = std::exchange(other.interface_name_, std::nullopt);
    pipe_ = std::move(other.pipe_);
  }
  return *this;
}

GenericPendingReceiver::~GenericPendingReceiver() = default;

void GenericPendingReceiver::reset() {
  interface_name_.reset();
  pipe_.reset();
}

ScopedMessagePipeHandle GenericPendingReceiver::PassPipe() {
  interface_name_.reset();
  return std::move(pipe_);
}

ScopedMessagePipeHandle GenericPendingReceiver::PassPipeIfNameIs(std::string_view interface_name) {
  if (!interface_name_ || *interface_name_ != interface_name)
    return ScopedMessagePipeHandle();
  return PassPipe();
}

}  // namespace wirra
