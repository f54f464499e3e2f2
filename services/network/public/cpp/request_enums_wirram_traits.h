// The request priority and the URL request's referrer policy carried as
// the network library's net::RequestPriority and net::ReferrerPolicy. The
// wire values are validated before these run; a value past the last is
// refused.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_REQUEST_ENUMS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_REQUEST_ENUMS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "net/base/request_priority.h"
#include "net/url_request/referrer_policy.h"
#include "services/network/public/wirram/referrer_policy.wirram-shared.h"
#include "services/network/public/wirram/request_priority.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The two enums list their values in the wire order.
template <>
struct EnumTraits<network::wirram::RequestPriority, net::RequestPriority> {
  static network::wirram::RequestPriority ToWirram(net::RequestPriority priority) {
    return static_cast<network::wirram::RequestPriority>(priority);
  }
  static bool FromWirram(network::wirram::RequestPriority priority, net::RequestPriority* out) {
    const auto value = static_cast<int32_t>(priority);
    if (value < net::MINIMUM_PRIORITY || value > net::MAXIMUM_PRIORITY)
      return false;
    *out = static_cast<net::RequestPriority>(value);
    return true;
  }
};

template <>
struct EnumTraits<network::wirram::URLRequestReferrerPolicy, net::ReferrerPolicy> {
  static network::wirram::URLRequestReferrerPolicy ToWirram(net::ReferrerPolicy policy) {
    return static_cast<network::wirram::URLRequestReferrerPolicy>(policy);
  }
  static bool FromWirram(network::wirram::URLRequestReferrerPolicy policy,
                         net::ReferrerPolicy* out) {
    const auto value = static_cast<int32_t>(policy);
    if (value < 0 || value > static_cast<int32_t>(net::ReferrerPolicy::kMaxValue))
      return false;
    *out = static_cast<net::ReferrerPolicy>(value);
    return true;
  }
};

static_assert(static_cast<int32_t>(network::wirram::RequestPriority::kMaxValue) ==
              net::MAXIMUM_PRIORITY);
static_assert(static_cast<int32_t>(network::wirram::URLRequestReferrerPolicy::kMaxValue) ==
              static_cast<int32_t>(net::ReferrerPolicy::kMaxValue));

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_REQUEST_ENUMS_WIRRAM_TRAITS_H_
