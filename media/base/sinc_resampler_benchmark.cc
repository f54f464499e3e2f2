// Resampler and channel mixer throughput beside the peers installed on the
// machine, with each configuration's quality measured in the same run:
// SNR of a 1 kHz sine (against the best-fitting sine, so any constant delay
// is irrelevant) and, when downsampling, the level of a sweep placed above
// the output Nyquist frequency.
//
// Default preset, AVX2, mono, medians of five with soxr's HQ setting in the
// same run on a machine loaded about 40: 1:2 (48 to 96 kHz) 1.76 ns per
// output frame against soxr's 2.01 (0.87; 2.07 before the two kernels of
// each pair stayed in registers with the second skipped at factor 0);
// 8 to 48 kHz 4.49 ns against 2.53 (1.8 in that run, 1.46-1.48 in quieter
// ones, unchanged by that work: its factors are never 0, and every frame
// needs its two kernels' 64 products in the order the routine adds them).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/channel_mixer.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/sinc_resampler.h"
#include "media/base/test/audio_quality.h"

#if defined(MEDIA_HAVE_SAMPLERATE)
#include <samplerate.h>
#endif
#if defined(MEDIA_HAVE_SOXR)
#include <soxr.h>
#endif
#if defined(MEDIA_HAVE_SPEEXDSP)
#include <speex/speex_resampler.h>
#endif
#if defined(MEDIA_HAVE_SWRESAMPLE)
extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}
#endif

namespace media {
namespace {

// Input frames per Process call, in the quality runs and the timed loop alike. Callers allot 1 <<
// 16 output frames per call, which must exceed what a block yields at the steepest upsampling in
// kRates: 8 to 48 kHz turns 4096 frames into about 24576.
constexpr int kBlock = 4096;

// A streaming resampler of interleaved float audio: Process takes
// `in_frames` frames and returns the frames written to `out`.
class Engine {
 public:
  // Factories hand engines out as std::unique_ptr<Engine>, so deletion goes through this base and
  // must reach the derived destructor that frees the library state.
  virtual ~Engine() = default;
  virtual int Process(const float* in, int in_frames, float* out, int out_capacity) = 0;
};

// The resampler under test behind a push interface: pushed frames queue up
// and are pulled by the resampler's reads; each Process produces as many
// frames as the queued input fully covers.
class OwnEngine : public Engine {
 public:
  // `ratio` is input rate over output rate, so 48 to 96 kHz is 0.5. Unretained holds because
  // resampler_ is a member and cannot outlive this object. Read uses queue_, which is constructed
  // after resampler_, so the callback is usable only once construction has finished.
  OwnEngine(int channels, double ratio, SincResampler::ConvolveVariant variant)
      : channels_(channels),
        ratio_(ratio),
        resampler_(channels, ratio, SincResampler::kDefaultRequestSize,
                   base::BindRepeating(&OwnEngine::Read, base::Unretained(this)), variant),
        out_bus_(AudioBus::Create(channels, 1 << 16)),
        queue_(static_cast<size_t>(channels) << 17) {}

  // The unread backlog plus `in_frames` must fit the 1 << 17 frames per channel of queue_, and
  // `out_capacity` must not exceed the 1 << 16 frames of out_bus_.
  int Process(const float* in, int in_frames, float* out, int out_capacity) override {
    // Compact the queue, then append the new frames.
    const size_t c = static_cast<size_t>(channels_);
    // Moving the unread frames to the front lets a queue of fixed size serve a stream of any
    // length. Positions are in frames, hence the factor c to reach samples.
    std::copy(queue_.begin() + static_cast<long>(read_ * c), queue_.begin() + static_cast<long>(write_ * c),
              queue_.begin());
    write_ -= read_;
    read_ = 0;
    std::copy(in, in + static_cast<size_t>(in_frames) * c, queue_.begin() + static_cast<long>(write_ * c));
    write_ += static_cast<size_t>(in_frames);
    pushed_ += in_frames;
    // The resampler reads one request ahead of its position plus a kernel.
    const int64_t covered = static_cast<int64_t>(
        (pushed_ - SincResampler::kDefaultRequestSize - SincResampler::kKernelSize) / ratio_);
    // The total due since the start, less what was already delivered. At ratio 0.5 the first 4096
    // frames cover (4096 - 512 - 32) / 0.5 = 7104 outputs, and the second push raises that to
    // 15296, so 8192 more are due. The lower bound handles a start with fewer than 544 frames
    // pushed, where `covered` is negative. Frames cut by the upper bound stay due, because
    // produced_ counts only what was delivered.
    const int frames = static_cast<int>(std::clamp<int64_t>(covered - produced_, 0, out_capacity));
    resampler_.Resample(frames, out_bus_.get());
    produced_ += frames;
    for (int ch = 0; ch < channels_; ++ch) {
      const float* src = out_bus_->channel(ch);
      for (int i = 0; i < frames; ++i)
        out[i * channels_ + ch] = src[i];
    }
    return frames;
  }

