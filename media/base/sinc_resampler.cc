/*
 * Converts a stream of floats from one sample rate to another with a windowed-sinc filter, pulling
 * input through read_cb_ in blocks. Resample moves virtual_position_ across the input buffer; an
 * output frame is a blend of two dot products with neighbouring kernels from a table of 33
 * sub-sample shifts. At the end of a block the last kernel's length of input moves to the front
 * and Read fetches more. The constructor picks a C, SSE or AVX2 loop, and ResampleInLockStep runs
 * several resamplers in equal state through one pass. Read keeps input_bounded_, on which an AVX2
 * shortcut depends.
 */
#include "media/base/sinc_resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/check.h"
#include "base/check_op.h"
#include "base/trace_event/trace_event.h"
#include "lamc/base/scoped_subnormal_float_disabler.h"
#include "media/base/limits.h"

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#define MEDIA_SINC_X86 1
#include <immintrin.h>
#endif

namespace media {
namespace {

constexpr int kHalfKernel = SincResampler::kKernelSize / 2;
// The size of one AVX register. The aligned loads of the kernels fault on less, and a kernel of 32
// floats is 128 bytes, so each kernel in the table starts aligned when the first one does.
constexpr size_t kAlignment = 32;
// Samples below this in magnitude keep every kernel sum (32 products with
// taps below 1) far from overflowing.
constexpr float kSampleBound = 0x1p100f;

std::unique_ptr<float[], base::AlignedFreeDeleter> AllocateFloats(int count) {
  return std::unique_ptr<float[], base::AlignedFreeDeleter>(static_cast<float*>(
      base::AlignedAlloc(sizeof(float) * static_cast<size_t>(count), kAlignment)));
}

// The cutoff is relative to the input's Nyquist frequency. When upsampling that is the lower one,
// giving 0.9; at a ratio of 2 the output's is half as high, giving 0.45, or the decimated signal
// would alias.
double SincScaleFactor(double io_ratio) {
  // Low-pass at 90% of the lower Nyquist frequency.
  return io_ratio > 1.0 ? 0.9 / io_ratio : 0.9;
}

// k1 and k2 are the kernels on either side of the wanted sub-sample position, and factor, from 0
// up to but below 1, is the distance past k1. The final blend is done in double here and in float
// in the SIMD routines, so the low bits may differ between variants.
inline __attribute__((always_inline)) float Convolve_C(const float* input, const float* k1, const float* k2, double factor) {
  float sum1 = 0;
  float sum2 = 0;
  for (int i = 0; i < SincResampler::kKernelSize; ++i) {
    sum1 += input[i] * k1[i];
    sum2 += input[i] * k2[i];
  }
  return static_cast<float>((1.0 - factor) * sum1 + factor * sum2);
}

#if defined(MEDIA_SINC_X86)
// The SIMD routines load the input unaligned whatever its alignment: on
// aligned data that costs nothing, and the results are the same bits, while
// a test of the alignment per output frame mispredicts at most ratios.
inline __attribute__((always_inline)) float Convolve_SSE(const float* input,
                                                         const float* k1,
                                                         const float* k2,
                                                         double factor) {
  __m128 sums1 = _mm_setzero_ps();
  __m128 sums2 = _mm_setzero_ps();
#pragma GCC unroll 8
  for (int i = 0; i < SincResampler::kKernelSize; i += 4) {
    const __m128 in = _mm_loadu_ps(input + i);
    sums1 = _mm_add_ps(sums1, _mm_mul_ps(in, _mm_load_ps(k1 + i)));
    sums2 = _mm_add_ps(sums2, _mm_mul_ps(in, _mm_load_ps(k2 + i)));
  }
  sums1 = _mm_mul_ps(sums1, _mm_set_ps1(static_cast<float>(1.0 - factor)));
  sums2 = _mm_mul_ps(sums2, _mm_set_ps1(static_cast<float>(factor)));
  sums1 = _mm_add_ps(sums1, sums2);
  const __m128 high = _mm_movehl_ps(sums1, sums1);
  const __m128 pair = _mm_add_ps(sums1, high);
  return _mm_cvtss_f32(_mm_add_ss(pair, _mm_shuffle_ps(pair, pair, 1)));
}

inline __attribute__((always_inline, target("avx2,fma"))) float Convolve_AVX2(const float* input,
                                                                              const float* k1,
                                                                              const float* k2,
                                                                              double factor) {
  __m256 sums1 = _mm256_setzero_ps();
  __m256 sums2 = _mm256_setzero_ps();
#pragma GCC unroll 4
  for (int i = 0; i < SincResampler::kKernelSize; i += 8) {
    const __m256 in = _mm256_loadu_ps(input + i);
    sums1 = _mm256_fmadd_ps(in, _mm256_load_ps(k1 + i), sums1);
    sums2 = _mm256_fmadd_ps(in, _mm256_load_ps(k2 + i), sums2);
  }
  // Folds eight lanes to four, the upper half onto the lower, before interpolating. SumsOfPair and
  // FinishPair_AVX2 repeat these steps in this order; a change here has to be made there too, or
  // pairs and single frames stop agreeing bit for bit.
  __m128 m1 = _mm_add_ps(_mm256_castps256_ps128(sums1), _mm256_extractf128_ps(sums1, 1));
  __m128 m2 = _mm_add_ps(_mm256_castps256_ps128(sums2), _mm256_extractf128_ps(sums2, 1));
  // Written as the fused form so that every compiler and loop gives the
  // same bits.
  m1 = _mm_fmadd_ps(m1, _mm_set_ps1(static_cast<float>(1.0 - factor)),
                    _mm_mul_ps(m2, _mm_set_ps1(static_cast<float>(factor))));
  const __m128 high = _mm_movehl_ps(m1, m1);
  const __m128 pair = _mm_add_ps(m1, high);
  return _mm_cvtss_f32(_mm_add_ss(pair, _mm_shuffle_ps(pair, pair, 1)));
}
#endif  // defined(MEDIA_SINC_X86)

// The inner loop of Resample for one routine, so that the routine inlines:
// writes outputs while the position is inside the block and frames remain;
// returns the new position.
// The position scaled by the offset count (a power of two, so exactly)
// gives the source frame in its high bits and the kernel offset in its low
// five, and the interpolation factor as its fraction: the same values as
// splitting the position and then its remainder.
#define MEDIA_SINC_BLOCK_LOOP(convolve)                                                    \
  static_assert(SincResampler::kKernelOffsetCount == 32);                                  \
  float* out = *destination;                                                               \
  int left = *remaining;                                                                   \
  while (position < block_frames) {                                                        \
    const double scaled = position * SincResampler::kKernelOffsetCount;                    \
    const int64_t whole = static_cast<int64_t>(scaled);                                    \
    const double kernel_interpolation_factor = scaled - static_cast<double>(whole);        \
    const float* const k1 = kernels + (whole & 31) * SincResampler::kKernelSize;           \
    *out++ = convolve(input + (whole >> 5), k1, k1 + SincResampler::kKernelSize,           \
                      kernel_interpolation_factor);                                        \
    position += ratio;                                                                     \
    if (!--left)                                                                           \
      break;                                                                               \
  }                                                                                        \
  *destination = out;                                                                      \
  *remaining = left;                                                                       \
  return position;

// The loop writes before it counts down, so remaining must be above zero on entry when the
// position lies inside the block. As an example, position 2.515625 scales to 80.5: whole is 80,
// the input starts at frame 2, the kernel is number 16 and the factor 0.5. The highest index for
// k1 is 31, whose partner is the extra 33rd kernel.
double BlockLoop_C(const float* input, bool, const float* kernels, double position, double block_frames,
                   double ratio, float** destination, int* remaining) {
  MEDIA_SINC_BLOCK_LOOP(Convolve_C)
}

#if defined(MEDIA_SINC_X86)
// The unnamed flag is input_bounded_. It is unused here and keeps the signature the same for the
// three loops that block_loop_ can point at.
double BlockLoop_SSE(const float* input, bool, const float* kernels, double position,
                     double block_frames, double ratio, float** destination, int* remaining) {
  MEDIA_SINC_BLOCK_LOOP(Convolve_SSE)
}

// Whether every sample is finite and below kSampleBound in magnitude (NaN
// compares false).
__attribute__((target("avx2"))) bool IsBounded_AVX2(const float* input, int count) {
  const __m256 bound = _mm256_set1_ps(kSampleBound);
  // Clears the sign bit, which leaves the magnitude.
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  __m256 ok = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 v = _mm256_and_ps(_mm256_loadu_ps(input + i), magnitude);
    ok = _mm256_and_ps(ok, _mm256_cmp_ps(v, bound, _CMP_LT_OQ));
  }
  bool result = _mm256_movemask_ps(ok) == 0xff;
  for (; i < count; ++i)
    result = result && std::fabs(input[i]) < kSampleBound;
  return result;
}

// Where the frame at `position` reads: its first input frame, its first
// kernel and its interpolation factor (see MEDIA_SINC_BLOCK_LOOP).
struct FramePlace {
  int64_t input_offset;
  const float* kernel;
  double factor;
};

// Needs a position of zero or more, as the cast truncates towards zero. Callers keep to that by
// subtracting block_frames_ once the position has reached it.
inline __attribute__((always_inline)) FramePlace PlaceOf(const float* kernels, double position) {
  const double scaled = position * SincResampler::kKernelOffsetCount;
  const int64_t whole = static_cast<int64_t>(scaled);
  return {whole >> 5, kernels + (whole & 31) * SincResampler::kKernelSize,
          scaled - static_cast<double>(whole)};
}

// The kernel sums of two frames (those of Convolve_AVX2). Frames that
// start on the same input frame (most pairs when upsampling by two or more)
// load their input once.
struct PairSums {
  // a1 and a2 are frame a against its first and second kernel, b1 and b2 the same for frame b,
  // eight unfolded lanes each.
  __m256 a1, a2, b1, b2;
};

template <bool kShared>
inline __attribute__((always_inline, target("avx2,fma"))) PairSums SumsOfPairFrom(
    const float* in_a, const float* in_b, const float* ka, const float* kb) {
  constexpr int kNext = SincResampler::kKernelSize;
  PairSums s = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(),
                _mm256_setzero_ps()};
#pragma GCC unroll 4
  for (int i = 0; i < SincResampler::kKernelSize; i += 8) {
    const __m256 va = _mm256_loadu_ps(in_a + i);
    const __m256 vb = kShared ? va : _mm256_loadu_ps(in_b + i);
    s.a1 = _mm256_fmadd_ps(va, _mm256_load_ps(ka + i), s.a1);
    s.b1 = _mm256_fmadd_ps(vb, _mm256_load_ps(kb + i), s.b1);
    s.a2 = _mm256_fmadd_ps(va, _mm256_load_ps(ka + kNext + i), s.a2);
    s.b2 = _mm256_fmadd_ps(vb, _mm256_load_ps(kb + kNext + i), s.b2);
  }
  return s;
}

