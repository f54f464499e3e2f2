#include "media/base/video_frame_converter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/functional/bind.h"
#include "base/trace_event/trace_event.h"
#include "kelvar/core/kv_pixmap.h"
#include "libyuv.h"
#include "media/base/video_frame.h"

#if defined(__x86_64__) || defined(_M_X64)
#define MEDIA_SCALE_X86 1
#include <immintrin.h>
#endif

namespace media {
namespace {

// One 8-bit channel of a plane: `step` bytes between samples (1 planar, 2
// for a channel of interleaved UV, 4 for a channel of ARGB).
struct Channel {
  const uint8_t* data;
  int stride;
  int step;
  // When set, the channel is a mix of each four-byte pixel's R, G and B
  // (`data` at the pixel's first byte).
  const struct RgbMix* mix = nullptr;
};

// offset + r R + g G + b B of a pixel whose R, G and B bytes are at
// `r_at`, `g_at`, `b_at`: a row of an RGB to YUV matrix, as one channel.
// Averaging the mix is mixing the averages, so an RGB source is scaled
// straight into Y, U and V, each sample rounded once.
struct RgbMix {
  float r, g, b, offset;
  int r_at, g_at, b_at;
};

float Mix(const RgbMix& m, const uint8_t* pixel) {
  return ((m.r * static_cast<float>(pixel[m.r_at]) + m.g * static_cast<float>(pixel[m.g_at])) +
          m.b * static_cast<float>(pixel[m.b_at])) +
         m.offset;
}

// Source samples and weights of each destination sample along one axis:
// the weights are the overlap of each source sample with the destination
// sample's area, divided by that area. Every destination sample gets the
// same number of taps (unused ones weigh 0 and may lie past the source's
// end), so the loops do not branch on the count.
struct AxisTaps {
  AxisTaps(int src, int dst) {
    const double scale = static_cast<double>(src) / dst;
    struct Span {
      double begin, end;
      int lo, hi;
    };
    std::vector<Span> spans(static_cast<size_t>(dst));
    for (int i = 0; i < dst; ++i) {
      Span& span = spans[static_cast<size_t>(i)];
      span.begin = i * scale;
      span.end = std::min<double>((i + 1) * scale, src);
      span.lo = static_cast<int>(span.begin);
      span.hi = std::min(src, static_cast<int>(std::ceil(span.end)));
      taps = std::max(taps, span.hi - span.lo);
    }
    first.resize(static_cast<size_t>(dst));
    weights.assign(static_cast<size_t>(dst) * static_cast<size_t>(taps), 0.0f);
    for (size_t i = 0; i < spans.size(); ++i) {
      const Span& span = spans[i];
      first[i] = span.lo;
      const double area = span.end - span.begin;
      float* w = weights.data() + i * static_cast<size_t>(taps);
      for (int s = span.lo; s < span.hi; ++s) {
        const double overlap = std::min<double>(s + 1, span.end) - std::max<double>(s, span.begin);
        w[s - span.lo] = static_cast<float>(overlap / area);
      }
    }
  }
  int taps = 1;
  std::vector<int> first;
  std::vector<float> weights;
  // The vector plans. `kPairs`: each group of four samples as `pairs` sets
  // of eight lanes (tap 2j of the four, then tap 2j + 1) that index the
  // `windows` x 8 sums from the group's first sample's, with the lanes'
  // weights.
  // `kSpans`: any number of taps, each run of eight samples tap by tap, a
  // tap's eight lanes indexing the `windows` x 8 sums from the run's first
  // sample's. `kGather`: otherwise, one gather a tap. A tap past `taps`
  // (pairs) weighs 0 and reads lane 0.
  enum Plan { kGather, kPairs, kSpans };
  Plan plan = kGather;
  int windows = 0;
  int pairs = 0;
  std::vector<int32_t> lanes;
  std::vector<float> lane_weights;
  // Tap k of sample x at `k * first.size() + x`, for the gathers.
  std::vector<float> weights_by_tap;

  void PlanGroups() {
    const size_t dst = first.size();
    const size_t n = static_cast<size_t>(taps);
    pairs = (taps + 1) / 2;
    // The widest lane of each plan: a group of four's or a run of eight's
    // last sample's last tap.
    int pair_reach = 0, span_reach = 0;
    for (size_t g = 0; g + 4 <= dst; g += 4)
      pair_reach = std::max(pair_reach, first[g + 3] - first[g] + taps - 1);
    for (size_t g = 0; g + 8 <= dst; g += 8)
      span_reach = std::max(span_reach, first[g + 7] - first[g] + taps - 1);
    const int pair_windows = pair_reach / 8 + 1, span_windows = span_reach / 8 + 1;
    // Vector operations per eight samples, roughly: a pair is two or four
    // permutes, blends and shifts and its adds; a span tap one permute a
    // window, the blends between them and its multiply-add.
    const int pair_cost = pair_windows == 1 ? 2 * pairs * 4 : 2 * pairs * 7;
    const int span_cost =
        taps * (span_windows + (span_windows - 1) + std::min(span_windows - 1, 2) + 2);
    const bool pairs_fit = pair_windows <= 2, spans_fit = span_windows <= 4;
    if (pairs_fit && (!spans_fit || pair_cost <= span_cost)) {
      plan = kPairs;
      windows = pair_windows;
      PlanRuns(4, 2 * pairs);
    } else if (spans_fit) {
      plan = kSpans;
      windows = span_windows;
      PlanRuns(8, taps);
    } else {
      plan = kGather;
      weights_by_tap.resize(dst * n);
      for (size_t x = 0; x < dst; ++x) {
        for (size_t k = 0; k < n; ++k)
          weights_by_tap[k * dst + x] = weights[x * n + k];
      }
    }
  }

