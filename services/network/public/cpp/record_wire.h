// A network record on its own in a message, for tests and fuzz targets:
// written through its traits, validated, read back, or edited in place.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_RECORD_WIRE_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RECORD_WIRE_H_

#include <stdint.h>

#include <type_traits>
#include <utility>

#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"

namespace network::test {

// The record that `View`'s serializer of `T` writes.
template <typename View, typename T>
using RecordData = typename ::wirra::internal::Serializer<View, T>::Data;

// A message whose payload is `value` written as `View`'s record (a value
// holding endpoints is passed non-const: they move into the message).
template <typename View, typename T>
wirra::Message WriteRecord(T&& value) {
  using U = std::remove_cvref_t<T>;
  wirra::Message message(0, 0, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<RecordData<View, U>> fragment(message);
  ::wirra::internal::Serializer<View, U>::Serialize(std::forward<T>(value), fragment);
  return message;
}

// Runs `Data`'s validator over the whole payload and the message's handles.
template <typename Data>
bool ValidateRecord(const wirra::Message& message) {
  ::wirra::internal::ValidationContext context(
      message.payload(), message.payload_num_bytes(),
      static_cast<uint32_t>(message.handles().size()), 0, &message, "network.wirram");
  return Data::Validate(message.payload(), &context);
}

// Reads the payload, already validated, into `out`.
template <typename View, typename T>
bool ReadRecord(wirra::Message& message, T* out) {
  return ::wirra::internal::Serializer<View, T>::Deserialize(
      reinterpret_cast<const RecordData<View, T>*>(message.payload()), out, &message);
}

// The payload as `Data`, for values the writers never produce.
template <typename Data>
Data* EditRecord(wirra::Message& message) {
  return reinterpret_cast<Data*>(message.mutable_payload());
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RECORD_WIRE_H_
