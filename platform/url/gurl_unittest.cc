#include "url/gurl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unordered_set>

#include "base/dcheck_is_on.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace {

struct ParseCase {
  const char* input;
  const char* spec;  // nullptr: invalid
};

void ExpectParses(const ParseCase& c) {
  SCOPED_TRACE(c.input);
  const GURL url(c.input);
  if (!c.spec) {
    EXPECT_FALSE(url.is_valid()) << url.possibly_invalid_spec();
    EXPECT_EQ(url.possibly_invalid_spec(), c.input);
    return;
  }
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ(url.spec(), c.spec);
  // Canonical text parses to itself.
  EXPECT_EQ(GURL(url.spec()).spec(), url.spec());
}

TEST(GURLTest, SchemesAndAuthorities) {
  const ParseCase cases[] = {
      {"http://a.test", "http://a.test/"},
      {"HTTP://A.Test/Path", "http://a.test/Path"},
      {"  http://a.test/\t\n x\r ", "http://a.test/%20x"},
      {"http:a.test", "http://a.test/"},
      {"http:\\\\a.test\\b", "http://a.test/b"},
      {"https:////a.test", "https://a.test/"},
      {"http://ex%41mple.test/", "http://example.test/"},
      {"http://a.test./", "http://a.test./"},
      {"http://xn--9ca.test/", "http://xn--9ca.test/"},
      {"http://us er:p@ss@a.test/", "http://us%20er:p%40ss@a.test/"},
      {"http://user@a.test/", "http://user@a.test/"},
      {"http://:pw@a.test/", "http://:pw@a.test/"},
      {"http://@a.test/", "http://a.test/"},
      {"http://:@a.test/", "http://a.test/"},
      // Hosts that cannot be canonicalised.
      {"http://", nullptr},
      {"http:///x", "http://x/"},
      {"http://user@/x", nullptr},
      {"http://:80/", nullptr},
      {"http://a b/", nullptr},
      {"http://a%20b/", nullptr},
      {"http://a<b/", nullptr},
      {"http://a^b/", nullptr},
      {"http://a%zzb/", nullptr},
      {"http://a%00b/", nullptr},
      {"http://\xC3\xA9.test/", nullptr},
      {"http://%C3%A9.test/", nullptr},
      // No scheme, or a malformed one.
      {"", nullptr},
      {"a.test", nullptr},
      {"//a.test/", nullptr},
      {"1http://a/", nullptr},
      {":foo", nullptr},
      {"ht tp://a/", nullptr},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);
}

TEST(GURLTest, Ports) {
  const ParseCase cases[] = {
      {"http://a.test:80/", "http://a.test/"},
      {"http://a.test:0080/", "http://a.test/"},
      {"https://a.test:443/", "https://a.test/"},
      {"ws://a.test:80/", "ws://a.test/"},
      {"wss://a.test:443/", "wss://a.test/"},
      {"ftp://a.test:21/", "ftp://a.test/"},
      {"https://a.test:80/", "https://a.test:80/"},
      {"http://a.test:0/", "http://a.test:0/"},
      {"http://a.test:65535/", "http://a.test:65535/"},
      {"http://a.test:/", "http://a.test/"},
      {"foo://a.test:80/", "foo://a.test:80/"},
      {"http://a.test:65536/", nullptr},
      {"http://a.test:99999999999999999999/", nullptr},
      {"http://a.test:8x/", nullptr},
      {"http://a.test:-1/", nullptr},
      {"http://a.test:1:2/", nullptr},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);

  struct {
    const char* url;
    int int_port;
    int effective_port;
  } const ports[] = {
      {"http://a.test/", url::PORT_UNSPECIFIED, 80},
      {"https://a.test/", url::PORT_UNSPECIFIED, 443},
      {"https://a.test:8443/", 8443, 8443},
      {"http://a.test:0/", 0, 0},
      {"ftp://a.test/", url::PORT_UNSPECIFIED, 21},
      {"file:///x", url::PORT_UNSPECIFIED, url::PORT_UNSPECIFIED},
      {"foo://h/", url::PORT_UNSPECIFIED, url::PORT_UNSPECIFIED},
      {"foo://h:7/", 7, 7},
      {"not a url", url::PORT_UNSPECIFIED, url::PORT_UNSPECIFIED},
  };
  for (const auto& p : ports) {
    const GURL url(p.url);
    EXPECT_EQ(url.IntPort(), p.int_port) << p.url;
    EXPECT_EQ(url.EffectiveIntPort(), p.effective_port) << p.url;
  }
}

