/*
 * Converts numbers to text and back, and bytes to and from hex. The public overloads forward to
 * templates shared by character and number types. Parsers report success only when the whole input
 * is valid, yet often store a best-effort value on failure: the digits read so far, or the nearest
 * bound on integer overflow. Callers must therefore check the returned bool and not the output.
 */
#include "base/strings/string_number_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

#include "base/strings/string_util.h"

namespace base {

namespace {

// Digits are produced from the lowest up, so the buffer is filled backwards: -42 writes '2', '4',
// then '-'.
template <typename Char, typename T>
std::basic_string<Char> IntToStringT(T value) {
  // Enough for 64-bit values and a sign.
  Char buf[24];
  Char* end = buf + sizeof(buf) / sizeof(Char);
  Char* p = end;
  using U = std::make_unsigned_t<T>;
  const bool negative = value < 0;
  // Negate in the unsigned domain so the type's minimum is safe.
  U u = negative ? static_cast<U>(U{0} - static_cast<U>(value)) : static_cast<U>(value);
  // A do loop, so that 0 still yields one digit.
  do {
    *--p = static_cast<Char>('0' + static_cast<int>(u % 10));
    u /= 10;
  } while (u != 0);
  if (negative)
    *--p = static_cast<Char>('-');
  return std::basic_string<Char>(p, end);
}

// Takes the shortest digits that read back as the same double, then lays them out again as plain
// or exponent notation.
std::string DoubleToString(double value) {
  if (std::isnan(value))
    return "nan";
  if (std::isinf(value))
    return value < 0 ? "-inf" : "inf";
  // Negative zero compares equal to 0, so only signbit can tell them apart.
  if (value == 0)
    return std::signbit(value) ? "-0" : "0";
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)XX.
  char sci[64];
  auto res = std::to_chars(sci, sci + sizeof(sci), value, std::chars_format::scientific);
  std::string_view s(sci, static_cast<size_t>(res.ptr - sci));
  std::string out;
  if (s.front() == '-') {
    out.push_back('-');
    s.remove_prefix(1);
  }
  const size_t e_pos = s.find('e');
  const std::string_view mantissa = s.substr(0, e_pos);
  int exponent = 0;
  // from_chars accepts a minus but no plus, so the plus is skipped.
  std::from_chars(s.data() + e_pos + 1 + (s[e_pos + 1] == '+' ? 1 : 0), s.data() + s.size(),
                  exponent);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.')
      digits.push_back(c);
  }
  const int n = static_cast<int>(digits.size());
  // Plain notation covers exponents -6 to 11: 1e-6 gives "0.000001" and 1e11 is written out in
  // full, while 1e-7 and 1e12 give "1e-7" and "1e+12".
  if (exponent >= -6 && exponent < 12) {
    if (exponent < 0) {
      out += "0.";
      // 0.00123 has digits "123" and exponent -3, so two zeros follow the point.
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else if (exponent + 1 >= n) {
      out += digits;
      // 1500 has digits "15" and exponent 3, so 3 + 1 - 2 = 2 zeros are added.
      out.append(static_cast<size_t>(exponent + 1 - n), '0');
    } else {
      // 123.45 has digits "12345" and exponent 2, so the point goes after the third digit.
      out.append(digits, 0, static_cast<size_t>(exponent + 1));
      out.push_back('.');
      out.append(digits, static_cast<size_t>(exponent + 1), std::string::npos);
    }
    return out;
  }
  out.push_back(digits[0]);
  if (n > 1) {
    out.push_back('.');
    out.append(digits, 1, std::string::npos);
  }
  out.push_back('e');
  out.push_back(exponent < 0 ? '-' : '+');
  // Going through an int drops the zero padding of the scientific form: "e-07" becomes "e-7".
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

// Copies char by char, which is correct for ASCII only; the number text passed here is ASCII.
std::u16string ASCIIWiden(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

template <typename Char>
bool CharToDigit(Char c, int base, int* digit) {
  if (c >= '0' && c <= '9' && c - '0' < base) {
    *digit = static_cast<int>(c - '0');
    return true;
  }
  if (base == 16 && IsHexDigit(c)) {
    *digit = HexDigitToInt(c);
    return true;
  }
  return false;
}

// Parses digits of |base| in [begin, end) into |*output| (accumulating
// towards the sign). Returns false on an invalid digit (keeping the value so
// far) or on overflow (writing the bound).
template <typename T, typename Char>
bool ParseDigits(const Char* begin, const Char* end, int base, bool negative, T* output) {
  *output = 0;
  if (begin == end)
    return false;
  // The prefix is skipped only if something follows it; a bare "0x" fails at the 'x' and leaves 0.
  if (base == 16 && end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X'))
    begin += 2;
  const T max = std::numeric_limits<T>::max();
  const T min = std::numeric_limits<T>::min();
  for (const Char* p = begin; p != end; ++p) {
    int digit;
    if (!CharToDigit(*p, base, &digit))
      return false;
    const T d = static_cast<T>(digit);
    const T b = static_cast<T>(base);
    if (!negative) {
      // Tested before multiplying, so the arithmetic cannot overflow. For int and a last digit of
      // 8, the limit is (2147483647 - 8) / 10 = 214748363, so 2147483648 is refused and 2147483647
      // is stored.
      if (*output > (max - d) / b) {
        *output = max;
        return false;
      }
      *output = static_cast<T>(*output * b + d);
    } else {
      // Building downwards lets the minimum itself parse: for int and a last digit of 8 the limit
      // is -214748364, which the preceding digits just meet.
      if (*output < (min + d) / b) {
        *output = min;
        return false;
      }
      *output = static_cast<T>(*output * b - d);
    }
  }
  return true;
}

template <typename T, typename Char>
bool StringToIntImpl(std::basic_string_view<Char> input, int base, T* output) {
  const Char* begin = input.data();
  const Char* end = begin + input.size();
  bool valid = true;
  // Leading whitespace is skipped but makes the result false: " 42" stores 42 and fails.
  while (begin != end && IsAsciiWhitespace(*begin)) {
    valid = false;
    ++begin;
  }
  if (begin != end && *begin == '-') {
    // Unsigned types refuse any minus sign, even in "-0".
    if (!std::numeric_limits<T>::is_signed) {
      *output = 0;
      return false;
    }
    // Parsing must come first in this expression, since a false flag would otherwise skip it and
    // leave the output unset.
    return ParseDigits(begin + 1, end, base, true, output) && valid;
  }
  if (begin != end && *begin == '+')
    ++begin;
  return ParseDigits(begin, end, base, false, output) && valid;
}

template <typename Char>
bool StringToDoubleImpl(std::basic_string_view<Char> input, double* output) {
  *output = 0;
  // Narrow to ASCII; any other unit makes the text invalid.
  std::string text;
  text.reserve(input.size());
  for (Char c : input) {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    // The substitute is neither whitespace nor part of a number, so parsing stops there, and each
    // unit still maps to one char.
    text.push_back(u < 0x80 ? static_cast<char>(u) : '\x01');
  }
  std::string_view s(text);
  bool valid = true;
  while (!s.empty() && IsAsciiWhitespace(s.front())) {
    valid = false;
    s.remove_prefix(1);
  }
  bool negative = false;
  std::string_view body = s;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    // The sign is handled here because from_chars takes no leading plus. A second sign then fails
    // the check below.
    body.remove_prefix(1);
  }
  // The number must start with a digit or '.' followed by a digit; this
  // refuses "inf", "nan" and signs that from_chars would otherwise take.
  const bool starts_ok = !body.empty() && (IsAsciiDigit(body.front()) ||
                                           (body.front() == '.' && body.size() > 1 &&
                                            IsAsciiDigit(body[1])));
  if (!starts_ok)
    return false;
  double value = 0;
  const char* first = body.data();
  const char* last = body.data() + body.size();
  // Parsing stops at the first character that does not fit, so "1.5x" stores 1.5 but returns
  // false.
  auto res = std::from_chars(first, last, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Distinguish overflow from underflow by the exponent's sign.
    std::string_view num(first, static_cast<size_t>(res.ptr - first));
    const size_t e = num.find_first_of("eE");
    const bool underflow = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
    value = underflow ? 0.0 : HUGE_VAL;
    *output = negative ? -value : value;
    return false;
  }
  if (res.ec != std::errc())
    return false;
  *output = negative ? -value : value;
  // Trailing characters, whitespace included, make the text invalid.
  return valid && res.ptr == last;
}

template <typename T>
bool HexStringToIntImpl(StringPiece input, T* output) {
  return StringToIntImpl<T>(input, 16, output);
}

// Bytes are appended without clearing the container, and those decoded before a bad digit stay in
// it: "0AZZ" adds 0x0A and returns false. Empty input and odd lengths fail before anything is
// added.
template <typename Container>
bool HexStringToByteContainer(StringPiece input, Container* output) {
  const size_t count = input.size();
  if (count == 0 || (count % 2) != 0)
    return false;
  for (size_t i = 0; i < count / 2; ++i) {
    const char hi = input[i * 2];
    const char lo = input[i * 2 + 1];
    if (!IsHexDigit(hi) || !IsHexDigit(lo))
      return false;
    output->push_back(
        static_cast<typename Container::value_type>((HexDigitToInt(hi) << 4) | HexDigitToInt(lo)));
  }
  return true;
}

}  // namespace

// Each built-in integer type has its own overload, so int64_t and size_t match exactly whichever
// type the platform maps them to.
std::string NumberToString(int value) {
  return IntToStringT<char>(value);
}
std::u16string NumberToString16(int value) {
  return IntToStringT<char16_t>(value);
}
std::string NumberToString(unsigned int value) {
  return IntToStringT<char>(value);
}
std::u16string NumberToString16(unsigned int value) {
  return IntToStringT<char16_t>(value);
}
std::string NumberToString(long value) {
  return IntToStringT<char>(value);
}
std::u16string NumberToString16(long value) {
  return IntToStringT<char16_t>(value);
}
std::string NumberToString(unsigned long value) {
  return IntToStringT<char>(value);
}
std::u16string NumberToString16(unsigned long value) {
  return IntToStringT<char16_t>(value);
}
std::string NumberToString(long long value) {
  return IntToStringT<char>(value);
}
std::u16string NumberToString16(long long value) {
  return IntToStringT<char16_t>(value);
}
std::string NumberToString(unsigned long long value) {
  return IntToStringT<char>(value);
}
std::u16string NumberToString16(unsigned long long value) {
  return IntToStringT<char16_t>(value);
}
std::string NumberToString(double value) {
  return DoubleToString(value);
}
std::u16string NumberToString16(double value) {
  return ASCIIWiden(DoubleToString(value));
}

// The decimal parsers differ only in their types: the view fixes the character type, and the
// output pointer fixes the number type and thus the overflow bounds.
bool StringToInt(StringPiece input, int* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToInt(StringPiece16 input, int* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToUint(StringPiece input, unsigned* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToUint(StringPiece16 input, unsigned* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToInt64(StringPiece input, int64_t* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToInt64(StringPiece16 input, int64_t* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToUint64(StringPiece input, uint64_t* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToUint64(StringPiece16 input, uint64_t* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToSizeT(StringPiece input, size_t* output) {
  return StringToIntImpl(input, 10, output);
}
bool StringToSizeT(StringPiece16 input, size_t* output) {
  return StringToIntImpl(input, 10, output);
}

bool StringToDouble(StringPiece input, double* output) {
  return StringToDoubleImpl(input, output);
}
bool StringToDouble(StringPiece16 input, double* output) {
  return StringToDoubleImpl(input, output);
}

// Writes two uppercase digits per byte, high half first: the bytes 0x0F, 0xA0 give "0FA0". A size
// of 0 gives an empty string.
std::string HexEncode(const void* bytes, size_t size) {
  static constexpr char kHexChars[] = "0123456789ABCDEF";
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  std::string ret(size * 2, '\0');
  for (size_t i = 0; i < size; ++i) {
    ret[i * 2] = kHexChars[(p[i] >> 4) & 0xF];
    ret[i * 2 + 1] = kHexChars[p[i] & 0xF];
  }
  return ret;
}
std::string HexEncode(span<const uint8_t> bytes) {
  return HexEncode(bytes.data(), bytes.size());
}
// Encodes by length, so embedded NUL characters are included.
std::string HexEncode(StringPiece chars) {
  return HexEncode(chars.data(), chars.size());
}

// The digits are read as a magnitude, not a bit pattern: "FFFFFFFF" overflows int, stores
// 2147483647 and returns false, whereas "-0x1F" gives -31.
bool HexStringToInt(StringPiece input, int* output) {
  return HexStringToIntImpl(input, output);
}
bool HexStringToUInt(StringPiece input, uint32_t* output) {
  return HexStringToIntImpl(input, output);
}
bool HexStringToInt64(StringPiece input, int64_t* output) {
  return HexStringToIntImpl(input, output);
}
bool HexStringToUInt64(StringPiece input, uint64_t* output) {
  return HexStringToIntImpl(input, output);
}
bool HexStringToUInt128(StringPiece input, absl::uint128* output) {
  return HexStringToIntImpl(input, output);
}

bool HexStringToBytes(StringPiece input, std::vector<uint8_t>* output) {
  return HexStringToByteContainer(input, output);
}
bool HexStringToString(StringPiece input, std::string* output) {
  return HexStringToByteContainer(input, output);
}
bool HexStringToSpan(StringPiece input, span<uint8_t> output) {
  // The exact length match keeps both indexes in range. Two empty arguments succeed, unlike in
  // HexStringToBytes().
  if (input.size() != output.size() * 2)
    return false;
  for (size_t i = 0; i < output.size(); ++i) {
    const char hi = input[i * 2];
    const char lo = input[i * 2 + 1];
    // Bytes written before a bad digit stay in the span.
    if (!IsHexDigit(hi) || !IsHexDigit(lo))
      return false;
    output[i] = static_cast<uint8_t>((HexDigitToInt(hi) << 4) | HexDigitToInt(lo));
  }
  return true;
}

}  // namespace base
