#ifndef NET_BASE_SCHEMEFUL_SITE_H_
#define NET_BASE_SCHEMEFUL_SITE_H_

#include <optional>
#include <string>

#include "url/gurl.h"
#include "url/origin.h"

namespace net {

// A site: the scheme and registrable domain of an origin, written as an
// origin (`site_as_origin`).
//
// Made from a tuple origin, the host becomes its registrable domain
// (private registries included) when it has one and stays as it is
// otherwise (address literals, "localhost", names under no known
// registry, file hosts); the port becomes the scheme's default port (0 for
// schemes without one). Opaque origins are their own site. The default site
// is a fresh opaque one.
//
// Sites are ordered and compared by their origin: two opaque sites are
// equal only when they come from the same opaque origin.
class SchemefulSite {
 public:
  SchemefulSite();
  explicit SchemefulSite(const url::Origin& origin);
  explicit SchemefulSite(const GURL& url);

  SchemefulSite(const SchemefulSite&);
  SchemefulSite(SchemefulSite&&) noexcept;
  SchemefulSite& operator=(const SchemefulSite&);
  SchemefulSite& operator=(SchemefulSite&&) noexcept;
  ~SchemefulSite();

  // The site of `origin` if its host has a registrable domain, or is an
  // origin whose scheme has no hosts ("file" with an empty host); nullopt
  // otherwise.
  static std::optional<SchemefulSite> CreateIfHasRegisterableDomain(
      const url::Origin& origin);

  // Rebuilds a site received as its origin form. Accepts exactly the
  // origins that are already sites (the site of `site_as_origin` is
  // `site_as_origin` itself); leaves `out` untouched otherwise.
  static bool FromWire(const url::Origin& site_as_origin, SchemefulSite* out);

  bool opaque() const { return site_as_origin_.opaque(); }
  bool has_registrable_domain_or_host() const;

  // The origin form (what the wire carries).
  const url::Origin& internal_value() const { return site_as_origin_; }
  GURL GetURL() const { return site_as_origin_.GetURL(); }
  std::string Serialize() const { return site_as_origin_.Serialize(); }
  std::string GetDebugString() const;

  friend bool operator==(const SchemefulSite&, const SchemefulSite&) = default;
  friend bool operator<(const SchemefulSite& a, const SchemefulSite& b) {
    return a.site_as_origin_ < b.site_as_origin_;
  }

 private:
  static url::Origin SiteOf(const url::Origin& origin);

  url::Origin site_as_origin_;
};

}  // namespace net

#endif  // NET_BASE_SCHEMEFUL_SITE_H_
