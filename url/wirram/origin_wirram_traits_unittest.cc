// url::Origin through the origin record: written, validated and read back;
// refused on the wire and when read.

#include <stdint.h>

#include <optional>
#include <string>

#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "url/wirram/origin.wirram.h"
#include "url/wirram/origin_wirram_traits.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace url {
namespace {

namespace wi = ::wirra::internal;
using Data = wirram::internal::Origin_Data;

// The record is the first thing written into the message, so the tests can cast the start of the
// payload to Data to inspect or alter it.
wirra::Message WriteOrigin(const Origin& origin) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> fragment(message);
  wi::Serializer<wirram::OriginDataView, Origin>::Serialize(origin, fragment);
  return message;
}

// Writes the generated record, which can hold what url::Origin cannot.
wirra::Message WriteRecord(wirram::Origin record) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> fragment(message);
  wi::Serializer<wirram::OriginDataView, wirram::Origin>::Serialize(record, fragment);
  return message;
}

// Runs the wire-level check alone. It doesn't ask whether the fields form a valid origin; that is
// decided in Read, so the tests can tell which of the two steps refuses a record.
bool Validate(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "url.wirram");
  return Data::Validate(message.payload(), &context);
}

// Runs the url::Origin traits on the payload and gives nullopt when they refuse it. The cast
// relies on a well-formed record, so callers validate the message first.
std::optional<Origin> Read(wirra::Message& message) {
  Origin origin;
  if (!wi::Serializer<wirram::OriginDataView, Origin>::Deserialize(
          reinterpret_cast<const Data*>(message.payload()), &origin, &message)) {
    return std::nullopt;
  }
  return origin;
}

TEST(OriginWirramTraitsTest, RoundTrips) {
  const Origin tuple = Origin::Create(GURL("https://a.test:8443/x"));
  // Covers the three shapes an origin takes on the wire: a tuple without nonce, a nonce with a
  // precursor tuple, and a nonce with empty strings and port 0.
  const Origin opaque_with_precursor = tuple.DeriveNewOpaqueOrigin();
  const Origin opaque = Origin();
  for (const Origin* origin : {&tuple, &opaque_with_precursor, &opaque}) {
    SCOPED_TRACE(origin->GetDebugString());
    wirra::Message message = WriteOrigin(*origin);
    ASSERT_TRUE(Validate(message));
    std::optional<Origin> read = Read(message);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, *origin);
    // Compares the precursor directly, which for an opaque origin is otherwise hidden behind its
    // nonce.
    EXPECT_EQ(read->GetTupleOrPrecursorTupleIfOpaque(), origin->GetTupleOrPrecursorTupleIfOpaque());
  }
  // Layout: 40 bytes; a tuple origin has no nonce.
  wirra::Message message = WriteOrigin(tuple);
  const auto* data = reinterpret_cast<const Data*>(message.payload());
  EXPECT_EQ(data->header_.num_bytes, 40u);
  EXPECT_EQ(data->port, 8443);
  EXPECT_TRUE(data->nonce_if_opaque.is_null());
}

TEST(OriginWirramTraitsTest, NullStringsAreRefusedWithTheirIndex) {
  // These are the field indexes the validator reports, scheme being 1 and host 2. The loop nulls
  // one of them at a time and looks for that number in the report text.
  for (uint32_t field : {1u, 2u}) {
    SCOPED_TRACE(field);
    wirra::Message message = WriteOrigin(Origin::Create(GURL("https://a.test")));
    auto* data = reinterpret_cast<Data*>(message.mutable_payload());
    (field == 1 ? data->scheme : data->host).Set(nullptr);
    // Must exist before Validate runs in order to catch the report it makes.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(Validate(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find(std::to_string(field)), std::string::npos)
        << capture.last_text();
  }
}

TEST(OriginWirramTraitsTest, ReadRefusesWhatAnOriginCannotHold) {
  // One nonce serves the whole table, so an accepted opaque row can be checked for carrying
  // exactly this value.
  const base::UnguessableToken nonce = base::UnguessableToken::Create();
  struct Case {
    const char* scheme;
    const char* host;
    uint16_t port;
    bool with_nonce;
    bool reads;
  } const kCases[] = {
      {"https", "a.test", 443, false, true},
      {"https", "a.test", 0, false, true},  // port 0 is kept
      {"HTTPS", "a.test", 443, false, false},  // not canonical
      {"https", "A.test", 443, false, false},
      {"https", "", 443, false, false},
      {"", "", 0, false, false},  // no tuple and no nonce
      {"", "", 0, true, true},    // opaque without precursor
      {"https", "a.test", 443, true, true},
      {"https", "", 0, true, false},  // precursor neither empty nor valid
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.scheme << "://" << c.host << ":" << c.port << " nonce "
                                    << c.with_nonce);
    wirram::Origin record(c.scheme, c.host, c.port,
                          c.with_nonce ? std::optional<base::UnguessableToken>(nonce)
                                       : std::nullopt);
    wirra::Message message = WriteRecord(std::move(record));
    // Every row must pass the wire check, so a refusal can come only from Read. "HTTPS", for
    // instance, is a well-formed string on the wire and fails just as an origin.
    ASSERT_TRUE(Validate(message));
    std::optional<Origin> read = Read(message);
    EXPECT_EQ(read.has_value(), c.reads);
    if (read && c.with_nonce) {
      EXPECT_TRUE(read->opaque());
      EXPECT_EQ(*read->GetNonceForSerialization(), nonce);
    }
  }
}

// A default origin is opaque, so its record has a nonce to overwrite. Setting both halves to 0 in
// place makes it the empty token while its pointer stays non-null; validation therefore passes and
// the refusal falls to Read.
TEST(OriginWirramTraitsTest, EmptyNonceIsRefused) {
  wirra::Message message = WriteOrigin(Origin());
  auto* data = reinterpret_cast<Data*>(message.mutable_payload());
  auto* token = const_cast<wirra_base::wirram::internal::UnguessableToken_Data*>(
      data->nonce_if_opaque.Get());
  token->high = 0;
  token->low = 0;
  ASSERT_TRUE(Validate(message));
  EXPECT_FALSE(Read(message));
}

}  // namespace
}  // namespace url
