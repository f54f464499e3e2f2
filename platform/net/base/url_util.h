#ifndef NET_BASE_URL_UTIL_H_
#define NET_BASE_URL_UTIL_H_

#include <string>
#include <string_view>

#include "url/url_canon.h"

namespace net {

// The canonical, lower-cased form of a host (see url::CanonicalizeHost);
// empty when the host cannot be canonicalised. `host_info` (optional)
// tells whether the host is an IPv4 or IPv6 literal. Unlike URL parsing,
// an empty host or a host with a forbidden byte is not an error here: the
// result is simply empty.
std::string CanonicalizeHost(std::string_view host, url::CanonHostInfo* host_info);

// `host` without one trailing dot; a lone "." is kept.
std::string_view TrimEndingDot(std::string_view host);

}  // namespace net

#endif  // NET_BASE_URL_UTIL_H_
