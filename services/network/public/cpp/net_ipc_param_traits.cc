/*
 * Converts network library values to and from base::Pickle for legacy IPC, and gives each a short
 * text for logs. A pickle carries no field names, so each Read must take its items in the exact
 * order and with the exact types that the matching Write put in; change the two together.
 * Enumerations and 16-bit numbers mostly travel as int, and the readers check their range before
 * narrowing them. Composite values call the traits of their parts, so a change to the
 * host-and-port form also changes the client-certificate request. The two reference types that may
 * be null share ReadNullable.
 */
#include "services/network/public/cpp/net_ipc_param_traits.h"

#include <stdint.h>

#include <string.h>

#include <utility>

namespace IPC {

namespace {

// Copies the code units in the machine's own byte order, so writer and reader must agree on it.
// The result may hold zero bytes: "ab" becomes four bytes, two of them zero, which is why the
// length is passed explicitly.
std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// Undoes Utf16Bytes. Six bytes give three code units, while an odd count such as three cannot come
// from whole units and is refused before `*out` is touched. Surrogate pairs are not checked.
bool FromUtf16Bytes(const std::string& bytes, std::u16string* out) {
  if (bytes.size() % sizeof(char16_t) != 0)
    return false;
  out->resize(bytes.size() / sizeof(char16_t));
  // Copying bytes avoids reading char storage through a char16_t pointer, which the language's
  // aliasing rules forbid. The string was resized just above, so the destination has exactly the
  // needed length.
  if (!bytes.empty())
    memcpy(out->data(), bytes.data(), bytes.size());
  return true;
}

// The "present flag, then value" form of a nullable reference. An absent
// value reads as null; a present one is what `read_value` makes of the rest,
// where null means it failed. `*r` changes only when the read succeeds.
template <typename T, typename ReadValue>
bool ReadNullable(const base::Pickle* m,
                  base::PickleIterator* iter,
                  scoped_refptr<T>* r,
                  ReadValue read_value) {
  bool present;
  if (!ReadParam(m, iter, &present))
    return false;
  // Absence is a successful read, so the caller must look at `*r` to tell null from a value.
  if (!present) {
    *r = nullptr;
    return true;
  }
  // `read_value` continues from the same iterator, just behind the flag, so it must run only when
  // the flag was true; otherwise it would consume the next field's items.
  scoped_refptr<T> value = read_value();
  if (!value)
    return false;
  *r = std::move(value);
  return true;
}

}  // namespace

void ParamTraits<scoped_refptr<net::HttpResponseHeaders>>::Write(base::Pickle* m,
                                                                 const param_type& p) {
  // The flag goes first because ReadNullable decides from it whether a string follows. A null
  // reference therefore takes up one item and a present one two.
  WriteParam(m, p != nullptr);
  if (p)
    WriteParam(m, p->ToRawString());
}

bool ParamTraits<scoped_refptr<net::HttpResponseHeaders>>::Read(const base::Pickle* m,
                                                                base::PickleIterator* iter,
                                                                param_type* r) {
  return ReadNullable(m, iter, r, [&]() -> param_type {
    std::string raw;
    if (!ReadParam(m, iter, &raw))
      return nullptr;
    // A null result from the parser becomes a failed read in ReadNullable, so it is never mistaken
    // for headers that were absent.
    return net::HttpResponseHeaders::TryParse(raw);
  });
}

void ParamTraits<scoped_refptr<net::HttpResponseHeaders>>::Log(const param_type& p,
                                                               std::string* l) {
  l->append(p ? p->status_line() : "<null>");
}

void ParamTraits<net::ProxyServer>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.scheme()));
  // For an invalid or direct scheme the host and port are written as empty and 0. Read refuses
  // anything else for those schemes, so writing leftover values here would make the pickle
  // unreadable.
  const bool names_server = p.is_valid() && !p.is_direct();
  WriteParam(m, names_server ? p.host_port_pair().host() : std::string());
  WriteParam(m, names_server ? static_cast<int>(p.host_port_pair().port()) : 0);
}