inline __attribute__((always_inline, target("avx2,fma"))) PairSums SumsOfPair(
    const float* in_a, const float* in_b, const float* ka, const float* kb) {
  // At ratio 0.5 the positions 3.0 and 3.5 both start on input frame 3, so one load serves both;
  // 3.5 and 4.0 start on different frames.
  return in_a == in_b ? SumsOfPairFrom<true>(in_a, in_b, ka, kb)
                      : SumsOfPairFrom<false>(in_a, in_b, ka, kb);
}

// The interpolation weights of two frames, (1 - f) and f, each in the half
// of a register that holds that frame's lanes.
struct PairWeights {
  __m256 w1, w2;
};

inline __attribute__((always_inline, target("avx2,fma"))) PairWeights WeightsOf(double fa,
                                                                                double fb) {
  // Puts frame a's weight in lanes 0 to 3 and frame b's in lanes 4 to 7. The subtraction is done
  // in double before the conversion to float, as in Convolve_AVX2, or the weights could differ in
  // the last bit.
  const __m256i halves = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
  const __m128d f = _mm_setr_pd(fa, fb);
  return {_mm256_permutevar8x32_ps(
              _mm256_castps128_ps256(_mm_cvtpd_ps(_mm_sub_pd(_mm_set1_pd(1.0), f))), halves),
          _mm256_permutevar8x32_ps(_mm256_castps128_ps256(_mm_cvtpd_ps(f)), halves)};
}

