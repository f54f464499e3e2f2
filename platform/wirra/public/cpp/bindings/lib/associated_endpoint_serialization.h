#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_ASSOCIATED_ENDPOINT_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_ASSOCIATED_ENDPOINT_SERIALIZATION_H_

#include <stdint.h>

#include <utility>

#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_remote.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace wirra {

// Data views of pending associated remotes and receivers of interface I
// where they are elements of arrays and maps or members of unions: an index
// into the message's endpoint list (with the version for remotes).
template <typename I>
class PendingAssociatedRemoteDataView {
 public:
  using HandleWire_ = internal::AssociatedInterface_Data;
};
template <typename I>
class PendingAssociatedReceiverDataView {
 public:
  using HandleWire_ = internal::AssociatedEndpointHandle_Data;
};

}  // namespace wirra

namespace wirra::internal {

// Pending associated receivers and remotes in a message being written: the
// handle joins the message's endpoint list (its id is filled in when the
// message is sent over a pipe) and its index goes into the field. An
// invalid handle writes the invalid index (and version 0).
void SerializeAssociatedEndpoint(ScopedInterfaceEndpointHandle handle,
                                 Message& message,
                                 AssociatedEndpointHandle_Data* output);
void SerializeAssociatedInterfaceInfo(ScopedInterfaceEndpointHandle handle,
                                      uint32_t version,
                                      Message& message,
                                      AssociatedInterface_Data* output);

// Out of a received message: the endpoint of that index on the message's
// pipe; an invalid handle for the invalid index or one already taken.
void DeserializeAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& input,
                                         Message& message,
                                         ScopedInterfaceEndpointHandle* output);

// The two as elements and union members; a remote read without an endpoint
// has version 0.
template <typename I>
struct Serializer<PendingAssociatedRemoteDataView<I>, PendingAssociatedRemote<I>> {
  static void Serialize(PendingAssociatedRemote<I>& input,
                        AssociatedInterface_Data* output,
                        Message* message) {
    const uint32_t version = input.version();
    SerializeAssociatedInterfaceInfo(input.PassHandle(), version, *message, output);
  }
  static bool Deserialize(const AssociatedInterface_Data* input,
                          PendingAssociatedRemote<I>* output,
                          Message* message) {
    ScopedInterfaceEndpointHandle endpoint;
    DeserializeAssociatedEndpointHandle(input->handle, *message, &endpoint);
    const uint32_t version = endpoint.is_valid() ? input->version : 0;
    *output = PendingAssociatedRemote<I>(std::move(endpoint), version);
    return true;
  }
};

template <typename I>
struct Serializer<PendingAssociatedReceiverDataView<I>, PendingAssociatedReceiver<I>> {
  static void Serialize(PendingAssociatedReceiver<I>& input,
                        AssociatedEndpointHandle_Data* output,
                        Message* message) {
    SerializeAssociatedEndpoint(input.PassHandle(), *message, output);
  }
  static bool Deserialize(const AssociatedEndpointHandle_Data* input,
                          PendingAssociatedReceiver<I>* output,
                          Message* message) {
    ScopedInterfaceEndpointHandle endpoint;
    DeserializeAssociatedEndpointHandle(*input, *message, &endpoint);
    *output = PendingAssociatedReceiver<I>(std::move(endpoint));
    return true;
  }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_ASSOCIATED_ENDPOINT_SERIALIZATION_H_
