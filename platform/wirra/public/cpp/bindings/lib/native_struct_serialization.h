#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_NATIVE_STRUCT_SERIALIZATION_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_NATIVE_STRUCT_SERIALIZATION_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <concepts>
#include <type_traits>
#include <utility>

#include "base/pickle.h"
#include "ipc/ipc_message.h"
#include "ipc/ipc_param_traits.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"

// A [Native] struct on the wire: a record pointing to the bytes of a legacy
// message's payload (written by the value's IPC::ParamTraits) and to the
// handles attached to that message.
namespace wirra::native::internal {

class NativeStruct_Data {
 public:
  static constexpr uint32_t kSize = 24u;
  static constexpr uint32_t kVersion = 0u;

  NativeStruct_Data() { ::wirra::internal::WriteStructHeader(this, kSize, kVersion); }

  // A null record passes; nullability is the caller's check. The bytes are
  // required; the handle list may be null, its handles must be valid.
  static bool Validate(const void* data, ::wirra::internal::ValidationContext* context);

  ::wirra::internal::StructHeader header_;
  ::wirra::internal::Pointer<::wirra::internal::Array_Data<uint8_t>> data;       // 8
  ::wirra::internal::Pointer<::wirra::internal::Array_Data<::wirra::internal::Handle_Data>>
      handles;  // 16
};
static_assert(sizeof(NativeStruct_Data) == 24);
static_assert(offsetof(NativeStruct_Data, data) == 8);
static_assert(offsetof(NativeStruct_Data, handles) == 16);

}  // namespace wirra::native::internal

namespace wirra::native {

// The data view of a native struct field. Its value is read only through
// the parameter traits of the C++ type it is mapped to.
class NativeStructDataView {
 public:
  using Data_ = internal::NativeStruct_Data;

  NativeStructDataView() = default;
  NativeStructDataView(const Data_* data, Message* message) : data_(data), message_(message) {}

  bool is_null() const { return !data_; }
  const Data_* data() const { return data_; }
  Message* message() const { return message_; }

 private:
  const Data_* data_ = nullptr;
  Message* message_ = nullptr;
};

}  // namespace wirra::native

namespace wirra::internal {

class UnmappedNativeStructSerializerImpl {
 public:
  // Allocates the native struct in |fragment|, copies the payload of
  // |ipc_message| into its bytes and moves the message's attachments into
  // the wirra message's handle table (the list stays null without any).
  static void SerializeMessageContents(IPC::Message* ipc_message,
                                       MessageFragment<native::internal::NativeStruct_Data>& fragment);

  // Moves the handles that |data| lists out of |message| into the
  // attachments of |ipc_message|, in order. False (nothing more is taken)
  // when one of them is gone or was never there.
  static bool DeserializeMessageAttachments(const native::internal::NativeStruct_Data* data,
                                            Message* message,
                                            IPC::Message* ipc_message);
};

template <typename T>
concept HasLegacyParamTraits =
    requires(IPC::Message* m, base::PickleIterator* iter, const T& value, T* output) {
      IPC::ParamTraits<T>::Write(m, value);
      { IPC::ParamTraits<T>::Read(m, iter, output) } -> std::same_as<bool>;
    };

// A C++ type carried as a native struct through its legacy parameter traits.
template <typename T>
  requires HasLegacyParamTraits<T>
struct Serializer<native::NativeStructDataView, T> {
  using Data = native::internal::NativeStruct_Data;

  template <typename In>
  static void Serialize(const In& input, MessageFragment<Data>& fragment) {
    IPC::Message ipc_message;
    IPC::ParamTraits<T>::Write(&ipc_message, input);
    UnmappedNativeStructSerializerImpl::SerializeMessageContents(&ipc_message, fragment);
  }

  // |input| has been validated. The byte array's header stands in for the
  // legacy message header while the value is read: its size word is
  // lowered by 8 to the payload size, and raised again when the read ends,
  // whether it succeeded or not, so a refused value leaves the message as it
  // arrived. A null record, an attachment that cannot be restored or a
  // value the traits refuse fail the read.
  static bool Deserialize(const Data* input, T* output, Message* message) {
    if (!input || input->data.is_null())
      return false;
    auto* bytes = const_cast<Array_Data<uint8_t>*>(input->data.Get());
    ArrayHeader header;
    memcpy(&header, static_cast<const void*>(bytes), sizeof(header));
    if (header.num_bytes < sizeof(ArrayHeader))
      return false;
    const ArrayHeader original = header;
    header.num_bytes -= sizeof(ArrayHeader);
    memcpy(static_cast<void*>(bytes), &header, sizeof(header));
    const bool ok = ReadLent(input, bytes, original.num_bytes, output, message);
    memcpy(static_cast<void*>(bytes), &original, sizeof(original));
    return ok;
  }

 private:
  static bool ReadLent(const Data* input,
                       const Array_Data<uint8_t>* bytes,
                       uint32_t total_size,
                       T* output,
                       Message* message) {
    IPC::Message ipc_message(reinterpret_cast<const char*>(bytes), total_size);
    if (!ipc_message.IsValid())
      return false;
    if (!UnmappedNativeStructSerializerImpl::DeserializeMessageAttachments(input, message,
                                                                           &ipc_message)) {
      return false;
    }
    base::PickleIterator iter(ipc_message);
    return IPC::ParamTraits<T>::Read(&ipc_message, &iter, output);
  }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_NATIVE_STRUCT_SERIALIZATION_H_