// Two frames are finished together: each 256-bit step holds the lanes of
// both and does for each what Convolve_AVX2 does (fold 8 lanes to 4,
// interpolate, add the lanes horizontally in the same order), so the
// outputs are the same bits with about half the shuffles.
inline __attribute__((always_inline, target("avx2,fma"))) __m256 FoldPair_AVX2(__m256 a,
                                                                              __m256 b) {
  // The first operand holds the low halves of a and b, the second their high halves, so the sum
  // has a folded into lanes 0 to 3 and b into lanes 4 to 7.
  return _mm256_add_ps(_mm256_insertf128_ps(a, _mm256_castps256_ps128(b), 1),
                       _mm256_permute2f128_ps(a, b, 0x31));
}

inline __attribute__((always_inline, target("avx2,fma"))) void StorePair_AVX2(__m256 m,
                                                                             float* out) {
  // Within a half this is (m0 + m2) + (m1 + m3), the order in which Convolve_AVX2 adds; the
  // rounding of the sum depends on it.
  const __m256 pair = _mm256_add_ps(m, _mm256_permute_ps(m, _MM_SHUFFLE(3, 2, 3, 2)));
  const __m256 sum = _mm256_add_ps(pair, _mm256_permute_ps(pair, _MM_SHUFFLE(1, 1, 1, 1)));
  out[0] = _mm_cvtss_f32(_mm256_castps256_ps128(sum));
  out[1] = _mm_cvtss_f32(_mm256_extractf128_ps(sum, 1));
}

inline __attribute__((always_inline, target("avx2,fma"))) void FinishPair_AVX2(
    const PairSums& s, const PairWeights& w, float* out) {
  const __m256 m1 = FoldPair_AVX2(s.a1, s.b1);
  const __m256 m2 = FoldPair_AVX2(s.a2, s.b2);
  // The second product is rounded by itself and the first is fused into the sum, matching
  // Convolve_AVX2.
  StorePair_AVX2(_mm256_fmadd_ps(m1, w.w1, _mm256_mul_ps(m2, w.w2)), out);
}

