/*
 * Maps a client security state to and from its wire record. The getters hand the fields to the
 * serializer on the sending side, and Read puts them together again on the receiving side. The
 * embedder policy is a nested record with traits of its own, which come from the included
 * cross-origin policies header.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_CLIENT_SECURITY_STATE_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CLIENT_SECURITY_STATE_WIRRAM_TRAITS_H_

#include "services/network/public/cpp/client_security_state.h"
#include "services/network/public/cpp/cross_origin_policies_wirram_traits.h"
#include "services/network/public/wirram/client_security_state.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Read takes the policy through its own traits first; the output changes
// only when the policy and both enumerations are acceptable.
template <>
struct StructTraits<network::wirram::ClientSecurityStateDataView, network::ClientSecurityState> {
  using State = network::ClientSecurityState;
  // Returns a reference into the state, so the state has to outlive its use.
  static const network::CrossOriginEmbedderPolicy& cross_origin_embedder_policy(const State& s) {
    return s.cross_origin_embedder_policy;
  }
  static bool is_web_secure_context(const State& s) { return s.is_web_secure_context; }
  static network::wirram::IPAddressSpace ip_address_space(const State& s) {
    return s.ip_address_space;
  }
  static network::wirram::PrivateNetworkRequestPolicy private_network_request_policy(
      const State& s) {
    return s.private_network_request_policy;
  }

  // Defined in the source file, which includes the full record header; this header gets by with
  // the shared one.
  static bool Read(network::wirram::ClientSecurityStateDataView data, State* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CLIENT_SECURITY_STATE_WIRRAM_TRAITS_H_
