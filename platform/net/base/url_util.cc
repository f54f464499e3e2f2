/*
 * Wraps the url library's host canonicalisation and strips a trailing dot from host names.
 */
#include "net/base/url_util.h"

namespace net {

std::string CanonicalizeHost(std::string_view host, url::CanonHostInfo* host_info) {
  // Filled locally because `host_info` may be null; a broken host still has its details copied
  // out, beside an empty result.
  url::CanonHostInfo info;
  std::string canonical = url::CanonicalizeHost(host, &info);
  if (info.family == url::CanonHostInfo::BROKEN)
    canonical.clear();
  if (host_info)
    *host_info = info;
  return canonical;
}

std::string_view TrimEndingDot(std::string_view host) {
  if (host.size() > 1 && host.back() == '.')
    host.remove_suffix(1);
  return host;
}

}  // namespace net
