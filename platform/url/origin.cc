/*
 * Implements origins that are either a scheme, host and port tuple or opaque, identified by a
 * random nonce; nonce_state_ tells which. An opaque origin may still hold in tuple_ the precursor
 * it was derived from, so the accessors test opaque() before they read tuple_. The nonce is drawn
 * on first need by DrawNonce() and published through nonce_state_. Copying and ordering need its
 * value, while moving and equality leave it undrawn.
 */
#include "url/origin.h"

#include <functional>
#include <ostream>
#include <utility>

#include "base/check.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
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

Origin::Origin() : nonce_state_(kNonceNotDrawn) {}

Origin::Origin(SchemeHostPort tuple, NonceState state, const base::UnguessableToken& nonce)
    : tuple_(std::move(tuple)), nonce_(nonce), nonce_state_(state) {}

Origin::Origin(const Origin& other) : tuple_(other.tuple_), nonce_state_(kTuple) {
  CopyNonceFrom(other);
}

// A moved-from origin keeps its state: when its nonce was not drawn yet, it
// and the new origin each draw their own and are not equal.
Origin::Origin(Origin&& other) noexcept
    : tuple_(std::move(other.tuple_)),
      nonce_state_(other.nonce_state_.load(std::memory_order_acquire)) {
  if (nonce_state_.load(std::memory_order_relaxed) == kNonceDrawn)
    nonce_ = other.nonce_;
}

Origin& Origin::operator=(const Origin& other) {
  if (this != &other) {
    tuple_ = other.tuple_;
    CopyNonceFrom(other);
  }
  return *this;
}

Origin& Origin::operator=(Origin&& other) noexcept {
  if (this != &other) {
    tuple_ = std::move(other.tuple_);
    const NonceState state = other.nonce_state_.load(std::memory_order_acquire);
    nonce_ = state == kNonceDrawn ? other.nonce_ : base::UnguessableToken();
    nonce_state_.store(state, std::memory_order_release);
  }
  return *this;
}

Origin::~Origin() = default;

// A copy must equal its source, so an opaque source has its nonce drawn here, const or not.
// Copying the undrawn state instead would let each side draw its own nonce and compare unequal.
void Origin::CopyNonceFrom(const Origin& other) {
  if (!other.opaque()) {
    nonce_ = base::UnguessableToken();
    nonce_state_.store(kTuple, std::memory_order_relaxed);
    return;
  }
  nonce_ = other.Nonce();
  nonce_state_.store(kNonceDrawn, std::memory_order_release);
}

const base::UnguessableToken& Origin::DrawNonce() const {
  DCHECK(opaque());
  // Rare (once per opaque origin that is used), so one lock serves all.
  static base::NoDestructor<base::Lock> lock;
  base::AutoLock hold(*lock);
  // Another thread may have drawn the nonce while this one waited for the lock; drawing again
  // would change the identity of an origin already in use.
  if (nonce_state_.load(std::memory_order_relaxed) != kNonceDrawn) {
    nonce_ = base::UnguessableToken::Create();
    // Stored after nonce_ is written, with release order, so a thread whose acquire load sees
    // kNonceDrawn also sees the whole nonce.
    nonce_state_.store(kNonceDrawn, std::memory_order_release);
  }
  return nonce_;
}

bool operator==(const Origin& a, const Origin& b) {
  if (!a.opaque() || !b.opaque())
    return a.opaque() == b.opaque() && a.tuple_ == b.tuple_;
  // Without this test an origin with an undrawn nonce would not equal itself.
  if (&a == &b)
    return true;
  // A nonce not drawn yet will be fresh, unlike any other origin's: no need
  // to draw it to know the two differ.
  if (a.nonce_state_.load(std::memory_order_acquire) != Origin::kNonceDrawn ||
      b.nonce_state_.load(std::memory_order_acquire) != Origin::kNonceDrawn) {
    return false;
  }
  // UnsafelyCreateOpaqueOriginWithoutNormalization() can build two origins with one nonce but
  // different precursors, so the precursors count too.
  return a.nonce_ == b.nonce_ && a.tuple_ == b.tuple_;
}

bool operator<(const Origin& a, const Origin& b) {
  if (a.tuple_ != b.tuple_)
    return a.tuple_ < b.tuple_;
  // Tuple origins first, then opaque ones by nonce.
  if (!a.opaque() || !b.opaque())
    return !a.opaque() && b.opaque();
  if (&a == &b)
    return false;
  // Ordering, unlike equality, needs actual values, so both nonces get drawn here.
  return a.Nonce() < b.Nonce();
}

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
  return Origin(std::move(tuple), kTuple, base::UnguessableToken());
}

// static
Origin Origin::CreateFromNormalizedTuple(std::string scheme, std::string host, uint16_t port) {
  std::optional<Origin> origin = UnsafelyCreateTupleOriginWithoutNormalization(scheme, host, port);
  // Where DCHECK is compiled out, a bad tuple yields an opaque origin.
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
  return Origin(SchemeHostPort(std::string(scheme), std::string(host), port), kTuple,
                base::UnguessableToken());
}

// static
std::optional<Origin> Origin::UnsafelyCreateOpaqueOriginWithoutNormalization(
    std::string_view precursor_scheme,
    std::string_view precursor_host,
    uint16_t precursor_port,
    const base::UnguessableToken& nonce) {
  // An empty token is the placeholder for a nonce not drawn, so it cannot serve as a drawn one.
  if (nonce.is_empty())
    return std::nullopt;
  SchemeHostPort precursor;
  // Leaving all three parts blank means no precursor; once one is set, the whole triple must be
  // valid.
  if (!precursor_scheme.empty() || !precursor_host.empty() || precursor_port != 0) {
    if (!SchemeHostPort::IsValidInput(precursor_scheme, precursor_host, precursor_port))
      return std::nullopt;
    precursor = SchemeHostPort(std::string(precursor_scheme), std::string(precursor_host),
                               precursor_port);
  }
  return Origin(std::move(precursor), kNonceDrawn, nonce);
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

// Keeps tuple_ as the precursor, so an opaque origin hands on its own precursor. The nonce stays
// undrawn, which makes each result differ from this origin and from other results.
Origin Origin::DeriveNewOpaqueOrigin() const {
  return Origin(tuple_, kNonceNotDrawn, base::UnguessableToken());
}

// False for an opaque origin even with the URL it was created from.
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
    out += "(" + Nonce().ToString() + ") ";
  out += tuple_.IsValid() ? "derived from " + tuple_.Serialize() : "anonymous";
  out += "]";
  return out;
}

// Leaving the nonce out also means that tracing does not cause it to be drawn.
void Origin::WriteIntoTrace(strandel::TracedValue context) const {
  std::move(context).WriteString(GetDebugString(/*include_nonce=*/false));
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.GetDebugString();
}

}  // namespace url

// Hashes the parts operator== compares, tuple or precursor plus nonce, so that equal origins hash
// alike.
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