// Stores eight frames whose folded, interpolated lanes `m` hold (frames
// 2k and 2k + 1 in m[k], four lanes each): the horizontal additions of
// StorePair_AVX2, (m0 + m2) + (m1 + m3) per frame, done as one transpose.
inline __attribute__((always_inline, target("avx2,fma"))) void StoreBatch_AVX2(const __m256 m[4],
                                                                              float* out) {
  // Per frame, lanes 0 + 2 land in the first two places of a half and lanes 1 + 3 in the last two:
  // x holds frames 0 and 2 low and 1 and 3 high, y holds 4 and 6 low and 5 and 7 high.
  const __m256 x = _mm256_add_ps(_mm256_unpacklo_ps(m[0], m[1]), _mm256_unpackhi_ps(m[0], m[1]));
  const __m256 y = _mm256_add_ps(_mm256_unpacklo_ps(m[2], m[3]), _mm256_unpackhi_ps(m[2], m[3]));
  const __m256d xd = _mm256_castps_pd(x), yd = _mm256_castps_pd(y);
  const __m256 sums = _mm256_add_ps(_mm256_castpd_ps(_mm256_unpacklo_pd(xd, yd)),
                                    _mm256_castpd_ps(_mm256_unpackhi_pd(xd, yd)));
  // The lanes hold frames 0 2 4 6 1 3 5 7.
  _mm256_storeu_ps(out,
                   _mm256_permutevar8x32_ps(sums, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}

// The folded first sums of a pair with its two first kernels in registers;
// kShared when both frames start on the same input frame.
template <bool kShared>
inline __attribute__((always_inline, target("avx2,fma"))) __m256 SteadyFold_AVX2(
    const float* in_a, const float* in_b, const __m256 ka[4], const __m256 kb[4]) {
  __m256 sa = _mm256_setzero_ps(), sb = _mm256_setzero_ps();
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m256 va = _mm256_loadu_ps(in_a + 8 * i);
    sa = _mm256_fmadd_ps(va, ka[i], sa);
    sb = _mm256_fmadd_ps(kShared ? va : _mm256_loadu_ps(in_b + 8 * i), kb[i], sb);
  }
  return FoldPair_AVX2(sa, sb);
}

// Pairs whose frames both fall on stored offsets when the ratio is a
// multiple of one half (1:2, 1:1, 2:1, ...): every position is then a
// multiple of 1/64 small enough to be exact, so each pair starts `step`
// input frames after the last at the same two kernel offsets, and the two
// first kernels stay in registers. The second kernels are skipped: with
// factor 0 their weighted sum, m2 * 0, is a signed zero when m2 is finite,
// which bounded input guarantees, and adding it changes only a first-sum
// lane of -0 (into +0 where m2 >= 0). So without a -0 lane the folded
// first sums are the interpolated ones, bit for bit; pairs with one take
// the general path.
template <bool kShared>
inline __attribute__((always_inline, target("avx2,fma"))) double SteadyPairs_AVX2(
    const float* const* inputs, int channels, const FramePlace& a, const FramePlace& b,
    double position, double block_frames, double ratio, float** outs, int* remaining) {
  const double twice = 2 * ratio;
  int left = *remaining;
  // Exact, because the caller has checked that twice is a whole number: ratio 0.5 gives a step of
  // 1 and ratio 1.5 a step of 3.
  const int64_t step = static_cast<int64_t>(twice);
  __m256 ka[4], kb[4];
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    ka[i] = _mm256_load_ps(a.kernel + 8 * i);
    kb[i] = _mm256_load_ps(b.kernel + 8 * i);
  }
  // The bit pattern of -0. It is compared as an integer, because a float comparison takes -0 and
  // +0 as equal.
  const __m256i negative_zero = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  int64_t offset_a = a.input_offset, offset_b = b.input_offset;
  // Four pairs at a time, finished by one transpose.
  while (left >= 8 && position + 3 * twice + ratio < block_frames) {
    // The loop condition tests the last of the eight frames, at position + 7 * ratio, so none of
    // them lies past the block.
    for (int c = 0; c < channels; ++c) {
      __m256 m[4];
      __m256i zeros = _mm256_setzero_si256();
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        m[k] = SteadyFold_AVX2<kShared>(inputs[c] + offset_a + k * step,
                                        inputs[c] + offset_b + k * step, ka, kb);
        zeros =
            _mm256_or_si256(zeros, _mm256_cmpeq_epi32(_mm256_castps_si256(m[k]), negative_zero));
      }
      if (_mm256_testz_si256(zeros, zeros)) {
        StoreBatch_AVX2(m, outs[c]);
      } else {
        // Recomputes the eight frames of this channel from both kernels, with weights 1 and 0, so
        // that a -0 lane gets the sign the general path gives it.
        for (int k = 0; k < 4; ++k)
          FinishPair_AVX2(SumsOfPair(inputs[c] + offset_a + k * step,
                                     inputs[c] + offset_b + k * step, a.kernel, b.kernel),
                          WeightsOf(0.0, 0.0), outs[c] + 2 * k);
      }
      outs[c] += 8;
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
      position = position + ratio + ratio;
    offset_a += 4 * step;
    offset_b += 4 * step;
    left -= 8;
  }
  while (left >= 2 && position + ratio < block_frames) {
    for (int c = 0; c < channels; ++c) {
      const __m256 m = SteadyFold_AVX2<kShared>(inputs[c] + offset_a, inputs[c] + offset_b, ka, kb);
      if (_mm256_testz_si256(_mm256_cmpeq_epi32(_mm256_castps_si256(m), negative_zero),
                             _mm256_set1_epi32(-1))) {
        StorePair_AVX2(m, outs[c]);
      } else {
        FinishPair_AVX2(SumsOfPair(inputs[c] + offset_a, inputs[c] + offset_b, a.kernel,
                                   b.kernel),
                        WeightsOf(0.0, 0.0), outs[c]);
      }
      outs[c] += 2;
    }
    // Adds the ratio one frame at a time, as the general loop does, instead of adding a multiple.
    position = position + ratio + ratio;
    offset_a += step;
    offset_b += step;
    left -= 2;
  }
  *remaining = left;
  return position;
}

