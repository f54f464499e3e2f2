// Legacy pickle forms of the peer-to-peer socket values. Each reader fills a
// local value and hands it over only once it was read whole and accepted.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_P2P_PARAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_P2P_PARAM_TRAITS_H_

#include <stddef.h>

#include <string>

#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "net/base/ip_endpoint.h"
#include "services/network/public/cpp/p2p_socket_type.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"

namespace wirra {

template <>
struct NativeEnumParamTraits<network::P2PSocketType>
    : RangedNativeEnumParamTraits<network::P2PSocketType, network::P2PSocketType::kUdp,
                                  network::P2PSocketType::kMaxValue> {};
template <>
struct NativeEnumParamTraits<network::P2PSocketOption>
    : RangedNativeEnumParamTraits<network::P2PSocketOption,
                                  network::P2PSocketOption::kReceiveBuffer,
                                  network::P2PSocketOption::kMaxValue> {};

}  // namespace wirra

namespace IPC {

// Longest host name a peer-to-peer endpoint may name.
inline constexpr size_t kMaxP2PHostNameLength = 255;

// The address's bytes as a string (none, 4 or 16 of them), then the port as
// an int.
template <>
struct ParamTraits<net::IPEndPoint> {
  using param_type = net::IPEndPoint;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// Two ports as ints; a port beyond 16 bits or a minimum above the maximum
// is refused.
template <>
struct ParamTraits<network::P2PPortRange> {
  using param_type = network::P2PPortRange;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// The host name (at most kMaxP2PHostNameLength bytes), then the endpoint.
template <>
struct ParamTraits<network::P2PHostAndIPEndPoint> {
  using param_type = network::P2PHostAndIPEndPoint;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  // The endpoint's family only: the host and address say who the peer is.
  static void Log(const param_type& p, std::string* l);
};

// The destination, the code point (0 to 63), the two packet ids.
template <>
struct ParamTraits<network::P2PPacketInfo> {
  using param_type = network::P2PPacketInfo;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

template <>
struct ParamTraits<network::P2PSendPacketMetrics> {
  using param_type = network::P2PSendPacketMetrics;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

}  // namespace IPC

#endif  // SERVICES_NETWORK_PUBLIC_CPP_P2P_PARAM_TRAITS_H_
