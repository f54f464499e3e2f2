// Parsing and writing maximal registrations (every list and map at its
// limit, every string at 25 bytes) beside a strict RapidJSON parse of the
// same bytes.
#include <stddef.h>

#include <string>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "base/check.h"
#include "base/json/json_benchmark_peers.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "components/attribution_rules/source_registration.h"
#include "components/attribution_rules/trigger_registration.h"

namespace attribution_rules {
namespace {

// Pads with 'x' to exactly 25 bytes, the longest key id allowed. For the indexes used here, 0 to
// 49, the number is never cut off, and the ids stay distinct: index 1 continues with 'x' where
// index 10 continues with '0'.
std::string Id(size_t i) {
  std::string s = "key-" + std::to_string(i);
  s.resize(25, 'x');
  return s;
}

// 50 keys with 50 values each, so one call adds 2,500 list strings to the registration. Keys and
// values use the same ids, which does no harm since uniqueness matters among the keys of one
// dictionary.
base::Value::Dict MaxFilters() {
  base::Value::Dict dict;
  for (size_t i = 0; i < 50; ++i) {
    base::Value::List list;
    for (size_t j = 0; j < 50; ++j)
      list.Append(Id(j));
    dict.Set(Id(i), std::move(list));
  }
  return dict;
}

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid and later benchmarks reuse the text. The callers fetch it before their timed loop, which
// keeps the building out of the measurement.
const std::string& MaxSourceJson() {
  static const std::string* const kJson = [] {
    base::Value::Dict dict;
    dict.Set("destination", "https://destination.example.test");
    dict.Set("source_event_id", "18446744073709551615");
    dict.Set("priority", "-9223372036854775808");
    dict.Set("expiry", "2592000");
    dict.Set("event_report_window", "86400");
    dict.Set("aggregatable_report_window", "86400");
    dict.Set("debug_key", "123456789");
    dict.Set("debug_reporting", true);
    dict.Set("filter_data", MaxFilters());
    base::Value::Dict keys;
    for (size_t i = 0; i < 50; ++i)
      keys.Set(Id(i), "0xffffffffffffffffffffffffffffffff");
    dict.Set("aggregation_keys", std::move(keys));
    return new std::string(*base::WriteJson(dict));
  }();
  return *kJson;
}

// Kept in the same way as the source text, but much larger: the filters appear twice at the top
// and once in each of the 10 event entries, 12 times 2,500 or 30,000 list strings in all.
const std::string& MaxTriggerJson() {
  static const std::string* const kJson = [] {
    base::Value::Dict dict;
    dict.Set("filters", MaxFilters());
    dict.Set("not_filters", MaxFilters());
    base::Value::List events;
    for (size_t i = 0; i < 10; ++i) {
      events.Append(base::Value::Dict()
                        .Set("trigger_data", "18446744073709551615")
                        .Set("priority", "-1")
                        .Set("deduplication_key", "42")
                        .Set("filters", MaxFilters()));
    }
    dict.Set("event_trigger_data", std::move(events));
    base::Value::List aggregatable;
    // 50 entries with 50 source keys each add another 2,500 ids.
    for (size_t i = 0; i < 50; ++i) {
      base::Value::List source_keys;
      for (size_t j = 0; j < 50; ++j)
        source_keys.Append(Id(j));
      aggregatable.Append(base::Value::Dict()
                              .Set("key_piece", "0xffffffffffffffffffffffffffffffff")
                              .Set("source_keys", std::move(source_keys)));
    }
    dict.Set("aggregatable_trigger_data", std::move(aggregatable));
    // These values are JSON integers, unlike the 64-bit fields above, which travel as strings.
    base::Value::Dict values;
    for (size_t i = 0; i < 50; ++i)
      values.Set(Id(i), 65536);
    dict.Set("aggregatable_values", std::move(values));
    dict.Set("debug_key", "1");
    dict.Set("aggregatable_deduplication_key", "2");
    dict.Set("aggregation_coordinator_identifier", "aws-cloud");
    return new std::string(*base::WriteJson(dict));
  }();
  return *kJson;
}

// Takes a function returning the text, so that one body serves both registration types.
template <typename Registration>
void BM_Parse(benchmark::State& state, const std::string& (*json)()) {
  const std::string& text = json();
  for (auto _ : state) {
    auto result = Registration::Parse(text);
    // Rejected text would return early and look fast. The check stops the run instead, for
    // instance when a limit is lowered but the generators above aren't.
    CHECK(result.has_value());
    benchmark::DoNotOptimize(result);
  }
  // Iterations times input length lets the library report bytes per second, comparable between the
  // parsers because they read the same text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Parses once before the loop, so the timing covers building the dictionary with ToJson and
// writing it out, not reading.
template <typename Registration>
void BM_ToJsonAndWrite(benchmark::State& state, const std::string& (*json)()) {
  const std::string& text = json();
  auto registration = Registration::Parse(text);
  CHECK(registration.has_value());
  for (auto _ : state) {
    std::optional<std::string> out = base::WriteJson(registration->ToJson());
    benchmark::DoNotOptimize(out);
  }
  // Counts the length of the input text, not of the text written, so the rate has the same base as
  // the parse benchmarks.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The document is created inside the loop, so its allocation and destruction are timed, as they
// are for the result in BM_Parse.
void BM_RapidJsonParse(benchmark::State& state, const std::string& (*json)()) {
  const std::string& text = json();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse<base::kRapidJSONStrictParseFlags>(text.data(), text.size());
    CHECK(!doc.HasParseError());
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The wrappers from here on bind a registration type and its text, giving BENCHMARK a plain
// function that takes just the state and a readable name for the report.
void BM_SourceParse(benchmark::State& state) {
  BM_Parse<SourceRegistration>(state, &MaxSourceJson);
}
void BM_SourceToJsonAndWrite(benchmark::State& state) {
  BM_ToJsonAndWrite<SourceRegistration>(state, &MaxSourceJson);
}
void BM_SourceRapidJsonParse(benchmark::State& state) {
  BM_RapidJsonParse(state, &MaxSourceJson);
}
void BM_TriggerParse(benchmark::State& state) {
  BM_Parse<TriggerRegistration>(state, &MaxTriggerJson);
}
void BM_TriggerToJsonAndWrite(benchmark::State& state) {
  BM_ToJsonAndWrite<TriggerRegistration>(state, &MaxTriggerJson);
}
void BM_TriggerRapidJsonParse(benchmark::State& state) {
  BM_RapidJsonParse(state, &MaxTriggerJson);
}

// Registered by registration type, so the RapidJSON figure is reported next to the figures for the
// same text.
BENCHMARK(BM_SourceParse);
BENCHMARK(BM_SourceToJsonAndWrite);
BENCHMARK(BM_SourceRapidJsonParse);
BENCHMARK(BM_TriggerParse);
BENCHMARK(BM_TriggerToJsonAndWrite);
BENCHMARK(BM_TriggerRapidJsonParse);

}  // namespace
}  // namespace attribution_rules
