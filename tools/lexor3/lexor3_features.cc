// Reads lines "label<TAB>text" and writes, for each text that the
// identifier would classify, "label" and its six feature lists
// ("id:weight" items separated by spaces), tab-separated. Texts are
// prepared exactly as the identifier prepares them.
//
// Usage: lexor3_features MIN_BYTES MAX_BYTES < samples > features
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "langid/lexor_3/language_identifier.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MIN_BYTES MAX_BYTES\n", argv[0]);
    return 2;
  }
  const ostrel_lang_id::NNetLanguageIdentifier identifier(std::atoi(argv[1]), std::atoi(argv[2]));
  std::string line;
  std::string prepared;
  std::vector<ostrel_lang_id::FeatureValueList> features;
  char number[32];
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    if (!identifier.PrepareText(line.substr(tab + 1), &prepared)) continue;
    identifier.ExtractFeatures(prepared, &features);
    std::string out = line.substr(0, tab);
    for (const auto& list : features) {
      out += '\t';
      for (int i = 0; i < list.size(); ++i) {
        if (i) out += ' ';
        const int64_t value = list.value(i);
        if (list.kind(i)->is_continuous()) {
          std::snprintf(number, sizeof(number), "%u:%.9g",
                        ostrel_lang_id::WeightedFeatureValue::Id(value),
                        static_cast<double>(ostrel_lang_id::WeightedFeatureValue::Weight(value)));
        } else {
          std::snprintf(number, sizeof(number), "%lld:1", static_cast<long long>(value));
        }
        out += number;
      }
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return 0;
}
