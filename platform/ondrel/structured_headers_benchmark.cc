// Parse and serialize costs of typical structured header values, and the
// per-byte cost of parsing headers with many keys as their size grows.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <string>

#include "base/check.h"
#include "ondrel/structured_headers.h"

namespace {

namespace sh = ondrel::structured_headers;

// Holds a string item with a bare key, an integer, a decimal and a token as parameters. It must
// stay parseable: one benchmark below checks the result, the other dereferences it directly.
constexpr char kRegistrationItem[] =
    "\"https://reporter.example/.well-known/register-source?id=1234567\";"
    "debug-reporting;priority=-12;weight=0.125;tag=abc/def";

// Mixes a false boolean, an implied true, a member with a parameter, an inner list and a byte
// sequence, so one parse covers several value kinds.
constexpr char kDictionary[] =
    "a=?0, b, c;foo=bar, d=(1 2 3);q=0.5, e=:cHJldGVuZCB0aGlzIGlzIGJpbmFyeQ==:";

void BM_ParseItemWithParameters(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<sh::ParameterizedItem> item = sh::ParseItem(kRegistrationItem);
    CHECK(item.has_value());
    benchmark::DoNotOptimize(item);
  }
}
BENCHMARK(BM_ParseItemWithParameters);

void BM_SerializeItemWithParameters(benchmark::State& state) {
  // Parsing happens once, before the loop, so that only serialization is timed.
  const sh::ParameterizedItem item = *sh::ParseItem(kRegistrationItem);
  for (auto _ : state) {
    std::optional<std::string> text = sh::SerializeItem(item);
    CHECK(text.has_value());
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SerializeItemWithParameters);

void BM_ParseDictionary(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<sh::Dictionary> dict = sh::ParseDictionary(kDictionary);
    CHECK(dict.has_value());
    benchmark::DoNotOptimize(dict);
  }
}
BENCHMARK(BM_ParseDictionary);

// "k0=0;p, k1=1;p, ..." with distinct keys, at least `bytes` long.
std::string DictionaryWithManyKeys(size_t bytes) {
  std::string text;
  // The length is tested before each append, so the text can overshoot by part of an entry: for 10
  // bytes, "k0=0;p" has 6, the next entry makes 14 and the loop ends.
  for (size_t i = 0; text.size() < bytes; ++i) {
    if (i > 0)
      text += ", ";
    text += "k" + std::to_string(i) + "=" + std::to_string(i) + ";p";
  }
  return text;
}

// "tok;p0=0;p1=1;..." with distinct parameter keys, at least `bytes` long.
std::string ItemWithManyParameters(size_t bytes) {
  std::string text = "tok";
  for (size_t i = 0; text.size() < bytes; ++i)
    text += ";p" + std::to_string(i) + "=" + std::to_string(i);
  return text;
}

// Reports bytes per second and, as `per_byte`, seconds per input byte: flat
// across sizes when parsing is linear.
void SetPerByteCounters(benchmark::State& state, size_t bytes) {
  // Call this after the timing loop, because iterations() has no final count before then.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // The rate flag scales the byte count by iterations and divides by time; kInvert turns bytes per
  // second into seconds per byte.
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(bytes),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseDictionaryWithManyKeys(benchmark::State& state) {
  const std::string text = DictionaryWithManyKeys(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::optional<sh::Dictionary> dict = sh::ParseDictionary(text);
    CHECK(dict.has_value());
    benchmark::DoNotOptimize(dict);
  }
  // Passes the real text length, since the builder may exceed the requested range.
  SetPerByteCounters(state, text.size());
}
// Runs at 16 KiB, 64 KiB, 256 KiB and 1 MiB.
BENCHMARK(BM_ParseDictionaryWithManyKeys)->RangeMultiplier(4)->Range(16 << 10, 1 << 20);

void BM_ParseItemWithManyParameters(benchmark::State& state) {
  const std::string text = ItemWithManyParameters(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::optional<sh::ParameterizedItem> item = sh::ParseItem(text);
    CHECK(item.has_value());
    benchmark::DoNotOptimize(item);
  }
  SetPerByteCounters(state, text.size());
}
BENCHMARK(BM_ParseItemWithManyParameters)->RangeMultiplier(4)->Range(16 << 10, 1 << 20);

}  // namespace