inline __attribute__((always_inline, target("avx2,fma"))) double SteadyPairs_AVX2(
    const float* const* inputs, int channels, const float* kernels, double position,
    double block_frames, double ratio, float** outs, int* remaining) {
  const double twice = 2 * ratio;
  // Returning the position unchanged hands the whole block to the general loop. That happens with
  // fewer than two frames wanted, with a ratio such as 0.75, whose double 1.5 is not whole, and
  // when the second frame falls outside the block.
  if (*remaining < 2 || twice != std::floor(twice) || !(position + ratio < block_frames))
    return position;
  const FramePlace a = PlaceOf(kernels, position);
  const FramePlace b = PlaceOf(kernels, position + ratio);
  // Both frames must sit exactly on a stored kernel. Pairs are a whole number of input frames
  // apart, so what holds for this pair holds for those after it: at ratio 0.5 and position 0 the
  // kernels are number 0 and number 16 throughout.
  if (a.factor != 0 || b.factor != 0)
    return position;
  return a.input_offset == b.input_offset
             ? SteadyPairs_AVX2<true>(inputs, channels, a, b, position, block_frames, ratio,
                                      outs, remaining)
             : SteadyPairs_AVX2<false>(inputs, channels, a, b, position, block_frames, ratio,
                                       outs, remaining);
}

// The block loop over `channels` inputs in lock step: the position, the
// kernels and the weights of each frame serve every channel. Two frames at
// a time while both lie inside the block, then one at a time. `bounded`
// says every input sample is finite and below kSampleBound in magnitude.
inline __attribute__((always_inline, target("avx2,fma"))) double ChannelsLoop_AVX2(
    const float* const* inputs, int channels, bool bounded, const float* kernels,
    double position, double block_frames, double ratio, float** outs, int* remaining) {
  // May produce none, some or all of the frames; position and remaining tell the loops below where
  // to go on.
  if (bounded)
    position = SteadyPairs_AVX2(inputs, channels, kernels, position, block_frames, ratio, outs,
                                remaining);
  int left = *remaining;
  // Both frames must lie inside the block, since the second one could otherwise read past the
  // input fetched so far.
  while (left >= 2 && position + ratio < block_frames) {
    const double second = position + ratio;
    const FramePlace a = PlaceOf(kernels, position);
    const FramePlace b = PlaceOf(kernels, second);
    const PairWeights w = WeightsOf(a.factor, b.factor);
    for (int c = 0; c < channels; ++c) {
      FinishPair_AVX2(SumsOfPair(inputs[c] + a.input_offset, inputs[c] + b.input_offset,
                                       a.kernel, b.kernel),
                      w, outs[c]);
      outs[c] += 2;
    }
    position = second + ratio;
    left -= 2;
  }
  while (left && position < block_frames) {
    const FramePlace a = PlaceOf(kernels, position);
    for (int c = 0; c < channels; ++c) {
      *outs[c]++ = Convolve_AVX2(inputs[c] + a.input_offset, a.kernel,
                                 a.kernel + SincResampler::kKernelSize, a.factor);
    }
    position += ratio;
    --left;
  }
  *remaining = left;
  return position;
}

__attribute__((target("avx2,fma"))) double BlockLoop_AVX2(const float* input,
                                                          bool bounded,
                                                          const float* kernels,
                                                          double position,
                                                          double block_frames,
                                                          double ratio,
                                                          float** destination,
                                                          int* remaining) {
  return ChannelsLoop_AVX2(&input, 1, bounded, kernels, position, block_frames, ratio,
                           destination, remaining);
}

__attribute__((target("avx2,fma"))) double BlockLoopChannels_AVX2(const float* const* inputs,
                                                                  int channels,
                                                                  bool bounded,
                                                                  const float* kernels,
                                                                  double position,
                                                                  double block_frames,
                                                                  double ratio,
                                                                  float** outs,
                                                                  int* remaining) {
  return ChannelsLoop_AVX2(inputs, channels, bounded, kernels, position, block_frames, ratio,
                           outs, remaining);
}
#endif

#undef MEDIA_SINC_BLOCK_LOOP

}  // namespace

SincResampler::SincResampler(double io_sample_rate_ratio, int request_frames, ReadCB read_cb)
    : SincResampler(io_sample_rate_ratio, request_frames, std::move(read_cb),
                    ConvolveVariant::kAuto) {}

