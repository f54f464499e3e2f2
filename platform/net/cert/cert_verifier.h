// What a certificate verification is asked and configured with, and what
// it found.

#ifndef NET_CERT_CERT_VERIFIER_H_
#define NET_CERT_CERT_VERIFIER_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "net/cert/crl_set.h"
#include "net/cert/x509_certificate.h"

namespace net {

// Starts with no certificate, a zero status and both flags false, so a default-built result by
// itself does not tell whether a verification has run.
struct CertVerifyResult {
  scoped_refptr<X509Certificate> verified_cert;
  uint32_t cert_status = 0;
  bool has_sha1 = false;
  bool is_issued_by_known_root = false;
  // SHA-256 hashes of the chain's public keys, leaf first.
  std::vector<std::string> public_key_hashes;
};

// Serves only as a scope for the two nested types: what varies per request is in RequestParams,
// what is set for verification in general is in Config.
class CertVerifier {
 public:
  class RequestParams {
   public:
    // Leaves the certificate null and the strings empty, so check certificate() before using it.
    RequestParams() = default;
    // Arguments are taken by value and moved into place, so a caller that gives up its strings
    // pays for no copy. There are no setters; changing a request means assigning a whole new one.
    RequestParams(scoped_refptr<X509Certificate> certificate,
                  std::string hostname,
                  int flags,
                  std::string ocsp_response,
                  std::string sct_list)
        : certificate_(std::move(certificate)),
          hostname_(std::move(hostname)),
          flags_(flags),
          ocsp_response_(std::move(ocsp_response)),
          sct_list_(std::move(sct_list)) {}

    // This and the string getters return references into the object, valid only while it lives and
    // is not reassigned.
    const scoped_refptr<X509Certificate>& certificate() const { return certificate_; }
    const std::string& hostname() const { return hostname_; }
    int flags() const { return flags_; }
    const std::string& ocsp_response() const { return ocsp_response_; }
    const std::string& sct_list() const { return sct_list_; }

   private:
    scoped_refptr<X509Certificate> certificate_;
    std::string hostname_;
    int flags_ = 0;
    std::string ocsp_response_;
    std::string sct_list_;
  };

  // Every switch is off and both lists are empty by default. Copying a Config shares the CRL set
  // and certificates by reference count and does not duplicate them.
  struct Config {
    bool enable_rev_checking = false;
    bool require_rev_checking_local_anchors = false;
    bool enable_sha1_local_anchors = false;
    bool disable_symantec_enforcement = false;
    // Null when there is none.
    scoped_refptr<CRLSet> crl_set;
    std::vector<scoped_refptr<X509Certificate>> additional_trust_anchors;
    std::vector<scoped_refptr<X509Certificate>> additional_untrusted_authorities;
  };
};

}  // namespace net

#endif  // NET_CERT_CERT_VERIFIER_H_
