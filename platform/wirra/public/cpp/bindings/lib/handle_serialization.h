#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_

#include <stdint.h>

#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/handle.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {
class PlatformHandleDataView {};
}  // namespace wirra

namespace wirra::internal {

// Moves |handle| into the message's handle table and writes its index; an
// invalid handle writes the invalid index.
void SerializeHandle(ScopedHandle handle, Message& message, Handle_Data* output);
// A pending remote: the pipe's handle and the interface version.
void SerializeInterfaceInfo(ScopedHandle pipe,
                            uint32_t version,
                            Message& message,
                            Interface_Data* output);
// An associated endpoint: its id joins the message's list.
void SerializeAssociatedEndpoint(uint32_t interface_id,
                                 Message& message,
                                 AssociatedEndpointHandle_Data* output);
void SerializeAssociatedInterfaceInfo(uint32_t interface_id,
                                      uint32_t version,
                                      Message& message,
                                      AssociatedInterface_Data* output);

// Take them back out of a received, validated message. An invalid index
// (or one already taken) gives an invalid handle / kInvalidInterfaceId.
ScopedHandle DeserializeHandle(const Handle_Data& input, Message& message);
ScopedHandle DeserializeHandleAsReceiver(const Handle_Data& input, Message& message);
uint32_t DeserializeAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& input,
                                             Message& message);
// Into |slot|, closing what it held.
void DeserializeScopedHandle(const Handle_Data* input, ScopedHandle* slot, Message* message);

template <>
struct Serializer<PlatformHandleDataView, PlatformHandle> {
  // Wraps the platform handle and moves it into the message.
  static void Serialize(PlatformHandle& input, Handle_Data* output, Message* message) {
    SerializeHandle(WrapPlatformHandle(std::move(input)), *message, output);
  }
  // Replaces |output|; an invalid index gives an empty handle. Never fails.
  static bool Deserialize(const Handle_Data* input, PlatformHandle* output, Message* message) {
    *output = UnwrapPlatformHandle(DeserializeHandle(*input, *message));
    return true;
  }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_