TEST(GURLTest, IPv4Hosts) {
  const ParseCase cases[] = {
      {"http://192.168.0.1/", "http://192.168.0.1/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://0X7F.0.0.1/", "http://127.0.0.1/"},
      {"http://2130706433/", "http://127.0.0.1/"},
      {"http://0177.0.0.1/", "http://127.0.0.1/"},
      {"http://127.1/", "http://127.0.0.1/"},
      {"http://127.0.1/", "http://127.0.0.1/"},
      {"http://1.2.3.4./", "http://1.2.3.4/"},
      {"http://4294967295/", "http://255.255.255.255/"},
      {"http://0x/", "http://0.0.0.0/"},
      {"http://00000000000000000001/", "http://0.0.0.1/"},
      {"http://%31%32%37.0.0.1/", "http://127.0.0.1/"},
      {"http://1.a/", "http://1.a/"},
      {"http://0xg/", "http://0xg/"},
      {"http://256.0.0.1/", nullptr},
      {"http://1.2.3.256/", nullptr},
      {"http://1.2.65536/", nullptr},
      {"http://1.2.3.4.5/", nullptr},
      {"http://4294967296/", nullptr},
      {"http://1.2.3.09/", nullptr},
      {"http://a.1/", nullptr},
      {"http://1..2/", nullptr},
      {"http://99999999999999999999999/", nullptr},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);
}

