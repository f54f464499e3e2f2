/*
 * Turns the host text of a URL into one canonical form and provides percent-encoding helpers for
 * hosts and other URL components. CanonicalizeHost sends bracketed input to the IPv6 parser; other
 * input is percent-decoded, checked and lowercased byte by byte, then parsed as IPv4 if its last
 * label is a number. Addresses are parsed to numbers and written out again, so different spellings
 * of one address end up as the same text. CanonicalizeOpaqueHost shares the IPv6 path but encodes
 * other hosts instead of decoding them.
 */
#include "url/url_canon.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "base/strings/string_util.h"
#include "url/url_canon_internal.h"

namespace url {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kLowerHexDigits[] = "0123456789abcdef";

bool IsForbiddenHostByte(uint8_t c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/':
    case ':': case '<': case '>': case '?': case '@': case '[': case '\\':
    case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// Applied after percent-decoding, so a '%' found here was left over or produced by decoding, and
// the host is refused.
bool IsForbiddenDomainByte(uint8_t c) {
  return IsForbiddenHostByte(c) || c < 0x20 || c == '%' || c == 0x7F;
}

int DigitValue(char c, int radix) {
  int value;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  else
    return -1;
  return value < radix ? value : -1;
}

// One part of an IPv4 host. Values above 2^32 saturate there: they can only
// be refused afterwards.
std::optional<uint64_t> ParseIPv4Number(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  int radix = 10;
  // The prefix picks the radix: "0x7f" is 127, "010" is 8, and a lone "0" stays decimal. "0x" with
  // nothing after it gives 0.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    radix = 16;
  } else if (text.size() >= 2 && text[0] == '0') {
    text.remove_prefix(1);
    radix = 8;
  }
  uint64_t value = 0;
  for (char c : text) {
    const int digit = DigitValue(c, radix);
    if (digit < 0)
      return std::nullopt;
    // Capping at each step also keeps the product far below the 64-bit limit, however long the
    // text is.
    value = std::min<uint64_t>(value * radix + digit, uint64_t{1} << 32);
  }
  return value;
}

// Returns at least one part, so back() can be used on the result. The parts are views and live
// only as long as the text behind host.
std::vector<std::string_view> SplitOnDots(std::string_view host) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(host.substr(start));
      return parts;
    }
    parts.push_back(host.substr(start, dot - start));
    start = dot + 1;
  }
}

// True when the last label (ignoring one trailing dot) is a number, which
// makes the whole host an IPv4 address or invalid.
bool EndsInANumber(std::string_view host) {
  std::vector<std::string_view> parts = SplitOnDots(host);
  if (parts.back().empty()) {
    // Only an empty host gives a single empty part; removing it would leave back() below without
    // an element.
    if (parts.size() == 1)
      return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  // All-digit labels count even if they do not parse, such as "08", so ParseIPv4 gets to refuse
  // the host instead of it passing as a domain name.
  if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    return true;
  }
  return ParseIPv4Number(last).has_value();
}

bool ParseIPv4(std::string_view host, CanonHostInfo* info) {
  std::vector<std::string_view> parts = SplitOnDots(host);
  if (parts.back().empty() && parts.size() > 1)
    parts.pop_back();
  if (parts.size() > 4)
    return false;
  uint64_t numbers[4] = {};
  for (size_t i = 0; i < parts.size(); ++i) {
    std::optional<uint64_t> number = ParseIPv4Number(parts[i]);
    if (!number)
      return false;
    if (i + 1 < parts.size() && *number > 255)
      return false;
    numbers[i] = *number;
  }
  const size_t n = parts.size();
  // The last part fills all the bytes that the others leave. In "127.1" n is 2, so it must be
  // below 2^24, and the address becomes 127.0.0.1.
  if (numbers[n - 1] >= (uint64_t{1} << (8 * (5 - n))))
    return false;
  uint64_t address = numbers[n - 1];
  for (size_t i = 0; i + 1 < n; ++i)
    address += numbers[i] << (8 * (3 - i));
  info->family = CanonHostInfo::IPV4;
  info->num_ipv4_components = static_cast<int>(n);
  for (int i = 0; i < 4; ++i)
    info->address[i] = static_cast<uint8_t>(address >> (8 * (3 - i)));
  return true;
}

