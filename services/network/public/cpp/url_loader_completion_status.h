// How a load ended, as the loader's client receives it.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_

#include <stdint.h>

#include <optional>

#include "base/time/time.h"
#include "net/base/proxy_server.h"
#include "net/dns/resolve_error_info.h"
#include "net/ssl/ssl_info.h"
#include "services/network/public/cpp/cors_error_status.h"
#include "services/network/public/wirram/blocked_by_response_reason.wirram-shared.h"
#include "services/network/public/wirram/trust_tokens.wirram-shared.h"

namespace network {

struct URLLoaderCompletionStatus {
  URLLoaderCompletionStatus();
  explicit URLLoaderCompletionStatus(int error_code);
  // Declaring the copy operations and the destructor suppresses the implicit moves, so std::move
  // on a status still copies it.
  URLLoaderCompletionStatus(const URLLoaderCompletionStatus&);
  URLLoaderCompletionStatus& operator=(const URLLoaderCompletionStatus&);
  ~URLLoaderCompletionStatus();

  // Compares every field, completion_time included, so two statuses built from the same error code
  // at different moments are unequal.
  friend bool operator==(const URLLoaderCompletionStatus&,
                         const URLLoaderCompletionStatus&) = default;

  int32_t error_code = 0;
  int32_t extended_error_code = 0;
  bool exists_in_cache = false;
  bool exists_in_memory_cache = false;
  // Null until set; of the constructors that start a fresh status, just the one taking an error
  // code fills it in.
  base::TimeTicks completion_time;
  int64_t encoded_data_length = 0;
  int64_t encoded_body_length = 0;
  int64_t decoded_body_length = 0;
  // Empty is a state of its own: an emplaced but default CorsErrorStatus does not compare equal to
  // no status.
  std::optional<CorsErrorStatus> cors_error_status;
  wirram::TrustTokenOperationStatus trust_token_operation_status =
      wirram::TrustTokenOperationStatus::kOk;
  std::optional<net::SSLInfo> ssl_info;
  std::optional<wirram::BlockedByResponseReason> blocked_by_response_reason;
  bool should_report_corb_blocking = false;
  // Starts as a direct connection, not as the invalid server that a default-constructed
  // ProxyServer is.
  net::ProxyServer proxy_server = net::ProxyServer::Direct();
  net::ResolveErrorInfo resolve_error_info;
  bool should_collapse_initiator = false;
  bool pervasive_payload_requested = false;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_
