// The text form of one proxy server, as proxy lists carry it:
// "<scheme>://<host>:<port>" for the schemes that name a server
// ("http", "socks4", "socks5", "https", "quic"), "direct://" for a direct
// connection. An IPv6 host is written in brackets.

#ifndef NET_BASE_PROXY_STRING_UTIL_H_
#define NET_BASE_PROXY_STRING_UTIL_H_

#include <string>
#include <string_view>

#include "net/base/proxy_server.h"

namespace net {

// The text of `server`; "" for an invalid server, which has none.
std::string ProxyServerToProxyUri(const ProxyServer& server);

// The server `uri` names. A missing port is the scheme's default (80 for
// http, 1080 for the socks schemes, 443 for https and quic). Anything else
// gives an invalid server: an unknown or missing scheme, an empty host, a
// host with a space, '/', '@' or an unbracketed ':', a port that is not a
// decimal number from 1 to 65535, or text after "direct://".
ProxyServer ProxyUriToProxyServer(std::string_view uri);

}  // namespace net

#endif  // NET_BASE_PROXY_STRING_UTIL_H_
