/*
 * Turns received partition keys and key collections back into the network library's types. Both
 * readers test a flag first and, when it is set, answer with a fixed value. Otherwise they read
 * the fields into locals and assign the output last, which is why a failed field read cannot leave
 * it half written.
 */
#include "services/network/public/cpp/cookie_partition_key_wirram_traits.h"

#include <algorithm>
#include <utility>

#include "base/containers/flat_set.h"
#include "services/network/public/wirram/cookie_partition_key.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::CookiePartitionKeyDataView, net::CookiePartitionKey>::Read(
    network::wirram::CookiePartitionKeyDataView data,
    net::CookiePartitionKey* out) {
  if (data.from_script()) {
    *out = net::CookiePartitionKey::FromScript();
    return true;
  }
  net::SchemefulSite site;
  // Stays empty for a key sent without a nonce, which is a valid key and not a failure.
  std::optional<base::UnguessableToken> nonce;
  if (!data.ReadSite(&site) || !data.ReadNonce(&nonce))
    return false;
  *out = net::CookiePartitionKey::FromWire(site, std::move(nonce));
  return true;
}

// static
std::vector<net::CookiePartitionKey>
StructTraits<network::wirram::CookiePartitionKeyCollectionDataView,
             net::CookiePartitionKeyCollection>::keys(const net::CookiePartitionKeyCollection& c) {
  // The vector takes the keys in the iteration order of the set.
  const auto& keys = c.PartitionKeys();
  return std::vector<net::CookiePartitionKey>(keys.begin(), keys.end());
}

// static
bool StructTraits<network::wirram::CookiePartitionKeyCollectionDataView,
                  net::CookiePartitionKeyCollection>::
    Read(network::wirram::CookiePartitionKeyCollectionDataView data,
         net::CookiePartitionKeyCollection* out) {
  if (data.contains_all_partitions()) {
    *out = net::CookiePartitionKeyCollection::ContainsAll();
    return true;
  }
  std::vector<net::CookiePartitionKey> keys;
  if (!data.ReadKeys(&keys))
    return false;
  // Stable, so that of equal keys the first one read stays.
  std::stable_sort(keys.begin(), keys.end());
  // std::unique only drops equal neighbours, so the sort has to come first: [B, A, B] becomes [A,
  // B, B] and then [A, B].
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  *out =
      net::CookiePartitionKeyCollection(base::flat_set<net::CookiePartitionKey>(std::move(keys)));
  return true;
}

}  // namespace wirra
