/*
 * Turns address bytes and text into IPAddress values and back. Text goes through the URL host
 * canonicalizer and then through FromBytes, which admits only the lengths 0, 4 and 16, so the
 * other methods can rely on one of these. Comparisons look at the length first and then at no more
 * than that many bytes.
 */
#include "net/base/ip_address.h"

#include <algorithm>
#include <cstring>

#include "url/url_canon.h"

namespace net {

IPAddress::IPAddress(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
    : bytes_{b0, b1, b2, b3}, size_(kIPv4AddressSize) {}

// static
bool IPAddress::FromBytes(base::span<const uint8_t> bytes, IPAddress* out) {
  if (bytes.size() != 0 && bytes.size() != kIPv4AddressSize &&
      bytes.size() != kIPv6AddressSize) {
    return false;
  }
  // Starting from a fresh address keeps the bytes past the length zero, even if out held a longer
  // address before.
  IPAddress address;
  std::copy(bytes.begin(), bytes.end(), address.bytes_.begin());
  address.size_ = static_cast<uint8_t>(bytes.size());
  *out = address;
  return true;
}

// static
bool IPAddress::FromIPLiteral(std::string_view literal, IPAddress* out) {
  if (literal.empty())
    return false;
  std::string host(literal);
  // The canonicalizer reads IPv6 only inside brackets, so "::1" is passed on as "[::1]".
  if (host.find(':') != std::string::npos && host.front() != '[')
    host = "[" + host + "]";
  url::CanonHostInfo info;
  url::CanonicalizeHost(host, &info);
  if (!info.IsIPAddress())
    return false;
  // Only a full dotted quad is an IPv4 literal here ("1" or "0x7f.1" are
  // URL shorthands, not address literals).
  if (info.family == url::CanonHostInfo::IPV4 &&
      (info.num_ipv4_components != 4 ||
       host.find_first_not_of("0123456789.") != std::string::npos)) {
    return false;
  }
  return FromBytes(base::span<const uint8_t>(
                       info.address, static_cast<size_t>(info.AddressLength())),
                   out);
}

// static
IPAddress IPAddress::IPv6Localhost() {
  uint8_t bytes[kIPv6AddressSize] = {};
  bytes[15] = 1;
  IPAddress address;
  FromBytes(bytes, &address);
  return address;
}

bool IPAddress::IsZero() const {
  // The validity test is needed because all_of is true for an empty range, which would make the
  // empty address zero.
  return IsValid() && std::all_of(bytes_.begin(), bytes_.begin() + size_,
                                  [](uint8_t b) { return b == 0; });
}

bool IPAddress::IsLoopback() const {
  if (IsIPv4())
    return bytes_[0] == 127;
  // The empty address differs from ::1 in length, so it yields false here.
  return *this == IPv6Localhost();
}

std::string IPAddress::ToString() const {
  if (IsIPv4()) {
    return std::to_string(bytes_[0]) + "." + std::to_string(bytes_[1]) + "." +
           std::to_string(bytes_[2]) + "." + std::to_string(bytes_[3]);
  }
  if (!IsIPv6())
    return std::string();
  uint16_t pieces[8];
  for (int i = 0; i < 8; ++i)
    pieces[i] = static_cast<uint16_t>(bytes_[2 * i] << 8 | bytes_[2 * i + 1]);
  // The first longest run of two or more zero pieces becomes "::".
  int best_start = -1, best_len = 0;
  for (int i = 0; i < 8;) {
    if (pieces[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && pieces[j] == 0)
      ++j;
    // The strict comparison keeps the first of equal runs: 2001:db8:0:0:1:0:0:1 has runs of two at
    // pieces 2 and 5, and the one at 2 stays.
    if (j - i > best_len && j - i >= 2) {
      best_start = i;
      best_len = j - i;
    }
    i = j;
  }
  std::string out;
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      out += "::";
      // The loop's own increment takes the last step: a run of two at piece 2 sets i to 3, and the
      // loop goes on at 4.
      i += best_len - 1;
      continue;
    }
    if (!out.empty() && out.back() != ':')
      out += ':';
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      int digit = (pieces[i] >> shift) & 0xF;
      // Skips leading zeros, so 0x0db8 gives "db8"; the shift == 0 case still writes one "0" for a
      // zero piece.
      if (digit || started || shift == 0) {
        out += kHex[digit];
        started = true;
      }
    }
  }
  return out;
}

bool operator==(const IPAddress& a, const IPAddress& b) {
  return a.size_ == b.size_ &&
         std::memcmp(a.bytes_.data(), b.bytes_.data(), a.size_) == 0;
}

bool operator<(const IPAddress& a, const IPAddress& b) {
  if (a.size_ != b.size_)
    return a.size_ < b.size_;
  // Bytes are in network order, so memcmp gives numeric order.
  return std::memcmp(a.bytes_.data(), b.bytes_.data(), a.size_) < 0;
}

}  // namespace net
