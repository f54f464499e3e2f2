/*
 * Checks how isolation and anonymization keys are rebuilt from their wire parts, written as cache
 * strings, judged transient and ordered. The wire tests hand FromWire a key that already holds a
 * known value, so they can tell a refusal that leaves the output alone from one that writes to it.
 * Keys built by the ordinary constructors and factories serve as the expected values.
 */
#include "net/base/network_isolation_key.h"

#include <gtest/gtest.h>

#include "net/base/network_anonymization_key.h"
#include "url/gurl.h"

namespace net {
namespace {

// The two sites differ only in the first letter of the host, so kSiteA sorts before kSiteB; the
// ordering test depends on that.
const SchemefulSite kSiteA{GURL("https://a.example")};
const SchemefulSite kSiteB{GURL("https://b.example")};

TEST(NetworkIsolationKeyTest, FromWireRules) {
  const base::UnguessableToken nonce = base::UnguessableToken::Create();
  // The accepted rows have both sites or neither, and a nonce only beside both sites. A nonce that
  // is present but empty is refused, which is not the same as nullopt.
  const struct {
    const char* desc;
    std::optional<SchemefulSite> top, frame;
    std::optional<base::UnguessableToken> nonce;
    bool accepted;
  } kCases[] = {
      {"empty", std::nullopt, std::nullopt, std::nullopt, true},
      {"both sites", kSiteA, kSiteB, std::nullopt, true},
      {"both sites and nonce", kSiteA, kSiteB, nonce, true},
      {"top only", kSiteA, std::nullopt, std::nullopt, false},
      {"frame only", std::nullopt, kSiteB, std::nullopt, false},
      {"nonce without sites", std::nullopt, std::nullopt, nonce, false},
      {"empty nonce", kSiteA, kSiteB, base::UnguessableToken(), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.desc);
    // No accepted row yields B/B, so a FromWire that returned true without writing would fail the
    // getter checks below, and one that wrote before refusing would fail the comparison in the
    // else branch.
    NetworkIsolationKey key(kSiteB, kSiteB);
    EXPECT_EQ(NetworkIsolationKey::FromWire(c.top, c.frame, c.nonce, &key), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(key.GetTopFrameSite(), c.top);
      EXPECT_EQ(key.GetFrameSite(), c.frame);
      EXPECT_EQ(key.GetNonce(), c.nonce);
    } else {
      EXPECT_EQ(key, NetworkIsolationKey(kSiteB, kSiteB));
    }
  }
}

TEST(NetworkIsolationKeyTest, TransienceAndCacheKey) {
  EXPECT_EQ(NetworkIsolationKey(kSiteA, kSiteB).ToCacheKeyString(),
            "https://a.example https://b.example");
  EXPECT_FALSE(NetworkIsolationKey(kSiteA, kSiteB).IsTransient());
  // A key with no sites counts as transient too, and so has no cache string, as the last check
  // shows.
  EXPECT_TRUE(NetworkIsolationKey().IsTransient());
  // The nonce alone makes the difference: the same two sites without one are not transient.
  EXPECT_TRUE(NetworkIsolationKey(kSiteA, kSiteB, base::UnguessableToken::Create())
                  .IsTransient());
  EXPECT_TRUE(NetworkIsolationKey::CreateTransientForTesting().IsTransient());
  EXPECT_EQ(NetworkIsolationKey().ToCacheKeyString(), std::nullopt);
}

TEST(NetworkIsolationKeyTest, OrderingPutsEmptyFirst) {
  EXPECT_TRUE(NetworkIsolationKey() < NetworkIsolationKey(kSiteA, kSiteA));
  EXPECT_TRUE(NetworkIsolationKey(kSiteA, kSiteA) < NetworkIsolationKey(kSiteA, kSiteB));
  // The top-frame site decides first: A/B comes before B/A although its frame site is the larger
  // one.
  EXPECT_TRUE(NetworkIsolationKey(kSiteA, kSiteB) < NetworkIsolationKey(kSiteB, kSiteA));
  NetworkIsolationKey with_nonce(kSiteA, kSiteA, base::UnguessableToken::Create());
  // With equal sites, the key without a nonce comes first, whatever random value the token has.
  EXPECT_TRUE(NetworkIsolationKey(kSiteA, kSiteA) < with_nonce);
  // A key must not be less than itself, or ordered containers would break.
  EXPECT_FALSE(with_nonce < with_nonce);
}

TEST(NetworkAnonymizationKeyTest, FromWireAndCrossSite) {
  // Known starting value; the three refusals that follow must leave it in place.
  NetworkAnonymizationKey key = NetworkAnonymizationKey::CreateSameSite(kSiteB);
  // The cross-site flag needs a top-frame site to refer to.
  EXPECT_FALSE(NetworkAnonymizationKey::FromWire(std::nullopt, true, std::nullopt, &key));
  EXPECT_FALSE(NetworkAnonymizationKey::FromWire(
      std::nullopt, false, base::UnguessableToken::Create(), &key));
  EXPECT_FALSE(NetworkAnonymizationKey::FromWire(kSiteA, false,
                                                 base::UnguessableToken(), &key));
  EXPECT_EQ(key, NetworkAnonymizationKey::CreateSameSite(kSiteB));
  // ASSERT, because the next check reads what this call wrote.
  ASSERT_TRUE(NetworkAnonymizationKey::FromWire(std::nullopt, false, std::nullopt, &key));
  EXPECT_TRUE(key.IsEmpty());
  ASSERT_TRUE(NetworkAnonymizationKey::FromWire(kSiteA, true, std::nullopt, &key));
  EXPECT_EQ(key, NetworkAnonymizationKey::CreateCrossSite(kSiteA));

  // The cross-site flag is derived by comparing the two sites: equal gives false, different gives
  // true.
  EXPECT_FALSE(NetworkAnonymizationKey::CreateFromFrameSite(kSiteA, kSiteA).IsCrossSite());
  EXPECT_TRUE(NetworkAnonymizationKey::CreateFromFrameSite(kSiteA, kSiteB).IsCrossSite());
  EXPECT_TRUE(NetworkAnonymizationKey::CreateTransient().IsTransient());
  EXPECT_TRUE(NetworkAnonymizationKey::CreateSameSite(kSiteA) <
              NetworkAnonymizationKey::CreateCrossSite(kSiteA));
}

}  // namespace
}  // namespace net
