/*
 * Runs tables of URL strings through the two trust checks and compares each result with the
 * expected flag. The first table goes through url::Origin::Create(), so it also pins how URLs map
 * to origins; the second calls the URL check directly. That is why about:blank is false in the
 * first and true in the second.
 */
#include "url/is_potentially_trustworthy.h"

#include <gtest/gtest.h>

#include "url/gurl.h"
#include "url/origin.h"

namespace network {
namespace {

TEST(IsPotentiallyTrustworthyTest, Origins) {
  struct {
    const char* url;
    bool trustworthy;
  } const cases[] = {
      {"https://a.test/", true},
      {"https://a.test:8443/", true},
      {"wss://a.test/", true},
      {"http://a.test/", false},
      {"ws://a.test/", false},
      {"ftp://a.test/", false},
      {"http://localhost/", true},
      {"http://LOCALHOST:8080/", true},
      {"http://localhost./", true},
      {"http://a.localhost/", true},
      {"http://a.b.localhost./", true},
      {"ws://localhost/", true},
      {"http://localhost.test/", false},
      {"http://notlocalhost/", false},
      {"http://localhostx/", false},
      {"http://127.0.0.1/", true},
      {"http://127.255.255.254:81/", true},
      {"http://127.1/", true},
      {"http://0x7f000001/", true},
      {"http://128.0.0.1/", false},
      {"http://126.255.255.255/", false},
      {"http://[::1]/", true},
      {"http://[0:0:0:0:0:0:0:1]:8080/", true},
      {"http://[::2]/", false},
      {"http://[::ffff:127.0.0.1]/", false},
      {"http://[::]/", false},
      {"file:///etc/x", true},
      {"file://server/share", true},
      {"blob:https://a.test/uuid", true},
      {"blob:http://a.test/uuid", false},
      {"filesystem:https://a.test/temporary/x", true},
      {"data:,x", false},
      {"about:blank", false},
      {"foo://localhost/", false},
      {"http://a b/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOriginPotentiallyTrustworthy(url::Origin::Create(GURL(c.url))), c.trustworthy)
        << c.url;
  }
  // Opaque origins never are, whatever they were derived from.
  EXPECT_FALSE(IsOriginPotentiallyTrustworthy(url::Origin()));
  // The parent is a trustworthy https origin, so this fails if the check ever looks at the
  // precursor.
  EXPECT_FALSE(IsOriginPotentiallyTrustworthy(
      url::Origin::Create(GURL("https://a.test")).DeriveNewOpaqueOrigin()));
}

TEST(IsPotentiallyTrustworthyTest, Urls) {
  // about:other and javascript:x match no special case, so they end as opaque origins and are
  // refused.
  struct {
    const char* url;
    bool trustworthy;
  } const cases[] = {
      {"about:blank", true},
      {"about:blank#ref", true},
      {"about:srcdoc", true},
      {"about:other", false},
      {"data:text/html,x", true},
      {"https://a.test/x", true},
      {"http://localhost/x", true},
      {"http://a.test/x", false},
      {"javascript:x", false},
      {"not a url", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsUrlPotentiallyTrustworthy(GURL(c.url)), c.trustworthy) << c.url;
}

}  // namespace
}  // namespace network
