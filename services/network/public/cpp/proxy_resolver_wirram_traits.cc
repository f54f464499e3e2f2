/*
 * Converts proxy servers and resolution results to and from their wire records. A result is read
 * as a vector of servers, each of which carries a scheme, a host and a port. The net schemes are
 * single bits while the wire schemes are consecutive numbers, so the enum conversion links the
 * two.
 */
#include "services/network/public/cpp/proxy_resolver_wirram_traits.h"

#include <string>
#include <utility>

#include "services/network/public/wirram/proxy_resolver.wirram.h"

namespace wirra {

using proxy_resolver::wirram::ProxyScheme;

// static
ProxyScheme EnumTraits<ProxyScheme, net::ProxyServer::Scheme>::ToWirram(
    net::ProxyServer::Scheme scheme) {
  switch (scheme) {
    case net::ProxyServer::SCHEME_DIRECT:
      return ProxyScheme::DIRECT;
    case net::ProxyServer::SCHEME_HTTP:
      return ProxyScheme::HTTP;
    case net::ProxyServer::SCHEME_SOCKS4:
      return ProxyScheme::SOCKS4;
    case net::ProxyServer::SCHEME_SOCKS5:
      return ProxyScheme::SOCKS5;
    case net::ProxyServer::SCHEME_HTTPS:
      return ProxyScheme::HTTPS;
    case net::ProxyServer::SCHEME_QUIC:
      return ProxyScheme::QUIC;
    case net::ProxyServer::SCHEME_INVALID:
      break;
  }
  // SCHEME_INVALID and any number not named above both end up as INVALID.
  return ProxyScheme::INVALID;
}

// static
bool EnumTraits<ProxyScheme, net::ProxyServer::Scheme>::FromWirram(
    ProxyScheme scheme, net::ProxyServer::Scheme* out) {
  const auto value = static_cast<uint32_t>(scheme);
  // The unsigned cast makes a negative number huge, so this one comparison bounds both ends and
  // keeps the shift below in range.
  if (value > static_cast<uint32_t>(ProxyScheme::QUIC))
    return false;
  *out = static_cast<net::ProxyServer::Scheme>(1 << value);
  // The wire number is the position of the net scheme's bit: 0 gives 1 and 3 gives 8. Both enums
  // must therefore keep the same order.
  return true;
}

// static
bool StructTraits<proxy_resolver::wirram::ProxyServerDataView, net::ProxyServer>::Read(
    proxy_resolver::wirram::ProxyServerDataView data, net::ProxyServer* out) {
  net::ProxyServer::Scheme scheme;
  if (!EnumTraits<ProxyScheme, net::ProxyServer::Scheme>::FromWirram(data.scheme(), &scheme))
    return false;
  std::string host;
  if (!data.ReadHost(&host))
    return false;
  if (scheme == net::ProxyServer::SCHEME_INVALID || scheme == net::ProxyServer::SCHEME_DIRECT) {
    // The getters write an empty host and port 0 for these two schemes, so anything else did not
    // come from them.
    if (!host.empty() || data.port() != 0)
      return false;
    *out = net::ProxyServer(scheme, net::HostPortPair());
    return true;
  }
  *out = net::ProxyServer(scheme, net::HostPortPair(std::move(host), data.port()));
  return true;
}

// static
bool StructTraits<proxy_resolver::wirram::ProxyInfoDataView, net::ProxyInfo>::Read(
    proxy_resolver::wirram::ProxyInfoDataView data, net::ProxyInfo* out) {
  std::vector<net::ProxyServer> servers;
  if (!data.ReadProxyServers(&servers))
    return false;
  net::ProxyList list;
  for (auto& server : servers)
    list.AddProxyServer(std::move(server));
  // The list is handed to the existing out object only after every server has been read.
  out->UseProxyList(std::move(list));
  return true;
}

}  // namespace wirra
