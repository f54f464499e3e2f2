#ifndef MEDIA_BASE_SINC_RESAMPLER_H_
#define MEDIA_BASE_SINC_RESAMPLER_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/aligned_memory.h"
#include "media/base/media_export.h"

namespace media {

// Pull resampler of one channel of float audio with a Blackman-windowed
// sinc kernel of 32 taps, precomputed at 33 sub-sample offsets and
// interpolated linearly between neighbours. Not thread-safe.
class MEDIA_EXPORT SincResampler {
 public:
  static constexpr int kKernelSize = 32;
  static constexpr int kKernelOffsetCount = 32;
  static constexpr int kKernelStorageSize = kKernelSize * (kKernelOffsetCount + 1);
  static constexpr int kDefaultRequestSize = 512;

  // Must write exactly `frames` floats to `destination`.
  using ReadCB = base::RepeatingCallback<void(int frames, float* destination)>;

  // Convolution routines. kAuto picks the best the processor has: AVX2
  // with FMA, else SSE2, else plain C.
  enum class ConvolveVariant { kAuto, kC, kSSE, kAVX2 };

  // Largest request size served.
  static constexpr int kMaxRequestFrames = 1 << 20;
  // Smallest ratio served.
  static constexpr double kMinRatio = 1.0 / 1024;

  // `request_frames` must exceed 1.5 kernels (48 frames); a smaller one
  // stops the process. A request size above kMaxRequestFrames, or a ratio
  // IsValidRatio refuses, makes a refused resampler: IsValid() is false
  // and Resample writes silence without reading.
  SincResampler(double io_sample_rate_ratio, int request_frames, ReadCB read_cb);
  // As above with a forced routine (tests and benchmarks); the variant must
  // be supported.
  SincResampler(double io_sample_rate_ratio,
                int request_frames,
                ReadCB read_cb,
                ConvolveVariant variant);
  SincResampler(const SincResampler&) = delete;
  SincResampler& operator=(const SincResampler&) = delete;
  ~SincResampler();

  // Writes exactly `frames` output floats.
  void Resample(int frames, float* destination);
  // The same as Resample(frames, destinations[i]) on each of `count`
  // resamplers in turn (reads included), in one pass when their state
  // allows it: the channels of one multi-channel resampler, with the same
  // ratio, position and history, share each frame's position and kernels.
  static void ResampleInLockStep(SincResampler* const* resamplers,
                                 int count,
                                 int frames,
                                 float* const* destinations);
  // Output frames one read supplies; a Resample of at most this many frames
  // reads at most once (besides the priming read).
  int ChunkSize() const { return chunk_frames_; }
  int request_frames() const { return request_frames_; }
  int GetMaxInputFramesRequested(int output_frames_requested) const;
  double BufferedFrames() const;
  // Refuses (returns false, keeping the current ratio) what IsValidRatio
  // refuses.
  bool SetRatio(double io_sample_rate_ratio);
  bool IsValid() const { return valid_; }
  // A ratio must be finite, at least kMinRatio and at most
  // `request_frames` - 16, so that every read yields an output frame.
  static bool IsValidRatio(double io_sample_rate_ratio, int request_frames);
  static bool IsValidRequestSize(int request_frames);
  void Flush();
  // Fresh or flushed resamplers only: start with full blocks at the cost
  // of 16 frames of delay.
  void PrimeWithSilence();

  ConvolveVariant convolve_variant() const { return variant_; }
  static bool IsVariantSupported(ConvolveVariant variant);
  // The best supported routine.
  static ConvolveVariant BestVariant();
  // One convolution by a given routine (which must be supported).
  static float ConvolveForTesting(ConvolveVariant variant,
                                  const float* input,
                                  const float* kernel1,
                                  const float* kernel2,
                                  double kernel_interpolation_factor);
  const float* get_kernel_for_testing() const { return kernels_.get(); }

 private:
  using ConvolveProc = float (*)(const float*, const float*, const float*, double);
  // Runs the convolution while the position is inside the block.
  // `input_bounded` says every input sample is finite and small enough
  // that no kernel sum overflows.
  using BlockLoopProc = double (*)(const float* input, bool input_bounded, const float* kernels,
                                   double position, double block_frames, double ratio,
                                   float** destination, int* remaining);
  using FloatArray = std::unique_ptr<float[], base::AlignedFreeDeleter>;

  void InitializeKernel();
  void InitializeCPUSpecificFeatures(ConvolveVariant variant);
  void UpdateRegions(bool second_load);
  // Reads a request into r0_ and notes whether the input is bounded.
  void Read();
  static ConvolveProc ProcFor(ConvolveVariant variant);

  const bool valid_;
  double io_sample_rate_ratio_;
  double virtual_position_ = 0;
  bool primed_ = false;
  bool input_bounded_ = true;
  const ReadCB read_cb_;
  const int request_frames_;
  int block_frames_ = 0;
  int chunk_frames_ = 0;
  const int input_buffer_frames_;
  FloatArray kernels_;
  FloatArray pre_sinc_table_;
  FloatArray window_table_;
  FloatArray input_buffer_;
  ConvolveVariant variant_ = ConvolveVariant::kC;
  ConvolveProc convolve_ = nullptr;
  BlockLoopProc block_loop_ = nullptr;
  float* r0_ = nullptr;
  float* const r1_;
  float* const r2_;
  float* r3_ = nullptr;
  float* r4_ = nullptr;
};

}  // namespace media

#endif  // MEDIA_BASE_SINC_RESAMPLER_H_
