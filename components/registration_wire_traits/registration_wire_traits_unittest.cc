// Registrations written by the generated serializers, validated and read
// back through the factories; crafted messages refused with their codes;
// the readers held to the parsers' limits.

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "components/attribution_rules/parsing_utils.h"
#include "components/attribution_rules/random_registration_test_util.h"
#include "components/registration_wire_traits/attribution_rules_wirram_traits.h"
#include "components/registration_wire_traits/registration_wire_test_util.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace attribution_rules {
namespace {

namespace wi = ::wirra::internal;
using test::MutableRecord;
using test::ReadRecord;
using test::ValidateRecord;
using test::WriteRecord;
using SourceView = wirram::SourceRegistrationDataView;
using TriggerView = wirram::TriggerRegistrationDataView;

// |url| has to be one that Deserialize accepts, because the result is dereferenced at once.
// Refused destinations are therefore tested through Wire, not through this helper.
SuitableOrigin Destination(std::string_view url) {
  return *SuitableOrigin::Deserialize(url);
}

// Random valid registrations built through the factories. Strings mix
// ASCII, multi-byte UTF-8 and bytes that are not UTF-8, which the wire
// keeps as they are.
class Generator : public test::RegistrationRandom {
 public:
  using RegistrationRandom::RegistrationRandom;

  // The limit counts bytes, not characters: the pieces are one, two and three bytes long, and the
  // last one, 0xFF, never occurs in valid UTF-8. A string of 25 bytes is the longest the factories
  // accept.
  std::string String(size_t max_bytes) {
    static const char* const kPieces[] = {"a", "Z", "0", " ", "\"", "\xC3\xA9", "\xE4\xB8\xAD",
                                          "\xFF"};
    return Concatenation(kPieces, max_bytes, /*pick_when_full=*/false);
  }

  // Draws at most |max_keys| keys with at most 50 values each, the factories' limit for a value
  // list. The coin picks between that full range and at most 3 values, so short lists turn up as
  // well as long ones.
  FilterValueMap FilterMap(size_t max_keys) {
    FilterValueMap map;
    for (size_t i = Size(max_keys); i > 0; --i) {
      std::vector<std::string> values;
      for (size_t j = Size(Coin() ? 50 : 3); j > 0; --j)
        values.push_back(String(25));
      // try_emplace keeps the first of equal random keys, so the map can end up smaller than the
      // number drawn but not larger.
      map.try_emplace(String(25), std::move(values));
    }
    // FilterData::Create refuses this key and Source() dereferences its result, so the map must
    // not hold it. Filters would accept it, but both share this generator.
    map.erase(FilterData::kSourceTypeFilterKey);
    return map;
  }
  // |max_keys| must not exceed 50: with 51 distinct keys Create fails and there is nothing to
  // dereference.
  Filters RandomFilters(size_t max_keys) { return *Filters::Create(FilterMap(max_keys)); }

  // Besides absent and full-range values, small ones come from Size(3), so that a present 0 is
  // drawn often enough to show whether it stays apart from nullopt.
  std::optional<uint64_t> MaybeU64() {
    return Coin() ? std::nullopt : std::optional<uint64_t>(Coin() ? U64() : Size(3));
  }
  // The fixed cases cover absence, zero and both ends of TimeDelta, which random bits would hardly
  // ever hit. The default case takes any 64-bit pattern as signed microseconds, so negative
  // durations occur too. The round trip expects each to survive unchanged.
  std::optional<base::TimeDelta> MaybeDuration() {
    switch (Size(4)) {
      case 0:
        return std::nullopt;
      case 1:
        return base::TimeDelta();
      case 2:
        return base::TimeDelta::Max();
      case 3:
        return base::TimeDelta::Min();
      default:
        return base::Microseconds(static_cast<int64_t>(U64()));
    }
  }
  // Each draw advances the shared random state, so inserting or reordering fields changes what the
  // later fields get for a given seed.
  SourceRegistration Source() {
    // One origin per kind that is accepted here: plain https, https with a port, and http on
    // localhost and on a loopback address. None is the placeholder the round-trip test starts
    // from, so a destination left unread shows.
    static const char* const kDestinations[] = {"https://d.test", "https://a.b.test:8443",
                                                "http://localhost:1", "http://127.0.0.1"};
    SourceRegistration r(Destination(kDestinations[Size(3)]));
    r.source_event_id = U64();
    r.expiry = MaybeDuration();
    r.event_report_window = MaybeDuration();
    r.aggregatable_report_window = MaybeDuration();
    r.priority = static_cast<int64_t>(U64());
    r.filter_data = *FilterData::Create(FilterMap(50));
    r.debug_key = MaybeU64();
    AggregationKeys::Keys keys;
    for (size_t i = Size(50); i > 0; --i)
      keys.try_emplace(String(25), Key128());
    r.aggregation_keys = *AggregationKeys::FromKeys(std::move(keys));
    r.debug_reporting = Coin();
    return r;
  }

