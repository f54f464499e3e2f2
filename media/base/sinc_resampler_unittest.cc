/*
 * Checks the sinc resampler against independent references: the filter evaluated directly in
 * double precision, ideal sines, and the plain C convolution. Many tests go through Resample(),
 * which wraps a signal in a SignalSource, lets a resampler read it by callback and pulls the
 * output in uneven pieces. Tests that count reads, look into the kernel table or change the ratio
 * build the source and the resampler themselves. Noise comes from generators with fixed seeds, so
 * a failing run can be repeated.
 */
#include "media/base/sinc_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <xmmintrin.h>
#endif

#include "base/functional/bind.h"
#include "media/base/test/audio_quality.h"

namespace media {
namespace {

using Variant = SincResampler::ConvolveVariant;

// Feeds a fixed signal (zeros past its end) and counts reads.
class SignalSource {
 public:
  explicit SignalSource(std::vector<float> signal) : signal_(std::move(signal)) {}

  // The position keeps advancing past the end of the signal, so further reads deliver zeros until
  // Rewind() is called.
  void Read(int frames, float* destination) {
    ++reads_;
    for (int i = 0; i < frames; ++i, ++position_)
      destination[i] = position_ < signal_.size() ? signal_[position_] : 0.0f;
  }
  // The callback holds a bare pointer to this object and does not keep it alive, so the source
  // must outlive the resampler that reads from it. The tests get this by declaring the source
  // first.
  SincResampler::ReadCB Callback() {
    return base::BindRepeating(&SignalSource::Read, base::Unretained(this));
  }
  int reads() const { return reads_; }
  // Restarts the signal but leaves the read count alone.
  void Rewind() { position_ = 0; }

 private:
  std::vector<float> signal_;
  size_t position_ = 0;
  int reads_ = 0;
};

// Returns the first frames outputs of a new resampler run over input. Input that runs out is
// continued with zeros by the source.
std::vector<float> Resample(double ratio, std::vector<float> input, size_t frames,
                            Variant variant = Variant::kAuto, bool prime = false,
                            int request = SincResampler::kDefaultRequestSize) {
  SignalSource source(std::move(input));
  SincResampler resampler(ratio, request, source.Callback(), variant);
  if (prime)
    resampler.PrimeWithSilence();
  std::vector<float> out(frames);
  // Uneven pieces exercise the block boundaries.
  size_t done = 0;
  int piece = 97;
  while (done < frames) {
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(piece), frames - done));
    resampler.Resample(n, out.data() + done);
    done += static_cast<size_t>(n);
    // Piece sizes run 97, 680, 637, 336 and so on. The added 1 keeps a piece from being zero,
    // which would stop the loop from making progress.
    piece = piece * 7 % 1031 + 1;
  }
  return out;
}

// The filter evaluated exactly at each fractional position (no kernel
// table), in double precision.
std::vector<double> NaiveResample(double ratio, const std::vector<float>& input, size_t frames) {
  // When downsampling, the cutoff drops with the ratio to stay under the output's Nyquist
  // frequency, for example 0.9 / 2 = 0.45 at ratio 2. When upsampling it stays at 0.9 of the
  // input's.
  const double scale = ratio > 1 ? 0.9 / ratio : 0.9;
  std::vector<double> out(frames);
  for (size_t n = 0; n < frames; ++n) {
    const double p = n * ratio;
    // Splits the position into a whole frame and a fraction: output 3 at ratio 1.25 is at 3.75, so
    // base is 3 and s is 0.75. The 32 taps then cover input frames -13 to 18, and those before the
    // start count as silence.
    const long base = static_cast<long>(std::floor(p));
    const double s = p - base;
    double sum = 0;
    for (int t = 0; t < 32; ++t) {
      const long index = base - 16 + t;
      const double x = index >= 0 && index < static_cast<long>(input.size()) ? input[static_cast<size_t>(index)] : 0.0;
      const double pre = test::kPi * (t - 16 - s);
      // The window moves with the fraction, so its peak of 0.42 + 0.5 + 0.08 = 1 falls where t - s
      // is 16, on the output position itself.
      const double w = (t - s) / 32.0;
      const double window = 0.42 - 0.5 * std::cos(2 * test::kPi * w) + 0.08 * std::cos(4 * test::kPi * w);
      // At tap 16 with a zero fraction the quotient would be 0 / 0, so its limit, scale, is used
      // instead.
      sum += x * window * (pre == 0 ? scale : std::sin(scale * pre) / pre);
    }
    out[n] = sum;
  }
  return out;
}

