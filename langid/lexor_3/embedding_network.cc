#include "langid/lexor_3/embedding_network.h"

#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "langid/lexor_3/check.h"
#include "langid/lexor_3/model_data.h"

namespace ostrel_lang_id {

ModelParameterSource::~ModelParameterSource() = default;

BuiltInLanguageModel::BuiltInLanguageModel()
    : embedding_weights_{kModelEmbedding0, kModelEmbedding1, kModelEmbedding2,
                         kModelEmbedding3, kModelEmbedding4, kModelEmbedding5},
      embedding_scales_{kModelScales0, kModelScales1, kModelScales2,
                        kModelScales3, kModelScales4, kModelScales5},
      hidden_weights_(kModelHiddenWeights),
      hidden_bias_(kModelHiddenBias),
      softmax_weights_(kModelSoftmaxWeights),
      softmax_bias_(kModelSoftmaxBias) {}

int BuiltInLanguageModel::Space(int i) {
  LEXOR_CHECK(i >= 0 && i < ModelShape::kNumSpaces);
  return i;
}

int BuiltInLanguageModel::ConcatOffset(int i) const {
  int offset = 0;
  for (int k = 0; k < Space(i); ++k) offset += ModelShape::kDims[k];
  return offset;
}

namespace {

std::vector<FloatView> RowViews(const float* data, int rows, int columns) {
  std::vector<FloatView> views(rows);
  for (int r = 0; r < rows; ++r) views[r] = {data + static_cast<size_t>(r) * columns, columns};
  return views;
}

using Float4 = float __attribute__((vector_size(16)));
using Byte4 = uint8_t __attribute__((vector_size(4)));

Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof(v)); }

Float4 Broadcast(float s) { return Float4{s, s, s, s}; }

// out[k] += (row[k] - 128) * multiplier for k < n, sixteen or four at a
// time: every element takes the same operations in the same order as one
// at a time (the centred byte is exact as a float).
void AddDequantizedRow(float* __restrict out, const uint8_t* __restrict row, float multiplier,
                       int n) {
  int k = 0;
#if defined(__SSE2__)
  const __m128 mv = _mm_set1_ps(multiplier);
  const __m128 bias = _mm_set1_ps(128.0f);
  const __m128i zero = _mm_setzero_si128();
  auto add4 = [&](int at, __m128i words) {
    const __m128 centred = _mm_sub_ps(_mm_cvtepi32_ps(words), bias);
    _mm_storeu_ps(out + at, _mm_add_ps(_mm_loadu_ps(out + at), _mm_mul_ps(centred, mv)));
  };
  for (; k + 16 <= n; k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    add4(k, _mm_unpacklo_epi16(low, zero));
    add4(k + 4, _mm_unpackhi_epi16(low, zero));
    add4(k + 8, _mm_unpacklo_epi16(high, zero));
    add4(k + 12, _mm_unpackhi_epi16(high, zero));
  }
#endif
  const Float4 mv4 = Broadcast(multiplier);
  const Float4 bias4 = Broadcast(128.0f);
  for (; k + 4 <= n; k += 4) {
    Byte4 bytes;
    std::memcpy(&bytes, row + k, sizeof(bytes));
    Store4(out + k, Load4(out + k) + (__builtin_convertvector(bytes, Float4) - bias4) * mv4);
  }
  for (; k < n; ++k) out[k] += (static_cast<float>(row[k]) - 128.0f) * multiplier;
}

// The row of a feature value and its weight.
int64_t RowOf(const QuantizedEmbeddingTable& table, bool continuous, int64_t value,
              float* weight) {
  int64_t id;
  if (continuous) {
    id = WeightedFeatureValue::Id(value);
    *weight = WeightedFeatureValue::Weight(value);
  } else {
    id = value;
    *weight = 1.0f;
  }
  LEXOR_CHECK(id >= 0 && id < table.rows);
  return id;
}

float RowMultiplier(const QuantizedEmbeddingTable& table, int64_t id, float weight) {
  return weight * std::bit_cast<float>(static_cast<uint32_t>(table.scales[id]) << 16);
}

