// Runs the language identifier on held-out pieces ("bucket<TAB>code<TAB>
// source<TAB>text" lines) and prints, per piece, "lexor3<TAB>bucket<TAB>code
// <TAB>source<TAB>answer<TAB>microseconds<TAB>reliable" (reliable: 1 or 0),
// the same lines as the npm peers' runner, for score_eval.py, followed by
// "<TAB>probability". The time is that of one IdentifyLanguage call, the
// median of a few repeats.
//
// Usage: lexor3_eval MIN_BYTES MAX_BYTES < pieces > answers
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "langid/lexor_3/language_identifier.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MIN_BYTES MAX_BYTES < pieces\n", argv[0]);
    return 2;
  }
  const ostrel_lang_id::NNetLanguageIdentifier identifier(std::atoi(argv[1]), std::atoi(argv[2]));
  std::string line;
  while (std::getline(std::cin, line)) {
    size_t tabs[3];
    size_t at = 0;
    bool ok = true;
    for (size_t& tab : tabs) {
      tab = line.find('\t', at);
      if (tab == std::string::npos) ok = false;
      at = tab + 1;
    }
    if (!ok) continue;
    const std::string text = line.substr(tabs[2] + 1);
    ostrel_lang_id::NNetLanguageIdentifier::Result result;
    double micros[5];
    for (double& m : micros) {
      const auto start = std::chrono::steady_clock::now();
      result = identifier.IdentifyLanguage(text);
      m = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::nth_element(micros, micros + 2, micros + 5);
    std::printf("lexor3\t%s\t%s\t%.2f\t%d\t%.6f\n", line.substr(0, tabs[2]).c_str(),
                result.language.c_str(), micros[2], result.reliable ? 1 : 0, result.probability);
  }
  return 0;
}
