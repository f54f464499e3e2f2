/*
 * Builds the site that a request is judged against and decides whether a URL belongs to it. Both
 * ways in, from an origin and from the wire, keep a null site from being schemefully same.
 */
#include "net/cookies/site_for_cookies.h"

namespace net {

SiteForCookies::SiteForCookies() = default;
SiteForCookies::SiteForCookies(const SiteForCookies&) = default;
SiteForCookies::SiteForCookies(SiteForCookies&&) noexcept = default;
SiteForCookies& SiteForCookies::operator=(const SiteForCookies&) = default;
SiteForCookies& SiteForCookies::operator=(SiteForCookies&&) noexcept = default;
SiteForCookies::~SiteForCookies() = default;

// static
SiteForCookies SiteForCookies::FromOrigin(const url::Origin& origin) {
  SiteForCookies out;
  if (origin.opaque())
    return out;
  out.site_ = SchemefulSite(origin);
  out.schemefully_same_ = true;
  return out;
}

// static
SiteForCookies SiteForCookies::FromUrl(const GURL& url) {
  return FromOrigin(url::Origin::Create(url));
}

// static
bool SiteForCookies::FromWire(const SchemefulSite& site,
                              bool schemefully_same,
                              SiteForCookies* out) {
  // Checked before anything is written, so a refusal leaves `out` whole.
  if (site.opaque() && schemefully_same)
    return false;
  out->site_ = site;
  out->schemefully_same_ = schemefully_same;
  return true;
}

bool SiteForCookies::IsFirstParty(const GURL& url) const {
  if (IsNull())
    return false;
  SchemefulSite other(url);
  if (other.opaque())
    return false;
  if (schemefully_same_)
    return other == site_;
  return other.internal_value().host() == site_.internal_value().host();
}

std::string SiteForCookies::ToDebugString() const {
  return "SiteForCookies: {site=" + site_.Serialize() +
         "; schemefully_same=" + (schemefully_same_ ? "true" : "false") + "}";
}

}  // namespace net
