#ifndef SERVICES_NETWORK_PUBLIC_CPP_CERT_VERIFIER_CERT_VERIFIER_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CERT_VERIFIER_CERT_VERIFIER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/containers/span.h"
#include "net/cert/cert_verifier.h"
#include "services/network/public/wirram/cert_verifier.wirram-shared.h"
#include "wirra/public/cpp/base/big_buffer.h"
#include "wirra/public/cpp/base/big_buffer_wirram_traits.h"
#include "wirra/public/cpp/base/byte_string_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A field that cannot be read fails the request after naming the field in
// the network deserialization crash key (no bytes of it are kept). The
// certificate must be present.
template <>
struct StructTraits<cert_verifier::wirram::RequestParamsDataView, net::CertVerifier::RequestParams> {
  static const scoped_refptr<net::X509Certificate>& certificate(
      const net::CertVerifier::RequestParams& p) {
    return p.certificate();
  }
  static const std::string& hostname(const net::CertVerifier::RequestParams& p) {
    return p.hostname();
  }
  static int32_t flags(const net::CertVerifier::RequestParams& p) { return p.flags(); }
  static const std::string& ocsp_response(const net::CertVerifier::RequestParams& p) {
    return p.ocsp_response();
  }
  static const std::string& sct_list(const net::CertVerifier::RequestParams& p) {
    return p.sct_list();
  }
  static bool Read(cert_verifier::wirram::RequestParamsDataView data,
                   net::CertVerifier::RequestParams* out);
};

// The CRL set travels as its unparsed bytes, an empty buffer when there is
// none. Bytes that do not parse as a CRL set refuse the whole
// configuration: revocation must not quietly fall back to no CRL set. Every
// extra certificate must be present.
template <>
struct StructTraits<cert_verifier::wirram::CertVerifierConfigDataView, net::CertVerifier::Config> {
  static bool enable_rev_checking(const net::CertVerifier::Config& c) {
    return c.enable_rev_checking;
  }
  static bool require_rev_checking_local_anchors(const net::CertVerifier::Config& c) {
    return c.require_rev_checking_local_anchors;
  }
  static bool enable_sha1_local_anchors(const net::CertVerifier::Config& c) {
    return c.enable_sha1_local_anchors;
  }
  static bool disable_symantec_enforcement(const net::CertVerifier::Config& c) {
    return c.disable_symantec_enforcement;
  }
  static wirra_base::BigBufferView crl_set(const net::CertVerifier::Config& c) {
    if (!c.crl_set)
      return wirra_base::BigBufferView();
    const std::string& bytes = c.crl_set->unparsed_crl_set();
    return wirra_base::BigBufferView(
        base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  static const std::vector<scoped_refptr<net::X509Certificate>>& additional_trust_anchors(
      const net::CertVerifier::Config& c) {
    return c.additional_trust_anchors;
  }
  static const std::vector<scoped_refptr<net::X509Certificate>>& additional_untrusted_authorities(
      const net::CertVerifier::Config& c) {
    return c.additional_untrusted_authorities;
  }
  static bool Read(cert_verifier::wirram::CertVerifierConfigDataView data,
                   net::CertVerifier::Config* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CERT_VERIFIER_CERT_VERIFIER_WIRRAM_TRAITS_H_
