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
constexpr size_t kAlignment = 32;

std::unique_ptr<float[], base::AlignedFreeDeleter> AllocateFloats(int count) {
  return std::unique_ptr<float[], base::AlignedFreeDeleter>(static_cast<float*>(
      base::AlignedAlloc(sizeof(float) * static_cast<size_t>(count), kAlignment)));
}

double SincScaleFactor(double io_ratio) {
  // Low-pass at 90% of the lower Nyquist frequency.
  return io_ratio > 1.0 ? 0.9 / io_ratio : 0.9;
}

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

double BlockLoop_C(const float* input, const float* kernels, double position, double block_frames,
                   double ratio, float** destination, int* remaining) {
  MEDIA_SINC_BLOCK_LOOP(Convolve_C)
}

#if defined(MEDIA_SINC_X86)
double BlockLoop_SSE(const float* input, const float* kernels, double position,
                     double block_frames, double ratio, float** destination, int* remaining) {
  MEDIA_SINC_BLOCK_LOOP(Convolve_SSE)
}

// Where the frame at `position` reads: its first input frame, its first
// kernel and its interpolation factor (see MEDIA_SINC_BLOCK_LOOP).
struct FramePlace {
  int64_t input_offset;
  const float* kernel;
  double factor;
};

inline __attribute__((always_inline)) FramePlace PlaceOf(const float* kernels, double position) {
  const double scaled = position * SincResampler::kKernelOffsetCount;
  const int64_t whole = static_cast<int64_t>(scaled);
  return {whole >> 5, kernels + (whole & 31) * SincResampler::kKernelSize,
          scaled - static_cast<double>(whole)};
}

// The two kernel sums of Convolve_AVX2.
inline __attribute__((always_inline, target("avx2,fma"))) void KernelSums_AVX2(const float* in,
                                                                               const float* k1,
                                                                               __m256* sums1,
                                                                               __m256* sums2) {
  const float* const k2 = k1 + SincResampler::kKernelSize;
  __m256 s1 = _mm256_setzero_ps();
  __m256 s2 = _mm256_setzero_ps();
#pragma GCC unroll 4
  for (int i = 0; i < SincResampler::kKernelSize; i += 8) {
    const __m256 v = _mm256_loadu_ps(in + i);
    s1 = _mm256_fmadd_ps(v, _mm256_load_ps(k1 + i), s1);
    s2 = _mm256_fmadd_ps(v, _mm256_load_ps(k2 + i), s2);
  }
  *sums1 = s1;
  *sums2 = s2;
}

// The interpolation weights of two frames, (1 - f) and f, each in the half
// of a register that holds that frame's lanes.
struct PairWeights {
  __m256 w1, w2;
};

inline __attribute__((always_inline, target("avx2,fma"))) PairWeights WeightsOf(double fa,
                                                                                double fb) {
  const __m256i halves = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
  const __m128d f = _mm_setr_pd(fa, fb);
  return {_mm256_permutevar8x32_ps(
              _mm256_castps128_ps256(_mm_cvtpd_ps(_mm_sub_pd(_mm_set1_pd(1.0), f))), halves),
          _mm256_permutevar8x32_ps(_mm256_castps128_ps256(_mm_cvtpd_ps(f)), halves)};
}

// Finishes two frames together: each 256-bit step holds the lanes of both
// and does for each what Convolve_AVX2 does (fold 8 lanes to 4,
// interpolate, add the lanes horizontally in the same order), so the
// outputs are the same bits with about half the shuffles.
inline __attribute__((always_inline, target("avx2,fma"))) void FinishPair_AVX2(
    __m256 a1, __m256 a2, __m256 b1, __m256 b2, const PairWeights& w, float* out) {
  const __m256 m1 = _mm256_add_ps(_mm256_insertf128_ps(a1, _mm256_castps256_ps128(b1), 1),
                                  _mm256_permute2f128_ps(a1, b1, 0x31));
  const __m256 m2 = _mm256_add_ps(_mm256_insertf128_ps(a2, _mm256_castps256_ps128(b2), 1),
                                  _mm256_permute2f128_ps(a2, b2, 0x31));
  const __m256 m = _mm256_fmadd_ps(m1, w.w1, _mm256_mul_ps(m2, w.w2));
  const __m256 pair = _mm256_add_ps(m, _mm256_permute_ps(m, _MM_SHUFFLE(3, 2, 3, 2)));
  const __m256 sum = _mm256_add_ps(pair, _mm256_permute_ps(pair, _MM_SHUFFLE(1, 1, 1, 1)));
  out[0] = _mm_cvtss_f32(_mm256_castps256_ps128(sum));
  out[1] = _mm_cvtss_f32(_mm256_extractf128_ps(sum, 1));
}

