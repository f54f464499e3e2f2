/*
 * Builds small in-memory models for tests behind the ModelParameterSource interface. The
 * constructor fixes the shapes and allocates the tables, tests then change single entries through
 * the reference-returning setters, and the overrides expose the same storage to the code under
 * test. Tables are flat and row by row, so the setters and the reported row and column counts must
 * agree on the layout. ScriptVoteModel uses the setters to wire a model whose answer is easy to
 * predict.
 */
#ifndef LANGID_LEXOR_3_TESTING_TEST_MODEL_H_
#define LANGID_LEXOR_3_TESTING_TEST_MODEL_H_

#include <cstdint>
#include <vector>

#include "langid/lexor_3/embedding_network.h"
#include "langid/lexor_3/language_identifier.h"

namespace ostrel_lang_id {

// A hand-made parameter source: 8-bit embeddings (all bytes 128 until set),
// one hidden layer, an output layer, all zero until set.
class TestModel : public ModelParameterSource {
 public:
  // rows and dims describe the same spaces and must have equal length, since dims is indexed by
  // the position in rows.
  TestModel(std::vector<int> rows, std::vector<int> dims, int hidden, int outputs)
      : rows_(rows), dims_(dims), hidden_(hidden), outputs_(outputs) {
    for (size_t i = 0; i < rows.size(); ++i) {
      weights_.emplace_back(static_cast<size_t>(rows[i]) * dims[i], 128);
      scales_.emplace_back(rows[i], 0x3F80);  // 1.0
      concat_ += dims[i];
    }
    // concat_ must be complete before this point: it is the number of rows of the hidden weights,
    // one for each concatenated input value.
    hidden_weights_.assign(static_cast<size_t>(concat_) * hidden, 0.0f);
    hidden_bias_.assign(hidden, 0.0f);
    softmax_weights_.assign(static_cast<size_t>(hidden) * outputs, 0.0f);
    softmax_bias_.assign(outputs, 0.0f);
  }

  // The identifier's shape: 6 spaces, 80 -> `hidden` -> 109.
  static TestModel IdentifierShape(int hidden) {
    return TestModel({1000, 5000, 12, 103, 5000, 100}, {16, 16, 8, 8, 16, 16}, hidden, 109);
  }

  // Indices are not checked. In the identifier's shape, space 3 is 8 wide, so row 2, column 1 is
  // entry 2 * 8 + 1 = 17.
  uint8_t& embedding(int space, int row, int column) {
    return weights_[space][static_cast<size_t>(row) * dims_[space] + column];
  }
  uint16_t& scale(int space, int row) { return scales_[space][row]; }
  // One row for each input and one column for each unit, matching HiddenNumRows and
  // HiddenNumColumns.
  float& hidden_weight(int input, int unit) {
    return hidden_weights_[static_cast<size_t>(input) * hidden_ + unit];
  }
  float& hidden_bias(int unit) { return hidden_bias_[unit]; }
  float& softmax_weight(int unit, int output) {
    return softmax_weights_[static_cast<size_t>(unit) * outputs_ + output];
  }
  float& softmax_bias(int output) { return softmax_bias_[output]; }
  // Sums the widths of the spaces before this one. In the identifier's shape, space 3 starts at 16
  // + 16 + 8 = 40.
  int concat_offset(int space) const {
    int offset = 0;
    for (int i = 0; i < space; ++i) offset += dims_[i];
    return offset;
  }

