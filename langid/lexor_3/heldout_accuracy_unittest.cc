#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "langid/lexor_3/language_identifier.h"

namespace ostrel_lang_id {
namespace {

// The built-in model on a committed sample of the held-out evaluation
// (packages whose text is not in training), per length bucket. The floors
// sit a little below what the sample measured.
TEST(HeldOutAccuracyTest, BuiltInModelPerLengthBucket) {
  std::ifstream in(std::string(LEXOR3_TEST_DATA_DIR) + "/heldout_sample.tsv");
  ASSERT_TRUE(in);
  const NNetLanguageIdentifier identifier(1, 1000);
  std::map<int, std::pair<int, int>> counts;  // bucket -> (correct, total)
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = line.find('\t', a + 1);
    ASSERT_NE(b, std::string::npos);
    const int bucket = std::stoi(line.substr(0, a));
    const std::string code = line.substr(a + 1, b - a - 1);
    auto& [correct, total] = counts[bucket];
    correct += identifier.IdentifyLanguage(line.substr(b + 1)).language == code;
    ++total;
  }
  const std::map<int, double> floors = {{20, 0.65}, {40, 0.77}, {140, 0.90}, {700, 0.92}};
  for (const auto& [bucket, floor] : floors) {
    const auto& [correct, total] = counts[bucket];
    ASSERT_GT(total, 0);
    const double accuracy = static_cast<double>(correct) / total;
    EXPECT_GE(accuracy, floor) << bucket << " bytes: " << correct << " of " << total;
    std::printf("%d bytes: %.3f (%d of %d)\n", bucket, accuracy, correct, total);
  }
}

}  // namespace
}  // namespace ostrel_lang_id
