/*
 * Tests filter maps as read from JSON, made by the factories and written back. ReadTable feeds
 * each input to both FilterData and Filters, which share their reading rules but report through
 * different enums and differ on "source_type". The other tests cover value order, histogram
 * samples, factory limits, the skipping of empty maps and strings that are not UTF-8.
 */
#include "components/attribution_rules/filters.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/values.h"

namespace attribution_rules {
namespace {

using wirram::SourceRegistrationError;
using wirram::TriggerRegistrationError;

// {"k0":[], ..., "k<n-1>":[]}
std::string DictOfKeys(size_t n, const std::string& prefix = "k") {
  std::string json = "{";
  for (size_t i = 0; i < n; ++i) {
    if (i)
      json += ",";
    // Starting at 100 gives every key three digits: 4 bytes with the default prefix, and 33 with
    // the 30-byte prefix that the table uses to go over the key limit.
    json += "\"" + prefix + std::to_string(100 + i) + "\":[]";
  }
  return json + "}";
}

// The values are all the same, which also shows that repeats count toward the limit one by one.
std::string ListOfValues(size_t n) {
  std::string json = "[";
  for (size_t i = 0; i < n; ++i)
    json += std::string(i ? "," : "") + "\"v\"";
  return json + "]";
}

// Adds quotes but escapes nothing, so `s` must not hold quotes, backslashes or control characters.
std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The same failure kind is reported through each caller's enum.
struct FilterCase {
  const char* name;
  std::string json;  // empty: key absent
  // In both error fields nullopt means that the read must succeed.
  std::optional<SourceRegistrationError> source_error;
  std::optional<TriggerRegistrationError> trigger_error;
};

// Rows with two faults pin the order of the checks. For "source_type beside long key" the source
// reader finds the reserved key before it looks at key lengths, while the trigger reader has no
// such check and reports the long key.
std::vector<FilterCase> FilterCases() {
  const std::string k25(25, 'k'), k26(26, 'k');
  // Nine characters of three bytes each make 27 bytes, over the limit of 25 that a count of
  // characters would let pass.
  std::string cjk9;
  for (int i = 0; i < 9; ++i)
    cjk9 += "\xE4\xB8\xAD";
  return {
      {"absent", "", std::nullopt, std::nullopt},
      {"empty", "{}", std::nullopt, std::nullopt},
      {"null", "null", SourceRegistrationError::kFilterDataWrongType,
       TriggerRegistrationError::kFiltersWrongType},
      {"list", "[]", SourceRegistrationError::kFilterDataWrongType,
       TriggerRegistrationError::kFiltersWrongType},
      {"50 keys", DictOfKeys(50), std::nullopt, std::nullopt},
      {"51 keys", DictOfKeys(51), SourceRegistrationError::kFilterDataTooManyKeys,
       TriggerRegistrationError::kFiltersTooManyKeys},
      {"51 long keys", DictOfKeys(51, std::string(30, 'x')),
       SourceRegistrationError::kFilterDataTooManyKeys,
       TriggerRegistrationError::kFiltersTooManyKeys},
      {"source_type", R"({"source_type":["a"]})",
       SourceRegistrationError::kFilterDataHasSourceTypeKey, std::nullopt},
      {"source_type beside long key", "{" + Quoted(k26) + R"(:[],"source_type":[]})",
       SourceRegistrationError::kFilterDataHasSourceTypeKey,
       TriggerRegistrationError::kFiltersKeyTooLong},
      {"key 25", "{" + Quoted(k25) + ":[]}", std::nullopt, std::nullopt},
      {"key 26", "{" + Quoted(k26) + ":[]}", SourceRegistrationError::kFilterDataKeyTooLong,
       TriggerRegistrationError::kFiltersKeyTooLong},
      {"key 9 cjk", "{" + Quoted(cjk9) + ":[]}", SourceRegistrationError::kFilterDataKeyTooLong,
       TriggerRegistrationError::kFiltersKeyTooLong},
      {"string not list", R"({"a":"b"})", SourceRegistrationError::kFilterDataListWrongType,
       TriggerRegistrationError::kFiltersListWrongType},
      {"50 values", R"({"a":)" + ListOfValues(50) + "}", std::nullopt, std::nullopt},
      {"51 values", R"({"a":)" + ListOfValues(51) + "}",
       SourceRegistrationError::kFilterDataListTooLong,
       TriggerRegistrationError::kFiltersListTooLong},
      {"number value", R"({"a":["x",1]})", SourceRegistrationError::kFilterDataValueWrongType,
       TriggerRegistrationError::kFiltersValueWrongType},
      {"value 25", R"({"a":[)" + Quoted(k25) + "]}", std::nullopt, std::nullopt},
      {"value 26", R"({"a":[)" + Quoted(k26) + "]}",
       SourceRegistrationError::kFilterDataValueTooLong,
       TriggerRegistrationError::kFiltersValueTooLong},
      {"long value before wrong type", R"({"a":[)" + Quoted(k26) + ",1]}",
       SourceRegistrationError::kFilterDataValueTooLong,
       TriggerRegistrationError::kFiltersValueTooLong},
      // The entry whose key sorts first decides.
      {"first key decides", R"({"b":"not a list","a":[1]})",
       SourceRegistrationError::kFilterDataValueWrongType,
       TriggerRegistrationError::kFiltersValueWrongType},
      {"empty strings allowed", R"({"":["", "", ""]})", std::nullopt, std::nullopt},
  };
}

TEST(FiltersTest, ReadTable) {
  for (const FilterCase& c : FilterCases()) {
    SCOPED_TRACE(c.name);
    std::optional<base::Value> value;
    if (!c.json.empty()) {
      value = base::JSONReader::Read(c.json);
      ASSERT_TRUE(value) << c.json;
    }
    // FromJSON() moves strings out of its input, so the copy must be taken before the first read.
    // It then serves as the expected output and as the input of the second read.
    std::optional<base::Value> copy;
    if (value)
      copy = value->Clone();

    auto data = FilterData::FromJSON(value ? &*value : nullptr);
    // The result may be used only after the matching ASSERT has shown which side it holds.
    if (c.source_error) {
      ASSERT_FALSE(data.has_value());
      EXPECT_EQ(data.error(), *c.source_error);
    } else {
      ASSERT_TRUE(data.has_value()) << data.error();
      ASSERT_TRUE(FilterData::Create(data->filter_values()));
      // What is read is written back unchanged.
      EXPECT_EQ(base::Value(data->ToJson()), copy ? copy->Clone() : base::Value(base::Value::Dict()));
    }

    // Reads the copy, because `value` may have lost its strings to the source read above.
    auto filters = Filters::FromJSON(copy ? &*copy : nullptr);
    if (c.trigger_error) {
      ASSERT_FALSE(filters.has_value());
      EXPECT_EQ(filters.error(), *c.trigger_error);
    } else {
      ASSERT_TRUE(filters.has_value()) << filters.error();
      EXPECT_TRUE(Filters::Create(filters->filter_values()));
    }
  }
}

TEST(FiltersTest, ValuesKeepOrderAndRepeats) {
  auto value = base::JSONReader::Read(R"({"b":["z","a","z"],"a":[]})");
  auto filters = Filters::FromJSON(&*value);
  ASSERT_TRUE(filters.has_value());
  // Keys come out sorted, so "a" precedes "b", but a list keeps the order and the repeats it was
  // written with.
  FilterValueMap expected{{"a", {}}, {"b", {"z", "a", "z"}}};
  EXPECT_EQ(filters->filter_values(), expected);
}

TEST(FiltersTest, Histograms) {
  // Must be made before the first read, since it sees only samples recorded after that.
  base::HistogramTester histograms;
  auto value = base::JSONReader::Read(R"({"a":["1","2","3"],"b":[],"c":["x"]})");
  ASSERT_TRUE(Filters::FromJSON(&*value).has_value());
  // Three keys give one sample of 3 here, and the lists of 3, 0 and 1 values give one sample each
  // below.
  histograms.ExpectUniqueSample("Conversions.FiltersPerFilterData", 3, 1);
  histograms.ExpectBucketCount("Conversions.ValuesPerFilter", 3, 1);
  histograms.ExpectBucketCount("Conversions.ValuesPerFilter", 0, 1);
  histograms.ExpectBucketCount("Conversions.ValuesPerFilter", 1, 1);

  // Recorded before the failure that follows; nothing for a refused size.
  auto bad = base::JSONReader::Read(R"({"a":["1","2"],"b":[1]})");
  EXPECT_FALSE(FilterData::FromJSON(&*bad).has_value());
  histograms.ExpectBucketCount("Conversions.FiltersPerFilterData", 2, 1);
  // Three samples come from the first read and two from this one: the list of "b" is counted
  // before its number is refused.
  histograms.ExpectTotalCount("Conversions.ValuesPerFilter", 5);

  auto too_many = base::JSONReader::Read(DictOfKeys(51));
  EXPECT_FALSE(FilterData::FromJSON(&*too_many).has_value());
  // The total stays at the two samples 3 and 2, as the size 51 is refused before it is recorded.
  histograms.ExpectTotalCount("Conversions.FiltersPerFilterData", 2);

  // An absent key records nothing; an empty dictionary records 0.
  EXPECT_TRUE(Filters::FromJSON(nullptr).has_value());
  histograms.ExpectTotalCount("Conversions.FiltersPerFilterData", 2);
  base::Value empty(base::Value::Dict{});
  EXPECT_TRUE(Filters::FromJSON(&empty).has_value());
  histograms.ExpectBucketCount("Conversions.FiltersPerFilterData", 0, 1);
}

TEST(FiltersTest, CreateEnforcesLimits) {
  const std::string k25(25, 'k'), k26(26, 'k');
  // Holds the keys "0" to "50". Erasing "0" from the copy below leaves 50, the largest size
  // allowed.
  FilterValueMap fifty_one;
  for (int i = 0; i < 51; ++i)
    fifty_one[std::to_string(i)] = {};
  FilterValueMap fifty(fifty_one);
  fifty.erase("0");

  struct {
    const char* name;
    FilterValueMap map;
    // The two flags differ only for "source_type", which is reserved in filter data but an
    // ordinary key in filters.
    bool filters_ok;
    bool filter_data_ok;
  } const kCases[] = {
      {"empty", {}, true, true},
      {"50 keys", fifty, true, true},
      {"51 keys", fifty_one, false, false},
      {"key 25", {{k25, {}}}, true, true},
      {"key 26", {{k26, {}}}, false, false},
      {"value 26", {{"a", {k26}}}, false, false},
      {"51 values", {{"a", std::vector<std::string>(51, "v")}}, false, false},
      {"50 values", {{"a", std::vector<std::string>(50, "v")}}, true, true},
      {"source_type", {{"source_type", {"x"}}}, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // `c` is const, so each Create() call gets its own copy and both judge the same map.
    EXPECT_EQ(Filters::Create(c.map).has_value(), c.filters_ok);
    EXPECT_EQ(FilterData::Create(c.map).has_value(), c.filter_data_ok);
  }
}

TEST(FiltersTest, SerializeIfNotEmpty) {
  base::Value::Dict dict;
  Filters().SerializeIfNotEmpty(dict, Filters::kFilters);
  EXPECT_TRUE(dict.empty());
  // The caller picks the key: a Filters object does not know whether it is the "filters" or the
  // "not_filters" map.
  Filters::Create({{"a", {"b"}}})->SerializeIfNotEmpty(dict, Filters::kNotFilters);
  EXPECT_EQ(base::WriteJson(dict), R"({"not_filters":{"a":["b"]}})");
}

// Strings from the wire reach the factories byte for byte. Writing them as
// JSON must still give valid JSON that the strict reader accepts.
TEST(FiltersTest, NonUtf8FromFactoryWritesValidJson) {
  // The byte FF never occurs in UTF-8, and C3 opens a two-byte sequence whose second byte is
  // missing. Create() accepts both because it tests sizes only.
  auto filters = Filters::Create({{"k\xFF", {"v\xC3", "ok"}}});
  ASSERT_TRUE(filters);
  std::optional<std::string> json = base::WriteJson(filters->ToJson());
  ASSERT_TRUE(json);
  EXPECT_TRUE(base::IsStringUTF8(*json));
  auto reread = base::JSONReader::Read(*json);
  ASSERT_TRUE(reread);
  auto parsed = Filters::FromJSON(&*reread);
  ASSERT_TRUE(parsed.has_value());
  // Only the count is compared, since the strings come back changed. U+FFFD takes three bytes, so
  // the 2-byte key becomes 4 bytes and still fits the limit of 25; a bad string near the limit
  // could grow past it.
  EXPECT_EQ(parsed->filter_values().size(), 1u);
}

}  // namespace
}  // namespace attribution_rules