// The routine the processor's feature bits call for, read here without the
// resampler's own detection: AVX2 and FMA with the OS saving the YMM
// registers, else SSE2, else C.
Variant BestVariantFromCpuid() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d))
    return Variant::kC;
  const bool sse2 = d & (1u << 26);
  const bool fma = c & (1u << 12);
  bool ymm_saved = false;
  // The OSXSAVE bit has to be tested before xgetbv runs, because the instruction faults when the
  // operating system has not enabled it.
  if ((c & (1u << 27)) && (c & (1u << 28))) {  // OSXSAVE and AVX
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    // Bits 1 and 2 stand for the XMM and YMM state. Both must be set, or the upper register halves
    // would not survive a context switch.
    ymm_saved = (lo & 6u) == 6u;
  }
  unsigned a7 = 0, b7 = 0, c7 = 0, d7 = 0;
  // The call returns 0 when the processor has no leaf 7, and the feature bit is then not looked
  // at.
  const bool avx2 = __get_cpuid_count(7, 0, &a7, &b7, &c7, &d7) && (b7 & (1u << 5));
  if (avx2 && fma && ymm_saved)
    return Variant::kAVX2;
  if (sse2)
    return Variant::kSSE;
#endif
  return Variant::kC;
}

// Leaves out the routines the resampler reports as unsupported here, so tests that loop over the
// result run on machines without the newer instructions.
std::vector<Variant> SupportedVariants() {
  std::vector<Variant> variants;
  for (Variant v : {Variant::kC, Variant::kSSE, Variant::kAVX2}) {
    if (SincResampler::IsVariantSupported(v))
      variants.push_back(v);
  }
  return variants;
}

TEST(SincResamplerTest, KernelsHaveUnityGainAndTheLastOffsetIsTheFirstShifted) {
  for (double ratio : {0.5, 44100.0 / 48000.0, 1.0, 48000.0 / 44100.0, 2.0}) {
    SCOPED_TRACE(ratio);
    SignalSource source({});
    SincResampler resampler(ratio, SincResampler::kDefaultRequestSize, source.Callback());
    const float* kernels = resampler.get_kernel_for_testing();
    // The loop includes kKernelOffsetCount itself: the table holds one kernel more than there are
    // offsets, so that the last offset also has a following kernel to interpolate towards. Taps
    // summing to 1 mean a constant signal keeps its level.
    for (int o = 0; o <= SincResampler::kKernelOffsetCount; ++o) {
      double sum = 0;
      for (int t = 0; t < SincResampler::kKernelSize; ++t)
        sum += kernels[o * SincResampler::kKernelSize + t];
      EXPECT_NEAR(sum, 1.0, 2e-4) << "offset " << o;
    }
    const float* last = kernels + SincResampler::kKernelOffsetCount * SincResampler::kKernelSize;
    // A full fraction at one frame is the same position as a zero fraction at the next, so the
    // taps must agree exactly when moved by one. Tap 0 of the last kernel has no counterpart and
    // is left out.
    for (int t = 1; t < SincResampler::kKernelSize; ++t)
      EXPECT_EQ(last[t], kernels[t - 1]);
  }
}

