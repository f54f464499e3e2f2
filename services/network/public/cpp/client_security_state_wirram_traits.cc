/*
 * Rebuilds a client security state from its wire record, filling a local state first and moving it
 * to the output as the last step.
 */
#include "services/network/public/cpp/client_security_state_wirram_traits.h"

#include "services/network/public/wirram/client_security_state.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::ClientSecurityStateDataView, network::ClientSecurityState>::
    Read(network::wirram::ClientSecurityStateDataView data, State* out) {
  State state;
  if (!data.ReadCrossOriginEmbedderPolicy(&state.cross_origin_embedder_policy))
    return false;
  // Checked here too, so that an unknown number is refused even when the record was not validated
  // before the read.
  if (!IsKnownEnumValue(data.ip_address_space()) ||
      !IsKnownEnumValue(data.private_network_request_policy())) {
    return false;
  }
  state.is_web_secure_context = data.is_web_secure_context();
  state.ip_address_space = data.ip_address_space();
  state.private_network_request_policy = data.private_network_request_policy();
  *out = std::move(state);
  return true;
}

}  // namespace wirra
