// Prints every output of IdentifyLanguage and IdentifyTopLanguages for the
// texts of a held-out sample file (bucket, code, text per line): each text
// as it is, with pseudo-random bytes mixed in, and wrapped in HTML, then
// long texts of many lines joined (several languages, past the 10,000-byte
// window). Floats are printed exactly, so that two builds' outputs can be
// compared byte for byte (scripts/lexor3/compare_results.sh).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "langid/lexor_3/language_identifier.h"

namespace {

using ostrel_lang_id::NNetLanguageIdentifier;

void PrintResult(const NNetLanguageIdentifier::Result& r) {
  std::printf(" %s %a %d %a", r.language.c_str(), r.probability, r.reliable ? 1 : 0,
              r.proportion);
  for (const auto& s : r.spans) std::printf(" [%d,%d,%a]", s.begin, s.end, s.probability);
}

void Dump(const std::vector<const NNetLanguageIdentifier*>& identifiers, const std::string& text) {
  for (const NNetLanguageIdentifier* id : identifiers) {
    PrintResult(id->IdentifyLanguage(text));
    std::printf(" |");
    for (const auto& r : id->IdentifyTopLanguages(text, 3)) PrintResult(r);
    std::printf(" ||");
  }
  std::printf("\n");
}

// Text with about one byte in `rate` replaced by a pseudo-random byte
// (NULs, stray continuation bytes and lead bytes included).
std::string MixBytes(std::string text, uint32_t* seed, int rate) {
  for (char& c : text) {
    *seed = *seed * 1103515245u + 12345u;
    if ((*seed >> 16) % rate == 0) c = static_cast<char>(*seed >> 24);
  }
  return text;
}

std::string WrapInHtml(const std::string& text) {
  return "<html><head><style>p { color: red }</style></head><body><p class=\"x\">" + text +
         " &amp; &eacute;&#233;&#x110; \xC3\x80\xC4\xB0 <b>" + text +
         "</b><br><!-- note --> &unknown; &lt;tag&gt;</p></body>";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s heldout_sample.tsv\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> texts;
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos) texts.push_back(line.substr(b + 1));
  }
  const NNetLanguageIdentifier page;
  const NNetLanguageIdentifier short_text(0, 1000);
  const NNetLanguageIdentifier tiny(0, 5);
  const std::vector<const NNetLanguageIdentifier*> identifiers = {&page, &short_text, &tiny};
  uint32_t seed = 7;
  for (const std::string& text : texts) {
    Dump(identifiers, text);
    Dump(identifiers, MixBytes(text, &seed, 17));
    Dump(identifiers, WrapInHtml(text));
  }
  // Long texts: consecutive lines joined until each size is passed.
  for (size_t bytes : {1500, 4000, 9990, 10010, 16000, 40000}) {
    for (size_t first = 0; first < texts.size(); first += 37) {
      std::string joined;
      for (size_t i = first; joined.size() < bytes; i = (i + 1) % texts.size())
        joined += texts[i] + (i % 5 == 0 ? "\n" : " ");
      Dump(identifiers, joined);
      Dump(identifiers, MixBytes(joined, &seed, 61));
      Dump(identifiers, WrapInHtml(joined));
    }
  }
  return 0;
}
