#include "services/network/public/cpp/net_ipc_param_traits.h"

#include <stdint.h>

#include <utility>
#include <vector>

namespace IPC {

void ParamTraits<net::HostPortPair>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.host());
  WriteParam(m, static_cast<int>(p.port()));
}

bool ParamTraits<net::HostPortPair>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                          param_type* r) {
  std::string host;
  int port;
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

void ParamTraits<net::SSLInfo>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.version));
  WriteParam(m, static_cast<int>(p.cipher_suite));
  WriteParam(m, p.certificate_chain);
  WriteParam(m, p.is_issued_by_known_root);
}

bool ParamTraits<net::SSLInfo>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                     param_type* r) {
  int version;
  int cipher_suite;
  net::SSLInfo info;
  if (!ReadParam(m, iter, &version) || !ReadParam(m, iter, &cipher_suite) ||
      !ReadParam(m, iter, &info.certificate_chain) ||
      !ReadParam(m, iter, &info.is_issued_by_known_root)) {
    return false;
  }
  if (version < 0 || version > static_cast<int>(net::SSLProtocolVersion::kTLS13) ||
      cipher_suite < 0 || cipher_suite > UINT16_MAX ||
      info.certificate_chain.size() > kMaxSSLInfoCertificates) {
    return false;
  }
  for (const std::string& der : info.certificate_chain) {
    if (der.empty() || der.size() > kMaxSSLInfoCertificateBytes)
      return false;
  }
  info.version = static_cast<net::SSLProtocolVersion>(version);
  info.cipher_suite = static_cast<uint16_t>(cipher_suite);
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
  bool present;
  if (!ReadParam(m, iter, &present))
    return false;
  if (!present) {
    *r = nullptr;
    return true;
  }
  std::string der;
  std::vector<std::string> intermediates;
  if (!ReadParam(m, iter, &der) || !ReadParam(m, iter, &intermediates))
    return false;
  scoped_refptr<net::X509Certificate> certificate =
      net::X509Certificate::CreateFromDER(der, intermediates);
  if (!certificate)
    return false;
  *r = std::move(certificate);
  return true;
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
  if (!ReadParam(m, iter, &result.verified_cert) || !ReadParam(m, iter, &status) ||
      !ReadParam(m, iter, &result.has_sha1) || !ReadParam(m, iter, &result.is_issued_by_known_root) ||
      !ReadParam(m, iter, &result.public_key_hashes) ||
      result.public_key_hashes.size() > kMaxPublicKeyHashes) {
    return false;
  }
  for (const std::string& hash : result.public_key_hashes) {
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
