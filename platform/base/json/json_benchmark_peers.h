#ifndef BASE_JSON_JSON_BENCHMARK_PEERS_H_
#define BASE_JSON_JSON_BENCHMARK_PEERS_H_

// What the JSON benchmarks ask of their peer parsers, so that every
// benchmark compares the reader with the same strictness. Benchmarks only.

#include <rapidjson/reader.h>

namespace base {

// RapidJSON's strict mode closest to JSONReader's defaults: UTF-8 is
// validated and doubles are correctly rounded. Comments, trailing commas,
// NaN/Infinity and trailing data stay errors, as they are without flags.
inline constexpr unsigned kRapidJSONStrictParseFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

}  // namespace base

#endif  // BASE_JSON_JSON_BENCHMARK_PEERS_H_
