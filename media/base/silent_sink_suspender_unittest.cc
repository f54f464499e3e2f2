/*
 * Checks when the suspender changes sinks, and that audio comes through the change in order, on a
 * mock clock with the test body playing both sinks. A call with a bus stands for the real sink and
 * one with a null destination for the fake worker. The control thread is the test's own, so a
 * posted switch stays queued until tasks are run, which lets the tests look at the moment in
 * between. NumberedRenderer makes a lost or repeated buffer visible in the samples, and the last
 * test covers FakeAudioWorker's schedule by itself.
 */
#include "media/base/silent_sink_suspender.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "media/base/audio_bus.h"
#include "media/base/fake_audio_worker.h"

namespace media {
namespace {

// One buffer is 480 frames at 48000 Hz, so 10 ms, and the one-second carry-over cap is 100 buses.
const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                              ChannelLayoutConfig::Mono(), 48000, 480);

// Records just the two calls the suspender makes on a switch. The destructor is private because
// the sink is reference counted.
class CountingSink : public AudioRendererSink {
 public:
  void Initialize(const AudioParameters&, RenderCallback*) override {}
  void Start() override {}
  void Stop() override {}
  void Pause() override { ++pauses; }
  void Play() override { ++plays; }
  void Flush() override {}
  bool SetVolume(double) override { return true; }
  OutputDeviceInfo GetOutputDeviceInfo() override { return OutputDeviceInfo(); }
  void GetOutputDeviceInfoAsync(OutputDeviceInfoCB) override {}
  bool IsOptimizedForHardwareParameters() override { return true; }
  bool CurrentThreadIsRenderingThread() override { return false; }
  int pauses = 0, plays = 0;

 private:
  ~CountingSink() override = default;
};

// Silent, or each buffer filled with its sequence number.
class NumberedRenderer : public AudioRendererSink::RenderCallback {
 public:
  int Render(base::TimeDelta, base::TimeTicks, const AudioGlitchInfo&, AudioBus* dest) override {
    if (audible) {
      for (int i = 0; i < dest->frames(); ++i)
        dest->channel(0)[i] = static_cast<float>(next);
      ++next;
    } else {
      dest->Zero();
    }
    return dest->frames();
  }
  void OnRenderError() override { ++errors; }
  bool audible = false;
  int next = 1;
  int errors = 0;
};

class SilentSinkSuspenderTest : public testing::Test {
 protected:
  // Real-sink render calls every 10 ms until the switch to the fake sink.
  int RenderSilenceUntilSwitched() {
    int calls = 0;
    // The cap on calls ends the loop if the switch fails to come. AdvanceClock moves time without
    // running tasks, so the posted switch runs in RunUntilIdle, at a known time.
    while (!suspender_.IsUsingFakeSinkForTesting() && calls < 1000) {
      EXPECT_EQ(suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get()), 480);
      ++calls;
      env_.RunUntilIdle();
      env_.AdvanceClock(base::Milliseconds(10));
    }
    return calls;
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  NumberedRenderer renderer_;
  scoped_refptr<CountingSink> sink_ = base::MakeRefCounted<CountingSink>();
  SilentSinkSuspender suspender_{&renderer_, base::Seconds(1), kParams, sink_,
                                 base::SingleThreadTaskRunner::GetCurrentDefault()};
  std::unique_ptr<AudioBus> bus_ = AudioBus::Create(kParams);
};

TEST_F(SilentSinkSuspenderTest, SwitchesOnlyAfterStrictlyMoreThanTheTimeout) {
  // Calls at 0, 10, ..., 1000 ms: the one at 1000 ms is not past the
  // timeout; the next one posts the switch.
  EXPECT_EQ(RenderSilenceUntilSwitched(), 102);
  EXPECT_EQ(sink_->pauses, 1);
  // A leftover non-zero sample shows that the bus of the real sink's late call is zeroed, not left
  // alone.
  bus_->channel(0)[3] = 1;
  EXPECT_EQ(suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get()), 480);
  EXPECT_TRUE(bus_->AreFramesZero());
  suspender_.OnPaused();
  EXPECT_FALSE(suspender_.IsUsingFakeSinkForTesting());
}

