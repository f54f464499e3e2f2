#ifndef NET_BASE_CONNECTION_ENDPOINT_METADATA_H_
#define NET_BASE_CONNECTION_ENDPOINT_METADATA_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace net {

// What a service record says about connecting to an endpoint: the ALPN
// protocols it supports, its encrypted-client-hello configuration list and
// the name it serves. Ordered member by member.
struct ConnectionEndpointMetadata {
  std::vector<std::string> supported_protocol_alpns;
  std::vector<uint8_t> ech_config_list;
  std::string target_name;

  friend bool operator==(const ConnectionEndpointMetadata&,
                         const ConnectionEndpointMetadata&) = default;
  friend auto operator<=>(const ConnectionEndpointMetadata&,
                          const ConnectionEndpointMetadata&) = default;
};

}  // namespace net

#endif  // NET_BASE_CONNECTION_ENDPOINT_METADATA_H_
