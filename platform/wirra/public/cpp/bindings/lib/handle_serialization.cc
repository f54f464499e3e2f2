#include "wirra/public/cpp/bindings/lib/handle_serialization.h"

namespace wirra::internal {

void SerializeHandle(ScopedHandle handle, Message& message, Handle_Data* output) {
  if (!handle.is_valid()) {
    output->value = kEncodedInvalidHandleValue;
    return;
  }
  std::vector<ScopedHandle>* handles = message.mutable_handles();
  output->value = static_cast<uint32_t>(handles->size());
  handles->push_back(std::move(handle));
}

void SerializeInterfaceInfo(ScopedHandle pipe,
                            uint32_t version,
                            Message& message,
                            Interface_Data* output) {
  SerializeHandle(std::move(pipe), message, &output->handle);
  output->version = output->handle.is_valid() ? version : 0;
}

void SerializeAssociatedEndpoint(uint32_t interface_id,
                                 Message& message,
                                 AssociatedEndpointHandle_Data* output) {
  if (interface_id == kInvalidInterfaceId) {
    output->value = kEncodedInvalidHandleValue;
    return;
  }
  std::vector<uint32_t>* ids = message.mutable_associated_endpoint_ids();
  output->value = static_cast<uint32_t>(ids->size());
  ids->push_back(interface_id);
}

void SerializeAssociatedInterfaceInfo(uint32_t interface_id,
                                      uint32_t version,
                                      Message& message,
                                      AssociatedInterface_Data* output) {
  SerializeAssociatedEndpoint(interface_id, message, &output->handle);
  output->version = output->handle.is_valid() ? version : 0;
}

ScopedHandle DeserializeHandle(const Handle_Data& input, Message& message) {
  if (!input.is_valid())
    return ScopedHandle();
  return message.TakeHandle(input.value);
}

ScopedHandle DeserializeHandleAsReceiver(const Handle_Data& input, Message& message) {
  return DeserializeHandle(input, message);
}

uint32_t DeserializeAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& input,
                                             Message& message) {
  if (!input.is_valid())
    return kInvalidInterfaceId;
  return message.TakeAssociatedEndpointId(input.value);
}

void DeserializeScopedHandle(const Handle_Data* input, ScopedHandle* slot, Message* message) {
  *slot = DeserializeHandle(*input, *message);
}

}  // namespace wirra::internal
