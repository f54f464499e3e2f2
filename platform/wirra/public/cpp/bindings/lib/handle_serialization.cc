/*
 * Moves handles between the caller and a message's handle table, where a record holds just an
 * index into that table. Writing appends the handle and stores its position; reading takes it out
 * again by index, with an optional check of its kind.
 */
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"

namespace wirra::internal {

void SerializeHandle(ScopedHandle handle, Message& message, Handle_Data* output) {
  if (!handle.is_valid()) {
    output->value = kEncodedInvalidHandleValue;
    return;
  }
  std::vector<ScopedHandle>* handles = message.mutable_handles();
  // The index is the size before the push: with two handles in the table, the new one gets 2.
  output->value = static_cast<uint32_t>(handles->size());
  handles->push_back(std::move(handle));
}

void SerializeInterfaceInfo(ScopedHandle pipe,
                            uint32_t version,
                            Message& message,
                            Interface_Data* output) {
  SerializeHandle(std::move(pipe), message, &output->handle);
  // A missing pipe writes version 0, whatever was passed in.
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

void DeserializeScopedHandle(const Handle_Data* input, ScopedHandle* slot, Message* message) {
  *slot = DeserializeHandle(*input, *message);
}

}  // namespace wirra::internal

namespace wirra::internal {

bool TakeHandleOfKind(const Handle_Data& input,
                      HandleKind kind,
                      Message* message,
                      ScopedHandle* output) {
  if (!input.is_valid()) {
    output->reset();
    return true;
  }
  ScopedHandle handle;
  // Without a message there is no table to take from, and the output ends up empty.
  if (message)
    handle = DeserializeHandle(input, *message);
  // A mismatch leaves the output as it was, and the local handle closes on return.
  if (handle.is_valid() && kind != HandleKind::kNone && GetHandleKind(handle.get()) != kind)
    return false;
  *output = std::move(handle);
  return true;
}

}  // namespace wirra::internal
