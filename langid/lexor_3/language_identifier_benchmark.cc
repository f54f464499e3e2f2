// Speed of the language identifier (default preset, CPU time, medians of
// five repetitions pinned to one processor on a shared machine, load 23 to
// 45 on 15 processors, so single runs vary by a tenth or more).
//
// Instructions per IdentifyLanguage call (callgrind, identifier (1, 1000),
// 300 held-out pieces of each of 20, 140 and 700 bytes, the timing texts
// of joined 700-byte pieces: 391 of 2,000 and 357 of 10,000 bytes), before
// and after the n-gram functions shared one sort of the text's character
// windows by character rank and the layers took thirteen registers of
// columns at a time, prefetching the rows ahead, results byte-identical:
//
//   text       before    after   change
//   20 B       43.8 K   33.9 K     -23%
//   140 B       113 K   74.9 K     -34%
//   700 B       395 K    231 K     -42%
//   2,000 B     639 K    386 K     -40%
//   10,000 B   1.04 M   0.79 M     -24%
//
// This file's benchmarks, the builds before and after in turn, three runs
// each, medians (microseconds, before / after; load 37 to 43):
// IdentifyLanguage 20 B 5.8 / 4.1, 140 B 15.3 / 8.3, 700 B 51.9 / 22.9,
// 2,000 B 68.7 / 33.0, 10,000 B 85.9 / 53.7; IdentifyPreparedText
// 10,000 B 55.3 / 25.4.
//
// Beside the npm peers in one session (tools/lexor3/lexor3_eval, both
// builds, and run_peers.mjs over the same pieces, seven rounds, medians
// per bucket): franc's time over this identifier's 23.0 at 20 bytes (22.2
// to 25.1 over the rounds) and 39 to 144 at 40 to 10,000 bytes; eld's
// 1.89 at 10,000 bytes (1.69 to 2.17) and 2.03 to 6.00 below.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "langid/lexor_3/language_identifier.h"

namespace {

// Prose of the held-out sample, joined, cut to the benchmark's size.
std::string Text(size_t bytes) {
  static const std::string* all = [] {
    auto* text = new std::string;
    std::ifstream in(LEXOR3_TEST_DATA_DIR "/heldout_sample.tsv");
    std::string line;
    while (std::getline(in, line) && text->size() < 20000) {
      if (line.rfind("700\ten\t", 0) == 0 || line.rfind("700\tfr\t", 0) == 0 ||
          line.rfind("700\tde\t", 0) == 0)
        *text += line.substr(line.find('\t', 4) + 1) + " ";
    }
    while (text->size() < 20000) *text += *text;
    return text;
  }();
  return all->substr(0, bytes);
}

void BM_IdentifyLanguage(benchmark::State& state) {
  const ostrel_lang_id::NNetLanguageIdentifier identifier(1, 1000);
  const std::string text = Text(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(identifier.IdentifyLanguage(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IdentifyLanguage)->Arg(20)->Arg(140)->Arg(700)->Arg(2000)->Arg(10000);

// The two halves of IdentifyLanguage: the text's preparation (cleaning,
// script spans, lower-casing, squeezing, snippets) and the features and
// network on the prepared sample.
void BM_PrepareText(benchmark::State& state) {
  const ostrel_lang_id::NNetLanguageIdentifier identifier(1, 1000);
  const std::string text = Text(static_cast<size_t>(state.range(0)));
  std::string prepared;
  for (auto _ : state) benchmark::DoNotOptimize(identifier.PrepareText(text, &prepared));
}
BENCHMARK(BM_PrepareText)->Arg(2000)->Arg(10000);

void BM_IdentifyPreparedText(benchmark::State& state) {
  const ostrel_lang_id::NNetLanguageIdentifier identifier(1, 1000);
  std::string prepared;
  identifier.PrepareText(Text(static_cast<size_t>(state.range(0))), &prepared);
  for (auto _ : state) benchmark::DoNotOptimize(identifier.IdentifyPreparedText(prepared));
}
BENCHMARK(BM_IdentifyPreparedText)->Arg(10000);

void BM_IdentifyTopLanguages(benchmark::State& state) {
  const ostrel_lang_id::NNetLanguageIdentifier identifier(1, 1000);
  const std::string text = Text(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(identifier.IdentifyTopLanguages(text, 3));
}
BENCHMARK(BM_IdentifyTopLanguages)->Arg(140)->Arg(10000);

}  // namespace