TEST(GURLTest, IPv6Hosts) {
  const ParseCase cases[] = {
      {"http://[::1]/", "http://[::1]/"},
      {"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/"},
      {"http://[2001:DB8::0:1]:8080/", "http://[2001:db8::1]:8080/"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
      {"http://[1:0:0:2:0:0:3:4]/", "http://[1::2:0:0:3:4]/"},
      {"http://[1:2:3:4:5:6:7::]/", "http://[1:2:3:4:5:6:7:0]/"},
      {"http://[::]/", "http://[::]/"},
      {"http://[::ffff:1.2.3.4]/", "http://[::ffff:102:304]/"},
      {"http://[0001:02:003:0004::]/", "http://[1:2:3:4::]/"},
      {"http://[%3A%3A1]/", nullptr},
      {"http://[::1/", nullptr},
      {"http://::1]/", nullptr},
      {"http://[::1::2]/", nullptr},
      {"http://[1:2:3:4:5:6:7:8:9]/", nullptr},
      {"http://[1:2:3:4:5:6:7]/", nullptr},
      {"http://[12345::]/", nullptr},
      {"http://[:1]/", nullptr},
      {"http://[1:]/", nullptr},
      {"http://[::1.2.3.04]/", nullptr},
      {"http://[::1.2.3]/", nullptr},
      {"http://[::1.2.3.4.5]/", nullptr},
      {"http://[1:2:3:4:5:6:7:1.2.3.4]/", nullptr},
      {"http://[::g]/", nullptr},
      {"http://[]/", nullptr},
      {"http://[::1]x/", nullptr},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);
}

TEST(GURLTest, PathsQueriesAndRefs) {
  const ParseCase cases[] = {
      {"http://a/b/c/../d", "http://a/b/d"},
      {"http://a/b/./c", "http://a/b/c"},
      {"http://a/b/%2e%2E/c", "http://a/c"},
      {"http://a/b/.%2e/c", "http://a/c"},
      {"http://a/../../x", "http://a/x"},
      {"http://a/..", "http://a/"},
      {"http://a/b/..", "http://a/"},
      {"http://a/b/c/..", "http://a/b/"},
      {"http://a/b/.", "http://a/b/"},
      {"http://a/%2e", "http://a/"},
      {"http://a/...", "http://a/..."},
      {"http://a//b", "http://a//b"},
      {"http://a/b c", "http://a/b%20c"},
      {"http://a/\xC3\xA9", "http://a/%C3%A9"},
      {"http://a/%zz%4", "http://a/%zz%4"},
      {"http://a/%41", "http://a/%41"},
      {"http://a/{}`\"<>", "http://a/%7B%7D%60%22%3C%3E"},
      {"http://a/b^c", "http://a/b%5Ec"},
      {"http://a/^?^#^", "http://a/%5E?^#^"},
      {"foo://h/^", "foo://h/%5E"},
      {"foo:/^", "foo:/%5E"},
      {"http://u^:p^@a/", "http://u%5E:p%5E@a/"},
      {"http://a/b\\c", "http://a/b/c"},
      {"http://a/\x01\x7F", "http://a/%01%7F"},
      {"http://a/b?c d'e\"#f g`", "http://a/b?c%20d%27e%22#f%20g%60"},
      {"http://a/?#", "http://a/?#"},
      {"http://a?q", "http://a/?q"},
      {"http://a#r?s", "http://a/#r?s"},
      {"foo://h/?c d'e", "foo://h/?c%20d'e"},
      {"http://a/b?q#r#s", "http://a/b?q#r#s"},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);
}

TEST(GURLTest, FileUrls) {
  const ParseCase cases[] = {
      {"file:///C:/x", "file:///C:/x"},
      {"file:///C|/x", "file:///C:/x"},
      {"file:c:\\x", "file:///c:/x"},
      {"file://C:/x", "file:///C:/x"},
      {"file://localhost/etc", "file:///etc"},
      {"file://LOCALHOST/etc", "file:///etc"},
      {"file://Server/share/a", "file://server/share/a"},
      {"file://server/C:/x", "file:///C:/x"},
      {"file:/x", "file:///x"},
      {"file:x", "file:///x"},
      {"file:", "file:///"},
      {"file:?q", "file:///?q"},
      {"file:////x", "file:////x"},
      {"file:///C:/../..", "file:///C:/"},
      {"file:///a/../..", "file:///"},
      {"file://127.1/x", "file://127.0.0.1/x"},
      {"file://host:80/", nullptr},
      {"file://u@host/", nullptr},
      {"file://a b/", nullptr},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);
  EXPECT_FALSE(GURL("file:///x").has_host());
  EXPECT_EQ(GURL("file://server/x").host(), "server");
}

TEST(GURLTest, NonSpecialSchemes) {
  const ParseCase cases[] = {
      {"data:text/plain,a b", "data:text/plain,a b"},
      {"data:,\x01\xFF#f", "data:,%01%FF#f"},
      // An opaque path keeps '^' and its spaces, except the one right before
      // a query or fragment, which would be lost once those are removed.
      {"data:a^b", "data:a^b"},
      {"data:a ?q", "data:a%20?q"},
      {"data:a #f", "data:a%20#f"},
      {"data:a  ?q", "data:a %20?q"},
      {"data:a b?q", "data:a b?q"},
      {"data:a ? q #f", "data:a%20?%20q%20#f"},
      {"data:a", "data:a"},
      {"about:blank", "about:blank"},
      {"about:", "about:"},
      {"Blob:https://a.test/uuid", "blob:https://a.test/uuid"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"mailto:A@B.test", "mailto:A@B.test"},
      {"foo://Host:99/a/../b", "foo://Host:99/b"},
      {"foo://", "foo://"},
      {"foo:///x", "foo:///x"},
      {"foo://h", "foo://h"},
      {"foo://h\x01/x", "foo://h%01/x"},
      {"foo://%41/", "foo://%41/"},
      {"foo://[::1]:8/", "foo://[::1]:8/"},
      {"foo:/a/./b", "foo:/a/b"},
      {"foo:/a\\..\\b", "foo:/a\\..\\b"},
      {"foo:/.//b", "foo:/.//b"},
      {"foo:/a/..//b", "foo:/.//b"},
      {"foo://a b/", nullptr},
      {"foo://:8/", nullptr},
      {"foo://u@/", nullptr},
      {"foo://a/b", "foo://a/b"},
      {"foo://[::1/", nullptr},
  };
  for (const ParseCase& c : cases)
    ExpectParses(c);

  const GURL blank(url::kAboutBlankURL);
  EXPECT_TRUE(blank.IsAboutBlank());
  EXPECT_TRUE(GURL("about:blank?x#y").IsAboutBlank());
  EXPECT_FALSE(GURL("about:blankx").IsAboutBlank());
  EXPECT_TRUE(GURL(url::kAboutSrcdocURL).IsAboutSrcdoc());
  EXPECT_EQ(blank.path(), "blank");
  EXPECT_FALSE(blank.has_host());
  EXPECT_FALSE(blank.IsStandard());
}

TEST(GURLTest, FileSystemUrlsCarryAnInnerUrl) {
  const GURL url("filesystem:HTTP://A.test:8080/temporary/x/../y?q#r");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ(url.spec(), "filesystem:http://a.test:8080/temporary/y?q#r");
  ASSERT_NE(url.inner_url(), nullptr);
  EXPECT_EQ(url.inner_url()->spec(), "http://a.test:8080/temporary/");
  EXPECT_EQ(url.path(), "/y");
  EXPECT_EQ(url.query(), "q");
  EXPECT_EQ(url.ref(), "r");
  EXPECT_TRUE(url.SchemeIsFileSystem());
  EXPECT_EQ(GURL(url.spec()), url);

  const GURL copy = url;
  ASSERT_NE(copy.inner_url(), nullptr);
  EXPECT_NE(copy.inner_url(), url.inner_url());
  EXPECT_EQ(*copy.inner_url(), *url.inner_url());

  EXPECT_EQ(GURL("filesystem:http://a.test/temporary").spec(),
            "filesystem:http://a.test/temporary/");
  EXPECT_EQ(GURL("filesystem:file:///persistent/f").inner_url()->spec(),
            "file:///persistent/");
  for (const char* bad : {"filesystem:http://a.test", "filesystem:http://a.test/",
                          "filesystem:data:x", "filesystem:foo://h/t/x", "filesystem:",
                          "filesystem:filesystem:http://a.test/t/x"}) {
    EXPECT_FALSE(GURL(bad).is_valid()) << bad;
  }
  EXPECT_EQ(GURL("http://a.test/").inner_url(), nullptr);
}

TEST(GURLTest, Components) {
  const GURL url("https://us%65r:pa ss@Host.Test:8443/p/a?q=1#frag");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.username(), "us%65r");
  EXPECT_EQ(url.password(), "pa%20ss");
  EXPECT_EQ(url.host(), "host.test");
  EXPECT_EQ(url.port(), "8443");
  EXPECT_EQ(url.path(), "/p/a");
  EXPECT_EQ(url.query(), "q=1");
  EXPECT_EQ(url.ref(), "frag");
  EXPECT_TRUE(url.has_username() && url.has_password() && url.has_host() && url.has_port() &&
              url.has_path() && url.has_query() && url.has_ref());

  const GURL bare("http://a.test/");
  EXPECT_FALSE(bare.has_username() || bare.has_password() || bare.has_port() ||
               bare.has_query() || bare.has_ref());
  const GURL empty_parts("http://a.test/?#");
  EXPECT_TRUE(empty_parts.has_query());
  EXPECT_TRUE(empty_parts.has_ref());
  EXPECT_EQ(empty_parts.query(), "");

  const GURL invalid("http://a b/");
  EXPECT_FALSE(invalid.is_empty());
  EXPECT_FALSE(invalid.has_scheme());
  EXPECT_EQ(invalid.host(), "");
  EXPECT_FALSE(invalid.SchemeIs("http"));
  EXPECT_TRUE(GURL().is_empty());
  EXPECT_EQ(GURL().spec(), "");
}

