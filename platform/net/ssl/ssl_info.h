// What a TLS connection established: the certificate status bits, the
// packed connection status, the key exchange group and peer signature
// algorithm, the protocol version and cipher suite, the peer's certificate
// chain (DER, leaf first) and whether that chain ends at a root the system
// trusts.

#ifndef NET_SSL_SSL_INFO_H_
#define NET_SSL_SSL_INFO_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace net {

// TLS protocol versions, numbered as on the wire of the socket options.
enum class SSLProtocolVersion : int32_t { kTLS1 = 0, kTLS11 = 1, kTLS12 = 2, kTLS13 = 3 };

struct SSLInfo {
  uint32_t cert_status = 0;
  // The protocol version and cipher suite, packed as the network library does.
  int connection_status = 0;
  uint16_t key_exchange_group = 0;
  uint16_t peer_signature_algorithm = 0;
  bool is_issued_by_known_root = false;
  bool encrypted_client_hello = false;
  SSLProtocolVersion version = SSLProtocolVersion::kTLS13;
  uint16_t cipher_suite = 0;
  std::vector<std::string> certificate_chain;

  bool is_valid() const { return !certificate_chain.empty(); }

  friend bool operator==(const SSLInfo&, const SSLInfo&) = default;
};

}  // namespace net

#endif  // NET_SSL_SSL_INFO_H_
