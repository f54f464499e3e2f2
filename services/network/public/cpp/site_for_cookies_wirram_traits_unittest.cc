// net::SiteForCookies through its record.

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "net/cookies/site_for_cookies.h"
#include "services/network/public/cpp/site_for_cookies_wirram_traits.h"
#include "services/network/public/wirram/site_for_cookies.wirram.h"
#include "url/gurl.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace net {
namespace {

namespace wi = ::wirra::internal;
using Data = network::wirram::internal::SiteForCookies_Data;

// Serializes through the traits, which supply both the nested site and the schemefully-same flag.
wirra::Message Write(const SiteForCookies& site) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> fragment(message);
  wi::Serializer<network::wirram::SiteForCookiesDataView, SiteForCookies>::Serialize(site, fragment);
  return message;
}

// Checks layout and required pointers only; it does not compare the flag with the site.
bool Validate(const wirra::Message& message) {
  wi::ValidationContext context(message.payload(), message.payload_num_bytes(), 0, 0, &message,
                                "network.wirram");
  return Data::Validate(message.payload(), &context);
}

// Expects a payload that has passed Validate(), since it is cast directly to the record. An empty
// result means the traits refused it.
std::optional<SiteForCookies> Read(wirra::Message& message) {
  SiteForCookies site;
  if (!wi::Serializer<network::wirram::SiteForCookiesDataView, SiteForCookies>::Deserialize(
          reinterpret_cast<const Data*>(message.payload()), &site, &message)) {
    return std::nullopt;
  }
  return site;
}

TEST(SiteForCookiesWirramTraitsTest, RoundTripAndRefusals) {
  for (const SiteForCookies& site :
       {SiteForCookies::FromUrl(GURL("https://a.example.com/")), SiteForCookies()}) {
    SCOPED_TRACE(site.ToDebugString());
    wirra::Message message = Write(site);
    ASSERT_TRUE(Validate(message));
    // An 8-byte header, an 8-byte pointer to the site, and the flag padded to 8 bytes.
    EXPECT_EQ(reinterpret_cast<const Data*>(message.payload())->header_.num_bytes, 24u);
    std::optional<SiteForCookies> read = Read(message);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, site);
  }

  // A null site that claims to be schemefully same.
  wirra::Message message = Write(SiteForCookies());
  // The default value is written with the flag clear, so the contradiction is made by editing the
  // message.
  reinterpret_cast<Data*>(message.mutable_payload())->set_schemefully_same(true);
  // Each field is well formed by itself, so validation passes and only FromWire, which sees both
  // together, can refuse the pair.
  ASSERT_TRUE(Validate(message));
  EXPECT_FALSE(Read(message));

  // The site is required.
  message = Write(SiteForCookies::FromUrl(GURL("https://a.example.com/")));
  // Starts from a good record, so the cleared pointer is the only reason left for a refusal.
  reinterpret_cast<Data*>(message.mutable_payload())->site.Set(nullptr);
  wirra::test::ScopedValidationReportCapture capture;
  // Here the refusal comes from validation, before any read is tried.
  EXPECT_FALSE(Validate(message));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

}  // namespace
}  // namespace net
