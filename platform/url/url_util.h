#ifndef URL_URL_UTIL_H_
#define URL_URL_UTIL_H_

#include <string_view>

namespace url {

// Port values of GURL::IntPort() and DefaultPortForScheme().
inline constexpr int PORT_UNSPECIFIED = -1;

// The schemes with an authority and host canonicalisation: http, https, ws,
// wss, ftp and file. `scheme` is compared as given (lower case).
bool IsSpecialScheme(std::string_view scheme);

// The default port of a special scheme (80, 443, 80, 443, 21), or
// PORT_UNSPECIFIED for file and every other scheme.
int DefaultPortForScheme(std::string_view scheme);

// True when `canonical_host` is `canonical_domain` or a subdomain of it,
// ignoring ASCII case and one trailing dot of the host. False for an empty
// domain.
bool DomainIs(std::string_view canonical_host, std::string_view canonical_domain);

}  // namespace url

#endif  // URL_URL_UTIL_H_
