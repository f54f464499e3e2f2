/*
 * Tests the converter's choice of stages, mixing, delay reports, resampling quality and
 * allocations, and also the pull FIFO and multi-channel resampler it is built on. ConstantInput
 * fills a bus with one value and records the delay and size of each request, so a test can check
 * what was asked for as well as what came out. The resampler tests run single-channel resamplers
 * over the same signals and demand identical samples.
 */
#include "media/base/audio_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/allocation_counter.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_pull_fifo.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/test/audio_quality.h"

namespace media {
namespace {

// The channel count follows from the layout, so a test names only layout, rate and buffer size.
AudioParameters Params(ChannelLayout layout, int rate, int frames) {
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                         ChannelLayoutConfig::FromLayout(layout), rate, frames);
}

// Fills every channel with a constant and records what it was asked.
class ConstantInput : public AudioConverter::InputCallback {
 public:
  ConstantInput(float value, double volume) : value_(value), volume_(volume) {}
  double ProvideInput(AudioBus* bus, uint32_t frames_delayed, const AudioGlitchInfo&) override {
    // These appends can allocate, so a test that counts allocations has to reserve room in both
    // vectors first.
    delays.push_back(frames_delayed);
    sizes.push_back(bus->frames());
    for (int ch = 0; ch < bus->channels(); ++ch)
      std::fill(bus->channel(ch), bus->channel(ch) + bus->frames(), value_);
    return volume_;
  }
  std::vector<uint32_t> delays;
  std::vector<int> sizes;