  // Counts are drawn up to the accepted limits: 10 event entries, 50 aggregatable entries with up
  // to 50 source keys each, and 50 values. The filters stay at 3 or 5 keys, which keeps a
  // registration from growing with the product of all limits.
  TriggerRegistration Trigger() {
    TriggerRegistration r;
    r.filters = RandomFilters(5);
    r.not_filters = RandomFilters(5);
    std::vector<EventTriggerData> events;
    for (size_t i = Size(10); i > 0; --i) {
      events.emplace_back(U64(), static_cast<int64_t>(U64()), MaybeU64(), RandomFilters(3),
                          RandomFilters(3));
    }
    r.event_trigger_data = *TriggerRegistration::EventTriggerDataList::Create(std::move(events));
    std::vector<AggregatableTriggerData> aggregatable;
    for (size_t i = Size(Coin() ? 50 : 4); i > 0; --i) {
      std::vector<std::string> source_keys;
      for (size_t j = Size(Coin() ? 50 : 3); j > 0; --j)
        source_keys.push_back(String(25));
      aggregatable.push_back(*AggregatableTriggerData::Create(
          Key128(), std::move(source_keys), RandomFilters(3), RandomFilters(3)));
    }
    r.aggregatable_trigger_data =
        *TriggerRegistration::AggregatableTriggerDataList::Create(std::move(aggregatable));
    AggregatableValues::Values values;
    // 1 + Size(65535) spans 1 to 65536, exactly the accepted range; a 0 would make Create fail.
    for (size_t i = Size(50); i > 0; --i)
      values.try_emplace(String(25), static_cast<uint32_t>(1 + Size(65535)));
    r.aggregatable_values = *AggregatableValues::Create(std::move(values));
    r.debug_key = MaybeU64();
    r.aggregatable_deduplication_key = MaybeU64();
    // The coordinator is not drawn and stays at its default: the other numbers tried in these
    // tests, 1 and -1, are refused by validation.
    r.debug_reporting = Coin();
    return r;
  }
};

std::vector<uint8_t> Bytes(const wirra::Message& message) {
  return std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes());
}

// |read| is taken by value as the starting object, because a SourceRegistration is built from a
// destination. The ASSERT lines return from this helper only; the calling loop goes on with its
// next registration.
template <typename View, typename Registration>
void ExpectRoundTrip(const Registration& original, Registration read) {
  wirra::Message message = WriteRecord<View>(original);
  ASSERT_TRUE(ValidateRecord<View>(message));
  ASSERT_TRUE(ReadRecord<View>(message, &read));
  // This check sees only what the types' operator== compares; the byte comparison that follows
  // also exposes a difference in anything that is written but not compared.
  EXPECT_EQ(read, original);
  // What was read is written as the same bytes.
  EXPECT_EQ(Bytes(WriteRecord<View>(read)), Bytes(message));
}

TEST(RegistrationWireTraitsTest, RandomRegistrationsRoundTrip) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    // A generator per seed keeps the rounds independent, so the seed named in a failure reproduces
    // it without running the ones before.
    Generator gen(seed);
    ExpectRoundTrip<SourceView>(gen.Source(), SourceRegistration(Destination("https://x.test")));
    ExpectRoundTrip<TriggerView>(gen.Trigger(), TriggerRegistration());
  }
}

