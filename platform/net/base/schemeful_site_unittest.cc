/*
 * Checks how SchemefulSite reduces URLs and origins to sites, compares and orders them, and which
 * origins it takes from the wire. The two table tests run their rows through one loop, which names
 * the row in each failure. The tests share no state, so each builds its own sites and can run
 * alone.
 */
#include "net/base/schemeful_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "url/gurl.h"
#include "url/origin.h"

namespace net {
namespace {

TEST(SchemefulSiteTest, SiteOfUrls) {
  const struct {
    const char* url;
    const char* site;
  } kCases[] = {
      {"https://a.b.example.com:8443/p", "https://example.com"},
      {"http://example.com/", "http://example.com"},
      {"https://sub.example.co.uk", "https://example.co.uk"},
      {"https://user.github.io", "https://user.github.io"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1"},
      {"http://[::1]:81/", "http://[::1]"},
      {"http://localhost:3000/", "http://localhost"},
      {"https://a.b.test/", "https://a.b.test"},
      {"file:///tmp/x", "file://"},
      {"ws://a.example.com:99/", "ws://example.com"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    SchemefulSite site{GURL(c.url)};
    EXPECT_FALSE(site.opaque());
    EXPECT_EQ(site.Serialize(), c.site);
  }
}

TEST(SchemefulSiteTest, OpaqueSitesEqualOnlyTheirOwnOrigin) {
  url::Origin opaque;
  // Both sites come from the same opaque origin and so compare equal, while a fresh url::Origin()
  // or a default-built site matches nothing but itself.
  SchemefulSite a(opaque), b(opaque);
  EXPECT_TRUE(a.opaque());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, SchemefulSite(url::Origin()));
  EXPECT_NE(SchemefulSite(), SchemefulSite());
  EXPECT_TRUE(SchemefulSite(GURL("data:,x")).opaque());
}

TEST(SchemefulSiteTest, FromWireAcceptsOnlySites) {
  const struct {
    const char* origin_url;
    bool accepted;
  } kCases[] = {
      {"https://example.com", true},
      {"https://a.example.com", false},
      {"https://example.com:8443", false},
      {"http://localhost", true},
      {"http://a.test", true},
      {"http://127.0.0.1", true},
      {"http://127.0.0.1:81", false},
      {"file:///x", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.origin_url);
    url::Origin origin = url::Origin::Create(GURL(c.origin_url));
    // A recognisable starting value lets the refused rows prove that a failed call leaves the
    // output alone.
    SchemefulSite out{GURL("https://untouched.example")};
    EXPECT_EQ(SchemefulSite::FromWire(origin, &out), c.accepted);
    if (c.accepted)
      EXPECT_EQ(out.internal_value(), origin);
    else
      EXPECT_EQ(out.Serialize(), "https://untouched.example");
  }
  url::Origin opaque;
  SchemefulSite out;
  ASSERT_TRUE(SchemefulSite::FromWire(opaque, &out));
  EXPECT_EQ(out, SchemefulSite(opaque));
}

TEST(SchemefulSiteTest, RegistrableDomainRequiredForCreateIf) {
  EXPECT_TRUE(SchemefulSite::CreateIfHasRegisterableDomain(
      url::Origin::Create(GURL("https://a.example.com"))));
  EXPECT_FALSE(SchemefulSite::CreateIfHasRegisterableDomain(
      url::Origin::Create(GURL("https://localhost"))));
  EXPECT_FALSE(SchemefulSite::CreateIfHasRegisterableDomain(
      url::Origin::Create(GURL("https://10.0.0.1"))));
  // A file origin passes without any registrable domain, unlike localhost, an IP address or an
  // opaque origin.
  EXPECT_TRUE(SchemefulSite::CreateIfHasRegisterableDomain(
      url::Origin::Create(GURL("file:///x"))));
  EXPECT_FALSE(SchemefulSite::CreateIfHasRegisterableDomain(url::Origin()));
}

TEST(SchemefulSiteTest, OrderingIsStrictAndAgreesWithEquality) {
  std::vector<SchemefulSite> sites = {
      SchemefulSite(GURL("https://b.example")), SchemefulSite(GURL("http://b.example")),
      SchemefulSite(GURL("https://a.example")), SchemefulSite(GURL("https://x.a.example")),
      SchemefulSite(url::Origin()), SchemefulSite(url::Origin())};
  std::sort(sites.begin(), sites.end());
  // Writing i + 1 < size() avoids size() - 1, which would wrap round for an empty vector.
  for (size_t i = 0; i + 1 < sites.size(); ++i) {
    EXPECT_TRUE(sites[i] < sites[i + 1] || sites[i] == sites[i + 1]);
    EXPECT_FALSE(sites[i + 1] < sites[i]);
    // Two sites must be equal exactly when neither sorts before the other, or sorted containers
    // would disagree with ==.
    EXPECT_EQ(sites[i] == sites[i + 1],
              !(sites[i] < sites[i + 1]) && !(sites[i + 1] < sites[i]));
  }
}

}  // namespace
}  // namespace net
