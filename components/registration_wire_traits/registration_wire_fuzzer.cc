// Wire bytes of a source or a trigger registration (chosen by the first
// byte), validated and, when valid, read. Reading a validated message must
// never crash, and a read registration must write and read back equal.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "base/check.h"
#include "components/registration_wire_traits/attribution_rules_wirram_traits.h"
#include "components/registration_wire_traits/registration_wire_test_util.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

using attribution_rules::SourceRegistration;
using attribution_rules::SuitableOrigin;
using attribution_rules::TriggerRegistration;
namespace test = attribution_rules::test;

template <typename View, typename Registration>
void Check(const uint8_t* data, size_t size, Registration out) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  message.payload_buffer()->Allocate(size);
  if (size)
    memcpy(message.mutable_payload(), data, size);
  if (!test::ValidateRecord<View>(message))
    return;
  if (!test::ReadRecord<View>(message, &out))
    return;
  wirra::Message again = test::WriteRecord<View>(out);
  CHECK(test::ValidateRecord<View>(again));
  Registration second = out;
  CHECK(test::ReadRecord<View>(again, &second));
  CHECK(second == out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SuitableOrigin* const kDestination =
      new SuitableOrigin(*SuitableOrigin::Deserialize("https://fuzz.test"));
  if (size < 1)
    return 0;
  // Reports are expected; keep them out of the log.
  wirra::test::ScopedValidationReportCapture capture;
  if (data[0] & 1) {
    Check<attribution_rules::wirram::TriggerRegistrationDataView>(data + 1, size - 1,
                                                                  TriggerRegistration());
  } else {
    Check<attribution_rules::wirram::SourceRegistrationDataView>(
        data + 1, size - 1, SourceRegistration(*kDestination));
  }
  return 0;
}