SincResampler::SincResampler(double io_sample_rate_ratio,
                             int request_frames,
                             ReadCB read_cb,
                             ConvolveVariant variant)
    : valid_(IsValidRequestSize(request_frames) &&
             IsValidRatio(io_sample_rate_ratio, request_frames)),
      // A refused resampler runs on harmless values and never reads.
      io_sample_rate_ratio_(valid_ ? io_sample_rate_ratio : 1.0),
      read_cb_(std::move(read_cb)),
      request_frames_(request_frames <= kMaxRequestFrames ? request_frames : kDefaultRequestSize),
      input_buffer_frames_(request_frames_ + kKernelSize),
      kernels_(AllocateFloats(kKernelStorageSize)),
      pre_sinc_table_(AllocateFloats(kKernelStorageSize)),
      window_table_(AllocateFloats(kKernelStorageSize)),
      input_buffer_(AllocateFloats(request_frames_ > 0 ? input_buffer_frames_ : 1)),
      r1_(input_buffer_.get()),
      r2_(input_buffer_.get() + kHalfKernel) {
  // Over-large requests were replaced by the default above, so this stops just those that are too
  // small: 49 is the least accepted. With more than 48 frames, the tail at r3_ starts at least 32
  // samples into the buffer, so copying it to r1_ does not overlap.
  CHECK_GT(request_frames_, kKernelSize * 3 / 2)
      << "request_frames must be greater than 1.5 kernels to allow sufficient data for "
         "resampling";
  InitializeCPUSpecificFeatures(variant);
  CHECK_GT(request_frames_, 0);
  Flush();
  std::memset(kernels_.get(), 0, sizeof(float) * kKernelStorageSize);
  std::memset(pre_sinc_table_.get(), 0, sizeof(float) * kKernelStorageSize);
  std::memset(window_table_.get(), 0, sizeof(float) * kKernelStorageSize);
  InitializeKernel();
}

SincResampler::~SincResampler() = default;

// The upper limit is block_frames_ of a first load: 496 for 512 requested frames. At that ratio
// chunk_frames_ is still 496 / 496 = 1, so it does not become a zero that
// GetMaxInputFramesRequested would divide by.
bool SincResampler::IsValidRatio(double io_sample_rate_ratio, int request_frames) {
  // Written so that NaN fails.
  return io_sample_rate_ratio >= kMinRatio &&
         io_sample_rate_ratio <= static_cast<double>(request_frames) - kHalfKernel;
}

bool SincResampler::IsValidRequestSize(int request_frames) {
  return request_frames > kKernelSize * 3 / 2 && request_frames <= kMaxRequestFrames;
}

bool SincResampler::IsVariantSupported(ConvolveVariant variant) {
  switch (variant) {
    case ConvolveVariant::kAuto:
    case ConvolveVariant::kC:
      return true;
#if defined(MEDIA_SINC_X86)
    case ConvolveVariant::kSSE:
      return __builtin_cpu_supports("sse2");
    case ConvolveVariant::kAVX2:
      // The AVX2 routines use fused multiply-adds, so avx2 alone is not enough.
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    case ConvolveVariant::kSSE:
    case ConvolveVariant::kAVX2:
      return false;
#endif
  }
  return false;
}

SincResampler::ConvolveVariant SincResampler::BestVariant() {
  if (IsVariantSupported(ConvolveVariant::kAVX2))
    return ConvolveVariant::kAVX2;
  if (IsVariantSupported(ConvolveVariant::kSSE))
    return ConvolveVariant::kSSE;
  return ConvolveVariant::kC;
}

SincResampler::ConvolveProc SincResampler::ProcFor(ConvolveVariant variant) {
  // Asking for a variant this CPU lacks ends the process here.
  CHECK(IsVariantSupported(variant));
  switch (variant) {
#if defined(MEDIA_SINC_X86)
    case ConvolveVariant::kSSE:
      return Convolve_SSE;
    case ConvolveVariant::kAVX2:
      return Convolve_AVX2;
#endif
    case ConvolveVariant::kAuto:
      return ProcFor(BestVariant());
    default:
      return Convolve_C;
  }
}

void SincResampler::InitializeCPUSpecificFeatures(ConvolveVariant variant) {
  // variant_ holds the resolved choice and not kAuto; Read and ResampleInLockStep compare it with
  // kAVX2.
  variant_ = variant == ConvolveVariant::kAuto ? BestVariant() : variant;
  convolve_ = ProcFor(variant_);
  switch (variant_) {
#if defined(MEDIA_SINC_X86)
    case ConvolveVariant::kSSE:
      block_loop_ = BlockLoop_SSE;
      break;
    case ConvolveVariant::kAVX2:
      block_loop_ = BlockLoop_AVX2;
      break;
#endif
    default:
      block_loop_ = BlockLoop_C;
      break;
  }
}

