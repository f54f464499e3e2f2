/*
 * Rebuilds load timing, and the connect timing nested in it, from their records. Both Read
 * functions fill a local T and copy it to *out only when every member has been read, so a failure
 * leaves the caller's object as it was. The outer Read reaches the inner one through
 * ReadConnectTiming, and a failure there fails the whole.
 */
#include "services/network/public/cpp/load_timing_info_wirram_traits.h"

#include "services/network/public/wirram/load_timing_info.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::LoadTimingInfoConnectTimingDataView,
                  net::LoadTimingInfo::ConnectTiming>::
    Read(network::wirram::LoadTimingInfoConnectTimingDataView data, T* out) {
  // T is the alias declared in the traits struct; it can be used here and in the parameter list
  // because both follow the qualified function name.
  T t;
  if (!data.ReadDomainLookupStart(&t.domain_lookup_start) ||
      !data.ReadDomainLookupEnd(&t.domain_lookup_end) ||
      !data.ReadConnectStart(&t.connect_start) ||
      !data.ReadConnectEnd(&t.connect_end) ||
      !data.ReadSslStart(&t.ssl_start) ||
      !data.ReadSslEnd(&t.ssl_end)) {
    return false;
  }
  *out = t;
  return true;
}

// static
bool StructTraits<network::wirram::LoadTimingInfoDataView, net::LoadTimingInfo>::Read(
    network::wirram::LoadTimingInfoDataView data, T* out) {
  T t;
  // These two are plain values taken straight from the view, so they have no failure to check,
  // unlike the members in the chain below.
  t.socket_reused = data.socket_reused();
  t.socket_log_id = data.socket_log_id();
  // A time added to the record needs its own line in this chain as well as a getter in the traits
  // struct; without the line it would keep its default value after a read.
  if (!data.ReadRequestStartTime(&t.request_start_time) ||
      !data.ReadRequestStart(&t.request_start) ||
      !data.ReadProxyResolveStart(&t.proxy_resolve_start) ||
      !data.ReadProxyResolveEnd(&t.proxy_resolve_end) ||
      !data.ReadConnectTiming(&t.connect_timing) ||
      !data.ReadSendStart(&t.send_start) ||
      !data.ReadSendEnd(&t.send_end) ||
      !data.ReadReceiveHeadersStart(&t.receive_headers_start) ||
      !data.ReadReceiveHeadersEnd(&t.receive_headers_end) ||
      !data.ReadReceiveNonInformationalHeadersStart(&t.receive_non_informational_headers_start) ||
      !data.ReadFirstEarlyHintsTime(&t.first_early_hints_time) ||
      !data.ReadPushStart(&t.push_start) ||
      !data.ReadPushEnd(&t.push_end) ||
      !data.ReadServiceWorkerStartTime(&t.service_worker_start_time) ||
      !data.ReadServiceWorkerReadyTime(&t.service_worker_ready_time) ||
      !data.ReadServiceWorkerFetchStart(&t.service_worker_fetch_start) ||
      !data.ReadServiceWorkerRespondWithSettled(&t.service_worker_respond_with_settled)) {
    return false;
  }
  *out = t;
  return true;
}

}  // namespace wirra
