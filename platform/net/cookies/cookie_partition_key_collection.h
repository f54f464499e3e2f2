/*
 * Declares the value type that tells whether a partition key is within reach, holding either a
 * sorted set of keys or a flag for all of them. Code that walks the keys has to test the flag
 * first, since an empty set occurs in both the narrowest and the widest collection.
 */
#ifndef NET_COOKIES_COOKIE_PARTITION_KEY_COLLECTION_H_
#define NET_COOKIES_COOKIE_PARTITION_KEY_COLLECTION_H_

#include <optional>

#include "base/containers/flat_set.h"
#include "net/cookies/cookie_partition_key.h"

namespace net {

// Which partitions a cookie request reaches: a set of keys, or every
// partition. The empty collection reaches only unpartitioned cookies.
class CookiePartitionKeyCollection {
 public:
  CookiePartitionKeyCollection();
  explicit CookiePartitionKeyCollection(const CookiePartitionKey& key);
  explicit CookiePartitionKeyCollection(base::flat_set<CookiePartitionKey> keys);
  CookiePartitionKeyCollection(const CookiePartitionKeyCollection&);
  CookiePartitionKeyCollection(CookiePartitionKeyCollection&&) noexcept;
  CookiePartitionKeyCollection& operator=(const CookiePartitionKeyCollection&);
  CookiePartitionKeyCollection& operator=(CookiePartitionKeyCollection&&) noexcept;
  ~CookiePartitionKeyCollection();

  static CookiePartitionKeyCollection ContainsAll();
  static CookiePartitionKeyCollection FromOptional(const std::optional<CookiePartitionKey>& key);

  bool ContainsAllKeys() const { return contains_all_keys_; }
  // Needs both tests: ContainsAll() also has no listed keys, yet this returns false for it.
  bool IsEmpty() const { return !contains_all_keys_ && keys_.empty(); }
  bool Contains(const CookiePartitionKey& key) const;
  // Empty when the collection reaches every partition.
  const base::flat_set<CookiePartitionKey>& PartitionKeys() const { return keys_; }

  friend bool operator==(const CookiePartitionKeyCollection&,
                         const CookiePartitionKeyCollection&) = default;

 private:
  base::flat_set<CookiePartitionKey> keys_;
  // Turned on only by ContainsAll(), on a collection without keys, so a true flag goes with an
  // empty keys_.
  bool contains_all_keys_ = false;
};

}  // namespace net

#endif  // NET_COOKIES_COOKIE_PARTITION_KEY_COLLECTION_H_
