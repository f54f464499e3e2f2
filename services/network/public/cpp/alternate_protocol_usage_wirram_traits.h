// The alternate protocol usage of a response carried as the network
// library's net::AlternateProtocolUsage (values in the wire order); a value
// past the last is refused.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_ALTERNATE_PROTOCOL_USAGE_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_ALTERNATE_PROTOCOL_USAGE_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "net/http/alternate_protocol_usage.h"
#include "services/network/public/wirram/alternate_protocol_usage.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct EnumTraits<network::wirram::AlternateProtocolUsage, net::AlternateProtocolUsage> {
  static network::wirram::AlternateProtocolUsage ToWirram(net::AlternateProtocolUsage usage) {
    return static_cast<network::wirram::AlternateProtocolUsage>(usage);
  }
  static bool FromWirram(network::wirram::AlternateProtocolUsage usage,
                         net::AlternateProtocolUsage* out) {
    const auto value = static_cast<int32_t>(usage);
    if (value < 0 || value > net::ALTERNATE_PROTOCOL_USAGE_MAX)
      return false;
    *out = static_cast<net::AlternateProtocolUsage>(value);
    return true;
  }
};

static_assert(static_cast<int32_t>(network::wirram::AlternateProtocolUsage::kMaxValue) ==
              net::ALTERNATE_PROTOCOL_USAGE_MAX);

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_ALTERNATE_PROTOCOL_USAGE_WIRRAM_TRAITS_H_