TEST(SincResamplerTest, CentreTapAndScaleFollowTheRatio) {
  SignalSource source({});
  SincResampler unity(1.0, 512, source.Callback());
  EXPECT_FLOAT_EQ(unity.get_kernel_for_testing()[16], 0.9f);
  // A cutoff at the full Nyquist frequency would put zeros on all taps but the centre one. At 0.9
  // the neighbours contribute too.
  EXPECT_NE(unity.get_kernel_for_testing()[15], 0.0f);
  SincResampler down(2.0, 512, source.Callback());
  EXPECT_FLOAT_EQ(down.get_kernel_for_testing()[16], 0.45f);
  SincResampler up(0.5, 512, source.Callback());
  EXPECT_FLOAT_EQ(up.get_kernel_for_testing()[16], 0.9f);
}

TEST(SincResamplerTest, SimdVariantsMatchThePlainRoutine) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  // The 8 spare floats leave room for a whole kernel at the largest shift. From a 32-byte
  // boundary, shift 4 is aligned to 16 bytes but not to 32, and shift 1 to neither.
  alignas(32) float input[SincResampler::kKernelSize + 8];
  alignas(32) float k1[SincResampler::kKernelSize];
  alignas(32) float k2[SincResampler::kKernelSize];
  for (Variant variant : SupportedVariants()) {
    for (int trial = 0; trial < 2000; ++trial) {
      for (float& v : input)
        v = dist(rng);
      double magnitude = 0;
      for (int i = 0; i < SincResampler::kKernelSize; ++i) {
        k1[i] = dist(rng);
        k2[i] = dist(rng);
      }
      // Runs through 0, 1/32 and so on up to 1, both ends included: trial 32 gives 1 and trial 33
      // starts again at 0.
      const double f = (trial % 33) / 32.0;
      // Aligned and unaligned input.
      for (int shift : {0, 1, 4}) {
        const float* in = input + shift;
        // The tolerance is based on the absolute products, not on the result, because terms of
        // opposite sign can cancel to almost nothing while their rounding errors remain.
        magnitude = 0;
        for (int i = 0; i < SincResampler::kKernelSize; ++i)
          magnitude += std::fabs(in[i] * k1[i]) + std::fabs(in[i] * k2[i]);
        const float c = SincResampler::ConvolveForTesting(Variant::kC, in, k1, k2, f);
        const float simd = SincResampler::ConvolveForTesting(variant, in, k1, k2, f);
        // A few ULP of the summed magnitude: the routines only differ in
        // the order of their float additions.
        EXPECT_NEAR(simd, c, 8 * std::numeric_limits<float>::epsilon() * magnitude);
      }
    }
  }
}

TEST(SincResamplerTest, EveryVariantResamplesAlike) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> noise(8192);
  for (float& v : noise)
    v = dist(rng);
  const auto reference = Resample(44100.0 / 48000.0, noise, 6000, Variant::kC);
  for (Variant variant : SupportedVariants()) {
    const auto out = Resample(44100.0 / 48000.0, noise, 6000, variant);
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_NEAR(out[i], reference[i], 1e-5) << i;
  }
}

// The resampler runs with denormals flushed; so do the expectations here.
class ScopedFlushDenormals {
 public:
  // The whole control register is saved and put back at the end of the scope, also when a failed
  // ASSERT leaves the test early. On other processors the class does nothing.
  ScopedFlushDenormals() {
#if defined(__x86_64__) || defined(__i386__)
    saved_ = _mm_getcsr();
    _mm_setcsr(saved_ | 0x8040);  // flush to zero, denormals are zero
#endif
  }
  ~ScopedFlushDenormals() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(saved_);
#endif
  }

 private:
  unsigned saved_ = 0;
};