 private:
  // Lanes and weights of runs of `run` samples, `run_taps` taps each, tap
  // by tap.
  void PlanRuns(size_t run, int run_taps) {
    const size_t dst = first.size();
    const size_t n = static_cast<size_t>(taps);
    const size_t per_run = run * static_cast<size_t>(run_taps);
    lanes.resize(dst / run * per_run);
    lane_weights.resize(dst / run * per_run);
    size_t at = 0;
    for (size_t g = 0; g + run <= dst; g += run) {
      for (int tap = 0; tap < run_taps; ++tap) {
        for (size_t i = 0; i < run; ++i, ++at) {
          const bool real = tap < taps;
          lanes[at] = real ? first[g + i] - first[g] + tap : 0;
          lane_weights[at] = real ? weights[(g + i) * n + static_cast<size_t>(tap)] : 0.0f;
        }
      }
    }
  }
};

// Samples `begin` to `width` of one destination row from the column sums
// of its source rows; `in` has `columns.taps` readable (zero) entries past
// its end.
template <int kTaps>
void ScaleRow(const float* __restrict in,
              const AxisTaps& columns,
              float* __restrict row,
              size_t begin,
              size_t width) {
  const int taps = kTaps > 0 ? kTaps : columns.taps;
  const int* first = columns.first.data();
  const float* w = columns.weights.data() + begin * static_cast<size_t>(taps);
  for (size_t x = begin; x < width; ++x, w += taps) {
    const float* p = in + first[x];
    float acc = 0;
    for (int k = 0; k < taps; ++k)
      acc += w[k] * p[k];
    row[x] = acc;
  }
}

// Adds `weight` times a row of samples `step` bytes apart to `sums`
// (replacing them when `first`). Runs of 8 with a fixed count let the
// compiler vectorise at its cheapest setting.
template <int kStep>
void AddRow(const uint8_t* __restrict in,
            int step,
            float weight,
            bool first,
            float* __restrict sums,
            size_t width) {
  const size_t s = static_cast<size_t>(kStep > 0 ? kStep : step);
  constexpr size_t kRun = 8;
  const size_t whole = width - width % kRun;
  if (first) {
    for (size_t x = 0; x < whole; x += kRun) {
      for (size_t i = 0; i < kRun; ++i)
        sums[x + i] = weight * static_cast<float>(in[(x + i) * s]);
    }
    for (size_t x = whole; x < width; ++x)
      sums[x] = weight * static_cast<float>(in[x * s]);
  } else {
    for (size_t x = 0; x < whole; x += kRun) {
      for (size_t i = 0; i < kRun; ++i)
        sums[x + i] += weight * static_cast<float>(in[(x + i) * s]);
    }
    for (size_t x = whole; x < width; ++x)
      sums[x] += weight * static_cast<float>(in[x * s]);
  }
}

// AddRow for a mixed channel.
void AddRowMix(const uint8_t* __restrict in,
               const RgbMix& mix,
               float weight,
               bool first,
               float* __restrict sums,
               size_t width) {
  for (size_t x = 0; x < width; ++x) {
    const float v = weight * Mix(mix, in + 4 * x);
    sums[x] = first ? v : sums[x] + v;
  }
}

// Rows that weigh the same: their exact integer sum times the weight (one
// rounding instead of one a row).
void AddEqualRows(const uint8_t* const* in,
                  size_t count,
                  int step,
                  float weight,
                  float* __restrict sums,
                  size_t width) {
  const size_t s = static_cast<size_t>(step);
  for (size_t x = 0; x < width; ++x) {
    int total = 0;
    for (size_t k = 0; k < count; ++k)
      total += in[k][x * s];
    sums[x] = weight * static_cast<float>(total);
  }
}

// The count of rows that `AddEqualRows` sums in 16 bits.
constexpr size_t kMaxEqualRows = 257;

// A sample rounded to a byte: weights and samples are non-negative, so
// adding a half rounds.
uint8_t RoundSample(float v) {
  return static_cast<uint8_t>(static_cast<int>(std::min(v + 0.5f, 255.0f)));
}

#if defined(MEDIA_SCALE_X86)
// AVX2 forms of AddRow and ScaleRow, and of the rounding store, eight
// samples at a time with the same float operations in the same order (no
// fused multiply-add), so the bytes are those of the plain loops. They
// return how many samples they did; the plain loops do the rest.

// Eight samples `step` bytes apart as floats; the loads stay within the
// row (a channel of four-byte pixels starts up to three bytes into its
// pixel, so the last eight are left to the plain loop).
template <int kStep>
__attribute__((target("avx2"))) inline __m256 LoadEight_AVX2(const uint8_t* in) {
  if constexpr (kStep == 4) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), _mm256_set1_epi32(0xff)));
  } else if constexpr (kStep == 2) {
    const __m128i evens =
        _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), evens)));
  } else {
    return _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in))));
  }
}

// The weighted sum of `count` rows in one pass: the first row's products,
// then each further row's added in order, as AddRow does row by row.
// `kRows` is the count when it is 1 to 4 (the rows then stay in
// registers), else 0.
template <int kStep, int kRows>
__attribute__((target("avx2"))) size_t AddRows_AVX2(const uint8_t* const* in,
                                                    const float* weights,
                                                    size_t count,
                                                    float* __restrict sums,
                                                    size_t width) {
  constexpr size_t kHeld = kRows > 0 ? kRows : 1;
  const uint8_t* rows[kHeld];
  __m256 w[kHeld];
  for (size_t k = 0; k < kHeld; ++k) {
    rows[k] = in[k];
    w[k] = _mm256_set1_ps(weights[k]);
  }
  const size_t reach = kStep == 1 ? 8 : 9;
  size_t x = 0;
  for (; x + reach <= width; x += 8) {
    __m256 acc;
    if constexpr (kRows > 0) {
      acc = _mm256_mul_ps(w[0], LoadEight_AVX2<kStep>(rows[0] + kStep * x));
      for (size_t k = 1; k < kHeld; ++k)
        acc = _mm256_add_ps(acc, _mm256_mul_ps(w[k], LoadEight_AVX2<kStep>(rows[k] + kStep * x)));
    } else {
      acc = _mm256_mul_ps(w[0], LoadEight_AVX2<kStep>(in[0] + kStep * x));
      for (size_t k = 1; k < count; ++k) {
        acc = _mm256_add_ps(acc, _mm256_mul_ps(_mm256_set1_ps(weights[k]),
                                               LoadEight_AVX2<kStep>(in[k] + kStep * x)));
      }
    }
    _mm256_storeu_ps(sums + x, acc);
  }
  return x;
}

