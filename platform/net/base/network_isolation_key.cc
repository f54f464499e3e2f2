/*
 * Builds, checks, orders and prints the key made of two sites and an optional nonce. FromWire
 * holds received fields to the rule that both sites are present or neither is, and the printing
 * methods test for missing sites before they dereference them.
 */
#include "net/base/network_isolation_key.h"

#include <tuple>

namespace net {

NetworkIsolationKey::NetworkIsolationKey() = default;
NetworkIsolationKey::NetworkIsolationKey(
    const SchemefulSite& top_frame_site,
    const SchemefulSite& frame_site,
    const std::optional<base::UnguessableToken>& nonce)
    : top_frame_site_(top_frame_site), frame_site_(frame_site), nonce_(nonce) {}
NetworkIsolationKey::NetworkIsolationKey(const NetworkIsolationKey&) = default;
NetworkIsolationKey::NetworkIsolationKey(NetworkIsolationKey&&) noexcept = default;
NetworkIsolationKey& NetworkIsolationKey::operator=(const NetworkIsolationKey&) = default;
NetworkIsolationKey& NetworkIsolationKey::operator=(NetworkIsolationKey&&) noexcept = default;
NetworkIsolationKey::~NetworkIsolationKey() = default;

// static
NetworkIsolationKey NetworkIsolationKey::CreateTransientForTesting() {
  // One opaque site serves as both top frame and frame, so the sites are equal and the key is
  // still transient.
  SchemefulSite opaque;
  return NetworkIsolationKey(opaque, opaque);
}

// static
bool NetworkIsolationKey::FromWire(
    const std::optional<SchemefulSite>& top_frame_site,
    const std::optional<SchemefulSite>& frame_site,
    const std::optional<base::UnguessableToken>& nonce,
    NetworkIsolationKey* out) {
  if (top_frame_site.has_value() != frame_site.has_value())
    return false;
  // The check above has matched the two sites' presence, so testing one covers both.
  if (nonce && (nonce->is_empty() || !top_frame_site))
    return false;
  NetworkIsolationKey key;
  key.top_frame_site_ = top_frame_site;
  key.frame_site_ = frame_site;
  key.nonce_ = nonce;
  *out = std::move(key);
  return true;
}

bool NetworkIsolationKey::IsTransient() const {
  // Must come first, as the tests below dereference both sites.
  if (!IsFullyPopulated())
    return true;
  return nonce_.has_value() || top_frame_site_->opaque() ||
         frame_site_->opaque();
}

std::optional<std::string> NetworkIsolationKey::ToCacheKeyString() const {
  // Also guarantees that both sites exist for the next line. Keys with a nonce stop here; the text
  // leaves the nonce out, so keys differing only in it would otherwise share one string.
  if (IsTransient())
    return std::nullopt;
  return top_frame_site_->Serialize() + " " + frame_site_->Serialize();
}

std::string NetworkIsolationKey::ToDebugString() const {
  if (IsEmpty())
    return "null null";
  std::string out =
      top_frame_site_->GetDebugString() + " " + frame_site_->GetDebugString();
  if (nonce_)
    out += " (with nonce " + nonce_->ToString() + ")";
  return out;
}

bool operator<(const NetworkIsolationKey& a, const NetworkIsolationKey& b) {
  // Compares left to right: the frame site counts only between equal top-frame sites, the nonce
  // only when both sites match.
  return std::tie(a.top_frame_site_, a.frame_site_, a.nonce_) <
         std::tie(b.top_frame_site_, b.frame_site_, b.nonce_);
}

}  // namespace net
