#ifndef NET_DNS_HOST_RESOLVER_ENDPOINT_RESULT_H_
#define NET_DNS_HOST_RESOLVER_ENDPOINT_RESULT_H_

#include <vector>

#include "net/base/connection_endpoint_metadata.h"
#include "net/base/ip_endpoint.h"

namespace net {

// One result of a host resolution: endpoints that share one metadata.
struct HostResolverEndpointResult {
  std::vector<IPEndPoint> ip_endpoints;
  ConnectionEndpointMetadata metadata;

  friend bool operator==(const HostResolverEndpointResult&,
                         const HostResolverEndpointResult&) = default;
};

}  // namespace net

#endif  // NET_DNS_HOST_RESOLVER_ENDPOINT_RESULT_H_
