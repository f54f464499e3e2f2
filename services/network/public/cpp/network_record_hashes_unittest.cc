// Record hashes of the network modules: each field, in declaration order,
// folds into the seed as seed ^ (w + (seed << 6) + (seed >> 2)), w being the
// CityHash of a string's bytes, the sign-extended value of a signed number
// or enum, the zero-extended value of an unsigned one and 0 or 1 for a bool.

#include <stdint.h>

#include <initializer_list>
#include <string_view>

#include "base/hash/city_hash.h"
#include "gtest/gtest.h"
#include "services/network/public/wirram/content_security_policy.wirram.h"
#include "services/network/public/wirram/cors_origin_pattern.wirram.h"
#include "services/network/public/wirram/devtools_observer.wirram.h"
#include "services/network/public/wirram/http_raw_headers.wirram.h"
#include "services/network/public/wirram/http_request_headers.wirram.h"
#include "services/network/public/wirram/key_pinning.wirram.h"

namespace network::wirram {
namespace {

uint64_t Fold(uint64_t seed, std::initializer_list<uint64_t> words) {
  for (uint64_t w : words)
    seed ^= w + (seed << 6) + (seed >> 2);
  return seed;
}

uint64_t S(std::string_view text) {
  return base::CityHash64(text);
}

constexpr uint64_t kSeeds[] = {0, 17, 0x9e3779b97f4a7c15u};

TEST(NetworkRecordHashesTest, FieldsFoldInDeclarationOrder) {
  for (const uint64_t seed : kSeeds) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(HttpRawHeaderPair("accept", "text/html").Hash(seed),
              Fold(seed, {S("accept"), S("text/html")}));
    EXPECT_EQ(HttpRequestHeaderKeyValuePair("", "").Hash(seed), Fold(seed, {S(""), S("")}));
    EXPECT_EQ(CookiePartitionPresence(true).Hash(seed), Fold(seed, {1}));
    EXPECT_EQ(CookiePartitionPresence(false).Hash(seed), Fold(seed, {0}));
    EXPECT_EQ(CorsOriginPattern("https", "a.test", 65535, CorsDomainMatchMode::kDisallowSubdomains,
                                CorsPortMatchMode::kAllowOnlySpecifiedPort,
                                CorsOriginAccessMatchPriority::kLowPriority)
                  .Hash(seed),
              Fold(seed, {S("https"), S("a.test"), 65535, 2, 1, 2}));
    EXPECT_EQ(PinSetInfo("a.test", "pins", true).Hash(seed),
              Fold(seed, {S("a.test"), S("pins"), 1}));
    // A negative port is sign-extended.
    EXPECT_EQ(CSPSource("https", "*.a.test", -1, "/p", true, false).Hash(seed),
              Fold(seed, {S("https"), S("*.a.test"), ~uint64_t{0}, S("/p"), 1, 0}));
    EXPECT_EQ(ContentSecurityPolicyHeader("default-src 'self'", ContentSecurityPolicyType::kReport,
                                          ContentSecurityPolicySource::kMeta)
                  .Hash(seed),
              Fold(seed, {S("default-src 'self'"), 0, 1}));
  }
}

// Swapping two strings, or a flag between two bool fields, changes the hash.
TEST(NetworkRecordHashesTest, OrderOfFieldsCounts) {
  EXPECT_NE(HttpRawHeaderPair("a", "b").Hash(5), HttpRawHeaderPair("b", "a").Hash(5));
  EXPECT_NE(PinSetInfo("a", "b", false).Hash(5), PinSetInfo("b", "a", false).Hash(5));
  EXPECT_NE(CSPSource("", "", 0, "", true, false).Hash(5),
            CSPSource("", "", 0, "", false, true).Hash(5));
}

}  // namespace
}  // namespace network::wirram