template <int kStep>
size_t AddRowsOfStep_AVX2(const uint8_t* const* in,
                          const float* weights,
                          size_t count,
                          float* sums,
                          size_t width) {
  switch (count) {
    case 1:
      return AddRows_AVX2<kStep, 1>(in, weights, count, sums, width);
    case 2:
      return AddRows_AVX2<kStep, 2>(in, weights, count, sums, width);
    case 3:
      return AddRows_AVX2<kStep, 3>(in, weights, count, sums, width);
    case 4:
      return AddRows_AVX2<kStep, 4>(in, weights, count, sums, width);
    default:
      return AddRows_AVX2<kStep, 0>(in, weights, count, sums, width);
  }
}

// AddEqualRows: sixteen samples at a time in 16-bit lanes for one-byte
// samples, else eight in 32-bit lanes.
template <int kStep>
__attribute__((target("avx2"))) size_t AddEqualRows_AVX2(const uint8_t* const* in,
                                                         size_t count,
                                                         float weight,
                                                         float* __restrict sums,
                                                         size_t width) {
  const __m256 w = _mm256_set1_ps(weight);
  size_t x = 0;
  if constexpr (kStep == 1) {
    for (; x + 16 <= width; x += 16) {
      __m256i acc = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in[0] + x)));
      for (size_t k = 1; k < count; ++k) {
        acc = _mm256_add_epi16(
            acc, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in[k] + x))));
      }
      const __m256 low = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(acc)));
      const __m256 high = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(acc, 1)));
      _mm256_storeu_ps(sums + x, _mm256_mul_ps(w, low));
      _mm256_storeu_ps(sums + x + 8, _mm256_mul_ps(w, high));
    }
    return x;
  } else {
    // The loads of LoadEight_AVX2, as integers.
    const __m128i evens = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    auto load = [&](const uint8_t* at) __attribute__((target("avx2"))) {
      if constexpr (kStep == 4) {
        return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                _mm256_set1_epi32(0xff));
      } else {
        return _mm256_cvtepu8_epi32(
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), evens));
      }
    };
    for (; x + 9 <= width; x += 8) {
      __m256i acc = load(in[0] + kStep * x);
      for (size_t k = 1; k < count; ++k)
        acc = _mm256_add_epi32(acc, load(in[k] + kStep * x));
      _mm256_storeu_ps(sums + x, _mm256_mul_ps(w, _mm256_cvtepi32_ps(acc)));
    }
    return x;
  }
}

size_t AddEqualRows_AVX2(const uint8_t* const* in,
                         size_t count,
                         int step,
                         float weight,
                         float* sums,
                         size_t width) {
  switch (step) {
    case 1:
      return AddEqualRows_AVX2<1>(in, count, weight, sums, width);
    case 2:
      return AddEqualRows_AVX2<2>(in, count, weight, sums, width);
    case 4:
      return AddEqualRows_AVX2<4>(in, count, weight, sums, width);
    default:
      return 0;
  }
}

// Eight pixels' mix, with the operations of `Mix` in its order.
__attribute__((target("avx2"))) inline __m256 MixEight_AVX2(const RgbMix& m, const uint8_t* in) {
  const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i low = _mm256_set1_epi32(0xff);
  auto channel = [&](int at) __attribute__((target("avx2"))) {
    return _mm256_cvtepi32_ps(
        _mm256_and_si256(_mm256_srl_epi32(pixels, _mm_cvtsi32_si128(8 * at)), low));
  };
  const __m256 r = _mm256_mul_ps(_mm256_set1_ps(m.r), channel(m.r_at));
  const __m256 g = _mm256_mul_ps(_mm256_set1_ps(m.g), channel(m.g_at));
  const __m256 b = _mm256_mul_ps(_mm256_set1_ps(m.b), channel(m.b_at));
  return _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(r, g), b), _mm256_set1_ps(m.offset));
}

__attribute__((target("avx2"))) size_t AddRowsMix_AVX2(const uint8_t* const* in,
                                                       const float* weights,
                                                       size_t count,
                                                       const RgbMix& mix,
                                                       float* __restrict sums,
                                                       size_t width) {
  size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256 acc = _mm256_mul_ps(_mm256_set1_ps(weights[0]), MixEight_AVX2(mix, in[0] + 4 * x));
    for (size_t k = 1; k < count; ++k) {
      acc = _mm256_add_ps(
          acc, _mm256_mul_ps(_mm256_set1_ps(weights[k]), MixEight_AVX2(mix, in[k] + 4 * x)));
    }
    _mm256_storeu_ps(sums + x, acc);
  }
  return x;
}

size_t AddRows_AVX2(const uint8_t* const* in,
                    const float* weights,
                    size_t count,
                    int step,
                    float* sums,
                    size_t width) {
  switch (step) {
    case 1:
      return AddRowsOfStep_AVX2<1>(in, weights, count, sums, width);
    case 2:
      return AddRowsOfStep_AVX2<2>(in, weights, count, sums, width);
    case 4:
      return AddRowsOfStep_AVX2<4>(in, weights, count, sums, width);
    default:
      return 0;
  }
}

// Four sums of the group starting at sample `g` (pairs plan, `kPairs`
// pairs when 1 or 2, else the plan's): each pair's lanes pick both of its
// taps of the four samples from the windows, and the halves add as
// ScaleRow adds the taps, ((0 + w0 p0) + w1 p1) + w2 p2 ..., the first
// addition exact for a non-negative product and a missing tap adding an
// exact 0.
template <int kWindows, int kPairs>
__attribute__((target("avx2"))) inline __m128 Pairs_AVX2(const float* __restrict in,
                                                        const AxisTaps& columns,
                                                        size_t g) {
  const size_t pairs = kPairs > 0 ? static_cast<size_t>(kPairs) : static_cast<size_t>(columns.pairs);
  const float* window = in + columns.first[g];
  const __m256 low = _mm256_loadu_ps(window);
  const __m256 high = kWindows > 1 ? _mm256_loadu_ps(window + 8) : low;
  const size_t base = 2 * g * pairs;
  auto products = [&](size_t j) __attribute__((target("avx2"))) {
    const __m256i at = _mm256_loadu_si256(
        reinterpret_cast<const __m256i*>(columns.lanes.data() + base + 8 * j));
    __m256 p = _mm256_permutevar8x32_ps(low, at);
    if constexpr (kWindows > 1) {
      p = _mm256_blendv_ps(p, _mm256_permutevar8x32_ps(high, at),
                           _mm256_castsi256_ps(_mm256_slli_epi32(at, 28)));
    }
    return _mm256_mul_ps(p, _mm256_loadu_ps(columns.lane_weights.data() + base + 8 * j));
  };
  __m256 first = products(0);
  __m128 acc = _mm_add_ps(_mm256_castps256_ps128(first), _mm256_extractf128_ps(first, 1));
  for (size_t j = 1; j < pairs; ++j) {
    const __m256 next = products(j);
    acc = _mm_add_ps(_mm_add_ps(acc, _mm256_castps256_ps128(next)), _mm256_extractf128_ps(next, 1));
  }
  return acc;
}

