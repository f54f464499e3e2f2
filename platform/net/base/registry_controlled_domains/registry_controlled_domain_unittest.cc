/*
 * Tests registrable domains against the real rule table, so the expectations depend on entries
 * such as "co.uk", "*.ck" and the private "github.io". One table of hosts is run under both
 * filters; the later tests cover suffix lengths and the overloads for URLs and origins.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <gtest/gtest.h>

#include "url/gurl.h"
#include "url/origin.h"

namespace net::registry_controlled_domains {
namespace {

// One host and its expected domain under each filter; "" means it has none.
struct DomainCase {
  const char* host;
  const char* with_private;     // INCLUDE_PRIVATE_REGISTRIES
  const char* without_private;  // EXCLUDE_PRIVATE_REGISTRIES
};

TEST(RegistryControlledDomainTest, DomainAndRegistryOfHosts) {
  // Matching ignores ASCII case but the result keeps the input's, hence "Example.COM". For
  // "github.io" the filter changes the suffix: with private rules the whole host is a suffix,
  // without them only "io" is, which makes "github.io" itself a registrable domain. "a.[b].com"
  // ends in a known suffix and fails only because of its brackets.
  const DomainCase kCases[] = {
      {"example.com", "example.com", "example.com"},
      {"a.b.example.com", "example.com", "example.com"},
      {"WWW.Example.COM", "Example.COM", "Example.COM"},
      {"a.example.co.uk", "example.co.uk", "example.co.uk"},
      {"co.uk", "", ""},
      {"com", "", ""},
      {"example.com.", "example.com.", "example.com."},
      // Wildcard and exception rules: "*.ck" and "!www.ck".
      {"a.b.ck", "a.b.ck", "a.b.ck"},
      {"b.ck", "", ""},
      {"www.ck", "www.ck", "www.ck"},
      {"a.www.ck", "www.ck", "www.ck"},
      // A private registry: github.io.
      {"user.github.io", "user.github.io", "github.io"},
      {"github.io", "", "github.io"},
      // No rule at all: no registry.
      {"a.test", "", ""},
      {"localhost", "", ""},
      // Not domain names.
      {"", "", ""},
      {"192.0.2.1", "", ""},
      {"[::1]", "", ""},
      {"\x1b[[[[[.[[.om", "", ""},
      {"a.[b].com", "", ""},
      {"a..example.com", "", ""},
      {".example.com", "", ""},
      {"example.com..", "", ""},
      {".", "", ""},
      // Internationalised rules match in both forms.
      {"a.xn--fiqs8s", "a.xn--fiqs8s", "a.xn--fiqs8s"},
      {"a.\xe4\xb8\xad\xe5\x9b\xbd", "a.\xe4\xb8\xad\xe5\x9b\xbd",
       "a.\xe4\xb8\xad\xe5\x9b\xbd"},
      // Bytes that are not UTF-8 are only compared.
      {"\xff\xfe.com", "\xff\xfe.com", "\xff\xfe.com"},
      {"a.\xff", "", ""},
  };
  for (const DomainCase& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(GetDomainAndRegistry(c.host, INCLUDE_PRIVATE_REGISTRIES),
              c.with_private);
    EXPECT_EQ(GetDomainAndRegistry(c.host, EXCLUDE_PRIVATE_REGISTRIES),
              c.without_private);
  }
}

TEST(RegistryControlledDomainTest, RegistryLength) {
  // The length counts "co.uk" without the dot before it.
  EXPECT_EQ(GetRegistryLength("a.example.co.uk", INCLUDE_PRIVATE_REGISTRIES), 5u);
  // A bare suffix still reports its length here, although it has no registrable domain.
  EXPECT_EQ(GetRegistryLength("co.uk", INCLUDE_PRIVATE_REGISTRIES), 5u);
  EXPECT_EQ(GetRegistryLength("a.test", INCLUDE_PRIVATE_REGISTRIES), 0u);
  // The private rule is skipped, leaving "io" with 2 characters; the next line counts "github.io"
  // with 9.
  EXPECT_EQ(GetRegistryLength("x.github.io", EXCLUDE_PRIVATE_REGISTRIES), 2u);
  EXPECT_EQ(GetRegistryLength("x.github.io", INCLUDE_PRIVATE_REGISTRIES), 9u);
}

TEST(RegistryControlledDomainTest, UrlsAndOrigins) {
  // Only the host matters; scheme, port and path are ignored.
  EXPECT_EQ(GetDomainAndRegistry(GURL("https://a.b.example.org:8443/x"),
                                 INCLUDE_PRIVATE_REGISTRIES),
            "example.org");
  EXPECT_EQ(GetDomainAndRegistry(GURL("http://[2001:db8::1]/"),
                                 INCLUDE_PRIVATE_REGISTRIES),
            "");
  EXPECT_EQ(GetDomainAndRegistry(GURL("not a url"), INCLUDE_PRIVATE_REGISTRIES), "");
  // A default-constructed origin is opaque and has no host to look up.
  EXPECT_EQ(GetDomainAndRegistry(url::Origin(), INCLUDE_PRIVATE_REGISTRIES), "");
  // The schemes differ, yet both hosts reduce to "example.com".
  EXPECT_TRUE(SameDomainOrHost(GURL("https://a.example.com"),
                               GURL("http://b.example.com"),
                               INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_FALSE(SameDomainOrHost(GURL("https://a.example.com"),
                                GURL("https://example.org"),
                                INCLUDE_PRIVATE_REGISTRIES));
  // "localhost" matches no rule, so the hosts themselves are compared, and the ports are not.
  EXPECT_TRUE(SameDomainOrHost(GURL("http://localhost:1/"),
                               GURL("http://localhost:2/"),
                               INCLUDE_PRIVATE_REGISTRIES));
  // The URLs are identical, but without a host they share no site.
  EXPECT_FALSE(SameDomainOrHost(GURL("data:,x"), GURL("data:,x"),
                                INCLUDE_PRIVATE_REGISTRIES));
}

}  // namespace
}  // namespace net::registry_controlled_domains