 private:
  // Deinterleaves what is queued, silence past it.
  void Read(int, AudioBus* bus) {
    const size_t c = static_cast<size_t>(channels_);
    // The bus decides how much to supply; the frame count in the unnamed first argument is not
    // used.
    const size_t frames = static_cast<size_t>(bus->frames());
    const size_t have = std::min(frames, write_ - read_);
    const float* in = queue_.data() + read_ * c;
    for (int ch = 0; ch < channels_; ++ch) {
      float* dest = bus->channel(ch);
      const float* src = in + ch;
      // Mono needs no stride, so a plain copy keeps the harness's share of the measured time
      // small.
      if (c == 1) {
        std::copy(src, src + have, dest);
      } else {
        for (size_t i = 0; i < have; ++i)
          dest[i] = src[i * c];
      }
      std::fill(dest + have, dest + frames, 0.0f);
    }
    // Advances by real frames only: silence used as padding does not consume frames that a later
    // Process pushes.
    read_ += have;
  }

  const int channels_;
  // Input frames per output frame.
  const double ratio_;
  MultiChannelResampler resampler_;
  std::unique_ptr<AudioBus> out_bus_;
  std::vector<float> queue_;
  // Frame indices into queue_, not sample indices. The frames in [read_, write_) are waiting to be
  // pulled.
  size_t read_ = 0, write_ = 0;
  // Totals over the engine's whole life, unaffected by compaction. Deriving each call's output
  // from totals keeps the rounding of one call from adding up over many.
  int64_t pushed_ = 0, produced_ = 0;
};

#if defined(MEDIA_HAVE_SAMPLERATE)
class SamplerateEngine : public Engine {
 public:
  SamplerateEngine(int channels, double ratio, int converter) : channels_(channels), ratio_(ratio) {
    int error = 0;
    state_ = src_new(converter, channels, &error);
  }
  ~SamplerateEngine() override { src_delete(state_); }
  int Process(const float* in, int in_frames, float* out, int out_capacity) override {
    SRC_DATA data = {};
    data.data_in = in;
    data.input_frames = in_frames;
    data.data_out = out;
    data.output_frames = out_capacity;
    // libsamplerate defines its ratio as output over input, the inverse of ratio_. The
    // zero-initialised struct leaves end_of_input at 0, so the converter keeps its history for the
    // next block.
    data.src_ratio = 1.0 / ratio_;
    src_process(state_, &data);
    return static_cast<int>(data.output_frames_gen);
  }

 private:
  int channels_;
  double ratio_;
  SRC_STATE* state_;
};
#endif

#if defined(MEDIA_HAVE_SOXR)
// Unlike the ratio-based engines, this one passes both rates to the library. `quality` is a soxr
// recipe such as SOXR_HQ.
class SoxrEngine : public Engine {
 public:
  SoxrEngine(int channels, double in_rate, double out_rate, unsigned long quality) {
    // Interleaved float on both sides, matching the layout Engine::Process promises, so no
    // conversion step enters the timing.
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t q = soxr_quality_spec(quality, 0);
    soxr_error_t error;
    soxr_ = soxr_create(in_rate, out_rate, static_cast<unsigned>(channels), &error, &io, &q,
                        nullptr);
  }
  ~SoxrEngine() override { soxr_delete(soxr_); }
  int Process(const float* in, int in_frames, float* out, int out_capacity) override {
    size_t done_in = 0, done_out = 0;
    // soxr counts lengths per channel, so frame counts pass through without multiplying by the
    // channels.
    soxr_process(soxr_, in, static_cast<size_t>(in_frames), &done_in, out,
                 static_cast<size_t>(out_capacity), &done_out);
    return static_cast<int>(done_out);
  }

