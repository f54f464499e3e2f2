// Reads lines "label<TAB>text" and writes, for each text that the
// identifier would classify, its label and its six feature lists, into a
// folder: labels.txt (one label a line), counts.i32 (per text, six 32-bit
// counts, one per embedding space), items<space>.bin (per value, a 32-bit
// id and a 32-bit float weight; 1 for values that are not weighted) and
// lengths.i32 (per text, the prepared text's length in bytes), all
// little-endian. Texts are prepared exactly as the identifier prepares them.
//
// Usage: lexor3_features MIN_BYTES MAX_BYTES OUT_DIR < samples
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "langid/lexor_3/language_identifier.h"

namespace {

template <typename T>
void Put(std::ofstream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof(value));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s MIN_BYTES MAX_BYTES OUT_DIR < samples\n", argv[0]);
    return 2;
  }
  const ostrel_lang_id::NNetLanguageIdentifier identifier(std::atoi(argv[1]), std::atoi(argv[2]));
  const std::string dir = argv[3];
  std::ofstream labels(dir + "/labels.txt");
  std::ofstream counts(dir + "/counts.i32", std::ios::binary);
  std::ofstream lengths(dir + "/lengths.i32", std::ios::binary);
  std::vector<std::ofstream> items;
  for (int s = 0; s < 6; ++s) items.emplace_back(dir + "/items" + std::to_string(s) + ".bin", std::ios::binary);
  if (!labels || !counts || !lengths) {
    std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return 1;
  }
  std::string line;
  std::string prepared;
  std::vector<ostrel_lang_id::FeatureValueList> features;
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    if (!identifier.PrepareText(line.substr(tab + 1), &prepared)) continue;
    identifier.ExtractFeatures(prepared, &features);
    if (features.size() != 6) return 1;
    labels << line.substr(0, tab) << '\n';
    Put<int32_t>(lengths, static_cast<int32_t>(prepared.size()));
    for (size_t s = 0; s < 6; ++s) {
      const auto& list = features[s];
      Put<int32_t>(counts, list.size());
      for (int i = 0; i < list.size(); ++i) {
        const int64_t value = list.value(i);
        if (list.kind(i)->is_continuous()) {
          Put<uint32_t>(items[s], ostrel_lang_id::WeightedFeatureValue::Id(value));
          Put<float>(items[s], ostrel_lang_id::WeightedFeatureValue::Weight(value));
        } else {
          Put<uint32_t>(items[s], static_cast<uint32_t>(value));
          Put<float>(items[s], 1.0f);
        }
      }
    }
  }
  return 0;
}
