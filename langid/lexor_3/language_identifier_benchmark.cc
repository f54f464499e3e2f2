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