template <int kWindows>
__attribute__((target("avx2"))) inline __m256 Pick_AVX2(__m256 w0,
                                                       __m256 w1,
                                                       __m256 w2,
                                                       __m256 w3,
                                                       __m256i at) {
  __m256 p = _mm256_permutevar8x32_ps(w0, at);
  if constexpr (kWindows > 1) {
    const __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(at, 28));
    p = _mm256_blendv_ps(p, _mm256_permutevar8x32_ps(w1, at), bit3);
    if constexpr (kWindows > 2) {
      __m256 high = _mm256_permutevar8x32_ps(w2, at);
      if constexpr (kWindows > 3)
        high = _mm256_blendv_ps(high, _mm256_permutevar8x32_ps(w3, at), bit3);
      p = _mm256_blendv_ps(p, high, _mm256_castsi256_ps(_mm256_slli_epi32(at, 27)));
    }
  }
  return p;
}

// `kTaps` is the plan's count of taps when it is 2, 3 or 4, else 0.
template <int kWindows, int kTaps>
__attribute__((target("avx2"))) inline __m256 Spans_AVX2(const float* __restrict in,
                                                        const AxisTaps& columns,
                                                        size_t x) {
  const float* window = in + columns.first[x];
  const __m256 w0 = _mm256_loadu_ps(window);
  const __m256 w1 = kWindows > 1 ? _mm256_loadu_ps(window + 8) : w0;
  const __m256 w2 = kWindows > 2 ? _mm256_loadu_ps(window + 16) : w0;
  const __m256 w3 = kWindows > 3 ? _mm256_loadu_ps(window + 24) : w0;
  const size_t taps = kTaps > 0 ? static_cast<size_t>(kTaps) : static_cast<size_t>(columns.taps);
  const int32_t* lanes = columns.lanes.data() + x * taps;
  const float* weights = columns.lane_weights.data() + x * taps;
  auto product = [&](size_t k) __attribute__((target("avx2"))) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 8 * k));
    return _mm256_mul_ps(_mm256_loadu_ps(weights + 8 * k), Pick_AVX2<kWindows>(w0, w1, w2, w3, at));
  };
  __m256 acc = product(0);
  for (size_t k = 1; k < taps; ++k)
    acc = _mm256_add_ps(acc, product(k));
  return acc;
}

// Eight sums of the run starting at sample `x` by gathers.
__attribute__((target("avx2"))) inline __m256 Gather_AVX2(const float* __restrict in,
                                                         const AxisTaps& columns,
                                                         size_t x) {
  const size_t taps = static_cast<size_t>(columns.taps);
  const size_t count = columns.first.size();
  const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.first.data() + x));
  __m256 acc = _mm256_setzero_ps();
  for (size_t k = 0; k < taps; ++k) {
    const __m256 p = _mm256_i32gather_ps(in + k, at, 4);
    const __m256 product = _mm256_mul_ps(_mm256_loadu_ps(columns.weights_by_tap.data() + k * count + x), p);
    acc = k == 0 ? product : _mm256_add_ps(acc, product);
  }
  return acc;
}

// Eight sums by the plan `kPlan`: 100 times the `AxisTaps::Plan`, plus ten
// times the windows, plus the pairs (1 or 2) or the span taps (2 to 4),
// else 0.
template <int kPlan>
__attribute__((target("avx2"))) inline __m256 Eight_AVX2(const float* __restrict in,
                                                        const AxisTaps& columns,
                                                        size_t x) {
  constexpr int kWindows = kPlan / 10 % 10, kCount = kPlan % 10;
  if constexpr (kPlan / 100 == AxisTaps::kPairs) {
    return _mm256_set_m128(Pairs_AVX2<kWindows, kCount>(in, columns, x + 4),
                           Pairs_AVX2<kWindows, kCount>(in, columns, x));
  } else if constexpr (kPlan / 100 == AxisTaps::kSpans) {
    return Spans_AVX2<kWindows, kCount>(in, columns, x);
  } else {
    return Gather_AVX2(in, columns, x);
  }
}

// Eight sums rounded into bytes `step` (1 or 2) apart; with a step of 2
// the bytes between are kept.
__attribute__((target("avx2"))) inline void StoreEight_AVX2(__m256 acc, uint8_t* out, int step) {
  // Weights and samples are non-negative, so adding a half rounds.
  const __m256i v = _mm256_cvttps_epi32(
      _mm256_min_ps(_mm256_add_ps(acc, _mm256_set1_ps(0.5f)), _mm256_set1_ps(255.0f)));
  const __m128i words =
      _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  if (step == 1) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
  } else {
    __m128i* const at = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), words, _mm_set1_epi16(0x00ff)));
  }
}

// A row of sums scaled by the plan and rounded into bytes `step` (1 or 2)
// apart.
template <int kPlan>
__attribute__((target("avx2"))) size_t ScaleAndStoreRowPlan_AVX2(const float* __restrict in,
                                                                 const AxisTaps& columns,
                                                                 uint8_t* __restrict out,
                                                                 int step,
                                                                 size_t width) {
  const size_t reach = step == 1 ? 8 : 9;
  size_t x = 0;
  for (; x + reach <= width; x += 8)
    StoreEight_AVX2(Eight_AVX2<kPlan>(in, columns, x), out + static_cast<size_t>(step) * x, step);
  return x;
}