TEST(GURLTest, SchemePredicates) {
  struct {
    const char* url;
    bool http_or_https, ws_or_wss, cryptographic, standard;
  } const cases[] = {
      {"http://a/", true, false, false, true},
      {"https://a/", true, false, true, true},
      {"ws://a/", false, true, false, true},
      {"wss://a/", false, true, true, true},
      {"ftp://a/", false, false, false, true},
      {"file:///", false, false, false, true},
      {"data:,x", false, false, false, false},
      {"https://a b/", false, false, false, false},
  };
  for (const auto& c : cases) {
    const GURL url(c.url);
    EXPECT_EQ(url.SchemeIsHTTPOrHTTPS(), c.http_or_https) << c.url;
    EXPECT_EQ(url.SchemeIsWSOrWSS(), c.ws_or_wss) << c.url;
    EXPECT_EQ(url.SchemeIsCryptographic(), c.cryptographic) << c.url;
    EXPECT_EQ(url.IsStandard(), c.standard) << c.url;
  }
  EXPECT_TRUE(GURL("HTTPS://a/").SchemeIs(url::kHttpsScheme));
  EXPECT_TRUE(GURL("file:///").SchemeIsFile());
  EXPECT_TRUE(GURL("blob:null/x").SchemeIsBlob());
}

