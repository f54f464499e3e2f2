// Scores the language identifier on held-out text: one file per language
// (<code>.txt, one catalogue string a line) in a folder. Texts are cut into
// pieces of about 20, 140 and 700 bytes (at word ends) and the whole file;
// prints accuracy, macro-F1 and the precision of "reliable" per bucket and
// accuracy per language, as Markdown. With --sample FILE, also writes a few
// pieces per language and bucket ("bucket<TAB>code<TAB>text" lines).
//
// Usage: lexor3_eval MIN_BYTES MAX_BYTES HELDOUT_DIR [--sample FILE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "langid/lexor_3/language_identifier.h"
#include "langid/lexor_3/script_span.h"

namespace {

constexpr int kBuckets[] = {20, 140, 700, 0};  // 0: the whole text
constexpr int kPiecesPerLanguage = 200;
constexpr int kSamplePieces[] = {2, 2, 1, 0};

// Pieces of about `size` bytes: whole strings joined by spaces, the last
// one cut at a word end (or a character end) so that none passes `size`.
std::vector<std::string> Pieces(const std::vector<std::string>& lines, int size) {
  std::vector<std::string> pieces;
  std::string current;
  for (const std::string& line : lines) {
    current += (current.empty() ? "" : " ") + line;
    if (static_cast<int>(current.size()) < size) continue;
    std::string piece = current.substr(0, size);
    const size_t space = piece.rfind(' ');
    if (space != std::string::npos && space > static_cast<size_t>(size) / 2) piece.resize(space);
    piece.resize(ostrel_lang_id::ValidUtf8PrefixLength(piece.data(), static_cast<int>(piece.size())));
    pieces.push_back(piece);
    current.clear();
    if (static_cast<int>(pieces.size()) == kPiecesPerLanguage) break;
  }
  return pieces;
}

struct Counts {
  int total = 0, correct = 0, reliable = 0, reliable_correct = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: %s MIN_BYTES MAX_BYTES HELDOUT_DIR [--sample FILE]\n", argv[0]);
    return 2;
  }
  const ostrel_lang_id::NNetLanguageIdentifier identifier(std::atoi(argv[1]), std::atoi(argv[2]));
  std::map<std::string, std::vector<std::string>> texts;
  for (const auto& entry : std::filesystem::directory_iterator(argv[3])) {
    if (entry.path().extension() != ".txt") continue;
    const std::string code = entry.path().stem().string();
    if (ostrel_lang_id::GetLanguageIndex(code) < 0) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty()) texts[code].push_back(line);
    }
  }
  std::ofstream sample;
  if (argc == 6) sample.open(argv[5]);

  std::printf("Identifier limits %s..%s bytes; %zu languages.\n\n", argv[1], argv[2], texts.size());
  std::printf("| bucket | texts | accuracy | macro-F1 | reliable share | precision of reliable |\n");
  std::printf("|---|---|---|---|---|---|\n");
  std::map<std::string, std::map<int, double>> per_language;
  for (int b = 0; b < 4; ++b) {
    const int size = kBuckets[b];
    Counts all;
    std::map<std::string, int> tp, fp, fn;
    for (const auto& [code, lines] : texts) {
      std::vector<std::string> pieces;
      if (size == 0) {
        std::string whole;
        for (const auto& line : lines) whole += line + "\n";
        pieces.push_back(whole);
      } else {
        pieces = Pieces(lines, size);
      }
      Counts mine;
      for (size_t i = 0; i < pieces.size(); ++i) {
        const auto r = identifier.IdentifyLanguage(pieces[i]);
        const bool ok = r.language == code;
        ++mine.total;
        mine.correct += ok;
        if (r.reliable) {
          ++mine.reliable;
          mine.reliable_correct += ok;
        }
        if (ok) {
          ++tp[code];
        } else {
          ++fn[code];
          ++fp[r.language];
        }
        if (sample.is_open() && static_cast<int>(i) < kSamplePieces[b])
          sample << size << '\t' << code << '\t' << pieces[i] << '\n';
      }
      all.total += mine.total;
      all.correct += mine.correct;
      all.reliable += mine.reliable;
      all.reliable_correct += mine.reliable_correct;
      per_language[code][size] = mine.total ? 100.0 * mine.correct / mine.total : 0;
    }
    double f1_sum = 0;
    for (const auto& [code, lines] : texts) {
      const double p = tp[code] + fp[code] ? static_cast<double>(tp[code]) / (tp[code] + fp[code]) : 0;
      const double r = tp[code] + fn[code] ? static_cast<double>(tp[code]) / (tp[code] + fn[code]) : 0;
      f1_sum += p + r > 0 ? 2 * p * r / (p + r) : 0;
    }
    std::printf("| %s | %d | %.1f%% | %.3f | %.1f%% | %.1f%% |\n",
                size ? (std::to_string(size) + " B").c_str() : "whole", all.total,
                100.0 * all.correct / std::max(all.total, 1), f1_sum / std::max<size_t>(texts.size(), 1),
                100.0 * all.reliable / std::max(all.total, 1),
                100.0 * all.reliable_correct / std::max(all.reliable, 1));
  }
  std::printf("\n| language | 20 B | 140 B | 700 B | whole |\n|---|---|---|---|---|\n");
  for (const auto& [code, by_size] : per_language) {
    std::printf("| %s | %.0f%% | %.0f%% | %.0f%% | %.0f%% |\n", code.c_str(), by_size.at(20),
                by_size.at(140), by_size.at(700), by_size.at(0));
  }
  return 0;
}
