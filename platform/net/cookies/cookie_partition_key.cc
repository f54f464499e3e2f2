/*
 * Builds partition keys and gives them their equality, order and debug text. The factories fill in
 * a default key, and both comparisons look at the from-script flag before the site and nonce.
 * Equality and order must change together, because a container sorted by operator< takes two keys
 * for duplicates when neither is less.
 */
#include "net/cookies/cookie_partition_key.h"

#include <tuple>
#include <utility>

namespace net {

CookiePartitionKey::CookiePartitionKey() = default;
CookiePartitionKey::CookiePartitionKey(const CookiePartitionKey&) = default;
CookiePartitionKey::CookiePartitionKey(CookiePartitionKey&&) noexcept = default;
CookiePartitionKey& CookiePartitionKey::operator=(const CookiePartitionKey&) = default;
CookiePartitionKey& CookiePartitionKey::operator=(CookiePartitionKey&&) noexcept = default;
CookiePartitionKey::~CookiePartitionKey() = default;

// static
CookiePartitionKey CookiePartitionKey::FromUrlForTesting(
    const GURL& url,
    std::optional<base::UnguessableToken> nonce) {
  return FromWire(SchemefulSite(url), std::move(nonce));
}

// static
CookiePartitionKey CookiePartitionKey::FromWire(const SchemefulSite& site,
                                                std::optional<base::UnguessableToken> nonce) {
  CookiePartitionKey key;
  key.site_ = site;
  key.nonce_ = std::move(nonce);
  return key;
}

// static
CookiePartitionKey CookiePartitionKey::FromScript() {
  // The site stays the opaque placeholder and the nonce stays unset, since the comparisons stop at
  // the flag.
  CookiePartitionKey key;
  key.from_script_ = true;
  return key;
}

std::string CookiePartitionKey::ToDebugString() const {
  if (from_script_)
    return "(from script)";
  std::string text = site_.Serialize();
  if (nonce_)
    text += " nonce " + nonce_->ToString();
  return text;
}

bool operator==(const CookiePartitionKey& a, const CookiePartitionKey& b) {
  if (a.from_script_ || b.from_script_)
    return a.from_script_ == b.from_script_;
  return a.site_ == b.site_ && a.nonce_ == b.nonce_;
}

bool operator<(const CookiePartitionKey& a, const CookiePartitionKey& b) {
  // True just when b alone is from script. Two from-script keys are not less than each other, as a
  // strict order requires.
  if (a.from_script_ || b.from_script_)
    return !a.from_script_ && b.from_script_;
  if (!(a.site_ == b.site_))
    return a.site_ < b.site_;
  // Exactly one key has a nonce here, and a comes first when that one is b.
  if (a.nonce_.has_value() != b.nonce_.has_value())
    return b.nonce_.has_value();
  return a.nonce_ && *a.nonce_ < *b.nonce_;
}

}  // namespace net
