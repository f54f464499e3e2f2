#ifndef NET_CERT_DIGITALLY_SIGNED_H_
#define NET_CERT_DIGITALLY_SIGNED_H_

#include <string>

namespace net::ct {

// A signature with the algorithms that made it, numbered as in the TLS 1.2
// hash and signature algorithm registries.
struct DigitallySigned {
  enum HashAlgorithm {
    HASH_ALGO_NONE = 0,
    HASH_ALGO_MD5 = 1,
    HASH_ALGO_SHA1 = 2,
    HASH_ALGO_SHA224 = 3,
    HASH_ALGO_SHA256 = 4,
    HASH_ALGO_SHA384 = 5,
    HASH_ALGO_SHA512 = 6,
  };
  enum SignatureAlgorithm {
    SIG_ALGO_ANONYMOUS = 0,
    SIG_ALGO_RSA = 1,
    SIG_ALGO_DSA = 2,
    SIG_ALGO_ECDSA = 3,
  };

  friend bool operator==(const DigitallySigned&, const DigitallySigned&) = default;

  HashAlgorithm hash_algorithm = HASH_ALGO_NONE;
  SignatureAlgorithm signature_algorithm = SIG_ALGO_ANONYMOUS;
  std::string signature_data;
};

}  // namespace net::ct

#endif  // NET_CERT_DIGITALLY_SIGNED_H_
