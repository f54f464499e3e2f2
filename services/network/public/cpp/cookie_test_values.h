// Cookies for the tests of the cookie modules: one of every kind the wire
// must carry.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_COOKIE_TEST_VALUES_H_
#define SERVICES_NETWORK_PUBLIC_CPP_COOKIE_TEST_VALUES_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/check.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_partition_key.h"
#include "url/gurl.h"

namespace network::test {

// The parts of a cookie, with defaults that already make a valid one, so a test names only the
// fields it cares about through designated initializers. Those must follow the order of
// declaration here, so moving a field can break callers.
struct CookieSpec {
  std::string name = "n";
  std::string value = "v";
  std::string domain = "a.example";
  std::string path = "/";
  base::TimeDelta age = base::Seconds(60);  // creation before now
  std::optional<base::TimeDelta> lifetime;  // expiry after creation; none: session
  bool secure = false;
  bool httponly = false;
  net::CookieSameSite same_site = net::CookieSameSite::NO_RESTRICTION;
  net::CookiePriority priority = net::COOKIE_PRIORITY_MEDIUM;
  bool same_party = false;
  // None by default, which makes an unpartitioned cookie.
  std::optional<net::CookiePartitionKey> partition_key;
  net::CookieSourceScheme source_scheme = net::CookieSourceScheme::kUnset;
  int source_port = -1;
};

// Builds a cookie through FromStorage, which takes all times and attributes as given. It returns
// null for parts that do not form a cookie, and the CHECK then stops the test with the name.
inline net::CanonicalCookie MakeCookie(const CookieSpec& spec) {
  // A fixed time instead of the clock, so that the same spec gives the same times on each run.
  // With the default age of 60 seconds, creation is at 1'699'999'940.
  const base::Time now = base::Time::UnixEpoch() + base::Seconds(1'700'000'000);
  const base::Time creation = now - spec.age;
  // A null expiry time marks a session cookie. Otherwise the lifetime counts from creation, not
  // from now, so a lifetime shorter than the age gives an expired cookie.
  std::unique_ptr<net::CanonicalCookie> cookie = net::CanonicalCookie::FromStorage(
      spec.name, spec.value, spec.domain, spec.path, creation,
      spec.lifetime ? creation + *spec.lifetime : base::Time(), now, creation, spec.secure,
      spec.httponly, spec.same_site, spec.priority, spec.same_party, spec.partition_key,
      spec.source_scheme, spec.source_port);
  CHECK(cookie) << "not a cookie: " << spec.name;
  return *cookie;
}

// Secure, partitioned (with and without nonce), same-party, expired and
// session cookies, with every same-site value, priority and source scheme.
inline std::vector<net::CanonicalCookie> CookiesOfEveryKind() {
  const auto key = net::CookiePartitionKey::FromUrlForTesting(GURL("https://top.example"));
  // Same site as the key above, so the nonce is the only difference. The token is random: compare
  // with the vector you got, not with that of a second call.
  const auto nonced = net::CookiePartitionKey::FromUrlForTesting(GURL("https://top.example"),
                                                                 base::UnguessableToken::Create());
  std::vector<net::CanonicalCookie> cookies;
  // All defaults: an unpartitioned session cookie that is not secure.
  cookies.push_back(MakeCookie({}));
  cookies.push_back(MakeCookie({.name = "__Secure-s",
                                .lifetime = base::Days(30),
                                .secure = true,
                                .httponly = true,
                                .same_site = net::CookieSameSite::STRICT_MODE,
                                .priority = net::COOKIE_PRIORITY_HIGH,
                                .source_scheme = net::CookieSourceScheme::kSecure,
                                .source_port = 443}));
  // The __Host- prefix demands a secure cookie with path "/" and no domain attribute. The defaults
  // supply the path and a domain without a leading dot.
  cookies.push_back(MakeCookie({.name = "__Host-p",
                                .secure = true,
                                .same_site = net::CookieSameSite::UNSPECIFIED,
                                .partition_key = key,
                                .source_scheme = net::CookieSourceScheme::kSecure}));
  // The leading dot makes this a domain cookie, unlike the host cookies around it.
  cookies.push_back(MakeCookie(
      {.name = "nonced", .domain = ".a.example", .secure = true, .partition_key = nonced}));
  cookies.push_back(MakeCookie({.name = "party",
                                .secure = true,
                                .same_site = net::CookieSameSite::LAX_MODE,
                                .same_party = true}));
  // Expired a day ago.
  cookies.push_back(MakeCookie({.name = "old",
                                .value = "",
                                .path = "/docs",
                                .age = base::Days(3),
                                .lifetime = base::Days(2),
                                .priority = net::COOKIE_PRIORITY_LOW,
                                .source_scheme = net::CookieSourceScheme::kNonSecure,
                                .source_port = 8080}));
  // The name is empty and the value is not, the reverse of the cookie above.
  cookies.push_back(MakeCookie({.name = "", .value = "nameless", .source_port = 0}));
  return cookies;
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_COOKIE_TEST_VALUES_H_
