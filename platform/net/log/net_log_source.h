// A reference to a net-log source: its kind, id and when it started.

#ifndef NET_LOG_NET_LOG_SOURCE_H_
#define NET_LOG_NET_LOG_SOURCE_H_

#include <stdint.h>

#include "base/time/time.h"

namespace net {

struct NetLogSource {
  static constexpr uint32_t kInvalidId = 0;

  NetLogSource() = default;
  NetLogSource(uint32_t type, uint32_t id, base::TimeTicks start_time)
      : type(type), id(id), start_time(start_time) {}

  bool IsValid() const { return id != kInvalidId; }
  friend bool operator==(const NetLogSource&, const NetLogSource&) = default;

  uint32_t type = 0;
  uint32_t id = kInvalidId;
  base::TimeTicks start_time;
};

}  // namespace net

#endif  // NET_LOG_NET_LOG_SOURCE_H_
