// For tests: the first report a record's validator gives.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_RECORD_VALIDATION_H_
#define SERVICES_NETWORK_PUBLIC_CPP_RECORD_VALIDATION_H_

#include <string>

#include "services/network/public/cpp/record_wire.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::test {

// The first report of `Data`'s validator over the message, with its text
// in `text` when given; NONE when the record passes.
template <typename Data>
::wirra::internal::ValidationError FirstValidationCode(const wirra::Message& message,
                                                       std::string* text = nullptr) {
  wirra::test::ScopedValidationReportCapture capture;
  if (ValidateRecord<Data>(message))
    return ::wirra::internal::VALIDATION_ERROR_NONE;
  if (text)
    *text = capture.reports().front().description;
  return capture.reports().front().code;
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_RECORD_VALIDATION_H_
