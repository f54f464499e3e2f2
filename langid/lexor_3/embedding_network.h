/*
 * Declares a small feed-forward network that turns lists of weighted feature ids into one score
 * per output. A ModelParameterSource hands out matrices and their sizes by index, and
 * BuiltInLanguageModel answers those calls from the constants in ModelShape. EmbeddingScorer takes
 * a source at construction and keeps table and row views for later calls. Scoring first builds one
 * concatenated vector from the per-space lists, then runs it through the hidden and output layers;
 * both halves can also be called on their own. The caller keeps ownership of the source, which has
 * to outlive the scorer.
 */
#ifndef LANGID_LEXOR_3_EMBEDDING_NETWORK_H_
#define LANGID_LEXOR_3_EMBEDDING_NETWORK_H_

#include <cstdint>
#include <vector>

#include "langid/lexor_3/features.h"

namespace ostrel_lang_id {

// Where the network's tables come from. Matrices are row-major; embedding
// rows are 8-bit (stored byte minus 128, times the row's scale, a bfloat16)
// or float.
class ModelParameterSource {
 public:
  enum Quantization { kNone = 0, kUint8 = 1 };

  virtual ~ModelParameterSource();
  virtual int EmbeddingsSize() const = 0;
  virtual int EmbeddingNumRows(int i) const = 0;
  virtual int EmbeddingNumColumns(int i) const = 0;
  virtual const void* EmbeddingWeights(int i) const = 0;
  // A Quantization value as an int. It decides how the untyped pointer from EmbeddingWeights(i) is
  // to be read, so the two must agree for the same i.
  virtual int EmbeddingQuantization(int i) const = 0;
  // One bfloat16 per row, which is the upper half of a float's bits: 0x4000 shifted left by 16
  // gives 0x40000000, or 2.0f.
  virtual const uint16_t* EmbeddingScales(int i) const = 0;
  virtual int HiddenSize() const = 0;
  // Rows stand for the layer's inputs and columns for its outputs, so row i is what input i adds
  // to the outputs once scaled by its value.
  virtual int HiddenNumRows(int i) const = 0;
  virtual int HiddenNumColumns(int i) const = 0;
  virtual const float* HiddenWeights(int i) const = 0;
  virtual int HiddenBiasSize() const = 0;
  virtual int HiddenBiasNumRows(int i) const = 0;
  virtual int HiddenBiasNumColumns(int i) const = 0;
  virtual const float* HiddenBiasWeights(int i) const = 0;
  virtual int SoftmaxSize() const = 0;
  virtual int SoftmaxNumRows(int i) const = 0;
  virtual int SoftmaxNumColumns(int i) const = 0;
  virtual const float* SoftmaxWeights(int i) const = 0;
  virtual int SoftmaxBiasSize() const = 0;
  virtual int SoftmaxBiasNumRows(int i) const = 0;
  virtual int SoftmaxBiasNumColumns(int i) const = 0;
  virtual const float* SoftmaxBiasWeights(int i) const = 0;
  virtual int EmbeddingDimSize() const = 0;
  virtual int EmbeddingDim(int i) const = 0;
  virtual int EmbeddingNumFeaturesSize() const = 0;
  virtual int EmbeddingNumFeatures(int i) const = 0;
  virtual int DomainSizeSize() const = 0;
  virtual int DomainSize(int i) const = 0;
  // Where space i starts in the concatenated vector. With spaces of 2 and 1 columns the offsets
  // are 0 and 2; building a scorer on a source that answers 3 for the second is fatal.
  virtual int ConcatOffset(int i) const = 0;
  virtual int ConcatOffsetSize() const = 0;
  virtual bool HasConcatLayerSize() const = 0;
  virtual int ConcatLayerSize() const = 0;
  virtual bool HasIsPrecomputed() const = 0;
  virtual bool IsPrecomputed() const = 0;
};

// Layout of the built-in model file: per embedding space its weights then
// its row scales, then the hidden weights and bias, then the output weights
// and bias; all little-endian.
struct ModelShape {
  static constexpr int kNumSpaces = 6;
  // A feature id picks a row, so ids for space i have to be below kRows[i]: 999 is the last one
  // for the first space.
  static constexpr int kRows[kNumSpaces] = {1000, 5000, 12, 103, 5000, 100};
  // The widths add up to kConcatSize: 16 + 16 + 8 + 8 + 16 + 16 = 80. Changing one moves the
  // offsets of the spaces after it.
  static constexpr int kDims[kNumSpaces] = {16, 16, 8, 8, 16, 16};
  static constexpr int kConcatSize = 80;
  static constexpr int kHiddenSize = 208;
  static constexpr int kNumLanguages = 109;
  // The sum of the parts: 178520 weight bytes, 2 * 11215 = 22430 for the row scales, 4 * (80 * 208
  // + 208) = 67392 for the hidden layer and 4 * (208 * 109 + 109) = 91124 for the output layer.
  static constexpr int kFileBytes = 359466;
};

// The tables compiled into the library.
class BuiltInLanguageModel : public ModelParameterSource {
 public:
  BuiltInLanguageModel();
  int EmbeddingsSize() const override { return ModelShape::kNumSpaces; }
  int EmbeddingNumRows(int i) const override { return ModelShape::kRows[Space(i)]; }
  int EmbeddingNumColumns(int i) const override { return ModelShape::kDims[Space(i)]; }
  const void* EmbeddingWeights(int i) const override { return embedding_weights_[Space(i)]; }
  int EmbeddingQuantization(int) const override { return kUint8; }
  const uint16_t* EmbeddingScales(int i) const override { return embedding_scales_[Space(i)]; }
  int HiddenSize() const override { return 1; }
  // The layer index is ignored because there is a single hidden layer. Its 80 rows match the
  // concatenated vector, and its 208 columns match the bias and the rows of the output matrix.
  int HiddenNumRows(int) const override { return ModelShape::kConcatSize; }
  int HiddenNumColumns(int) const override { return ModelShape::kHiddenSize; }
  const float* HiddenWeights(int) const override { return hidden_weights_; }
  int HiddenBiasSize() const override { return 1; }
  int HiddenBiasNumRows(int) const override { return ModelShape::kHiddenSize; }
  int HiddenBiasNumColumns(int) const override { return 1; }
  const float* HiddenBiasWeights(int) const override { return hidden_bias_; }
  int SoftmaxSize() const override { return 1; }
  int SoftmaxNumRows(int) const override { return ModelShape::kHiddenSize; }
  int SoftmaxNumColumns(int) const override { return ModelShape::kNumLanguages; }
  const float* SoftmaxWeights(int) const override { return softmax_weights_; }
  int SoftmaxBiasSize() const override { return 1; }
  int SoftmaxBiasNumRows(int) const override { return ModelShape::kNumLanguages; }
  int SoftmaxBiasNumColumns(int) const override { return 1; }
  const float* SoftmaxBiasWeights(int) const override { return softmax_bias_; }
  int EmbeddingDimSize() const override { return ModelShape::kNumSpaces; }
  int EmbeddingDim(int i) const override { return ModelShape::kDims[Space(i)]; }
  int EmbeddingNumFeaturesSize() const override { return ModelShape::kNumSpaces; }
  int EmbeddingNumFeatures(int) const override { return 1; }
  int DomainSizeSize() const override { return ModelShape::kNumSpaces; }
  int DomainSize(int i) const override { return ModelShape::kRows[Space(i)]; }
  int ConcatOffset(int i) const override;
  int ConcatOffsetSize() const override { return ModelShape::kNumSpaces; }
  bool HasConcatLayerSize() const override { return true; }
  int ConcatLayerSize() const override { return ModelShape::kConcatSize; }
  bool HasIsPrecomputed() const override { return false; }
  bool IsPrecomputed() const override { return false; }

