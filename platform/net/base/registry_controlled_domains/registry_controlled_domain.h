#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

#include <stddef.h>

#include <string>
#include <string_view>

class GURL;

namespace url {
class Origin;
}

// Registrable domains ("eTLD+1") on the public suffix list that the system
// ships (built into a table at build time).
//
// Rules: the longest matching rule wins, exception rules ("!x") before
// everything else; a wildcard rule ("*.x") makes every label under x a
// public suffix. A host that matches no rule has no registry: the implicit
// "*" rule of the list's format is not applied, so "a.test" and
// "localhost" have no registrable domain.
//
// Hosts are taken as canonical host strings; ASCII letters are compared
// without case. Empty hosts, address literals (dotted quads, bracketed IPv6;
// any host with a bracket),
// hosts with an empty label and hosts that are themselves a public suffix
// have no registrable domain. One trailing dot is allowed and kept in the
// result ("a.example.com." gives "example.com."). Bytes that are not ASCII
// are compared as they are (the list's internationalised rules are present
// both as UTF-8 and in "xn--" form); any byte string is accepted.
namespace net::registry_controlled_domains {

enum PrivateRegistryFilter {
  EXCLUDE_PRIVATE_REGISTRIES = 0,
  INCLUDE_PRIVATE_REGISTRIES = 1,
};

// The registrable domain of `host` (the public suffix and one more label),
// or the empty string when it has none.
std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter);
std::string GetDomainAndRegistry(const GURL& url, PrivateRegistryFilter filter);
std::string GetDomainAndRegistry(const url::Origin& origin,
                                 PrivateRegistryFilter filter);

// The length of the public suffix at the end of `host`, trailing dot
// excluded; 0 when no rule matches or the host is not a domain name. A host
// that is itself a public suffix gives its whole length.
size_t GetRegistryLength(std::string_view host, PrivateRegistryFilter filter);

// True when `host` has a registrable domain.
bool HostHasRegistryControlledDomain(std::string_view host,
                                     PrivateRegistryFilter filter);

// True when both URLs' hosts have the same registrable domain, or, lacking
// one, the same host.
bool SameDomainOrHost(const GURL& a, const GURL& b,
                      PrivateRegistryFilter filter);

}  // namespace net::registry_controlled_domains

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
