// A host name (or address literal) and a port, as given by a caller before
// any resolution.

#ifndef NET_BASE_HOST_PORT_PAIR_H_
#define NET_BASE_HOST_PORT_PAIR_H_

#include <stdint.h>

#include <string>
#include <string_view>
#include <utility>

namespace net {

class HostPortPair {
 public:
  HostPortPair() = default;
  HostPortPair(std::string_view host, uint16_t port) : host_(host), port_(port) {}

  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }
  void set_host(std::string host) { host_ = std::move(host); }
  void set_port(uint16_t port) { port_ = port; }

  bool IsEmpty() const { return host_.empty() && port_ == 0; }

  friend bool operator==(const HostPortPair& a, const HostPortPair& b) {
    return a.port_ == b.port_ && a.host_ == b.host_;
  }
  friend bool operator<(const HostPortPair& a, const HostPortPair& b) {
    if (a.port_ != b.port_)
      return a.port_ < b.port_;
    return a.host_ < b.host_;
  }

 private:
  std::string host_;
  uint16_t port_ = 0;
};

}  // namespace net

#endif  // NET_BASE_HOST_PORT_PAIR_H_
