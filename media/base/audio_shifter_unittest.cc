#include "media/base/audio_shifter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "media/base/audio_bus.h"

namespace media {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 480;

std::unique_ptr<AudioBus> Tone(int64_t* phase) {
  auto bus = AudioBus::Create(1, kFrames);
  for (int i = 0; i < kFrames; ++i, ++*phase)
    bus->channel(0)[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 440 * *phase / kRate));
  return bus;
}

base::TimeTicks At(double seconds) {
  return base::TimeTicks() + base::Microseconds(static_cast<int64_t>(seconds * 1e6));
}

TEST(AudioShifterTest, StaysSilentUntilEnoughIsQueued) {
  AudioShifter shifter(base::Seconds(1), base::Milliseconds(5), base::Seconds(2), kRate, 1);
  int64_t phase = 0;
  auto out = AudioBus::Create(1, kFrames);
  shifter.Push(Tone(&phase), At(1.0));
  shifter.Pull(out.get(), At(1.0));
  EXPECT_TRUE(out->AreFramesZero());
  EXPECT_EQ(shifter.ratio_for_testing(), 1.0);
}

TEST(AudioShifterTest, DropsTheOldestWhenTheQueueSpansTooLong) {
  AudioShifter shifter(base::Milliseconds(30), base::Milliseconds(5), base::Seconds(2), kRate, 1);
  int64_t phase = 0;
  for (int i = 0; i < 10; ++i)
    shifter.Push(Tone(&phase), At(1.0 + i * 0.01));
  EXPECT_EQ(shifter.queued_buses_for_testing(), 4u);
}

TEST(AudioShifterTest, ConvergesUnderHalfAPercentOfClockDrift) {
  // The producer stamps each bus with its ideal playout time; the
  // consumer's device runs 0.5% fast, so its pulls come every 9.95 ms.
  AudioShifter shifter(base::Seconds(1), base::Milliseconds(20), base::Seconds(1), kRate, 1);
  int64_t phase = 0;
  int pushed = 0;
  int silent_after_warmup = 0;
  double min_ratio = 2, max_ratio = 0;
  auto out = AudioBus::Create(1, kFrames);
  const double pull_period = kFrames / (kRate * 1.005);
  const double latency = 0.05;
  for (int pull = 0; pull < 6000; ++pull) {
    const double now = 1.0 + pull * pull_period;
    // The producer runs ahead by the latency.
    while (pushed * 0.01 < now - 1.0 + latency)
      shifter.Push(Tone(&phase), At(1.0 + latency + pushed++ * 0.01));
    shifter.Pull(out.get(), At(now + latency));
    if (pull > 1000) {
      silent_after_warmup += out->AreFramesZero();
      min_ratio = std::min(min_ratio, shifter.ratio_for_testing());
      max_ratio = std::max(max_ratio, shifter.ratio_for_testing());
    }
    ASSERT_GE(shifter.ratio_for_testing(), 0.9);
    ASSERT_LE(shifter.ratio_for_testing(), 1.1);
  }
  EXPECT_EQ(silent_after_warmup, 0);
  // The consumer plays 0.5% more frames per second of true time than the
  // producer makes, so each output frame consumes 1/1.005 input frames.
  EXPECT_NEAR(min_ratio, 1 / 1.005, 0.003);
  EXPECT_NEAR(max_ratio, 1 / 1.005, 0.003);
  EXPECT_LT(shifter.queued_buses_for_testing(), 20u);
}

TEST(AudioShifterTest, ClockSmootherMovesSmallDeviationsByAThousandth) {
  AudioShifter::ClockSmoother smoother(base::Milliseconds(5));
  EXPECT_EQ(smoother.Smooth(At(1.0), base::Milliseconds(10)), At(1.0));
  // Drift estimate 2 / (50 + 12) ms: expected at 1.01032 s, so 1.012 s is
  // 1.677 ms off, inside the tolerance, and moves by 1 us.
  EXPECT_EQ(smoother.Smooth(At(1.012), base::Milliseconds(10)), At(1.012) + base::Microseconds(1));
  AudioShifter::ClockSmoother other(base::Milliseconds(5));
  other.Smooth(At(1.0), base::Milliseconds(10));
  EXPECT_EQ(other.Smooth(At(1.030), base::Milliseconds(10)), At(1.030));
}

}  // namespace
}  // namespace media
