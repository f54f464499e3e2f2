/*
 * Checks the scorer against sums computed by plain loops or by hand. Small TestModel instances are
 * filled cell by cell, feature lists are built directly, and the resulting vectors are compared
 * with exact equality, so a changed order of float operations can fail a test. Other cases cover
 * fatal checks on ids and offsets and the dimensions of the built-in model.
 */
#include "langid/lexor_3/embedding_network.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "langid/lexor_3/testing/test_model.h"

namespace ostrel_lang_id {
namespace {

// Two spaces (4 rows x 2, 3 rows x 1) -> 2 hidden units -> 3 outputs.
class EmbeddingNetworkTest : public ::testing::Test {
 protected:
  // The concatenated vector has 2 + 1 = 3 entries: space 0 fills positions 0 and 1, space 1 fills
  // position 2.
  EmbeddingNetworkTest() : model_({4, 3}, {2, 1}, 2, 3) {}

  // Builds a new scorer per call, so cells set on model_ beforehand are in place when it is
  // constructed.
  std::vector<float> Concat(const std::vector<FeatureValueList>& lists) {
    EmbeddingScorer scorer(&model_);
    std::vector<float> c;
    scorer.ConcatenateEmbeddings(lists, &c);
    return c;
  }

  TestModel model_;
  // The word "continuous" in the name is what makes a kind's values carry a packed weight;
  // discrete_ lacks it, so its values are plain row ids.
  CountedFeatureKind continuous_{"continuous-a", 4};
  CountedFeatureKind discrete_{"b", 3};
};

// Position 0 gets 127 * 0.5 from row 1 and 2 * 2.0 * (0.25 + 0.25) from row 2, giving 65.5.
// Position 1 gets -128 * 0.5 = -64. Position 2 takes row 2 of the other space with weight 1.
TEST_F(EmbeddingNetworkTest, DequantizesAndSumsWeightedRows) {
  model_.embedding(0, 1, 0) = 255;  // +127
  model_.embedding(0, 1, 1) = 0;    // -128
  model_.embedding(0, 2, 0) = 130;  // +2
  model_.scale(0, 2) = 0x4000;      // 2.0
  model_.embedding(1, 2, 0) = 138;  // +10
  std::vector<FeatureValueList> lists(2);
  lists[0].Add(&continuous_, WeightedFeatureValue::Pack(1, 0.5f));
  lists[0].Add(&continuous_, WeightedFeatureValue::Pack(2, 0.25f));
  lists[0].Add(&continuous_, WeightedFeatureValue::Pack(2, 0.25f));  // same id: weights add
  lists[1].Add(&discrete_, 2);
  EXPECT_EQ(Concat(lists), (std::vector<float>{127 * 0.5f + 2 * 2.0f * 0.5f, -64.0f, 10.0f}));

  lists[0].Clear();  // An empty space stays zero.
  EXPECT_EQ(Concat(lists), (std::vector<float>{0, 0, 10.0f}));
}

// Rows of sixteen take registers of four or eight outputs; every output
// must be the sum of its terms one value after another.
TEST(EmbeddingRowsTest, SixteenColumnsSumAsOneValueAtATime) {
  TestModel model({50}, {16}, 2, 3);
  uint32_t seed = 11;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of a generator with a power-of-two modulus repeat quickly, so they are dropped.
    return seed >> 8;
  };
  for (int row = 0; row < 50; ++row) {
    // Patterns 0x3C00 to 0x43FF are positive finite bfloat16 values from 1/128 to 510, so the
    // terms differ widely in size and the order of addition matters.
    model.scale(0, row) = static_cast<uint16_t>(0x3C00 + next() % 0x0800);
    for (int k = 0; k < 16; ++k) model.embedding(0, row, k) = static_cast<uint8_t>(next());
  }
  CountedFeatureKind kind("continuous-a", 50);
  std::vector<FeatureValueList> lists(1);
  std::vector<float> want(16, 0.0f);
  // 300 draws from 50 rows are bound to repeat rows.
  for (int v = 0; v < 300; ++v) {
    const int row = static_cast<int>(next() % 50);
    const float weight = static_cast<float>(next() % 1000 + 1) / 997.0f;
    lists[0].Add(&kind, WeightedFeatureValue::Pack(row, weight));
    // Weight and scale are multiplied first, then applied to the 16 columns. Grouping the factors
    // differently could round differently and break the exact comparison.
    const float multiplier =
        weight * std::bit_cast<float>(static_cast<uint32_t>(model.scale(0, row)) << 16);
    for (int k = 0; k < 16; ++k)
      want[k] += (static_cast<float>(model.embedding(0, row, k)) - 128.0f) * multiplier;
  }
  EmbeddingScorer scorer(&model);
  std::vector<float> got;
  scorer.ConcatenateEmbeddings(lists, &got);
  EXPECT_EQ(got, want);
}

// Layers of any width take blocks of registers and a masked last one;
// every output must be its bias plus its terms one input after another.
TEST(WeightedRowsTest, EveryWidthSumsAsOneInputAtATime) {
  uint32_t seed = 5;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // 23 bits centred on zero and divided give values of about -530 to 530, so both signs occur
    // among the inputs.
    return static_cast<float>(static_cast<int>(seed >> 9) - (1 << 22)) / 7919.0f;
  };
  // 8, 104, 112 and 208 are multiples of eight; the others leave a remainder, such as 109 = 13 * 8
  // + 5.
  for (const int width : {1, 5, 8, 9, 13, 104, 109, 112, 208, 215}) {
    for (const bool skip : {false, true}) {
      const int inputs = 37;
      // The last row ends the allocation, so that a read past it shows
      // under the address sanitizer.
      std::vector<float> matrix(static_cast<size_t>(inputs * width));
      for (float& w : matrix) w = next();
      std::vector<FloatView> rows;
      // The views point into matrix, which must not be resized from here on.
      for (int i = 0; i < inputs; ++i) rows.push_back({matrix.data() + i * width, width});
      std::vector<float> bias(static_cast<size_t>(width));
      for (float& b : bias) b = next();
      std::vector<float> x(static_cast<size_t>(inputs));
      for (float& v : x) v = next();
      std::vector<float> want = bias;
      for (int i = 0; i < inputs; ++i) {
        // Written as a negated comparison so that zero is skipped along with negative inputs.
        if (skip && !(x[i] > 0)) continue;
        for (int j = 0; j < width; ++j) want[j] += x[i] * rows[i].data[j];
      }
      std::vector<float> got;
      AddWeightedRows(skip, rows, {bias.data(), width}, x, &got);
      EXPECT_EQ(got, want) << width << " " << skip;
    }
  }
}