// Comparing bits tells 0 from -0 and lets a NaN match an identical NaN, where a float comparison
// would do the opposite in both cases.
uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// Within the first block, every output is the chosen routine applied at
// that frame's position, bit for bit (the sign of a zero and NaNs
// included), whatever the loop does to batch them or to skip the second
// kernel at positions on a stored offset: on noise, on values so small that
// their products flush to signed zeros, and on noise with a NaN, an
// infinity and values near the float limit.
TEST(SincResamplerTest, OutputsAreTheRoutineAtEachPosition) {
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> noise(512), tiny(512);
  for (float& v : noise)
    v = dist(rng);
  // The values lie between -1.2e-38 and -3.2e-38, just large enough to be normal floats. A product
  // such as -1.2e-38 times 0.5 is below the smallest normal float, about 1.18e-38, and flushes to
  // -0.
  for (float& v : tiny)
    v = -(1.2e-38f + (dist(rng) + 1) * 1e-38f);
  std::vector<float> wild = noise;
  wild[100] = std::numeric_limits<float>::quiet_NaN();
  wild[200] = std::numeric_limits<float>::infinity();
  wild[300] = 3e38f;
  wild[301] = -3e38f;
  for (const std::vector<float>* signal : {&noise, &tiny, &wild}) {
    // The buffer as the first read leaves it: 16 frames of silence in front.
    std::vector<float> buffer(16 + signal->size() + 32, 0.0f);
    std::copy(signal->begin(), signal->end(), buffer.begin() + 16);
    for (Variant variant : SupportedVariants()) {
      for (double ratio : {0.5, 44100.0 / 48000.0, 1.0, 1.0005, 1.5, 2.0, 96000.0 / 44100.0}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(variant) << " " << ratio << " "
                                        << (*signal)[0]);
        SignalSource source(*signal);
        SincResampler resampler(ratio, 512, source.Callback(), variant);
        // Stays within what a single read can serve, which the read count below confirms. At ratio
        // 1 this is 495 frames and at ratio 2 it is 247.
        const int frames = static_cast<int>((512 - 16) / ratio) - 1;
        std::vector<float> out(static_cast<size_t>(frames));
        resampler.Resample(frames, out.data());
        ASSERT_EQ(source.reads(), 1);
        const float* kernels = resampler.get_kernel_for_testing();
        ScopedFlushDenormals flush;
        double position = 0;
        // The position is built up by repeated addition. Computing k * ratio could round
        // differently and change the interpolation factor, which would break the bitwise
        // comparison.
        for (int k = 0; k < frames; ++k, position += ratio) {
          const int index = static_cast<int>(position);
          const double offset = (position - index) * SincResampler::kKernelOffsetCount;
          const int o = static_cast<int>(offset);
          // At ratio 1.5, frame 1 is at position 1.5, so index is 1 and offset is half of
          // kKernelOffsetCount. Starting at buffer[index] puts tap 16 on signal frame index,
          // because of the 16 silent frames in front. The remainder offset - o blends kernel o
          // with the next one.
          const float expected = SincResampler::ConvolveForTesting(
              variant, buffer.data() + index, kernels + o * SincResampler::kKernelSize,
              kernels + (o + 1) * SincResampler::kKernelSize, offset - o);
          ASSERT_EQ(BitsOf(out[static_cast<size_t>(k)]), BitsOf(expected)) << k;
        }
      }
    }
  }
}

TEST(SincResamplerTest, AutoPicksTheBestSupportedVariant) {
  const Variant expected = BestVariantFromCpuid();
  EXPECT_EQ(SincResampler::BestVariant(), expected);
  SignalSource source({});
  SincResampler resampler(1.0, 512, source.Callback());
  EXPECT_EQ(resampler.convolve_variant(), expected);

  // What runs is that routine, bit for bit (the routines differ in their
  // last bits on noise).
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> noise(4096);
  for (float& v : noise)
    v = dist(rng);
  const auto automatic = Resample(1.1, noise, 3000, Variant::kAuto);
  EXPECT_EQ(automatic, Resample(1.1, noise, 3000, expected));
  // Shows that the comparison above can tell the routines apart. Where kC is itself the expected
  // choice there is nothing to distinguish.
  if (expected != Variant::kC) {
    EXPECT_NE(automatic, Resample(1.1, noise, 3000, Variant::kC));
  }
}

