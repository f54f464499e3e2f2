#ifndef URL_URL_CANON_H_
#define URL_URL_CANON_H_

#include <stdint.h>

#include <string>
#include <string_view>

namespace url {

// What host canonicalisation found: a domain name (NEUTRAL), an address
// literal, or a host that cannot be canonicalised (BROKEN).
struct CanonHostInfo {
  enum Family { NEUTRAL, BROKEN, IPV4, IPV6 };

  bool IsIPAddress() const { return family == IPV4 || family == IPV6; }
  // 4 for IPv4, 16 for IPv6, 0 otherwise.
  int AddressLength() const;

  Family family = NEUTRAL;
  // How many dot-separated numbers the IPv4 text had (1 to 4).
  int num_ipv4_components = 0;
  // The address in network byte order; AddressLength() bytes are set.
  uint8_t address[16] = {};
};

// Canonicalises the host of a URL with a special scheme: percent escapes are
// decoded, ASCII letters lowered, IPv4 numbers (decimal, octal with a leading
// 0, hexadecimal with 0x; one to four parts) written as a dotted quad, and
// bracketed IPv6 literals compressed. Returns the empty string with family
// BROKEN when the host has a forbidden character, is not ASCII after
// decoding (internationalised names are not supported), or is a malformed
// address. An empty input gives an empty NEUTRAL result.
std::string CanonicalizeHost(std::string_view host, CanonHostInfo* info);

}  // namespace url

#endif  // URL_URL_CANON_H_
