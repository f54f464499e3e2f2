/*
 * Moves associated endpoint handles between their owners and a message. Writing appends the handle
 * to the message and stores the returned index in the wire field; reading gives that index back to
 * the message to take the handle out.
 */
#include "wirra/public/cpp/bindings/lib/associated_endpoint_serialization.h"

#include <utility>

namespace wirra::internal {

void SerializeAssociatedEndpoint(ScopedInterfaceEndpointHandle handle,
                                 Message& message,
                                 AssociatedEndpointHandle_Data* output) {
  if (!handle.is_valid()) {
    output->value = kEncodedInvalidHandleValue;
    return;
  }
  output->value = message.AppendAssociatedEndpointHandle(std::move(handle));
}

void SerializeAssociatedInterfaceInfo(ScopedInterfaceEndpointHandle handle,
                                      uint32_t version,
                                      Message& message,
                                      AssociatedInterface_Data* output) {
  // Validity is read before the move below gives the handle away. Asked afterwards, it would
  // describe a moved-from handle, and a live endpoint could be written with version 0.
  const bool valid = handle.is_valid();
  SerializeAssociatedEndpoint(std::move(handle), message, &output->handle);
  output->version = valid ? version : 0;
}

void DeserializeAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& input,
                                         Message& message,
                                         ScopedInterfaceEndpointHandle* output) {
  *output = input.is_valid() ? message.TakeAssociatedEndpointHandle(input.value)
                             : ScopedInterfaceEndpointHandle();
}

}  // namespace wirra::internal
