// One proxy: its scheme (a bit flag) and, for schemes that name a server,
// its host and port. A proxy list and the result of a proxy resolution.

#ifndef NET_BASE_PROXY_SERVER_H_
#define NET_BASE_PROXY_SERVER_H_

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "net/base/host_port_pair.h"

namespace net {

class ProxyServer {
 public:
  enum Scheme {
    SCHEME_INVALID = 1 << 0,
    SCHEME_DIRECT = 1 << 1,
    SCHEME_HTTP = 1 << 2,
    SCHEME_SOCKS4 = 1 << 3,
    SCHEME_SOCKS5 = 1 << 4,
    SCHEME_HTTPS = 1 << 5,
    SCHEME_QUIC = 1 << 6,
  };

  ProxyServer() = default;
  ProxyServer(Scheme scheme, HostPortPair host_port_pair)
      : scheme_(scheme), host_port_pair_(std::move(host_port_pair)) {}

  static ProxyServer Direct() { return ProxyServer(SCHEME_DIRECT, HostPortPair()); }

  Scheme scheme() const { return scheme_; }
  bool is_valid() const { return scheme_ != SCHEME_INVALID; }
  bool is_direct() const { return scheme_ == SCHEME_DIRECT; }
  // Meaningful only for schemes that name a server.
  const HostPortPair& host_port_pair() const { return host_port_pair_; }

  friend bool operator==(const ProxyServer&, const ProxyServer&) = default;

 private:
  Scheme scheme_ = SCHEME_INVALID;
  HostPortPair host_port_pair_;
};

class ProxyList {
 public:
  void AddProxyServer(ProxyServer server) { servers_.push_back(std::move(server)); }
  const std::vector<ProxyServer>& GetAll() const { return servers_; }
  bool IsEmpty() const { return servers_.empty(); }
  friend bool operator==(const ProxyList&, const ProxyList&) = default;

 private:
  std::vector<ProxyServer> servers_;
};

class ProxyInfo {
 public:
  void UseProxyList(ProxyList list) { proxy_list_ = std::move(list); }
  const ProxyList& proxy_list() const { return proxy_list_; }

 private:
  ProxyList proxy_list_;
};

}  // namespace net

#endif  // NET_BASE_PROXY_SERVER_H_
