// Helpers of the media module tests that look at and edit the bytes of
// captured messages, and run tables of messages through validators.
#ifndef MEDIA_WIRRA_WIRRAM_TEST_WIRE_BYTES_H_
#define MEDIA_WIRRA_WIRRAM_TEST_WIRE_BYTES_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::test {

// The target of the relative pointer at `field`.
inline uint8_t* Follow(uint8_t* field) {
  uint64_t offset;
  memcpy(&offset, field, sizeof(offset));
  return field + offset;
}

template <typename T>
void Poke(uint8_t* at, T value) {
  memcpy(at, &value, sizeof(value));
}

// The same on a message's payload: the offset of the record that the
// pointer field at `offset` of the record at `base` points to, and a value
// written at payload offset `at`.
inline size_t Follow(const wirra::Message& m, size_t base, size_t offset) {
  uint64_t rel;
  memcpy(&rel, m.payload() + base + offset, sizeof(rel));
  return base + offset + rel;
}

template <typename T>
void Poke(wirra::Message& m, size_t at, T value) {
  memcpy(m.mutable_payload() + at, &value, sizeof(T));
}

template <typename T>
T Peek(const uint8_t* at) {
  T value;
  memcpy(&value, at, sizeof(value));
  return value;
}

// Endpoints whose other end is dropped: valid on the wire.
template <typename Interface>
wirra::PendingReceiver<Interface> NewReceiver() {
  wirra::PendingRemote<Interface> remote;
  return remote.InitWithNewPipeAndPassReceiver();
}

template <typename Interface>
wirra::PendingRemote<Interface> NewRemote() {
  wirra::PendingRemote<Interface> remote;
  (void)remote.InitWithNewPipeAndPassReceiver();
  return remote;
}

// The last report a capture holds (an empty one when none).
inline wirra::test::ValidationReport LastReport(
    const wirra::test::ScopedValidationReportCapture& capture) {
  std::vector<wirra::test::ValidationReport> reports = capture.reports();
  return reports.empty() ? wirra::test::ValidationReport() : reports.back();
}

// A message, the validator it meets and the code it gets (NONE: accepted),
// with a text the report must hold.
struct ValidationCase {
  const char* desc;
  std::function<wirra::Message()> message;
  std::function<bool(wirra::Message*)> validate;
  wirra::internal::ValidationError code;
  const char* text = nullptr;
};

template <typename Validator>
std::function<bool(wirra::Message*)> With() {
  return [](wirra::Message* m) { return Validator().Accept(m); };
}

inline void ExpectValidation(const std::vector<ValidationCase>& cases) {
  for (const ValidationCase& c : cases) {
    wirra::test::ScopedValidationReportCapture capture;
    wirra::Message message = c.message();
    EXPECT_EQ(c.validate(&message), c.code == wirra::internal::VALIDATION_ERROR_NONE) << c.desc;
    EXPECT_EQ(capture.last_code(), c.code) << c.desc;
    if (c.text) {
      EXPECT_NE(capture.last_text().find(c.text), std::string::npos)
          << c.desc << ": " << capture.last_text();
    }
  }
}

}  // namespace media::test

#endif  // MEDIA_WIRRA_WIRRAM_TEST_WIRE_BYTES_H_