TEST(RegistrationWireTraitsTest, FieldsReadAsWritten) {
  // Absent and zero durations stay apart; the coordinator reads as kAwsCloud.
  SourceRegistration source(Destination("https://d.test"));
  source.expiry = base::TimeDelta();
  wirra::Message message = WriteRecord<SourceView>(source);
  const auto* data = reinterpret_cast<const wirram::internal::SourceRegistration_Data*>(
      message.payload());
  // An 8-byte header, nine 8-byte fields up to offset 80, then debug_reporting padded to 8 bytes:
  // 88.
  EXPECT_EQ(data->header_.num_bytes, 88u);
  EXPECT_FALSE(data->expiry.is_null());
  EXPECT_TRUE(data->event_report_window.is_null());
  EXPECT_TRUE(data->debug_key.is_null());
  ASSERT_TRUE(ValidateRecord<SourceView>(message));
  SourceRegistration read(Destination("https://x.test"));
  // The preset values tell a reset from a skip: an absent field has to overwrite the output with
  // nullopt, not leave what was there.
  read.event_report_window = base::Seconds(1);
  read.debug_key = 7;
  ASSERT_TRUE(ReadRecord<SourceView>(message, &read));
  EXPECT_EQ(read.expiry, base::TimeDelta());
  EXPECT_EQ(read.event_report_window, std::nullopt);
  EXPECT_EQ(read.debug_key, std::nullopt);

  TriggerRegistration trigger;
  wirra::Message trigger_message = WriteRecord<TriggerView>(trigger);
  // Here seven 8-byte fields follow the header, up to offset 64, and the bool and the 4-byte
  // coordinator share the last 8 bytes: 72.
  EXPECT_EQ(MutableRecord<TriggerView>(trigger_message)->header_.num_bytes, 72u);
  ASSERT_TRUE(ValidateRecord<TriggerView>(trigger_message));
  TriggerRegistration read_trigger;
  ASSERT_TRUE(ReadRecord<TriggerView>(trigger_message, &read_trigger));
  EXPECT_EQ(read_trigger.aggregation_coordinator_identifier,
            aggregation_common::wirram::AggregationCoordinator::kAwsCloud);
}

// --- crafted messages -------------------------------------------------------

using SourceData = wirram::internal::SourceRegistration_Data;
using TriggerData = wirram::internal::TriggerRegistration_Data;
using AggregatableData = wirram::internal::AggregatableTriggerData_Data;
using EventData = wirram::internal::EventTriggerData_Data;

// The encoded layout that other processes rely on.
static_assert(SourceData::kSize == 88 && offsetof(SourceData, destination) == 8 &&
              offsetof(SourceData, source_event_id) == 16 && offsetof(SourceData, expiry) == 24 &&
              offsetof(SourceData, event_report_window) == 32 &&
              offsetof(SourceData, aggregatable_report_window) == 40 &&
              offsetof(SourceData, priority) == 48 && offsetof(SourceData, debug_key) == 56 &&
              offsetof(SourceData, filter_data) == 64 &&
              offsetof(SourceData, aggregation_keys) == 72);
static_assert(TriggerData::kSize == 72 && offsetof(TriggerData, event_trigger_data) == 8 &&
              offsetof(TriggerData, filters) == 16 && offsetof(TriggerData, not_filters) == 24 &&
              offsetof(TriggerData, aggregatable_trigger_data) == 32 &&
              offsetof(TriggerData, aggregatable_values) == 40 &&
              offsetof(TriggerData, debug_key) == 48 &&
              offsetof(TriggerData, aggregatable_deduplication_key) == 56 &&
              offsetof(TriggerData, aggregation_coordinator_identifier) == 68);
static_assert(EventData::kSize == 48 && offsetof(EventData, trigger_data) == 8 &&
              offsetof(EventData, priority) == 16 && offsetof(EventData, deduplication_key) == 24 &&
              offsetof(EventData, filters) == 32 && offsetof(EventData, not_filters) == 40);
// key_piece takes only 8 bytes because it is a pointer to the 128-bit number, which is why a
// crafted message can make it null.
static_assert(AggregatableData::kSize == 40 && offsetof(AggregatableData, key_piece) == 8 &&
              offsetof(AggregatableData, source_keys) == 16 &&
              offsetof(AggregatableData, filters) == 24 &&
              offsetof(AggregatableData, not_filters) == 32);
static_assert(wirram::internal::SuitableOrigin_Data::kSize == 16 &&
              wirram::internal::FilterData_Data::kSize == 16 &&
              wirram::internal::Filters_Data::kSize == 16 &&
              wirram::internal::AggregationKeys_Data::kSize == 16 &&
              wirram::internal::DebugKeyBox_Data::kSize == 16 &&
              wirram::internal::DeduplicationKeyBox_Data::kSize == 16);

// Array data begins with its ArrayHeader, so the cast lets a test falsify num_elements for any
// element type. |array| must be the data of an array, not a record.
wi::ArrayHeader* HeaderOf(void* array) {
  return static_cast<wi::ArrayHeader*>(array);
}

// Two filter keys are needed: the count mismatch case lowers the count of the values to 1 while
// the keys stay at 2. With a single entry that change would leave the message valid.
SourceRegistration BaseSource() {
  SourceRegistration r(Destination("https://d.test"));
  r.filter_data = *FilterData::Create({{"x", {"1"}}, {"y", {}}});
  r.aggregation_keys = *AggregationKeys::FromKeys({{"k", 1}});
  return r;
}

