#ifndef SERVICES_NETWORK_PUBLIC_CPP_COOKIE_PARTITION_KEY_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_COOKIE_PARTITION_KEY_WIRRAM_TRAITS_H_

#include <optional>
#include <vector>

#include "base/unguessable_token.h"
#include "net/base/schemeful_site.h"
#include "net/cookies/cookie_partition_key.h"
#include "net/cookies/cookie_partition_key_collection.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/wirram/cookie_partition_key.wirram-shared.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// Partition keys and key collections as the network library's types. A
// refused read leaves the output as it was.

namespace wirra {

// A from-script key is read without its site and nonce.
template <>
struct StructTraits<network::wirram::CookiePartitionKeyDataView, net::CookiePartitionKey> {
  static const net::SchemefulSite& site(const net::CookiePartitionKey& key) { return key.site(); }
  static bool from_script(const net::CookiePartitionKey& key) { return key.from_script(); }
  static const std::optional<base::UnguessableToken>& nonce(const net::CookiePartitionKey& key) {
    return key.nonce();
  }
  static bool Read(network::wirram::CookiePartitionKeyDataView data, net::CookiePartitionKey* out);
};

// A collection of all partitions is sent with no keys and read without
// looking at them; otherwise the keys read become a set (of equal keys the
// first stays).
template <>
struct StructTraits<network::wirram::CookiePartitionKeyCollectionDataView,
                    net::CookiePartitionKeyCollection> {
  static bool contains_all_partitions(const net::CookiePartitionKeyCollection& c) {
    return c.ContainsAllKeys();
  }
  static std::vector<net::CookiePartitionKey> keys(const net::CookiePartitionKeyCollection& c);
  static bool Read(network::wirram::CookiePartitionKeyCollectionDataView data,
                   net::CookiePartitionKeyCollection* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_COOKIE_PARTITION_KEY_WIRRAM_TRAITS_H_
