#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <stdint.h>

#include <atomic>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/trace_event/strandel/traced_value.h"
#include "base/unguessable_token.h"
#include "url/scheme_host_port.h"

class GURL;

namespace url {

// The origin of a URL: either a tuple (scheme, host, port) of a special
// scheme, or opaque. An opaque origin has a random nonce, made when it is
// made, and is equal only to its own copies; it remembers the tuple it was
// derived from (its precursor), which is never used for access decisions.
//
// The nonce of an opaque origin is drawn the first time something needs it
// (ordering, hashing, serialisation, the debug string, a copy), so that an
// origin made only to be overwritten costs no system call. Copying draws it
// first, so a copy always carries its source's nonce; equality does not,
// since a nonce still to be drawn can match no other origin's. Drawing is
// safe from several threads at once.
class Origin {
 public:
  // A fresh opaque origin with no precursor.
  Origin();

  // The tuple origin of a URL with a special scheme (file URLs give
  // ("file", host, 0)); the origin of the inner URL of "blob:" URLs whose
  // inner URL is http, https or file, and of "filesystem:" URLs; a fresh
  // opaque origin without precursor for everything else (data:, about:,
  // invalid URLs).
  static Origin Create(const GURL& url);

  // A tuple origin from an already canonical triple. The triple must be
  // valid (DCHECKed); an invalid one gives a fresh opaque origin.
  static Origin CreateFromNormalizedTuple(std::string scheme, std::string host, uint16_t port);

  // The tuple origin of a triple that SchemeHostPort accepts as valid and
  // canonical; nullopt otherwise. Used to rebuild origins received from
  // elsewhere.
  static std::optional<Origin> UnsafelyCreateTupleOriginWithoutNormalization(
      std::string_view scheme,
      std::string_view host,
      uint16_t port);

  // An opaque origin with a given nonce and precursor. The precursor is
  // either all empty (scheme "", host "", port 0) or a valid triple; the
  // nonce must not be the empty token. nullopt otherwise.
  static std::optional<Origin> UnsafelyCreateOpaqueOriginWithoutNormalization(
      std::string_view precursor_scheme,
      std::string_view precursor_host,
      uint16_t precursor_port,
      const base::UnguessableToken& nonce);

  Origin(const Origin&);
  Origin(Origin&&) noexcept;
  Origin& operator=(const Origin&);
  Origin& operator=(Origin&&) noexcept;
  ~Origin();

  // Empty, empty and 0 for opaque origins.
  const std::string& scheme() const;
  const std::string& host() const;
  uint16_t port() const;

  bool opaque() const { return nonce_state_.load(std::memory_order_relaxed) != kTuple; }

  // The nonce of an opaque origin; null for a tuple origin.
  const base::UnguessableToken* GetNonceForSerialization() const {
    return opaque() ? &Nonce() : nullptr;
  }

  // "https://a.test:8443/" for tuple origins, an empty GURL for opaque ones.
  GURL GetURL() const;
  // "https://a.test", "https://a.test:8443", "file://"; "null" when opaque.
  std::string Serialize() const;

  // The tuple, or for an opaque origin the tuple it was derived from
  // (invalid when there is none).
  const SchemeHostPort& GetTupleOrPrecursorTupleIfOpaque() const { return tuple_; }

  // A fresh opaque origin whose precursor is this origin's tuple (or, when
  // this origin is opaque, its precursor).
  Origin DeriveNewOpaqueOrigin() const;

  bool IsSameOriginWith(const Origin& other) const { return *this == other; }
  // Against Origin::Create(url); always false for an opaque origin.
  bool IsSameOriginWith(const GURL& url) const;

  // Tuple origins only: the host is `canonical_domain` or a subdomain of it.
  bool DomainIs(std::string_view canonical_domain) const;

  // Serialize() for tuple origins; for opaque ones
  // "null [internally: (<nonce>) derived from <precursor>]", or "anonymous"
  // in place of the precursor when there is none.
  std::string GetDebugString(bool include_nonce = true) const;

  // The debug string without the nonce, which must not reach traces.
  void WriteIntoTrace(strandel::TracedValue context) const;

  friend bool operator==(const Origin& a, const Origin& b);
  // A strict total order consistent with equality.
  friend bool operator<(const Origin& a, const Origin& b);

 private:
  enum NonceState : uint8_t { kTuple, kNonceNotDrawn, kNonceDrawn };

  Origin(SchemeHostPort tuple, NonceState state, const base::UnguessableToken& nonce);

  // An opaque origin's nonce, drawn now if it was not yet.
  const base::UnguessableToken& Nonce() const {
    if (nonce_state_.load(std::memory_order_acquire) == kNonceDrawn)
      return nonce_;
    return DrawNonce();
  }
  const base::UnguessableToken& DrawNonce() const;
  // The state and nonce `other` has, its nonce drawn first when it is
  // opaque.
  void CopyNonceFrom(const Origin& other);

  SchemeHostPort tuple_;
  // Empty until drawn, and for tuple origins. Written once, under a lock,
  // before the state turns to kNonceDrawn.
  mutable base::UnguessableToken nonce_;
  mutable std::atomic<NonceState> nonce_state_;
};

std::ostream& operator<<(std::ostream& out, const Origin& origin);

}  // namespace url

template <>
struct std::hash<url::Origin> {
  size_t operator()(const url::Origin& origin) const;
};

#endif  // URL_ORIGIN_H_
