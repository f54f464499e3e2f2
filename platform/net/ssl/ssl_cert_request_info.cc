/*
 * Defines construction and the private destruction, which the reference count triggers.
 */
#include "net/ssl/ssl_cert_request_info.h"

namespace net {

SSLCertRequestInfo::SSLCertRequestInfo() = default;
SSLCertRequestInfo::~SSLCertRequestInfo() = default;

}  // namespace net
