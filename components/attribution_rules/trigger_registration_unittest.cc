/*
 * Tests TriggerRegistration as a whole: which error a bad text gives, what defaults and limits
 * apply, and when histograms are recorded. Most texts go through the string overload of Parse, so
 * JSON parsing and field checks are exercised together. The error table covers failures and their
 * order, and the later tests cover accepted input just inside the same limits. The histogram test
 * counts samples across several parses, so the order of its steps matters.
 */
#include "components/attribution_rules/trigger_registration.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/json_writer.h"
#include "base/test/metrics/histogram_tester.h"

namespace attribution_rules {
namespace {

using aggregation_common::wirram::AggregationCoordinator;
using wirram::TriggerRegistrationError;

// Joins copies of raw JSON text into an array: Repeat(2, "{}") gives [{},{}], and n of 0 gives [].
std::string Repeat(size_t n, const std::string& element) {
  std::string json = "[";
  for (size_t i = 0; i < n; ++i)
    json += std::string(i ? "," : "") + element;
  return json + "]";
}

// Eleven entries of 1 report the list as too long although the entries are also invalid, so length
// is checked first. In [{},"x",{"filters":1}] the second entry decides the error and the third is
// not reached. The last five rows hold two mistakes each and expect the error of the earlier
// check.
TEST(TriggerRegistrationTest, ErrorTable) {
  // Smallest valid entry, so the row with 51 copies can fail on length alone.
  const std::string kAtd = R"({"key_piece":"0x1"})";
  struct {
    std::string json;
    TriggerRegistrationError error;
  } const kCases[] = {
      {"", TriggerRegistrationError::kInvalidJson},
      {"{,}", TriggerRegistrationError::kInvalidJson},
      {"[]", TriggerRegistrationError::kRootWrongType},
      {R"({"filters":5})", TriggerRegistrationError::kFiltersWrongType},
      {R"({"not_filters":{"a":"b"}})", TriggerRegistrationError::kFiltersListWrongType},
      {R"({"event_trigger_data":{}})", TriggerRegistrationError::kEventTriggerDataListWrongType},
      {R"({"event_trigger_data":)" + Repeat(11, "{}") + "}",
       TriggerRegistrationError::kEventTriggerDataListTooLong},
      {R"({"event_trigger_data":)" + Repeat(11, "1") + "}",
       TriggerRegistrationError::kEventTriggerDataListTooLong},
      {R"({"event_trigger_data":[{},"x",{"filters":1}]})",
       TriggerRegistrationError::kEventTriggerDataWrongType},
      {R"({"event_trigger_data":[{"filters":1}]})", TriggerRegistrationError::kFiltersWrongType},
      {R"({"aggregatable_trigger_data":"x"})",
       TriggerRegistrationError::kAggregatableTriggerDataListWrongType},
      {R"({"aggregatable_trigger_data":)" + Repeat(51, kAtd) + "}",
       TriggerRegistrationError::kAggregatableTriggerDataListTooLong},
      {R"({"aggregatable_trigger_data":[{}]})",
       TriggerRegistrationError::kAggregatableTriggerDataKeyPieceMissing},
      {R"({"aggregatable_values":[]})", TriggerRegistrationError::kAggregatableValuesWrongType},
      {R"({"aggregation_coordinator_identifier":1})",
       TriggerRegistrationError::kAggregationCoordinatorWrongType},
      {R"({"aggregation_coordinator_identifier":"AWS-CLOUD"})",
       TriggerRegistrationError::kAggregationCoordinatorUnknownValue},
      // Order of checking.
      {R"({"aggregation_coordinator_identifier":1,"filters":[]})",
       TriggerRegistrationError::kFiltersWrongType},
      {R"({"filters":{},"not_filters":[],"event_trigger_data":1})",
       TriggerRegistrationError::kFiltersWrongType},
      {R"({"event_trigger_data":1,"aggregatable_trigger_data":1})",
       TriggerRegistrationError::kEventTriggerDataListWrongType},
      {R"({"aggregatable_trigger_data":1,"aggregatable_values":1})",
       TriggerRegistrationError::kAggregatableTriggerDataListWrongType},
      {R"({"aggregatable_values":1,"aggregation_coordinator_identifier":1})",
       TriggerRegistrationError::kAggregatableValuesWrongType},
  };
  for (const auto& c : kCases) {
    // The row with 51 entries is over a thousand characters long, so the trace shows just its
    // start; shorter texts appear whole.
    SCOPED_TRACE(c.json.substr(0, 80));
    auto result = TriggerRegistration::Parse(c.json);
    // Fatal, because error() may be read only when the result holds no value.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
  }
}

TEST(TriggerRegistrationTest, EmptyAndBounds) {
  auto empty = TriggerRegistration::Parse("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, TriggerRegistration());
  // Parsing yields kDefault, so this requires kDefault and kAwsCloud to be the same value; ToJson
  // then writes "aws-cloud" for a registration that named no coordinator.
  EXPECT_EQ(empty->aggregation_coordinator_identifier, AggregationCoordinator::kAwsCloud);
  EXPECT_EQ(base::WriteJson(empty->ToJson()),
            R"({"aggregation_coordinator_identifier":"aws-cloud","debug_reporting":false})");

  auto ten = TriggerRegistration::Parse(R"({"event_trigger_data":)" + Repeat(10, "{}") + "}");
  ASSERT_TRUE(ten.has_value());
  EXPECT_EQ(ten->event_trigger_data.vec().size(), 10u);

  auto fifty = TriggerRegistration::Parse(R"({"aggregatable_trigger_data":)" +
                                          Repeat(50, R"({"key_piece":"0x1"})") + "}");
  ASSERT_TRUE(fifty.has_value());
  EXPECT_EQ(fifty->aggregatable_trigger_data.vec().size(), 50u);

  // An empty list is accepted like an absent one, and the key does not come back on output.
  auto empty_list = TriggerRegistration::Parse(R"({"event_trigger_data":[]})");
  ASSERT_TRUE(empty_list.has_value());
  EXPECT_EQ(empty_list->ToJson().Find("event_trigger_data"), nullptr);

  // The adjacent literals form one JSON text. The two keys are numbers inside strings, while the
  // aggregatable value 3 is a plain JSON integer and debug_reporting a real boolean.
  auto fields = TriggerRegistration::Parse(
      R"({"debug_key":"1","aggregatable_deduplication_key":"2","debug_reporting":true,)"
      R"("aggregation_coordinator_identifier":"aws-cloud","aggregatable_values":{"a":3}})");
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->debug_key, 1u);
  EXPECT_EQ(fields->aggregatable_deduplication_key, 2u);
  EXPECT_TRUE(fields->debug_reporting);
  EXPECT_EQ(fields->aggregatable_values.values().at("a"), 3u);
  // Here the JSON types are wrong, a number for debug_key and a string for debug_reporting.
  // Neither is an error; both fields keep their defaults, so the result equals an empty
  // registration.
  auto malformed = TriggerRegistration::Parse(R"({"debug_key":1,"debug_reporting":"true"})");
  ASSERT_TRUE(malformed.has_value());
  EXPECT_EQ(*malformed, TriggerRegistration());
}

// The limits belong to the list type itself, so code that builds a list without JSON is held to 10
// and 50 entries too.
TEST(TriggerRegistrationTest, BoundedListCreate) {
  EXPECT_TRUE(TriggerRegistration::EventTriggerDataList::Create(std::vector<EventTriggerData>(10)));
  EXPECT_FALSE(
      TriggerRegistration::EventTriggerDataList::Create(std::vector<EventTriggerData>(11)));
  EXPECT_TRUE(TriggerRegistration::AggregatableTriggerDataList::Create(
      std::vector<AggregatableTriggerData>(50)));
  EXPECT_FALSE(TriggerRegistration::AggregatableTriggerDataList::Create(
      std::vector<AggregatableTriggerData>(51)));
}

TEST(TriggerRegistrationTest, LengthHistogramRecordedBeforeLaterFailures) {
  // Counts just the samples recorded after its construction, so it has to exist before the first
  // Parse.
  base::HistogramTester histograms;
  EXPECT_FALSE(TriggerRegistration::Parse(
                   R"({"aggregatable_trigger_data":[{"key_piece":"0x1"},{"key_piece":"0x2"}],)"
                   R"("aggregation_coordinator_identifier":"x"})")
                   .has_value());
  // Two entries were read before the unknown coordinator "x" failed the parse, so the single
  // sample so far is 2.
  histograms.ExpectUniqueSample("Conversions.AggregatableTriggerDataLength", 2, 1);
  EXPECT_TRUE(TriggerRegistration::Parse("{}").has_value());
  histograms.ExpectBucketCount("Conversions.AggregatableTriggerDataLength", 0, 1);
  // Not recorded when the list itself fails.
  EXPECT_FALSE(TriggerRegistration::Parse(R"({"aggregatable_trigger_data":[1]})").has_value());
  // Still the samples 2 and 0 from the first two parses; the entry 1 fails before the length is
  // recorded.
  histograms.ExpectTotalCount("Conversions.AggregatableTriggerDataLength", 2);
  // Filters inside entries record the filter histograms too.
  EXPECT_TRUE(TriggerRegistration::Parse(
                  R"({"filters":{"a":[]},"event_trigger_data":[{"not_filters":{"b":["c"]}}]})")
                  .has_value());
  // One sample comes from the top-level filters and one from the entry's not_filters. The absent
  // filter fields add none, and the earlier parses in this test had no filters.
  histograms.ExpectTotalCount("Conversions.FiltersPerFilterData", 2);
}

}  // namespace
}  // namespace attribution_rules