 private:
  float value_;
  double volume_;
};

TEST(AudioConverterTest, ChoosesItsStagesFromTheParameters) {
  {
    // Equal parameters need no stage at all. The input writes directly into dest, and the delay of
    // 77 arrives unscaled because the rate ratio is 1.
    AudioConverter same(Params(CHANNEL_LAYOUT_STEREO, 48000, 480),
                        Params(CHANNEL_LAYOUT_STEREO, 48000, 480), false);
    EXPECT_FALSE(same.has_mixer_for_testing() || same.has_resampler_for_testing() ||
                 same.has_fifo_for_testing());
    ConstantInput input(0.25f, 1.0);
    same.AddInput(&input);
    auto dest = AudioBus::Create(2, 480);
    same.ConvertWithInfo(77, {}, dest.get());
    EXPECT_EQ(input.delays.back(), 77u);
    EXPECT_EQ(dest->channel(1)[479], 0.25f);
  }
  {
    // Two channels to one: the mixer runs ahead of the resampler.
    AudioConverter down(Params(CHANNEL_LAYOUT_STEREO, 48000, 480),
                        Params(CHANNEL_LAYOUT_MONO, 44100, 441), false);
    EXPECT_TRUE(down.mix_before_resampling_for_testing());
    // Six channels to eight: mixing waits until after resampling.
    AudioConverter up(Params(CHANNEL_LAYOUT_5_1, 44100, 441),
                      Params(CHANNEL_LAYOUT_7_1, 48000, 480), false);
    EXPECT_FALSE(up.mix_before_resampling_for_testing());
    EXPECT_TRUE(up.has_resampler_for_testing());
  }
  {
    // Equal rates mean no resampler, so the step from 480 to 441 frames calls for a FIFO, unless
    // it is disabled as in the second converter.
    AudioConverter fifo(Params(CHANNEL_LAYOUT_STEREO, 48000, 480),
                        Params(CHANNEL_LAYOUT_STEREO, 48000, 441), false);
    EXPECT_TRUE(fifo.has_fifo_for_testing());
    AudioConverter direct(Params(CHANNEL_LAYOUT_STEREO, 48000, 480),
                          Params(CHANNEL_LAYOUT_STEREO, 48000, 441), true);
    EXPECT_FALSE(direct.has_fifo_for_testing());
    ConstantInput input(0.5f, 1.0);
    direct.AddInput(&input);
    auto dest = AudioBus::Create(2, 441);
    direct.Convert(dest.get());
    // With no FIFO in between, the input is asked for the 441 frames of dest, not for its
    // configured 480.
    EXPECT_EQ(input.sizes.back(), 441);
    EXPECT_EQ(direct.GetMaxInputFramesRequested(123), 123);
  }
}

TEST(AudioConverterTest, MixesInputsByVolume) {
  AudioConverter converter(Params(CHANNEL_LAYOUT_STEREO, 48000, 256),
                           Params(CHANNEL_LAYOUT_STEREO, 48000, 256), false);
  ConstantInput a(0.5f, 0.5), b(0.4f, 0.25);
  converter.AddInput(&a);
  converter.AddInput(&b);
  auto dest = AudioBus::Create(2, 256);
  converter.Convert(dest.get());
  // Each input is scaled and then summed: 0.25 from the first and 0.1 from the second give 0.35.
  EXPECT_FLOAT_EQ(dest->channel(0)[10], 0.5f * 0.5f + 0.25f * 0.4f);
  ConstantInput silent(0.9f, 0.0), loud(0.3f, 1.0);
  AudioConverter second(Params(CHANNEL_LAYOUT_STEREO, 48000, 256),
                        Params(CHANNEL_LAYOUT_STEREO, 48000, 256), false);
  // The silent input goes first, and dest still holds 0.35 from the converter above. The result is
  // 0.3 only if a first input with volume 0 clears dest before the next one is added.
  second.AddInput(&silent);
  second.AddInput(&loud);
  second.Convert(dest.get());
  EXPECT_FLOAT_EQ(dest->channel(1)[0], 0.3f);
  second.RemoveInput(&silent);
  second.RemoveInput(&loud);
  EXPECT_TRUE(second.empty());
  // dest holds 0.3 at this point, so the check below shows that converting without inputs writes
  // zeros instead of leaving the bus untouched.
  second.Convert(dest.get());
  EXPECT_TRUE(dest->AreFramesZero());
}

TEST(AudioConverterTest, DelayIsReportedInInputFrames) {
  // 44.1 -> 48 kHz, initial delay 480 output frames = 441 input frames.
  AudioConverter converter(Params(CHANNEL_LAYOUT_STEREO, 44100, 441),
                           Params(CHANNEL_LAYOUT_STEREO, 48000, 480), false);
  ConstantInput input(0.1f, 1.0);
  converter.AddInput(&input);
  auto dest = AudioBus::Create(2, 480);
  converter.ConvertWithInfo(480, {}, dest.get());
  ASSERT_FALSE(input.delays.empty());
  // Only the first request is checked, since a later one in the same call could include the
  // resampler's own delay on top.
  EXPECT_EQ(input.delays.front(), 441u);
}

// The mono source is resampled as one channel and up-mixed afterwards, so left and right must be
// exactly equal, and the left channel alone is then measured against a computed sine.
TEST(AudioConverterTest, ResamplesASineCleanly) {
  AudioConverter converter(Params(CHANNEL_LAYOUT_MONO, 44100, 441),
                           Params(CHANNEL_LAYOUT_STEREO, 48000, 480), false);
  class SineInput : public AudioConverter::InputCallback {
   public:
    double ProvideInput(AudioBus* bus, uint32_t, const AudioGlitchInfo&) override {
      for (int i = 0; i < bus->frames(); ++i, ++n)
        bus->channel(0)[i] = static_cast<float>(0.5 * std::sin(2 * test::kPi * 1000 * n / 44100.0));
      return 1.0;
    }
    // Runs on from one request to the next, which keeps the phase continuous; restarting it would
    // put a jump in the sine at each buffer boundary.
    long n = 0;
  } input;
  converter.AddInput(&input);
  std::vector<float> left, right;
  auto dest = AudioBus::Create(2, 480);
  for (int i = 0; i < 50; ++i) {
    converter.Convert(dest.get());
    left.insert(left.end(), dest->channel(0), dest->channel(0) + 480);
    right.insert(right.end(), dest->channel(1), dest->channel(1) + 480);
  }
  EXPECT_EQ(left, right);
  // The step of 44100 / 48000 is the distance in input samples between two neighbouring output
  // samples.
  const auto ideal = test::ResampledSine(1000, 44100, 44100.0 / 48000, left.size());
  EXPECT_GT(test::SnrDb(ideal, left, 1000, left.size() - 100), 80);
}

// The FIFO pulls 480 frames at a time. The first read of 441 leaves 39, so the second takes frames
// 441 to 479 and then requests a new chunk, whose delay is the 39 frames delivered ahead of it.
// The source numbers each chunk from 0, which puts 441 at index 0 and 0 at index 39.
TEST(AudioPullFifoTest, ReadsWithTheDelayAlreadySatisfied) {
  std::vector<int> delays;
  AudioPullFifo fifo(1, 480, base::BindRepeating(
                                 [](std::vector<int>* d, int delay, AudioBus* bus) {
                                   d->push_back(delay);
                                   for (int i = 0; i < bus->frames(); ++i)
                                     bus->channel(0)[i] = static_cast<float>(i);
                                 },
                                 &delays));
  auto dest = AudioBus::Create(1, 441);
  fifo.Consume(dest.get(), 441);
  EXPECT_EQ(delays, std::vector<int>({0}));
  fifo.Consume(dest.get(), 441);
  EXPECT_EQ(delays, std::vector<int>({0, 39}));
  EXPECT_EQ(dest->channel(0)[0], 441.0f);
  EXPECT_EQ(dest->channel(0)[39], 0.0f);
  // After two reads, 960 - 882 = 78 frames are still buffered, enough for the next 10. The third
  // request happens only because Clear() drops them.
  fifo.Clear();
  fifo.Consume(dest.get(), 10);
  EXPECT_EQ(delays.size(), 3u);
}

TEST(MultiChannelResamplerTest, ChannelsMatchSeparateResamplersAndDelaysCountPieces) {
  const auto left = test::Sine(440, 48000, 20000), right = test::Sine(1300, 48000, 20000);
  size_t pos = 0;
  std::vector<int> delays;
  MultiChannelResampler resampler(
      2, 1.5, 512, base::BindRepeating(
                       [](const std::vector<float>* l, const std::vector<float>* r, size_t* p,
                          std::vector<int>* d, int delay, AudioBus* bus) {
                         d->push_back(delay);
                         for (int i = 0; i < bus->frames(); ++i, ++*p) {
                           bus->channel(0)[i] = (*l)[*p];
                           bus->channel(1)[i] = (*r)[*p];
                         }
                       },
                       &left, &right, &pos, &delays));
  auto out = AudioBus::Create(2, 4000);
  // Asking for no frames must not touch the source.
  resampler.Resample(0, out.get());
  EXPECT_TRUE(delays.empty());
  // At a ratio of 1.5, 4000 output frames take about 6000 input frames, far more than one request
  // of 512. The source is therefore called repeatedly: the first time with nothing ahead of it,
  // later with a positive delay.
  resampler.Resample(4000, out.get());
  EXPECT_EQ(delays.front(), 0);
  EXPECT_GT(delays.back(), 0);

  // A separate read position, since both resamplers consume the whole signal independently.
  size_t single_pos = 0;
  SincResampler single(1.5, 512, base::BindRepeating(
                                     [](const std::vector<float>* r, size_t* p, int frames,
                                        float* dest) {
                                       for (int i = 0; i < frames; ++i)
                                         dest[i] = (*r)[(*p)++];
                                     },
                                     &right, &single_pos));
  std::vector<float> expected(4000);
  single.Resample(4000, expected.data());
  for (int i = 0; i < 4000; ++i)
    ASSERT_EQ(out->channel(1)[i], expected[static_cast<size_t>(i)]) << i;
}

// Every channel is, bit for bit, what a separate resampler makes of it, in
// uneven pieces and across a ratio change, for any routine.
TEST(MultiChannelResamplerTest, EveryChannelIsASeparateResampler) {
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  // The twelve pieces below add up to 10410 output frames, which at the highest ratio, about 2.18,
  // use some 22700 input frames. The callbacks do not check for the end of the signal, so a longer
  // test needs a larger value here.
  constexpr size_t kInput = 40000;
  // Both sides get the same variant, because different routines may round differently and the
  // comparison is bitwise.
  for (auto variant : {SincResampler::ConvolveVariant::kAuto, SincResampler::ConvolveVariant::kC}) {
    for (int channels : {2, 6}) {
      for (double ratio : {0.5, 44100.0 / 48000.0, 1.5, 96000.0 / 44100.0}) {
        SCOPED_TRACE(testing::Message() << channels << " " << ratio);
        std::vector<std::vector<float>> signals(static_cast<size_t>(channels));
        for (auto& signal : signals) {
          signal.resize(kInput);
          for (float& v : signal)
            v = dist(rng);
        }
        size_t pos = 0;
        MultiChannelResampler multi(
            channels, ratio, 512,
            base::BindRepeating(
                [](const std::vector<std::vector<float>>* in, size_t* p, int, AudioBus* bus) {
                  for (int i = 0; i < bus->frames(); ++i, ++*p) {
                    for (int c = 0; c < bus->channels(); ++c)
                      bus->channel(c)[i] = (*in)[static_cast<size_t>(c)][*p];
                  }
                },
                &signals, &pos),
            variant);
        // Sized once up front: the callbacks keep pointers to its elements, which a later resize
        // could invalidate.
        std::vector<size_t> positions(static_cast<size_t>(channels));
        std::vector<std::unique_ptr<SincResampler>> singles;
        for (int c = 0; c < channels; ++c) {
          singles.push_back(std::make_unique<SincResampler>(
              ratio, 512,
              base::BindRepeating(
                  [](const std::vector<float>* in, size_t* p, int frames, float* dest) {
                    for (int i = 0; i < frames; ++i)
                      dest[i] = (*in)[(*p)++];
                  },
                  &signals[static_cast<size_t>(c)], &positions[static_cast<size_t>(c)]),
              variant));
        }
        auto bus = AudioBus::Create(channels, 2000);
        std::vector<float> expected(2000);
        for (int piece = 0; piece < 12; ++piece) {
          // Both sides change ratio before the same piece, so their outputs stay comparable.
          if (piece == 6) {
            multi.SetRatio(ratio * 1.001);
            for (auto& s : singles)
              s->SetRatio(ratio * 1.001);
          }
          // Lengths grow from 37 to 1698 frames, so pieces end at varying points within a request
          // while still fitting the 2000-frame buffers.
          const int n = 37 + piece * 151;
          multi.Resample(n, bus.get());
          for (int c = 0; c < channels; ++c) {
            singles[static_cast<size_t>(c)]->Resample(n, expected.data());
            // Comparing bytes is stricter than ==, which would treat 0.0 and -0.0 as equal.
            ASSERT_EQ(std::memcmp(bus->channel(c), expected.data(), sizeof(float) * n), 0)
                << "piece " << piece << " channel " << c;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace media

namespace media {
namespace {

TEST(AudioSteadyStateTest, ConversionAllocatesNothingOnceWarm) {
  if (!base::test::ScopedAllocationCounter::IsAvailable())
    GTEST_SKIP() << "operator new belongs to the thread sanitizer here";
  // Up-mixing after resampling, the heaviest path: every stage present.
  AudioConverter converter(Params(CHANNEL_LAYOUT_STEREO, 44100, 441),
                           Params(CHANNEL_LAYOUT_5_1, 48000, 480), false);
  ConstantInput a(0.1f, 1.0), b(0.2f, 0.5);
  converter.AddInput(&a);
  converter.AddInput(&b);
  auto dest = AudioBus::Create(6, 480);
  // The scratch buses are created on first use, so these calls get such one-time allocations done
  // before counting starts.
  for (int i = 0; i < 10; ++i)
    converter.Convert(dest.get());
  // The inputs' own records must not show up in the count. The capacity covers all 110 conversions
  // with plenty to spare.
  a.delays.reserve(1000);
  a.sizes.reserve(1000);
  b.delays.reserve(1000);
  b.sizes.reserve(1000);
  // Declared after the warm-up and the reservations, so that only the loop below is measured.
  base::test::ScopedAllocationCounter allocations;
  for (int i = 0; i < 100; ++i)
    converter.Convert(dest.get());
  EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace media
