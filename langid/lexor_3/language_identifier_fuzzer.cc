#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "langid/lexor_3/language_identifier.h"
#include "langid/lexor_3/script_span.h"

namespace {

using ostrel_lang_id::NNetLanguageIdentifier;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool IsUndetermined(const NNetLanguageIdentifier::Result& r) {
  return r.language == ostrel_lang_id::kUndeterminedLanguage && r.probability == 0 &&
         !r.reliable && r.proportion == 0 && r.spans.empty();
}

// A language of the table, flagged by its probability alone.
bool IsAnswer(const NNetLanguageIdentifier::Result& r) {
  return ostrel_lang_id::GetLanguageIndex(r.language) >= 0 && r.probability >= 0 &&
         r.probability <= 1 &&
         r.reliable == ostrel_lang_id::IsReliableResult(r.language, r.probability);
}

void CheckWhole(const NNetLanguageIdentifier::Result& r) {
  Check(IsUndetermined(r) || (IsAnswer(r) && r.proportion == 1.0f && r.spans.empty()));
}

// n results: the languages found, most bytes first (equal shares by code),
// each once, with spans inside the input window, then undetermined ones.
void CheckTop(const std::vector<NNetLanguageIdentifier::Result>& results, int n, size_t size) {
  Check(static_cast<int>(results.size()) == n);
  const int window = static_cast<int>(std::min<size_t>(size, ostrel_lang_id::kMaxInputBytes));
  size_t found = 0;
  while (found < results.size() && !IsUndetermined(results[found])) ++found;
  float shares = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const NNetLanguageIdentifier::Result& r = results[i];
    if (i >= found) {
      Check(IsUndetermined(r));
      continue;
    }
    Check(IsAnswer(r) && r.proportion > 0 && r.proportion <= 1 && !r.spans.empty());
    for (const auto& span : r.spans)
      Check(span.begin >= 0 && span.begin <= span.end && span.end <= window);
    for (size_t j = 0; j < i; ++j) Check(results[j].language != r.language);
    if (i > 0) {
      const NNetLanguageIdentifier::Result& before = results[i - 1];
      Check(before.proportion > r.proportion ||
            (before.proportion == r.proportion && before.language < r.language));
    }
    shares += r.proportion;
  }
  // With room left in the list every language found is in it.
  if (found > 0 && static_cast<int>(found) < n) Check(shares > 0.999f && shares < 1.001f);
}

}  // namespace

// The identifier on arbitrary bytes, and the span scanner in HTML mode
// (references, tags, comments, script and style) over the same bytes. The
// first byte picks what runs: every identification scores the network
// once, and an input that ran all of them ran at a few hundred a second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  const std::string text(reinterpret_cast<const char*>(data), size);
  switch (mode % 3) {
    case 0: {
      static const NNetLanguageIdentifier page;
      CheckWhole(page.IdentifyLanguage(text));
      break;
    }
    case 1: {
      // With minimum 0 no text is too short: the whole text always gets a
      // language, while the top languages may find no span to identify.
      static const NNetLanguageIdentifier any_length(0, 1000);
      const NNetLanguageIdentifier::Result whole = any_length.IdentifyLanguage(text);
      Check(!IsUndetermined(whole));
      CheckWhole(whole);
      CheckTop(any_length.IdentifyTopLanguages(text, 2), 2, size);
      break;
    }
    default: {
      static const NNetLanguageIdentifier short_text(1, 1000);
      CheckTop(short_text.IdentifyTopLanguages(text, 3), 3, size);
      break;
    }
  }
  for (bool any_text : {false, true}) {
    ostrel_lang_id::ScriptSpanScanner scanner(text.data(), static_cast<int>(size),
                                              /*plain_text=*/false, any_text, false);
    ostrel_lang_id::ScriptSpan span;
    while (scanner.NextSpanLowered(&span)) {
      // Offsets are mapped for script spans only.
      Check(any_text || scanner.MapToInputOffset(span.text_bytes) <= static_cast<int>(size));
    }
  }
  return 0;
}
