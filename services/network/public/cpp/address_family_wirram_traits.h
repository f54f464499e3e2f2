#ifndef SERVICES_NETWORK_PUBLIC_CPP_ADDRESS_FAMILY_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_ADDRESS_FAMILY_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "net/base/address_family.h"
#include "services/network/public/wirram/address_family.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct EnumTraits<network::wirram::AddressFamily, net::AddressFamily> {
  // IPV4 and IPV6 as themselves; every other native value UNSPECIFIED.
  static network::wirram::AddressFamily ToWirram(net::AddressFamily family) {
    switch (family) {
      case net::ADDRESS_FAMILY_IPV4:
        return network::wirram::AddressFamily::IPV4;
      case net::ADDRESS_FAMILY_IPV6:
        return network::wirram::AddressFamily::IPV6;
      default:
        return network::wirram::AddressFamily::UNSPECIFIED;
    }
  }
  // 0, 1 and 2 as themselves; anything else is refused and leaves `out`.
  static bool FromWirram(network::wirram::AddressFamily family, net::AddressFamily* out) {
    uint32_t value = static_cast<uint32_t>(family);
    if (value > net::ADDRESS_FAMILY_LAST)
      return false;
    *out = static_cast<net::AddressFamily>(value);
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_ADDRESS_FAMILY_WIRRAM_TRAITS_H_