// The crafted cases index into this one: the first event entry, the first aggregatable entry and
// its second source key must exist, so the lists can be extended but not emptied.
TriggerRegistration BaseTrigger() {
  TriggerRegistration r;
  r.event_trigger_data = *TriggerRegistration::EventTriggerDataList::Create(
      {EventTriggerData(1, 2, std::nullopt, Filters(), Filters())});
  r.aggregatable_trigger_data = *TriggerRegistration::AggregatableTriggerDataList::Create(
      {*AggregatableTriggerData::Create(5, {"a", "b"}, Filters(), Filters())});
  r.aggregatable_values = *AggregatableValues::Create({{"v", 5}});
  return r;
}

// Each case writes a valid registration, may damage one thing in the encoded bytes, and checks
// which code validation reports. The two untouched cases prove the base messages valid, so a
// refusal is due to the mutation or the starting depth.
TEST(RegistrationWireTraitsTest, CraftedMessagesAreRefusedWithTheirCodes) {
  using Mutation = std::function<void(wirra::Message&)>;
  auto source_data = [](wirra::Message& m) { return MutableRecord<SourceView>(m); };
  auto trigger_data = [](wirra::Message& m) { return MutableRecord<TriggerView>(m); };
  auto filter_map = [&](wirra::Message& m) {
    return source_data(m)->filter_data.Get()->filter_values.Get();
  };
  // Pointer offsets are damaged in three ways. 2^32 points far past the payload. ~0 - 7 is 2^64 -
  // 8, which is still a multiple of 8 but wraps around when added to an address. Both are illegal
  // pointers. Adding 4 breaks only the 8-byte alignment and has a code of its own.
  struct Case {
    const char* name;
    bool source;  // else trigger
    Mutation mutate;
    // Starting depth for the validation context. 198 plus the two pointers down to the origin
    // gives 200 and passes, while 199 gives 201 and is refused.
    int depth;
    wi::ValidationError code;
    // A part of the expected report; an empty text is found in any string and so checks nothing.
    // In the cases on generated records the field number is the offset divided by 8: filter_data
    // at 64 is field 8. A map's own fields count from 0, so its keys are field 0.
    const char* text;
  } const kCases[] = {
      {"valid source", true, [](wirra::Message&) {}, 0, wi::VALIDATION_ERROR_NONE, ""},
      {"valid trigger", false, [](wirra::Message&) {}, 0, wi::VALIDATION_ERROR_NONE, ""},
      {"null destination", true, [&](wirra::Message& m) { source_data(m)->destination.Set(nullptr); },
       0, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"null filter data", true, [&](wirra::Message& m) { source_data(m)->filter_data.Set(nullptr); },
       0, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 8"},
      {"null aggregation keys", true,
       [&](wirra::Message& m) { source_data(m)->aggregation_keys.Set(nullptr); }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 9"},
      {"null origin", true,
       [&](wirra::Message& m) { source_data(m)->destination.Get()->origin.Set(nullptr); }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"null aggregatable values", false,
       [&](wirra::Message& m) { trigger_data(m)->aggregatable_values.Set(nullptr); }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 5"},
      {"null event filters", false,
       [&](wirra::Message& m) {
         trigger_data(m)->event_trigger_data.Get()->at(0).Get()->not_filters.Set(nullptr);
       },
       0, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 5"},
      {"null key piece", false,
       [&](wirra::Message& m) {
         trigger_data(m)->aggregatable_trigger_data.Get()->at(0).Get()->key_piece.Set(nullptr);
       },
       0, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"null source key", false,
       [&](wirra::Message& m) {
         trigger_data(m)->aggregatable_trigger_data.Get()->at(0).Get()->source_keys.Get()->at(1).Set(
             nullptr);
       },
       0, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in array expecting valid pointers"},
      {"map count mismatch", true,
       [&](wirra::Message& m) { HeaderOf(filter_map(m)->values.Get())->num_elements = 1; }, 0,
       wi::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP, ""},
      {"map header of 32 bytes", true,
       [&](wirra::Message& m) { filter_map(m)->header_.num_bytes = 32; }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, ""},
      {"map header of version 1", true,
       [&](wirra::Message& m) { filter_map(m)->header_.version = 1; }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, ""},
      {"null map keys", true, [&](wirra::Message& m) { filter_map(m)->keys.Set(nullptr); }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 0"},
      {"record header of 80 bytes", true,
       [&](wirra::Message& m) { source_data(m)->header_.num_bytes = 80; }, 0,
       wi::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER, ""},
      // The origin sits two record pointers below the registration.
      {"depth 200 at the origin", true, [](wirra::Message&) {}, 198, wi::VALIDATION_ERROR_NONE, ""},
      {"depth 201 at the origin", true, [](wirra::Message&) {}, 199,
       wi::VALIDATION_ERROR_MAX_RECURSION_DEPTH, ""},
      {"offset of 2^32", true,
       [&](wirra::Message& m) { source_data(m)->destination.offset = uint64_t{1} << 32; }, 0,
       wi::VALIDATION_ERROR_ILLEGAL_POINTER, ""},
      {"offset that wraps", true,
       [&](wirra::Message& m) { source_data(m)->filter_data.offset = ~uint64_t{0} - 7; }, 0,
       wi::VALIDATION_ERROR_ILLEGAL_POINTER, ""},
      {"misaligned array", false,
       [&](wirra::Message& m) { trigger_data(m)->event_trigger_data.offset += 4; }, 0,
       wi::VALIDATION_ERROR_MISALIGNED_OBJECT, ""},
      {"array count above its byte size", false,
       [&](wirra::Message& m) { HeaderOf(trigger_data(m)->event_trigger_data.Get())->num_elements = 2; },
       0, wi::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, ""},
      {"coordinator 1", false,
       [&](wirra::Message& m) { trigger_data(m)->aggregation_coordinator_identifier = 1; }, 0,
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"coordinator -1", false,
       [&](wirra::Message& m) { trigger_data(m)->aggregation_coordinator_identifier = -1; }, 0,
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = c.source ? WriteRecord<SourceView>(BaseSource())
                                      : WriteRecord<TriggerView>(BaseTrigger());
    c.mutate(message);
    wirra::test::ScopedValidationReportCapture capture;
    const bool valid = c.source ? ValidateRecord<SourceView>(message, c.depth)
                                : ValidateRecord<TriggerView>(message, c.depth);
    EXPECT_EQ(valid, c.code == wi::VALIDATION_ERROR_NONE);
    EXPECT_EQ(capture.last_code(), c.code) << capture.last_text();
    // Validation stops at its first error; a second report for the same message would fail here.
    EXPECT_LE(capture.reports().size(), 1u);
    EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
  }
}

// Covers keys that are both repeated and out of order, which writing a map does not produce, so
// they have to be made on the wire.
TEST(RegistrationWireTraitsTest, FirstOfRepeatedMapKeysWins) {
  // Keys written as "a", "b", "c" with values (1), (2), (3), then renamed
  // on the wire to "b", "a", "a".
  TriggerRegistration trigger;
  trigger.filters = *Filters::Create({{"a", {"1"}}, {"b", {"2"}}, {"c", {"3"}}});
  wirra::Message message = WriteRecord<TriggerView>(trigger);
  auto* keys = MutableRecord<TriggerView>(message)->filters.Get()->filter_values.Get()->keys.Get();
  // Overwriting a single byte keeps the string lengths and offsets intact, so only the order and
  // uniqueness of the keys change; validation checks neither.
  keys->at(0).Get()->storage()[0] = 'b';
  keys->at(1).Get()->storage()[0] = 'a';
  keys->at(2).Get()->storage()[0] = 'a';
  ASSERT_TRUE(ValidateRecord<TriggerView>(message));
  TriggerRegistration read;
  ASSERT_TRUE(ReadRecord<TriggerView>(message, &read));
  // The wire pairs are b:1, a:2, a:3. Sorted by key with equal keys in wire order they are a:2,
  // a:3, b:1, and dropping the second a leaves a:2 and b:1. A sort that is not stable could keep 3
  // instead.
  EXPECT_EQ(read.filters.filter_values(),
            (FilterValueMap{{"a", {"2"}}, {"b", {"1"}}}));
}

TEST(RegistrationWireTraitsTest, StringsThatAreNotUtf8ArriveByteForByte) {
  TriggerRegistration trigger;
  trigger.aggregatable_trigger_data = *TriggerRegistration::AggregatableTriggerDataList::Create(
      {*AggregatableTriggerData::Create(1, {"ok", "\xFF\xFE"}, Filters(), Filters())});
  wirra::Message message = WriteRecord<TriggerView>(trigger);
  ASSERT_TRUE(ValidateRecord<TriggerView>(message));
  // Created after validation, so the count below covers the read alone: "ok" is valid UTF-8 and
  // not counted, and the two-byte string counts once, not once per bad byte.
  wirra::test::ScopedValidationReportCapture capture;
  TriggerRegistration read;
  ASSERT_TRUE(ReadRecord<TriggerView>(message, &read));
  EXPECT_EQ(read.aggregatable_trigger_data.vec()[0].source_keys()[1], "\xFF\xFE");
  EXPECT_EQ(capture.invalid_string_count(), 1u);
}

// --- the readers' limits are the parsers' -----------------------------------

// The parts of a registration that limits apply to, written both as JSON
// for the parser and as a generated record (which holds any value) for the
// wire.
struct LooseSource {
  // The defaults are accepted by both the parser and the reader, so a case changes one part and a
  // refusal can be put down to it.
  std::string destination = "https://d.test";
  FilterValueMap filter_data;
  std::vector<std::pair<std::string, absl::uint128>> keys;
};

struct LooseTrigger {
  FilterValueMap filters;
  // Only the count matters: Json writes empty entries, and Wire writes entries with zeros and
  // empty filters.
  size_t event_entries = 0;
  std::vector<std::vector<std::string>> aggregatable_source_keys;  // one per entry
  std::vector<std::pair<std::string, uint32_t>> values;
};

base::Value::Dict FilterJson(const FilterValueMap& map) {
  base::Value::Dict dict;
  for (const auto& [key, values] : map) {
    base::Value::List list;
    for (const std::string& value : values)
      list.Append(value);
    dict.Set(key, std::move(list));
  }
  return dict;
}

// This and the matching Wire overload must describe the same registration, or the two sides of the
// limits test would judge different input. The piece is hex-encoded because the JSON form is text,
// while the wire takes the number.
std::string Json(const LooseSource& s) {
  base::Value::Dict dict;
  dict.Set("destination", s.destination);
  dict.Set("filter_data", FilterJson(s.filter_data));
  base::Value::Dict keys;
  for (const auto& [id, piece] : s.keys)
    keys.Set(id, HexEncodeAggregationKey(piece));
  dict.Set("aggregation_keys", std::move(keys));
  return *base::WriteJson(dict);
}

std::string Json(const LooseTrigger& t) {
  base::Value::Dict dict;
  dict.Set("filters", FilterJson(t.filters));
  base::Value::List events;
  // An empty dictionary is a complete entry for the parser, as the accepted case of 10 such
  // entries shows, so the length of the list is the only thing under test.
  for (size_t i = 0; i < t.event_entries; ++i)
    events.Append(base::Value::Dict());
  dict.Set("event_trigger_data", std::move(events));
  base::Value::List aggregatable;
  for (const auto& source_keys : t.aggregatable_source_keys) {
    base::Value::Dict entry;
    entry.Set("key_piece", "0x1");
    base::Value::List keys;
    for (const std::string& key : source_keys)
      keys.Append(key);
    entry.Set("source_keys", std::move(keys));
    aggregatable.Append(std::move(entry));
  }
  dict.Set("aggregatable_trigger_data", std::move(aggregatable));
  base::Value::Dict values;
  // base::Value has no unsigned integer; the values used in the cases go up to 65537, which fits
  // an int.
  for (const auto& [id, value] : t.values)
    values.Set(id, static_cast<int>(value));
  dict.Set("aggregatable_values", std::move(values));
  return *base::WriteJson(dict);
}

// Builds the generated record straight from the map, without Filters::Create, so that a map over
// the limits can be sent. Without an argument it gives an empty record, not a null pointer, which
// validation would refuse.
wirram::FiltersPtr WireFilters(const FilterValueMap& map = {}) {
  return wirram::Filters::New(map);
}

wirram::SourceRegistration Wire(const LooseSource& s) {
  wirram::SourceRegistration r;
  // url::Origin also takes schemes that are not suitable, so http and wss destinations reach the
  // reader; SuitableOrigin would refuse them before anything was written.
  r.destination = wirram::SuitableOrigin::New(url::Origin::Create(GURL(s.destination)));
  r.filter_data = wirram::FilterData::New(s.filter_data);
  r.aggregation_keys = wirram::AggregationKeys::New(
      base::flat_map<std::string, absl::uint128>(s.keys.begin(), s.keys.end()));
  return r;
}

wirram::TriggerRegistration Wire(const LooseTrigger& t) {
  wirram::TriggerRegistration r;
  r.filters = WireFilters(t.filters);
  r.not_filters = WireFilters();
  for (size_t i = 0; i < t.event_entries; ++i)
    r.event_trigger_data.push_back(
        wirram::EventTriggerData::New(0, 0, nullptr, WireFilters(), WireFilters()));
  for (const auto& source_keys : t.aggregatable_source_keys) {
    r.aggregatable_trigger_data.push_back(
        wirram::AggregatableTriggerData::New(1, source_keys, WireFilters(), WireFilters()));
  }
  r.aggregatable_values =
      base::flat_map<std::string, uint32_t>(t.values.begin(), t.values.end());
  return r;
}

// |n| distinct strings of |bytes| bytes each.
std::vector<std::string> Names(size_t n, size_t bytes) {
  // The index comes first and padding after it: Names(2, 5) is "000xx", "001xx". Fewer than three
  // bytes cut off the last digit, so such short names are asked for with |n| of at most 1:
  // Names(1, 1) is "0".
  std::vector<std::string> names;
  for (size_t i = 0; i < n; ++i) {
    std::string name = base::StringPrintf("%03zu", i);
    name.resize(bytes, 'x');
    names.push_back(name);
  }
  return names;
}

// The same value list is stored under each key, so the sizes vary independently: FilterMapOf(1,
// 26, 1, 1) breaks only the key length and FilterMapOf(1, 3, 51, 3) only the value count.
FilterValueMap FilterMapOf(size_t keys, size_t key_bytes, size_t values, size_t value_bytes) {
  FilterValueMap map;
  for (const std::string& key : Names(keys, key_bytes))
    map[key] = Names(values, value_bytes);
  return map;
}

// Runs each case through the JSON parser and through the wire reader and expects the same verdict.
// Many limits are tested at the last accepted and the first refused size, such as 50 and 51 keys,
// so a limit changed on one side alone fails here.
TEST(RegistrationWireTraitsTest, ReadersEnforceTheParsersLimits) {
  using SourceEdit = std::function<void(LooseSource&)>;
  using TriggerEdit = std::function<void(LooseTrigger&)>;
  struct Case {
    const char* name;
    SourceEdit source;  // one of the two
    TriggerEdit trigger;
    bool accepted;
  } const kCases[] = {
      {"filter data of 50 keys", [](LooseSource& s) { s.filter_data = FilterMapOf(50, 3, 1, 1); },
       nullptr, true},
      {"filter data of 51 keys", [](LooseSource& s) { s.filter_data = FilterMapOf(51, 3, 1, 1); },
       nullptr, false},
      {"filter key of 25 bytes", [](LooseSource& s) { s.filter_data = FilterMapOf(1, 25, 1, 1); },
       nullptr, true},
      {"filter key of 26 bytes", [](LooseSource& s) { s.filter_data = FilterMapOf(1, 26, 1, 1); },
       nullptr, false},
      {"50 filter values", [](LooseSource& s) { s.filter_data = FilterMapOf(1, 3, 50, 3); },
       nullptr, true},
      {"51 filter values", [](LooseSource& s) { s.filter_data = FilterMapOf(1, 3, 51, 3); },
       nullptr, false},
      {"filter value of 25 bytes", [](LooseSource& s) { s.filter_data = FilterMapOf(1, 3, 1, 25); },
       nullptr, true},
      {"filter value of 26 bytes", [](LooseSource& s) { s.filter_data = FilterMapOf(1, 3, 1, 26); },
       nullptr, false},
      {"filter data with source_type",
       [](LooseSource& s) { s.filter_data = {{"source_type", {}}}; }, nullptr, false},
      {"trigger filters with source_type", nullptr,
       [](LooseTrigger& t) { t.filters = {{"source_type", {"x"}}}; }, true},
      {"trigger filters of 51 keys", nullptr,
       [](LooseTrigger& t) { t.filters = FilterMapOf(51, 3, 0, 0); }, false},
      {"50 aggregation keys",
       [](LooseSource& s) {
         for (const std::string& id : Names(50, 3))
           s.keys.emplace_back(id, 1);
       },
       nullptr, true},
      {"51 aggregation keys",
       [](LooseSource& s) {
         for (const std::string& id : Names(51, 3))
           s.keys.emplace_back(id, 1);
       },
       nullptr, false},
      {"aggregation key id of 25 bytes",
       [](LooseSource& s) { s.keys.emplace_back(Names(1, 25)[0], 1); }, nullptr, true},
      {"aggregation key id of 26 bytes",
       [](LooseSource& s) { s.keys.emplace_back(Names(1, 26)[0], 1); }, nullptr, false},
      {"https destination", [](LooseSource& s) { s.destination = "https://d.test"; }, nullptr,
       true},
      {"http destination on localhost",
       [](LooseSource& s) { s.destination = "http://localhost:9"; }, nullptr, true},
      {"http destination", [](LooseSource& s) { s.destination = "http://d.test"; }, nullptr,
       false},
      {"wss destination", [](LooseSource& s) { s.destination = "wss://d.test"; }, nullptr, false},
      {"10 event trigger data entries", nullptr, [](LooseTrigger& t) { t.event_entries = 10; },
       true},
      {"11 event trigger data entries", nullptr, [](LooseTrigger& t) { t.event_entries = 11; },
       false},
      {"50 aggregatable trigger data entries", nullptr,
       [](LooseTrigger& t) { t.aggregatable_source_keys.resize(50); }, true},
      {"51 aggregatable trigger data entries", nullptr,
       [](LooseTrigger& t) { t.aggregatable_source_keys.resize(51); }, false},
      {"50 source keys", nullptr,
       [](LooseTrigger& t) { t.aggregatable_source_keys = {Names(50, 3)}; }, true},
      {"51 source keys", nullptr,
       [](LooseTrigger& t) { t.aggregatable_source_keys = {Names(51, 3)}; }, false},
      {"source key of 25 bytes", nullptr,
       [](LooseTrigger& t) { t.aggregatable_source_keys = {Names(1, 25)}; }, true},
      {"source key of 26 bytes", nullptr,
       [](LooseTrigger& t) { t.aggregatable_source_keys = {Names(1, 26)}; }, false},
      {"50 aggregatable values", nullptr,
       [](LooseTrigger& t) {
         for (const std::string& id : Names(50, 3))
           t.values.emplace_back(id, 1);
       },
       true},
      {"51 aggregatable values", nullptr,
       [](LooseTrigger& t) {
         for (const std::string& id : Names(51, 3))
           t.values.emplace_back(id, 1);
       },
       false},
      {"aggregatable value key of 26 bytes", nullptr,
       [](LooseTrigger& t) { t.values.emplace_back(Names(1, 26)[0], 1); }, false},
      {"aggregatable value 0", nullptr, [](LooseTrigger& t) { t.values.emplace_back("v", 0); },
       false},
      {"aggregatable value 1", nullptr, [](LooseTrigger& t) { t.values.emplace_back("v", 1); },
       true},
      {"aggregatable value 65536", nullptr,
       [](LooseTrigger& t) { t.values.emplace_back("v", 65536); }, true},
      {"aggregatable value 65537", nullptr,
       [](LooseTrigger& t) { t.values.emplace_back("v", 65537); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bool parsed;
    bool read;
    if (c.source) {
      LooseSource loose;
      c.source(loose);
      parsed = SourceRegistration::Parse(Json(loose)).has_value();
      wirra::Message message = WriteRecord<SourceView>(Wire(loose));
      ASSERT_TRUE(ValidateRecord<SourceView>(message));  // limits are not wire rules
      SourceRegistration out(Destination("https://x.test"));
      read = ReadRecord<SourceView>(message, &out);
    } else {
      LooseTrigger loose;
      c.trigger(loose);
      parsed = TriggerRegistration::Parse(Json(loose)).has_value();
      wirra::Message message = WriteRecord<TriggerView>(Wire(loose));
      ASSERT_TRUE(ValidateRecord<TriggerView>(message));
      TriggerRegistration out;
      read = ReadRecord<TriggerView>(message, &out);
    }
    // Both results are held to the expected one, not to each other, so the test also fails when
    // parser and reader go wrong together.
    EXPECT_EQ(parsed, c.accepted);
    EXPECT_EQ(read, c.accepted);
  }
}

// Reads the entry as a record of its own and not inside a trigger, because a trigger's read fills
// its output field by field and gives no such guarantee.
TEST(RegistrationWireTraitsTest, FactoryReadsLeaveTheOutputOnFailure) {
  // An over-long source key fails the entry's read; the entry keeps its old
  // value.
  wirram::AggregatableTriggerData wire(1, Names(1, 26), WireFilters(), WireFilters());
  // Validation passes, as string length is not a wire rule, so the failure below comes from the
  // factory.
  wirra::Message message = WriteRecord<wirram::AggregatableTriggerDataDataView>(wire);
  ASSERT_TRUE(ValidateRecord<wirram::AggregatableTriggerDataDataView>(message));
  // Differs from the message in key piece and source keys, so a partial assignment of either would
  // show.
  const AggregatableTriggerData before =
      *AggregatableTriggerData::Create(9, {"kept"}, Filters(), Filters());
  AggregatableTriggerData out = before;
  EXPECT_FALSE(ReadRecord<wirram::AggregatableTriggerDataDataView>(message, &out));
  EXPECT_EQ(out, before);
}

}  // namespace
}  // namespace attribution_rules
