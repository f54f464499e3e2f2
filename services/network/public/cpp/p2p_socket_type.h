// Values of peer-to-peer sockets that travel as legacy pickles.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_P2P_SOCKET_TYPE_H_
#define SERVICES_NETWORK_PUBLIC_CPP_P2P_SOCKET_TYPE_H_

#include <stdint.h>

#include <string>

#include "net/base/ip_endpoint.h"

namespace network {

enum class P2PSocketType : int32_t {
  kUdp = 0,
  kTcpClient = 1,
  kStunTcpClient = 2,
  kSslTcpClient = 3,
  kStunSslTcpClient = 4,
  kTlsClient = 5,
  kStunTlsClient = 6,
  kMaxValue = kStunTlsClient,
};

enum class P2PSocketOption : int32_t {
  kReceiveBuffer = 0,
  kSendBuffer = 1,
  kDscp = 2,
  kReceiveEcn = 3,
  kMaxValue = kReceiveEcn,
};

// The local ports a socket may bind to; all zero lets the system choose.
struct P2PPortRange {
  uint16_t min_port = 0;
  uint16_t max_port = 0;
  friend bool operator==(const P2PPortRange&, const P2PPortRange&) = default;
};

struct P2PHostAndIPEndPoint {
  std::string hostname;
  net::IPEndPoint ip_address;
  friend bool operator==(const P2PHostAndIPEndPoint&, const P2PHostAndIPEndPoint&) = default;
};

// How a packet is to be sent: its differentiated-services code point and
// the caller's packet id.
struct P2PPacketOptions {
  int32_t dscp = 0;
  int64_t packet_id = -1;
  friend bool operator==(const P2PPacketOptions&, const P2PPacketOptions&) = default;
};

struct P2PPacketInfo {
  net::IPEndPoint destination;
  P2PPacketOptions packet_options;
  uint64_t packet_id = 0;
  friend bool operator==(const P2PPacketInfo&, const P2PPacketInfo&) = default;
};

struct P2PSendPacketMetrics {
  uint64_t packet_id = 0;
  int32_t rtc_packet_id = -1;
  int64_t send_time_ms = -1;
  friend bool operator==(const P2PSendPacketMetrics&, const P2PSendPacketMetrics&) = default;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_P2P_SOCKET_TYPE_H_
