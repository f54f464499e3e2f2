/*
 * Builds, checks, orders and prints the key that partitions network state by top-level site.
 * Same-site and transient keys both pass through CreateFromFrameSite, while FromWire fills a key
 * from received fields once their combination is accepted. The frame's own site survives only as
 * the cross-site flag.
 */
#include "net/base/network_anonymization_key.h"

#include <tuple>

namespace net {

NetworkAnonymizationKey::NetworkAnonymizationKey() = default;
NetworkAnonymizationKey::NetworkAnonymizationKey(const NetworkAnonymizationKey&) = default;
NetworkAnonymizationKey::NetworkAnonymizationKey(NetworkAnonymizationKey&&) noexcept = default;
NetworkAnonymizationKey& NetworkAnonymizationKey::operator=(const NetworkAnonymizationKey&) = default;
NetworkAnonymizationKey& NetworkAnonymizationKey::operator=(NetworkAnonymizationKey&&) noexcept = default;
NetworkAnonymizationKey::~NetworkAnonymizationKey() = default;

// static
NetworkAnonymizationKey NetworkAnonymizationKey::CreateSameSite(
    const SchemefulSite& site) {
  return CreateFromFrameSite(site, site);
}

// static
NetworkAnonymizationKey NetworkAnonymizationKey::CreateCrossSite(
    const SchemefulSite& top_frame_site) {
  NetworkAnonymizationKey key;
  key.top_frame_site_ = top_frame_site;
  // There is no frame site to compare with, so the flag is set outright.
  key.is_cross_site_ = true;
  return key;
}

// static
NetworkAnonymizationKey NetworkAnonymizationKey::CreateFromFrameSite(
    const SchemefulSite& top_frame_site,
    const SchemefulSite& frame_site,
    const std::optional<base::UnguessableToken>& nonce) {
  NetworkAnonymizationKey key;
  key.top_frame_site_ = top_frame_site;
  // The only use of the frame site: two different frame sites under one top-level site give equal
  // keys if both differ from it and the nonces match.
  key.is_cross_site_ = top_frame_site != frame_site;
  key.nonce_ = nonce;
  return key;
}

// static
NetworkAnonymizationKey NetworkAnonymizationKey::CreateTransient() {
  // A default site is opaque, which makes the key transient although it has a site and no nonce.
  return CreateSameSite(SchemefulSite());
}

// static
bool NetworkAnonymizationKey::FromWire(
    const std::optional<SchemefulSite>& top_frame_site,
    bool is_cross_site,
    const std::optional<base::UnguessableToken>& nonce,
    NetworkAnonymizationKey* out) {
  // An absent site with neither flag nor nonce passes and yields the empty key.
  if (!top_frame_site && (is_cross_site || nonce))
    return false;
  if (nonce && nonce->is_empty())
    return false;
  NetworkAnonymizationKey key;
  key.top_frame_site_ = top_frame_site;
  key.is_cross_site_ = is_cross_site;
  key.nonce_ = nonce;
  *out = std::move(key);
  return true;
}

bool NetworkAnonymizationKey::IsTransient() const {
  // The site is dereferenced last, after the first test has shown that it is there.
  return !IsFullyPopulated() || nonce_.has_value() || top_frame_site_->opaque();
}

std::string NetworkAnonymizationKey::ToDebugString() const {
  if (IsEmpty())
    return "null";
  std::string out = top_frame_site_->GetDebugString() +
                    (is_cross_site_ ? " cross_site" : " same_site");
  if (nonce_)
    out += " (with nonce " + nonce_->ToString() + ")";
  return out;
}

bool operator<(const NetworkAnonymizationKey& a,
               const NetworkAnonymizationKey& b) {
  // Covers the same fields as operator==; leaving one out would make unequal keys count as
  // equivalent in ordered containers.
  return std::tie(a.top_frame_site_, a.is_cross_site_, a.nonce_) <
         std::tie(b.top_frame_site_, b.is_cross_site_, b.nonce_);
}

}  // namespace net
