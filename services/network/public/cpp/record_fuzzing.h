#ifndef SERVICES_NETWORK_PUBLIC_CPP_RECORD_FUZZING_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RECORD_FUZZING_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>

#include "base/check.h"
#include "services/network/public/cpp/record_wire.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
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

// As CheckRecord; a record that reads must also write and validate again.
template <typename View, typename T>
void CheckRecordRewrites(wirra::Message& message) {
  using Data = RecordData<View, T>;
  if (!ValidateRecord<Data>(message))
    return;
  T value;
  if (!ReadRecord<View>(message, &value))
    return;
  wirra::Message again = WriteRecord<View>(value);
  CHECK(ValidateRecord<Data>(again));
}

// Takes a reply and drops it.
class NullResponder : public wirra::MessageReceiver {
 public:
  bool Accept(wirra::Message*) override { return true; }
};

// Validates `message` as a request of `Interface` and dispatches it to a
// fresh `Impl`, as a receiving stub would.
template <typename Interface, typename Impl>
void DispatchRequest(wirra::Message& message) {
  typename Interface::RequestValidator_ validator;
  if (!validator.Accept(&message))
    return;
  Impl impl;
  if (message.has_flag(wirra::kMessageExpectsResponse)) {
    Interface::StubDispatch_::AcceptWithResponder(&impl, &message,
                                                  std::make_unique<NullResponder>());
  } else {
    Interface::StubDispatch_::Accept(&impl, &message);
  }
}

// A request a fuzz target can send: its name, flags and dispatcher.
struct FuzzRequest {
  uint32_t name;
  bool expects_reply;
  void (*dispatch)(wirra::Message&);
};

// The body of a fuzz target over records and requests: the first byte
// picks a record checker or a request, the rest is the record or the
// request's parameters.
inline int RunRecordAndRequestFuzzInput(const RecordChecker* records,
                                        size_t record_count,
                                        const FuzzRequest* requests,
                                        size_t request_count,
                                        const uint8_t* data,
                                        size_t size) {
  if (size < 9)
    return 0;
  wirra::test::ScopedValidationReportCapture quiet;
  const size_t choice = data[0] % (record_count + request_count);
  const bool is_record = choice < record_count;
  const FuzzRequest* request = is_record ? nullptr : &requests[choice - record_count];
  wirra::Message message(request ? request->name : 0,
                         request && request->expects_reply ? wirra::kMessageExpectsResponse : 0, 0,
                         0, nullptr);
  message.payload_buffer()->Allocate(size - 1);
  memcpy(message.mutable_payload(), data + 1, size - 1);
  if (is_record)
    records[choice](message);
  else
    request->dispatch(message);
  return 0;
}

// The body of a record fuzz target: the first byte of the input chooses the
// checker, the rest is the record's bytes.
inline int RunRecordFuzzInput(const RecordChecker* checkers,
                              size_t count,
                              const uint8_t* data,
                              size_t size) {
  return RunRecordAndRequestFuzzInput(checkers, count, nullptr, 0, data, size);
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RECORD_FUZZING_H_
