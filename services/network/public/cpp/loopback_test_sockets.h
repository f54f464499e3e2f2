// Plain IPv4 loopback sockets for tests of the socket interfaces: the peer
// on the far side of the kernel, and address conversions.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_LOOPBACK_TEST_SOCKETS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_LOOPBACK_TEST_SOCKETS_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

#include "base/files/scoped_file.h"
#include "gtest/gtest.h"
#include "net/base/ip_address.h"
#include "net/base/ip_endpoint.h"

namespace network::test {

inline sockaddr_in ToSockAddr(const net::IPEndPoint& endpoint) {
  sockaddr_in in = {};
  in.sin_family = AF_INET;
  in.sin_port = htons(endpoint.port());
  memcpy(&in.sin_addr, endpoint.address().bytes().data(), 4);
  return in;
}

inline net::IPEndPoint FromSockAddr(const sockaddr_in& in) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&in.sin_addr);
  return net::IPEndPoint(net::IPAddress(b[0], b[1], b[2], b[3]), ntohs(in.sin_port));
}

// The socket's own address, or its peer's with |get| = getpeername.
using NameFunction = int (*)(int, sockaddr*, socklen_t*);
inline net::IPEndPoint Name(int fd, NameFunction get = getsockname) {
  sockaddr_in in = {};
  socklen_t len = sizeof(in);
  EXPECT_EQ(get(fd, reinterpret_cast<sockaddr*>(&in), &len), 0);
  return FromSockAddr(in);
}

// A socket of |type| bound to |endpoint| (default 127.0.0.1 on a port the
// kernel picks); invalid when the bind fails.
inline base::ScopedFD BoundLoopback(
    int type, const net::IPEndPoint& endpoint = net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0)) {
  base::ScopedFD fd(socket(AF_INET, type, 0));
  sockaddr_in in = ToSockAddr(endpoint);
  if (bind(fd.get(), reinterpret_cast<sockaddr*>(&in), sizeof(in)) != 0)
    fd.reset();
  return fd;
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_LOOPBACK_TEST_SOCKETS_H_