std::string SerializeIPv4(const uint8_t address[4]) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    if (i)
      out.push_back('.');
    out += std::to_string(address[i]);
  }
  return out;
}

// On failure address may be partly written. piece is the next index to fill; compress is the index
// just after the first zero piece that "::" stands for, or -1 while none was seen.
bool ParseIPv6(std::string_view in, uint16_t address[8]) {
  std::fill(address, address + 8, 0);
  int piece = 0;
  int compress = -1;
  size_t p = 0;
  const size_t n = in.size();
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };

  if (p < n && in[p] == ':') {
    if (p + 1 >= n || in[p + 1] != ':')
      return false;
    p += 2;
    ++piece;
    compress = piece;
  }
  while (p < n) {
    if (piece == 8)
      return false;
    if (in[p] == ':') {
      // With a second "::" it would be undecided how many zeros each one stands for.
      if (compress != -1)
        return false;
      ++p;
      ++piece;
      compress = piece;
      continue;
    }
    unsigned value = 0;
    size_t length = 0;
    while (length < 4 && p < n && DigitValue(in[p], 16) >= 0) {
      value = value * 16 + DigitValue(in[p], 16);
      ++p;
      ++length;
    }
    if (p < n && in[p] == '.') {
      // An embedded IPv4 address fills the last two pieces.
      if (length == 0)
        return false;
      // These digits were read as hex, so step back and read them again as decimal. Two pieces
      // must still be free, so piece can be 6 at most.
      p -= length;
      if (piece > 6)
        return false;
      int numbers_seen = 0;
      while (p < n) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (in[p] == '.' && numbers_seen < 4)
            ++p;
          else
            return false;
        }
        if (p >= n || !is_digit(in[p]))
          return false;
        while (p < n && is_digit(in[p])) {
          const int digit = in[p] - '0';
          if (ipv4_piece == -1)
            ipv4_piece = digit;
          else if (ipv4_piece == 0)
            return false;  // no leading zeros
          else
            ipv4_piece = ipv4_piece * 10 + digit;
          if (ipv4_piece > 255)
            return false;
          ++p;
        }
        // Two numbers share a piece, high byte first: 192 then 168 gives 0xC0A8.
        address[piece] = static_cast<uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4)
          ++piece;
      }
      if (numbers_seen != 4)
        return false;
      break;
    }
    if (p < n && in[p] == ':') {
      ++p;
      if (p >= n)
        return false;
    } else if (p < n) {
      return false;
    }
    address[piece] = static_cast<uint16_t>(value);
    ++piece;
  }
  // Moves the pieces after "::" to the end and leaves zeros in the gap. For "::1", address[1] is
  // 1, piece is 2 and compress is 1, so one swap puts the 1 into address[7]. Without "::" all
  // eight pieces must have been given.
  if (compress != -1) {
    int swaps = piece - compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return false;
  }
  return true;
}

std::string SerializeIPv6(const uint16_t address[8]) {
  // The first longest run of two or more zero pieces becomes "::".
  int compress = -1;
  int best_length = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0)
      ++j;
    if (j - i > best_length) {
      best_length = j - i;
      compress = i;
    }
    i = j;
  }
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      // After an earlier piece its own ':' is already written, so one more completes the "::".
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    const uint16_t value = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (value >> shift) & 0xF;
      // Drops leading zeros but always writes the lowest digit, so a zero piece prints as "0".
      if (digit || started || shift == 0) {
        out.push_back(kLowerHexDigits[digit]);
        started = true;
      }
    }
    if (i != 7)
      out.push_back(':');
  }
  out.push_back(']');
  return out;
}

// `host` must start with '['.
std::optional<std::string> CanonicalizeIPv6Literal(std::string_view host,
                                                   CanonHostInfo* info) {
  if (host.size() < 2 || host.back() != ']')
    return std::nullopt;
  uint16_t pieces[8];
  if (!ParseIPv6(host.substr(1, host.size() - 2), pieces))
    return std::nullopt;
  info->family = CanonHostInfo::IPV6;
  for (int i = 0; i < 8; ++i) {
    info->address[2 * i] = static_cast<uint8_t>(pieces[i] >> 8);
    info->address[2 * i + 1] = static_cast<uint8_t>(pieces[i]);
  }
  return SerializeIPv6(pieces);
}

