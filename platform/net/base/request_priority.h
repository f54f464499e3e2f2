// How soon a request should be served, lowest first; a throttled request
// waits until nothing else does.

#ifndef NET_BASE_REQUEST_PRIORITY_H_
#define NET_BASE_REQUEST_PRIORITY_H_

namespace net {

enum RequestPriority {
  THROTTLED,
  IDLE,
  LOWEST,
  LOW,
  MEDIUM,
  HIGHEST,
  MINIMUM_PRIORITY = THROTTLED,
  MAXIMUM_PRIORITY = HIGHEST,
};

}  // namespace net

#endif  // NET_BASE_REQUEST_PRIORITY_H_