TEST(GURLTest, HostPredicates) {
  struct {
    const char* url;
    bool is_ip;
    const char* no_brackets;
  } const cases[] = {
      {"http://1.2.3.4/", true, "1.2.3.4"},
      {"http://[::1]/", true, "::1"},
      {"http://a.test/", false, "a.test"},
      {"http://1.a/", false, "1.a"},
      {"file://1.2.3.4/", true, "1.2.3.4"},
      {"foo://1.2.3.4/", false, "1.2.3.4"},
      {"foo://[::1]/", true, "::1"},
      {"data:,1.2.3.4", false, ""},
  };
  for (const auto& c : cases) {
    const GURL url(c.url);
    EXPECT_EQ(url.HostIsIPAddress(), c.is_ip) << c.url;
    EXPECT_EQ(url.HostNoBrackets(), c.no_brackets) << c.url;
  }

  struct {
    const char* url;
    const char* domain;
    bool is;
  } const domains[] = {
      {"http://a.test/", "a.test", true},
      {"http://www.a.test/", "a.test", true},
      {"http://www.a.test./", "a.test", true},
      {"http://www.a.test/", "A.TEST", true},
      {"http://www.a.test/", ".a.test", true},
      {"http://a.test/", ".a.test", false},
      {"http://ba.test/", "a.test", false},
      {"http://a.test/", "www.a.test", false},
      {"http://a.test/", "", false},
      {"http://a.test./", "a.test.", true},
      {"http://a.test/", "a.test.", false},
      {"data:,a.test", "a.test", false},
  };
  for (const auto& d : domains)
    EXPECT_EQ(GURL(d.url).DomainIs(d.domain), d.is) << d.url << " " << d.domain;
}

