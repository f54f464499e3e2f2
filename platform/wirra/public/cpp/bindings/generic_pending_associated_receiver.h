#ifndef WIRRA_PUBLIC_CPP_BINDINGS_GENERIC_PENDING_ASSOCIATED_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_GENERIC_PENDING_ASSOCIATED_RECEIVER_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace wirra {

// An associated receiving endpoint together with the name of the interface
// it is for, so that a binder can take it as the right type. Move-only.
class GenericPendingAssociatedReceiver {
 public:
  GenericPendingAssociatedReceiver() = default;
  GenericPendingAssociatedReceiver(std::string_view interface_name,
                                   ScopedInterfaceEndpointHandle handle)
      : interface_name_(std::string(interface_name)), handle_(std::move(handle)) {}
  template <typename Interface>
  GenericPendingAssociatedReceiver(PendingAssociatedReceiver<Interface> receiver)  // NOLINT
      : GenericPendingAssociatedReceiver(Interface::Name_, receiver.PassHandle()) {}
  GenericPendingAssociatedReceiver(GenericPendingAssociatedReceiver&&) noexcept = default;
  GenericPendingAssociatedReceiver& operator=(GenericPendingAssociatedReceiver&&) noexcept = default;

  bool is_valid() const { return handle_.is_valid(); }
  const std::optional<std::string>& interface_name() const { return interface_name_; }

  // The endpoint, whatever its name (this is then invalid).
  ScopedInterfaceEndpointHandle PassHandle() {
    interface_name_.reset();
    return std::move(handle_);
  }

  // The endpoint when the name is `interface_name`; else an invalid handle,
  // and this keeps its endpoint (closed with it).
  ScopedInterfaceEndpointHandle PassHandleIfNameIs(std::string_view interface_name) {
    if (!interface_name_ || *interface_name_ != interface_name)
      return ScopedInterfaceEndpointHandle();
    interface_name_.reset();
    return std::move(handle_);
  }

 private:
  std::optional<std::string> interface_name_;
  ScopedInterfaceEndpointHandle handle_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_GENERIC_PENDING_ASSOCIATED_RECEIVER_H_