#if defined(__x86_64__)
// AddEmbeddingRows over rows of sixteen bytes, eight outputs a register,
// where the processor has AVX2: each output takes the same operations in
// the same order (no fused multiply-add).
[[gnu::target("avx2")]] void AddQuantizedRows16Avx2(
    const QuantizedEmbeddingTable& table, bool continuous,
    const std::pair<const FeatureKind*, int64_t>* values, size_t count, float* out) {
  const uint8_t* const bytes = static_cast<const uint8_t*>(table.data);
  const __m256 bias = _mm256_set1_ps(128.0f);
  __m256 low = _mm256_loadu_ps(out), high = _mm256_loadu_ps(out + 8);
  for (size_t v = 0; v < count; ++v) {
    float weight;
    const int64_t id = RowOf(table, continuous, values[v].second, &weight);
    const __m256 mv = _mm256_set1_ps(RowMultiplier(table, id, weight));
    const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + id * 16));
    const __m256 first = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(row));
    const __m256 second = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(row, 8)));
    low = _mm256_add_ps(low, _mm256_mul_ps(_mm256_sub_ps(first, bias), mv));
    high = _mm256_add_ps(high, _mm256_mul_ps(_mm256_sub_ps(second, bias), mv));
  }
  _mm256_storeu_ps(out, low);
  _mm256_storeu_ps(out + 8, high);
}

bool HasAvx2() {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return has_avx2;
}
#endif

// out += weight * row for each value, in order.
void AddEmbeddingRows(const QuantizedEmbeddingTable& table, bool continuous,
                      const std::pair<const FeatureKind*, int64_t>* values, size_t count,
                      float* out) {
  const int dim = table.columns;
  const bool quantized = table.quantization == ModelParameterSource::kUint8;
  const uint8_t* const bytes = static_cast<const uint8_t*>(table.data);
#if defined(__x86_64__)
  if (quantized && dim == 16 && HasAvx2()) {
    AddQuantizedRows16Avx2(table, continuous, values, count, out);
    return;
  }
#endif
#if defined(__SSE2__)
  if (quantized && dim == 16) {
    // Sixteen outputs held in registers across the rows; each takes the
    // operations of AddDequantizedRow in the same order.
    const __m128 bias = _mm_set1_ps(128.0f);
    const __m128i zero = _mm_setzero_si128();
    __m128 a0 = _mm_loadu_ps(out), a1 = _mm_loadu_ps(out + 4), a2 = _mm_loadu_ps(out + 8),
           a3 = _mm_loadu_ps(out + 12);
    for (size_t v = 0; v < count; ++v) {
      float weight;
      const int64_t id = RowOf(table, continuous, values[v].second, &weight);
      const __m128 mv = _mm_set1_ps(RowMultiplier(table, id, weight));
      const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + id * 16));
      const __m128i low = _mm_unpacklo_epi8(row, zero);
      const __m128i high = _mm_unpackhi_epi8(row, zero);
      auto term = [&](__m128i words) {
        return _mm_mul_ps(_mm_sub_ps(_mm_cvtepi32_ps(words), bias), mv);
      };
      a0 = _mm_add_ps(a0, term(_mm_unpacklo_epi16(low, zero)));
      a1 = _mm_add_ps(a1, term(_mm_unpackhi_epi16(low, zero)));
      a2 = _mm_add_ps(a2, term(_mm_unpacklo_epi16(high, zero)));
      a3 = _mm_add_ps(a3, term(_mm_unpackhi_epi16(high, zero)));
    }
    _mm_storeu_ps(out, a0);
    _mm_storeu_ps(out + 4, a1);
    _mm_storeu_ps(out + 8, a2);
    _mm_storeu_ps(out + 12, a3);
    return;
  }
