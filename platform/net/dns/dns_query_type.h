#ifndef NET_DNS_DNS_QUERY_TYPE_H_
#define NET_DNS_DNS_QUERY_TYPE_H_

#include <stdint.h>

namespace net {

// The record types a host resolution may ask for. kExperimental is kept
// for local use and never leaves the process.
enum class DnsQueryType : uint8_t {
  kUnspecified = 0,
  kA = 1,
  kAAAA = 2,
  kTXT = 3,
  kPTR = 4,
  kSRV = 5,
  kExperimental = 6,
  kHTTPS = 7,
  kMaxValue = kHTTPS,
};

// Where a host resolution may look.
enum class HostResolverSource : int32_t {
  kAny = 0,
  kSystem = 1,
  kDns = 2,
  kMulticastDns = 3,
  kLocalOnly = 4,
  kMaxValue = kLocalOnly,
};

// What a multicast-DNS listener was told about a record.
enum class MdnsListenerUpdateType : int32_t { kAdded = 0, kChanged = 1, kRemoved = 2 };

// Whether DNS lookups go over DNS-over-HTTPS: never, when a server is
// known to work, or always.
enum class SecureDnsMode : int32_t { kOff = 0, kAutomatic = 1, kSecure = 2 };

}  // namespace net

#endif  // NET_DNS_DNS_QUERY_TYPE_H_
