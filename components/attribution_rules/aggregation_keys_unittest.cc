/*
 * Checks the limits and error order of AggregationKeys and AggregatableValues along both ways of
 * making them: reading JSON and calling the checking factory. Each table test turns text into a
 * value with Json(), passes it to FromJSON() and compares the exact error, or hands the accepted
 * map to the factory, so that the reader cannot become looser than the factory. The other tests
 * pin number formats, histogram samples and the factory limits.
 */
#include "components/attribution_rules/aggregation_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/metrics/histogram_tester.h"
#include "components/attribution_rules/aggregatable_values.h"

namespace attribution_rules {
namespace {

using wirram::SourceRegistrationError;
using wirram::TriggerRegistrationError;

// `value` is pasted in as raw JSON, so a string must bring its own quotes. Keys count up from 100,
// which makes them distinct and equally long: DictOf(2, "1") gives {"k100":1,"k101":1}.
std::string DictOf(size_t n, const std::string& value) {
  std::string json = "{";
  for (size_t i = 0; i < n; ++i)
    json += std::string(i ? "," : "") + "\"k" + std::to_string(100 + i) + "\":" + value;
  return json + "}";
}

// Empty text stands for an absent key. The callers turn the resulting nullopt into the null
// pointer that FromJSON() takes for that case.
std::optional<base::Value> Json(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  auto value = base::JSONReader::Read(text);
  EXPECT_TRUE(value) << text;
  return value;
}

TEST(AggregationKeysTest, ReadTable) {
  const std::string k25(25, 'k'), k26(26, 'k');
  // `error` is nullopt where the read must succeed. Rows with two faults pin the order of the
  // checks: the key count comes before any value, a key's length before its value's type, and "a"
  // is read before "b" although it is written later. In "129 bits" a 1 followed by 32 hex zeros is
  // 2^128, one more than the largest 128-bit number.
  struct {
    const char* name;
    std::string json;
    std::optional<SourceRegistrationError> error;
  } const kCases[] = {
      {"absent", "", std::nullopt},
      {"empty", "{}", std::nullopt},
      {"list", "[]", SourceRegistrationError::kAggregationKeysWrongType},
      {"null", "null", SourceRegistrationError::kAggregationKeysWrongType},
      {"50", DictOf(50, "\"0x1\""), std::nullopt},
      {"51", DictOf(51, "\"0x1\""), SourceRegistrationError::kAggregationKeysTooManyKeys},
      {"51 bad values", DictOf(51, "1"), SourceRegistrationError::kAggregationKeysTooManyKeys},
      {"key 25", "{\"" + k25 + "\":\"0x1\"}", std::nullopt},
      {"key 26", "{\"" + k26 + "\":\"0x1\"}", SourceRegistrationError::kAggregationKeysKeyTooLong},
      {"key 26 bad value", "{\"" + k26 + "\":1}",
       SourceRegistrationError::kAggregationKeysKeyTooLong},
      {"number", R"({"a":31})", SourceRegistrationError::kAggregationKeysValueWrongType},
      {"no prefix", R"({"a":"1F"})", SourceRegistrationError::kAggregationKeysValueWrongFormat},
      {"129 bits", "{\"a\":\"0x1" + std::string(32, '0') + "\"}",
       SourceRegistrationError::kAggregationKeysValueWrongFormat},
      {"first key decides", R"({"b":1,"a":"zz"})",
       SourceRegistrationError::kAggregationKeysValueWrongFormat},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto value = Json(c.json);
    auto keys = AggregationKeys::FromJSON(value ? &*value : nullptr);
    if (c.error) {
      // An ASSERT is needed before error() or the result is used, as reading the wrong side of an
      // expected is invalid. It leaves the test at once, so later rows do not run.
      ASSERT_FALSE(keys.has_value());
      EXPECT_EQ(keys.error(), *c.error);
    } else {
      ASSERT_TRUE(keys.has_value()) << keys.error();
      EXPECT_TRUE(AggregationKeys::FromKeys(keys->keys()));
    }
  }
}

// The prefix may be 0x or 0X, digits may be upper case and leading zeros are allowed: "0X1F" is 1
// * 16 + 15 = 31. Output is in one form only, lower case without leading zeros, so the number
// survives a round trip but the text may not.
TEST(AggregationKeysTest, ValuesAndJson) {
  auto value = Json(R"({"b":"0X1F","a":"0x0","c":"0x00ABC"})");
  auto keys = AggregationKeys::FromJSON(&*value);
  ASSERT_TRUE(keys.has_value());
  AggregationKeys::Keys expected{{"a", 0}, {"b", 31}, {"c", 0xabc}};
  EXPECT_EQ(keys->keys(), expected);
  EXPECT_EQ(base::WriteJson(keys->ToJson()), R"({"a":"0x0","b":"0x1f","c":"0xabc"})");
}

TEST(AggregationKeysTest, Histogram) {
  // The tester counts only samples recorded after it was made, so it has to exist before the first
  // read.
  base::HistogramTester histograms;
  auto fifty = Json(DictOf(50, "\"0x1\""));
  ASSERT_TRUE(AggregationKeys::FromJSON(&*fifty).has_value());
  // This demands one sample in total, with value 50, so it must run before the reads below add
  // more.
  histograms.ExpectUniqueSample("Conversions.AggregatableKeysPerSource", 50, 1);
  auto fifty_one = Json(DictOf(51, "\"0x1\""));
  ASSERT_FALSE(AggregationKeys::FromJSON(&*fifty_one).has_value());
  // The total stays at 1 because a dictionary refused for its size is not recorded.
  histograms.ExpectTotalCount("Conversions.AggregatableKeysPerSource", 1);
  auto empty = Json("{}");
  ASSERT_TRUE(AggregationKeys::FromJSON(&*empty).has_value());
  histograms.ExpectBucketCount("Conversions.AggregatableKeysPerSource", 0, 1);
  // Recorded before a per-entry failure.
  auto bad = Json(R"({"a":1})");
  ASSERT_FALSE(AggregationKeys::FromJSON(&*bad).has_value());
  histograms.ExpectBucketCount("Conversions.AggregatableKeysPerSource", 1, 1);
}

TEST(AggregationKeysTest, FromKeysLimits) {
  AggregationKeys::Keys keys;
  for (int i = 0; i < 50; ++i)
    keys[std::to_string(i)] = i;
  EXPECT_TRUE(AggregationKeys::FromKeys(keys));
  // "x" differs from the numeric keys "0" to "49", so it becomes the 51st entry instead of
  // replacing one.
  keys["x"] = 1;
  EXPECT_FALSE(AggregationKeys::FromKeys(keys));
  // Only the key's length is limited; a key piece may use all 128 bits.
  EXPECT_TRUE(AggregationKeys::FromKeys({{std::string(25, 'a'), absl::Uint128Max()}}));
  EXPECT_FALSE(AggregationKeys::FromKeys({{std::string(26, 'a'), 1}}));
}

TEST(AggregatableValuesTest, ReadTable) {
  const std::string k25(25, 'k'), k26(26, 'k');
  // Values must be integers from 1 to 65536. A JSON number that does not fit in an int is read as
  // a double, so 2147483648 (2^31) has the wrong type, while -2147483648 still fits and is out of
  // range. 1.0 is a double too and is refused although it is whole.
  struct {
    const char* name;
    std::string json;
    std::optional<TriggerRegistrationError> error;
  } const kCases[] = {
      {"absent", "", std::nullopt},
      {"empty", "{}", std::nullopt},
      {"list", "[1]", TriggerRegistrationError::kAggregatableValuesWrongType},
      {"50", DictOf(50, "1"), std::nullopt},
      {"51", DictOf(51, "1"), TriggerRegistrationError::kAggregatableValuesTooManyKeys},
      {"51 bad", DictOf(51, "0"), TriggerRegistrationError::kAggregatableValuesTooManyKeys},
      {"key 25", "{\"" + k25 + "\":1}", std::nullopt},
      {"key 26", "{\"" + k26 + "\":1}", TriggerRegistrationError::kAggregatableValuesKeyTooLong},
      {"1", R"({"a":1})", std::nullopt},
      {"65536", R"({"a":65536})", std::nullopt},
      {"0", R"({"a":0})", TriggerRegistrationError::kAggregatableValuesValueOutOfRange},
      {"-1", R"({"a":-1})", TriggerRegistrationError::kAggregatableValuesValueOutOfRange},
      {"65537", R"({"a":65537})", TriggerRegistrationError::kAggregatableValuesValueOutOfRange},
      {"int32 min", R"({"a":-2147483648})",
       TriggerRegistrationError::kAggregatableValuesValueOutOfRange},
      {"beyond int32", R"({"a":2147483648})",
       TriggerRegistrationError::kAggregatableValuesValueWrongType},
      {"1.5", R"({"a":1.5})", TriggerRegistrationError::kAggregatableValuesValueWrongType},
      {"1.0", R"({"a":1.0})", TriggerRegistrationError::kAggregatableValuesValueWrongType},
      {"string", R"({"a":"5"})", TriggerRegistrationError::kAggregatableValuesValueWrongType},
      {"bool", R"({"a":true})", TriggerRegistrationError::kAggregatableValuesValueWrongType},
      {"null", R"({"a":null})", TriggerRegistrationError::kAggregatableValuesValueWrongType},
      {"first key decides", R"({"b":"x","a":0})",
       TriggerRegistrationError::kAggregatableValuesValueOutOfRange},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto value = Json(c.json);
    auto values = AggregatableValues::FromJSON(value ? &*value : nullptr);
    if (c.error) {
      ASSERT_FALSE(values.has_value());
      EXPECT_EQ(values.error(), *c.error);
    } else {
      ASSERT_TRUE(values.has_value()) << values.error();
      EXPECT_TRUE(AggregatableValues::Create(values->values()));
      // An absent key reads as no values and is written as an empty dictionary. The other rows
      // must give back an equal value.
      EXPECT_EQ(base::Value(values->ToJson()), value ? value->Clone() : base::Value(base::Value::Dict()));
    }
  }
}

TEST(AggregatableValuesTest, CreateLimits) {
  // Both ends of the range are allowed, and 0 and 65537 lie just outside it.
  EXPECT_TRUE(AggregatableValues::Create({{"a", 1}, {"b", 65536}}));
  EXPECT_FALSE(AggregatableValues::Create({{"a", 0}}));
  EXPECT_FALSE(AggregatableValues::Create({{"a", 65537}}));
  EXPECT_FALSE(AggregatableValues::Create({{std::string(26, 'a'), 1}}));
  AggregatableValues::Values values;
  // Keys "0" to "50" make 51 entries, one over the limit, with nothing else wrong.
  for (int i = 0; i < 51; ++i)
    values[std::to_string(i)] = 1;
  EXPECT_FALSE(AggregatableValues::Create(values));
}

}  // namespace
}  // namespace attribution_rules
