// What a TLS handshake established: the protocol version, the cipher suite,
// the peer's certificate chain (DER, leaf first) and whether that chain
// ends at a root the system trusts.

#ifndef NET_SSL_SSL_INFO_H_
#define NET_SSL_SSL_INFO_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace net {

// TLS protocol versions, numbered as on the wire of the socket options.
enum class SSLProtocolVersion : int32_t { kTLS1 = 0, kTLS11 = 1, kTLS12 = 2, kTLS13 = 3 };

struct SSLInfo {
  SSLProtocolVersion version = SSLProtocolVersion::kTLS13;
  uint16_t cipher_suite = 0;
  std::vector<std::string> certificate_chain;
  bool is_issued_by_known_root = false;

  bool is_valid() const { return !certificate_chain.empty(); }

  friend bool operator==(const SSLInfo&, const SSLInfo&) = default;
};

}  // namespace net

#endif  // NET_SSL_SSL_INFO_H_
