/*
 * Maps network-library address and resolution types to their record views for the bindings. For
 * sending, static getters named after the record's members hand out each value; for receiving, the
 * out-of-line Read functions rebuild the object. The types nest: a result holds endpoints and
 * metadata, an address list holds endpoints, and an endpoint holds an address, so the outer traits
 * rely on the inner ones. Getters that return a reference point into the object being written,
 * which has to stay alive and unchanged during the write.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_IP_ADDRESS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_IP_ADDRESS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "net/base/address_list.h"
#include "net/base/connection_endpoint_metadata.h"
#include "net/base/ip_address.h"
#include "net/base/ip_endpoint.h"
#include "net/dns/host_resolver_endpoint_result.h"
#include "services/network/public/wirram/address_list.wirram-shared.h"
#include "services/network/public/wirram/connection_endpoint_metadata.wirram-shared.h"
#include "services/network/public/wirram/host_resolver_endpoint_result.wirram-shared.h"
#include "services/network/public/wirram/ip_address.wirram-shared.h"
#include "services/network/public/wirram/ip_endpoint.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

// Addresses and resolution results as the network library's types. An
// address of other than 0, 4 or 16 bytes is refused; aliases keep their
// order with empty and repeated names dropped (net::AddressList).

namespace wirra {

template <>
struct StructTraits<network::wirram::IPAddressDataView, net::IPAddress> {
  // Returns a new vector by value, because the address keeps its bytes in a container of its own
  // that has to be copied. The family is not sent separately: 4 bytes mean IPv4, 16 mean IPv6 and
  // none the empty address.
  static std::vector<uint8_t> address_bytes(const net::IPAddress& address) {
    return std::vector<uint8_t>(address.bytes().begin(), address.bytes().end());
  }
  static bool Read(network::wirram::IPAddressDataView data, net::IPAddress* out);
};

template <>
struct StructTraits<network::wirram::IPEndPointDataView, net::IPEndPoint> {
  static const net::IPAddress& address(const net::IPEndPoint& e) { return e.address(); }
  // The port is the number in host byte order, so 443 is handed over as 443.
  static uint16_t port(const net::IPEndPoint& e) { return e.port(); }
  static bool Read(network::wirram::IPEndPointDataView data, net::IPEndPoint* out);
};

template <>
struct StructTraits<network::wirram::AddressListDataView, net::AddressList> {
  static const std::vector<net::IPEndPoint>& addresses(const net::AddressList& l) {
    return l.endpoints();
  }
  static const std::vector<std::string>& dns_aliases(const net::AddressList& l) {
    return l.dns_aliases();
  }
  static bool Read(network::wirram::AddressListDataView data, net::AddressList* out);
};

template <>
struct StructTraits<network::wirram::ConnectionEndpointMetadataDataView,
                    net::ConnectionEndpointMetadata> {
  // The order of the protocol names is kept, so "h3", "h2" arrives in that order.
  static const std::vector<std::string>& supported_protocol_alpns(
      const net::ConnectionEndpointMetadata& m) {
    return m.supported_protocol_alpns;
  }
  static const std::vector<uint8_t>& ech_config_list(const net::ConnectionEndpointMetadata& m) {
    return m.ech_config_list;
  }
  // An empty name is written as an empty string, not as a null member, which validation would
  // refuse.
  static const std::string& target_name(const net::ConnectionEndpointMetadata& m) {
    return m.target_name;
  }
  static bool Read(network::wirram::ConnectionEndpointMetadataDataView data,
                   net::ConnectionEndpointMetadata* out);
};

template <>
struct StructTraits<network::wirram::HostResolverEndpointResultDataView,
                    net::HostResolverEndpointResult> {
  // Each element is written and read with the IPEndPoint traits, so one unreadable endpoint makes
  // the whole result unreadable.
  static const std::vector<net::IPEndPoint>& ip_endpoints(const net::HostResolverEndpointResult& r) {
    return r.ip_endpoints;
  }
  static const net::ConnectionEndpointMetadata& metadata(const net::HostResolverEndpointResult& r) {
    return r.metadata;
  }
  static bool Read(network::wirram::HostResolverEndpointResultDataView data,
                   net::HostResolverEndpointResult* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_IP_ADDRESS_WIRRAM_TRAITS_H_
