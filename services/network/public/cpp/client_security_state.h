#ifndef SERVICES_NETWORK_PUBLIC_CPP_CLIENT_SECURITY_STATE_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CLIENT_SECURITY_STATE_H_

#include <utility>

#include "services/network/public/cpp/cross_origin_embedder_policy.h"
#include "services/network/public/wirram/client_security_state.wirram-shared.h"
#include "services/network/public/wirram/ip_address_space.wirram-shared.h"

namespace network {

// The security context of a network client. A default state has the
// default embedder policy, is not a secure context, lives in an unknown
// address space and allows private network requests.
struct ClientSecurityState {
  ClientSecurityState() = default;
  ClientSecurityState(CrossOriginEmbedderPolicy cross_origin_embedder_policy,
                      bool is_web_secure_context,
                      wirram::IPAddressSpace ip_address_space,
                      wirram::PrivateNetworkRequestPolicy private_network_request_policy)
      : cross_origin_embedder_policy(std::move(cross_origin_embedder_policy)),
        is_web_secure_context(is_web_secure_context),
        ip_address_space(ip_address_space),
        private_network_request_policy(private_network_request_policy) {}

  friend bool operator==(const ClientSecurityState&, const ClientSecurityState&) = default;

  CrossOriginEmbedderPolicy cross_origin_embedder_policy;
  bool is_web_secure_context = false;
  wirram::IPAddressSpace ip_address_space = wirram::IPAddressSpace::kUnknown;
  wirram::PrivateNetworkRequestPolicy private_network_request_policy =
      wirram::PrivateNetworkRequestPolicy::kAllow;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CLIENT_SECURITY_STATE_H_
