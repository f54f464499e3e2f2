/*
 * Rebuilds network-library addresses, endpoints, address lists and resolution results from the
 * data views of received records. Each Read pulls its members through the view, and a member that
 * is itself one of these types goes through its own Read, so a bad address fails the endpoint, the
 * list or the result around it. Apart from the plain address, each Read fills locals and assigns
 * *out only once its members have been read.
 */
#include "services/network/public/cpp/ip_address_wirram_traits.h"

#include <utility>

#include "services/network/public/wirram/address_list.wirram.h"
#include "services/network/public/wirram/connection_endpoint_metadata.wirram.h"
#include "services/network/public/wirram/host_resolver_endpoint_result.wirram.h"
#include "services/network/public/wirram/ip_address.wirram.h"
#include "services/network/public/wirram/ip_endpoint.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::IPAddressDataView, net::IPAddress>::Read(
    network::wirram::IPAddressDataView data,
    net::IPAddress* out) {
  std::vector<uint8_t> bytes;
  if (!data.ReadAddressBytes(&bytes))
    return false;
  // The view hands over the bytes at whatever length they were sent; the length rule is applied by
  // FromBytes, whose answer becomes the answer of this Read.
  return net::IPAddress::FromBytes(bytes, out);
}

// static
bool StructTraits<network::wirram::IPEndPointDataView, net::IPEndPoint>::Read(
    network::wirram::IPEndPointDataView data,
    net::IPEndPoint* out) {
  net::IPAddress address;
  // Only the address can fail here; the port is a plain number and is taken as it is, 0 included.
  if (!data.ReadAddress(&address))
    return false;
  *out = net::IPEndPoint(address, data.port());
  return true;
}

// static
bool StructTraits<network::wirram::AddressListDataView, net::AddressList>::Read(
    network::wirram::AddressListDataView data,
    net::AddressList* out) {
  std::vector<net::IPEndPoint> endpoints;
  std::vector<std::string> aliases;
  if (!data.ReadAddresses(&endpoints) || !data.ReadDnsAliases(&aliases))
    return false;
  *out = net::AddressList(std::move(endpoints), std::move(aliases));
  return true;
}

// static
bool StructTraits<network::wirram::ConnectionEndpointMetadataDataView,
                  net::ConnectionEndpointMetadata>::
    Read(network::wirram::ConnectionEndpointMetadataDataView data,
         net::ConnectionEndpointMetadata* out) {
  net::ConnectionEndpointMetadata metadata;
  // The chain stops at the first member that fails, and whatever was read before it is dropped
  // with the local.
  if (!data.ReadSupportedProtocolAlpns(&metadata.supported_protocol_alpns) ||
      !data.ReadEchConfigList(&metadata.ech_config_list) ||
      !data.ReadTargetName(&metadata.target_name)) {
    return false;
  }
  *out = std::move(metadata);
  return true;
}

// static
bool StructTraits<network::wirram::HostResolverEndpointResultDataView,
                  net::HostResolverEndpointResult>::
    Read(network::wirram::HostResolverEndpointResultDataView data,
         net::HostResolverEndpointResult* out) {
  net::HostResolverEndpointResult result;
  if (!data.ReadIpEndpoints(&result.ip_endpoints) || !data.ReadMetadata(&result.metadata))
    return false;
  *out = std::move(result);
  return true;
}

}  // namespace wirra
