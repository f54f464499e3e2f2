/*
 * Rebuilds certificate verification requests and verifier configurations from their wire form.
 * Each Read gathers the fields into locals and assigns the output as its last step, so a refusal
 * leaves the caller's object as it was. A refused request names the failing field in a crash key,
 * while a refused configuration just returns false.
 */
#include "services/network/public/cpp/cert_verifier/cert_verifier_wirram_traits.h"

#include <utility>

#include "services/network/public/cpp/crash_keys.h"
#include "services/network/public/wirram/cert_verifier.wirram.h"

namespace wirra {
namespace {

// Returns false so that a caller can record the field and refuse in one statement. Callers pass
// the field's name, not its content.
bool Refuse(const char* field) {
  network::debug::SetDeserializationCrashKeyString(field);
  return false;
}

// An empty list passes, since there is no entry to reject; a single null entry fails the whole
// list.
bool AllPresent(const std::vector<scoped_refptr<net::X509Certificate>>& certificates) {
  for (const scoped_refptr<net::X509Certificate>& certificate : certificates) {
    if (!certificate)
      return false;
  }
  return true;
}

}  // namespace

bool StructTraits<cert_verifier::wirram::RequestParamsDataView, net::CertVerifier::RequestParams>::
    Read(cert_verifier::wirram::RequestParamsDataView data,
         net::CertVerifier::RequestParams* out) {
  scoped_refptr<net::X509Certificate> certificate;
  if (!data.ReadCertificate(&certificate) || !certificate)
    return Refuse("certificate");
  std::string hostname;
  if (!data.ReadHostname(&hostname))
    return Refuse("hostname");
  std::string ocsp_response;
  if (!data.ReadOcspResponse(&ocsp_response))
    return Refuse("ocsp_response");
  std::string sct_list;
  if (!data.ReadSctList(&sct_list))
    return Refuse("sct_list");
  *out = net::CertVerifier::RequestParams(std::move(certificate), std::move(hostname),
                                          data.flags(), std::move(ocsp_response),
                                          std::move(sct_list));
  return true;
}

bool StructTraits<cert_verifier::wirram::CertVerifierConfigDataView, net::CertVerifier::Config>::
    Read(cert_verifier::wirram::CertVerifierConfigDataView data, net::CertVerifier::Config* out) {
  wirra_base::BigBufferView buffer;
  // An invalid buffer is not the same as an empty one: it is refused here, while an empty one
  // means no CRL set.
  if (!data.ReadCrlSet(&buffer) ||
      buffer.storage_type() == wirra_base::BigBufferStorageType::kInvalidBuffer) {
    return false;
  }
  net::CertVerifier::Config config;
  if (!data.ReadAdditionalTrustAnchors(&config.additional_trust_anchors) ||
      !AllPresent(config.additional_trust_anchors) ||
      !data.ReadAdditionalUntrustedAuthorities(&config.additional_untrusted_authorities) ||
      !AllPresent(config.additional_untrusted_authorities)) {
    return false;
  }
  const base::span<const uint8_t> bytes = buffer.data();
  // Empty bytes skip the parser, which would refuse them, and leave config.crl_set null.
  if (!bytes.empty() &&
      !net::CRLSet::ParseAndStoreUnparsedData(
          std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          &config.crl_set)) {
    return false;
  }
  config.enable_rev_checking = data.enable_rev_checking();
  config.require_rev_checking_local_anchors = data.require_rev_checking_local_anchors();
  config.enable_sha1_local_anchors = data.enable_sha1_local_anchors();
  config.disable_symantec_enforcement = data.disable_symantec_enforcement();
  *out = std::move(config);
  return true;
}

}  // namespace wirra
