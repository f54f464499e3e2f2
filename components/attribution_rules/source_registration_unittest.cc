/*
 * Checks SourceRegistration through its public interface: which error each bad input gives, how
 * each number and flag field is read, the exact JSON written, and the histograms recorded. The two
 * table tests feed small JSON texts to Parse, most of the field cases and some error cases being
 * built by With, which supplies a valid destination. Field cases are also written with ToJson and
 * parsed again, so reading and writing are tested against each other.
 */
#include "components/attribution_rules/source_registration.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/json/json_writer.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/time/time.h"

namespace attribution_rules {
namespace {

using wirram::SourceRegistrationError;

constexpr char kDest[] = R"("destination":"https://d.test")";

// Wraps the given fields in an object after the valid destination. The comma is added only when
// there are fields, because strict JSON refuses a trailing one: With("") gives just the
// destination.
std::string With(const std::string& fields) {
  return std::string("{") + kDest + (fields.empty() ? "" : ",") + fields + "}";
}

// Cases with several faults fix the order of the checks, since only the first failure is returned.
// The pair with 200 and 201 nested arrays pins the depth limit: the first is read and fails for
// its root type, the second is refused by the reader. The wss case shows that a secure scheme is
// not enough, as only http and https are allowed.
TEST(SourceRegistrationTest, ErrorTable) {
  struct {
    std::string json;
    SourceRegistrationError error;
  } const kCases[] = {
      {"", SourceRegistrationError::kInvalidJson},
      {"{", SourceRegistrationError::kInvalidJson},
      {R"({"destination":"https://d.test",})", SourceRegistrationError::kInvalidJson},
      {"{\"destination\":\"https://d.test\xFF\"}", SourceRegistrationError::kInvalidJson},
      {"// c\n{}", SourceRegistrationError::kInvalidJson},
      {std::string(200, '[') + std::string(200, ']'), SourceRegistrationError::kRootWrongType},
      {std::string(201, '[') + std::string(201, ']'), SourceRegistrationError::kInvalidJson},
      {"[]", SourceRegistrationError::kRootWrongType},
      {"null", SourceRegistrationError::kRootWrongType},
      {"\"x\"", SourceRegistrationError::kRootWrongType},
      {"{}", SourceRegistrationError::kDestinationMissing},
      {R"({"destination":5})", SourceRegistrationError::kDestinationWrongType},
      {R"({"destination":null})", SourceRegistrationError::kDestinationWrongType},
      {R"({"destination":"http://d.test"})", SourceRegistrationError::kDestinationUntrustworthy},
      {R"({"destination":"ftp://d.test"})", SourceRegistrationError::kDestinationUntrustworthy},
      {R"({"destination":"wss://d.test"})", SourceRegistrationError::kDestinationUntrustworthy},
      {R"({"destination":"d.test"})", SourceRegistrationError::kDestinationUntrustworthy},
      // Order of checking: destination, filter data, aggregation keys.
      {R"({"destination":"http://d.test","filter_data":[],"aggregation_keys":[]})",
       SourceRegistrationError::kDestinationUntrustworthy},
      {With(R"("filter_data":[],"aggregation_keys":[])"),
       SourceRegistrationError::kFilterDataWrongType},
      {With(R"("filter_data":{"source_type":[]})"),
       SourceRegistrationError::kFilterDataHasSourceTypeKey},
      {With(R"("filter_data":{"a":[1]},"aggregation_keys":{"a":1})"),
       SourceRegistrationError::kFilterDataValueWrongType},
      {With(R"("aggregation_keys":{"a":1})"),
       SourceRegistrationError::kAggregationKeysValueWrongType},
      {With(R"("aggregation_keys":{"a":"1"})"),
       SourceRegistrationError::kAggregationKeysValueWrongFormat},
  };
  for (const auto& c : kCases) {
    // The nested array cases are about 400 characters long, so the trace keeps only the first 80.
    SCOPED_TRACE(c.json.substr(0, 80));
    auto result = SourceRegistration::Parse(c.json);
    // This must be an ASSERT, because error() may only be called on a result without a value. It
    // ends the whole test, so later cases do not run after such a failure.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
  }
}

// A case that gives only its fields expects the defaults, which is how malformed input is
// expressed. For example, "18446744073709551616" is one past the uint64 maximum and reads as 0,
// and the JSON number -5 is ignored where the string "-5" gives a priority of -5.
TEST(SourceRegistrationTest, FieldTable) {
  constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();
  struct {
    std::string fields;
    uint64_t source_event_id = 0;
    int64_t priority = 0;
    std::optional<base::TimeDelta> expiry;
    // A 0 here means a key that is present with the value zero, which differs from the nullopt
    // expected for "x".
    std::optional<uint64_t> debug_key;
    bool debug_reporting = false;
  } const kCases[] = {
      {""},
      {R"("source_event_id":5)"},
      {R"("source_event_id":"18446744073709551615")", kU64Max},
      {R"("source_event_id":"18446744073709551616")"},
      {R"("source_event_id":"-1")"},
      {R"("priority":"-5")", 0, -5},
      {R"("priority":-5)"},
      {R"("expiry":"86400")", 0, 0, base::Days(1)},
      {R"("expiry":"-1")", 0, 0, base::Seconds(-1)},
      {R"("expiry":"0")", 0, 0, base::TimeDelta()},
      {R"("expiry":"9223372036854775807")", 0, 0, base::TimeDelta::Max()},
      {R"("expiry":"-9223372036854775808")", 0, 0, base::TimeDelta::Min()},
      {R"("expiry":86400)"},
      {R"("debug_key":"0")", 0, 0, std::nullopt, 0},
      {R"("debug_key":"x")"},
      {R"("debug_reporting":true)", 0, 0, std::nullopt, std::nullopt, true},
      {R"("debug_reporting":"true")"},
      {R"("unknown":[1,2,{}])"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fields);
    auto result = SourceRegistration::Parse(With(c.fields));
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->source_event_id, c.source_event_id);
    EXPECT_EQ(result->priority, c.priority);
    EXPECT_EQ(result->expiry, c.expiry);
    EXPECT_EQ(result->debug_key, c.debug_key);
    EXPECT_EQ(result->debug_reporting, c.debug_reporting);
    // A bad optional field must leave the destination intact and must not fail the registration.
    EXPECT_EQ(result->destination.Serialize(), "https://d.test");
    // Written back and read again, the registration is the same.
    auto again = SourceRegistration::Parse(result->ToJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *result);
  }
}

// The exact text can be compared because base::Value::Dict keeps its keys sorted, so the output
// does not depend on the order of the Set calls. The minimal case shows that the path, query and
// fragment are dropped while the port 8443 stays.
TEST(SourceRegistrationTest, ToJson) {
  auto minimal = SourceRegistration::Parse(R"({"destination":"https://d.test:8443/p?q#f"})");
  ASSERT_TRUE(minimal.has_value());
  EXPECT_EQ(base::WriteJson(minimal->ToJson()),
            R"({"debug_reporting":false,"destination":"https://d.test:8443",)"
            R"("priority":"0","source_event_id":"0"})");

  // Covers every field at once, including normalisation: the aggregation key "0X0F" is written as
  // "0xf". The two extreme durations are read as infinities and come back as the int64 bounds.
  auto full = SourceRegistration::Parse(With(
      R"("source_event_id":"1","priority":"-2","expiry":"9223372036854775807",)"
      R"("event_report_window":"-9223372036854775808","aggregatable_report_window":"5",)"
      R"("debug_key":"3","debug_reporting":true,"filter_data":{"a":["b"]},)"
      R"("aggregation_keys":{"k":"0X0F"})"));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(base::WriteJson(full->ToJson()),
            R"({"aggregatable_report_window":"5","aggregation_keys":{"k":"0xf"},)"
            R"("debug_key":"3","debug_reporting":true,"destination":"https://d.test",)"
            R"("event_report_window":"-9223372036854775808","expiry":"9223372036854775807",)"
            R"("filter_data":{"a":["b"]},"priority":"-2","source_event_id":"1"})");
}

// Parse yields whole seconds or infinities, so fractions are set directly on the members. Here
// -1.5 s gives "-1", where rounding down would give "-2", and 1.999999 s gives "1".
TEST(SourceRegistrationTest, DurationsTruncateTowardZero) {
  SourceRegistration reg(*SuitableOrigin::Deserialize("https://d.test"));
  reg.expiry = base::Microseconds(-1'500'000);
  reg.event_report_window = base::Microseconds(1'999'999);
  base::Value::Dict json = reg.ToJson();
  EXPECT_EQ(*json.FindString("expiry"), "-1");
  EXPECT_EQ(*json.FindString("event_report_window"), "1");
}

// ExpectUniqueSample takes the sample and then its count: one filter, two values in that filter
// and two aggregation keys, each recorded once.
TEST(SourceRegistrationTest, Histograms) {
  base::HistogramTester histograms;
  ASSERT_TRUE(SourceRegistration::Parse(
                  With(R"("filter_data":{"a":["x","y"]},"aggregation_keys":{"a":"0x1","b":"0x2"})"))
                  .has_value());
  histograms.ExpectUniqueSample("Conversions.FiltersPerFilterData", 1, 1);
  histograms.ExpectUniqueSample("Conversions.ValuesPerFilter", 2, 1);
  histograms.ExpectUniqueSample("Conversions.AggregatableKeysPerSource", 2, 1);
  // Absent parts record nothing.
  ASSERT_TRUE(SourceRegistration::Parse(With("")).has_value());
  // The totals stay at 1 from the first parse, so the second one added no sample, not even a zero.
  histograms.ExpectTotalCount("Conversions.FiltersPerFilterData", 1);
  histograms.ExpectTotalCount("Conversions.AggregatableKeysPerSource", 1);
}

}  // namespace
}  // namespace attribution_rules
