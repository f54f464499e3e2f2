/*
 * Pins down the edge behaviour of mixed-type number handling: conversions that test, saturate or
 * die, CheckedNumeric, which turns invalid, and ClampedNumeric, which stops at the nearest limit.
 * The mixed-type expectations follow the ResultType rule in safe_math_shared_impl.h: the type
 * picked from both operands, not the type of the variable that receives the result, decides what
 * counts as overflow. Fatal paths are run under EXPECT_DEATH, and the last test evaluates some of
 * the same calls at compile time.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "base/numerics/ostream_operators.h"
#include "base/numerics/safe_conversions.h"
#include "base/numerics/safe_math.h"
#include <gtest/gtest.h>

namespace base {
namespace {

constexpr int32_t kI32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so the tests use it only as an input and never as an
// expected value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SafeConversionsTest, RangeChecksAcrossSignednessAndFloats) {
  EXPECT_TRUE(IsValueInRangeForNumericType<uint8_t>(255));
  EXPECT_FALSE(IsValueInRangeForNumericType<uint8_t>(256));
  EXPECT_FALSE(IsValueInRangeForNumericType<uint32_t>(-1));
  EXPECT_FALSE(IsValueInRangeForNumericType<int64_t>(kU64Max));
  EXPECT_TRUE(IsValueInRangeForNumericType<uint64_t>(kI64Max));
  // 0x80000000 is 2147483648, one above the int32_t maximum. Reinterpreting its bits as signed
  // would give the minimum and wrongly look representable.
  EXPECT_FALSE(IsValueInRangeForNumericType<int32_t>(uint32_t{0x80000000u}));
  // Floating to integral: exact at the power-of-two edges, NaN never.
  EXPECT_TRUE(IsValueInRangeForNumericType<int32_t>(2147483647.0));
  // The fraction is dropped before the value has to fit: 2147483647.9 truncates to 2147483647, and
  // -0.5 further down truncates to 0, which an unsigned type can hold.
  EXPECT_TRUE(IsValueInRangeForNumericType<int32_t>(2147483647.9));
  EXPECT_FALSE(IsValueInRangeForNumericType<int32_t>(2147483648.0));
  EXPECT_TRUE(IsValueInRangeForNumericType<int32_t>(-2147483648.0));
  EXPECT_FALSE(IsValueInRangeForNumericType<int32_t>(-2147483649.0));
  EXPECT_TRUE(IsValueInRangeForNumericType<int64_t>(-9223372036854775808.0));
  // The int64_t maximum, 2^63 - 1, has no exact double and rounds up to 2^63, so a plain "<= max"
  // done in double would wrongly accept this value.
  EXPECT_FALSE(IsValueInRangeForNumericType<int64_t>(9223372036854775808.0));
  EXPECT_FALSE(IsValueInRangeForNumericType<uint64_t>(18446744073709551616.0));
  EXPECT_TRUE(IsValueInRangeForNumericType<uint32_t>(-0.5));
  EXPECT_FALSE(IsValueInRangeForNumericType<uint32_t>(-1.0));
  EXPECT_FALSE(IsValueInRangeForNumericType<int>(kNaN));
  EXPECT_FALSE(IsValueInRangeForNumericType<int>(kInf));
  // Floating to floating: only finite values beyond the range fail.
  EXPECT_FALSE(IsValueInRangeForNumericType<float>(1e300));
  EXPECT_TRUE(IsValueInRangeForNumericType<float>(kInf));
  EXPECT_TRUE(IsValueInRangeForNumericType<float>(kNaN));
}

TEST(SafeConversionsTest, SaturatedCast) {
  EXPECT_EQ(saturated_cast<uint8_t>(300), 255);
  EXPECT_EQ(saturated_cast<uint8_t>(-5), 0);
  EXPECT_EQ(saturated_cast<int32_t>(kI64Min), kI32Min);
  EXPECT_EQ(saturated_cast<int64_t>(kU64Max), kI64Max);
  // NaN lies on neither side of the range, so it is expected to give 0, while each infinity goes
  // to the limit on its own side.
  EXPECT_EQ(saturated_cast<int>(kNaN), 0);
  EXPECT_EQ(saturated_cast<int>(kInf), kI32Max);
  EXPECT_EQ(saturated_cast<int>(-kInf), kI32Min);
  EXPECT_EQ(saturated_cast<int64_t>(1e19), kI64Max);
  // Conversion truncates toward zero; a floor would give -4.
  EXPECT_EQ(saturated_cast<int>(-3.9), -3);
  EXPECT_EQ(saturated_cast<float>(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(strict_cast<int64_t>(int32_t{-7}), -7);
  EXPECT_EQ(checked_cast<uint16_t>(65535), 65535);
}

TEST(SafeConversionsDeathTest, CheckedCastOutOfRangeDies) {
  EXPECT_DEATH(checked_cast<uint8_t>(256), "");
  EXPECT_DEATH(checked_cast<uint32_t>(-1), "");
}

TEST(SafeConversionsTest, ClampRoundingFunctions) {
  // Halves round away from zero; rounding half to even would give 2 and -2.
  EXPECT_EQ(ClampRound(2.5), 3);
  EXPECT_EQ(ClampRound(-2.5), -3);
  EXPECT_EQ(ClampFloor(-0.5), -1);
  EXPECT_EQ(ClampCeil(0.1f), 1);
  EXPECT_EQ(ClampRound(1e20), kI32Max);
  EXPECT_EQ(ClampFloor<int64_t>(-1e30), kI64Min);
  EXPECT_EQ(ClampCeil<uint8_t>(kNaN), 0);
}

TEST(CheckedNumericTest, OverflowInvalidatesAndStaysInvalid) {
  CheckedNumeric<int32_t> n = kI32Max;
  n += 1;
  EXPECT_FALSE(n.IsValid());
  n -= 1;  // Stays invalid even though the exact value would fit.
  EXPECT_FALSE(n.IsValid());
  EXPECT_EQ(n.ValueOrDefault(-1), -1);
  int32_t out = 5;
  EXPECT_FALSE(n.AssignIfValid(&out));
  EXPECT_EQ(out, 5);

  // The exact quotient is 2147483648, which DoOp computes in 128 bits and FitInt128 then rejects.
  // Dividing directly in int32_t would be undefined behaviour.
  EXPECT_FALSE((CheckedNumeric<int32_t>(kI32Min) / -1).IsValid());
  EXPECT_FALSE((CheckedNumeric<int32_t>(kI32Min) % 0).IsValid());
  EXPECT_FALSE((CheckedNumeric<int32_t>(7) / 0).IsValid());
  EXPECT_FALSE((-CheckedNumeric<int32_t>(kI32Min)).IsValid());
  // Negating an unsigned value is exact too: -1 lies below 0 and is rejected, so zero is the only
  // unsigned value with a valid negation.
  EXPECT_FALSE((-CheckedNumeric<uint32_t>(1)).IsValid());
  EXPECT_TRUE((-CheckedNumeric<uint32_t>(0)).IsValid());
  EXPECT_FALSE(CheckedNumeric<uint8_t>(256).IsValid());
  EXPECT_FALSE(CheckedNumeric<int>(kNaN).IsValid());
  // The product is infinity. DoOp reports kOk for floating results, so its outcome alone does not
  // make this invalid.
  EXPECT_FALSE((CheckedNumeric<double>(1e308) * 10).IsValid());
}

TEST(CheckedNumericTest, MixedSignednessIsExact) {
  // uint32 - int: computed as int64, so a negative result is fine.
  auto d = CheckedNumeric<uint32_t>(3) - 5;
  EXPECT_EQ(d.ValueOrDie<int64_t>(), -2);
  // The value is valid in its own int64_t, but asking about another type also requires it to fit
  // there, and -2 does not fit uint32_t.
  EXPECT_FALSE(d.IsValid<uint32_t>());

  // uint64 and int64 share no wider type; the left type is used.
  EXPECT_FALSE((CheckedNumeric<uint64_t>(0) + int64_t{-1}).IsValid());
  EXPECT_EQ((CheckedNumeric<uint64_t>(kU64Max) + int64_t{-1}).ValueOrDie(),
            kU64Max - 1);
  // Converting -10 to uint64_t first would give a huge dividend. The 128-bit intermediate keeps
  // the sign, so the quotient truncates to -3 and the remainder is -1.
  EXPECT_EQ((CheckedNumeric<int64_t>(-10) / uint64_t{3}).ValueOrDie(), -3);
  EXPECT_EQ((CheckedNumeric<int64_t>(-10) % uint64_t{3}).ValueOrDie(), -1);
  // Read as int64_t, the divisor would be -1 and the quotient 10; exactly, 10 / (2^64 - 1)
  // truncates to 0.
  EXPECT_EQ((CheckedNumeric<int64_t>(-10) / kU64Max).ValueOrDie(), 0);
  EXPECT_FALSE((CheckedNumeric<int64_t>(kI64Min) * -1).IsValid());
  EXPECT_EQ((CheckedNumeric<int64_t>(kI64Min) * 1).ValueOrDie(), kI64Min);

  // int and unsigned have equal width and mixed signs, so their sum is taken in int64_t, which
  // then matches the third operand.
  EXPECT_EQ(CheckAdd(1, 2u, int64_t{3}).ValueOrDie(), 6);
  EXPECT_FALSE(CheckMul(kI64Max, 2).IsValid());
  EXPECT_EQ(MakeCheckedNum(uint8_t{200}).Cast<int>().ValueOrDie(), 200);
  size_t size = 0;
  EXPECT_TRUE((CheckedNumeric<size_t>(4) * 8).AssignIfValid(&size));
  EXPECT_EQ(size, 32u);
}

TEST(CheckedNumericDeathTest, ValueOrDieOnInvalidDies) {
  EXPECT_DEATH((CheckedNumeric<int>(kI32Max) + 1).ValueOrDie(), "");
  // -1 is a valid int, so it is the requested unsigned type that makes this call die.
  EXPECT_DEATH(CheckedNumeric<int>(-1).ValueOrDie<unsigned>(), "");
}

TEST(ClampedNumericTest, SaturationTable) {
  struct Case {
    // int64_t can hold the int32_t, uint32_t and int64_t results in this table. Results in
    // uint64_t may not fit, so they are checked after the loop.
    int64_t got;
    int64_t want;
  } cases[] = {
      {ClampAdd(kI64Max, 1), kI64Max},
      {ClampAdd(kI64Min, -1), kI64Min},
      {ClampSub(kI64Min, 1), kI64Min},
      {ClampSub(0, kI64Min), kI64Max},
      {ClampMul(kI64Min, -1), kI64Max},
      {ClampMul(kI64Max, -2), kI64Min},
      {ClampDiv(kI64Min, -1), kI64Max},
      {ClampDiv(int64_t{5}, 0), kI64Max},
      {ClampDiv(5, 0), kI32Max},
      {ClampDiv(int64_t{-5}, 0), kI64Min},
      {ClampDiv(0, 0), 0},
      {ClampMod(int64_t{7}, 0), 7},
      {ClampMod(int64_t{-7}, 3), -1},
      {-ClampedNumeric<int64_t>(kI64Min), kI64Max},
      {ClampAdd(int32_t{kI32Max}, int32_t{1}), kI32Max},
      {ClampSub(uint32_t{0}, 1), -1},  // computed in int64
      {ClampSub(uint32_t{0}, 1u), 0},  // unsigned floors at 0
      {-ClampedNumeric<uint32_t>(5), 0},
  };
  // The printed index is the only thing that identifies a failing row, counted from 0.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

  EXPECT_EQ(static_cast<uint64_t>(ClampAdd(kU64Max, int64_t{1})), kU64Max);
  // The exact result, -(2^63 - 1), is below the range of the left operand's uint64_t and is
  // clamped to 0.
  EXPECT_EQ(static_cast<uint64_t>(ClampSub(uint64_t{0}, kI64Max)), 0u);
}

TEST(ClampedNumericTest, ConversionsAndComparisons) {
  ClampedNumeric<int32_t> c = kI64Max;  // saturates on construction
  EXPECT_EQ(c, kI32Max);
  c *= 2;
  EXPECT_EQ(c.RawValue(), kI32Max);
  uint8_t narrow = c;  // saturating implicit conversion
  EXPECT_EQ(narrow, 255);
  EXPECT_TRUE(ClampedNumeric<int>(-1) < 0u);  // exact, not a wrapped compare
  // The built-in comparison would turn -1 into 4294967295 and answer false.
  EXPECT_TRUE(ClampedNumeric<uint32_t>(4000000000u) > -1);
  EXPECT_EQ(ClampMul(0.5, 3), 1.5);
  // The double operand makes this a floating division, which has no divide-by-zero outcome and
  // yields infinity, unlike the integer rows above.
  EXPECT_EQ(ClampDiv(1.0, 0), kInf);
  std::ostringstream os;
  // A raw uint8_t would be streamed as a character; the wrapper must print the number 7.
  os << ClampedNumeric<uint8_t>(7) << " " << CheckedNumeric<int>(3) << " "
     << (CheckedNumeric<int>(kI32Max) + 1);
  EXPECT_EQ(os.str(), "7 3 invalid");
}

TEST(SafeMathTest, OperatorsLeaveUnrelatedTypesAlone) {
  // The operator templates live in namespace base; comparing and adding
  // non-numeric types from here must still pick the ordinary operators.
  const std::string s = "ab";
  EXPECT_TRUE(s == "ab");
  EXPECT_TRUE("ab" == s);
  EXPECT_EQ(s + "c", "abc");
}

TEST(SafeMathTest, UsableInConstantExpressions) {
  static_assert(ClampAdd(kI32Max, 1) == kI32Max);
  static_assert(!CheckedNumeric<int8_t>(200).IsValid());
  static_assert(saturated_cast<int8_t>(-200) == -128);
  // 2^20 * 2^10 is 2^30, which still fits in int. ValueOrDie can be a constant expression here
  // because the value is valid and the fatal path is not reached.
  static_assert(CheckMul(1 << 20, 1 << 10).ValueOrDie() == (1 << 30));
}

}  // namespace
}  // namespace base
