/*
 * Builds and prints scheme, host and port triples that are either valid as a whole or empty. The
 * URL constructor goes through the one taking parts, which asks IsValidInput, so an empty scheme_
 * is enough to mark an invalid triple.
 */
#include "url/scheme_host_port.h"

#include <ostream>
#include <utility>

#include "url/gurl.h"
#include "url/url_canon.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

SchemeHostPort::SchemeHostPort() = default;

SchemeHostPort::SchemeHostPort(std::string scheme, std::string host, uint16_t port) {
  // Has to run before the moves below empty the arguments; on refusal the members keep their empty
  // defaults.
  if (!IsValidInput(scheme, host, port))
    return;
  scheme_ = std::move(scheme);
  host_ = std::move(host);
  port_ = port;
}

SchemeHostPort::SchemeHostPort(const GURL& url) {
  if (!url.is_valid() || !url.IsStandard())
    return;
  const int port = url.EffectiveIntPort();
  *this = SchemeHostPort(url.scheme(), url.host(),
                         port == PORT_UNSPECIFIED ? 0 : static_cast<uint16_t>(port));
}

SchemeHostPort::SchemeHostPort(const SchemeHostPort&) = default;
SchemeHostPort::SchemeHostPort(SchemeHostPort&&) noexcept = default;
SchemeHostPort& SchemeHostPort::operator=(const SchemeHostPort&) = default;
SchemeHostPort& SchemeHostPort::operator=(SchemeHostPort&&) noexcept = default;
SchemeHostPort::~SchemeHostPort() = default;

// static
bool SchemeHostPort::IsValidInput(std::string_view scheme, std::string_view host,
                                  uint16_t port) {
  if (!IsSpecialScheme(scheme))
    return false;
  const bool is_file = scheme == kFileScheme;
  if (is_file && (port != 0 || host == "localhost"))
    return false;
  if (host.empty())
    return is_file;
  CanonHostInfo info;
  // Accepted only if canonicalising changes nothing: "A.test" would become "a.test", so it is
  // refused.
  return CanonicalizeHost(host, &info) == host && info.family != CanonHostInfo::BROKEN;
}

std::string SchemeHostPort::Serialize() const {
  if (!IsValid())
    return std::string();
  std::string out = scheme_;
  out += kStandardSchemeSeparator;
  out += host_;
  // A file triple has no port to print. Otherwise only the default is left out: https with 443
  // prints none, with 0 it prints ":0".
  if (scheme_ != kFileScheme && port_ != DefaultPortForScheme(scheme_)) {
    out.push_back(':');
    out += std::to_string(port_);
  }
  return out;
}

GURL SchemeHostPort::GetURL() const {
  if (!IsValid())
    return GURL();
  return GURL(Serialize() + "/");
}

size_t SchemeHostPort::EstimateMemoryUsage() const {
  return scheme_.capacity() + host_.capacity();
}

std::ostream& operator<<(std::ostream& out, const SchemeHostPort& scheme_host_port) {
  return out << "[" << scheme_host_port.Serialize() << "]";
}

}  // namespace url
