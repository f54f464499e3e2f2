/*
 * Converts between a legacy message and the native struct record that carries it inside a wirra
 * message. On sending, the payload becomes a byte array and the attachments become a handle list,
 * both hanging off the record in the fragment. On receiving, validation comes first, because the
 * attachment step follows the record's pointers without checking them again. That step restores
 * only the handles; the payload bytes are read by the caller.
 */
#include "wirra/public/cpp/bindings/lib/native_struct_serialization.h"

#include <string.h>

#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"

namespace wirra::native::internal {

namespace {

// Every listed handle must be valid.
constexpr ::wirra::internal::ContainerValidateParams kHandleListParams{};

}  // namespace

// static
bool NativeStruct_Data::Validate(const void* data, ::wirra::internal::ValidationContext* context) {
  if (!data)
    return true;
  // The header and size are checked before the cast below, so |data| and |handles| are read only
  // from memory known to hold the whole record.
  if (!::wirra::internal::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, kSize,
                                                                               context)) {
    return false;
  }
  const auto* object = static_cast<const NativeStruct_Data*>(data);
  if (!::wirra::internal::ValidatePointerNonNullable(object->data, 1, context))
    return false;
  if (!::wirra::internal::ValidateContainerPointer(
          object->data, context, &::wirra::internal::kDefaultContainerValidateParams)) {
    return false;
  }
  return ::wirra::internal::ValidateContainerPointer(object->handles, context, &kHandleListParams);
}

}  // namespace wirra::native::internal

namespace wirra::internal {

// static
void UnmappedNativeStructSerializerImpl::SerializeMessageContents(
    IPC::Message* ipc_message,
    MessageFragment<native::internal::NativeStruct_Data>& fragment) {
  fragment.Allocate();
  Message& message = fragment.message();

  MessageFragment<Array_Data<uint8_t>> bytes(message);
  // Allocated even when the payload is empty: Validate refuses a null |data|, so an empty value
  // still needs an array of size 0.
  bytes.AllocateArrayData(ipc_message->payload_size());
  if (ipc_message->payload_size())
    memcpy(bytes->storage(), ipc_message->payload(), ipc_message->payload_size());
  // The fragments give addresses afresh: allocating may move the bytes.
  fragment->data.Set(bytes.data());

  if (!ipc_message->HasAttachments())
    return;
  IPC::MessageAttachmentSet* attachments = ipc_message->attachment_set();
  MessageFragment<Array_Data<Handle_Data>> handles(message);
  handles.AllocateArrayData(attachments->size());
  for (size_t i = 0; i < attachments->size(); ++i)
    SerializeHandle(attachments->Take(i), message, &handles->at(static_cast<uint32_t>(i)));
  fragment->handles.Set(handles.data());
}

// static
bool UnmappedNativeStructSerializerImpl::DeserializeMessageAttachments(
    const native::internal::NativeStruct_Data* data,
    Message* message,
    IPC::Message* ipc_message) {
  const Array_Data<Handle_Data>* handles = data->handles.Get();
  if (!handles || handles->size() == 0)
    return true;
  // A null |message| matters only here, once handles are listed; a record without them has already
  // succeeded.
  if (!message)
    return false;
  for (uint32_t i = 0; i < handles->size(); ++i) {
    ScopedHandle handle = DeserializeHandle(handles->at(i), *message);
    // Handles taken earlier stay in |ipc_message|. With three listed and the second invalid, the
    // first has moved, the third is still in |message|, and the caller must give up the read.
    if (!handle.is_valid())
      return false;
    ipc_message->attachment_set()->Add(std::move(handle));
  }
  return true;
}

}  // namespace wirra::internal
