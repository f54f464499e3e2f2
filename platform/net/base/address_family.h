#ifndef NET_BASE_ADDRESS_FAMILY_H_
#define NET_BASE_ADDRESS_FAMILY_H_

namespace net {

class IPAddress;

// A fixed underlying type: every int is a value of it, so converters can
// judge values outside the list.
enum AddressFamily : int {
  ADDRESS_FAMILY_UNSPECIFIED = 0,
  ADDRESS_FAMILY_IPV4 = 1,
  ADDRESS_FAMILY_IPV6 = 2,
  ADDRESS_FAMILY_LAST = ADDRESS_FAMILY_IPV6,
};

// The family of a 4- or 16-byte address; UNSPECIFIED for the empty one.
AddressFamily GetAddressFamily(const IPAddress& address);

}  // namespace net

#endif  // NET_BASE_ADDRESS_FAMILY_H_
