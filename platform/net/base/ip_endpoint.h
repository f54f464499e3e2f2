/*
 * Pairs an address with a port as a plain value that can be compared, sorted and printed. The
 * family is not stored but worked out from the address at each call, so it cannot disagree with
 * it. Equality and ordering build on the operators of IPAddress.
 */
#ifndef NET_BASE_IP_ENDPOINT_H_
#define NET_BASE_IP_ENDPOINT_H_

#include <stdint.h>

#include <string>
#include <tuple>

#include "net/base/address_family.h"
#include "net/base/ip_address.h"

namespace net {

// An address and a port. Ordered by address, then port.
class IPEndPoint {
 public:
  IPEndPoint() = default;
  IPEndPoint(const IPAddress& address, uint16_t port)
      : address_(address), port_(port) {}

  const IPAddress& address() const { return address_; }
  uint16_t port() const { return port_; }
  AddressFamily GetFamily() const { return GetAddressFamily(address_); }

  // "192.0.2.1:80", "[2001:db8::1]:443"; the empty string for an endpoint
  // without an address.
  std::string ToString() const;
  // IPv6 text has no brackets here, unlike in ToString.
  std::string ToStringWithoutPort() const { return address_.ToString(); }

  friend bool operator==(const IPEndPoint& a, const IPEndPoint& b) {
    return a.address_ == b.address_ && a.port_ == b.port_;
  }
  friend bool operator!=(const IPEndPoint& a, const IPEndPoint& b) {
    return !(a == b);
  }
  friend bool operator<(const IPEndPoint& a, const IPEndPoint& b) {
    // The port counts only between equal addresses.
    if (a.address_ != b.address_)
      return a.address_ < b.address_;
    return a.port_ < b.port_;
  }

 private:
  IPAddress address_;
  uint16_t port_ = 0;
};

}  // namespace net

#endif  // NET_BASE_IP_ENDPOINT_H_
