// Load timing carried as the network library's net::LoadTimingInfo and
// its connect timing.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_LOAD_TIMING_INFO_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_LOAD_TIMING_INFO_WIRRAM_TRAITS_H_

#include "net/base/load_timing_info.h"
#include "services/network/public/wirram/load_timing_info.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Writes and reads the connect phase of a load as a record of its own. The bindings find the
// getters by name, so each must match its record member.
template <>
struct StructTraits<network::wirram::LoadTimingInfoConnectTimingDataView,
                    net::LoadTimingInfo::ConnectTiming> {
  using T = net::LoadTimingInfo::ConnectTiming;
  // Times are returned by value, here and in the struct below, since a TimeTicks is as cheap to
  // copy as an integer.
  static base::TimeTicks domain_lookup_start(const T& t) { return t.domain_lookup_start; }
  static base::TimeTicks domain_lookup_end(const T& t) { return t.domain_lookup_end; }
  static base::TimeTicks connect_start(const T& t) { return t.connect_start; }
  static base::TimeTicks connect_end(const T& t) { return t.connect_end; }
  static base::TimeTicks ssl_start(const T& t) { return t.ssl_start; }
  static base::TimeTicks ssl_end(const T& t) { return t.ssl_end; }
  static bool Read(network::wirram::LoadTimingInfoConnectTimingDataView data, T* out);
};

// The whole load's timing, with the connect phase as a nested record. T names a different type
// here than in the struct above, so each getter and Read refers to its own.
template <>
struct StructTraits<network::wirram::LoadTimingInfoDataView, net::LoadTimingInfo> {
  using T = net::LoadTimingInfo;
  static bool socket_reused(const T& t) { return t.socket_reused; }
  static uint32_t socket_log_id(const T& t) { return t.socket_log_id; }
  // The one wall-clock time in the record. The other times are base::TimeTicks from a monotonic
  // clock, which serve for measuring intervals and give no date, so the two kinds cannot be
  // subtracted from each other.
  static base::Time request_start_time(const T& t) { return t.request_start_time; }
  static base::TimeTicks request_start(const T& t) { return t.request_start; }
  static base::TimeTicks proxy_resolve_start(const T& t) { return t.proxy_resolve_start; }
  static base::TimeTicks proxy_resolve_end(const T& t) { return t.proxy_resolve_end; }
  // Handed out by reference and then written with the ConnectTiming traits above, so its times are
  // not copied first.
  static const T::ConnectTiming& connect_timing(const T& t) { return t.connect_timing; }
  static base::TimeTicks send_start(const T& t) { return t.send_start; }
  static base::TimeTicks send_end(const T& t) { return t.send_end; }
  static base::TimeTicks receive_headers_start(const T& t) { return t.receive_headers_start; }
  static base::TimeTicks receive_headers_end(const T& t) { return t.receive_headers_end; }
  // Carried as a member of its own next to receive_headers_start; neither is worked out from the
  // other on either side.
  static base::TimeTicks receive_non_informational_headers_start(const T& t) {
    return t.receive_non_informational_headers_start;
  }
  // Ticks in spite of the ending of the name, unlike request_start_time; the same goes for the
  // service worker start and ready times below.
  static base::TimeTicks first_early_hints_time(const T& t) { return t.first_early_hints_time; }
  static base::TimeTicks push_start(const T& t) { return t.push_start; }
  static base::TimeTicks push_end(const T& t) { return t.push_end; }
  static base::TimeTicks service_worker_start_time(const T& t) {
    return t.service_worker_start_time;
  }
  static base::TimeTicks service_worker_ready_time(const T& t) {
    return t.service_worker_ready_time;
  }
  static base::TimeTicks service_worker_fetch_start(const T& t) {
    return t.service_worker_fetch_start;
  }
  static base::TimeTicks service_worker_respond_with_settled(const T& t) {
    return t.service_worker_respond_with_settled;
  }
  // Leaves |out| untouched when it returns false, including when only the nested connect timing
  // fails.
  static bool Read(network::wirram::LoadTimingInfoDataView data, T* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_LOAD_TIMING_INFO_WIRRAM_TRAITS_H_
