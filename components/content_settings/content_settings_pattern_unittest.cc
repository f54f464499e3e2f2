/*
 * Pins down how pattern text is parsed and printed, which URLs a pattern matches, and how two
 * patterns relate and sort. Rows of text go through FromString, and the result is checked through
 * its parts, its printed form and its comparisons; text that cannot be parsed gives an invalid
 * pattern that prints as an empty string. The set of host-only schemes is state shared by all
 * patterns, so the test that fills it must empty it again. The parse table relies on that, because
 * it expects an ostrel-extension pattern to be refused.
 */
#include "components/content_settings/content_settings_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "url/gurl.h"

namespace {

using Relation = ContentSettingsPattern::Relation;

// Wildcard flags as letters: s(cheme), d(omain), p(ort), f (path).
std::string Flags(const PatternParts& parts) {
  // The letters are added in a fixed order, so one string comparison checks all four flags at
  // once. "*" gives "sdp": scheme, domain and port are open, but the path flag is not set.
  std::string flags;
  if (parts.is_scheme_wildcard) flags += 's';
  if (parts.has_domain_wildcard) flags += 'd';
  if (parts.is_port_wildcard) flags += 'p';
  if (parts.is_path_wildcard) flags += 'f';
  return flags;
}

// One row of the parse table. Rows for invalid text stop after the null printed form, which leaves
// the remaining pointers null as well, so they must not be read for such a row.
struct ParseCase {
  const char* text;
  const char* printed;  // nullptr: invalid
  const char* scheme;
  const char* host;
  const char* port;
  const char* path;
  const char* flags;
};

TEST(ContentSettingsPatternTest, ParsesBuildsAndPrintsPatternText) {
  const ParseCase kCases[] = {
      // Wildcards.
      {"*", "*", "", "", "", "", "sdp"},
      {"[*.]example.com", "[*.]example.com", "", "example.com", "", "", "sdp"},
      {"[*.]", "*", "", "", "", "", "sdp"},
      {"*://*:*", "*", "", "", "", "", "sdp"},
      {"example.com", "example.com", "", "example.com", "", "", "sp"},
      {"https://[*.]example.com:443", "https://[*.]example.com:443", "https",
       "example.com", "443", "", "d"},
      {"HTTP://Example.COM", "http://example.com", "http", "example.com", "", "", "p"},
      // Ports: digits as written, '*', or nothing after ':'.
      {"http://example.com:80/page", "http://example.com:80", "http",
       "example.com", "80", "/page", ""},
      {"http://example.com:0080", "http://example.com:0080", "http",
       "example.com", "0080", "", ""},
      {"http://example.com:", "http://example.com", "http", "example.com", "", "", "p"},
      {"http://example.com:*", "http://example.com", "http", "example.com", "", "", "p"},
      {"http://example.com:8a", nullptr},
      {"http://example.com:-1", nullptr},
      {"http://example.com:+80", nullptr},
      // Address literals.
      {"https://[::1]:8443", "https://[::1]:8443", "https", "[::1]", "8443", "", ""},
      {"http://[0:0::1]", "http://[::1]", "http", "[::1]", "", "", "p"},
      {"http://[::1", nullptr},
      {"192.168.0.1:80", "192.168.0.1:80", "", "192.168.0.1", "80", "", "s"},
      {"[*.]127.0.0.1", nullptr},
      {"[*.][::1]", nullptr},
      // Hosts: trailing dots, stars, dots.
      {"example.com.", "example.com", "", "example.com", "", "", "sp"},
      {"example.com..", nullptr},
      {"[*.].example.com", nullptr},
      {"[*.]a*b.com", "*", "", "", "", "", "sdp"},
      {"a*b.com", nullptr},
      {"*.example.com", nullptr},
      {"http://%65xample.com", "http://example.com", "http", "example.com", "", "", "p"},
      {"http://exa mple.com", nullptr},
      // Schemes other than http and https need a registration.
      {"ftp://example.com", nullptr},
      {"ostrel-extension://abc/", nullptr},
      {"://example.com", "example.com", "", "example.com", "", "", "sp"},
      // Incomplete text.
      {"", nullptr},
      {"http://", nullptr},
      {"http://:80", nullptr},
      // File patterns.
      {"file:///tmp/x", "file:///tmp/x", "file", "", "", "/tmp/x", ""},
      {"FILE:///tmp/x", "file:///tmp/x", "file", "", "", "/tmp/x", ""},
      {"file:///*", "file:///*", "file", "", "", "", "f"},
      {"file:///a/b/../c/./d", "file:///a/c/d", "file", "", "", "/a/c/d", ""},
      {"file:///C:/x", "file:///C:/x", "file", "", "", "/C:/x", ""},
      {"file:///", nullptr},
      {"file://host/x", nullptr},
      {"file:///tmp/*x", nullptr},
      {"file:///tmp:80/x", "file:///tmp:80/x", "file", "", "", "/tmp:80/x", ""},
      {"file://:80/x", nullptr},
      // Bytes that are not UTF-8 never crash; hosts refuse them.
      {"http://\xff\xfe.com", nullptr},
      {"\xc3(", nullptr},
  };
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ContentSettingsPattern pattern = ContentSettingsPattern::FromString(c.text);
    // This branch has to come before the field checks and skip them, because scheme, host, port,
    // path and flags are null in these rows.
    if (!c.printed) {
      EXPECT_FALSE(pattern.IsValid()) << pattern.ToString();
      EXPECT_EQ(pattern.ToString(), "");
      continue;
    }
    // A fatal check: the parts of an invalid pattern say nothing useful, so the test ends here and
    // later rows do not run.
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_EQ(pattern.ToString(), c.printed);
    EXPECT_EQ(pattern.parts().scheme, c.scheme);
    EXPECT_EQ(pattern.parts().host, c.host);
    EXPECT_EQ(pattern.parts().port, c.port);
    EXPECT_EQ(pattern.parts().path, c.path);
    EXPECT_EQ(Flags(pattern.parts()), c.flags);
    // The printed form names the same pattern and prints the same.
    ContentSettingsPattern again = ContentSettingsPattern::FromString(c.printed);
    // Identity holds even where printing dropped the path, since paths are compared just between
    // file patterns.
    EXPECT_EQ(again.Compare(pattern), ContentSettingsPattern::IDENTICAL);
    EXPECT_EQ(again.ToString(), c.printed);
  }
}

