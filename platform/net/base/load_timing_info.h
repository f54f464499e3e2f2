// When each phase of a request began and ended.

#ifndef NET_BASE_LOAD_TIMING_INFO_H_
#define NET_BASE_LOAD_TIMING_INFO_H_

#include <stdint.h>

#include "base/time/time.h"

namespace net {

// A plain record that keeps its values as given: nothing here checks that an end follows its
// start, or that a reused socket leaves the connection times unset.
struct LoadTimingInfo {
  // Host lookup, connection and TLS set-up of a new connection.
  struct ConnectTiming {
    // The defaulted comparison of LoadTimingInfo needs this one; without it, that operator would
    // be deleted.
    friend bool operator==(const ConnectTiming&, const ConnectTiming&) = default;

    base::TimeTicks domain_lookup_start;
    base::TimeTicks domain_lookup_end;
    base::TimeTicks connect_start;
    base::TimeTicks connect_end;
    base::TimeTicks ssl_start;
    base::TimeTicks ssl_end;
  };

  friend bool operator==(const LoadTimingInfo&, const LoadTimingInfo&) = default;

  bool socket_reused = false;
  uint32_t socket_log_id = 0;
  // Wall-clock time, unlike the TimeTicks fields, which run on a monotonic clock. Durations should
  // be taken between two TimeTicks values, as this one can jump when the system clock is set.
  base::Time request_start_time;
  base::TimeTicks request_start;
  base::TimeTicks proxy_resolve_start;
  base::TimeTicks proxy_resolve_end;
  ConnectTiming connect_timing;
  base::TimeTicks send_start;
  base::TimeTicks send_end;
  base::TimeTicks receive_headers_start;
  base::TimeTicks receive_headers_end;
  base::TimeTicks receive_non_informational_headers_start;
  base::TimeTicks first_early_hints_time;
  base::TimeTicks push_start;
  base::TimeTicks push_end;
  base::TimeTicks service_worker_start_time;
  base::TimeTicks service_worker_ready_time;
  base::TimeTicks service_worker_fetch_start;
  base::TimeTicks service_worker_respond_with_settled;
};

}  // namespace net

#endif  // NET_BASE_LOAD_TIMING_INFO_H_
