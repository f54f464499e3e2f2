/*
 * Judges a URL by a few special cases and otherwise by its origin, whose scheme is tested before
 * its host, so that parsing the host as an IP address comes last.
 */
#include "url/is_potentially_trustworthy.h"

#include <string_view>

#include "url/gurl.h"
#include "url/origin.h"
#include "url/url_canon.h"
#include "url/url_constants.h"

namespace network {

namespace {

bool IsLocalhostName(std::string_view host) {
  if (!host.empty() && host.back() == '.')
    host.remove_suffix(1);
  // The dot in the suffix matters: a.localhost matches, notlocalhost does not.
  return host == "localhost" || host.ends_with(".localhost");
}

bool IsLoopbackLiteral(std::string_view host) {
  url::CanonHostInfo info;
  url::CanonicalizeHost(host, &info);
  if (info.family == url::CanonHostInfo::IPV4)
    return info.address[0] == 127;
  if (info.family == url::CanonHostInfo::IPV6) {
    for (int i = 0; i < 15; ++i) {
      if (info.address[i] != 0)
        return false;
    }
    return info.address[15] == 1;
  }
  return false;
}

}  // namespace

bool IsOriginPotentiallyTrustworthy(const url::Origin& origin) {
  if (origin.opaque())
    return false;
  const std::string& scheme = origin.scheme();
  if (scheme == url::kHttpsScheme || scheme == url::kWssScheme || scheme == url::kFileScheme)
    return true;
  return IsLocalhostName(origin.host()) || IsLoopbackLiteral(origin.host());
}

bool IsUrlPotentiallyTrustworthy(const GURL& url) {
  // Must come before the origin check: Create() gives these URLs an opaque origin, which is
  // refused.
  if (url.IsAboutBlank() || url.IsAboutSrcdoc() || url.SchemeIs(url::kDataScheme))
    return true;
  return IsOriginPotentiallyTrustworthy(url::Origin::Create(url));
}

}  // namespace network
