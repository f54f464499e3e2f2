// Parse and serialize costs of typical structured header values.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "base/check.h"
#include "ondrel/structured_headers.h"

namespace {

namespace sh = ondrel::structured_headers;

constexpr char kRegistrationItem[] =
    "\"https://reporter.example/.well-known/register-source?id=1234567\";"
    "debug-reporting;priority=-12;weight=0.125;tag=abc/def";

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

}  // namespace
