#include "url/origin.h"

#include <functional>
#include <ostream>
#include <utility>

#include "base/check.h"
#include "url/gurl.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

namespace {

const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

Origin::Origin() : nonce_(base::UnguessableToken::Create()) {}

Origin::Origin(SchemeHostPort tuple, std::optional<base::UnguessableToken> nonce)
    : tuple_(std::move(tuple)), nonce_(std::move(nonce)) {}

Origin::Origin(const Origin&) = default;
Origin::Origin(Origin&&) noexcept = default;
Origin& Origin::operator=(const Origin&) = default;
Origin& Origin::operator=(Origin&&) noexcept = default;
Origin::~Origin() = default;

// static
Origin Origin::Create(const GURL& url) {
  if (!url.is_valid())
    return Origin();
  if (url.SchemeIsBlob()) {
    const GURL inner(url.path_piece());
    if (inner.SchemeIsHTTPOrHTTPS() || inner.SchemeIsFile())
      return Create(inner);
    return Origin();
  }
  if (const GURL* inner = url.inner_url())
    return Create(*inner);
  SchemeHostPort tuple(url);
  if (!tuple.IsValid())
    return Origin();
  return Origin(std::move(tuple), std::nullopt);
}

// static
Origin Origin::CreateFromNormalizedTuple(std::string scheme, std::string host, uint16_t port) {
  std::optional<Origin> origin = UnsafelyCreateTupleOriginWithoutNormalization(scheme, host, port);
  DCHECK(origin) << "not a canonical tuple: " << scheme << " " << host << " " << port;
  return origin ? std::move(*origin) : Origin();
}

// static
std::optional<Origin> Origin::UnsafelyCreateTupleOriginWithoutNormalization(
    std::string_view scheme,
    std::string_view host,
    uint16_t port) {
  if (!SchemeHostPort::IsValidInput(scheme, host, port))
    return std::nullopt;
  return Origin(SchemeHostPort(std::string(scheme), std::string(host), port), std::nullopt);
}

// static
std::optional<Origin> Origin::UnsafelyCreateOpaqueOriginWithoutNormalization(
    std::string_view precursor_scheme,
    std::string_view precursor_host,
    uint16_t precursor_port,
    const base::UnguessableToken& nonce) {
  if (nonce.is_empty())
    return std::nullopt;
  SchemeHostPort precursor;
  if (!precursor_scheme.empty() || !precursor_host.empty() || precursor_port != 0) {
    if (!SchemeHostPort::IsValidInput(precursor_scheme, precursor_host, precursor_port))
      return std::nullopt;
    precursor = SchemeHostPort(std::string(precursor_scheme), std::string(precursor_host),
                               precursor_port);
  }
  return Origin(std::move(precursor), nonce);
}

const std::string& Origin::scheme() const {
  return opaque() ? EmptyString() : tuple_.scheme();
}

const std::string& Origin::host() const {
  return opaque() ? EmptyString() : tuple_.host();
}

uint16_t Origin::port() const {
  return opaque() ? 0 : tuple_.port();
}

GURL Origin::GetURL() const {
  return opaque() ? GURL() : tuple_.GetURL();
}

std::string Origin::Serialize() const {
  return opaque() ? "null" : tuple_.Serialize();
}

Origin Origin::DeriveNewOpaqueOrigin() const {
  return Origin(tuple_, base::UnguessableToken::Create());
}

bool Origin::IsSameOriginWith(const GURL& url) const {
  return !opaque() && *this == Create(url);
}

bool Origin::DomainIs(std::string_view canonical_domain) const {
  return !opaque() && url::DomainIs(tuple_.host(), canonical_domain);
}

std::string Origin::GetDebugString(bool include_nonce) const {
  if (!opaque())
    return Serialize();
  std::string out = "null [internally: ";
  if (include_nonce)
    out += "(" + nonce_->ToString() + ") ";
  out += tuple_.IsValid() ? "derived from " + tuple_.Serialize() : "anonymous";
  out += "]";
  return out;
}

void Origin::WriteIntoTrace(strandel::TracedValue context) const {
  std::move(context).WriteString(GetDebugString(/*include_nonce=*/false));
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.GetDebugString();
}

}  // namespace url

size_t std::hash<url::Origin>::operator()(const url::Origin& origin) const {
  const url::SchemeHostPort& tuple = origin.GetTupleOrPrecursorTupleIfOpaque();
  size_t h = std::hash<std::string>()(tuple.scheme());
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>()(tuple.host()));
  mix(tuple.port());
  if (const base::UnguessableToken* nonce = origin.GetNonceForSerialization())
    mix(std::hash<base::UnguessableToken>()(*nonce));
  return h;
}