#endif
  for (size_t v = 0; v < count; ++v) {
    float weight;
    const int64_t id = RowOf(table, continuous, values[v].second, &weight);
    if (quantized) {
      AddDequantizedRow(out, bytes + id * table.bytes_per_row, RowMultiplier(table, id, weight),
                        dim);
    } else {
      const float* row = static_cast<const float*>(table.data) + id * table.columns;
      for (int k = 0; k < dim; ++k) out[k] += row[k] * weight;
    }
  }
}

}  // namespace

namespace {

struct Term {
  const float* row;
  float x;
};

// Working storage of the scoring, one per thread, kept from call to call.
struct ScoringScratch {
  std::vector<Term> terms;
  std::vector<float> concat;
  std::vector<float> hidden[2];
};

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] ScoringScratch& ThreadScoringScratch() {
  thread_local ScoringScratch scratch;
  return scratch;
}

// out[4k .. 4k+3] for each K = k, held in registers while every term adds
// to them: each output still adds its terms one row after another, as one
// row at a time would. `column` is out's column in the rows.
template <size_t... K>
void AddTermsToColumns(float* out, const Term* terms, size_t count, int column,
                       std::index_sequence<K...>) {
  Float4 a[] = {Load4(out + 4 * K)...};
  for (size_t t = 0; t < count; ++t) {
    const Float4 s = Broadcast(terms[t].x);
    const float* w = terms[t].row + column;
    ((a[K] = a[K] + s * Load4(w + 4 * K)), ...);
  }
  (Store4(out + 4 * K, a[K]), ...);
}

#if defined(__x86_64__)
// Register k of eight columns at p, masked when k is kMasked.
template <size_t kMasked>
[[gnu::target("avx"), gnu::always_inline]] inline __m256 LoadColumns(const float* p, size_t k,
                                                                     __m256i mask) {
  return k == kMasked ? _mm256_maskload_ps(p + 8 * k, mask) : _mm256_loadu_ps(p + 8 * k);
}

// Lane masks: eight from kLaneMasks + 8 - n keep the first n lanes.
constexpr int32_t kLaneMasks[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// The same with eight columns a register where the processor has AVX;
// with kPartial, only the first `last` columns (1 to 8) of the last
// register are read and written (the outputs through a copy). It takes no
// fused multiply-add, so every output is rounded as above.
template <bool kPartial, size_t... K>
[[gnu::target("avx")]] void AddTermsToColumnsAvx(float* out, const Term* terms, size_t count,
                                                 int column, int last,
                                                 std::index_sequence<K...>) {
  constexpr size_t kLast = kPartial ? sizeof...(K) - 1 : sizeof...(K);
  const __m256i mask =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneMasks + 8 - last));
  alignas(32) float tail[8] = {};
  if constexpr (kPartial) std::memcpy(tail, out + 8 * kLast, sizeof(float) * last);
  __m256 a[] = {K == kLast ? _mm256_load_ps(tail) : _mm256_loadu_ps(out + 8 * K)...};
  for (size_t t = 0; t < count; ++t) {
    // The columns of the term four ahead: the rows of the positive hidden
    // units are apart by gaps that no prefetcher follows.
    if (t + 4 < count) {
      const char* ahead = reinterpret_cast<const char*>(terms[t + 4].row + column);
      for (size_t line = 0; line < sizeof...(K) * 32; line += 64)
        _mm_prefetch(ahead + line, _MM_HINT_T0);
    }
    const __m256 s = _mm256_set1_ps(terms[t].x);
    const float* w = terms[t].row + column;
    ((a[K] = _mm256_add_ps(a[K], _mm256_mul_ps(s, LoadColumns<kLast>(w, K, mask)))), ...);
  }
  ((K == kLast ? _mm256_store_ps(tail, a[K]) : _mm256_storeu_ps(out + 8 * K, a[K])), ...);
  if constexpr (kPartial) std::memcpy(out + 8 * kLast, tail, sizeof(float) * last);
}

