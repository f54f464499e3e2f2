/*
 * Tests expected through two small helpers, Parse for a value result and Validate for a void one.
 * The cases cover both sides, the chaining operations, and the fatal checks on reading the wrong
 * side.
 */
#include "base/types/expected.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace base {
namespace {

// The order matters: the transform_error case below expects kNegative to convert to 1.
enum class Error { kEmpty, kNegative, kTooBig };

expected<int, Error> Parse(int raw) {
  if (raw < 0)
    return unexpected(Error::kNegative);
  return raw;
}

// The limit is inclusive: 100 passes and 101 is kTooBig.
expected<void, Error> Validate(int raw) {
  if (raw > 100)
    return unexpected(Error::kTooBig);
  return ok();
}

TEST(ExpectedTest, ValueAndErrorSides) {
  const auto good = Parse(7);
  ASSERT_TRUE(good.has_value());
  EXPECT_TRUE(good);
  EXPECT_EQ(good.value(), 7);
  EXPECT_EQ(*good, 7);
  EXPECT_EQ(good, 7);
  EXPECT_EQ(good.value_or(0), 7);
  EXPECT_EQ(good.error_or(Error::kEmpty), Error::kEmpty);

  const auto bad = Parse(-1);
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), Error::kNegative);
  EXPECT_EQ(bad, unexpected(Error::kNegative));
  EXPECT_EQ(bad.value_or(3), 3);
  EXPECT_NE(good, bad);

  EXPECT_TRUE(Validate(1).has_value());
  EXPECT_EQ(Validate(101).error(), Error::kTooBig);

  // Same value and error type: a plain value is the value.
  expected<int, int> same = 4;
  EXPECT_TRUE(same.has_value());
  same = unexpected(4);
  EXPECT_EQ(same.error(), 4);

  expected<std::string, Error> str = ok("text");
  EXPECT_EQ(str->size(), 4u);
  // A unique_ptr cannot be copied, so this compiles only if value() on an rvalue hands out an
  // rvalue.
  expected<std::unique_ptr<int>, Error> owned = std::make_unique<int>(5);
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 5);
  // The arguments reach the string constructor taking a count and a character, giving "xxx".
  str.emplace(3, 'x');
  EXPECT_EQ(*str, "xxx");
}

TEST(ExpectedTest, MonadicOperations) {
  // The return type is spelled out because the two returns have different types.
  auto halve = [](int v) -> expected<int, Error> {
    if (v > 50)
      return unexpected(Error::kTooBig);
    return v / 2;
  };
  EXPECT_EQ(Parse(10).and_then(halve), 5);
  // 80 passes Parse and fails in halve; -1 fails in Parse, so halve is not called.
  EXPECT_EQ(Parse(80).and_then(halve).error(), Error::kTooBig);
  EXPECT_EQ(Parse(-1).and_then(halve).error(), Error::kNegative);

  EXPECT_EQ(Parse(3).transform([](int v) { return std::to_string(v); }).value(), "3");
  EXPECT_EQ(Parse(-3).transform([](int v) { return v; }).error(), Error::kNegative);
  EXPECT_EQ(Parse(-3).or_else([](Error) { return expected<int, Error>(0); }), 0);
  EXPECT_EQ(Parse(-3).transform_error([](Error e) { return static_cast<int>(e); }).error(), 1);

  // and_then raises `calls` to 1 and returns Parse(1). Validate(200) fails, so the transform
  // lambda is skipped and `calls` stays 1.
  int calls = 0;
  EXPECT_EQ(Validate(1).and_then([&] { return Parse(++calls); }), 1);
  EXPECT_FALSE(Validate(200).transform([&] { ++calls; }).has_value());
  EXPECT_EQ(calls, 1);
}

// The strings match part of the CHECK messages, so rewording those breaks this test.
TEST(ExpectedDeathTest, WrongSideChecks) {
  EXPECT_DEATH((void)Parse(-1).value(), "holding an error");
  EXPECT_DEATH((void)Parse(1).error(), "holding a value");
}

}  // namespace
}  // namespace base
