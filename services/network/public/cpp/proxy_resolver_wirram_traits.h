// Proxy servers and resolution results carried as the network library's
// net::ProxyServer and net::ProxyInfo.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_PROXY_RESOLVER_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_PROXY_RESOLVER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string_view>
#include <vector>

#include "net/base/proxy_server.h"
#include "services/network/public/wirram/proxy_resolver.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct EnumTraits<proxy_resolver::wirram::ProxyScheme, net::ProxyServer::Scheme> {
  static proxy_resolver::wirram::ProxyScheme ToWirram(net::ProxyServer::Scheme scheme);
  static bool FromWirram(proxy_resolver::wirram::ProxyScheme scheme,
                         net::ProxyServer::Scheme* out);
};

// The invalid and direct schemes carry no host and port: a record of either
// with a host or a port is refused.
template <>
struct StructTraits<proxy_resolver::wirram::ProxyServerDataView, net::ProxyServer> {
  static proxy_resolver::wirram::ProxyScheme scheme(const net::ProxyServer& s) {
    return EnumTraits<proxy_resolver::wirram::ProxyScheme, net::ProxyServer::Scheme>::ToWirram(
        s.scheme());
  }
  static std::string_view host(const net::ProxyServer& s) {
    return NamesServer(s) ? std::string_view(s.host_port_pair().host()) : std::string_view();
  }
  static uint16_t port(const net::ProxyServer& s) {
    return NamesServer(s) ? s.host_port_pair().port() : 0;
  }
  static bool Read(proxy_resolver::wirram::ProxyServerDataView data, net::ProxyServer* out);

 private:
  static bool NamesServer(const net::ProxyServer& s) { return s.is_valid() && !s.is_direct(); }
};

template <>
struct StructTraits<proxy_resolver::wirram::ProxyInfoDataView, net::ProxyInfo> {
  static const std::vector<net::ProxyServer>& proxy_servers(const net::ProxyInfo& info) {
    return info.proxy_list().GetAll();
  }
  static bool Read(proxy_resolver::wirram::ProxyInfoDataView data, net::ProxyInfo* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_PROXY_RESOLVER_WIRRAM_TRAITS_H_
