/*
 * Carries the TLS socket options and the SSL configuration over the wire, one StructTraits for
 * each. The getters supply the fields for writing, and Read rebuilds the value on the receiving
 * side. Both reads fetch the two versions first, refuse a reversed range, and write to the output
 * only once nothing more can fail, so a refused message leaves the caller's value as it was.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "services/network/public/cpp/ssl_config.h"
#include "services/network/public/cpp/tls_client_socket_options.h"
#include "services/network/public/wirram/ssl_config.wirram-shared.h"
#include "services/network/public/wirram/tls_socket.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Validation has bounded both versions; a range whose minimum lies above
// its maximum admits no version at all and is refused.
template <>
struct StructTraits<network::wirram::TLSClientSocketOptionsDataView,
                    network::TLSClientSocketOptions> {
  // The version casts here and in Read convert by number alone, so the wire and net enumerations
  // must give each version the same value.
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
    // The order matters: min and max have no value until their reads succeed, and the short
    // circuit keeps them from being compared before that. A minimum of TLS 1.3 with a maximum of
    // TLS 1.2 is refused, while equal versions pass and admit just that one.
    if (!data.ReadVersionMin(&min) || !data.ReadVersionMax(&max) || min > max)
      return false;
    out->version_min = static_cast<net::SSLProtocolVersion>(min);
    out->version_max = static_cast<net::SSLProtocolVersion>(max);
    out->send_ssl_info = data.send_ssl_info();
    out->unsafely_skip_cert_verification = data.unsafely_skip_cert_verification();
    return true;
  }
};

// The same rule for the SSL configuration: an empty version range is
// refused, and the configuration with it.
template <>
struct StructTraits<network::wirram::SSLConfigDataView, network::SSLConfig> {
  static bool rev_checking_enabled(const network::SSLConfig& c) { return c.rev_checking_enabled; }
  static bool rev_checking_required_local_anchors(const network::SSLConfig& c) {
    return c.rev_checking_required_local_anchors;
  }
  static bool sha1_local_anchors_enabled(const network::SSLConfig& c) {
    return c.sha1_local_anchors_enabled;
  }
  static bool symantec_enforcement_disabled(const network::SSLConfig& c) {
    return c.symantec_enforcement_disabled;
  }
  static network::wirram::SSLVersion version_min(const network::SSLConfig& c) {
    return static_cast<network::wirram::SSLVersion>(c.version_min);
  }
  static network::wirram::SSLVersion version_max(const network::SSLConfig& c) {
    return static_cast<network::wirram::SSLVersion>(c.version_max);
  }
  // This list and the pooling policy are returned by reference, so writing does not copy them
  // here; the configuration must outlive the use of the result.
  static const std::vector<uint16_t>& disabled_cipher_suites(const network::SSLConfig& c) {
    return c.disabled_cipher_suites;
  }
  static const std::vector<std::string>& client_cert_pooling_policy(const network::SSLConfig& c) {
    return c.client_cert_pooling_policy;
  }
  static bool cecpq2_enabled(const network::SSLConfig& c) { return c.cecpq2_enabled; }
  static bool ech_enabled(const network::SSLConfig& c) { return c.ech_enabled; }

  static bool Read(network::wirram::SSLConfigDataView data, network::SSLConfig* out) {
    // Filled aside because the list reads can fail after the versions have passed, or after the
    // first list is already filled. Reading straight into *out could then leave new cipher suites
    // beside an old pooling policy.
    network::SSLConfig config;
    network::wirram::SSLVersion min;
    network::wirram::SSLVersion max;
    // The range is checked before the lists, so a reversed one is refused without reading them.
    if (!data.ReadVersionMin(&min) || !data.ReadVersionMax(&max) || min > max ||
        !data.ReadDisabledCipherSuites(&config.disabled_cipher_suites) ||
        !data.ReadClientCertPoolingPolicy(&config.client_cert_pooling_policy)) {
      return false;
    }
    // From here on nothing can fail: the flags are plain values, and the versions have been
    // checked. A new field whose read can fail belongs in the condition above.
    config.rev_checking_enabled = data.rev_checking_enabled();
    config.rev_checking_required_local_anchors = data.rev_checking_required_local_anchors();
    config.sha1_local_anchors_enabled = data.sha1_local_anchors_enabled();
    config.symantec_enforcement_disabled = data.symantec_enforcement_disabled();
    config.version_min = static_cast<net::SSLProtocolVersion>(min);
    config.version_max = static_cast<net::SSLProtocolVersion>(max);
    config.cecpq2_enabled = data.cecpq2_enabled();
    config.ech_enabled = data.ech_enabled();
    *out = std::move(config);
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_TLS_CLIENT_SOCKET_OPTIONS_WIRRAM_TRAITS_H_
