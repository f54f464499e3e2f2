#include <cstddef>
#include <cstdint>
#include <string>

#include "langid/lexor_3/language_identifier.h"
#include "langid/lexor_3/script_span.h"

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
      static const ostrel_lang_id::NNetLanguageIdentifier page;
      page.IdentifyLanguage(text);
      break;
    }
    case 1: {
      // With minimum 0 a text without letters gives no language from either
      // call.
      static const ostrel_lang_id::NNetLanguageIdentifier any_length(0, 1000);
      if (any_length.IdentifyTopLanguages(text, 1)[0].language == "und") {
        const auto whole = any_length.IdentifyLanguage(text);
        if (whole.language != "und" || whole.reliable)
          __builtin_trap();
      }
      break;
    }
    default: {
      static const ostrel_lang_id::NNetLanguageIdentifier short_text(1, 1000);
      for (const auto& result : short_text.IdentifyTopLanguages(text, 3)) {
        for (const auto& span : result.spans) {
          if (span.begin < 0 || span.end < span.begin || span.end > static_cast<int>(size))
            __builtin_trap();
        }
      }
      break;
    }
  }
  for (bool any_text : {false, true}) {
    ostrel_lang_id::ScriptSpanScanner scanner(text.data(), static_cast<int>(size),
                                              /*plain_text=*/false, any_text, false);
    ostrel_lang_id::ScriptSpan span;
    while (scanner.NextSpanLowered(&span)) {
      // Offsets are mapped for script spans only.
      if (!any_text && scanner.MapToInputOffset(span.text_bytes) > static_cast<int>(size))
        __builtin_trap();
    }
  }
  return 0;
}
