#ifndef WIRRA_PUBLIC_CPP_BASE_WIRRAM_TEST_UTIL_H_
#define WIRRA_PUBLIC_CPP_BASE_WIRRAM_TEST_UTIL_H_

#include <stdint.h>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace wirra_base::test {

// Writes |value| as the record of |View| at the start of a new message.
template <typename View, typename T>
wirra::Message WriteRecord(T&& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wirra::internal::MessageFragment<typename View::Data_> fragment(message);
  wirra::internal::Serializer<View, std::remove_cvref_t<T>>::Serialize(std::forward<T>(value),
                                                                       fragment);
  return message;
}

// Runs the record validator over the whole payload, as a receiver would.
template <typename View>
bool ValidateRecord(const wirra::Message& message) {
  wirra::internal::ValidationContext context(message.payload(), message.payload_num_bytes(),
                                             message.handles().size(), 0, &message,
                                             "wirra_base.wirram");
  return View::Data_::Validate(message.payload(), &context);
}

// Validates, then reads the record into |out|.
template <typename View, typename T>
bool ValidateAndRead(wirra::Message& message, T* out) {
  if (!ValidateRecord<View>(message))
    return false;
  const auto* data = reinterpret_cast<const typename View::Data_*>(message.payload());
  return wirra::internal::Serializer<View, T>::Deserialize(data, out, &message);
}

// Writes |value| and reads it back; nullopt when the reader refuses it.
template <typename View, typename T>
std::optional<T> RoundTrip(T value) {
  wirra::Message message = WriteRecord<View>(value);
  T out{};
  if (!ValidateAndRead<View>(message, &out))
    return std::nullopt;
  return out;
}

// What a receiver makes of a message: the validation code (NONE when the
// bytes passed) and whether the reader then accepted the value.
struct Outcome {
  wirra::internal::ValidationError code = wirra::internal::VALIDATION_ERROR_NONE;
  bool read = false;
};

template <typename View, typename T>
Outcome Receive(wirra::Message& message, T* out) {
  wirra::test::ScopedValidationReportCapture capture;
  Outcome outcome;
  if (!ValidateRecord<View>(message)) {
    outcome.code = capture.last_code();
    return outcome;
  }
  const auto* data = reinterpret_cast<const typename View::Data_*>(message.payload());
  outcome.read = wirra::internal::Serializer<View, T>::Deserialize(data, out, &message);
  return outcome;
}

template <typename View>
typename View::Data_* MutableRecord(wirra::Message& message) {
  return reinterpret_cast<typename View::Data_*>(message.mutable_payload());
}

}  // namespace wirra_base::test

#endif  // WIRRA_PUBLIC_CPP_BASE_WIRRAM_TEST_UTIL_H_
