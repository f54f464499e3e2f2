/*
 * Rebuilds a completion status from its wire view. Fields with readers of their own go first, and
 * the first failure ends the read; plain values are copied after that, and the finished status is
 * handed over last.
 */
#include "services/network/public/cpp/url_loader_completion_status_wirram_traits.h"

#include <utility>

#include "services/network/public/wirram/url_loader_completion_status.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::URLLoaderCompletionStatusDataView,
                  network::URLLoaderCompletionStatus>::
    Read(network::wirram::URLLoaderCompletionStatusDataView data, S* out) {
  // Filled as a local, so a failed read leaves the caller's object as it was.
  S status;
  if (!data.ReadCompletionTime(&status.completion_time) ||
      !data.ReadCorsErrorStatus(&status.cors_error_status) ||
      !data.ReadSslInfo(&status.ssl_info) ||
      !data.ReadBlockedByResponseReason(&status.blocked_by_response_reason) ||
      !data.ReadProxyServer(&status.proxy_server) ||
      !data.ReadResolveErrorInfo(&status.resolve_error_info)) {
    return false;
  }
  // These getters report no failure; an enum number out of range, such as a trust token status of
  // 11, is refused earlier, by validation.
  status.error_code = data.error_code();
  status.extended_error_code = data.extended_error_code();
  status.exists_in_cache = data.exists_in_cache();
  status.exists_in_memory_cache = data.exists_in_memory_cache();
  status.encoded_data_length = data.encoded_data_length();
  status.encoded_body_length = data.encoded_body_length();
  status.decoded_body_length = data.decoded_body_length();
  status.trust_token_operation_status = data.trust_token_operation_status();
  status.should_report_corb_blocking = data.should_report_corb_blocking();
  status.should_collapse_initiator = data.should_collapse_initiator();
  status.pervasive_payload_requested = data.pervasive_payload_requested();
  *out = std::move(status);
  return true;
}

}  // namespace wirra
