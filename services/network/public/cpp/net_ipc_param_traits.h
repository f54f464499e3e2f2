// Legacy pickles of the network library's values that the network records
// carry opaquely: the response headers, the TLS information, a proxy
// server, a redirect, credentials, a host and port, a certificate, a
// verification result, a client-certificate request and two enumerations. Each reader fills a local value
// and hands it over only once every item was read and accepted, so a
// refused pickle leaves the output untouched.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_

#include <stddef.h>

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "net/base/auth_credentials.h"
#include "net/base/host_port_pair.h"
#include "net/base/proxy_server.h"
#include "net/cert/cert_verifier.h"
#include "net/cert/ct_policy_status.h"
#include "net/cert/x509_certificate.h"
#include "net/http/http_response_headers.h"
#include "net/http/http_response_info.h"
#include "net/ssl/ssl_cert_request_info.h"
#include "net/ssl/ssl_info.h"
#include "net/url_request/redirect_info.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"

namespace IPC {

// The raw status and header lines; text that does not parse is refused.
template <>
struct ParamTraits<scoped_refptr<net::HttpResponseHeaders>> {
  using param_type = scoped_refptr<net::HttpResponseHeaders>;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// Largest certificate chain and certificate an SSL information may carry.
inline constexpr size_t kMaxSSLInfoCertificates = 16;
inline constexpr size_t kMaxSSLInfoCertificateBytes = 64 * 1024;

// The version and cipher suite as ints, the chain as a list of strings, the
// root flag as a bool, then the status bits, the packed connection status,
// the key exchange group and signature algorithm as ints and the encrypted
// client hello flag. A version outside the known four, a cipher suite,
// group or algorithm above 16 bits, an empty certificate or a chain beyond
// the limits above is refused.
template <>
struct ParamTraits<net::SSLInfo> {
  using param_type = net::SSLInfo;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  // Names the version, the suite and the chain's size; never certificate bytes.
  static void Log(const param_type& p, std::string* l);
};

// A proxy server: its scheme, host and port; an unknown scheme, or a host
// or port on a scheme that names no server, is refused.
template <>
struct ParamTraits<net::ProxyServer> {
  using param_type = net::ProxyServer;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// A redirect; its URL travels as text.
template <>
struct ParamTraits<net::RedirectInfo> {
  using param_type = net::RedirectInfo;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// The user name and password as UTF-16 code units; the log names neither.
template <>
struct ParamTraits<net::AuthCredentials> {
  using param_type = net::AuthCredentials;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// The host as a string, then the port as an int; a port outside 0 to 65535
// is refused.
template <>
struct ParamTraits<net::HostPortPair> {
  using param_type = net::HostPortPair;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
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

// Largest number of certificate authorities and signature algorithms a
// client-certificate request may carry.
inline constexpr size_t kMaxCertRequestAuthorities = 256;
inline constexpr size_t kMaxCertRequestAlgorithms = 64;

// The host and port (as above), the proxy flag, the authorities as a list
// of strings and the algorithms as ints. An absent request, an algorithm
// above 16 bits or a list beyond the limits above is refused.
template <>
struct ParamTraits<scoped_refptr<net::SSLCertRequestInfo>> {
  using param_type = scoped_refptr<net::SSLCertRequestInfo>;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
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

namespace wirra {

template <>
struct NativeEnumParamTraits<net::ct::CTPolicyCompliance>
    : RangedNativeEnumParamTraits<net::ct::CTPolicyCompliance,
                                  net::ct::CTPolicyCompliance::CT_POLICY_COMPLIES_VIA_SCTS,
                                  net::ct::CTPolicyCompliance::CT_POLICY_COUNT> {};

template <>
struct NativeEnumParamTraits<net::HttpResponseInfo::ConnectionInfo>
    : RangedNativeEnumParamTraits<net::HttpResponseInfo::ConnectionInfo,
                                  net::HttpResponseInfo::ConnectionInfo::kUnknown,
                                  net::HttpResponseInfo::ConnectionInfo::kMaxValue> {};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_
