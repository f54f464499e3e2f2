/*
 * Rebuilds the two network partition keys from their records. Both Read functions first collect
 * the optional members and then return the verdict of the key's own FromWire, which also receives
 * |out|. The anonymization key is made from the top frame site, the cross-site flag and the nonce,
 * while the isolation key takes the frame site itself in place of a flag.
 */
#include "services/network/public/cpp/isolation_keys_wirram_traits.h"

#include "services/network/public/wirram/network_anonymization_key.wirram.h"
#include "services/network/public/wirram/network_isolation_key.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::NetworkAnonymizationKeyDataView,
                  net::NetworkAnonymizationKey>::
    Read(network::wirram::NetworkAnonymizationKeyDataView data,
         net::NetworkAnonymizationKey* out) {
  std::optional<net::SchemefulSite> top_frame_site, frame_site;
  std::optional<base::UnguessableToken> nonce;
  if (!data.ReadTopFrameSite(&top_frame_site) || !data.ReadFrameSite(&frame_site) ||
      !data.ReadNonce(&nonce)) {
    return false;
  }
  return net::NetworkAnonymizationKey::FromWire(top_frame_site, data.is_cross_site(), nonce, out);
}

// static
bool StructTraits<network::wirram::NetworkIsolationKeyDataView, net::NetworkIsolationKey>::Read(
    network::wirram::NetworkIsolationKeyDataView data,
    net::NetworkIsolationKey* out) {
  std::optional<net::SchemefulSite> top_frame_site, frame_site;
  std::optional<base::UnguessableToken> nonce;
  // An absent member reads as nullopt and is no failure at this step; false means that a member
  // could not be converted.
  if (!data.ReadTopFrameSite(&top_frame_site) || !data.ReadFrameSite(&frame_site) ||
      !data.ReadNonce(&nonce)) {
    return false;
  }
  return net::NetworkIsolationKey::FromWire(top_frame_site, frame_site, nonce, out);
}

}  // namespace wirra
