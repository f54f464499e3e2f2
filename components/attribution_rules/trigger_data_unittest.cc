/*
 * Checks that the two trigger data types read JSON, write it back and enforce their limits. The
 * tables pair a JSON text with an expected result; a loop parses the text with Json and hands the
 * value to FromJSON. Rows holding two mistakes pin down which check runs first, so reordering the
 * checks in a reader fails here. Separate tests cover what ToJson leaves out and the limits that
 * Create applies without JSON.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "components/attribution_rules/aggregatable_trigger_data.h"
#include "components/attribution_rules/event_trigger_data.h"

namespace attribution_rules {
namespace {

using wirram::TriggerRegistrationError;

// Malformed text marks the test failed without stopping it, and the caller gets a none value
// instead of an empty optional being dereferenced.
base::Value Json(const std::string& text) {
  auto value = base::JSONReader::Read(text);
  EXPECT_TRUE(value) << text;
  return value ? std::move(*value) : base::Value();
}

// The element is raw JSON text: KeyList(2) gives ["k","k"], KeyList(2, "1") gives [1,1], and zero
// elements give [].
std::string KeyList(size_t n, const std::string& element = "\"k\"") {
  std::string json = "[";
  for (size_t i = 0; i < n; ++i)
    json += std::string(i ? "," : "") + element;
  return json + "]";
}

// 18446744073709551615 is the largest uint64_t and is read exactly; the deduplication key one
// higher overflows and reads as nullopt. In that same row trigger_data and priority are JSON
// numbers where strings are needed, so both stay 0.
TEST(EventTriggerDataTest, ReadTable) {
  struct {
    const char* json;
    base::expected<EventTriggerData, TriggerRegistrationError> expected;
  } const kCases[] = {
      {"{}", EventTriggerData()},
      {"[]", base::unexpected(TriggerRegistrationError::kEventTriggerDataWrongType)},
      {"\"x\"", base::unexpected(TriggerRegistrationError::kEventTriggerDataWrongType)},
      {R"({"trigger_data":"18446744073709551615","priority":"-5","deduplication_key":"0"})",
       EventTriggerData(std::numeric_limits<uint64_t>::max(), -5, 0, Filters(), Filters())},
      // Malformed numbers read as absent.
      {R"({"trigger_data":5,"priority":3,"deduplication_key":"18446744073709551616"})",
       EventTriggerData()},
      {R"({"filters":{"a":["b"]},"not_filters":{"c":[]}})",
       EventTriggerData(0, 0, std::nullopt, *Filters::Create({{"a", {"b"}}}),
                        *Filters::Create({{"c", {}}}))},
      {R"({"filters":[]})", base::unexpected(TriggerRegistrationError::kFiltersWrongType)},
      {R"({"not_filters":{"a":[1]}})",
       base::unexpected(TriggerRegistrationError::kFiltersValueWrongType)},
      // Filters are read before not_filters.
      {R"({"not_filters":[],"filters":{"a":"b"}})",
       base::unexpected(TriggerRegistrationError::kFiltersListWrongType)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    base::Value value = Json(c.json);
    EXPECT_EQ(EventTriggerData::FromJSON(value), c.expected);
  }
}

TEST(EventTriggerDataTest, ToJson) {
  // Priority and trigger_data are written even when zero, while an absent deduplication key and
  // empty filters leave no member behind.
  EXPECT_EQ(base::WriteJson(EventTriggerData().ToJson()), R"({"priority":"0","trigger_data":"0"})");
  // The filter on "a" has an empty list but is still written, because the filter set itself is not
  // empty; the empty not_filters is left out.
  EventTriggerData full(7, std::numeric_limits<int64_t>::min(), 9, *Filters::Create({{"a", {}}}),
                        Filters());
  EXPECT_EQ(base::WriteJson(full.ToJson()),
            R"({"deduplication_key":"9","filters":{"a":[]},"priority":"-9223372036854775808",)"
            R"("trigger_data":"7"})");
}

// Fifty keys pass and 51 fail; 25 characters pass and 26 fail. Fifty-one numbers report too many
// keys, not a wrong type, so the count is checked before the elements. An overlong key followed by
// 2 reports the length, so elements are checked in order.
TEST(AggregatableTriggerDataTest, ReadTable) {
  const std::string k25(25, 'k'), k26(26, 'k');
  struct {
    std::string json;
    std::optional<TriggerRegistrationError> error;
  } const kCases[] = {
      {R"({"key_piece":"0x1"})", std::nullopt},
      {"[]", TriggerRegistrationError::kAggregatableTriggerDataWrongType},
      {R"({"source_keys":7})", TriggerRegistrationError::kAggregatableTriggerDataKeyPieceMissing},
      {R"({"key_piece":1})", TriggerRegistrationError::kAggregatableTriggerDataKeyPieceWrongType},
      {R"({"key_piece":"1F"})",
       TriggerRegistrationError::kAggregatableTriggerDataKeyPieceWrongFormat},
      {R"({"key_piece":"0x1","source_keys":"a"})",
       TriggerRegistrationError::kAggregatableTriggerDataSourceKeysWrongType},
      {R"({"key_piece":"0x1","source_keys":)" + KeyList(50) + "}", std::nullopt},
      {R"({"key_piece":"0x1","source_keys":)" + KeyList(51) + "}",
       TriggerRegistrationError::kAggregatableTriggerDataSourceKeysTooManyKeys},
      {R"({"key_piece":"0x1","source_keys":)" + KeyList(51, "1") + "}",
       TriggerRegistrationError::kAggregatableTriggerDataSourceKeysTooManyKeys},
      {R"({"key_piece":"0x1","source_keys":["a",2]})",
       TriggerRegistrationError::kAggregatableTriggerDataSourceKeysKeyWrongType},
      {R"({"key_piece":"0x1","source_keys":[")" + k25 + R"("]})", std::nullopt},
      {R"({"key_piece":"0x1","source_keys":[")" + k26 + R"(",2]})",
       TriggerRegistrationError::kAggregatableTriggerDataSourceKeysKeyTooLong},
      // Source keys are read before filters.
      {R"({"key_piece":"0x1","source_keys":[1],"filters":[]})",
       TriggerRegistrationError::kAggregatableTriggerDataSourceKeysKeyWrongType},
      {R"({"key_piece":"0x1","filters":[]})", TriggerRegistrationError::kFiltersWrongType},
      {R"({"key_piece":"0x1","not_filters":{"a":"b"}})",
       TriggerRegistrationError::kFiltersListWrongType},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    base::Value value = Json(c.json);
    // Cloned before parsing so that the round-trip check does not depend on what FromJSON leaves
    // in value.
    base::Value copy = value.Clone();
    auto data = AggregatableTriggerData::FromJSON(value);
    if (c.error) {
      ASSERT_FALSE(data.has_value());
      EXPECT_EQ(data.error(), *c.error);
    } else {
      ASSERT_TRUE(data.has_value()) << data.error();
      // Holds because the accepted rows are already in the form ToJson writes, such as a
      // lower-case key piece without leading zeros.
      EXPECT_EQ(base::Value(data->ToJson()), copy);
      EXPECT_TRUE(AggregatableTriggerData::Create(data->key_piece(), data->source_keys(),
                                                  data->filters(), data->not_filters()));
    }
  }
}

// The key piece survives as a number, not as text: 0X00F is read as 15 and written as 0xf. A
// sorted set would turn the keys b, a, b into a, b, so the container has to stay a sequence.
TEST(AggregatableTriggerDataTest, OrderAndRepeatsKept) {
  base::Value value = Json(R"({"key_piece":"0X00F","source_keys":["b","a","b"]})");
  auto data = AggregatableTriggerData::FromJSON(value);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->key_piece(), 15);
  EXPECT_EQ(data->source_keys(), (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_EQ(base::WriteJson(data->ToJson()), R"({"key_piece":"0xf","source_keys":["b","a","b"]})");
  EXPECT_EQ(base::WriteJson(AggregatableTriggerData().ToJson()), R"({"key_piece":"0x0"})");
}

TEST(AggregatableTriggerDataTest, CreateLimits) {
  EXPECT_TRUE(AggregatableTriggerData::Create(1, std::vector<std::string>(50, "k"), {}, {}));
  EXPECT_FALSE(AggregatableTriggerData::Create(1, std::vector<std::string>(51, "k"), {}, {}));
  EXPECT_TRUE(AggregatableTriggerData::Create(1, {std::string(25, 'k')}, {}, {}));
  EXPECT_FALSE(AggregatableTriggerData::Create(1, {std::string(26, 'k')}, {}, {}));
}

}  // namespace
}  // namespace attribution_rules
