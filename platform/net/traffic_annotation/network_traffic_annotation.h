#ifndef NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
#define NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_

#include <stdint.h>

namespace net {

// The label of a network request's purpose, carried as the 32-bit hash of
// its unique id.
struct NetworkTrafficAnnotationTag {
  uint32_t unique_id_hash_code = 0;

  friend bool operator==(const NetworkTrafficAnnotationTag&,
                         const NetworkTrafficAnnotationTag&) = default;
};

// A tag that another tag completes: its own hash and the completing one's.
struct PartialNetworkTrafficAnnotationTag {
  uint32_t unique_id_hash_code = 0;
  uint32_t completing_id_hash_code = 0;

  friend bool operator==(const PartialNetworkTrafficAnnotationTag&,
                         const PartialNetworkTrafficAnnotationTag&) = default;
};

}  // namespace net

#endif  // NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