TEST(SincResamplerTest, TableInterpolationTracksTheExactFilter) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> noise(20000);
  for (float& v : noise)
    v = dist(rng);
  for (double ratio : {0.5, 44100.0 / 48000.0, 48000.0 / 44100.0, 96000.0 / 44100.0}) {
    SCOPED_TRACE(ratio);
    // Uses about 15000 of the 20000 input frames, so the kernels do not reach the zeros after the
    // signal. At ratio 0.5 that makes 30000 outputs.
    const size_t frames = static_cast<size_t>(15000 / ratio);
    const auto actual = Resample(ratio, noise, frames);
    const auto naive = NaiveResample(ratio, noise, frames);
    EXPECT_GT(test::SnrDb(naive, actual, 0, frames), 65.0);
  }
}

// Rates are in Hz, and the measured signal-to-noise ratio must be above min_snr_db.
struct QualityCase {
  double input_rate, output_rate;
  double min_snr_db;
};

TEST(SincResamplerTest, SineQualityAndDelay) {
  // A 1 kHz sine against its ideal samples at the output times.
  const QualityCase cases[] = {
      {44100, 48000, 80}, {48000, 44100, 80}, {96000, 48000, 80},
      {48000, 96000, 80}, {96000, 44100, 80}, {8000, 48000, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input_rate << " -> " << c.output_rate);
    const double ratio = c.input_rate / c.output_rate;
    const size_t in_frames = static_cast<size_t>(c.input_rate / 2);
    // The output stops 64 frames early and the comparisons stop another 64 before that, so the
    // compared frames do not depend on input past the end. From 8000 to 48000 Hz those 128 frames
    // are about 21 input frames, more than half a kernel.
    const size_t out_frames = static_cast<size_t>(in_frames / ratio) - 64;
    const auto input = test::Sine(1000, c.input_rate, in_frames);
    const auto fresh = Resample(ratio, input, out_frames);
    const auto ideal = test::ResampledSine(1000, c.input_rate, ratio, out_frames);
    const double snr = test::SnrDb(ideal, fresh, 64, out_frames - 64);
    EXPECT_GT(snr, c.min_snr_db);
    // Primed with silence: the same output 16 frames later.
    const auto primed = Resample(ratio, input, out_frames, Variant::kAuto, true);
    const auto ideal_late = test::ResampledSine(1000, c.input_rate, ratio, out_frames, 0.5, 16);
    // The comparison starts later than for the fresh output because a primed run begins with
    // silence.
    EXPECT_GT(test::SnrDb(ideal_late, primed, 128, out_frames - 64), c.min_snr_db);
  }
}

TEST(SincResamplerTest, PassbandAndAliasRejection) {
  // Gain of sines across the passband at 48 -> 44.1 kHz: within 0.01 dB to
  // 0.7 of the output Nyquist frequency, within 0.6 dB at 0.8, and the
  // cutoff (half amplitude) at 0.9.
  const double ratio = 48000.0 / 44100.0;
  for (double fraction : {0.05, 0.25, 0.5, 0.6, 0.7, 0.8, 0.9}) {
    const double f = fraction * 22050;
    SCOPED_TRACE(f);
    const auto out = Resample(ratio, test::Sine(f, 48000, 48000), 40000);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), which is the 0 dB reference. Leaving
    // out 1000 frames at each end keeps the edges of the signal out of the measurement.
    const double gain_db = 20 * std::log10(test::Rms(out, 1000, 39000) / (0.5 / std::sqrt(2.0)));
    if (fraction <= 0.7) {
      EXPECT_NEAR(gain_db, 0.0, 0.01);
    } else if (fraction <= 0.8) {
      EXPECT_NEAR(gain_db, 0.0, 0.6);
    } else {
      // Half amplitude is 20 * log10(0.5), about -6.02 dB.
      EXPECT_NEAR(gain_db, -6.0, 0.5);
    }
  }
  // A sweep above the output Nyquist frequency must not come through as
  // aliases.
  for (double ratio2 : {2.0, 96000.0 / 44100.0}) {
    SCOPED_TRACE(ratio2);
    const double out_nyquist = 96000 / ratio2 / 2;
    // At ratio 2 the output Nyquist frequency is 24000 Hz and the sweep runs from 31200 to 45600
    // Hz, still below the input's own limit of 48000 Hz. None of it can be represented in the
    // output, so whatever remains there is leakage.
    const auto sweep = test::Sweep(1.3 * out_nyquist, 1.9 * out_nyquist, 96000, 96000);
    const auto out = Resample(ratio2, sweep, static_cast<size_t>(90000 / ratio2));
    const double rejection_db =
        20 * std::log10(test::Rms(out, 1000, out.size() - 1000) / (0.5 / std::sqrt(2.0)));
    EXPECT_LT(rejection_db, -75.0);
  }
}

