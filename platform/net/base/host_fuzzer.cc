// Hosts from anywhere: registrable-domain lookup, sites and address
// literals must accept every byte string and keep their invariants.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "base/check.h"
#include "net/base/ip_address.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/base/schemeful_site.h"
#include "url/gurl.h"

using net::registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES;
using net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view host(reinterpret_cast<const char*>(data), size);
  for (auto filter : {INCLUDE_PRIVATE_REGISTRIES, EXCLUDE_PRIVATE_REGISTRIES}) {
    std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(host, filter);
    if (!domain.empty()) {
      // The registrable domain is a whole-label suffix of the host, and its
      // own registrable domain.
      CHECK(host.size() >= domain.size());
      CHECK(host.substr(host.size() - domain.size()) == domain);
      CHECK(host.size() == domain.size() || host[host.size() - domain.size() - 1] == '.');
      CHECK(net::registry_controlled_domains::GetDomainAndRegistry(domain, filter) == domain);
    }
  }

  net::IPAddress address;
  if (net::IPAddress::FromIPLiteral(host, &address)) {
    net::IPAddress again;
    CHECK(net::IPAddress::FromIPLiteral(address.ToString(), &again));
    CHECK(again == address);
  }

  GURL url("https://" + std::string(host) + "/");
  if (url.is_valid()) {
    net::SchemefulSite site(url);
    net::SchemefulSite out;
    CHECK(net::SchemefulSite::FromWire(site.internal_value(), &out));
    CHECK(out == site);
  }
  return 0;
}
