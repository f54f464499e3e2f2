/*
 * Checks the number and text conversions mostly through tables, each row pairing an input with the
 * expected value and, for parsing, the expected return value. Decimal integer tables go through
 * RunIntCases, which tries the 8-bit and the 16-bit overload on the same row; the hex and
 * floating-point tests run loops of their own. Failing rows matter as much as passing ones,
 * because a failed parse still has to write a defined value. Formatted doubles are also parsed
 * back, which ties the two directions together.
 */
#include "base/strings/string_number_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace base {
namespace {

// One row of an integer table. The text is a C string, so a row cannot hold an embedded NUL.
template <typename T>
struct IntCase {
  const char* input;
  T output;
  bool success;
};

// Each failure still writes the best value: see the header.
template <typename T, typename Fn>
void RunIntCases(const std::vector<IntCase<T>>& cases, Fn fn) {
  for (const auto& c : cases) {
    // The expectations below are shared by every row, so the trace is what names the failing
    // input.
    SCOPED_TRACE(std::string("input: '") + c.input + "'");
    // No table expects 77, so a conversion that returns without writing its output fails the value
    // check.
    T out = static_cast<T>(77);
    // The callable is used with both view types, which is why the tests pass lambdas with an auto
    // parameter that resolve to the right overload.
    EXPECT_EQ(fn(StringPiece(c.input), &out), c.success);
    EXPECT_EQ(out, c.output);
    const std::string narrow(c.input);
    // Widens char by char, which is correct for ASCII text only; table inputs have to stay ASCII.
    const std::u16string wide(narrow.begin(), narrow.end());
    // Reset, or the value left by the 8-bit call could hide a 16-bit call that writes nothing.
    out = static_cast<T>(77);
    EXPECT_EQ(fn(StringPiece16(wide), &out), c.success);
    EXPECT_EQ(out, c.output);
  }
}

// The limits are probed on both sides: the minimum has a magnitude one larger than the maximum, so
// parsing the digits as a positive int and negating afterwards would fail on "-2147483648".
// Parsing stops at the first character that does not fit, so "1e3" gives 1, "0x10" gives 0 and
// "+-1" gives 0.
TEST(StringNumberConversionsTest, StringToInt) {
  RunIntCases<int>(
      {
          {"0", 0, true},
          {"42", 42, true},
          {"-2147483648", std::numeric_limits<int>::min(), true},
          {"2147483647", std::numeric_limits<int>::max(), true},
          {"2147483648", std::numeric_limits<int>::max(), false},
          {"-2147483649", std::numeric_limits<int>::min(), false},
          {"99999999999999", std::numeric_limits<int>::max(), false},
          {"+7", 7, true},
          {"-0", 0, true},
          {"007", 7, true},
          {"", 0, false},
          {"-", 0, false},
          {"+", 0, false},
          {"+-1", 0, false},
          {" 42", 42, false},
          {"\t\n42", 42, false},
          {"42 ", 42, false},
          {"4 2", 4, false},
          {"42abc", 42, false},
          {"abc", 0, false},
          {"0x10", 0, false},
          {"1e3", 1, false},
      },
      [](auto in, int* out) { return StringToInt(in, out); });
}

// For unsigned types the minus sign itself is refused, so even "-0" fails although its value would
// fit.
TEST(StringNumberConversionsTest, StringToUnsignedAndWideTypes) {
  RunIntCases<unsigned>(
      {
          {"4294967295", std::numeric_limits<unsigned>::max(), true},
          {"4294967296", std::numeric_limits<unsigned>::max(), false},
          {"-1", 0, false},
          {"-0", 0, false},
          {"+1", 1, true},
      },
      [](auto in, unsigned* out) { return StringToUint(in, out); });
  RunIntCases<int64_t>(
      {
          {"-5", -5, true},
          {"9223372036854775807", std::numeric_limits<int64_t>::max(), true},
          {"9223372036854775808", std::numeric_limits<int64_t>::max(), false},
          {"-9223372036854775808", std::numeric_limits<int64_t>::min(), true},
          {"-9223372036854775809", std::numeric_limits<int64_t>::min(), false},
      },
      [](auto in, int64_t* out) { return StringToInt64(in, out); });
  RunIntCases<uint64_t>(
      {
          {"18446744073709551615", std::numeric_limits<uint64_t>::max(), true},
          {"18446744073709551616", std::numeric_limits<uint64_t>::max(), false},
          {"-1", 0, false},
          {"12abc", 12, false},
          {"1.0", 1, false},
      },
      [](auto in, uint64_t* out) { return StringToUint64(in, out); });
  // These limits are those of a 64-bit size_t; with a narrower one the first row would overflow
  // instead of succeeding.
  RunIntCases<size_t>(
      {
          {"18446744073709551615", std::numeric_limits<size_t>::max(), true},
          {"18446744073709551616", std::numeric_limits<size_t>::max(), false},
      },
      [](auto in, size_t* out) { return StringToSizeT(in, out); });
}

// Each row goes through both the signed and the unsigned 32-bit parser, since the same digits can
// fit one and not the other: "80000000" is 2^31, one past the int maximum but valid as uint32_t,
// while "-80000000" is exactly the int minimum and is refused as unsigned.
TEST(StringNumberConversionsTest, HexStringToIntegers) {
  const struct {
    const char* input;
    int64_t int_out;
    bool int_ok;
    uint32_t uint_out;
    bool uint_ok;
  } kCases[] = {
      {"0", 0, true, 0, true},
      {"7fffffff", 0x7fffffff, true, 0x7fffffff, true},
      {"0x7FFFFFFF", 0x7fffffff, true, 0x7fffffff, true},
      {"0X1f", 0x1f, true, 0x1f, true},
      {"-80000000", std::numeric_limits<int>::min(), true, 0, false},
      {"80000000", std::numeric_limits<int>::max(), false, 0x80000000u, true},
      {"ffffffff", std::numeric_limits<int>::max(), false, 0xffffffffu, true},
      {"100000000", std::numeric_limits<int>::max(), false, 0xffffffffu, false},
      {"+a", 10, true, 10, true},
      {"-0x10", -16, true, 0, false},
      {"0x", 0, false, 0, false},
      {"x1", 0, false, 0, false},
      {"1g", 1, false, 1, false},
      {" 1", 1, false, 1, false},
      {"1 ", 1, false, 1, false},
      {"", 0, false, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    int i = 77;
    EXPECT_EQ(HexStringToInt(c.input, &i), c.int_ok);
    EXPECT_EQ(i, c.int_out);
    uint32_t u = 77;
    EXPECT_EQ(HexStringToUInt(c.input, &u), c.uint_ok);
    EXPECT_EQ(u, c.uint_out);
  }
  // The 64-bit limits are checked apart from the 32-bit table: 2^63 fits only with a minus sign,
  // and the 17-digit input is 2^64, one past the unsigned maximum.
  int64_t i64;
  EXPECT_TRUE(HexStringToInt64("-0x8000000000000000", &i64));
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(HexStringToInt64("8000000000000000", &i64));
  uint64_t u64;
  EXPECT_TRUE(HexStringToUInt64("0xFFFFFFFFFFFFFFFF", &u64));
  EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
  EXPECT_FALSE(HexStringToUInt64("10000000000000000", &u64));
}

TEST(StringNumberConversionsTest, HexStringToUInt128) {
  // Serves as the largest valid value and also as the value written on overflow.
  const absl::uint128 kMax = absl::Uint128Max();
  const struct {
    const char* input;
    bool ok;
    absl::uint128 value;
  } kCases[] = {
      {"0x0", true, 0},
      {"0XaBc", true, 0xabc},
      {"0x00000000000000000000000000000000001", true, 1},  // Leading zeros.
      {"0xffffffffffffffffffffffffffffffff", true, kMax},
      {"0x100000000000000000000000000000000", false, kMax},  // 2^128.
      {"12", true, 0x12},
      {"0xg1", false, 0},
      {"0x", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    absl::uint128 out;
    EXPECT_EQ(HexStringToUInt128(c.input, &out), c.ok);
    // Compared by halves: streaming uint128 needs the abseil library.
    EXPECT_EQ(absl::Uint128High64(out), absl::Uint128High64(c.value));
    EXPECT_EQ(absl::Uint128Low64(out), absl::Uint128Low64(c.value));
  }
}

// Results are compared exactly, so parsing must round correctly. 9007199254740993 is 2^53 + 1,
// halfway between two doubles, and goes to the even neighbour 2^53. "5." and ".5" are numbers, but
// a lone "." has no digit and fails.
TEST(StringNumberConversionsTest, StringToDouble) {
  const struct {
    const char* input;
    double output;
    bool success;
  } kCases[] = {
      {"0", 0, true},
      {"1.5", 1.5, true},
      {"-1.5", -1.5, true},
      {"+2", 2, true},
      {".5", 0.5, true},
      {"5.", 5, true},
      {"1e3", 1000, true},
      {"1E-2", 0.01, true},
      {"9007199254740993", 9007199254740992.0, true},
      {"1e400", HUGE_VAL, false},
      {"-1e400", -HUGE_VAL, false},
      {"1e-400", 0, false},
      {" 1.5", 1.5, false},
      {"1.5 ", 1.5, false},
      {"1.5x", 1.5, false},
      {"", 0, false},
      {"-", 0, false},
      {".", 0, false},
      {"e5", 0, false},
      {"inf", 0, false},
      {"nan", 0, false},
      {"0x10", 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    double out = 77;
    EXPECT_EQ(StringToDouble(c.input, &out), c.success);
    EXPECT_EQ(out, c.output);
    const std::string narrow(c.input);
    double out16 = 77;
    EXPECT_EQ(StringToDouble(std::u16string(narrow.begin(), narrow.end()), &out16), c.success);
  }
  double out;
  // Table inputs are widened from ASCII, so a character outside ASCII needs its own check: it must
  // make the call fail even after a valid digit.
  EXPECT_FALSE(StringToDouble(u"1\u00e9", &out));
}

TEST(StringNumberConversionsTest, NumberToString) {
  EXPECT_EQ(NumberToString(0), "0");
  // The minimum has no positive counterpart in its own type, so plain negation before writing the
  // digits would overflow.
  EXPECT_EQ(NumberToString(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(NumberToString(std::numeric_limits<unsigned>::max()), "4294967295");
  EXPECT_EQ(NumberToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(NumberToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  // The cast selects the long long overload; int64_t may be long on some platforms and would then
  // reach a different one.
  EXPECT_EQ(NumberToString(static_cast<long long>(-12)), "-12");
  EXPECT_EQ(NumberToString16(-12), u"-12");

  // The rows sit on both edges of the fixed notation range: 1e11 is written out while 1e12 takes
  // an exponent, and 0.000001 stays fixed while a tenth of it becomes "1e-7".
  const struct {
    double input;
    const char* output;
  } kCases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.5, "0.5"},
      {1.25, "1.25"},
      {-3.0, "-3"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1335450000.0, "1335450000"},
      {1.33518e12, "1.33518e+12"},
      {1e11, "100000000000"},
      {1e12, "1e+12"},
      {0.000001, "0.000001"},
      {0.0000001, "1e-7"},
      {1.5e-10, "1.5e-10"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(NumberToString(c.input), c.output);
    double back;
    // Infinities and NaN are left out of the round trip because StringToDouble refuses their text,
    // and NaN would not compare equal to itself anyway.
    if (std::isfinite(c.input)) {
      EXPECT_TRUE(StringToDouble(NumberToString(c.input), &back)) << c.output;
      // Equality treats 0.0 and -0.0 as the same, so the sign of zero is checked by the text
      // comparison above, not here.
      EXPECT_EQ(back, c.input) << c.output;
    }
  }
  EXPECT_EQ(NumberToString16(0.25), u"0.25");
}

TEST(StringNumberConversionsTest, HexEncodeAndDecodeBytes) {
  const uint8_t bytes[] = {0x00, 0x01, 0xab, 0xff};
  // The leading zero byte must appear as "00"; the size sets the length, not a terminator.
  EXPECT_EQ(HexEncode(bytes, sizeof(bytes)), "0001ABFF");
  EXPECT_EQ(HexEncode(span<const uint8_t>(bytes)), "0001ABFF");
  // The escape ends at 'z', which is not a hex digit, so the input is the two bytes 0x10 and 0x7A.
  EXPECT_EQ(HexEncode(StringPiece("\x10z")), "107A");
  // A null pointer is accepted when the size is zero.
  EXPECT_EQ(HexEncode(nullptr, 0), "");

  std::vector<uint8_t> out;
  // Decoding takes either letter case, although HexEncode writes upper case only.
  EXPECT_TRUE(HexStringToBytes("0001abFF", &out));
  EXPECT_EQ(out, std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
  out.clear();
  EXPECT_FALSE(HexStringToBytes("0a1", &out));  // Odd length.
  EXPECT_FALSE(HexStringToBytes("", &out));
  EXPECT_FALSE(HexStringToBytes("0x00", &out));
  // Cleared so that the next comparison sees just what this call adds: "01" decodes, "zz" does
  // not.
  out.clear();
  EXPECT_FALSE(HexStringToBytes("01zz", &out));
  EXPECT_EQ(out, std::vector<uint8_t>{0x01});  // Bytes before the failure stay.

  std::string str;
  EXPECT_TRUE(HexStringToString("4142", &str));
  EXPECT_EQ(str, "AB");
  uint8_t fixed[2];
  EXPECT_TRUE(HexStringToSpan("beef", fixed));
  EXPECT_EQ(fixed[0], 0xbe);
  // Two output bytes need exactly four digits, so three and six both fail.
  EXPECT_FALSE(HexStringToSpan("bee", fixed));
  EXPECT_FALSE(HexStringToSpan("beefee", fixed));
}

}  // namespace
}  // namespace base
