#ifndef SERVICES_NETWORK_PUBLIC_CPP_RECORD_FUZZING_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RECORD_FUZZING_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "services/network/public/cpp/record_wire.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::test {

// Validates the payload as `View`'s record and reads a valid one into `T`.
template <typename View, typename T>
void CheckRecord(wirra::Message& message) {
  if (!ValidateRecord<RecordData<View, T>>(message))
    return;
  T value;
  ReadRecord<View>(message, &value);
}

using RecordChecker = void (*)(wirra::Message&);

// The body of a record fuzz target: the first byte of the input chooses the
// checker, the rest is the record's bytes.
inline int RunRecordFuzzInput(const RecordChecker* checkers,
                              size_t count,
                              const uint8_t* data,
                              size_t size) {
  if (size < 9)
    return 0;
  wirra::test::ScopedValidationReportCapture capture;
  wirra::Message message(0, 0, 0, 0, nullptr);
  message.payload_buffer()->Allocate(size - 1);
  memcpy(message.mutable_payload(), data + 1, size - 1);
  checkers[data[0] % count](message);
  return 0;
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RECORD_FUZZING_H_
