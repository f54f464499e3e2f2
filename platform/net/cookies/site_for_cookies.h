#ifndef NET_COOKIES_SITE_FOR_COOKIES_H_
#define NET_COOKIES_SITE_FOR_COOKIES_H_

#include <string>

#include "net/base/schemeful_site.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net {

// The site that a request's cookies are judged against, and whether every
// frame up to the top one shared its scheme ("schemefully same"). The null
// site-for-cookies (an opaque site) matches nothing and is never
// schemefully same.
class SiteForCookies {
 public:
  // The null site-for-cookies.
  SiteForCookies();
  SiteForCookies(const SiteForCookies&);
  SiteForCookies(SiteForCookies&&) noexcept;
  SiteForCookies& operator=(const SiteForCookies&);
  SiteForCookies& operator=(SiteForCookies&&) noexcept;
  ~SiteForCookies();

  // Schemefully same; null for opaque origins.
  static SiteForCookies FromOrigin(const url::Origin& origin);
  static SiteForCookies FromUrl(const GURL& url);

  // Rebuilds a received value: an opaque (null) site that claims to be
  // schemefully same is refused, leaving `out` untouched.
  static bool FromWire(const SchemefulSite& site, bool schemefully_same, SiteForCookies* out);

  bool IsNull() const { return site_.opaque(); }
  const SchemefulSite& site() const { return site_; }
  bool schemefully_same() const { return schemefully_same_; }
  // True when `url`'s site is this site (the scheme counts only while
  // schemefully same).
  bool IsFirstParty(const GURL& url) const;
  std::string ToDebugString() const;

  friend bool operator==(const SiteForCookies&, const SiteForCookies&) = default;

 private:
  SchemefulSite site_;
  bool schemefully_same_ = false;
};

}  // namespace net

#endif  // NET_COOKIES_SITE_FOR_COOKIES_H_
