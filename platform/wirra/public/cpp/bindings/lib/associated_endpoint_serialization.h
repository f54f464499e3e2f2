#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_ASSOCIATED_ENDPOINT_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_ASSOCIATED_ENDPOINT_SERIALIZATION_H_

#include <stdint.h>

#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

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

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_ASSOCIATED_ENDPOINT_SERIALIZATION_H_
