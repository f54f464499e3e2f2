#ifndef WIRRA_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_REMOTE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_REMOTE_H_

#include <stdint.h>

#include <utility>

#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace wirra {

// The calling endpoint of an associated interface, not bound yet, with the
// version of the receiving side. Travels as {endpoint index, version}.
// Move-only.
template <typename Interface>
class PendingAssociatedRemote {
 public:
  PendingAssociatedRemote() = default;
  PendingAssociatedRemote(ScopedInterfaceEndpointHandle handle, uint32_t version)
      : handle_(std::move(handle)), version_(version) {}
  PendingAssociatedRemote(PendingAssociatedRemote&& other) noexcept
      : handle_(std::move(other.handle_)), version_(std::exchange(other.version_, 0)) {}
  PendingAssociatedRemote& operator=(PendingAssociatedRemote&& other) noexcept {
    handle_ = std::move(other.handle_);
    version_ = std::exchange(other.version_, 0);
    return *this;
  }
  PendingAssociatedRemote(const PendingAssociatedRemote&) = delete;
  PendingAssociatedRemote& operator=(const PendingAssociatedRemote&) = delete;
  ~PendingAssociatedRemote() = default;

  bool is_valid() const { return handle_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  void reset() {
    handle_.reset();
    version_ = 0;
  }

  const ScopedInterfaceEndpointHandle& handle() const { return handle_; }
  [[nodiscard]] ScopedInterfaceEndpointHandle PassHandle() {
    version_ = 0;
    return std::move(handle_);
  }
  uint32_t version() const { return version_; }
  void set_version(uint32_t version) { version_ = version; }

  // A new endpoint pair: this takes one, the returned receiver the other;
  // both wait for one of them to be sent over a pipe.
  [[nodiscard]] PendingAssociatedReceiver<Interface> InitWithNewEndpointAndPassReceiver() {
    ScopedInterfaceEndpointHandle receiver;
    ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&handle_, &receiver);
    version_ = 0;
    return PendingAssociatedReceiver<Interface>(std::move(receiver));
  }

 private:
  ScopedInterfaceEndpointHandle handle_;
  uint32_t version_ = 0;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_REMOTE_H_
