#ifndef MEDIA_BASE_TEST_AUDIO_QUALITY_H_
#define MEDIA_BASE_TEST_AUDIO_QUALITY_H_

// Synthesised signals and quality figures for checking resamplers, shared
// by the tests and benchmarks of the audio code.

#include <cmath>
#include <cstddef>
#include <vector>

namespace media::test {

inline constexpr double kPi = 3.14159265358979323846;

// `frames` samples of a sine of `frequency` Hz at `rate` Hz.
inline std::vector<float> Sine(double frequency, double rate, size_t frames, double amplitude = 0.5) {
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i)
    out[i] = static_cast<float>(amplitude * std::sin(2 * kPi * frequency * i / rate));
  return out;
}

// Linear sweep from f0 to f1 Hz over `frames` samples at `rate` Hz.
inline std::vector<float> Sweep(double f0, double f1, double rate, size_t frames,
                                double amplitude = 0.5) {
  std::vector<float> out(frames);
  const double duration = frames / rate;
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double phase = 2 * kPi * (f0 * t + (f1 - f0) * t * t / (2 * duration));
    out[i] = static_cast<float>(amplitude * std::sin(phase));
  }
  return out;
}

// 10 log10(signal power / error power) over [begin, end).
inline double SnrDb(const std::vector<double>& expected, const std::vector<float>& actual,
                    size_t begin, size_t end) {
  double signal = 0, noise = 0;
  for (size_t i = begin; i < end; ++i) {
    signal += expected[i] * expected[i];
    const double e = actual[i] - expected[i];
    noise += e * e;
  }
  if (noise == 0)
    return 300;
  return 10 * std::log10(signal / noise);
}

// Root mean square over [begin, end).
inline double Rms(const std::vector<float>& v, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i)
    sum += static_cast<double>(v[i]) * v[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

// The ideal output of resampling a sine by `io_ratio` (input rate / output
// rate): output frame n samples the input's time n * io_ratio frames, less
// `input_delay` input frames.
inline std::vector<double> ResampledSine(double frequency, double input_rate, double io_ratio,
                                         size_t frames, double amplitude = 0.5,
                                         double input_delay = 0) {
  std::vector<double> out(frames);
  for (size_t n = 0; n < frames; ++n) {
    const double t = (n * io_ratio - input_delay) / input_rate;
    out[n] = amplitude * std::sin(2 * kPi * frequency * t);
  }
  return out;
}

}  // namespace media::test

#endif  // MEDIA_BASE_TEST_AUDIO_QUALITY_H_
