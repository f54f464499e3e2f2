#ifndef NET_SSL_SSL_CERT_REQUEST_INFO_H_
#define NET_SSL_SSL_CERT_REQUEST_INFO_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "net/base/host_port_pair.h"

namespace net {

// A server's or proxy's request for a client certificate: who asked, the
// certificate authorities it accepts (DER distinguished names) and the
// signature algorithms it takes, in its order of preference.
class SSLCertRequestInfo : public base::RefCountedThreadSafe<SSLCertRequestInfo> {
 public:
  SSLCertRequestInfo();
  SSLCertRequestInfo(const SSLCertRequestInfo&) = delete;
  SSLCertRequestInfo& operator=(const SSLCertRequestInfo&) = delete;

  HostPortPair host_and_port;
  bool is_proxy = false;
  std::vector<std::string> cert_authorities;
  std::vector<uint16_t> signature_algorithms;

 private:
  friend class base::RefCountedThreadSafe<SSLCertRequestInfo>;
  ~SSLCertRequestInfo();
};

}  // namespace net

#endif  // NET_SSL_SSL_CERT_REQUEST_INFO_H_