// The row of `kPlan` plus its count (pairs or span taps) when that is 1
// to 4, else of `kPlan` itself.
template <int kPlan>
size_t ScaleAndStoreRowByCount_AVX2(int count,
                                    const float* in,
                                    const AxisTaps& columns,
                                    uint8_t* out,
                                    int step,
                                    size_t width) {
  switch (count) {
    case 1:
      return ScaleAndStoreRowPlan_AVX2<kPlan + 1>(in, columns, out, step, width);
    case 2:
      return ScaleAndStoreRowPlan_AVX2<kPlan + 2>(in, columns, out, step, width);
    case 3:
      return ScaleAndStoreRowPlan_AVX2<kPlan + 3>(in, columns, out, step, width);
    case 4:
      return ScaleAndStoreRowPlan_AVX2<kPlan + 4>(in, columns, out, step, width);
    default:
      return ScaleAndStoreRowPlan_AVX2<kPlan>(in, columns, out, step, width);
  }
}

// The row by the plan of `columns`.
size_t ScaleAndStoreRow_AVX2(const float* in,
                             const AxisTaps& columns,
                             uint8_t* out,
                             int step,
                             size_t width) {
  if (step != 1 && step != 2)
    return 0;
  constexpr int kPairs = 100 * AxisTaps::kPairs, kSpans = 100 * AxisTaps::kSpans;
  const int pairs = columns.pairs <= 2 ? columns.pairs : 0;
  const int taps = columns.taps >= 2 && columns.taps <= 4 ? columns.taps : 0;
  switch (columns.plan) {
    case AxisTaps::kPairs:
      return columns.windows == 1
                 ? ScaleAndStoreRowByCount_AVX2<kPairs + 10>(pairs, in, columns, out, step, width)
                 : ScaleAndStoreRowByCount_AVX2<kPairs + 20>(pairs, in, columns, out, step, width);
    case AxisTaps::kSpans:
      switch (columns.windows) {
        case 1:
          return ScaleAndStoreRowByCount_AVX2<kSpans + 10>(taps, in, columns, out, step, width);
        case 2:
          return ScaleAndStoreRowByCount_AVX2<kSpans + 20>(taps, in, columns, out, step, width);
        case 3:
          return ScaleAndStoreRowByCount_AVX2<kSpans + 30>(taps, in, columns, out, step, width);
        default:
          return ScaleAndStoreRowByCount_AVX2<kSpans + 40>(taps, in, columns, out, step, width);
      }
    default:
      return ScaleAndStoreRowPlan_AVX2<100 * AxisTaps::kGather>(in, columns, out, step, width);
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Exact area average of a `sw` x `sh` channel onto `dw` x `dh`: every
// destination sample is the mean of the source area it covers, at any
// ratio (a fixed-point box sum loses small destinations). The rows of each
// destination row are summed first, then the columns. One scaler serves
// every channel of the same sizes, a destination row at a time.
class AreaScaler {
 public:
  AreaScaler(int sw, int sh, int dw, int dh)
      : columns_(std::max(sw, 1), std::max(dw, 1)),
        rows_(std::max(sh, 1), std::max(dh, 1)),
        sw_(static_cast<size_t>(std::max(sw, 0))),
        width_(static_cast<size_t>(std::max(dw, 0))),
        // Readable (zero) entries past the taps for four windows of eight.
        sums_(sw_ + static_cast<size_t>(columns_.taps) + 32),
        row_(width_) {
#if defined(MEDIA_SCALE_X86)
    avx2_ = HasAvx2();
    if (avx2_)
      columns_.PlanGroups();
#endif
    scale_row_ = columns_.taps == 1   ? ScaleRow<1>
                 : columns_.taps == 2 ? ScaleRow<2>
                 : columns_.taps == 3 ? ScaleRow<3>
                 : columns_.taps == 4 ? ScaleRow<4>
                                      : ScaleRow<0>;
  }

  // Destination row `y` of `src` rounded into bytes `step` apart.
  void StoreRow(Channel src, int y, uint8_t* out, int step) {
    SumRows(src, y);
    size_t done = 0;
#if defined(MEDIA_SCALE_X86)
    if (avx2_)
      done = ScaleAndStoreRow_AVX2(sums_.data(), columns_, out, step, width_);
#endif
    scale_row_(sums_.data(), columns_, row_.data(), done, width_);
    for (size_t x = done; x < width_; ++x)
      out[x * static_cast<size_t>(step)] = RoundSample(row_[x]);
  }

 private:
  // The weighted sum of the source rows under destination row `y`, per
  // source column, into `sums_` (rows past the first that weigh nothing
  // are left out).
  void SumRows(Channel src, int y) {
    inputs_.clear();
    input_weights_.clear();
    const size_t base = static_cast<size_t>(y) * static_cast<size_t>(rows_.taps);
    for (int k = 0; k < rows_.taps; ++k) {
      const float weight = rows_.weights[base + static_cast<size_t>(k)];
      if (k > 0 && weight == 0)
        continue;
      const int sy = rows_.first[static_cast<size_t>(y)] + k;
      inputs_.push_back(src.data + static_cast<ptrdiff_t>(sy) * src.stride);
      input_weights_.push_back(weight);
    }
    const size_t count = inputs_.size();
    const bool equal = !src.mix && count > 1 && count <= kMaxEqualRows &&
                       std::all_of(input_weights_.begin(), input_weights_.end(),
                                   [&](float w) { return w == input_weights_[0]; });
    if (equal) {
      size_t done = 0;
#if defined(MEDIA_SCALE_X86)
      if (avx2_)
        done = AddEqualRows_AVX2(inputs_.data(), count, src.step, input_weights_[0], sums_.data(), sw_);
#endif
      for (size_t k = 0; k < count; ++k)
        inputs_[k] += done * static_cast<size_t>(src.step);
      AddEqualRows(inputs_.data(), count, src.step, input_weights_[0], sums_.data() + done,
                   sw_ - done);
      return;
    }
    size_t done = 0;
#if defined(MEDIA_SCALE_X86)
    if (avx2_) {
      done = src.mix ? AddRowsMix_AVX2(inputs_.data(), input_weights_.data(), inputs_.size(),
                                       *src.mix, sums_.data(), sw_)
                     : AddRows_AVX2(inputs_.data(), input_weights_.data(), inputs_.size(),
                                    src.step, sums_.data(), sw_);
    }
#endif
    if (src.mix) {
      for (size_t k = 0; k < inputs_.size(); ++k)
        AddRowMix(inputs_[k] + 4 * done, *src.mix, input_weights_[k], k == 0, sums_.data() + done,
                  sw_ - done);
      return;
    }
    void (*add_row)(const uint8_t*, int, float, bool, float*, size_t) =
        src.step == 1   ? AddRow<1>
        : src.step == 2 ? AddRow<2>
        : src.step == 4 ? AddRow<4>
                        : AddRow<0>;
    const size_t offset = done * static_cast<size_t>(src.step);
    for (size_t k = 0; k < inputs_.size(); ++k)
      add_row(inputs_[k] + offset, src.step, input_weights_[k], k == 0, sums_.data() + done,
              sw_ - done);
  }

  AxisTaps columns_;
  const AxisTaps rows_;
  const size_t sw_, width_;
  std::vector<float> sums_, row_;
  std::vector<const uint8_t*> inputs_;
  std::vector<float> input_weights_;
  bool avx2_ = false;
  void (*scale_row_)(const float*, const AxisTaps&, float*, size_t, size_t);
};

void AreaAverage(Channel src, int sw, int sh, uint8_t* dst, int dst_stride, int dst_step, int dw,
                 int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
    return;
  AreaScaler scaler(sw, sh, dw, dh);
  for (int y = 0; y < dh; ++y)
    scaler.StoreRow(src, y, dst + static_cast<ptrdiff_t>(y) * dst_stride, dst_step);
}

// A whole plane of one channel per sample.
void ScalePlane(const uint8_t* src, int src_stride, int sw, int sh, uint8_t* dst, int dst_stride,
                int dw, int dh) {
  AreaAverage({src, src_stride, 1}, sw, sh, dst, dst_stride, 1, dw, dh);
}

bool IsRgb(VideoPixelFormat f) {
  return f == PIXEL_FORMAT_ARGB || f == PIXEL_FORMAT_XRGB || f == PIXEL_FORMAT_ABGR ||
         f == PIXEL_FORMAT_XBGR;
}

bool IsI420Family(VideoPixelFormat f) {
  return f == PIXEL_FORMAT_I420 || f == PIXEL_FORMAT_I420A;
}

bool IsNV12Family(VideoPixelFormat f) {
  return f == PIXEL_FORMAT_NV12 || f == PIXEL_FORMAT_NV12A;
}

EncoderStatus Unsupported(const VideoFrame& src, const VideoFrame& dst) {
  return EncoderStatus(EncoderStatus::Codes::kUnsupportedFrameFormat,
                       "Unsupported frame format conversion")
      .AttachData("src", src.AsHumanReadableString())
      .AttachData("dst", dst.AsHumanReadableString());
}

// Scales a whole alpha plane of the source's visible size over the
// destination's coded area of `dst_plane`.
void ScaleAlpha(const VideoFrame& src, size_t src_plane, VideoFrame& dst, size_t dst_plane) {
  ScalePlane(src.visible_data(src_plane), src.stride(src_plane), src.visible_rect().width(),
             src.visible_rect().height(), dst.writable_data(dst_plane), dst.stride(dst_plane),
             dst.coded_size().width(), dst.coded_size().height());
}

// The chroma planes of a 4:2:0 frame at `sw` x `sh` into one at `dw` x
// `dh`; U and V are `step` bytes apart in interleaved planes (U first).
void ScaleChroma(Channel u, Channel v, int sw, int sh, uint8_t* dst_u, uint8_t* dst_v,
                 int dst_stride_u, int dst_stride_v, int dst_step, int dw, int dh) {
  const int scw = (sw + 1) / 2, sch = (sh + 1) / 2, dcw = (dw + 1) / 2, dch = (dh + 1) / 2;
  if (scw <= 0 || sch <= 0 || dcw <= 0 || dch <= 0)
    return;
  AreaScaler scaler(scw, sch, dcw, dch);
  for (int y = 0; y < dch; ++y) {
    scaler.StoreRow(u, y, dst_u + static_cast<ptrdiff_t>(y) * dst_stride_u, dst_step);
    scaler.StoreRow(v, y, dst_v + static_cast<ptrdiff_t>(y) * dst_stride_v, dst_step);
  }
}

void Grow(std::vector<uint8_t>& buf, size_t size) {
  if (buf.size() < size)
    buf.resize(size);
}

// An RGB source scaled into a YUV destination of another size: Y, U and V
// (BT.601, limited range) are each an area average of the matrix row's
// mix, at the luma and at the chroma size, rounded once (converting first
// would round the chroma of every 2x2 block before it is averaged).
void ScaleRgbToYuv(const VideoFrame& src, VideoFrame& dst, bool abgr) {
  const int sw = src.visible_rect().width(), sh = src.visible_rect().height();
  const int dw = dst.visible_rect().width(), dh = dst.visible_rect().height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
    return;
  const uint8_t* pixels = src.visible_data(0);
  const int stride = src.stride(0);
  // Bytes of a pixel in memory: B, G, R, A for ARGB; R, G, B, A for ABGR.
  const int r_at = abgr ? 0 : 2, g_at = 1, b_at = abgr ? 2 : 0;
  const RgbMix y_mix{65.481f / 255, 128.553f / 255, 24.966f / 255, 16, r_at, g_at, b_at};
  const RgbMix u_mix{-37.797f / 255, -74.203f / 255, 112.0f / 255, 128, r_at, g_at, b_at};
  const RgbMix v_mix{112.0f / 255, -93.786f / 255, -18.214f / 255, 128, r_at, g_at, b_at};
  const bool nv12 = IsNV12Family(dst.format());

  AreaScaler luma(sw, sh, dw, dh);
  uint8_t* const dst_y = dst.GetWritableVisibleData(0);
  for (int y = 0; y < dh; ++y)
    luma.StoreRow({pixels, stride, 4, &y_mix}, y, dst_y + static_cast<ptrdiff_t>(y) * dst.stride(0),
                  1);

  const int cw = (dw + 1) / 2, ch = (dh + 1) / 2;
  AreaScaler chroma(sw, sh, cw, ch);
  uint8_t* const dst_u = dst.GetWritableVisibleData(1);
  uint8_t* const dst_v = nv12 ? dst_u + 1 : dst.GetWritableVisibleData(2);
  const int stride_u = dst.stride(1), stride_v = nv12 ? dst.stride(1) : dst.stride(2);
  for (int y = 0; y < ch; ++y) {
    chroma.StoreRow({pixels, stride, 4, &u_mix}, y, dst_u + static_cast<ptrdiff_t>(y) * stride_u,
                    nv12 ? 2 : 1);
    chroma.StoreRow({pixels, stride, 4, &v_mix}, y, dst_v + static_cast<ptrdiff_t>(y) * stride_v,
                    nv12 ? 2 : 1);
  }

  if (!IsOpaque(dst.format())) {
    const size_t plane = nv12 ? 2 : 3;
    uint8_t* const out = dst.GetWritableVisibleData(plane);
    for (int y = 0; y < dh; ++y)
      luma.StoreRow({pixels + 3, stride, 4}, y, out + static_cast<ptrdiff_t>(y) * dst.stride(plane), 1);
  }
}

EncoderStatus ConvertRgbToYuv(const VideoFrame& src, VideoFrame& dst, std::vector<uint8_t>& tmp) {
  if (!IsOpaque(dst.format()) && IsOpaque(src.format()))
    return Unsupported(src, dst);
  dst.set_color_space(gfx::ColorSpace::CreateREC601());

  const int dw = dst.visible_rect().width();
  const int dh = dst.visible_rect().height();
  const uint8_t* pixels = src.visible_data(0);
  const int stride = src.stride(0);
  const bool abgr = src.format() == PIXEL_FORMAT_ABGR || src.format() == PIXEL_FORMAT_XBGR;
  if (src.visible_rect().size() != dst.visible_rect().size()) {
    Grow(tmp, VideoFrame::AllocationSize(src.format(), dst.coded_size()));
    ScaleRgbToYuv(src, dst, abgr);
    return OkStatus();
  }
  if (IsI420Family(dst.format())) {
    const int result = (abgr ? libyuv::ABGRToI420 : libyuv::ARGBToI420)(
        pixels, stride, dst.GetWritableVisibleData(0), dst.stride(0), dst.GetWritableVisibleData(1),
        dst.stride(1), dst.GetWritableVisibleData(2), dst.stride(2), dw, dh);
    if (result != 0)
      return EncoderStatus::Codes::kFormatConversionError;
    if (dst.format() == PIXEL_FORMAT_I420A &&
        libyuv::ARGBExtractAlpha(pixels, stride, dst.GetWritableVisibleData(3), dst.stride(3), dw,
                                 dh) != 0) {
      return EncoderStatus::Codes::kFormatConversionError;
    }
    return OkStatus();
  }
  const int result = (abgr ? libyuv::ABGRToNV12 : libyuv::ARGBToNV12)(
      pixels, stride, dst.GetWritableVisibleData(0), dst.stride(0), dst.GetWritableVisibleData(1),
      dst.stride(1), dw, dh);
  if (result != 0)
    return EncoderStatus::Codes::kFormatConversionError;
  if (dst.format() == PIXEL_FORMAT_NV12A &&
      libyuv::ARGBExtractAlpha(pixels, stride, dst.GetWritableVisibleData(2), dst.stride(2), dw,
                               dh) != 0) {
    return EncoderStatus::Codes::kFormatConversionError;
  }
  return OkStatus();
}

}  // namespace

EncoderStatus ConvertAndScaleFrame(const VideoFrame& src,
                                   VideoFrame& dst,
                                   std::vector<uint8_t>& tmp_buf) {
  TRACE_EVENT2("media", "ConvertAndScaleFrame", "src_format",
               VideoPixelFormatToString(src.format()), "dst_format",
               VideoPixelFormatToString(dst.format()));
  if (!src.IsMappable() || !dst.IsMappable())
    return EncoderStatus::Codes::kUnsupportedFrameFormat;

  const VideoPixelFormat sf = src.format();
  const VideoPixelFormat df = dst.format();
  if (IsRgb(sf) && (IsI420Family(df) || IsNV12Family(df)))
    return ConvertRgbToYuv(src, dst, tmp_buf);

  // An alpha destination needs a source alpha plane; none would be invented.
  const bool src_alpha = sf == PIXEL_FORMAT_I420A || sf == PIXEL_FORMAT_NV12A;
  const bool dst_alpha = df == PIXEL_FORMAT_I420A || df == PIXEL_FORMAT_NV12A;
  const bool known_pair =
      (IsI420Family(sf) || IsNV12Family(sf)) && (IsI420Family(df) || IsNV12Family(df));
  if (!known_pair)
    return Unsupported(src, dst);
  if (dst_alpha && !src_alpha)
    return EncoderStatus::Codes::kUnsupportedFrameFormat;
  // The NV12 -> I420 and I420 -> NV12 paths pair alpha only with alpha.
  if ((IsNV12Family(sf) && IsI420Family(df)) || (IsI420Family(sf) && IsNV12Family(df))) {
    if (src_alpha != dst_alpha)
      return Unsupported(src, dst);
  }

  dst.set_color_space(src.ColorSpace());
  const int sw = src.visible_rect().width(), sh = src.visible_rect().height();
  const int dw = dst.visible_rect().width(), dh = dst.visible_rect().height();
  const bool same_size = src.visible_rect().size() == dst.visible_rect().size();

  if (IsI420Family(sf) && IsI420Family(df)) {
    if (df == PIXEL_FORMAT_I420A)
      ScaleAlpha(src, 3, dst, 3);
    ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
               dst.stride(0), dw, dh);
    ScaleChroma({src.visible_data(1), src.stride(1), 1}, {src.visible_data(2), src.stride(2), 1},
                sw, sh, dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(2), dst.stride(1),
                dst.stride(2), 1, dw, dh);
    return OkStatus();
  }

  if (IsNV12Family(sf) && IsI420Family(df)) {
    if (same_size) {
      if (libyuv::NV12ToI420(src.visible_data(0), src.stride(0), src.visible_data(1), src.stride(1),
                             dst.GetWritableVisibleData(0), dst.stride(0),
                             dst.GetWritableVisibleData(1), dst.stride(1),
                             dst.GetWritableVisibleData(2), dst.stride(2), dw, dh) != 0) {
        return EncoderStatus::Codes::kFormatConversionError;
      }
    } else {
      ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
                 dst.stride(0), dw, dh);
      ScaleChroma({src.visible_data(1), src.stride(1), 2},
                  {src.visible_data(1) + 1, src.stride(1), 2}, sw, sh,
                  dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(2), dst.stride(1),
                  dst.stride(2), 1, dw, dh);
    }
    if (df == PIXEL_FORMAT_I420A)
      ScaleAlpha(src, 2, dst, 3);
    return OkStatus();
  }

  if (IsNV12Family(sf) && IsNV12Family(df)) {
    if (df == PIXEL_FORMAT_NV12A)
      ScaleAlpha(src, 2, dst, 2);
    ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
               dst.stride(0), dw, dh);
    ScaleChroma({src.visible_data(1), src.stride(1), 2}, {src.visible_data(1) + 1, src.stride(1), 2},
                sw, sh, dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(1) + 1,
                dst.stride(1), dst.stride(1), 2, dw, dh);
    return OkStatus();
  }

  // I420 family into the NV12 family.
  if (same_size) {
    if (libyuv::I420ToNV12(src.visible_data(0), src.stride(0), src.visible_data(1), src.stride(1),
                           src.visible_data(2), src.stride(2), dst.GetWritableVisibleData(0),
                           dst.stride(0), dst.GetWritableVisibleData(1), dst.stride(1), dw,
                           dh) != 0) {
      return EncoderStatus::Codes::kFormatConversionError;
    }
  } else {
    ScalePlane(src.visible_data(0), src.stride(0), sw, sh, dst.GetWritableVisibleData(0),
               dst.stride(0), dw, dh);
    ScaleChroma({src.visible_data(1), src.stride(1), 1}, {src.visible_data(2), src.stride(2), 1},
                sw, sh, dst.GetWritableVisibleData(1), dst.GetWritableVisibleData(1) + 1,
                dst.stride(1), dst.stride(1), 2, dw, dh);
  }
  if (df == PIXEL_FORMAT_NV12A)
    ScaleAlpha(src, 3, dst, 2);
  return OkStatus();
}

