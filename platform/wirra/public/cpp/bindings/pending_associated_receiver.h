#ifndef WIRRA_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_RECEIVER_H_

#include <utility>

#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace wirra {

// The receiving endpoint of an associated interface, not bound yet: either
// taken out of a received message (it is on that message's pipe) or made
// with its remote and pending association until one of the two is sent
// over a pipe. Move-only.
template <typename Interface>
class PendingAssociatedReceiver {
 public:
  PendingAssociatedReceiver() = default;
  explicit PendingAssociatedReceiver(ScopedInterfaceEndpointHandle handle)
      : handle_(std::move(handle)) {}
  PendingAssociatedReceiver(PendingAssociatedReceiver&&) noexcept = default;
  PendingAssociatedReceiver& operator=(PendingAssociatedReceiver&&) noexcept = default;
  PendingAssociatedReceiver(const PendingAssociatedReceiver&) = delete;
  PendingAssociatedReceiver& operator=(const PendingAssociatedReceiver&) = delete;
  ~PendingAssociatedReceiver() = default;

  bool is_valid() const { return handle_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  void reset() { handle_.reset(); }
  void ResetWithReason(uint32_t custom_reason, const std::string& description) {
    handle_.ResetWithReason(custom_reason, description);
  }

  const ScopedInterfaceEndpointHandle& handle() const { return handle_; }
  [[nodiscard]] ScopedInterfaceEndpointHandle PassHandle() { return std::move(handle_); }

 private:
  ScopedInterfaceEndpointHandle handle_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_RECEIVER_H_
