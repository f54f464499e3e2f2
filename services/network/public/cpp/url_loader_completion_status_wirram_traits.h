// The completion status carried as network::URLLoaderCompletionStatus; the
// blocked-by-response wrapper as the reason it holds.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_WIRRAM_TRAITS_H_

#include <optional>

#include "services/network/public/cpp/cors_error_status_wirram_traits.h"
#include "services/network/public/cpp/net_ipc_param_traits.h"
#include "services/network/public/cpp/network_param_wirram_traits.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "services/network/public/wirram/url_loader_completion_status.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Lets a bare enum value stand for a wire struct with a single field, so callers need no wrapper
// type of their own.
template <>
struct StructTraits<network::wirram::BlockedByResponseReasonWrapperDataView,
                    network::wirram::BlockedByResponseReason> {
  // The value is its own field, so the accessor hands it straight back.
  static network::wirram::BlockedByResponseReason reason(
      network::wirram::BlockedByResponseReason r) {
    return r;
  }
  static bool Read(network::wirram::BlockedByResponseReasonWrapperDataView data,
                   network::wirram::BlockedByResponseReason* out) {
    *out = data.reason();
    // Cannot fail: a reason out of range, such as 5, is already refused when the message is
    // validated.
    return true;
  }
};

// One static accessor serves each wire field when a status is written, and Read fills the same
// fields on arrival. A new field needs the struct member, an accessor and a line in Read; without
// the last it would arrive with its default value.
template <>
struct StructTraits<network::wirram::URLLoaderCompletionStatusDataView,
                    network::URLLoaderCompletionStatus> {
  using S = network::URLLoaderCompletionStatus;
  static int32_t error_code(const S& s) { return s.error_code; }
  static int32_t extended_error_code(const S& s) { return s.extended_error_code; }
  static bool exists_in_cache(const S& s) { return s.exists_in_cache; }
  static bool exists_in_memory_cache(const S& s) { return s.exists_in_memory_cache; }
  static base::TimeTicks completion_time(const S& s) { return s.completion_time; }
  static int64_t encoded_data_length(const S& s) { return s.encoded_data_length; }
  static int64_t encoded_body_length(const S& s) { return s.encoded_body_length; }
  static int64_t decoded_body_length(const S& s) { return s.decoded_body_length; }
  // Returned by reference to spare a copy; the reference is good only as long as the status it
  // came from.
  static const std::optional<network::CorsErrorStatus>& cors_error_status(const S& s) {
    return s.cors_error_status;
  }
  static network::wirram::TrustTokenOperationStatus trust_token_operation_status(const S& s) {
    return s.trust_token_operation_status;
  }
  static const std::optional<net::SSLInfo>& ssl_info(const S& s) { return s.ssl_info; }
  // Exposes the optional enum as it is stored, although the wire field points to a wrapper struct;
  // the traits above convert the value inside.
  static const std::optional<network::wirram::BlockedByResponseReason>&
  blocked_by_response_reason(const S& s) {
    return s.blocked_by_response_reason;
  }
  static bool should_report_corb_blocking(const S& s) { return s.should_report_corb_blocking; }
  static const net::ProxyServer& proxy_server(const S& s) { return s.proxy_server; }
  static const net::ResolveErrorInfo& resolve_error_info(const S& s) {
    return s.resolve_error_info;
  }
  static bool should_collapse_initiator(const S& s) { return s.should_collapse_initiator; }
  static bool pervasive_payload_requested(const S& s) { return s.pervasive_payload_requested; }
  // Leaves the output untouched when it returns false.
  static bool Read(network::wirram::URLLoaderCompletionStatusDataView data, S* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_WIRRAM_TRAITS_H_