scoped_refptr<VideoFrame> ConvertToMemoryMappedFrame(scoped_refptr<VideoFrame> frame) {
  gfx::GpuMemoryBuffer* gmb = frame->GetGpuMemoryBuffer();
  if (!gmb || !gmb->Map())
    return nullptr;
  uint8_t* planes[VideoFrame::kMaxPlanes] = {};
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i)
    planes[i] = static_cast<uint8_t*>(gmb->memory(i));
  auto mapped = VideoFrame::WrapExternalYuvDataWithLayout(frame->layout(), frame->visible_rect(),
                                                          frame->natural_size(), planes[0],
                                                          planes[1], planes[2], frame->timestamp());
  if (!mapped) {
    gmb->Unmap();
    return nullptr;
  }
  mapped->set_color_space(frame->ColorSpace());
  mapped->metadata().MergeMetadataFrom(frame->metadata());
  mapped->AddDestructionObserver(
      base::BindOnce([](scoped_refptr<VideoFrame> frame) { frame->GetGpuMemoryBuffer()->Unmap(); },
                     std::move(frame)));
  return mapped;
}

scoped_refptr<VideoFrame> CreateFromKvImage(kv_sp<KvImage> image,
                                            const gfx::Rect& visible_rect,
                                            const gfx::Size& natural_size,
                                            base::TimeDelta timestamp,
                                            bool force_opaque) {
  if (!image)
    return nullptr;
  if (image->isLazyGenerated()) {
    image = image->makeRasterImage();
    if (!image)
      return nullptr;
  }
  const VideoPixelFormat format = VideoPixelFormatFromKvColorType(
      image->colorType(), force_opaque || image->alphaType() == kOpaque_KvAlphaType);
  if (VideoFrame::NumPlanes(format) != 1)
    return nullptr;
  KvPixmap pixmap;
  if (!image->peekPixels(&pixmap))
    return nullptr;
  const gfx::Size coded_size(image->width(), image->height());
  auto layout = VideoFrameLayout::CreateWithStrides(format, coded_size,
                                                    {static_cast<int32_t>(pixmap.rowBytes())});
  auto frame = VideoFrame::WrapExternalDataWithLayout(
      *layout, visible_rect, natural_size, static_cast<const uint8_t*>(pixmap.addr()),
      pixmap.info().computeByteSize(pixmap.rowBytes()), timestamp);
  if (!frame)
    return nullptr;
  frame->AddDestructionObserver(base::BindOnce([](kv_sp<KvImage>) {}, std::move(image)));
  return frame;
}

