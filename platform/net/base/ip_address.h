#ifndef NET_BASE_IP_ADDRESS_H_
#define NET_BASE_IP_ADDRESS_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <string>
#include <string_view>

#include "base/containers/span.h"

namespace net {

// An IPv4 (4 bytes) or IPv6 (16 bytes) address in network byte order, or
// the empty (invalid) address. Other lengths cannot be stored: FromBytes
// refuses them.
//
// Ordering: by length first (so every IPv4 address sorts before every
// IPv6 address), then by bytes.
class IPAddress {
 public:
  static constexpr size_t kIPv4AddressSize = 4;
  static constexpr size_t kIPv6AddressSize = 16;

  IPAddress() = default;
  IPAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);

  // Accepts 0, 4 or 16 bytes; false (and `out` untouched) otherwise.
  static bool FromBytes(base::span<const uint8_t> bytes, IPAddress* out);
  // A dotted quad ("192.0.2.1") or an IPv6 literal with or without
  // brackets ("::1", "[::1]"), in the URL standard's forms; nothing else
  // (no host names, no zone ids).
  static bool FromIPLiteral(std::string_view literal, IPAddress* out);

  static IPAddress IPv4Localhost() { return IPAddress(127, 0, 0, 1); }
  static IPAddress IPv6Localhost();
  static IPAddress IPv4AllZeros() { return IPAddress(0, 0, 0, 0); }

  bool IsIPv4() const { return size_ == kIPv4AddressSize; }
  bool IsIPv6() const { return size_ == kIPv6AddressSize; }
  bool IsValid() const { return IsIPv4() || IsIPv6(); }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  bool IsZero() const;
  bool IsLoopback() const;

  base::span<const uint8_t> bytes() const {
    return base::span<const uint8_t>(bytes_.data(), size_);
  }

  // "192.0.2.1" or compressed lower-case IPv6 ("2001:db8::1"); the empty
  // string for the empty address.
  std::string ToString() const;

  friend bool operator==(const IPAddress& a, const IPAddress& b);
  friend bool operator<(const IPAddress& a, const IPAddress& b);

 private:
  std::array<uint8_t, kIPv6AddressSize> bytes_{};
  uint8_t size_ = 0;
};

inline bool operator!=(const IPAddress& a, const IPAddress& b) {
  return !(a == b);
}

}  // namespace net

#endif  // NET_BASE_IP_ADDRESS_H_
