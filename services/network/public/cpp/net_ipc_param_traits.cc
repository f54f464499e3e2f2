#include "services/network/public/cpp/net_ipc_param_traits.h"

namespace IPC {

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

}  // namespace IPC
