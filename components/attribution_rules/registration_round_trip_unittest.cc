// Parse -> ToJson -> write -> Parse gives the same registration, over
// randomly generated valid registrations (fixed seeds).
#include <gtest/gtest.h>

#include <string>

#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "components/attribution_rules/parsing_utils.h"
#include "components/attribution_rules/random_registration_test_util.h"
#include "components/attribution_rules/source_registration.h"
#include "components/attribution_rules/trigger_registration.h"

namespace attribution_rules {
namespace {

// Builds dictionaries that Parse must accept, although a number field may hold text that reads as
// absent. Optional fields are gated by Coin, and the draws share one seeded generator, so adding
// or reordering a draw changes what the later fields hold for the same seed.
class Generator : public test::RegistrationRandom {
 public:
  using RegistrationRandom::RegistrationRandom;

  // Up to `max_bytes` bytes of UTF-8, mixing ASCII, escapes and 2-4 byte
  // sequences.
  std::string String(size_t max_bytes) {
    // Each multi-byte sequence is a single piece, because a string cut in the middle of one would
    // not be valid UTF-8 and the strict JSON reader would refuse the whole text.
    static const char* const kPieces[] = {"a", "Z", "0", " ", "\"", "\\", "\n",
                                          "\x01", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    return Concatenation(kPieces, max_bytes, /*pick_when_full=*/true);
  }

  base::Value::Dict FilterMap(size_t max_keys, bool source) {
    base::Value::Dict dict;
    for (size_t i = Size(max_keys); i > 0; --i) {
      base::Value::List list;
      for (size_t j = Size(Coin() ? 50 : 3); j > 0; --j)
        list.Append(String(25));
      std::string key = String(25);
      // Source filter data with this key fails with kFilterDataHasSourceTypeKey, so the entry is
      // dropped. Trigger filters keep it.
      if (source && key == "source_type")
        continue;
      // Set replaces the list of an equal key drawn earlier, so the map can end up smaller than
      // the count drawn.
      dict.Set(key, std::move(list));
    }
    return dict;
  }

  // Returns text because Parse reads 64-bit numbers from strings only. The sign matters in the
  // first two cases: the same random bits are reinterpreted as int64, so all ones gives "-1"
  // instead of "18446744073709551615", and the fixed extreme is the int64 minimum or the uint64
  // maximum.
  std::string Number(bool is_signed) {
    switch (Size(3)) {
      case 0:
        return base::NumberToString(is_signed ? static_cast<int64_t>(U64()) : U64());
      case 1:
        return is_signed ? "-9223372036854775808" : "18446744073709551615";
      case 2:
        return base::NumberToString(Size(1000));
      default:
        return "not a number";  // reads as absent
    }
  }

  base::Value::Dict Source() {
    static const char* const kDestinations[] = {"https://d.test", "https://a.b.test:8443/x?y",
                                                "http://localhost:1/", "http://127.0.0.1"};
    base::Value::Dict dict;
    // The destination is set without a coin, because Parse fails when it is missing. The http
    // entries are loopback hosts, which count as trustworthy without TLS. The bound 3 is the last
    // index of the array and must change with it.
    dict.Set("destination", kDestinations[Size(3)]);
    if (Coin())
      dict.Set("filter_data", FilterMap(50, /*source=*/true));
    if (Coin()) {
      base::Value::Dict keys;
      for (size_t i = Size(50); i > 0; --i)
        keys.Set(String(25), HexEncodeAggregationKey(Key128()));
      dict.Set("aggregation_keys", std::move(keys));
    }
    for (const char* key : {"source_event_id", "debug_key"}) {
      if (Coin())
        dict.Set(key, Number(false));
    }
    // These fields are read as signed, so negative durations are covered too, and large magnitudes
    // reach the saturated infinite durations.
    for (const char* key : {"priority", "expiry", "event_report_window",
                            "aggregatable_report_window"}) {
      if (Coin())
        dict.Set(key, Number(true));
    }
    if (Coin())
      dict.Set("debug_reporting", Coin());
    return dict;
  }

  base::Value::Dict Trigger() {
    base::Value::Dict dict;
    if (Coin())
      dict.Set("filters", FilterMap(5, false));
    if (Coin())
      dict.Set("not_filters", FilterMap(5, false));
    if (Coin()) {
      base::Value::List list;
      for (size_t i = Size(10); i > 0; --i) {
        base::Value::Dict e;
        if (Coin())
          e.Set("trigger_data", Number(false));
        if (Coin())
          e.Set("priority", Number(true));
        if (Coin())
          e.Set("deduplication_key", Number(false));
        if (Coin())
          e.Set("filters", FilterMap(3, false));
        if (Coin())
          e.Set("not_filters", FilterMap(3, false));
        list.Append(std::move(e));
      }
      dict.Set("event_trigger_data", std::move(list));
    }
    if (Coin()) {
      base::Value::List list;
      for (size_t i = Size(Coin() ? 50 : 4); i > 0; --i) {
        base::Value::Dict e;
        e.Set("key_piece", HexEncodeAggregationKey(Key128()));
        if (Coin()) {
          base::Value::List keys;
          for (size_t j = Size(Coin() ? 50 : 3); j > 0; --j)
            keys.Append(String(25));
          e.Set("source_keys", std::move(keys));
        }
        if (Coin())
          e.Set("filters", FilterMap(3, false));
        list.Append(std::move(e));
      }
      dict.Set("aggregatable_trigger_data", std::move(list));
    }
    if (Coin()) {
      base::Value::Dict values;
      // Adding 1 keeps the value above zero when Size gives 0. The cast picks the int overload of
      // Set, as the sum is a size_t.
      for (size_t i = Size(50); i > 0; --i)
        values.Set(String(25), static_cast<int>(1 + Size(65535)));
      dict.Set("aggregatable_values", std::move(values));
    }
    if (Coin())
      dict.Set("debug_key", Number(false));
    if (Coin())
      dict.Set("aggregatable_deduplication_key", Number(false));
    if (Coin())
      dict.Set("debug_reporting", Coin());
    if (Coin())
      dict.Set("aggregation_coordinator_identifier", "aws-cloud");
    return dict;
  }
};

template <typename Registration>
void ExpectRoundTrip(const base::Value::Dict& generated) {
  std::optional<std::string> text = base::WriteJson(generated);
  ASSERT_TRUE(text);
  auto first = Registration::Parse(*text);
  ASSERT_TRUE(first.has_value()) << first.error() << " " << *text;
  std::optional<std::string> written = base::WriteJson(first->ToJson());
  ASSERT_TRUE(written);
  auto second = Registration::Parse(*written);
  ASSERT_TRUE(second.has_value()) << second.error() << " " << *written;
  EXPECT_EQ(*first, *second) << *text;
  // The written form is a fixed point.
  EXPECT_EQ(base::WriteJson(second->ToJson()), written);
}

// A new generator for each seed makes every case independent of the ones before it, so a failure
// can be repeated from the traced seed alone.
TEST(RegistrationRoundTripTest, Source) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    Generator gen(seed);
    ExpectRoundTrip<SourceRegistration>(gen.Source());
  }
}

TEST(RegistrationRoundTripTest, Trigger) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    Generator gen(seed);
    ExpectRoundTrip<TriggerRegistration>(gen.Trigger());
  }
}

}  // namespace
}  // namespace attribution_rules