 private:
  soxr_t soxr_;
};
#endif

#if defined(MEDIA_HAVE_SPEEXDSP)
class SpeexEngine : public Engine {
 public:
  SpeexEngine(int channels, int in_rate, int out_rate, int quality) {
    int error = 0;
    state_ = speex_resampler_init(static_cast<spx_uint32_t>(channels),
                                  static_cast<spx_uint32_t>(in_rate),
                                  static_cast<spx_uint32_t>(out_rate), quality, &error);
    // Drops the leading zeros that come from the empty filter memory, so output starts with
    // signal. Must follow the init and precede the first processing call.
    speex_resampler_skip_zeros(state_);
  }
  ~SpeexEngine() override { speex_resampler_destroy(state_); }
  int Process(const float* in, int in_frames, float* out, int out_capacity) override {
    // Both lengths are in-out and per channel: they go in as the frames available and the room for
    // output, and come back as the frames consumed and written.
    spx_uint32_t in_len = static_cast<spx_uint32_t>(in_frames);
    spx_uint32_t out_len = static_cast<spx_uint32_t>(out_capacity);
    speex_resampler_process_interleaved_float(state_, in, &in_len, out, &out_len);
    return static_cast<int>(out_len);
  }

 private:
  SpeexResamplerState* state_;
};
#endif

// Rates are whole Hz; the ratio-based engines get in_rate / out_rate, computed as a double.
struct Rates {
  const char* name;
  int in_rate, out_rate;
};
constexpr Rates kRates[] = {
    {"44.1to48", 44100, 48000}, {"48to44.1", 48000, 44100}, {"2to1", 96000, 48000},
    {"1to2", 48000, 96000},     {"96to44.1", 96000, 44100}, {"8to48", 8000, 48000},
};

using Factory = std::function<std::unique_ptr<Engine>(int channels, const Rates& rates)>;

// Streams a mono signal through a fresh engine in blocks.
std::vector<float> RunMono(const Factory& factory, const Rates& rates,
                           const std::vector<float>& input) {
  // A fresh engine for each run keeps the history of one test signal out of the next measurement.
  auto engine = factory(1, rates);
  std::vector<float> out;
  std::vector<float> block(1 << 16);
  // Only whole blocks are fed, and the engine is not drained at the end, so its last delayed
  // frames are missing from the result. The 65536-frame test signals make exactly 16 blocks.
  for (size_t pos = 0; pos + kBlock <= input.size(); pos += kBlock) {
    const int n = engine->Process(input.data() + pos, kBlock, block.data(),
                                  static_cast<int>(block.size()));
    out.insert(out.end(), block.begin(), block.begin() + n);
  }
  return out;
}

// SNR of `v` against the least-squares sine of `frequency` at `rate`.
double FittedSineSnr(const std::vector<float>& v, double frequency, double rate) {
  // Only the middle half is judged, which keeps the start-up transient and the end of the stream
  // out of the figure.
  const size_t begin = v.size() / 4, end = v.size() * 3 / 4;
  // Sums for the normal equations of the fit v[i] = a * sin + b * cos. A delayed sine is still a
  // mix of sine and cosine at the same frequency, so a delay changes a and b but not the residual.
  double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
  for (size_t i = begin; i < end; ++i) {
    const double s = std::sin(2 * test::kPi * frequency * i / rate);
    const double c = std::cos(2 * test::kPi * frequency * i / rate);
    ss += s * s, cc += c * c, sc += s * c, ys += v[i] * s, yc += v[i] * c;
  }
  // Solves the two equations by Cramer's rule. sc is not assumed to be zero, since the window need
  // not span a whole number of periods.
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  double signal = 0, noise = 0;
  for (size_t i = begin; i < end; ++i) {
    const double fit = a * std::sin(2 * test::kPi * frequency * i / rate) +
                       b * std::cos(2 * test::kPi * frequency * i / rate);
    signal += fit * fit;
    noise += (v[i] - fit) * (v[i] - fit);
  }
  // Both sums are energies, hence 10 and not 20: a residual with 1e-10 of the signal's energy
  // gives 100 dB.
  return 10 * std::log10(signal / noise);
}

// Higher snr_db is better; lower, more negative alias_db is better.
struct Quality {
  double snr_db = 0;
  double alias_db = 0;  // 0 when the case has no stopband above the output.
};

// Runs in mono whatever channel count is being timed, so the /ch1, /ch2 and /ch6 cases of one
// configuration measure the same thing.
Quality Measure(const Factory& factory, const Rates& rates) {
  Quality q;
  q.snr_db = FittedSineSnr(RunMono(factory, rates, test::Sine(1000, rates.in_rate, 65536)), 1000,
                           rates.out_rate);
  // The sweep starts 10% above the output Nyquist frequency, leaving room for the filter's
  // transition band, and stops 2% below the input's. For 96 to 48 kHz that is 26400 to 47040 Hz.
  const double lo = rates.out_rate / 2.0 * 1.1, hi = rates.in_rate / 2.0 * 0.98;
  // Fails for upsampling and also for 48 to 44.1 kHz, where lo is 24255 and hi 23520; alias_db
  // then stays 0.
  if (lo < hi) {
    const auto out = RunMono(factory, rates, test::Sweep(lo, hi, rates.in_rate, 65536));
    // Everything left in the output is alias, since the whole sweep lies above the output's
    // Nyquist frequency. The reference is the RMS of a sine of amplitude 0.5, about 0.354, so a
    // residue of 0.000354 reads as -60 dB. An eighth is skipped at each end.
    q.alias_db = 20 * std::log10(test::Rms(out, out.size() / 8, out.size() * 7 / 8) /
                                 (0.5 / std::sqrt(2.0)));
  }
  return q;
}

// Quality is measured before the timed loop and so does not count towards throughput. The timed
// engine is a separate instance, created once and kept across iterations, so the loop measures
// streaming and not set-up. Parameters are taken by value, as the benchmark runs after RegisterAll
// has returned.
void RunEngine(benchmark::State& state, Factory factory, Rates rates, int channels) {
  const Quality quality = Measure(factory, rates);
  auto engine = factory(channels, rates);
  std::vector<float> input(static_cast<size_t>(kBlock * channels));
  const auto sine = test::Sine(1000, rates.in_rate, kBlock);
  for (int i = 0; i < kBlock; ++i) {
    for (int ch = 0; ch < channels; ++ch)
      input[static_cast<size_t>(i * channels + ch)] = sine[static_cast<size_t>(i)];
  }
  std::vector<float> out(static_cast<size_t>(channels) << 16);
  // Counts frames actually returned, so a first call that yields less because of latency is not
  // overstated.
  int64_t frames = 0;
  for (auto _ : state) {
    frames += engine->Process(input.data(), kBlock, out.data(), 1 << 16);
    benchmark::DoNotOptimize(out.data());
  }
  // kIsRate divides the total by the elapsed time; the two quality counters below are reported as
  // plain values.
  state.counters["out_frames_per_s"] = benchmark::Counter(static_cast<double>(frames),
                                                          benchmark::Counter::kIsRate);
  state.counters["snr_db"] = quality.snr_db;
  state.counters["alias_db"] = quality.alias_db;
}

void RegisterAll() {
  std::vector<std::pair<std::string, Factory>> engines;
  const std::pair<const char*, SincResampler::ConvolveVariant> variants[] = {
      {"C", SincResampler::ConvolveVariant::kC},
      {"SSE", SincResampler::ConvolveVariant::kSSE},
      {"AVX2", SincResampler::ConvolveVariant::kAVX2},
  };
  for (const auto& [name, variant] : variants) {
    // OwnEngine forces the routine, and SincResampler requires a forced variant to be supported by
    // the processor.
    if (!SincResampler::IsVariantSupported(variant))
      continue;
    // A plain copy for the lambda to capture, since structured bindings cannot be captured
    // portably before C++20. The library loops below do the same.
    const auto v = variant;
    std::ostringstream label;
    label << "Sinc/" << name;
    engines.emplace_back(label.str(), [v](int channels, const Rates& r) {
      return std::make_unique<OwnEngine>(channels, static_cast<double>(r.in_rate) / r.out_rate, v);
    });
  }
#if defined(MEDIA_HAVE_SAMPLERATE)
  for (const auto& [name, converter] :
       {std::pair{"Samplerate/best", SRC_SINC_BEST_QUALITY},
        std::pair{"Samplerate/medium", SRC_SINC_MEDIUM_QUALITY},
        std::pair{"Samplerate/fastest", SRC_SINC_FASTEST}}) {
    const int c = converter;
    engines.emplace_back(name, [c](int channels, const Rates& r) {
      return std::make_unique<SamplerateEngine>(channels, static_cast<double>(r.in_rate) / r.out_rate, c);
    });
  }
#endif
#if defined(MEDIA_HAVE_SOXR)
  for (const auto& [name, quality] :
       {std::pair{"Soxr/high", SOXR_HQ}, std::pair{"Soxr/veryhigh", SOXR_VHQ}}) {
    const unsigned long q = quality;
    engines.emplace_back(name, [q](int channels, const Rates& r) {
      return std::make_unique<SoxrEngine>(channels, r.in_rate, r.out_rate, q);
    });
  }
#endif
#if defined(MEDIA_HAVE_SPEEXDSP)
  for (int quality : {3, 5, 10}) {
    std::ostringstream label;
    label << "Speex/q" << quality;
    engines.emplace_back(label.str(), [quality](int channels, const Rates& r) {
      return std::make_unique<SpeexEngine>(channels, r.in_rate, r.out_rate, quality);
    });
  }
#endif
  for (const auto& [name, factory] : engines) {
    for (const Rates& rates : kRates) {
      for (int channels : {1, 2, 6}) {
        std::ostringstream label;
        label << name << '/' << rates.name << "/ch" << channels;
        // Yields names such as Sinc/AVX2/1to2/ch2, which a benchmark filter can select by engine,
        // rates or channels. The factory is copied into the registration, so it survives the local
        // `engines` vector.
        benchmark::RegisterBenchmark(label.str().c_str(), RunEngine, factory, rates, channels);
      }
    }
  }
}

// The initialiser runs RegisterAll during static initialisation, before main, so these cases are
// registered alongside those of the BENCHMARK macros. The comma expression only supplies a value
// to store.
const int kRegistered = (RegisterAll(), 0);

// SetRatio at the shifter's pace: a new ratio every pull of 480 frames.
void BM_SetRatio(benchmark::State& state) {
  // The request of 96 frames meets the constructor's demand for more than 48. A constant fill
  // keeps the cost of the reads low.
  SincResampler resampler(1.0, 96, base::BindRepeating([](int frames, float* dest) {
                            std::fill(dest, dest + frames, 0.25f);
                          }));
  std::vector<float> out(480);
  bool flip = false;
  for (auto _ : state) {
    // Alternating the two values makes every call a real change: the first goes from 1.0 to
    // 0.9995, and later ones flip between 0.9995 and 1.0005.
    resampler.SetRatio(flip ? 1.0005 : 0.9995);
    flip = !flip;
    resampler.Resample(480, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // One item is one pull of 480 frames, not one frame.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetRatio);

// The same pulls without ratio changes: the cost SetRatio adds.
void BM_ResampleWithoutSetRatio(benchmark::State& state) {
  // Request size, pull size and callback must stay equal to those of BM_SetRatio, or the
  // difference between the two no longer isolates SetRatio.
  SincResampler resampler(1.0005, 96, base::BindRepeating([](int frames, float* dest) {
                            std::fill(dest, dest + frames, 0.25f);
                          }));
  std::vector<float> out(480);
  for (auto _ : state) {
    resampler.Resample(480, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResampleWithoutSetRatio);

void BM_ChannelMixer51ToStereo(benchmark::State& state) {
  auto in = AudioBus::Create(6, 4096);
  // Channel ch holds the constant 0.1 * ch, so the inputs differ and channel 0 is silent.
  // BM_Swresample51ToStereo fills its input the same way to stay comparable.
  for (int ch = 0; ch < 6; ++ch)
    std::fill(in->channel(ch), in->channel(ch) + 4096, 0.1f * ch);
  auto out = AudioBus::Create(2, 4096);
  ChannelMixer mixer(CHANNEL_LAYOUT_5_1, CHANNEL_LAYOUT_STEREO);
  for (auto _ : state) {
    mixer.Transform(in.get(), out.get());
    benchmark::DoNotOptimize(out->channel(0));
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 4096, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChannelMixer51ToStereo);

#if defined(MEDIA_HAVE_SWRESAMPLE)
void BM_Swresample51ToStereo(benchmark::State& state) {
  SwrContext* swr = nullptr;
  AVChannelLayout in_layout = AV_CHANNEL_LAYOUT_5POINT1;
  AVChannelLayout out_layout = AV_CHANNEL_LAYOUT_STEREO;
  // Equal rates of 48000 on both sides leave only the downmix to do, the counterpart of
  // ChannelMixer::Transform. Planar float matches the one-array-per-channel layout of AudioBus.
  swr_alloc_set_opts2(&swr, &out_layout, AV_SAMPLE_FMT_FLTP, 48000, &in_layout,
                      AV_SAMPLE_FMT_FLTP, 48000, 0, nullptr);
  swr_init(swr);
  auto in = AudioBus::Create(6, 4096);
  for (int ch = 0; ch < 6; ++ch)
    std::fill(in->channel(ch), in->channel(ch) + 4096, 0.1f * ch);
  auto out = AudioBus::Create(2, 4096);
  // swr_convert takes planes as byte pointers whatever the sample format. They are gathered once,
  // outside the timed loop.
  const uint8_t* in_planes[6];
  for (int ch = 0; ch < 6; ++ch)
    in_planes[ch] = reinterpret_cast<const uint8_t*>(in->channel(ch));
  uint8_t* out_planes[2] = {reinterpret_cast<uint8_t*>(out->channel(0)),
                            reinterpret_cast<uint8_t*>(out->channel(1))};
  for (auto _ : state) {
    // Both counts are samples per channel. With equal rates, the 4096 frames going in need no more
    // than 4096 of room.
    swr_convert(swr, out_planes, 4096, in_planes, 4096);
    benchmark::DoNotOptimize(out->channel(0));
  }
  swr_free(&swr);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 4096, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Swresample51ToStereo);
#endif

// Format conversion of AudioBuffer::ReadFrames, stereo, 4096 frames.
void BM_ReadFrames(benchmark::State& state) {
  // The benchmark argument carries the enum value as an integer; the Arg list below supplies it.
  const auto format = static_cast<SampleFormat>(state.range(0));
  const int bytes = SampleFormatToBytesPerChannel(format);
  // The total size is the same for interleaved and planar formats: bytes per sample times 2
  // channels times 4096 frames. Read as a 32-bit float, the repeated byte is about 6.7e-7, an
  // ordinary finite value.
  std::vector<uint8_t> data(static_cast<size_t>(bytes) * 2 * 4096, 0x35);
  // In a planar format the second channel starts halfway: for planar S16, at byte 8192 of 16384.
  // An interleaved format has both channels in the first plane, which then spans the whole vector.
  const uint8_t* planes[] = {data.data(), data.data() + data.size() / 2};
  auto buffer = AudioBuffer::CopyFrom(format, CHANNEL_LAYOUT_STEREO, 2, 48000, 4096, planes,
                                      base::TimeDelta());
  auto bus = AudioBus::Create(2, 4096);
  for (auto _ : state) {
    buffer->ReadFrames(4096, 0, 0, bus.get());
    benchmark::DoNotOptimize(bus->channel(0));
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 4096, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFrames)
    ->Arg(kSampleFormatU8)
    ->Arg(kSampleFormatS16)
    ->Arg(kSampleFormatS32)
    ->Arg(kSampleFormatPlanarS16)
    ->Arg(kSampleFormatPlanarF32);

}  // namespace
}  // namespace media