TEST(SincResamplerTest, ImpulseIsCentredWithoutDelayOnAFreshResampler) {
  std::vector<float> impulse(2000, 0.0f);
  impulse[300] = 1.0f;
  const auto fresh = Resample(1.0, impulse, 1000);
  // At ratio 1 the outputs trace the kernel itself, so the centre tap of 0.9 shows up at the
  // impulse's own frame. Priming moves it by half a kernel, from 300 to 316.
  EXPECT_FLOAT_EQ(fresh[300], 0.9f);
  const auto primed = Resample(1.0, impulse, 1000, Variant::kAuto, true);
  EXPECT_FLOAT_EQ(primed[316], 0.9f);
  EXPECT_NE(fresh[301], 0.0f);
}

TEST(SincResamplerTest, ReadsHappenPerBlock) {
  SignalSource source(test::Sine(440, 48000, 4000));
  SincResampler resampler(1.0, 512, source.Callback());
  std::vector<float> out(600);
  resampler.Resample(0, out.data());
  EXPECT_EQ(source.reads(), 0);
  EXPECT_EQ(resampler.BufferedFrames(), 0.0);
  // 496 is the request of 512 less half a kernel, the most that one read can serve at ratio 1.
  // Later outputs would look ahead past the frames read so far, so the single frame requested
  // below causes a second read.
  resampler.Resample(496, out.data());
  EXPECT_EQ(source.reads(), 1);
  EXPECT_DOUBLE_EQ(resampler.BufferedFrames(), 512 - 496.0);
  resampler.Resample(1, out.data());
  EXPECT_EQ(source.reads(), 2);
  EXPECT_EQ(resampler.ChunkSize(), 512);
  EXPECT_EQ(resampler.GetMaxInputFramesRequested(0), 0);
  // One frame more than a chunk takes two whole requests, 1024 input frames.
  EXPECT_EQ(resampler.GetMaxInputFramesRequested(resampler.ChunkSize() + 1), 2 * 512);
}

TEST(SincResamplerTest, SetRatioIgnoresTinyChangesAndFlushStartsAfresh) {
  SignalSource source(test::Sine(440, 48000, 4000));
  SincResampler resampler(1.0, 512, source.Callback());
  const int chunk = resampler.ChunkSize();
  resampler.SetRatio(1.0 + 1e-17);
  EXPECT_EQ(resampler.ChunkSize(), chunk);
  resampler.SetRatio(2.0);
  // Each output now moves two input frames ahead, so a block yields half as many.
  EXPECT_EQ(resampler.ChunkSize(), chunk / 2);
  resampler.SetRatio(1.0);

  // Flushed and fed the same input again, it repeats its first output.
  SignalSource replay(test::Sine(440, 48000, 4000));
  SincResampler reused(1.25, 512, replay.Callback());
  std::vector<float> first(1000), second(1000);
  // 1000 outputs at ratio 1.25 cover 1250 input frames, so the flush happens after several reads
  // and with a position in mid-stream.
  reused.Resample(1000, first.data());
  reused.Flush();
  EXPECT_EQ(reused.BufferedFrames(), 0.0);
  // Flush() resets only the resampler. Without rewinding the source, the second run would be fed a
  // later part of the sine.
  replay.Rewind();
  reused.Resample(1000, second.data());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), sizeof(float) * 1000), 0);
}