void SincResampler::UpdateRegions(bool second_load) {
  // For 512 requested frames, as offsets in a buffer of 544: r1_ is 0 and r2_ 16 throughout. A
  // first load has r0_ 16, r3_ 496, r4_ 512 and a block of 496; later loads have r0_ 32, r3_ 512,
  // r4_ 528 and a block of 512. The later r0_ leaves room for the 32 samples carried over from
  // r3_.
  r0_ = input_buffer_.get() + (second_load ? kKernelSize : kHalfKernel);
  r3_ = r0_ + request_frames_ - kKernelSize;
  r4_ = r0_ + request_frames_ - kHalfKernel;
  block_frames_ = static_cast<int>(r4_ - r2_);
  chunk_frames_ = static_cast<int>(block_frames_ / io_sample_rate_ratio_);

  CHECK_EQ(r1_, input_buffer_.get());
  // Equal distances mean that a copy from r3_ to r1_ puts the sample at r4_ on r2_, where the next
  // block starts.
  CHECK_EQ(r2_ - r1_, r4_ - r3_);
  CHECK_LT(r2_, r3_);
}

void SincResampler::InitializeKernel() {
  const double sinc_scale_factor = SincScaleFactor(io_sample_rate_ratio_);
  // Runs one past the last offset, because interpolation at offset 31 needs kernel 32 as its
  // neighbour.
  for (int offset_idx = 0; offset_idx <= kKernelOffsetCount; ++offset_idx) {
    const float subsample_offset = static_cast<float>(offset_idx) / kKernelOffsetCount;
    for (int i = 0; i < kKernelSize; ++i) {
      const int idx = i + offset_idx * kKernelSize;
      // Zero at tap 16 of offset 0 and at tap 17 of offset 32. There sin(s * x) / x would be 0 /
      // 0, and its limit, the scale factor, is used below.
      const float pre_sinc =
          static_cast<float>(M_PI) * (static_cast<float>(i - kHalfKernel) - subsample_offset);
      // This table and the window do not depend on the ratio, so SetRatio can rebuild the kernels
      // without computing them again.
      pre_sinc_table_[idx] = pre_sinc;

      const double x = static_cast<double>((static_cast<float>(i) - subsample_offset) /
                                           static_cast<float>(kKernelSize));
      const double window = 0.42 - 0.5 * std::cos(2.0 * M_PI * x) + 0.08 * std::cos(4.0 * M_PI * x);
      window_table_[idx] = static_cast<float>(window);

      kernels_[idx] = static_cast<float>(
          window_table_[idx] * (pre_sinc == 0 ? sinc_scale_factor
                                              : std::sin(sinc_scale_factor * pre_sinc) / pre_sinc));
    }
  }
}

bool SincResampler::SetRatio(double io_sample_rate_ratio) {
  if (!valid_ || !IsValidRatio(io_sample_rate_ratio, request_frames_))
    return false;
  if (std::fabs(io_sample_rate_ratio_ - io_sample_rate_ratio) <
      std::numeric_limits<double>::epsilon()) {
    return true;
  }
  io_sample_rate_ratio_ = io_sample_rate_ratio;
  // The regions depend on the request size alone and stay put, as do the position and the buffered
  // input, so the ratio can change in mid-stream.
  chunk_frames_ = static_cast<int>(block_frames_ / io_sample_rate_ratio_);

  const double sinc_scale_factor = SincScaleFactor(io_sample_rate_ratio_);
  // The same formula as in InitializeKernel; the two must agree, or a resampler would filter
  // differently after SetRatio than when built with that ratio.
  for (int idx = 0; idx < kKernelStorageSize; ++idx) {
    const float pre_sinc = pre_sinc_table_[idx];
    kernels_[idx] = static_cast<float>(
        window_table_[idx] * (pre_sinc == 0 ? sinc_scale_factor
                                            : std::sin(sinc_scale_factor * pre_sinc) / pre_sinc));
  }
  return true;
}

void SincResampler::Resample(int frames, float* destination) {
  TRACE_EVENT1("disabled-by-default-audio", "SincResampler::Resample", "io sample rate ratio",
               io_sample_rate_ratio_);
  int remaining_frames = frames;
  if (remaining_frames <= 0)
    return;
  if (!valid_) {
    std::fill(destination, destination + frames, 0.0f);
    return;
  }

  if (!primed_) {
    // The first read goes to r0_ at offset 16, after 16 samples that stand in for what came before
    // the stream.
    Read();
    primed_ = true;
  }

  while (remaining_frames) {
    {
      // Covers the loop alone, so read_cb_ runs in the caller's floating-point mode.
      lamc::ScopedSubnormalFloatDisabler disable_subnormals;
      virtual_position_ =
          block_loop_(r1_, input_bounded_, kernels_.get(), virtual_position_, block_frames_,
                      io_sample_rate_ratio_, &destination, &remaining_frames);
      if (!remaining_frames)
        return;
    }

    // The order matters from here. The subtraction needs the old block_frames_ and the copy the
    // old r3_, both of which UpdateRegions changes, and Read needs the new r0_. A position of
    // 496.5 after a first block of 496 becomes 0.5 in the next.
    virtual_position_ -= block_frames_;
    std::memcpy(r1_, r3_, sizeof(float) * kKernelSize);
    // True after a first load alone; from then on r0_ sits at 32, just past the copied samples.
    if (r0_ == r2_)
      UpdateRegions(true);
    Read();
  }
}

