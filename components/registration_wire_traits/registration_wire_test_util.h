#ifndef COMPONENTS_REGISTRATION_WIRE_TRAITS_REGISTRATION_WIRE_TEST_UTIL_H_
#define COMPONENTS_REGISTRATION_WIRE_TRAITS_REGISTRATION_WIRE_TEST_UTIL_H_

// Writing, validating and reading one record of the registrations' module
// as the whole payload of a message; shared by the tests and the fuzzer.

#include <stdint.h>

#include <string_view>

#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"

namespace attribution_rules::test {

template <typename View, typename T>
wirra::Message WriteRecord(const T& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wirra::internal::MessageFragment<typename View::Data_> fragment(message);
  wirra::internal::Serializer<View, T>::Serialize(value, fragment);
  return message;
}

// |depth| is the nesting depth at which the record sits.
template <typename View>
bool ValidateRecord(const wirra::Message& message, int depth = 0) {
  wirra::internal::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0,
                                             &message, "attribution_rules.wirram", depth);
  return View::Data_::Validate(message.payload(), &context);
}

template <typename View, typename T>
bool ReadRecord(wirra::Message& message, T* out) {
  return wirra::internal::Serializer<View, T>::Deserialize(
      reinterpret_cast<const typename View::Data_*>(message.payload()), out, &message);
}

template <typename View>
typename View::Data_* MutableRecord(wirra::Message& message) {
  return reinterpret_cast<typename View::Data_*>(message.mutable_payload());
}

}  // namespace attribution_rules::test

#endif  // COMPONENTS_REGISTRATION_WIRE_TRAITS_REGISTRATION_WIRE_TEST_UTIL_H_