// Columns [0, n) of out in blocks of up to thirteen registers (with the
// term's broadcast, fourteen of the sixteen), so that each term is
// broadcast once a block.
[[gnu::target("avx")]] void AddTermsAvx(float* out, const Term* t, size_t count, int n) {
  constexpr int kBlock = 13 * 8;
  int j = 0;
  for (; j + kBlock <= n; j += kBlock)
    AddTermsToColumnsAvx<false>(out + j, t, count, j, 8, std::make_index_sequence<13>());
  const int left = n - j;
  if (left == 0) return;
  const int last = left - 8 * ((left - 1) / 8);
  switch ((left + 7) / 8) {
#define LEXOR_TERMS_CASE(V)                                                                 \
  case V:                                                                                   \
    AddTermsToColumnsAvx<true>(out + j, t, count, j, last, std::make_index_sequence<V>()); \
    break;
    LEXOR_TERMS_CASE(1)
    LEXOR_TERMS_CASE(2)
    LEXOR_TERMS_CASE(3)
    LEXOR_TERMS_CASE(4)
    LEXOR_TERMS_CASE(5)
    LEXOR_TERMS_CASE(6)
    LEXOR_TERMS_CASE(7)
    LEXOR_TERMS_CASE(8)
    LEXOR_TERMS_CASE(9)
    LEXOR_TERMS_CASE(10)
    LEXOR_TERMS_CASE(11)
    LEXOR_TERMS_CASE(12)
    LEXOR_TERMS_CASE(13)
#undef LEXOR_TERMS_CASE
  }
}

bool HasAvx() {
  static const bool has_avx = __builtin_cpu_supports("avx");
  return has_avx;
}
#endif

}  // namespace

void AddWeightedRows(bool skip_non_positive, const std::vector<FloatView>& weights,
                     const FloatView& bias, const std::vector<float>& x, std::vector<float>* y) {
  y->assign(bias.data, bias.data + bias.size);
  LEXOR_CHECK(x.size() <= weights.size());
  const int n = bias.size;
  std::vector<Term>& terms = ThreadScoringScratch().terms;
  // Grown only: the terms of this call are the first `count`.
  if (terms.size() < x.size()) terms.resize(x.size());
  Term* const t = terms.data();
  size_t count = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (skip_non_positive && !(x[i] > 0)) continue;
    LEXOR_CHECK(weights[i].size >= n);
    t[count++] = {weights[i].data, x[i]};
  }
  float* out = y->data();
#if defined(__x86_64__)
  if (HasAvx()) {
    AddTermsAvx(out, t, count, n);
    return;
  }
#endif
  // Column blocks of 32, then 16 and 4, then single columns.
  int j = 0;
  for (; j + 32 <= n; j += 32)
    AddTermsToColumns(out + j, t, count, j, std::make_index_sequence<8>());
  for (; j + 16 <= n; j += 16)
    AddTermsToColumns(out + j, t, count, j, std::make_index_sequence<4>());
  for (; j + 4 <= n; j += 4)
    AddTermsToColumns(out + j, t, count, j, std::make_index_sequence<1>());
  for (; j < n; ++j) {
    float a = out[j];
    for (size_t k = 0; k < count; ++k) a += t[k].x * t[k].row[j];
    out[j] = a;
  }
}

