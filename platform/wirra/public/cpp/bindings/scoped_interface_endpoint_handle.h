#ifndef WIRRA_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_

#include <stdint.h>

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "wirra/public/cpp/bindings/associated_group_controller.h"
#include "wirra/public/cpp/bindings/disconnect_reason.h"

namespace wirra {

namespace internal {
class EndpointHandleState;
}

// Owns one endpoint of an interface that shares a pipe with others. A
// handle is either associated (it has a pipe's controller and an interface
// id there) or pending association: one of a pair made together, neither
// on a pipe yet. Sending one handle of a pending pair over a pipe
// associates the pair with that pipe: the sent one travels as an id and the
// one kept here becomes the local endpoint of that id. Closing a handle
// disconnects its peer. Used on one sequence at a time; move-only.
class ScopedInterfaceEndpointHandle {
 public:
  // Two handles, each the other's peer, pending association.
  static void CreatePairPendingAssociation(ScopedInterfaceEndpointHandle* handle0,
                                           ScopedInterfaceEndpointHandle* handle1);

  ScopedInterfaceEndpointHandle();
  ScopedInterfaceEndpointHandle(ScopedInterfaceEndpointHandle&& other) noexcept;
  ScopedInterfaceEndpointHandle& operator=(ScopedInterfaceEndpointHandle&& other) noexcept;
  ScopedInterfaceEndpointHandle(const ScopedInterfaceEndpointHandle&) = delete;
  ScopedInterfaceEndpointHandle& operator=(const ScopedInterfaceEndpointHandle&) = delete;
  ~ScopedInterfaceEndpointHandle();

  bool is_valid() const { return state_ != nullptr; }
  bool pending_association() const;
  // kInvalidInterfaceId while pending association.
  uint32_t id() const;
  scoped_refptr<AssociatedGroupController> group_controller() const;
  // The pending peer went away before it was associated: this endpoint can
  // never be reached.
  bool peer_closed_before_association() const;

  // Closes the endpoint (the peer sees a disconnection, with |reason| when
  // given) and leaves this handle invalid.
  void reset();
  void ResetWithReason(uint32_t custom_reason, const std::string& description);

  // While pending association: runs |handler| on the current sequence once
  // the handle is associated or its peer has gone. Replaces an earlier one.
  void SetAssociationEventHandler(base::OnceClosure handler);

  // For the controllers: a handle of an endpoint that is on a pipe already.
  static ScopedInterfaceEndpointHandle CreateAssociated(
      scoped_refptr<AssociatedGroupController> controller,
      uint32_t id);
  // Associates this pending handle's pair with (|controller|, |id|) and
  // forgets this handle without closing it (it went into a message). False
  // when the kept peer had already gone.
  bool AssociateAndRelease(scoped_refptr<AssociatedGroupController> controller, uint32_t id);

 private:
  ScopedInterfaceEndpointHandle(scoped_refptr<internal::EndpointHandleState> state, int side);
  void ResetInternal(const std::optional<DisconnectReason>& reason);

  scoped_refptr<internal::EndpointHandleState> state_;
  int side_ = 0;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_
