// Facts of a response beyond its headers; here the kind of connection it
// came over.

#ifndef NET_HTTP_HTTP_RESPONSE_INFO_H_
#define NET_HTTP_HTTP_RESPONSE_INFO_H_

namespace net {

class HttpResponseInfo {
 public:
  enum class ConnectionInfo {
    kUnknown = 0,
    kHttp1_1 = 1,
    kHttp2 = 2,
    kQuic = 3,
    kHttp0_9 = 4,
    kHttp1_0 = 5,
    kMaxValue = kHttp1_0,
  };
};

}  // namespace net

#endif  // NET_HTTP_HTTP_RESPONSE_INFO_H_
