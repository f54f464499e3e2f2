/*
 * Answers questions about schemes and host suffixes by plain comparison, keeping no state.
 */
#include "url/url_util.h"

#include "base/strings/string_util.h"
#include "url/url_constants.h"

namespace url {

bool IsSpecialScheme(std::string_view scheme) {
  // A file URL has no default port, so the port lookup alone would miss it.
  return scheme == kFileScheme || DefaultPortForScheme(scheme) != PORT_UNSPECIFIED;
}

int DefaultPortForScheme(std::string_view scheme) {
  if (scheme == kHttpScheme || scheme == kWsScheme)
    return 80;
  if (scheme == kHttpsScheme || scheme == kWssScheme)
    return 443;
  if (scheme == kFtpScheme)
    return 21;
  return PORT_UNSPECIFIED;
}

bool DomainIs(std::string_view host, std::string_view domain) {
  if (domain.empty())
    return false;
  if (!host.empty() && host.back() == '.' && domain.back() != '.')
    host.remove_suffix(1);
  if (host.size() < domain.size())
    return false;
  const std::string_view tail = host.substr(host.size() - domain.size());
  if (!base::EqualsCaseInsensitiveASCII(tail, domain))
    return false;
  return host.size() == domain.size() || domain[0] == '.' ||
         host[host.size() - domain.size() - 1] == '.';
}

}  // namespace url