// Covers the builder and its Validate step, then the three special states of a pattern: the full
// wildcard, the default-constructed one, and parts that have been moved from.
TEST(ContentSettingsPatternTest, BuilderRules) {
  // Invalid() is sticky; a failed build leaves nothing valid behind.
  auto builder = ContentSettingsPattern::CreateBuilder();
  // Scheme, domain and port are all set as a valid pattern needs them, so Invalid() is the one
  // reason for the build to fail.
  builder->WithSchemeWildcard()->WithDomainWildcard()->WithPortWildcard()->Invalid();
  // Setting a part again after Invalid() does not bring the builder back to a valid state.
  EXPECT_FALSE(builder->WithPortWildcard()->Build().IsValid());

  // A wildcard flag with a value is refused.
  PatternParts parts;
  // The flag and the text "http" contradict each other: the scheme cannot be both open and fixed.
  parts.is_scheme_wildcard = true;
  parts.scheme = "http";
  parts.has_domain_wildcard = true;
  parts.is_port_wildcard = true;
  EXPECT_FALSE(ContentSettingsPattern::Builder::Validate(parts));
  // Clearing the text is the only change before the second call, which shows that the pair of flag
  // and value caused the refusal. The path flag stays unset, and Validate accepts that.
  parts.scheme.clear();
  EXPECT_TRUE(ContentSettingsPattern::Builder::Validate(parts));

  // The wildcard pattern (path wildcard too) prints and compares like "*".
  ContentSettingsPattern wildcard = ContentSettingsPattern::Wildcard();
  EXPECT_EQ(wildcard.ToString(), "*");
  EXPECT_EQ(wildcard.Compare(ContentSettingsPattern::FromString("*")),
            ContentSettingsPattern::IDENTICAL);
  // The two wildcards differ in the path flag and yet compare as identical above, so code that
  // needs to know whether a pattern is the wildcard should compare patterns rather than parts.
  EXPECT_EQ(Flags(wildcard.parts()), "sdpf");
  EXPECT_EQ(Flags(ContentSettingsPattern::FromString("*").parts()), "sdp");

  // The default pattern is invalid and empty.
  ContentSettingsPattern none;
  // A default pattern matches nothing, which makes it usable as a "no pattern" value that can
  // still be queried.
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(none.Matches(GURL("http://example.com/")));
  EXPECT_EQ(none.ToString(), "");

  // Moved-from parts are empty.
  PatternParts source;
  // The check on the source is stricter than std::string itself, which promises just a valid but
  // unspecified value after a move.
  source.host = "example.com";
  PatternParts moved(std::move(source));
  EXPECT_EQ(moved.host, "example.com");
  EXPECT_TRUE(source.host.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(ContentSettingsPatternTest, MatchesUrls) {
  const struct {
    const char* pattern;
    const char* url;
    bool matches;
  } kCases[] = {
      {"*", "http://example.com/", true},
      {"*", "file:///tmp/x", true},
      {"[*.]example.com", "http://sub.example.com:81/a", true},
      {"[*.]example.com", "https://example.com/", true},
      {"[*.]example.com", "http://badexample.com/", false},
      {"example.com", "http://sub.example.com/", false},
      {"example.com", "http://example.com./", true},
      {"http://example.com:80/page", "http://example.com/other", true},
      {"http://example.com:80", "http://example.com:8080/", false},
      {"http://example.com:0080", "http://example.com/", false},
      {"https://example.com:443", "https://example.com/", true},
      {"https://example.com:443", "http://example.com:443/", false},
      {"https://[::1]:8443", "https://[::1]:8443/", true},
      {"https://[::1]:8443", "https://[::2]:8443/", false},
      {"file:///tmp/x", "file:///tmp/x", true},
      {"file:///tmp/x", "file:///tmp/y", false},
      {"file:///tmp/x", "file://host/tmp/x", true},
      {"file:///*", "file:///anything", true},
      {"file:///*", "http://example.com/", false},
      {"[*.]example.com", "filesystem:http://sub.example.com/temporary/x", true},
      {"ftp://example.com", "ftp://example.com/", false},
      {"[*.]example.com", "not a url", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.url);
    EXPECT_EQ(ContentSettingsPattern::FromString(c.pattern).Matches(GURL(c.url)),
              c.matches);
  }
}

TEST(ContentSettingsPatternTest, PatternsFromUrls) {
  const struct {
    const char* url;
    const char* from_url;    // nullptr: invalid
    const char* from_exact;  // nullptr: invalid
  } kCases[] = {
      {"http://sub.example.com/x", "[*.]sub.example.com", "http://sub.example.com:80"},
      {"https://example.com/", "https://[*.]example.com:443", "https://example.com:443"},
      {"https://example.com:8443/", "https://[*.]example.com:8443",
       "https://example.com:8443"},
      {"http://192.168.1.1:81/", "http://192.168.1.1:81", "http://192.168.1.1:81"},
      {"http://[::1]/", "http://[::1]", "http://[::1]:80"},
      {"file:///tmp/x", "file:///tmp/x", "file:///tmp/x"},
      {"ftp://example.com/", nullptr, nullptr},
      {"data:,x", nullptr, nullptr},
      {"filesystem:https://example.com/temporary/y", "https://[*.]example.com:443",
       "https://example.com:443"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    ContentSettingsPattern site = ContentSettingsPattern::FromURL(GURL(c.url));
    ContentSettingsPattern exact = ContentSettingsPattern::FromUrlExact(GURL(c.url));
    // Validity is compared in both directions, so a URL that wrongly yields a pattern fails here
    // even though its null expectation skips the text check below.
    EXPECT_EQ(site.IsValid(), c.from_url != nullptr);
    EXPECT_EQ(exact.IsValid(), c.from_exact != nullptr);
    if (c.from_url) {
      EXPECT_EQ(site.ToString(), c.from_url);
      // Whatever was widened or filled in, the pattern has to match the URL it came from.
      EXPECT_TRUE(site.Matches(GURL(c.url)));
    }
    if (c.from_exact) {
      EXPECT_EQ(exact.ToString(), c.from_exact);
      EXPECT_TRUE(exact.Matches(GURL(c.url)));
    }
  }
}

// The derived patterns drop scheme and port. For "a.b.example.co.uk" the registrable domain is
// "example.co.uk", since "co.uk" is a public suffix, and the result covers its subdomains; the
// host pattern keeps the full host.
TEST(ContentSettingsPatternTest, DerivedPatterns) {
  ContentSettingsPattern p = ContentSettingsPattern::FromString("https://a.b.example.co.uk:8443");
  EXPECT_EQ(p.ToRegistrableDomainPattern().ToString(), "[*.]example.co.uk");
  EXPECT_EQ(p.ToHostPattern().ToString(), "a.b.example.co.uk");
  // ToHostPattern keeps a domain wildcard that was there and adds none of its own.
  EXPECT_EQ(ContentSettingsPattern::FromString("[*.]a.example.com").ToHostPattern().ToString(),
            "[*.]a.example.com");
  // "localhost" has no registrable domain, so there is nothing to widen to and the result is
  // invalid.
  EXPECT_FALSE(ContentSettingsPattern::FromString("http://localhost:1")
                   .ToRegistrableDomainPattern()
                   .IsValid());
  // "*" has no host to keep, so it has no host pattern either.
  EXPECT_FALSE(ContentSettingsPattern::FromString("*").ToHostPattern().IsValid());

  EXPECT_TRUE(ContentSettingsPattern::FromString("[*.]a.com").HasDomainWildcard());
  // The domain flag of "*" is set, but HasDomainWildcard also asks for a host that the wildcard
  // applies to. A pattern without one is reported by CoversAllHosts instead.
  EXPECT_FALSE(ContentSettingsPattern::FromString("*").HasDomainWildcard());
  EXPECT_TRUE(ContentSettingsPattern::FromString("*").CoversAllHosts());
  // A fixed scheme, host and port make a single origin; the extra path does not change that.
  EXPECT_TRUE(ContentSettingsPattern::FromString("http://a.com:80/x").IsSingleOrigin());
  EXPECT_TRUE(ContentSettingsPattern::FromString("http://a.com:80/x").HasPath());
  // Without a port in the text the port is a wildcard, so this pattern spans several origins.
  EXPECT_FALSE(ContentSettingsPattern::FromString("http://a.com").IsSingleOrigin());
}

// An open scheme has index 0 and a scheme that is not in the list has index 1, so these two cases
// stay distinct.
TEST(ContentSettingsPatternTest, SchemeIndex) {
  const struct {
    const char* pattern;
    int index;
  } kCases[] = {
      {"*", 0}, {"example.com", 0}, {"http://a.com", 2}, {"https://a.com", 3},
      {"file:///x", 4},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(ContentSettingsPattern::FromString(c.pattern).SchemeIndex(), c.index) << c.pattern;

  const struct {
    const char* scheme;
    int index;
  } kSchemes[] = {{"ostrel-extension", 5}, {"ostrel-search", 6}, {"ostrel", 7},
                  {"ostrel-untrusted", 8}, {"devtools", 9},        {"other", 1},
                  {"wildcard", 1},         {"ftp", 1}};
  for (const auto& c : kSchemes) {
    // The pattern is built straight from parts because FromString refuses schemes such as
    // "devtools" or "other", which would leave nothing to look up.
    PatternParts parts;
    parts.scheme = c.scheme;
    EXPECT_EQ(ContentSettingsPattern(parts, true).SchemeIndex(), c.index) << c.scheme;
  }
}

// Registration decides whether FromString accepts a scheme beyond the built-in ones. The same text
// is parsed while the scheme is registered and again after the list has been emptied.
TEST(ContentSettingsPatternTest, HostOnlySchemes) {
  // Static storage keeps the array and its strings alive for longer than the registration lasts.
  static const char* const kSchemes[] = {"ostrel-extension"};
  ContentSettingsPattern::RegisterHostOnlySchemes(kSchemes, 1);
  EXPECT_TRUE(ContentSettingsPattern::IsHostOnlyScheme("ostrel-extension"));
  // The lookup is case-sensitive and expects the scheme in lower case.
  EXPECT_FALSE(ContentSettingsPattern::IsHostOnlyScheme("Ostrel-Extension"));

  ContentSettingsPattern p = ContentSettingsPattern::FromString("ostrel-extension://abc/");
  ASSERT_TRUE(p.IsValid());
  EXPECT_EQ(p.ToString(), "ostrel-extension://abc/");
  // The host alone decides here: port 99 and the path "/page" are ignored, whereas one changed
  // letter in the host breaks the match.
  EXPECT_TRUE(p.Matches(GURL("ostrel-extension://abc:99/page")));
  EXPECT_FALSE(p.Matches(GURL("ostrel-extension://abd/")));
  // The printed form ends in a slash whether or not the text had one, so both spellings print
  // alike.
  EXPECT_EQ(ContentSettingsPattern::FromString("ostrel-extension://abc").ToString(),
            "ostrel-extension://abc/");
  // Neither a domain wildcard nor a port.
  EXPECT_FALSE(ContentSettingsPattern::FromString("ostrel-extension://*").IsValid());
  EXPECT_FALSE(ContentSettingsPattern::FromString("ostrel-extension://[*.]abc").IsValid());
  EXPECT_FALSE(ContentSettingsPattern::FromString("ostrel-extension://abc:1/").IsValid());

  // An empty registration replaces the earlier one instead of adding to it. Without this call the
  // scheme would stay accepted for tests that run later in the same process.
  ContentSettingsPattern::RegisterHostOnlySchemes(nullptr, 0);
  EXPECT_FALSE(ContentSettingsPattern::FromString("ostrel-extension://abc/").IsValid());
}

// Each row gives the relation of a to b. Besides containment, a relation carries a sign that puts
// unrelated patterns in a fixed order, which the comparison operators use.
TEST(ContentSettingsPatternTest, CompareGivesContainmentAndOrder) {
  const struct {
    const char* a;
    const char* b;
    Relation relation;
  } kCases[] = {
      {"*", "*", ContentSettingsPattern::IDENTICAL},
      {"example.com", "https://example.com", ContentSettingsPattern::BROADER},
      {"http://example.com", "https://example.com", ContentSettingsPattern::DISJOINT_BEFORE},
      {"b.com", "a.com", ContentSettingsPattern::DISJOINT_BEFORE},
      {"a.com", "com", ContentSettingsPattern::DISJOINT_BEFORE},
      {"[*.]example.com", "sub.example.com", ContentSettingsPattern::BROADER},
      {"sub.example.com", "[*.]example.com", ContentSettingsPattern::NARROWER},
      {"[*.]example.com", "[*.]sub.example.com", ContentSettingsPattern::BROADER},
      {"[*.]example.com", "[*.]example.com", ContentSettingsPattern::IDENTICAL},
      {"[*.]a.com", "b.com", ContentSettingsPattern::DISJOINT_AFTER},
      {"*", "[*.]example.com", ContentSettingsPattern::BROADER},
      {"example.com:80", "example.com", ContentSettingsPattern::NARROWER},
      {"example.com:80", "example.com:443", ContentSettingsPattern::DISJOINT_AFTER},
      // Host decides before port, port before scheme.
      {"http://a.com:80", "https://b.com:443", ContentSettingsPattern::DISJOINT_AFTER},
      {"https://a.com", "a.com:80", ContentSettingsPattern::BROADER},
      // Paths count only between file patterns.
      {"http://a.com:80/x", "http://a.com:80/y", ContentSettingsPattern::IDENTICAL},
      {"file:///a", "file:///b", ContentSettingsPattern::DISJOINT_BEFORE},
      {"file:///*", "file:///b", ContentSettingsPattern::BROADER},
      {"", "http://a.com", ContentSettingsPattern::DISJOINT_BEFORE},
      {"", "ftp://x", ContentSettingsPattern::IDENTICAL},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    ContentSettingsPattern a = ContentSettingsPattern::FromString(c.a);
    ContentSettingsPattern b = ContentSettingsPattern::FromString(c.b);
    EXPECT_EQ(a.Compare(b), c.relation);
    // Swapping the operands must negate the value, so the enumerators have to stay in pairs of
    // opposite sign around IDENTICAL, which is zero.
    EXPECT_EQ(b.Compare(a), static_cast<Relation>(-c.relation));
    EXPECT_EQ(a == b, c.relation == ContentSettingsPattern::IDENTICAL);
    EXPECT_EQ(a < b, c.relation < 0);
    EXPECT_EQ(a > b, c.relation > 0);
  }
}

// A sort compares just some of the pairs and trusts the order to be transitive. Checking each pair
// afterwards exposes a cycle such as a < b < c < a, which could pass the row-by-row test above.
TEST(ContentSettingsPatternTest, OrderIsTotalOverManyPatterns) {
  const char* const kTexts[] = {
      "*", "[*.]com", "[*.]example.com", "example.com", "a.example.com",
      "http://example.com:80", "https://example.com:443", "example.com:8080",
      "[*.]b.example.com", "b.com", "[*.]", "https://[::1]:1", "http://[::1]",
      "file:///a", "file:///b", "file:///*", "10.0.0.1", "", "nonsense:::"};
  std::vector<ContentSettingsPattern> patterns;
  for (const char* t : kTexts)
    patterns.push_back(ContentSettingsPattern::FromString(t));
  // std::sort uses operator<, which has to be a strict weak ordering; with anything less its
  // behaviour is undefined.
  std::sort(patterns.begin(), patterns.end());
  for (size_t i = 0; i < patterns.size(); ++i) {
    for (size_t j = i + 1; j < patterns.size(); ++j) {
      SCOPED_TRACE(patterns[i].ToString() + " / " + patterns[j].ToString());
      // Zero is allowed because the list holds equal patterns: "*" and "[*.]" are two spellings of
      // one pattern.
      EXPECT_LE(patterns[i].Compare(patterns[j]), 0);
      EXPECT_GE(patterns[j].Compare(patterns[i]), 0);
    }
  }
  // Invalid patterns come first.
  EXPECT_FALSE(patterns[0].IsValid());
}

// Hosts are compared label by label from the right. "x.example.com" and "example.com" agree on
// "com" and "example", and the longer one then sorts higher. In "example.com." the last label is
// empty and sorts below "com", which gives -1.
TEST(ContentSettingsPatternTest, HostHelpers) {
  const struct {
    const char* a;
    const char* b;
    int by_labels;
    bool a_within_b;
  } kCases[] = {
      {"a.com", "com", 1, true},          {"com", "a.com", -1, false},
      {"b.com", "a.com", 1, false},       {"a.com", "a.com", 0, true},
      {"badexample.com", "example.com", -1, false},
      {"x.example.com", "example.com", 1, true},
      {"example.com.", "example.com", -1, false},
      {"", "", 0, true},                  {"a.com", "", 1, true},
      {"A.com", "a.com", -1, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(content_settings::CompareHostsByLabels(c.a, c.b), c.by_labels);
    // The suffix must begin at a dot, so "badexample.com" is not within "example.com". An empty
    // second host contains any host in the table, including the empty one.
    EXPECT_EQ(content_settings::IsSubdomainOrSame(c.a, c.b), c.a_within_b);
  }
  EXPECT_EQ(content_settings::DefaultPortForScheme("http"), "80");
  EXPECT_EQ(content_settings::DefaultPortForScheme("https"), "443");
  // Scheme names are expected in lower case, and a scheme without a known default port gives an
  // empty string rather than an error.
  EXPECT_EQ(content_settings::DefaultPortForScheme("HTTP"), "");
}

}  // namespace
