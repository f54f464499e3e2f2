/*
 * Reduces an origin to its site and keeps the result as an origin. The constructors all go through
 * SiteOf, except for the default and the copying and moving ones, so a URL becomes an origin first
 * and then a site. FromWire uses the same reduction as a test: a value that it would change was
 * not a site.
 */
#include "net/base/schemeful_site.h"

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace net {

SchemefulSite::SchemefulSite() = default;
SchemefulSite::SchemefulSite(const url::Origin& origin)
    : site_as_origin_(SiteOf(origin)) {}
SchemefulSite::SchemefulSite(const GURL& url)
    : SchemefulSite(url::Origin::Create(url)) {}
SchemefulSite::SchemefulSite(const SchemefulSite&) = default;
SchemefulSite::SchemefulSite(SchemefulSite&&) noexcept = default;
SchemefulSite& SchemefulSite::operator=(const SchemefulSite&) = default;
SchemefulSite& SchemefulSite::operator=(SchemefulSite&&) noexcept = default;
SchemefulSite::~SchemefulSite() = default;

// static
url::Origin SchemefulSite::SiteOf(const url::Origin& origin) {
  // An opaque origin has no host to reduce; returning it unchanged keeps its identity, so sites
  // made from it compare equal.
  if (origin.opaque())
    return origin;
  std::string domain = registry_controlled_domains::GetDomainAndRegistry(
      origin, registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  std::string host = domain.empty() ? origin.host() : std::move(domain);
  int default_port = url::DefaultPortForScheme(origin.scheme());
  // PORT_UNSPECIFIED is negative and would turn into a large port number if cast.
  uint16_t port = default_port == url::PORT_UNSPECIFIED
                      ? 0
                      : static_cast<uint16_t>(default_port);
  std::optional<url::Origin> site =
      url::Origin::UnsafelyCreateTupleOriginWithoutNormalization(
          origin.scheme(), host, port);
  // Every tuple origin's registrable domain and default port form a valid
  // tuple again; keep the origin if that ever fails.
  return site ? *std::move(site) : origin;
}

// static
std::optional<SchemefulSite> SchemefulSite::CreateIfHasRegisterableDomain(
    const url::Origin& origin) {
  if (origin.opaque())
    return std::nullopt;
  // A file origin without a host can have no registrable domain, so it is let through before the
  // lookup.
  bool file_without_host =
      origin.scheme() == url::kFileScheme && origin.host().empty();
  if (!file_without_host &&
      !registry_controlled_domains::HostHasRegistryControlledDomain(
          origin.host(),
          registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES)) {
    return std::nullopt;
  }
  return SchemefulSite(origin);
}

// static
bool SchemefulSite::FromWire(const url::Origin& site_as_origin,
                             SchemefulSite* out) {
  SchemefulSite candidate(site_as_origin);
  if (candidate.site_as_origin_ != site_as_origin)
    return false;
  *out = std::move(candidate);
  return true;
}

// False for a file site with an empty host, although that site is not opaque.
bool SchemefulSite::has_registrable_domain_or_host() const {
  return !opaque() && !site_as_origin_.host().empty();
}

std::string SchemefulSite::GetDebugString() const {
  return "SchemefulSite(" + site_as_origin_.GetDebugString(false) + ")";
}

}  // namespace net