// An empty host also canonicalises to an empty string, so callers must tell failure by the BROKEN
// family and not by the text.
std::string Broken(CanonHostInfo* info) {
  *info = CanonHostInfo();
  info->family = CanonHostInfo::BROKEN;
  return std::string();
}

}  // namespace

int CanonHostInfo::AddressLength() const {
  switch (family) {
    case IPV4:
      return 4;
    case IPV6:
      return 16;
    default:
      return 0;
  }
}

std::string CanonicalizeHost(std::string_view host, CanonHostInfo* info) {
  *info = CanonHostInfo();
  if (host.empty())
    return std::string();
  if (host.front() == '[') {
    std::optional<std::string> literal = CanonicalizeIPv6Literal(host, info);
    return literal ? std::move(*literal) : Broken(info);
  }
  // Decoding comes before the checks, so an escaped "%2F" is refused just like a plain slash. It
  // is done once: "%2541" becomes "%41", whose '%' is then refused.
  std::string domain = internal::PercentDecode(host);
  for (char& c : domain) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (byte >= 0x80 || IsForbiddenDomainByte(byte))
      return Broken(info);
    c = base::ToLowerASCII(c);
  }
  if (domain.empty())
    return Broken(info);
  if (EndsInANumber(domain)) {
    if (!ParseIPv4(domain, info))
      return Broken(info);
    return SerializeIPv4(info->address);
  }
  return domain;
}

namespace internal {

// '%' is in none of the sets, so escapes already in the input are not encoded twice. The path set
// extends the query set, and the userinfo set extends the path set.
bool ShouldPercentEncode(uint8_t c, EncodeSet set) {
  if (c < 0x20 || c > 0x7E)
    return true;
  switch (set) {
    case EncodeSet::kC0Control:
      return false;
    case EncodeSet::kFragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::kQuery:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::kSpecialQuery:
      return ShouldPercentEncode(c, EncodeSet::kQuery) || c == '\'';
    case EncodeSet::kPath:
      return ShouldPercentEncode(c, EncodeSet::kQuery) || c == '?' || c == '^' ||
             c == '`' || c == '{' || c == '}';
    case EncodeSet::kUserinfo:
      return ShouldPercentEncode(c, EncodeSet::kPath) || c == '/' || c == ':' ||
             c == ';' || c == '=' || c == '@' || c == '[' || c == '\\' ||
             c == ']' || c == '|';
  }
  return true;
}

void AppendPercentEncoded(std::string_view input, EncodeSet set, std::string* out) {
  for (char c : input) {
    // Made unsigned because a plain char may be signed, and a negative value would give a bad
    // index into the hex table.
    const uint8_t byte = static_cast<uint8_t>(c);
    if (ShouldPercentEncode(byte, set)) {
      out->push_back('%');
      out->push_back(kHexDigits[byte >> 4]);
      out->push_back(kHexDigits[byte & 0xF]);
    } else {
      out->push_back(c);
    }
  }
}

std::string PercentDecode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    // Only a '%' followed by two hex digits is decoded; "%zz" or a cut-off "%4" at the end is
    // copied as it stands.
    if (input[i] == '%' && i + 2 < input.size() && DigitValue(input[i + 1], 16) >= 0 &&
        DigitValue(input[i + 2], 16) >= 0) {
      out.push_back(static_cast<char>(DigitValue(input[i + 1], 16) * 16 +
                                      DigitValue(input[i + 2], 16)));
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

std::optional<std::string> CanonicalizeOpaqueHost(std::string_view host,
                                                  CanonHostInfo* info) {
  *info = CanonHostInfo();
  if (!host.empty() && host.front() == '[')
    return CanonicalizeIPv6Literal(host, info);
  for (char c : host) {
    // A forbidden byte gives nullopt, while an empty host gives an empty string. '%' passes, so
    // existing escapes are kept.
    if (IsForbiddenHostByte(static_cast<uint8_t>(c)))
      return std::nullopt;
  }
  std::string out;
  AppendPercentEncoded(host, EncodeSet::kC0Control, &out);
  return out;
}

}  // namespace internal

}  // namespace url
