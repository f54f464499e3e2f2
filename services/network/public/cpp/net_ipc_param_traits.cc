#include "services/network/public/cpp/net_ipc_param_traits.h"

#include <string.h>

#include <utility>

namespace IPC {

namespace {

std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

bool FromUtf16Bytes(const std::string& bytes, std::u16string* out) {
  if (bytes.size() % sizeof(char16_t) != 0)
    return false;
  out->resize(bytes.size() / sizeof(char16_t));
  if (!bytes.empty())
    memcpy(out->data(), bytes.data(), bytes.size());
  return true;
}

}  // namespace

void ParamTraits<scoped_refptr<net::HttpResponseHeaders>>::Write(base::Pickle* m,
                                                                 const param_type& p) {
  WriteParam(m, p != nullptr);
  if (p)
    WriteParam(m, p->ToRawString());
}

bool ParamTraits<scoped_refptr<net::HttpResponseHeaders>>::Read(const base::Pickle* m,
                                                                base::PickleIterator* iter,
                                                                param_type* r) {
  bool present;
  if (!ReadParam(m, iter, &present))
    return false;
  if (!present) {
    *r = nullptr;
    return true;
  }
  std::string raw;
  if (!ReadParam(m, iter, &raw))
    return false;
  *r = net::HttpResponseHeaders::TryParse(raw);
  return *r != nullptr;
}

void ParamTraits<scoped_refptr<net::HttpResponseHeaders>>::Log(const param_type& p,
                                                               std::string* l) {
  l->append(p ? p->status_line() : "<null>");
}

void ParamTraits<net::SSLInfo>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.cert_status);
  WriteParam(m, p.connection_status);
  WriteParam(m, static_cast<int>(p.key_exchange_group));
  WriteParam(m, static_cast<int>(p.peer_signature_algorithm));
  WriteParam(m, p.is_issued_by_known_root);
  WriteParam(m, p.encrypted_client_hello);
}

bool ParamTraits<net::SSLInfo>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                     param_type* r) {
  int group, algorithm;
  if (!ReadParam(m, iter, &r->cert_status) || !ReadParam(m, iter, &r->connection_status) ||
      !ReadParam(m, iter, &group) || !ReadParam(m, iter, &algorithm) ||
      !ReadParam(m, iter, &r->is_issued_by_known_root) ||
      !ReadParam(m, iter, &r->encrypted_client_hello)) {
    return false;
  }
  if (group < 0 || group > 0xffff || algorithm < 0 || algorithm > 0xffff)
    return false;
  r->key_exchange_group = static_cast<uint16_t>(group);
  r->peer_signature_algorithm = static_cast<uint16_t>(algorithm);
  return true;
}

void ParamTraits<net::SSLInfo>::Log(const param_type& p, std::string* l) {
  l->append("<SSLInfo>");
}

void ParamTraits<net::ProxyServer>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.scheme()));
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
  if (scheme <= 0 || scheme > net::ProxyServer::SCHEME_QUIC || (scheme & (scheme - 1)) != 0 ||
      port < 0 || port > 0xffff) {
    return false;
  }
  const auto s = static_cast<net::ProxyServer::Scheme>(scheme);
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

namespace {

std::string DerText(const net::X509Certificate::Der& der) {
  return std::string(der.begin(), der.end());
}

net::X509Certificate::Der DerBytes(const std::string& text) {
  return net::X509Certificate::Der(text.begin(), text.end());
}

}  // namespace

void ParamTraits<scoped_refptr<net::X509Certificate>>::Write(base::Pickle* m,
                                                             const param_type& p) {
  std::vector<std::string> chain;
  if (p) {
    chain.push_back(DerText(p->der()));
    for (const auto& der : p->intermediates())
      chain.push_back(DerText(der));
  }
  WriteParam(m, chain);
}

bool ParamTraits<scoped_refptr<net::X509Certificate>>::Read(const base::Pickle* m,
                                                            base::PickleIterator* iter,
                                                            param_type* r) {
  std::vector<std::string> chain;
  if (!ReadParam(m, iter, &chain) || chain.empty())
    return false;
  std::vector<net::X509Certificate::Der> intermediates;
  for (size_t i = 1; i < chain.size(); ++i)
    intermediates.push_back(DerBytes(chain[i]));
  *r = net::X509Certificate::CreateFromDer(DerBytes(chain[0]), std::move(intermediates));
  return *r != nullptr;
}

void ParamTraits<scoped_refptr<net::X509Certificate>>::Log(const param_type& p, std::string* l) {
  l->append("<X509Certificate>");
}

}  // namespace IPC
