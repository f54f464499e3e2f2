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

}  // namespace IPC
