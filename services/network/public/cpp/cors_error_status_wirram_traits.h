/*
 * Tells the bindings how a CORS error status is written and read. The writer takes each field from
 * an accessor, and the enumerations pass unconverted because the struct already holds the wire's
 * own types. Read is the way back and builds the struct from a data view.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_CORS_ERROR_STATUS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CORS_ERROR_STATUS_WIRRAM_TRAITS_H_

#include <string>

#include "base/unguessable_token.h"
#include "services/network/public/cpp/cors_error_status.h"
#include "services/network/public/wirram/cors.wirram-shared.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Read refuses enumeration values outside their sets and an empty issue
// id, and changes the output only when every field was read.
template <>
struct StructTraits<network::wirram::CorsErrorStatusDataView, network::CorsErrorStatus> {
  using Status = network::CorsErrorStatus;
  static network::wirram::CorsError cors_error(const Status& s) { return s.cors_error; }
  // A reference into the status, as is the issue id, so the status must outlive the writing of the
  // message.
  static const std::string& failed_parameter(const Status& s) { return s.failed_parameter; }
  static network::wirram::IPAddressSpace target_address_space(const Status& s) {
    return s.target_address_space;
  }
  static network::wirram::IPAddressSpace resource_address_space(const Status& s) {
    return s.resource_address_space;
  }
  static bool has_authorization_covered_by_wildcard_on_preflight(const Status& s) {
    return s.has_authorization_covered_by_wildcard_on_preflight;
  }
  static const base::UnguessableToken& issue_id(const Status& s) { return s.issue_id; }

  // Returns false on refusal. It does not depend on the validator having run.
  static bool Read(network::wirram::CorsErrorStatusDataView data, Status* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CORS_ERROR_STATUS_WIRRAM_TRAITS_H_
