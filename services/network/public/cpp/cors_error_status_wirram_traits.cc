/*
 * Reads a received CORS error status: the enumerations are tested first, then the fields go into a
 * local that is moved to the output last.
 */
#include "services/network/public/cpp/cors_error_status_wirram_traits.h"

#include "services/network/public/wirram/cors.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::CorsErrorStatusDataView, network::CorsErrorStatus>::Read(
    network::wirram::CorsErrorStatusDataView data,
    Status* out) {
  // Repeats the validator's enumeration check, so bytes that were never validated are refused as
  // well.
  if (!IsKnownEnumValue(data.cors_error()) || !IsKnownEnumValue(data.target_address_space()) ||
      !IsKnownEnumValue(data.resource_address_space())) {
    return false;
  }
  Status status;
  // Replaces the random issue id that the local got when it was made.
  if (!data.ReadFailedParameter(&status.failed_parameter) || !data.ReadIssueId(&status.issue_id))
    return false;
  status.cors_error = data.cors_error();
  status.target_address_space = data.target_address_space();
  status.resource_address_space = data.resource_address_space();
  status.has_authorization_covered_by_wildcard_on_preflight =
      data.has_authorization_covered_by_wildcard_on_preflight();
  *out = std::move(status);
  return true;
}

}  // namespace wirra
