// The options of a connected socket's upgrade to TLS, held by value (an
// absent set is an empty std::optional).

#ifndef SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_H_

#include "net/ssl/ssl_info.h"

namespace network {

struct TLSClientSocketOptions {
  net::SSLProtocolVersion version_min = net::SSLProtocolVersion::kTLS12;
  net::SSLProtocolVersion version_max = net::SSLProtocolVersion::kTLS13;
  bool send_ssl_info = false;
  bool unsafely_skip_cert_verification = false;

  friend bool operator==(const TLSClientSocketOptions&, const TLSClientSocketOptions&) = default;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_H_
