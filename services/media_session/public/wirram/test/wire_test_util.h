// Helpers of the media session module tests for editing written messages.

#ifndef SERVICES_MEDIA_SESSION_PUBLIC_WIRRAM_TEST_WIRE_TEST_UTIL_H_
#define SERVICES_MEDIA_SESSION_PUBLIC_WIRRAM_TEST_WIRE_TEST_UTIL_H_

#include <stdint.h>

#include "wirra/public/cpp/bindings/message.h"

namespace media_session::test {

// The object the relative pointer at `at` points to.
inline uint8_t* Follow(uint8_t* at) {
  return at + *reinterpret_cast<uint64_t*>(at);
}

// The {size, version} words of the record at `record`.
inline uint32_t* RecordHeader(uint8_t* record) {
  return reinterpret_cast<uint32_t*>(record);
}

// A request named `name` with `flags` and an empty 8-byte parameter record.
inline wirra::Message EmptyRequest(uint32_t name, uint32_t flags) {
  wirra::Message message(name, flags, 8, 0, nullptr);
  message.payload_buffer()->Allocate(8);
  RecordHeader(message.mutable_payload())[0] = 8;
  RecordHeader(message.mutable_payload())[1] = 0;
  return message;
}

}  // namespace media_session::test

#endif  // SERVICES_MEDIA_SESSION_PUBLIC_WIRRAM_TEST_WIRE_TEST_UTIL_H_