// Unit 0 is 3 and unit 1 is -3 + 3 = 0. Output 0 is then 3 * 2 = 6, output 1 gets nothing despite
// its weight of 100, and output 2 is its bias alone.
TEST_F(EmbeddingNetworkTest, OutputSkipsHiddenUnitsThatAreNotPositive) {
  model_.embedding(1, 1, 0) = 131;  // concat[2] = 3
  model_.hidden_weight(2, 0) = 1.0f;
  model_.hidden_weight(2, 1) = -1.0f;  // unit 1 = -3 + bias
  model_.hidden_bias(1) = 3.0f;        // unit 1 = 0: skipped too
  model_.softmax_weight(0, 0) = 2.0f;
  model_.softmax_weight(1, 1) = 100.0f;
  model_.softmax_bias(2) = 0.5f;
  EmbeddingScorer scorer(&model_);
  std::vector<FeatureValueList> lists(2);
  lists[1].Add(&discrete_, 1);
  std::vector<float> scores;
  scorer.ComputeScores(lists, &scores);
  EXPECT_EQ(scores, (std::vector<float>{6.0f, 0.0f, 0.5f}));
}

TEST_F(EmbeddingNetworkTest, IdOutsideTheTableIsFatal) {
  std::vector<FeatureValueList> lists(2);
  // The table has rows 0 to 2, so 3 is the first id out of range.
  lists[1].Add(&discrete_, 3);
  EXPECT_DEATH(Concat(lists), "");
  EXPECT_DEATH(
      {
        struct WrongOffset : TestModel {
          using TestModel::TestModel;
          // Space 0 is two columns wide, so space 1 belongs at 2; an offset of 3 must stop the
          // constructor.
          int ConcatOffset(int i) const override { return i == 1 ? 3 : 0; }
        } wrong({4, 3}, {2, 1}, 2, 3);
        EmbeddingScorer scorer(&wrong);
      },
      "");
}

TEST(BuiltInLanguageModelTest, HasTheIdentifierShape) {
  BuiltInLanguageModel model;
  const int rows[] = {1000, 5000, 12, 103, 5000, 100};
  // Running sums of the widths 16, 16, 8, 8 and 16; the last space adds 16 more and ends at 80.
  const int offsets[] = {0, 16, 32, 40, 48, 64};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(model.EmbeddingNumRows(i), rows[i]);
    EXPECT_EQ(model.DomainSize(i), rows[i]);
    EXPECT_EQ(model.ConcatOffset(i), offsets[i]);
  }
  EXPECT_EQ(model.ConcatLayerSize(), 80);
  EmbeddingScorer scorer(&model);  // passes the model checks
}

}  // namespace
}  // namespace ostrel_lang_id