void SincResampler::Read() {
  read_cb_.Run(request_frames_, r0_);
#if defined(MEDIA_SINC_X86)
  // Checks the whole buffer, since the loop also reads the samples carried over in front of r0_.
  input_bounded_ = variant_ == ConvolveVariant::kAVX2 &&
                   IsBounded_AVX2(input_buffer_.get(), input_buffer_frames_);
#endif
}

void SincResampler::ResampleInLockStep(SincResampler* const* resamplers,
                                       int count,
                                       int frames,
                                       float* const* destinations) {
  if (frames <= 0 || count <= 0)
    return;
  const SincResampler& lead = *resamplers[0];
  bool together = false;
#if defined(MEDIA_SINC_X86)
  together = count > 1 && count <= limits::kMaxChannels && lead.valid_ &&
             lead.variant_ == ConvolveVariant::kAVX2;
  for (int i = 1; together && i < count; ++i) {
    // The kernels, the position and the block size of the first resampler are used for the others,
    // so what determines them has to be equal: r0_ - r1_ tells a first load from a later one and
    // so fixes block_frames_. One difference sends them all down the separate path.
    const SincResampler& r = *resamplers[i];
    together = r.valid_ && r.variant_ == lead.variant_ &&
               r.io_sample_rate_ratio_ == lead.io_sample_rate_ratio_ &&
               r.virtual_position_ == lead.virtual_position_ && r.primed_ == lead.primed_ &&
               r.request_frames_ == lead.request_frames_ && r.r0_ - r.r1_ == lead.r0_ - lead.r1_;
  }
#endif
  if (!together) {
    // Here a resampler finishes its reads before the next one starts, where the shared loop takes
    // turns.
    for (int i = 0; i < count; ++i)
      resamplers[i]->Resample(frames, destinations[i]);
    return;
  }
#if defined(MEDIA_SINC_X86)
  TRACE_EVENT1("disabled-by-default-audio", "SincResampler::Resample", "io sample rate ratio",
               lead.io_sample_rate_ratio_);
  std::array<const float*, limits::kMaxChannels> inputs;
  std::array<float*, limits::kMaxChannels> outs;
  for (int i = 0; i < count; ++i) {
    SincResampler& r = *resamplers[i];
    inputs[static_cast<size_t>(i)] = r.r1_;
    outs[static_cast<size_t>(i)] = destinations[i];
    if (!r.primed_) {
      r.Read();
      r.primed_ = true;
    }
  }
  int remaining = frames;
  double position = lead.virtual_position_;
  while (true) {
    {
      lamc::ScopedSubnormalFloatDisabler disable_subnormals;
      // One unbounded channel turns the shortcut off for all of them, because they share its loop.
      bool bounded = true;
      for (int i = 0; i < count; ++i)
        bounded = bounded && resamplers[i]->input_bounded_;
      position = BlockLoopChannels_AVX2(inputs.data(), count, bounded, lead.kernels_.get(),
                                        position, lead.block_frames_, lead.io_sample_rate_ratio_,
                                        outs.data(), &remaining);
    }
    if (!remaining)
      break;
    // lead is the first of the resamplers updated below, so its block_frames_ is used before
    // UpdateRegions changes it.
    position -= lead.block_frames_;
    // In channel order, as separate calls would read.
    for (int i = 0; i < count; ++i) {
      SincResampler& r = *resamplers[i];
      std::memcpy(r.r1_, r.r3_, sizeof(float) * kKernelSize);
      if (r.r0_ == r.r2_)
        r.UpdateRegions(true);
      r.Read();
    }
  }
  // Equal positions keep the resamplers fit for the shared loop in the next call.
  for (int i = 0; i < count; ++i)
    resamplers[i]->virtual_position_ = position;
#endif
}

int SincResampler::GetMaxInputFramesRequested(int output_frames_requested) const {
  // Rounds up to whole reads. With 512 requested frames and ratio 2, chunk_frames_ is 256 once
  // past the first block: 512 output frames take 2 reads, 1024 input frames, and 513 take 3.
  const int num_chunks = static_cast<int>(
      std::ceil(static_cast<float>(output_frames_requested) / static_cast<float>(chunk_frames_)));
  return num_chunks * request_frames_;
}

double SincResampler::BufferedFrames() const {
  return primed_ ? request_frames_ - virtual_position_ : 0.0;
}

void SincResampler::Flush() {
  virtual_position_ = 0;
  primed_ = false;
  // Old input must go, since samples before r0_ are read as history by the first outputs after the
  // flush.
  std::memset(input_buffer_.get(), 0, sizeof(float) * static_cast<size_t>(input_buffer_frames_));
  input_bounded_ = true;
  UpdateRegions(false);
}

void SincResampler::PrimeWithSilence() {
  // Moves r0_ from offset 16 to 32, so the first read lands 16 samples later and the output starts
  // with 16 input frames of silence, half a kernel. It expects the zeros that Flush or the
  // constructor left in place, so it belongs before the first Resample.
  UpdateRegions(true);
}

}  // namespace media
