#ifndef NET_LOG_NET_LOG_CAPTURE_MODE_H_
#define NET_LOG_NET_LOG_CAPTURE_MODE_H_

#include <stdint.h>

namespace net {

// How much the network log records: events only, also private data such as
// cookies and credentials, or also the bytes sent and received.
enum class NetLogCaptureMode : uint8_t { kDefault = 0, kIncludeSensitive = 1, kEverything = 2 };

// Whether an entry opens, closes or stands alone in its source's timeline.
enum class NetLogEventPhase : uint8_t { NONE = 0, BEGIN = 1, END = 2 };

}  // namespace net

#endif  // NET_LOG_NET_LOG_CAPTURE_MODE_H_