TEST_F(SilentSinkSuspenderTest, ANonZeroSampleResetsTheSilenceTimer) {
  // 800 ms of silence, still short of the timeout.
  for (int i = 0; i < 80; ++i) {
    suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get());
    env_.AdvanceClock(base::Milliseconds(10));
  }
  // The audible buffer comes at 800 ms. Were the first run still counted, the switch would come at
  // 1010 ms, on the 21st call below and not the 102nd.
  renderer_.audible = true;
  suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get());
  renderer_.audible = false;
  env_.AdvanceClock(base::Milliseconds(10));
  EXPECT_EQ(RenderSilenceUntilSwitched(), 102);
}

TEST_F(SilentSinkSuspenderTest, SwitchingBackLosesNoAudio) {
  RenderSilenceUntilSwitched();
  // Fake-sink ticks while the control thread has not yet switched back:
  // every rendered bus is kept.
  renderer_.audible = true;
  for (int i = 0; i < 3; ++i)
    suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, nullptr);
  // The first audible tick fills the current bus and marks the switch pending; the two after it
  // get buses of their own.
  EXPECT_EQ(suspender_.carry_over_for_testing(), 3u);
  env_.RunUntilIdle();
  EXPECT_FALSE(suspender_.IsUsingFakeSinkForTesting());
  EXPECT_EQ(sink_->plays, 1);
  // Buses 1, 2 and 3 come out before fresh rendering, so the numbers run on without a gap.
  for (int expected = 1; expected <= 5; ++expected) {
    suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get());
    EXPECT_EQ(bus_->channel(0)[0], static_cast<float>(expected));
  }
}

TEST_F(SilentSinkSuspenderTest, CarryOverStaysBoundedWhenTheControlThreadIsLate) {
  RenderSilenceUntilSwitched();
  renderer_.audible = true;
  // Buses 1 to 500 are rendered and the cap keeps 401 to 500.
  for (int i = 0; i < 500; ++i)
    suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, nullptr);
  EXPECT_EQ(suspender_.carry_over_for_testing(), 100u);
  env_.RunUntilIdle();
  // The newest second of audio plays out in order.
  suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get());
  EXPECT_EQ(bus_->channel(0)[0], 401.0f);
}

TEST_F(SilentSinkSuspenderTest, DisablingDetectionSwitchesBackOrCancelsAPendingSwitch) {
  RenderSilenceUntilSwitched();
  // Switches back inside the call, with no task to run.
  suspender_.SetDetectSilence(false);
  EXPECT_FALSE(suspender_.IsUsingFakeSinkForTesting());
  EXPECT_EQ(sink_->plays, 1);

  suspender_.SetDetectSilence(true);
  // No task runs in this loop, so a switch posted by Render stays queued.
  for (int i = 0; i < 103; ++i) {
    suspender_.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus_.get());
    env_.AdvanceClock(base::Milliseconds(10));
  }
  // A switch is posted; turning detection off cancels it.
  suspender_.SetDetectSilence(false);
  env_.RunUntilIdle();
  EXPECT_FALSE(suspender_.IsUsingFakeSinkForTesting());
  suspender_.OnRenderError();
  EXPECT_EQ(renderer_.errors, 1);
}

TEST(FakeAudioWorkerTest, TicksAgainstTheStartAndSkipsLateOnes) {
  base::test::TaskEnvironment env(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  EXPECT_EQ(FakeAudioWorker::ComputeFakeOutputDelay(kParams), base::Milliseconds(20));
  FakeAudioWorker worker(base::SingleThreadTaskRunner::GetCurrentDefault(), kParams);
  std::vector<base::TimeDelta> ideal;
  const base::TimeTicks start = base::TimeTicks::Now();
  worker.Start(base::BindRepeating(
      [](std::vector<base::TimeDelta>* out, base::TimeTicks start, base::test::TaskEnvironment* env,
         base::TimeTicks ideal_time, base::TimeTicks) {
        out->push_back(ideal_time - start);
        // The second tick takes 2.5 periods.
        if (out->size() == 2)
          env->AdvanceClock(base::Milliseconds(25));
      },
      &ideal, start, &env));
  env.FastForwardBy(base::Milliseconds(55));
  worker.Stop();
  // Nothing may be added after Stop.
  env.FastForwardBy(base::Milliseconds(100));
  // The second tick moves the clock from 10 to 35 ms, so the 20 ms tick runs late, the 30 ms one
  // is skipped and the schedule is back on its grid at 40.
  const std::vector<base::TimeDelta> expected = {
      base::Milliseconds(0), base::Milliseconds(10), base::Milliseconds(20),
      base::Milliseconds(40), base::Milliseconds(50)};
  EXPECT_EQ(ideal, expected);
}

}  // namespace
}  // namespace media