 private:
  // The inline accessors that index a per-space array pass their argument through here first.
  static int Space(int i);

  const uint8_t* embedding_weights_[ModelShape::kNumSpaces];
  const uint16_t* embedding_scales_[ModelShape::kNumSpaces];
  const float* hidden_weights_;
  const float* hidden_bias_;
  const float* softmax_weights_;
  const float* softmax_bias_;
};

// View of one space's embedding matrix. The data pointer is untyped because the elements are bytes
// or floats depending on quantization.
struct QuantizedEmbeddingTable {
  int rows = 0;
  int columns = 0;
  int quantization = 0;
  const void* data = nullptr;
  int bytes_per_row = 0;
  const uint16_t* scales = nullptr;
};

// Pointer and length without ownership: the floats have to stay in place for as long as the view
// is used.
struct FloatView {
  const float* data = nullptr;
  int size = 0;
};

// y = b + sum over i of x[i] * W[i]; with skip_non_positive, rows whose
// input is not positive are skipped (the previous layer's ReLU).
void AddWeightedRows(bool skip_non_positive, const std::vector<FloatView>& weights,
                     const FloatView& bias, const std::vector<float>& x, std::vector<float>* y);

// Embedding lookup and averaging, one ReLU hidden layer, linear output.
class EmbeddingScorer {
 public:
  // Checks the model; every violation is fatal.
  explicit EmbeddingScorer(const ModelParameterSource* source);

  // Takes one feature list per embedding space, in space order.
  void ComputeScores(const std::vector<FeatureValueList>& features,
                     std::vector<float>* scores) const;
  // An empty list leaves its space's part of concat at zero, and repeated ids add their weights.
  // An id at or past the table's row count is fatal.
  void ConcatenateEmbeddings(const std::vector<FeatureValueList>& features,
                             std::vector<float>* concat) const;
  // Expects the layout that ConcatenateEmbeddings produces, which is 80 floats for the built-in
  // shape.
  void ScoreFromConcatenation(const std::vector<float>& concat, std::vector<float>* scores) const;

 private:
  // Not owned.
  const ModelParameterSource* source_;
  std::vector<QuantizedEmbeddingTable> embeddings_;
  // The outer index is the hidden layer and the inner one the input, matching the list of rows
  // that AddWeightedRows takes.
  std::vector<std::vector<FloatView>> hidden_weights_;
  std::vector<FloatView> hidden_biases_;
  std::vector<FloatView> softmax_weights_;
  FloatView softmax_bias_;
};

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_EMBEDDING_NETWORK_H_
