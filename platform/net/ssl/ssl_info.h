// What a response learned of its TLS connection.

#ifndef NET_SSL_SSL_INFO_H_
#define NET_SSL_SSL_INFO_H_

#include <stdint.h>

namespace net {

struct SSLInfo {
  friend bool operator==(const SSLInfo&, const SSLInfo&) = default;

  uint32_t cert_status = 0;
  // The protocol version and cipher suite, packed as the network library does.
  int connection_status = 0;
  uint16_t key_exchange_group = 0;
  uint16_t peer_signature_algorithm = 0;
  bool is_issued_by_known_root = false;
  bool encrypted_client_hello = false;
};

}  // namespace net

#endif  // NET_SSL_SSL_INFO_H_