EmbeddingScorer::EmbeddingScorer(const ModelParameterSource* source) : source_(source) {
  int offset_sum = 0;
  for (int i = 0; i < source->EmbeddingDimSize(); ++i) {
    LEXOR_CHECK(source->ConcatOffset(i) == offset_sum);
    LEXOR_CHECK(i < source->EmbeddingsSize());
    QuantizedEmbeddingTable table;
    table.rows = source->EmbeddingNumRows(i);
    table.columns = source->EmbeddingNumColumns(i);
    table.quantization = source->EmbeddingQuantization(i);
    LEXOR_CHECK(table.quantization == ModelParameterSource::kNone ||
                table.quantization == ModelParameterSource::kUint8);
    table.data = source->EmbeddingWeights(i);
    table.bytes_per_row =
        table.quantization == ModelParameterSource::kUint8 ? table.columns : 4 * table.columns;
    table.scales = source->EmbeddingScales(i);
    embeddings_.push_back(table);
    offset_sum += source->EmbeddingDim(i) * source->EmbeddingNumFeatures(i);
  }
  LEXOR_CHECK(source->HiddenSize() == source->HiddenBiasSize());
  for (int j = 0; j < source->HiddenSize(); ++j) {
    hidden_weights_.push_back(RowViews(source->HiddenWeights(j), source->HiddenNumRows(j),
                                       source->HiddenNumColumns(j)));
    LEXOR_CHECK(source->HiddenBiasNumColumns(j) == 1);
    hidden_biases_.push_back({source->HiddenBiasWeights(j), source->HiddenBiasNumRows(j)});
  }
  LEXOR_CHECK(source->SoftmaxSize() == 1);
  softmax_weights_ = RowViews(source->SoftmaxWeights(0), source->SoftmaxNumRows(0),
                              source->SoftmaxNumColumns(0));
  LEXOR_CHECK(source->SoftmaxBiasSize() == 1);
  LEXOR_CHECK(source->SoftmaxBiasNumColumns(0) == 1);
  softmax_bias_ = {source->SoftmaxBiasWeights(0), source->SoftmaxBiasNumRows(0)};
}

void EmbeddingScorer::ComputeScores(const std::vector<FeatureValueList>& features,
                                    std::vector<float>* scores) const {
  std::vector<float>& concat = ThreadScoringScratch().concat;
  ConcatenateEmbeddings(features, &concat);
  scores->resize(softmax_bias_.size);
  ScoreFromConcatenation(concat, scores);
}

void EmbeddingScorer::ConcatenateEmbeddings(const std::vector<FeatureValueList>& features,
                                            std::vector<float>* concat) const {
  int size = 0;
  if (source_->HasConcatLayerSize()) {
    size = source_->ConcatLayerSize();
  } else {
    for (int i = 0; i < source_->EmbeddingDimSize(); ++i)
      size += source_->EmbeddingDim(i) * source_->EmbeddingNumFeatures(i);
  }
  concat->assign(size, 0.0f);
  for (int i = 0; i < source_->EmbeddingDimSize(); ++i) {
    LEXOR_CHECK(i < static_cast<int>(features.size()));
    const FeatureValueList& list = features[i];
    const int offset = source_->ConcatOffset(i);
    const int dim = source_->EmbeddingDim(i);
    const QuantizedEmbeddingTable& table = embeddings_[i];
    LEXOR_CHECK(dim == table.columns);
    const auto& items = list.items();
    for (size_t v = 0; v < items.size();) {
      // A run of values of one kind adds to the same outputs.
      const FeatureKind* kind = items[v].first;
      const int64_t start = offset + kind->base() * dim;
      LEXOR_CHECK(start >= 0 && start + dim <= size);
      size_t end = v + 1;
      while (end < items.size() && items[end].first == kind) ++end;
      AddEmbeddingRows(table, kind->is_continuous(), items.data() + v, end - v,
                       concat->data() + start);
      v = end;
    }
  }
}

void EmbeddingScorer::ScoreFromConcatenation(const std::vector<float>& concat,
                                             std::vector<float>* scores) const {
  const int layers = static_cast<int>(hidden_weights_.size());
  LEXOR_CHECK(layers == 1 || layers == 2);
  std::vector<float>* const hidden = ThreadScoringScratch().hidden;
  std::vector<float>& h0 = hidden[0];
  AddWeightedRows(false, hidden_weights_[0], hidden_biases_[0], concat, &h0);
  if (layers == 1) {
    AddWeightedRows(true, softmax_weights_, softmax_bias_, h0, scores);
  } else {
    std::vector<float>& h1 = hidden[1];
    AddWeightedRows(true, hidden_weights_[1], hidden_biases_[1], h0, &h1);
    AddWeightedRows(true, softmax_weights_, softmax_bias_, h1, scores);
  }
}

}  // namespace ostrel_lang_id
