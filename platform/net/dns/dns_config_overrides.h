/*
 * Groups optional replacements for DNS settings in a plain struct that has no behaviour besides
 * comparison.
 */
#ifndef NET_DNS_DNS_CONFIG_OVERRIDES_H_
#define NET_DNS_DNS_CONFIG_OVERRIDES_H_

#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "net/base/ip_endpoint.h"
#include "net/dns/dns_over_https_config.h"
#include "net/dns/dns_query_type.h"

namespace net {

// Values that replace those of the system's DNS configuration; an unset
// value keeps the system's.
struct DnsConfigOverrides {
  // A list that is set but empty is a value of its own, and compares unequal to an unset one.
  std::optional<std::vector<IPEndPoint>> nameservers;
  std::optional<std::vector<std::string>> search;
  std::optional<bool> append_to_multi_label_name;
  std::optional<int> ndots;
  std::optional<base::TimeDelta> fallback_period;
  std::optional<int> attempts;
  std::optional<bool> rotate;
  std::optional<bool> use_local_ipv6;
  std::optional<DnsOverHttpsConfig> dns_over_https_config;
  std::optional<SecureDnsMode> secure_dns_mode;
  std::optional<bool> allow_dns_over_https_upgrade;
  // Has no unset state, so "not given" and false are the same here.
  bool clear_hosts = false;

  friend bool operator==(const DnsConfigOverrides&, const DnsConfigOverrides&) = default;
};

}  // namespace net

#endif  // NET_DNS_DNS_CONFIG_OVERRIDES_H_
