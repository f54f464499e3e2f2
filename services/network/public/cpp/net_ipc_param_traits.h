// Legacy pickle forms of network values that travel as native records.
// Each reader fills a local value and hands it over only once every item
// was read and accepted, so a refused pickle leaves the output untouched.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_

#include <stddef.h>

#include <string>

#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "base/memory/scoped_refptr.h"
#include "net/base/host_port_pair.h"
#include "net/cert/cert_verifier.h"
#include "net/cert/x509_certificate.h"
#include "net/ssl/ssl_info.h"

namespace IPC {

// The host as a string, then the port as an int; a port outside 0 to 65535
// is refused.
template <>
struct ParamTraits<net::HostPortPair> {
  using param_type = net::HostPortPair;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// Largest certificate chain and certificate an SSL information may carry.
inline constexpr size_t kMaxSSLInfoCertificates = 16;
inline constexpr size_t kMaxSSLInfoCertificateBytes = 64 * 1024;

// The version and cipher suite as ints, the chain as a list of strings, the
// root flag as a bool. A version outside the known four, a cipher suite
// above 16 bits, an empty certificate or a chain beyond the limits above is
// refused.
template <>
struct ParamTraits<net::SSLInfo> {
  using param_type = net::SSLInfo;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  // Names the version, the suite and the chain's size; never certificate bytes.
  static void Log(const param_type& p, std::string* l);
};

// Whether a certificate is present, then its DER and the intermediates' DER
// as a list of strings. A present certificate whose DER is not one well
// formed certificate is refused.
template <>
struct ParamTraits<scoped_refptr<net::X509Certificate>> {
  using param_type = scoped_refptr<net::X509Certificate>;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  // The chain's length only; never certificate bytes.
  static void Log(const param_type& p, std::string* l);
};

// Largest number of key hashes a verification result may carry.
inline constexpr size_t kMaxPublicKeyHashes = 32;

// The verified chain (as above), the status bits, the two flags and the
// public-key hashes (each 32 bytes).
template <>
struct ParamTraits<net::CertVerifyResult> {
  using param_type = net::CertVerifyResult;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

}  // namespace IPC

#endif  // SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_
