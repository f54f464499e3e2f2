#ifndef NET_DNS_RESOLVE_ERROR_INFO_H_
#define NET_DNS_RESOLVE_ERROR_INFO_H_

namespace net {

// The error of a host resolution (a network error code, 0 for none) and
// whether it came from a secure DNS transaction.
struct ResolveErrorInfo {
  ResolveErrorInfo() = default;
  explicit ResolveErrorInfo(int resolve_error, bool is_secure = false)
      : error(resolve_error), is_secure_network_error(is_secure) {}

  int error = 0;
  bool is_secure_network_error = false;

  friend bool operator==(const ResolveErrorInfo&,
                         const ResolveErrorInfo&) = default;
};

}  // namespace net

#endif  // NET_DNS_RESOLVE_ERROR_INFO_H_