TEST(GURLTest, Resolve) {
  struct {
    const char* base;
    const char* relative;
    const char* result;  // nullptr: invalid
  } const cases[] = {
      {"http://a.test/b/c?q#r", "d", "http://a.test/b/d"},
      {"http://a.test/b/c", "../d", "http://a.test/d"},
      {"http://a.test/b/c", "../../../d", "http://a.test/d"},
      {"http://a.test/b/c", "./", "http://a.test/b/"},
      {"http://a.test/b/c", "/d", "http://a.test/d"},
      {"http://a.test/b/c", "\\d", "http://a.test/d"},
      {"http://a.test/b/c", "//e.test/f", "http://e.test/f"},
      {"http://a.test/b/c", "\\\\e.test", "http://e.test/"},
      {"https://a.test/b/c", "//e.test:443", "https://e.test/"},
      {"http://a.test/b/c?q#r", "?x", "http://a.test/b/c?x"},
      {"http://a.test/b/c?q#r", "#s", "http://a.test/b/c?q#s"},
      {"http://a.test/b/c?q#r", "", "http://a.test/b/c?q"},
      {"http://a.test/b/c", " \td ", "http://a.test/b/d"},
      {"http://a.test/b/c", "https://e.test/x", "https://e.test/x"},
      {"http://a.test/b/c", "http:d", "http://a.test/b/d"},
      {"http://a.test/b/c", "http:/d", "http://a.test/d"},
      {"http://a.test/b/c", "HTTP:http:d", "http://a.test/b/http:d"},
      {"https://a.test/b/c", "http:d", "http://d/"},
      {"http://a.test/b/c", "http://e.test", "http://e.test/"},
      {"http://u:p@a.test:81/b", "c", "http://u:p@a.test:81/c"},
      {"http://a.test/b", "data:,x", "data:,x"},
      {"http://a.test/b", "//", nullptr},
      {"http://a.test/b", "//a b/", nullptr},
      {"file:///C:/a/b", "c", "file:///C:/a/c"},
      {"file:///C:/a/b", "../../..", "file:///C:/"},
      {"file://server/a", "//other/b", "file://other/b"},
      // Against a file base, "file:" without two slashes is relative and
      // keeps the base's host; a reference starting with a drive letter
      // replaces the path (the drive letter then clears the host).
      {"file:///tmp/mock/path", "C|/foo/bar", "file:///C:/foo/bar"},
      {"file:///tmp/mock/path", "C|\\foo\\bar", "file:///C:/foo/bar"},
      {"file:///tmp/mock/path?q#r", "C|", "file:///C:"},
      {"file:///tmp/mock/path", "C|?x", "file:///C:?x"},
      {"file:///tmp/mock/path", "C|#f", "file:///C:#f"},
      {"file://host/tmp/mock/path", "c|/foo", "file:///c:/foo"},
      {"file://host/tmp/mock/path", "file:C:/foo", "file:///C:/foo"},
      {"file://host/tmp/mock/path", "FILE:C|", "file:///C:"},
      // Not a drive letter: a path segment.
      {"file:///tmp/mock/path", "C|a", "file:///tmp/mock/C|a"},
      {"file:///tmp/mock/path", "CD|/foo", "file:///tmp/mock/CD|/foo"},
      // A scheme "c", whatever the base.
      {"file:///tmp/mock/path", "C:/foo", "c:/foo"},
      {"file://host/tmp/mock/path?q#r", "file:test", "file://host/tmp/mock/test"},
      {"file://host/tmp/mock/path?q#r", "file:?x", "file://host/tmp/mock/path?x"},
      {"file://host/tmp/mock/path?q#r", "file:#f", "file://host/tmp/mock/path?q#f"},
      {"file://host/tmp/mock/path?q#r", "file:", "file://host/tmp/mock/path?q"},
      {"file://host/tmp/mock/path?q#r", "file:..", "file://host/tmp/"},
      {"file://host/tmp/mock/path", "File:/x", "file://host/x"},
      {"file://host/tmp/mock/path", "file:\\x", "file://host/x"},
      {"file://host/tmp/mock/path", "file://other/x", "file://other/x"},
      {"file://host/tmp/mock/path", "file:\\\\other\\x", "file://other/x"},
      {"file:///C:/a/b", "file:c", "file:///C:/a/c"},
      {"file:///C:/a/b", "D|/c", "file:///D:/c"},
      // Other bases take "file:" as absolute and drive letters as paths.
      {"http://a.test/b/c", "file:test", "file:///test"},
      {"http://a.test/b/c", "file:?x", "file:///?x"},
      {"http://a.test/b/c", "C|/foo", "http://a.test/b/C|/foo"},
      {"foo://h", "x", "foo://h/x"},
      {"foo://h/a/b", "c", "foo://h/a/c"},
      {"foo:/a/b", "c", "foo:/a/c"},
      {"foo:/a", ".//b", "foo:/.//b"},
      {"foo:/a\\b", "c", "foo:/c"},
      {"data:,x", "#f", "data:,x#f"},
      {"data:,x#g", "#f", "data:,x#f"},
      {"data:,x", "y", nullptr},
      {"data:,x", "?y", nullptr},
      {"filesystem:http://a.test/temporary/d/e", "f", "filesystem:http://a.test/temporary/d/f"},
      {"filesystem:http://a.test/temporary/d/e", "/f", "filesystem:http://a.test/temporary/f"},
      {"filesystem:http://a.test/temporary/d", ".", "filesystem:http://a.test/temporary/"},
      // Dot segments may not climb out of the storage type.
      {"filesystem:http://a.test/temporary/d", "..", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
    const GURL base(c.base);
    ASSERT_TRUE(base.is_valid());
    const GURL resolved = base.Resolve(c.relative);
    if (!c.result) {
      EXPECT_FALSE(resolved.is_valid()) << resolved.possibly_invalid_spec();
    } else {
      EXPECT_EQ(resolved.possibly_invalid_spec(), c.result);
      EXPECT_TRUE(resolved.is_valid());
    }
  }
  EXPECT_FALSE(GURL("not a url").Resolve("http://a.test/").is_valid());
}

TEST(GURLTest, DerivedUrls) {
  struct {
    const char* url;
    const char* empty_path;
    const char* without_ref;
  } const cases[] = {
      {"https://u@a.test:8443/b/c?q#r", "https://u@a.test:8443/", "https://u@a.test:8443/b/c?q"},
      {"http://a.test/", "http://a.test/", "http://a.test/"},
      {"http://a.test/#", "http://a.test/", "http://a.test/"},
      {"foo://h/x#r", "foo://h", "foo://h/x"},
      {"data:,x#r", "data:", "data:,x"},
      {"filesystem:http://a.test/t/x#r", "filesystem:http://a.test/t/",
       "filesystem:http://a.test/t/x"},
  };
  for (const auto& c : cases) {
    const GURL url(c.url);
    EXPECT_EQ(url.GetWithEmptyPath().spec(), c.empty_path) << c.url;
    EXPECT_EQ(url.GetWithoutRef().spec(), c.without_ref) << c.url;
  }
  EXPECT_FALSE(GURL("x").GetWithEmptyPath().is_valid());
  EXPECT_FALSE(GURL("x").GetWithoutRef().is_valid());
}

TEST(GURLTest, ComparisonHashingAndPrinting) {
  const GURL a("http://a.test/");
  const GURL a_again("HTTP://A.TEST:80");
  const GURL b("http://b.test/");
  EXPECT_EQ(a, a_again);
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_NE(a, GURL("http://a b/"));
  EXPECT_EQ(GURL("http://a b/"), GURL("http://a b/"));

  std::unordered_set<GURL> set = {a, a_again, b};
  EXPECT_EQ(set.size(), 2u);

  std::ostringstream out;
  out << a << "|" << GURL("not a url");
  EXPECT_EQ(out.str(), "http://a.test/|not a url");

  std::string json;
  a.WriteIntoTrace(strandel::TracedValue::CreateForJson(&json));
  EXPECT_EQ(json, "\"http://a.test/\"");

  GURL moved_from = b;
  GURL moved = std::move(moved_from);
  EXPECT_EQ(moved, b);
  EXPECT_EQ(moved.host_piece(), "b.test");
}

#if DCHECK_IS_ON()
TEST(GURLDeathTest, SpecOfInvalidUrl) {
  EXPECT_DEATH((void)GURL("http://a b/").spec(), "spec\\(\\) of the invalid URL");
}
#endif

}  // namespace
