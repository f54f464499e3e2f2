/*
 * Tests the text form of proxy servers in both directions, and which bypass rules are taken. Each
 * good proxy text is parsed, checked part by part and written back; each bad one must give an
 * invalid server.
 */
#include "net/base/proxy_string_util.h"

#include <string>

#include "gtest/gtest.h"
#include "net/proxy_resolution/proxy_bypass_rules.h"

namespace net {
namespace {

TEST(ProxyStringUtilTest, ServersAndTheirText) {
  const struct {
    const char* uri;
    ProxyServer::Scheme scheme;
    const char* host;
    uint16_t port;
    const char* written;  // the text written back, when it differs
  } cases[] = {
      {"direct://", ProxyServer::SCHEME_DIRECT, "", 0, nullptr},
      {"http://p.test:8080", ProxyServer::SCHEME_HTTP, "p.test", 8080, nullptr},
      {"http://p.test", ProxyServer::SCHEME_HTTP, "p.test", 80, "http://p.test:80"},
      {"socks4://10.0.0.1", ProxyServer::SCHEME_SOCKS4, "10.0.0.1", 1080, "socks4://10.0.0.1:1080"},
      {"socks5://s.test:1", ProxyServer::SCHEME_SOCKS5, "s.test", 1, nullptr},
      {"https://p.test:65535", ProxyServer::SCHEME_HTTPS, "p.test", 65535, nullptr},
      {"quic://[::1]", ProxyServer::SCHEME_QUIC, "::1", 443, "quic://[::1]:443"},
      {"https://[2001:db8::2]:444", ProxyServer::SCHEME_HTTPS, "2001:db8::2", 444, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const ProxyServer server = ProxyUriToProxyServer(c.uri);
    EXPECT_EQ(server.scheme(), c.scheme);
    // Brackets belong to the text only: "[::1]" is stored as "::1", and the writer puts them back.
    EXPECT_EQ(server.host_port_pair().host(), c.host);
    EXPECT_EQ(server.host_port_pair().port(), c.port);
    EXPECT_EQ(ProxyServerToProxyUri(server), c.written ? c.written : c.uri);
  }
  for (const char* bad : {"", "p.test:80", "ftp://p.test", "HTTP://p.test", "http://", "http://:80",
                          "http://p.test:0", "http://p.test:65536", "http://p.test:80x",
                          "http://p.test:", "http://a b", "http://p.test/path", "http://u@p.test",
                          "http://::1", "http://[]:80", "http://[::1", "http://[::g]",
                          "http://[::1]x", "direct://p.test"}) {
    EXPECT_FALSE(ProxyUriToProxyServer(bad).is_valid()) << bad;
  }
  EXPECT_EQ(ProxyServerToProxyUri(ProxyServer()), "");
}

TEST(ProxyBypassRulesTest, RulesStayAsGivenAndSeparatorsAreRefused) {
  ProxyBypassRules rules;
  for (const char* rule : {"*.example.com", "<local>", "192.168.0.0/16", "[::1]:80"})
    EXPECT_TRUE(rules.AddRuleFromString(rule)) << rule;
  // Besides the empty rule, the refused ones contain a space, comma, semicolon, tab or DEL.
  for (const char* bad : {"", "a b", "a,b", "a;b", "a\tb", "a\x7f"})
    EXPECT_FALSE(rules.AddRuleFromString(bad)) << bad;
  // The list holds the accepted rules in the order they were added, with their text unchanged, and
  // nothing from the refused ones.
  EXPECT_EQ(rules.ToStringVector(),
            (std::vector<std::string>{"*.example.com", "<local>", "192.168.0.0/16", "[::1]:80"}));
}

}  // namespace
}  // namespace net
