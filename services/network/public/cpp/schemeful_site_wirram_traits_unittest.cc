// net::SchemefulSite through the site record: written, validated and read
// back; origins that are not sites are refused when read.

#include <stdint.h>

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "net/base/schemeful_site.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/wirram/schemeful_site.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace net {
namespace {

namespace wi = ::wirra::internal;
using Data = network::wirram::internal::SchemefulSite_Data;

// Serializes through the traits under test, so the record's origin comes from site_as_origin().
wirra::Message WriteSite(const SchemefulSite& site) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> fragment(message);
  wi::Serializer<network::wirram::SchemefulSiteDataView, SchemefulSite>::Serialize(site, fragment);
  return message;
}

// Writes the generated record, which can hold any origin.
wirra::Message WriteRecord(const url::Origin& origin) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> fragment(message);
  network::wirram::SchemefulSite record(origin);
  wi::Serializer<network::wirram::SchemefulSiteDataView, network::wirram::SchemefulSite>::Serialize(
      record, fragment);
  return message;
}

// Checks only the layout of the payload, such as sizes and required pointers. Whether the origin
// is a site is decided later, in Read().
bool Validate(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "network.wirram");
  return Data::Validate(message.payload(), &context);
}

// Casts the payload straight to the record, so a test must call Validate() first. An empty result
// means the traits' Read returned false.
std::optional<SchemefulSite> Read(wirra::Message& message) {
  SchemefulSite site;
  if (!wi::Serializer<network::wirram::SchemefulSiteDataView, SchemefulSite>::Deserialize(
          reinterpret_cast<const Data*>(message.payload()), &site, &message)) {
    return std::nullopt;
  }
  return site;
}

TEST(SchemefulSiteWirramTraitsTest, SitesRoundTrip) {
  // Covers a subdomain with a port, a host without a registrable domain, a file URL and the
  // default opaque site.
  const SchemefulSite sites[] = {SchemefulSite(GURL("https://a.b.example.co.uk:8443/")),
                                 SchemefulSite(GURL("http://localhost:3000/")),
                                 SchemefulSite(GURL("file:///tmp/x")), SchemefulSite()};
  for (const SchemefulSite& site : sites) {
    SCOPED_TRACE(site.GetDebugString());
    wirra::Message message = WriteSite(site);
    ASSERT_TRUE(Validate(message));
    // The record is an 8-byte header followed by one 8-byte pointer to the origin.
    EXPECT_EQ(reinterpret_cast<const Data*>(message.payload())->header_.num_bytes, 16u);
    std::optional<SchemefulSite> read = Read(message);
    ASSERT_TRUE(read);
    // For the opaque site, equality also needs the origin's identity to survive the trip, since
    // two separately made opaque origins differ.
    EXPECT_EQ(*read, site);
  }
}

TEST(SchemefulSiteWirramTraitsTest, ReadRefusesOriginsThatAreNotSites) {
  // A bare IP address is its own site and a.test is already a registrable domain, so both read. A
  // subdomain or a port other than the scheme's default does not.
  const struct {
    const char* origin;
    bool reads;
  } kCases[] = {
      {"https://example.com", true},     {"https://www.example.com", false},
      {"https://example.com:444", false}, {"http://192.0.2.1", true},
      {"http://192.0.2.1:8080", false},  {"http://a.test", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.origin);
    wirra::Message message = WriteRecord(url::Origin::Create(GURL(c.origin)));
    // The refused origins are still well-formed records, so validation passes and the refusal has
    // to come from the traits.
    ASSERT_TRUE(Validate(message));
    EXPECT_EQ(Read(message).has_value(), c.reads);
  }
}

TEST(SchemefulSiteWirramTraitsTest, NullOriginIsRefusedAsFieldOne) {
  wirra::Message message = WriteSite(SchemefulSite(GURL("https://example.com")));
  // Serializing a site fills this pointer, so it is cleared on the finished message instead.
  reinterpret_cast<Data*>(message.mutable_payload())->site_as_origin.Set(nullptr);
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(Validate(message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("1"), std::string::npos) << capture.last_text();
}

}  // namespace
}  // namespace net
