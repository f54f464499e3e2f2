#ifndef SERVICES_NETWORK_PUBLIC_CPP_CORS_ERROR_STATUS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CORS_ERROR_STATUS_H_

#include <string>
#include <utility>

#include "base/unguessable_token.h"
#include "services/network/public/wirram/cors.wirram-shared.h"
#include "services/network/public/wirram/ip_address_space.wirram-shared.h"

namespace network {

// Why a cross-origin check failed, with the parameter at fault and the
// address spaces involved. Every status gets its own issue id when made, so
// none is ever without one (the wire requires it).
struct CorsErrorStatus {
  CorsErrorStatus() = default;
  CorsErrorStatus(wirram::CorsError cors_error,
                  std::string failed_parameter,
                  wirram::IPAddressSpace target_address_space,
                  wirram::IPAddressSpace resource_address_space,
                  bool has_authorization_covered_by_wildcard_on_preflight,
                  base::UnguessableToken issue_id)
      : cors_error(cors_error),
        failed_parameter(std::move(failed_parameter)),
        target_address_space(target_address_space),
        resource_address_space(resource_address_space),
        has_authorization_covered_by_wildcard_on_preflight(
            has_authorization_covered_by_wildcard_on_preflight),
        issue_id(issue_id) {}

  friend bool operator==(const CorsErrorStatus&, const CorsErrorStatus&) = default;

  wirram::CorsError cors_error = wirram::CorsError::kDisallowedByMode;
  std::string failed_parameter;
  wirram::IPAddressSpace target_address_space = wirram::IPAddressSpace::kUnknown;
  wirram::IPAddressSpace resource_address_space = wirram::IPAddressSpace::kUnknown;
  bool has_authorization_covered_by_wildcard_on_preflight = false;
  base::UnguessableToken issue_id = base::UnguessableToken::Create();
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CORS_ERROR_STATUS_H_
