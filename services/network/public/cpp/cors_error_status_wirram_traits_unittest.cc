// CORS error statuses through their record: written, validated and read
// back; refused on the wire.

#include <stdint.h>

#include <string>

#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/cors_error_status_wirram_traits.h"
#include "services/network/public/wirram/cors.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

namespace wi = ::wirra::internal;
using Data = wirram::internal::CorsErrorStatus_Data;
using View = wirram::CorsErrorStatusDataView;
using Space = wirram::IPAddressSpace;
using wirram::CorsError;

// These four wrappers fix the record and view types of the shared helpers. Edit gives access to
// the written bytes, so a test can put in values that the struct would not normally hold.
wirra::Message Write(const CorsErrorStatus& status) { return test::WriteRecord<View>(status); }
Data* Edit(wirra::Message& message) { return test::EditRecord<Data>(message); }
bool Validate(const wirra::Message& message) { return test::ValidateRecord<Data>(message); }
bool Read(wirra::Message& message, CorsErrorStatus* out) {
  return test::ReadRecord<View>(message, out);
}

// Covers the defaults, two statuses through the wire and the packing of the flag.
TEST(CorsErrorStatusWirramTraitsTest, RoundTrip) {
  const CorsErrorStatus defaults;
  EXPECT_EQ(defaults.cors_error, CorsError::kDisallowedByMode);
  EXPECT_EQ(defaults.target_address_space, Space::kUnknown);
  EXPECT_EQ(defaults.resource_address_space, Space::kUnknown);
  EXPECT_FALSE(defaults.issue_id.is_empty());
  // Two statuses made by default must differ in their ids, so each draws its own.
  EXPECT_NE(CorsErrorStatus().issue_id, defaults.issue_id);

  const CorsErrorStatus cases[] = {
      defaults,
      CorsErrorStatus(CorsError::kUnexpectedPrivateNetworkAccess, "X-Header", Space::kLocal,
                      Space::kPublic, true, base::UnguessableToken::Create()),
  };
  for (const CorsErrorStatus& status : cases) {
    wirra::Message message = Write(status);
    ASSERT_TRUE(Validate(message));
    // The size is that of the record alone, without the string and the id it points to, so it is
    // 40 with an empty parameter and with "X-Header" alike.
    EXPECT_EQ(Edit(message)->header_.num_bytes, 40u);
    CorsErrorStatus read;
    ASSERT_TRUE(Read(message, &read));
    // Equality includes the issue id, so the id sent must have replaced the one that read was made
    // with.
    EXPECT_EQ(read, status);
  }

  // Only bit 0 of byte 28 is the flag.
  wirra::Message message = Write(defaults);
  // 0xfe sets every bit except bit 0, so the flag must read as false; 0x01 below sets just that
  // bit.
  Edit(message)->bools_28_ = 0xfe;
  CorsErrorStatus read;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_FALSE(read.has_authorization_covered_by_wildcard_on_preflight);
  // The same message is edited and read again, so a read must not use it up.
  Edit(message)->bools_28_ = 0x01;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_TRUE(read.has_authorization_covered_by_wildcard_on_preflight);
}

// First the range of each enumeration, then the required pointers, both by validation; last, reads
// that skip validation.
TEST(CorsErrorStatusWirramTraitsTest, Refusals) {
  struct Case {
    const char* name;
    // A pointer to member lets a row choose which enumeration field gets the raw value.
    int32_t Data::*field;
    int32_t raw;
    bool valid;
  };
  // The rows sit on the edges of the sets: 26 is the last known error and 27 is refused, 3 is the
  // last address space and 4 is refused, and -1 tests the lower end.
  const Case cases[] = {
      {"error 26", &Data::cors_error, 26, true},
      {"error 27", &Data::cors_error, 27, false},
      {"error -1", &Data::cors_error, -1, false},
      {"target space 3", &Data::target_address_space, 3, true},
      {"target space 4", &Data::target_address_space, 4, false},
      {"resource space 4", &Data::resource_address_space, 4, false},
      {"resource space -1", &Data::resource_address_space, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = Write(CorsErrorStatus());
    Edit(message)->*c.field = c.raw;
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_EQ(Validate(message), c.valid);
    if (!c.valid) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }

  // The parameter (an empty one is fine) and the issue id are required.
  wirra::Message message = Write(CorsErrorStatus());
  // A default status has an empty parameter, which is still a non-null string and so passes.
  EXPECT_TRUE(Validate(message));
  for (bool parameter : {true, false}) {
    message = Write(CorsErrorStatus());
    if (parameter)
      Edit(message)->failed_parameter.Set(nullptr);
    else
      Edit(message)->issue_id.Set(nullptr);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }

  // Reads of unchecked bytes fail and keep the output: a value outside
  // the enumeration, an empty issue id.
  const CorsErrorStatus before(CorsError::kInvalidResponse, "kept", Space::kPrivate,
                               Space::kPrivate, true, base::UnguessableToken::Create());
  message = Write(CorsErrorStatus());
  // Validate is left out here, so the refusal has to come from the enumeration check in the
  // traits' Read.
  Edit(message)->cors_error = 40;
  CorsErrorStatus kept = before;
  EXPECT_FALSE(Read(message, &kept));
  EXPECT_EQ(kept, before);
  // Written anew so that the enumeration is in range again and the zeroed id is the only reason to
  // refuse.
  message = Write(CorsErrorStatus());
  Edit(message)->issue_id.Get()->high = 0;
  Edit(message)->issue_id.Get()->low = 0;
  EXPECT_FALSE(Read(message, &kept));
  EXPECT_EQ(kept, before);
}

}  // namespace
}  // namespace network