bool ParamTraits<net::ProxyServer>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                         param_type* r) {
  int scheme, port;
  std::string host;
  if (!ReadParam(m, iter, &scheme) || !ReadParam(m, iter, &host) || !ReadParam(m, iter, &port))
    return false;
  // Accepts only a positive scheme with a single bit set, up to SCHEME_QUIC: 4 & 3 is 0 and passes
  // this test, while 6 & 5 is 4 and is refused. The check must precede the cast to the
  // enumeration, and the port check the cast to 16 bits.
  if (scheme <= 0 || scheme > net::ProxyServer::SCHEME_QUIC || (scheme & (scheme - 1)) != 0 ||
      port < 0 || port > 0xffff) {
    return false;
  }
  const auto s = static_cast<net::ProxyServer::Scheme>(scheme);
  // Keeps one form for schemes that name no server, matching what Write produces for them.
  if ((s == net::ProxyServer::SCHEME_INVALID || s == net::ProxyServer::SCHEME_DIRECT) &&
      (!host.empty() || port != 0)) {
    return false;
  }
  *r = net::ProxyServer(s, net::HostPortPair(std::move(host), static_cast<uint16_t>(port)));
  return true;
}

void ParamTraits<net::ProxyServer>::Log(const param_type& p, std::string* l) {
  l->append(p.host_port_pair().host());
}

// The URL goes out through possibly_invalid_spec, so a URL that did not parse is still written as
// its text.
void ParamTraits<net::RedirectInfo>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.status_code);
  WriteParam(m, p.new_method);
  WriteParam(m, p.new_url.possibly_invalid_spec());
  WriteParam(m, p.new_referrer);
  WriteParam(m, p.insecure_scheme_was_upgraded);
}

bool ParamTraits<net::RedirectInfo>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                          param_type* r) {
  std::string url;
  if (!ReadParam(m, iter, &r->status_code) || !ReadParam(m, iter, &r->new_method) ||
      !ReadParam(m, iter, &url) || !ReadParam(m, iter, &r->new_referrer) ||
      !ReadParam(m, iter, &r->insecure_scheme_was_upgraded)) {
    return false;
  }
  // The text is parsed again on this side. Text that is no valid URL gives an invalid GURL and the
  // read still succeeds, so callers must check is_valid themselves.
  r->new_url = GURL(url);
  return true;
}

void ParamTraits<net::RedirectInfo>::Log(const param_type& p, std::string* l) {
  l->append(p.new_url.possibly_invalid_spec());
}

void ParamTraits<net::AuthCredentials>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, Utf16Bytes(p.username()));
  WriteParam(m, Utf16Bytes(p.password()));
}

bool ParamTraits<net::AuthCredentials>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                             param_type* r) {
  std::string username_bytes, password_bytes;
  std::u16string username, password;
  // Both strings are read before either is converted, and the first failure stops the chain. The
  // credentials are assigned only after both conversions, so a bad password leaves the earlier
  // value of `*r` whole.
  if (!ReadParam(m, iter, &username_bytes) || !ReadParam(m, iter, &password_bytes) ||
      !FromUtf16Bytes(username_bytes, &username) || !FromUtf16Bytes(password_bytes, &password)) {
    return false;
  }
  *r = net::AuthCredentials(std::move(username), std::move(password));
  return true;
}

void ParamTraits<net::AuthCredentials>::Log(const param_type&, std::string* l) {
  l->append("<credentials>");
}

void ParamTraits<net::HostPortPair>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.host());
  WriteParam(m, static_cast<int>(p.port()));
}

bool ParamTraits<net::HostPortPair>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                          param_type* r) {
  std::string host;
  int port;
  // The range test has to come before the cast: 65536 would otherwise wrap to port 0 and -1 to
  // 65535.
  if (!ReadParam(m, iter, &host) || !ReadParam(m, iter, &port) || port < 0 || port > UINT16_MAX)
    return false;
  *r = net::HostPortPair(host, static_cast<uint16_t>(port));
  return true;
}