// The block loop over `channels` inputs in lock step: the position, the
// kernels and the weights of each frame serve every channel. Two frames at
// a time while both lie inside the block, then one at a time.
inline __attribute__((always_inline, target("avx2,fma"))) double ChannelsLoop_AVX2(
    const float* const* inputs, int channels, const float* kernels, double position,
    double block_frames, double ratio, float** outs, int* remaining) {
  int left = *remaining;
  while (left >= 2 && position + ratio < block_frames) {
    const double second = position + ratio;
    const FramePlace a = PlaceOf(kernels, position);
    const FramePlace b = PlaceOf(kernels, second);
    const PairWeights w = WeightsOf(a.factor, b.factor);
    for (int c = 0; c < channels; ++c) {
      __m256 a1, a2, b1, b2;
      KernelSums_AVX2(inputs[c] + a.input_offset, a.kernel, &a1, &a2);
      KernelSums_AVX2(inputs[c] + b.input_offset, b.kernel, &b1, &b2);
      FinishPair_AVX2(a1, a2, b1, b2, w, outs[c]);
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
                                                          const float* kernels,
                                                          double position,
                                                          double block_frames,
                                                          double ratio,
                                                          float** destination,
                                                          int* remaining) {
  return ChannelsLoop_AVX2(&input, 1, kernels, position, block_frames, ratio, destination,
                           remaining);
}

__attribute__((target("avx2,fma"))) double BlockLoopChannels_AVX2(const float* const* inputs,
                                                                  int channels,
                                                                  const float* kernels,
                                                                  double position,
                                                                  double block_frames,
                                                                  double ratio,
                                                                  float** outs,
                                                                  int* remaining) {
  return ChannelsLoop_AVX2(inputs, channels, kernels, position, block_frames, ratio, outs,
                           remaining);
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

float SincResampler::ConvolveForTesting(ConvolveVariant variant,
                                        const float* input,
                                        const float* kernel1,
                                        const float* kernel2,
                                        double kernel_interpolation_factor) {
  return ProcFor(variant)(input, kernel1, kernel2, kernel_interpolation_factor);
}

void SincResampler::InitializeCPUSpecificFeatures(ConvolveVariant variant) {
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
  r0_ = input_buffer_.get() + (second_load ? kKernelSize : kHalfKernel);
  r3_ = r0_ + request_frames_ - kKernelSize;
  r4_ = r0_ + request_frames_ - kHalfKernel;
  block_frames_ = static_cast<int>(r4_ - r2_);
  chunk_frames_ = static_cast<int>(block_frames_ / io_sample_rate_ratio_);

  CHECK_EQ(r1_, input_buffer_.get());
  CHECK_EQ(r2_ - r1_, r4_ - r3_);
  CHECK_LT(r2_, r3_);
}

void SincResampler::InitializeKernel() {
  const double sinc_scale_factor = SincScaleFactor(io_sample_rate_ratio_);
  for (int offset_idx = 0; offset_idx <= kKernelOffsetCount; ++offset_idx) {
    const float subsample_offset = static_cast<float>(offset_idx) / kKernelOffsetCount;
    for (int i = 0; i < kKernelSize; ++i) {
      const int idx = i + offset_idx * kKernelSize;
      const float pre_sinc =
          static_cast<float>(M_PI) * (static_cast<float>(i - kHalfKernel) - subsample_offset);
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
  chunk_frames_ = static_cast<int>(block_frames_ / io_sample_rate_ratio_);

  const double sinc_scale_factor = SincScaleFactor(io_sample_rate_ratio_);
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
    read_cb_.Run(request_frames_, r0_);
    primed_ = true;
  }

  while (remaining_frames) {
    {
      lamc::ScopedSubnormalFloatDisabler disable_subnormals;
      virtual_position_ = block_loop_(r1_, kernels_.get(), virtual_position_, block_frames_,
                                      io_sample_rate_ratio_, &destination, &remaining_frames);
      if (!remaining_frames)
        return;
    }

    virtual_position_ -= block_frames_;
    std::memcpy(r1_, r3_, sizeof(float) * kKernelSize);
    if (r0_ == r2_)
      UpdateRegions(true);
    read_cb_.Run(request_frames_, r0_);
  }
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
    const SincResampler& r = *resamplers[i];
    together = r.valid_ && r.variant_ == lead.variant_ &&
               r.io_sample_rate_ratio_ == lead.io_sample_rate_ratio_ &&
               r.virtual_position_ == lead.virtual_position_ && r.primed_ == lead.primed_ &&
               r.request_frames_ == lead.request_frames_ && r.r0_ - r.r1_ == lead.r0_ - lead.r1_;
  }
#endif
  if (!together) {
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
      r.read_cb_.Run(r.request_frames_, r.r0_);
      r.primed_ = true;
    }
  }
  int remaining = frames;
  double position = lead.virtual_position_;
  while (true) {
    {
      lamc::ScopedSubnormalFloatDisabler disable_subnormals;
      position = BlockLoopChannels_AVX2(inputs.data(), count, lead.kernels_.get(), position,
                                        lead.block_frames_, lead.io_sample_rate_ratio_,
                                        outs.data(), &remaining);
    }
    if (!remaining)
      break;
    position -= lead.block_frames_;
    // In channel order, as separate calls would read.
    for (int i = 0; i < count; ++i) {
      SincResampler& r = *resamplers[i];
      std::memcpy(r.r1_, r.r3_, sizeof(float) * kKernelSize);
      if (r.r0_ == r.r2_)
        r.UpdateRegions(true);
      r.read_cb_.Run(r.request_frames_, r.r0_);
    }
  }
  for (int i = 0; i < count; ++i)
    resamplers[i]->virtual_position_ = position;
#endif
}

int SincResampler::GetMaxInputFramesRequested(int output_frames_requested) const {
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
  std::memset(input_buffer_.get(), 0, sizeof(float) * static_cast<size_t>(input_buffer_frames_));
  UpdateRegions(false);
}

void SincResampler::PrimeWithSilence() {
  UpdateRegions(true);
}

}  // namespace media