int KvColorTypeForPlane(VideoPixelFormat format, size_t plane) {
  constexpr int kAlpha8 = 1, kRgba8888 = 4, kBgra8888 = 6, kR8G8 = 15, kA16 = 18, kR16G16 = 19;
  switch (format) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_I422:
    case PIXEL_FORMAT_I420A:
    case PIXEL_FORMAT_I444:
      return kAlpha8;
    case PIXEL_FORMAT_NV12:
      return plane == 0 ? kAlpha8 : plane == 1 ? kR8G8 : 0;
    case PIXEL_FORMAT_NV12A:
      return plane == 0 || plane == 2 ? kAlpha8 : plane == 1 ? kR8G8 : 0;
    case PIXEL_FORMAT_ARGB:
    case PIXEL_FORMAT_XRGB:
      return plane == 0 ? kBgra8888 : 0;
    case PIXEL_FORMAT_ABGR:
    case PIXEL_FORMAT_XBGR:
      return plane == 0 ? kRgba8888 : 0;
    case PIXEL_FORMAT_P016LE:
      return plane == 0 ? kA16 : plane == 1 ? kR16G16 : 0;
    default:
      return 0;
  }
}

VideoPixelFormat VideoPixelFormatFromKvColorType(int color_type, bool is_opaque) {
  if (color_type == 6)
    return is_opaque ? PIXEL_FORMAT_XRGB : PIXEL_FORMAT_ARGB;
  if (color_type == 4)
    return is_opaque ? PIXEL_FORMAT_XBGR : PIXEL_FORMAT_ABGR;
  return PIXEL_FORMAT_UNKNOWN;
}

}  // namespace media
