// The client security state through its record: written, validated and
// read back; refused on the wire.

#include <stdint.h>

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/cpp/client_security_state_wirram_traits.h"
#include "services/network/public/wirram/client_security_state.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

namespace wi = ::wirra::internal;
using Data = wirram::internal::ClientSecurityState_Data;
using View = wirram::ClientSecurityStateDataView;
using Space = wirram::IPAddressSpace;
using Policy = wirram::PrivateNetworkRequestPolicy;

// A test writes a record into a message, may edit it in place, and then validates or reads it as
// separate steps.
wirra::Message Write(const ClientSecurityState& state) { return test::WriteRecord<View>(state); }
// Points into the message's own payload, so a change is seen by the next Validate or Read. Fetch
// it again after the message is replaced.
Data* Edit(wirra::Message& message) { return test::EditRecord<Data>(message); }
bool Validate(const wirra::Message& message) { return test::ValidateRecord<Data>(message); }
// Does not validate first, which lets a test read a record that validation has refused.
bool Read(wirra::Message& message, ClientSecurityState* out) {
  return test::ReadRecord<View>(message, out);
}

TEST(ClientSecurityStateWirramTraitsTest, RoundTrip) {
  const ClientSecurityState cases[] = {
      ClientSecurityState(),
      ClientSecurityState(
          CrossOriginEmbedderPolicy(CrossOriginEmbedderPolicy::Value::kCredentialless, "e",
                                    CrossOriginEmbedderPolicy::Value::kRequireCorp, std::nullopt),
          true, Space::kLocal, Policy::kPreflightBlock),
      ClientSecurityState(CrossOriginEmbedderPolicy(), false, Space::kPublic, Policy::kWarn),
  };
  for (const ClientSecurityState& state : cases) {
    wirra::Message message = Write(state);
    ASSERT_TRUE(Validate(message));
    // The header and the policy pointer take 8 bytes each, so the flag byte is at 16. The two
    // enumerations follow at 20 and 24 and end at 28, which is padded to 32.
    EXPECT_EQ(Edit(message)->header_.num_bytes, 32u);
    ClientSecurityState read;
    ASSERT_TRUE(Read(message, &read));
    EXPECT_EQ(read, state);
  }

  // The defaults as they go on the wire.
  wirra::Message message = Write(ClientSecurityState());
  EXPECT_FALSE(Edit(message)->is_web_secure_context());
  // kUnknown travels as 3 and not as 0, so a zeroed field would not mean an unknown address space.
  EXPECT_EQ(Edit(message)->ip_address_space, 3);
  EXPECT_EQ(Edit(message)->private_network_request_policy, 0);

  // Only bit 0 of the flag byte is the flag.
  message = Write(ClientSecurityState());
  // 0xfe sets the seven upper bits and leaves bit 0 clear, so the flag has to read as false.
  Edit(message)->bools_16_ = 0xfe;
  ClientSecurityState read;
  ASSERT_TRUE(Validate(message));
  ASSERT_TRUE(Read(message, &read));
  EXPECT_FALSE(read.is_web_secure_context);
  Edit(message)->bools_16_ = 0x01;
  ASSERT_TRUE(Read(message, &read));
  EXPECT_TRUE(read.is_web_secure_context);
}

TEST(ClientSecurityStateWirramTraitsTest, Refusals) {
  struct Case {
    const char* name;
    int32_t space;
    int32_t policy;
    bool valid;
  };
  // The values lie on both sides of the accepted ranges: 3 and 4 are the highest valid space and
  // policy, and 4, 5 and -1 lie just outside.
  const Case cases[] = {
      {"unknown space, preflight block", 3, 4, true},
      {"space 4", 4, 0, false},
      {"space -1", -1, 0, false},
      {"policy 5", 3, 5, false},
      {"policy -1", 3, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = Write(ClientSecurityState());
    Edit(message)->ip_address_space = c.space;
    Edit(message)->private_network_request_policy = c.policy;
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_EQ(Validate(message), c.valid);
    // An accepted record reports no error, so there is a code to compare only after a refusal.
    if (!c.valid) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }

  // The policy is required, and a bad one fails the state.
  wirra::Message message = Write(ClientSecurityState());
  Edit(message)->cross_origin_embedder_policy.Set(nullptr);
  {
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
  message = Write(ClientSecurityState());
  // The outer record stays correct; the fault is in the nested policy, which is validated as part
  // of the state.
  Edit(message)->cross_origin_embedder_policy.Get()->value = 3;
  {
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }

  // A read of that unchecked message fails and keeps every field as it was.
  const ClientSecurityState before(CrossOriginEmbedderPolicy(), true, Space::kPrivate,
                                   Policy::kBlock);
  // The flag, address space and request policy all differ from those in the message, so a partly
  // written output would show.
  ClientSecurityState kept = before;
  // The embedder policy is read first and fails. Both outer enumerations are still valid here, so
  // they are not the cause.
  EXPECT_FALSE(Read(message, &kept));
  EXPECT_EQ(kept, before);
}

}  // namespace
}  // namespace network
