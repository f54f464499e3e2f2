// Legacy pickles of the network library's values that the URL response
// and loader records carry opaquely: the response headers, the TLS
// information, a proxy server, a redirect, credentials, a certificate and
// two enumerations.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_NET_IPC_PARAM_TRAITS_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "net/base/auth_credentials.h"
#include "net/base/proxy_server.h"
#include "net/cert/ct_policy_status.h"
#include "net/cert/x509_certificate.h"
#include "net/http/http_response_headers.h"
#include "net/http/http_response_info.h"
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

template <>
struct ParamTraits<net::SSLInfo> {
  using param_type = net::SSLInfo;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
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

// A certificate's DER bytes and its intermediates'; no bytes is refused.
template <>
struct ParamTraits<scoped_refptr<net::X509Certificate>> {
  using param_type = scoped_refptr<net::X509Certificate>;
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