void ParamTraits<net::HostPortPair>::Log(const param_type& p, std::string* l) {
  l->append("HostPortPair(port ");
  l->append(std::to_string(p.port()));
  l->append(")");
}

// A null request is written as a lone false flag, which Read refuses. Callers that need the other
// side to accept the message must pass a request.
void ParamTraits<scoped_refptr<net::SSLCertRequestInfo>>::Write(base::Pickle* m,
                                                                const param_type& p) {
  WriteParam(m, p != nullptr);
  if (!p)
    return;
  ParamTraits<net::HostPortPair>::Write(m, p->host_and_port);
  WriteParam(m, p->is_proxy);
  WriteParam(m, p->cert_authorities);
  // The 16-bit algorithms are widened to int because the list travels as a vector of int.
  std::vector<int> algorithms(p->signature_algorithms.begin(), p->signature_algorithms.end());
  WriteParam(m, algorithms);
}

bool ParamTraits<scoped_refptr<net::SSLCertRequestInfo>>::Read(const base::Pickle* m,
                                                               base::PickleIterator* iter,
                                                               param_type* r) {
  bool present;
  // ReadNullable does not fit here, since it would accept an absent request and return null with
  // success.
  if (!ReadParam(m, iter, &present) || !present)
    return false;
  auto info = base::MakeRefCounted<net::SSLCertRequestInfo>();
  std::vector<int> algorithms;
  if (!ParamTraits<net::HostPortPair>::Read(m, iter, &info->host_and_port) ||
      !ReadParam(m, iter, &info->is_proxy) || !ReadParam(m, iter, &info->cert_authorities) ||
      !ReadParam(m, iter, &algorithms) ||
      info->cert_authorities.size() > kMaxCertRequestAuthorities ||
      algorithms.size() > kMaxCertRequestAlgorithms) {
    return false;
  }
  for (int algorithm : algorithms) {
    // Without this test 70000 would be narrowed to 4464, a different algorithm. One bad entry
    // refuses the whole request, and the partly filled `info` is dropped.
    if (algorithm < 0 || algorithm > UINT16_MAX)
      return false;
    info->signature_algorithms.push_back(static_cast<uint16_t>(algorithm));
  }
  *r = std::move(info);
  return true;
}

void ParamTraits<scoped_refptr<net::SSLCertRequestInfo>>::Log(const param_type& p,
                                                              std::string* l) {
  l->append("SSLCertRequestInfo(");
  l->append(std::to_string(p ? p->cert_authorities.size() : 0));
  l->append(" authorities)");
}

void ParamTraits<net::SSLInfo>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.version));
  WriteParam(m, static_cast<int>(p.cipher_suite));
  WriteParam(m, p.certificate_chain);
  WriteParam(m, p.is_issued_by_known_root);
  WriteParam(m, p.cert_status);
  WriteParam(m, p.connection_status);
  WriteParam(m, static_cast<int>(p.key_exchange_group));
  WriteParam(m, static_cast<int>(p.peer_signature_algorithm));
  WriteParam(m, p.encrypted_client_hello);
}

