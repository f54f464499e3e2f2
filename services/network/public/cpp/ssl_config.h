// TLS settings as pushed to the party that applies them.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_SSL_CONFIG_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SSL_CONFIG_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "net/ssl/ssl_info.h"

namespace network {

struct SSLConfig {
  bool rev_checking_enabled = false;
  bool rev_checking_required_local_anchors = false;
  bool sha1_local_anchors_enabled = false;
  bool symantec_enforcement_disabled = false;
  net::SSLProtocolVersion version_min = net::SSLProtocolVersion::kTLS12;
  net::SSLProtocolVersion version_max = net::SSLProtocolVersion::kTLS13;
  std::vector<uint16_t> disabled_cipher_suites;
  std::vector<std::string> client_cert_pooling_policy;
  bool cecpq2_enabled = true;
  bool ech_enabled = true;

  friend bool operator==(const SSLConfig&, const SSLConfig&) = default;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SSL_CONFIG_H_
