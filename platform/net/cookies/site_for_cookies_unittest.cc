/*
 * Checks URL matching with and without the scheme, and which null sites FromWire() accepts.
 */
#include "net/cookies/site_for_cookies.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(SiteForCookiesTest, FirstPartyAndNull) {
  SiteForCookies site = SiteForCookies::FromUrl(GURL("https://a.example.com/x"));
  EXPECT_FALSE(site.IsNull());
  EXPECT_TRUE(site.schemefully_same());
  EXPECT_TRUE(site.IsFirstParty(GURL("https://b.example.com/")));
  EXPECT_FALSE(site.IsFirstParty(GURL("http://b.example.com/")));
  EXPECT_FALSE(site.IsFirstParty(GURL("https://example.org/")));

  // The same site with the flag off: the http URL refused above now matches.
  SiteForCookies schemeless;
  ASSERT_TRUE(SiteForCookies::FromWire(site.site(), false, &schemeless));
  EXPECT_TRUE(schemeless.IsFirstParty(GURL("http://b.example.com/")));

  SiteForCookies null = SiteForCookies::FromUrl(GURL("data:,x"));
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(null.schemefully_same());
  // A null site does not match even the URL it was made from.
  EXPECT_FALSE(null.IsFirstParty(GURL("data:,x")));
}

TEST(SiteForCookiesTest, FromWireRefusesASchemefullySameNullSite) {
  // Starts as a non-null value so that the comparison after the refusal can show that nothing was
  // overwritten.
  SiteForCookies out = SiteForCookies::FromUrl(GURL("https://keep.example.com"));
  EXPECT_FALSE(SiteForCookies::FromWire(SchemefulSite(), true, &out));
  EXPECT_EQ(out, SiteForCookies::FromUrl(GURL("https://keep.example.com")));
  EXPECT_TRUE(SiteForCookies::FromWire(SchemefulSite(), false, &out));
  EXPECT_TRUE(out.IsNull());
}

}  // namespace
}  // namespace net
