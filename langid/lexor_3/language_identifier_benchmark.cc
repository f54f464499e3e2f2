// Speed of the language identifier (default preset, CPU time, medians of
// five repetitions pinned to one processor on a shared machine, load 18 to
// 27 on 15 processors, so single runs vary by a third).
//
// Instructions per IdentifyLanguage call (callgrind, identifier (1, 1000),
// held-out pieces: 200 of 20 and of 140 bytes, 100 of 700; joined timing
// texts: 20 of 2,000, 41 of 10,000 of all languages, 18 of several scripts
// and 15 of English, French and German), before and after the preparation
// and the embedding sums were reworked (spans lowered as they are copied,
// validity and gaps looked up and taken sixteen bytes at a time, runs of
// two- and three-byte letters, the squeeze's bookkeeping, embedding rows
// eight outputs a register with AVX2, -O3), results byte-identical:
//
//   text                      before    after   change   preparation
//   20 B                      53.4 K    50.2 K    -6%
//   140 B                      150 K     134 K   -10%
//   700 B                      518 K     465 K   -10%
//   2,000 B                    768 K     688 K   -10%    132 -> 109 K
//   10,000 B, all languages   1.31 M    1.05 M   -20%   0.70 -> 0.50 M
//   10,000 B, several scripts 1.34 M    1.05 M   -21%   0.75 -> 0.52 M
//   10,000 B, en, fr, de      1.21 M    1.02 M   -15%   0.51 -> 0.39 M
//
// This file's IdentifyLanguage, the builds before and after in turn, three
// rounds, best round (microseconds, before / after): 10,000 B 150 / 97,
// 2,000 B 119 / 76; at 20 to 700 B the rounds differ by more than the
// builds.
//
// Beside the npm peers in one run (tools/lexor3/lexor3_eval, both builds,
// and run_peers.mjs over the same pieces: 300 held-out pieces per bucket
// of 20 to 700 bytes, the 400 and 363 timing texts of 2,000 and 10,000
// bytes; medians per bucket), three runs: eld's time over this
// identifier's at 10,000 bytes 1.23, 1.87 and 1.23 (the build before:
// 0.81, 1.34 and 0.91), from 20 to 2,000 bytes 1.9 to 4.9; the build
// before over this one at 10,000 bytes 1.52, 1.39 and 1.35.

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