bool ParamTraits<net::SSLInfo>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                     param_type* r) {
  int version;
  int cipher_suite;
  int group;
  int algorithm;
  net::SSLInfo info;
  // The four narrowed fields go into int locals and the rest straight into the local `info`; `*r`
  // is assigned only after the checks below.
  if (!ReadParam(m, iter, &version) || !ReadParam(m, iter, &cipher_suite) ||
      !ReadParam(m, iter, &info.certificate_chain) ||
      !ReadParam(m, iter, &info.is_issued_by_known_root) ||
      !ReadParam(m, iter, &info.cert_status) || !ReadParam(m, iter, &info.connection_status) ||
      !ReadParam(m, iter, &group) || !ReadParam(m, iter, &algorithm) ||
      !ReadParam(m, iter, &info.encrypted_client_hello)) {
    return false;
  }
  // The version must lie between 0 and kTLS13, so a protocol version added after kTLS13 needs this
  // bound raised, or its connections' information will be refused.
  if (version < 0 || version > static_cast<int>(net::SSLProtocolVersion::kTLS13) ||
      cipher_suite < 0 || cipher_suite > UINT16_MAX || group < 0 || group > UINT16_MAX ||
      algorithm < 0 || algorithm > UINT16_MAX ||
      info.certificate_chain.size() > kMaxSSLInfoCertificates) {
    return false;
  }
  // An empty chain passes, as the loop has nothing to check. With 16 certificates of at most 65536
  // bytes each, an accepted chain holds no more than 1 MiB.
  for (const std::string& der : info.certificate_chain) {
    if (der.empty() || der.size() > kMaxSSLInfoCertificateBytes)
      return false;
  }
  info.version = static_cast<net::SSLProtocolVersion>(version);
  info.cipher_suite = static_cast<uint16_t>(cipher_suite);
  info.key_exchange_group = static_cast<uint16_t>(group);
  info.peer_signature_algorithm = static_cast<uint16_t>(algorithm);
  *r = std::move(info);
  return true;
}

void ParamTraits<net::SSLInfo>::Log(const param_type& p, std::string* l) {
  l->append("SSLInfo(version ");
  l->append(std::to_string(static_cast<int>(p.version)));
  l->append(", suite ");
  l->append(std::to_string(p.cipher_suite));
  l->append(", ");
  l->append(std::to_string(p.certificate_chain.size()));
  l->append(" certificates)");
}

void ParamTraits<scoped_refptr<net::X509Certificate>>::Write(base::Pickle* m,
                                                             const param_type& p) {
  WriteParam(m, static_cast<bool>(p));
  if (!p)
    return;
  WriteParam(m, p->der());
  WriteParam(m, p->intermediates());
}

bool ParamTraits<scoped_refptr<net::X509Certificate>>::Read(const base::Pickle* m,
                                                            base::PickleIterator* iter,
                                                            param_type* r) {
  // An absent certificate reads as null with success; DER that CreateFromDER rejects gives null
  // inside the lambda and so fails the read.
  return ReadNullable(m, iter, r, [&]() -> param_type {
    std::string der;
    std::vector<std::string> intermediates;
    if (!ReadParam(m, iter, &der) || !ReadParam(m, iter, &intermediates))
      return nullptr;
    return net::X509Certificate::CreateFromDER(der, intermediates);
  });
}

void ParamTraits<scoped_refptr<net::X509Certificate>>::Log(const param_type& p, std::string* l) {
  l->append(p ? "certificate with " + std::to_string(p->intermediates().size()) + " intermediates"
              : "no certificate");
}

void ParamTraits<net::CertVerifyResult>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.verified_cert);
  WriteParam(m, static_cast<unsigned int>(p.cert_status));
  WriteParam(m, p.has_sha1);
  WriteParam(m, p.is_issued_by_known_root);
  WriteParam(m, p.public_key_hashes);
}

bool ParamTraits<net::CertVerifyResult>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                              param_type* r) {
  net::CertVerifyResult result;
  unsigned int status;
  // The verified chain goes through the certificate traits above, so a result without a chain is
  // accepted with a null `verified_cert`.
  if (!ReadParam(m, iter, &result.verified_cert) || !ReadParam(m, iter, &status) ||
      !ReadParam(m, iter, &result.has_sha1) || !ReadParam(m, iter, &result.is_issued_by_known_root) ||
      !ReadParam(m, iter, &result.public_key_hashes) ||
      result.public_key_hashes.size() > kMaxPublicKeyHashes) {
    return false;
  }
  for (const std::string& hash : result.public_key_hashes) {
    // This 32 is the length of one hash in bytes. It is independent of kMaxPublicKeyHashes, which
    // happens to be 32 too but bounds how many hashes there may be.
    if (hash.size() != 32)
      return false;
  }
  result.cert_status = status;
  *r = std::move(result);
  return true;
}

void ParamTraits<net::CertVerifyResult>::Log(const param_type& p, std::string* l) {
  l->append("status " + std::to_string(p.cert_status));
}

}  // namespace IPC