// Ratios and request sizes the resampler cannot serve are refused: the
// object renders silence and reads nothing, and SetRatio keeps the old
// ratio. A ratio above request_frames - 16 would need more than one read
// per output frame.
TEST(SincResamplerTest, RefusesRatiosAndRequestSizesItCannotServe) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double ratio;
    int request;
  } refused[] = {
      {-1.0, 512}, {0.0, 512},    {std::nan(""), 512}, {kInf, 512},
      {-kInf, 512}, {1e300, 512}, {1e-300, 512},       {497.0, 512},
      {1.0, std::numeric_limits<int>::max()},          {1.0, std::numeric_limits<int>::max() - 20},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::Message() << c.ratio << " " << c.request);
    SignalSource source(test::Sine(440, 48000, 4000));
    SincResampler resampler(c.ratio, c.request, source.Callback());
    EXPECT_FALSE(resampler.IsValid());
    // The cases differ in whether the ratio or the request size is at fault, so it is enough that
    // one of the two checks fails.
    EXPECT_FALSE(SincResampler::IsValidRatio(c.ratio, c.request) &&
                 SincResampler::IsValidRequestSize(c.request));
    // Filled with ones, so that the zeros counted below must have been written by Resample().
    std::vector<float> out(700, 1.0f);
    resampler.Resample(static_cast<int>(out.size()), out.data());
    EXPECT_EQ(source.reads(), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), static_cast<long>(out.size()));

    SignalSource good_source(test::Sine(440, 48000, 4000));
    SincResampler good(1.25, 512, good_source.Callback());
    const int chunk = good.ChunkSize();
    // Here the ratio is judged against a request of 512. The cases refused for their size alone
    // have ratio 1.0, which is accepted, and they skip the block below.
    EXPECT_EQ(good.SetRatio(c.ratio), SincResampler::IsValidRatio(c.ratio, 512));
    if (!SincResampler::IsValidRatio(c.ratio, 512)) {
      EXPECT_EQ(good.ChunkSize(), chunk);
      good.Resample(static_cast<int>(out.size()), out.data());
      // A refused ratio must leave no trace in the output. The reference is pulled in uneven
      // pieces and this one in a single call, so the samples must not depend on how the output is
      // divided.
      EXPECT_EQ(out, Resample(1.25, test::Sine(440, 48000, 4000), out.size()));
    }
  }

  // The bounds themselves are served.
  for (double ratio : {1.0 / 1024, 496.0}) {
    SCOPED_TRACE(ratio);
    SignalSource source(test::Sine(440, 48000, 4000));
    SincResampler resampler(ratio, 512, source.Callback());
    EXPECT_TRUE(resampler.IsValid());
    std::vector<float> out(64);
    // At ratio 496 this runs through some 31700 input frames, far past the 4000 of the sine, and
    // the source fills in zeros.
    resampler.Resample(64, out.data());
    EXPECT_GT(source.reads(), 0);
  }
}

TEST(SincResamplerDeathTest, RequestSizeMustExceedOneAndAHalfKernels) {
  SignalSource source({});
  // One and a half kernels are 48 frames and the limit is strict, so 49 is the smallest size
  // accepted.
  SincResampler ok(1.0, 49, source.Callback());
  // The constructor runs in a child process, so its abort does not end the test program, and the
  // text is matched against what the child writes to stderr.
  EXPECT_DEATH(SincResampler(1.0, 48, source.Callback()),
               "request_frames must be greater than 1.5 kernels");
}

}  // namespace
}  // namespace media
