#ifndef SERVICES_NETWORK_PUBLIC_CPP_ISOLATION_KEYS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_ISOLATION_KEYS_WIRRAM_TRAITS_H_

#include <optional>

#include "base/unguessable_token.h"
#include "net/base/network_anonymization_key.h"
#include "net/base/network_isolation_key.h"
#include "services/network/public/cpp/schemeful_site_wirram_traits.h"
#include "services/network/public/wirram/network_anonymization_key.wirram-shared.h"
#include "services/network/public/wirram/network_isolation_key.wirram-shared.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

// The partition keys. Which combinations of present members make a key is
// decided by the keys' FromWire rules (both sites or neither, a nonce only
// with sites, no empty nonce token, ...).

namespace wirra {

template <>
struct StructTraits<network::wirram::NetworkAnonymizationKeyDataView,
                    net::NetworkAnonymizationKey> {
  static const std::optional<net::SchemefulSite>& top_frame_site(
      const net::NetworkAnonymizationKey& k) {
    return k.GetTopFrameSite();
  }
  // Not part of the key: always written absent.
  static std::optional<net::SchemefulSite> frame_site(const net::NetworkAnonymizationKey&) {
    return std::nullopt;
  }
  static bool is_cross_site(const net::NetworkAnonymizationKey& k) { return k.IsCrossSite(); }
  static const std::optional<base::UnguessableToken>& nonce(const net::NetworkAnonymizationKey& k) {
    return k.GetNonce();
  }

  static bool Read(network::wirram::NetworkAnonymizationKeyDataView data,
                   net::NetworkAnonymizationKey* out);
};

template <>
struct StructTraits<network::wirram::NetworkIsolationKeyDataView, net::NetworkIsolationKey> {
  static const std::optional<net::SchemefulSite>& top_frame_site(const net::NetworkIsolationKey& k) {
    return k.GetTopFrameSite();
  }
  static const std::optional<net::SchemefulSite>& frame_site(const net::NetworkIsolationKey& k) {
    return k.GetFrameSite();
  }
  static const std::optional<base::UnguessableToken>& nonce(const net::NetworkIsolationKey& k) {
    return k.GetNonce();
  }

  static bool Read(network::wirram::NetworkIsolationKeyDataView data,
                   net::NetworkIsolationKey* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_ISOLATION_KEYS_WIRRAM_TRAITS_H_
