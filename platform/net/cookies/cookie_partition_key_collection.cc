/*
 * Implements a set of partition keys next to a flag that stands for every partition. Lookups
 * consult the flag before the set, so the set need not list anything while the flag is on.
 */
#include "net/cookies/cookie_partition_key_collection.h"

#include <utility>

namespace net {

CookiePartitionKeyCollection::CookiePartitionKeyCollection() = default;
CookiePartitionKeyCollection::CookiePartitionKeyCollection(const CookiePartitionKey& key)
    : keys_({key}) {}
CookiePartitionKeyCollection::CookiePartitionKeyCollection(base::flat_set<CookiePartitionKey> keys)
    : keys_(std::move(keys)) {}
CookiePartitionKeyCollection::CookiePartitionKeyCollection(const CookiePartitionKeyCollection&) =
    default;
CookiePartitionKeyCollection::CookiePartitionKeyCollection(
    CookiePartitionKeyCollection&&) noexcept = default;
CookiePartitionKeyCollection& CookiePartitionKeyCollection::operator=(
    const CookiePartitionKeyCollection&) = default;
CookiePartitionKeyCollection& CookiePartitionKeyCollection::operator=(
    CookiePartitionKeyCollection&&) noexcept = default;
CookiePartitionKeyCollection::~CookiePartitionKeyCollection() = default;

// static
CookiePartitionKeyCollection CookiePartitionKeyCollection::ContainsAll() {
  // The key set stays empty because the flag alone answers Contains(). Two results of this factory
  // therefore compare equal.
  CookiePartitionKeyCollection all;
  all.contains_all_keys_ = true;
  return all;
}

// static
CookiePartitionKeyCollection CookiePartitionKeyCollection::FromOptional(
    const std::optional<CookiePartitionKey>& key) {
  // An absent key gives the empty collection, which contains no key at all, and not the one that
  // contains every key.
  return key ? CookiePartitionKeyCollection(*key) : CookiePartitionKeyCollection();
}

bool CookiePartitionKeyCollection::Contains(const CookiePartitionKey& key) const {
  return contains_all_keys_ || keys_.contains(key);
}

}  // namespace net
