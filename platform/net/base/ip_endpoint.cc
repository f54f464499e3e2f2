/*
 * Derives an address's family from its length and writes endpoints as text.
 */
#include "net/base/ip_endpoint.h"

namespace net {

AddressFamily GetAddressFamily(const IPAddress& address) {
  if (address.IsIPv4())
    return ADDRESS_FAMILY_IPV4;
  if (address.IsIPv6())
    return ADDRESS_FAMILY_IPV6;
  return ADDRESS_FAMILY_UNSPECIFIED;
}

std::string IPEndPoint::ToString() const {
  if (address_.empty())
    return std::string();
  std::string host = address_.ToString();
  // Brackets keep the port's colon apart from those of the address.
  if (address_.IsIPv6())
    host = "[" + host + "]";
  return host + ":" + std::to_string(port_);
}

}  // namespace net
