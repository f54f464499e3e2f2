/*
 * Converts a proxy server to its text and back, with one table of scheme names and default ports
 * serving both directions. Writing finds the row by scheme, reading finds it by name. The reader
 * cuts the text into scheme, host and an optional ":port" remainder, and gives up with a default,
 * invalid ProxyServer at the first part that does not fit.
 */
#include "net/base/proxy_string_util.h"

#include <stdint.h>

#include <string>
#include <string_view>

namespace net {
namespace {

struct SchemeName {
  ProxyServer::Scheme scheme;
  std::string_view name;
  uint16_t default_port;
};

// SCHEME_INVALID has no row, so writing it falls through to the empty string. The 0 for "direct"
// is not read, as the reader returns before it looks at ports.
constexpr SchemeName kSchemes[] = {
    {ProxyServer::SCHEME_DIRECT, "direct", 0},   {ProxyServer::SCHEME_HTTP, "http", 80},
    {ProxyServer::SCHEME_SOCKS4, "socks4", 1080}, {ProxyServer::SCHEME_SOCKS5, "socks5", 1080},
    {ProxyServer::SCHEME_HTTPS, "https", 443},   {ProxyServer::SCHEME_QUIC, "quic", 443},
};

bool ParsePort(std::string_view text, uint16_t* port) {
  // Five characters at most keep the value at or below 99999, so the sum below cannot overflow.
  // Leading zeros count: "00080" is 80, "000080" is refused.
  if (text.empty() || text.size() > 5)
    return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535)
    return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

bool IsHostCharacter(char c) {
  return c > ' ' && c != '/' && c != '@' && c != ':' && c != '[' && c != ']' && c != 0x7f;
}

}  // namespace

std::string ProxyServerToProxyUri(const ProxyServer& server) {
  for (const SchemeName& s : kSchemes) {
    if (s.scheme != server.scheme())
      continue;
    std::string uri = std::string(s.name) + "://";
    if (server.is_direct())
      return uri;
    const std::string& host = server.host_port_pair().host();
    // A colon in the host means an IPv6 literal; without brackets its colons would run into the
    // one before the port.
    if (host.find(':') != std::string::npos)
      uri += "[" + host + "]";
    else
      uri += host;
    return uri + ":" + std::to_string(server.host_port_pair().port());
  }
  return std::string();
}

ProxyServer ProxyUriToProxyServer(std::string_view uri) {
  const size_t separator = uri.find("://");
  if (separator == std::string_view::npos)
    return ProxyServer();
  const std::string_view name = uri.substr(0, separator);
  std::string_view rest = uri.substr(separator + 3);
  for (const SchemeName& s : kSchemes) {
    // The match is exact, so "HTTP" finds no row.
    if (s.name != name)
      continue;
    if (s.scheme == ProxyServer::SCHEME_DIRECT)
      return rest.empty() ? ProxyServer::Direct() : ProxyServer();
    std::string_view host;
    if (!rest.empty() && rest.front() == '[') {
      const size_t close = rest.find(']');
      // A bracket closing at index 1 means "[]", an empty host.
      if (close == std::string_view::npos || close == 1)
        return ProxyServer();
      host = rest.substr(1, close - 1);
      for (char c : host) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != ':' && c != '.')
          return ProxyServer();
      }
      // What remains is empty or must be a port: "[::1]:80" leaves ":80", while "[::1]x" leaves
      // "x", which is refused below.
      rest.remove_prefix(close + 1);
    } else {
      // Cuts at the first colon: "p.test:8080" gives host "p.test" and rest ":8080". For "::1" the
      // host is empty, so it is refused.
      const size_t colon = rest.find(':');
      host = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon);
      if (host.empty())
        return ProxyServer();
      for (char c : host) {
        if (!IsHostCharacter(c))
          return ProxyServer();
      }
    }
    uint16_t port = s.default_port;
    if (!rest.empty()) {
      // A lone ":" fails here, since ParsePort refuses empty text; the default port applies only
      // when the colon is missing too.
      if (rest.front() != ':' || !ParsePort(rest.substr(1), &port))
        return ProxyServer();
    }
    return ProxyServer(s.scheme, HostPortPair(std::string(host), port));
  }
  return ProxyServer();
}

}  // namespace net
