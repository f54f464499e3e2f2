#ifndef SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_WIRRAM_TRAITS_H_

#include "services/network/public/cpp/tls_client_socket_options.h"
#include "services/network/public/wirram/tls_socket.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Validation has bounded both versions; a range whose minimum lies above
// its maximum admits no version at all and is refused.
template <>
struct StructTraits<network::wirram::TLSClientSocketOptionsDataView,
                    network::TLSClientSocketOptions> {
  static network::wirram::SSLVersion version_min(const network::TLSClientSocketOptions& o) {
    return static_cast<network::wirram::SSLVersion>(o.version_min);
  }
  static network::wirram::SSLVersion version_max(const network::TLSClientSocketOptions& o) {
    return static_cast<network::wirram::SSLVersion>(o.version_max);
  }
  static bool send_ssl_info(const network::TLSClientSocketOptions& o) { return o.send_ssl_info; }
  static bool unsafely_skip_cert_verification(const network::TLSClientSocketOptions& o) {
    return o.unsafely_skip_cert_verification;
  }

  static bool Read(network::wirram::TLSClientSocketOptionsDataView data,
                   network::TLSClientSocketOptions* out) {
    network::wirram::SSLVersion min;
    network::wirram::SSLVersion max;
    if (!data.ReadVersionMin(&min) || !data.ReadVersionMax(&max) || min > max)
      return false;
    out->version_min = static_cast<net::SSLProtocolVersion>(min);
    out->version_max = static_cast<net::SSLProtocolVersion>(max);
    out->send_ssl_info = data.send_ssl_info();
    out->unsafely_skip_cert_verification = data.unsafely_skip_cert_verification();
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_WIRRAM_TRAITS_H_