  int EmbeddingsSize() const override { return static_cast<int>(rows_.size()); }
  int EmbeddingNumRows(int i) const override { return rows_[i]; }
  int EmbeddingNumColumns(int i) const override { return dims_[i]; }
  // The vectors are not resized after construction, so this pointer stays valid while the model
  // lives, and later setter calls show through it.
  const void* EmbeddingWeights(int i) const override { return weights_[i].data(); }
  int EmbeddingQuantization(int) const override { return kUint8; }
  const uint16_t* EmbeddingScales(int i) const override { return scales_[i].data(); }
  // There is a single hidden layer, so the overrides below ignore their layer index.
  int HiddenSize() const override { return 1; }
  int HiddenNumRows(int) const override { return concat_; }
  int HiddenNumColumns(int) const override { return hidden_; }
  const float* HiddenWeights(int) const override { return hidden_weights_.data(); }
  int HiddenBiasSize() const override { return 1; }
  // The bias is a column: one row for each unit and a single column.
  int HiddenBiasNumRows(int) const override { return hidden_; }
  int HiddenBiasNumColumns(int) const override { return 1; }
  const float* HiddenBiasWeights(int) const override { return hidden_bias_.data(); }
  int SoftmaxSize() const override { return 1; }
  int SoftmaxNumRows(int) const override { return hidden_; }
  int SoftmaxNumColumns(int) const override { return outputs_; }
  const float* SoftmaxWeights(int) const override { return softmax_weights_.data(); }
  int SoftmaxBiasSize() const override { return 1; }
  int SoftmaxBiasNumRows(int) const override { return outputs_; }
  int SoftmaxBiasNumColumns(int) const override { return 1; }
  const float* SoftmaxBiasWeights(int) const override { return softmax_bias_.data(); }
  int EmbeddingDimSize() const override { return static_cast<int>(dims_.size()); }
  int EmbeddingDim(int i) const override { return dims_[i]; }
  int EmbeddingNumFeaturesSize() const override { return static_cast<int>(dims_.size()); }
  // With one feature in each space, a space fills exactly dims_[i] concatenated values, which is
  // what concat_offset relies on.
  int EmbeddingNumFeatures(int) const override { return 1; }
  int DomainSizeSize() const override { return static_cast<int>(rows_.size()); }
  int DomainSize(int i) const override { return rows_[i]; }
  int ConcatOffset(int i) const override { return concat_offset(i); }
  int ConcatOffsetSize() const override { return static_cast<int>(dims_.size()); }
  bool HasConcatLayerSize() const override { return true; }
  int ConcatLayerSize() const override { return concat_; }
  bool HasIsPrecomputed() const override { return false; }
  bool IsPrecomputed() const override { return false; }

 private:
  std::vector<int> rows_;
  std::vector<int> dims_;
  int hidden_;
  int outputs_;
  int concat_ = 0;
  // One flat table for each space, holding rows_[i] * dims_[i] bytes.
  std::vector<std::vector<uint8_t>> weights_;
  // One scale for each row of a space, shared by its columns.
  std::vector<std::vector<uint16_t>> scales_;
  std::vector<float> hidden_weights_;
  std::vector<float> hidden_bias_;
  std::vector<float> softmax_weights_;
  std::vector<float> softmax_bias_;
};

// A model that names a text by the script of its first span: each listed
// script value (row of the script space) lights one hidden unit, which
// votes for its language with the given strength.
inline TestModel ScriptVoteModel(const std::vector<std::pair<int, const char*>>& votes,
                                 float strength) {
  // One hidden unit is made for each vote. The unit number also serves as a column of space 3,
  // which is 8 wide, so at most 8 votes fit.
  TestModel model = TestModel::IdentifierShape(static_cast<int>(votes.size()));
  const int offset = model.concat_offset(3);
  for (size_t unit = 0; unit < votes.size(); ++unit) {
    // One step above the 128 of the untouched entries, so this row differs from the others in this
    // column only.
    model.embedding(3, votes[unit].first, static_cast<int>(unit)) = 129;
    // Connects that column to its own unit alone. For the second of two votes, input 41 feeds unit
    // 1, which is entry 41 * 2 + 1 = 83.
    model.hidden_weight(offset + static_cast<int>(unit), static_cast<int>(unit)) = 1.0f;
    model.softmax_weight(static_cast<int>(unit), GetLanguageIndex(votes[unit].second)) = strength;
  }
  return model;
}

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_TESTING_TEST_MODEL_H_
