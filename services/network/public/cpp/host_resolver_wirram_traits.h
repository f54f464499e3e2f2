/*
 * Tells the serializer how to take the network library's DNS types apart and put them together
 * again. Getters and ToWirram serve the writing side, Read and FromWirram the reading side. Many
 * getters return references into the source object, which must therefore stay alive and unchanged
 * while it is written. Fields with no null form on the wire carry "unset" as a reserved value
 * instead, and the Read functions in the source file must decode exactly those values.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_HOST_RESOLVER_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_HOST_RESOLVER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "net/dns/dns_config_overrides.h"
#include "net/dns/dns_over_https_config.h"
#include "net/dns/dns_query_type.h"
#include "services/network/public/cpp/ip_address_wirram_traits.h"
#include "services/network/public/wirram/host_resolver.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// The DNS types of the host resolver module. Validation has bounded every
// enumeration, so the enum conversions cannot fail; a server whose template
// or endpoints the network library refuses fails the read, and with it the
// whole configuration, as do an ndots or attempts count below -1.

namespace wirra {

template <>
struct EnumTraits<network::wirram::DnsQueryType, net::DnsQueryType> {
  // The local-only type travels as UNSPECIFIED.
  static network::wirram::DnsQueryType ToWirram(net::DnsQueryType type);
  static bool FromWirram(network::wirram::DnsQueryType type, net::DnsQueryType* out);
};

// Both directions carry the number over unchanged, so the two enumerations must keep equal values.
// A mode added to one needs the same number in the other.
template <>
struct EnumTraits<network::wirram::SecureDnsMode, net::SecureDnsMode> {
  static network::wirram::SecureDnsMode ToWirram(net::SecureDnsMode mode) {
    return static_cast<network::wirram::SecureDnsMode>(mode);
  }
  static bool FromWirram(network::wirram::SecureDnsMode mode, net::SecureDnsMode* out) {
    *out = static_cast<net::SecureDnsMode>(mode);
    return true;
  }
};

// Plain casts again: a source keeps its meaning only while both enumerations number it alike.
template <>
struct EnumTraits<network::wirram::ResolveHostParameters_Source, net::HostResolverSource> {
  static network::wirram::ResolveHostParameters_Source ToWirram(net::HostResolverSource source) {
    return static_cast<network::wirram::ResolveHostParameters_Source>(source);
  }
  static bool FromWirram(network::wirram::ResolveHostParameters_Source source,
                         net::HostResolverSource* out) {
    *out = static_cast<net::HostResolverSource>(source);
    return true;
  }
};

// The update type is cast in both directions too, so reordering either enumeration would silently
// turn one kind of update into another.
template <>
struct EnumTraits<network::wirram::MdnsListenClient_UpdateType, net::MdnsListenerUpdateType> {
  static network::wirram::MdnsListenClient_UpdateType ToWirram(net::MdnsListenerUpdateType type) {
    return static_cast<network::wirram::MdnsListenClient_UpdateType>(type);
  }
  static bool FromWirram(network::wirram::MdnsListenClient_UpdateType type,
                         net::MdnsListenerUpdateType* out) {
    *out = static_cast<net::MdnsListenerUpdateType>(type);
    return true;
  }
};

// Only the template and the endpoints travel. Whether the server uses POST is not a field: it
// follows from the template and is worked out again when FromString rebuilds the server.
template <>
struct StructTraits<network::wirram::DnsOverHttpsServerConfigDataView,
                    net::DnsOverHttpsServerConfig> {
  static const std::string& server_template(const net::DnsOverHttpsServerConfig& s) {
    return s.server_template();
  }
  static const net::DnsOverHttpsServerConfig::Endpoints& endpoints(
      const net::DnsOverHttpsServerConfig& s) {
    return s.endpoints();
  }
  // Leaves |out| untouched when the server is refused.
  static bool Read(network::wirram::DnsOverHttpsServerConfigDataView data,
                   net::DnsOverHttpsServerConfig* out);
};

template <>
struct StructTraits<network::wirram::DnsOverHttpsConfigDataView, net::DnsOverHttpsConfig> {
  static const std::vector<net::DnsOverHttpsServerConfig>& servers(
      const net::DnsOverHttpsConfig& c) {
    return c.servers();
  }
  // One refused server fails the whole list; the remaining servers are not kept.
  static bool Read(network::wirram::DnsOverHttpsConfigDataView data, net::DnsOverHttpsConfig* out);
};

template <>
struct StructTraits<network::wirram::DnsConfigOverridesDataView, net::DnsConfigOverrides> {
  using Tristate = network::wirram::DnsConfigOverrides_Tristate;

  // Three states need three wire values: an empty optional must not arrive as false. FromTristate
  // in the source file is the inverse.
  static Tristate ToTristate(const std::optional<bool>& value) {
    if (!value)
      return Tristate::NO_OVERRIDE;
    return *value ? Tristate::TRISTATE_TRUE : Tristate::TRISTATE_FALSE;
  }

  // Returning the optional itself keeps an unset list (null on the wire) apart from a list that is
  // set but empty.
  static const std::optional<std::vector<net::IPEndPoint>>& nameservers(
      const net::DnsConfigOverrides& o) {
    return o.nameservers;
  }
  static const std::optional<std::vector<std::string>>& search(const net::DnsConfigOverrides& o) {
    return o.search;
  }
  static Tristate append_to_multi_label_name(const net::DnsConfigOverrides& o) {
    return ToTristate(o.append_to_multi_label_name);
  }
  // -1 marks an unset count because 0 is a valid one.
  static int8_t ndots(const net::DnsConfigOverrides& o) {
    return o.ndots ? static_cast<int8_t>(*o.ndots) : -1;
  }
  // This field can be null on the wire, so it needs no reserved value.
  static const std::optional<base::TimeDelta>& fallback_period(const net::DnsConfigOverrides& o) {
    return o.fallback_period;
  }
  // Same convention as ndots: unset goes out as -1, and a set 0 stays 0.
  static int32_t attempts(const net::DnsConfigOverrides& o) { return o.attempts.value_or(-1); }
  static Tristate rotate(const net::DnsConfigOverrides& o) { return ToTristate(o.rotate); }
  static Tristate use_local_ipv6(const net::DnsConfigOverrides& o) {
    return ToTristate(o.use_local_ipv6);
  }
  static const std::optional<net::DnsOverHttpsConfig>& dns_over_https_config(
      const net::DnsConfigOverrides& o) {
    return o.dns_over_https_config;
  }
  // A set mode m travels as m + 1; unset as NO_OVERRIDE.
  static network::wirram::OptionalSecureDnsMode secure_dns_mode(const net::DnsConfigOverrides& o) {
    // The shift keeps 0 free for NO_OVERRIDE. kOff has the number 0 and goes out as 1; without the
    // shift, switching secure DNS off would be read as no override.
    return o.secure_dns_mode ? static_cast<network::wirram::OptionalSecureDnsMode>(
                                   static_cast<int32_t>(*o.secure_dns_mode) + 1)
                             : network::wirram::OptionalSecureDnsMode::NO_OVERRIDE;
  }
  static Tristate allow_dns_over_https_upgrade(const net::DnsConfigOverrides& o) {
    return ToTristate(o.allow_dns_over_https_upgrade);
  }
  // A plain bool in the source type as well, so there is no unset state to encode.
  static bool clear_hosts(const net::DnsConfigOverrides& o) { return o.clear_hosts; }

  // Fills a local value and hands it over only when every field was read.
  static bool Read(network::wirram::DnsConfigOverridesDataView data, net::DnsConfigOverrides* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_HOST_RESOLVER_WIRRAM_TRAITS_H_
