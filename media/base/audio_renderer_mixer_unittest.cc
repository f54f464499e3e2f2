/*
 * Tests the mixer and its inputs together, with a fake sink and a fake pool in place of real
 * output. Tests call the mixer's Render and OnRenderError themselves, as a sink would, and then
 * look at the bus, at the call counters and at whether the pool still holds the mixer. Replies and
 * deferred releases are posted tasks, so they happen when the test runs the loop; checks placed
 * before RunUntilIdle verify what has not happened yet. Each started input must be stopped before
 * it is destroyed, because its destructor checks that it holds no mixer.
 */
#include "media/base/audio_renderer_mixer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_mixer_input.h"
#include "media/base/audio_renderer_mixer_pool.h"

namespace media {
namespace {

// The default of 480 frames is 10 ms at 48000 Hz.
AudioParameters Params(int rate, int frames = 480) {
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, ChannelLayoutConfig::Stereo(),
                         rate, frames);
}

// Counts the calls it receives and plays nothing. Device information is posted rather than run at
// once, which leaves tests a window in which a query or switch is still pending.
class FakeSink : public AudioRendererSink {
 public:
  explicit FakeSink(OutputDeviceStatus status = OUTPUT_DEVICE_STATUS_OK, std::string id = "")
      : status_(status), id_(std::move(id)) {}
  void Initialize(const AudioParameters&, RenderCallback* callback) override { callback_ = callback; }
  void Start() override { ++starts; }
  void Stop() override { ++stops; }
  void Pause() override { ++pauses; }
  void Play() override { ++plays; }
  void Flush() override {}
  bool SetVolume(double) override { return true; }
  OutputDeviceInfo GetOutputDeviceInfo() override { return OutputDeviceInfo(); }
  void GetOutputDeviceInfoAsync(OutputDeviceInfoCB cb) override {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(cb), OutputDeviceInfo(id_, status_, Params(48000))));
  }
  bool IsOptimizedForHardwareParameters() override { return true; }
  bool CurrentThreadIsRenderingThread() override { return false; }
  int starts = 0, stops = 0, pauses = 0, plays = 0;
  RenderCallback* callback_ = nullptr;

 private:
  ~FakeSink() override = default;
  OutputDeviceStatus status_;
  std::string id_;
};

// Shares one mixer per device id and ignores owner token, parameters and latency, so inputs
// created with different tokens still meet in the same mixer.
class FakePool : public AudioRendererMixerPool {
 public:
  AudioRendererMixer* AcquireMixer(const base::UnguessableToken&, const AudioParameters&,
                                   AudioLatency::Type, const OutputDeviceInfo& info,
                                   scoped_refptr<AudioRendererSink> sink) override {
    auto& entry = mixers_[info.device_id()];
    // The sink is used just for a new mixer; when the device already has one, the sink passed in
    // is dropped on return.
    if (!entry.mixer)
      entry.mixer = std::make_unique<AudioRendererMixer>(Params(48000), std::move(sink));
    ++entry.users;
    return entry.mixer.get();
  }
  void ReleaseMixer(AudioRendererMixer* mixer) override {
    for (auto it = mixers_.begin(); it != mixers_.end(); ++it) {
      // The count falls once per release, and the mixer is destroyed with its last user. The
      // return is needed because erasing invalidates the iterator.
      if (it->second.mixer.get() == mixer && --it->second.users == 0) {
        mixers_.erase(it);
        return;
      }
    }
  }
  scoped_refptr<AudioRendererSink> AcquireSink(const base::UnguessableToken&,
                                               const std::string& device_id) override {
    ++sinks_acquired;
    return base::MakeRefCounted<FakeSink>(
        device_id == "broken" ? OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND : OUTPUT_DEVICE_STATUS_OK,
        device_id);
  }
  // Returns null once the last user has released the mixer, which is how tests observe a release.
  AudioRendererMixer* mixer(const std::string& id) {
    auto it = mixers_.find(id);
    return it == mixers_.end() ? nullptr : it->second.mixer.get();
  }
  int sinks_acquired = 0;

 private:
  struct Entry {
    std::unique_ptr<AudioRendererMixer> mixer;
    int users = 0;
  };
  std::map<std::string, Entry> mixers_;
};

// Renders a constant; can pause or stop its own input from inside its
// callbacks, as a stream that ends or fails does.
class ConstantRenderer : public AudioRendererSink::RenderCallback {
 public:
  enum class Action { kNone, kPause, kStop };

  explicit ConstantRenderer(float value) : value_(value) {}
  int Render(base::TimeDelta, base::TimeTicks, const AudioGlitchInfo&, AudioBus* dest) override {
    ++renders;
    // The samples are written even when fill_nothing makes Render report 0 frames, so a silent
    // result shows that the caller goes by the count and not by the buffer's contents.
    for (int ch = 0; ch < dest->channels(); ++ch)
      std::fill(dest->channel(ch), dest->channel(ch) + dest->frames(), value_);
    Act(on_render);
    return fill_nothing ? 0 : dest->frames();
  }
  void OnRenderError() override {
    ++errors;
    Act(on_error);
  }
  int renders = 0, errors = 0;
  Action on_render = Action::kNone, on_error = Action::kNone;
  bool fill_nothing = false;
  // The input that Act pauses or stops. StartedInput sets it to the renderer's own input, but a
  // test may point it at another one.
  AudioRendererMixerInput* input = nullptr;

 private:
  void Act(Action action) {
    if (action == Action::kPause && input)
      input->Pause();
    if (action == Action::kStop && input)
      input->Stop();
  }

  float value_;
};

class AudioRendererMixerTest : public testing::Test {
 protected:
  // Returns an input that holds a mixer but is not playing yet. The buffer is 10 ms long at either
  // rate: 480 frames at 48000 Hz, 441 at 44100 Hz.
  scoped_refptr<AudioRendererMixerInput> StartedInput(ConstantRenderer* renderer, int rate,
                                                      const std::string& device = "") {
    auto input = base::MakeRefCounted<AudioRendererMixerInput>(
        &pool_, base::UnguessableToken::Create(), device, AudioLatency::Type::kPlayback);
    input->Initialize(Params(rate, rate / 100), renderer);
    input->GetOutputDeviceInfoAsync(base::DoNothing());
    // Runs the posted device reply; without it Start would fail its check on device_info_.
    env_.RunUntilIdle();
    input->Start();
    renderer->input = input.get();
    return input;
  }

  // Declared before the pool so that the task environment exists first and is destroyed last.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakePool pool_;
};

TEST_F(AudioRendererMixerTest, SilenceWithoutInputsAndPauseAfterTheDelay) {
  auto sink = base::MakeRefCounted<FakeSink>();
  AudioRendererMixer mixer(Params(48000), sink);
  EXPECT_EQ(sink->starts, 1);
  auto bus = AudioBus::Create(2, 480);
  // A non-zero sample makes the silence check meaningful: Render has to overwrite it.
  bus->channel(0)[0] = 1;
  EXPECT_EQ(mixer.Render(base::Milliseconds(-5), base::TimeTicks::Now(), {}, bus.get()), 480);
  EXPECT_TRUE(bus->AreFramesZero());
  env_.FastForwardBy(base::Seconds(10));
  // Both renders come after the long wait without inputs, yet the sink must be paused just once.
  mixer.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  mixer.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  EXPECT_EQ(sink->pauses, 1);
  ConstantRenderer renderer(0.5f);
  auto input = StartedInput(&renderer, 48000);
  // The input's own mixer is the pool's; the standalone mixer takes one
  // directly to see Play come back.
  mixer.AddMixerInput(Params(48000), input.get());
  EXPECT_EQ(sink->plays, 1);
  mixer.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  EXPECT_EQ(renderer.renders, 1);
  // There is no fade here: Play was not called on this input, so fade_in_left_ is still 0 and the
  // first sample already has full level.
  EXPECT_EQ(bus->channel(0)[0], 0.5f);
  EXPECT_EQ(bus->channel(1)[479], 0.5f);
  mixer.RemoveMixerInput(Params(48000), input.get());
  mixer.Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  EXPECT_EQ(renderer.renders, 1);
  EXPECT_TRUE(bus->AreFramesZero());
  input->Stop();
}

TEST_F(AudioRendererMixerTest, InputsShareOneResamplingStagePerRateAndFadeIn) {
  ConstantRenderer a(0.5f), b(0.5f), c(0.5f);
  auto in_a = StartedInput(&a, 44100), in_b = StartedInput(&b, 44100), in_c = StartedInput(&c, 48000);
  AudioRendererMixer* mixer = pool_.mixer("");
  ASSERT_TRUE(mixer);
  in_a->Play();
  in_b->Play();
  in_c->Play();
  // The two 44100 Hz inputs share one converter, and the 48000 Hz input matches the mixer's output
  // rate and adds none.
  EXPECT_EQ(mixer->rate_converter_count_for_testing(), 1u);

  auto bus = AudioBus::Create(2, 480);
  // Twenty buffers of 10 ms are 200 ms, far beyond the fade. The sum is 3 * 0.5 = 1.5, and the
  // tolerance leaves room for resampling error.
  for (int i = 0; i < 20; ++i)
    mixer->Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  // Past the 5 ms fade-in every input contributes 0.5.
  EXPECT_NEAR(bus->channel(0)[400], 1.5f, 1e-3);

  in_a->Pause();
  in_b->Pause();
  // The converter goes away with its last input, not with the first one removed.
  EXPECT_EQ(mixer->rate_converter_count_for_testing(), 0u);

  // A Pause/Play pair restarts the linear fade: sample 0 silent.
  in_c->Pause();
  in_c->Play();
  mixer->Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  EXPECT_EQ(bus->channel(0)[0], 0.0f);
  // Only the 48000 Hz input is left, with a fade of 240 frames: sample 120 is scaled by 120/240 to
  // 0.25, and sample 300 lies past the ramp.
  EXPECT_NEAR(bus->channel(0)[120], 0.5f * 120 / 240, 1e-6);
  EXPECT_NEAR(bus->channel(0)[300], 0.5f, 1e-6);

  c.fill_nothing = true;
  mixer->Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  EXPECT_TRUE(bus->AreFramesZero());
  in_a->Stop();
  in_b->Stop();
  in_c->Stop();
}

// The stream may be the mixer's only input, so stopping releases the mixer.
// The long buffer makes the 44.1 kHz resampler pull twice in one Render.
TEST_F(AudioRendererMixerTest, StreamsMayPauseOrStopFromInsideTheirCallbacks) {
  using Action = ConstantRenderer::Action;
  // At 48000 Hz, 1200 frames are 25 ms, more than two of a stream's 10 ms buffers.
  auto bus = AudioBus::Create(2, 1200);
  auto render = [&](AudioRendererMixer* mixer) {
    mixer->Render(base::TimeDelta(), base::TimeTicks::Now(), {}, bus.get());
  };
  // 48000 Hz feeds the mixer directly and 44100 Hz goes through a converter, so each case covers
  // both paths.
  for (int rate : {48000, 44100}) {
    SCOPED_TRACE(rate);
    {
      // Paused inside Render: not called again, in this pass or later,
      // until played again.
      ConstantRenderer renderer(0.25f);
      auto input = StartedInput(&renderer, rate);
      AudioRendererMixer* mixer = pool_.mixer("");
      input->Play();
      renderer.on_render = Action::kPause;
      render(mixer);
      // Even if the converter asks for more input in the same pass, ProvideInput sees paused_ and
      // returns silence without calling the renderer.
      EXPECT_EQ(renderer.renders, 1);
      EXPECT_EQ(mixer->rate_converter_count_for_testing(), 0u);
      render(mixer);
      EXPECT_EQ(renderer.renders, 1);
      renderer.on_render = Action::kNone;
      input->Play();
      render(mixer);
      EXPECT_GT(renderer.renders, 1);
      input->Stop();
      // Stop ran outside a mixer callback, so the release is immediate and the loop need not run.
      EXPECT_FALSE(pool_.mixer(""));
    }
    {
      // Stopped inside Render: the mixer outlives the call and is released
      // on the owner's sequence.
      ConstantRenderer renderer(0.25f);
      auto input = StartedInput(&renderer, rate);
      AudioRendererMixer* mixer = pool_.mixer("");
      input->Play();
      renderer.on_render = Action::kStop;
      render(mixer);
      EXPECT_EQ(renderer.renders, 1);
      // The release is still only a posted task. This has to hold before the next line may use the
      // mixer pointer again.
      ASSERT_EQ(pool_.mixer(""), mixer);
      render(mixer);
      EXPECT_EQ(renderer.renders, 1);
      EXPECT_TRUE(bus->AreFramesZero());
      env_.RunUntilIdle();
      EXPECT_FALSE(pool_.mixer(""));
    }
    {
      // Stopped inside OnRenderError, alone and beside another stream that
      // stops too: each is told once.
      ConstantRenderer renderer(0.25f), other(0.25f);
      auto input = StartedInput(&renderer, rate);
      AudioRendererMixer* mixer = pool_.mixer("");
      input->Play();
      renderer.on_error = Action::kStop;
      // The call goes through the RenderCallback interface, the way a sink reports an error.
      static_cast<AudioRendererSink::RenderCallback*>(mixer)->OnRenderError();
      EXPECT_EQ(renderer.errors, 1);
      env_.RunUntilIdle();
      EXPECT_FALSE(pool_.mixer(""));

      // The renderer keeps its counters and its kStop action from the first half, so its next
      // error brings the count to 2.
      input = StartedInput(&renderer, rate);
      auto second = StartedInput(&other, rate);
      mixer = pool_.mixer("");
      other.on_error = Action::kStop;
      static_cast<AudioRendererSink::RenderCallback*>(mixer)->OnRenderError();
      // Both inputs removed their error callbacks while handling the first error, so the second
      // one reaches nobody. Neither was playing: errors are delivered from Start on, not from
      // Play.
      static_cast<AudioRendererSink::RenderCallback*>(mixer)->OnRenderError();
      EXPECT_EQ(renderer.errors, 2);
      EXPECT_EQ(other.errors, 1);
      env_.RunUntilIdle();
      EXPECT_FALSE(pool_.mixer(""));
    }
    {
      // Each stream's error callback stops the other: whichever is told
      // first stops the other before it is told.
      ConstantRenderer a(0.25f), b(0.25f);
      auto in_a = StartedInput(&a, rate);
      auto in_b = StartedInput(&b, rate);
      // The targets are crossed, so each renderer stops the other's input. The input stopped first
      // must be skipped although the error is already being delivered.
      a.input = in_b.get();
      b.input = in_a.get();
      a.on_error = b.on_error = Action::kStop;
      static_cast<AudioRendererSink::RenderCallback*>(pool_.mixer(""))->OnRenderError();
      EXPECT_EQ(a.errors + b.errors, 1);
      env_.RunUntilIdle();
      EXPECT_TRUE(pool_.mixer(""));  // The stream told first still runs.
      in_a->Stop();
      // One of the two inputs was already stopped by the error; stopping it again does nothing
      // because its mixer_ is null.
      in_b->Stop();
      EXPECT_FALSE(pool_.mixer(""));
    }
  }
}

TEST_F(AudioRendererMixerTest, DeviceInformationAndSwitching) {
  ConstantRenderer renderer(0.5f);
  auto input = StartedInput(&renderer, 48000);
  bool answered = false;
  input->GetOutputDeviceInfoAsync(
      base::BindOnce([](bool* a, OutputDeviceInfo info) { *a = true; }, &answered));
  EXPECT_FALSE(answered);  // Never synchronously.
  env_.RunUntilIdle();
  EXPECT_TRUE(answered);

  const int sinks = pool_.sinks_acquired;
  // The MAX value serves as "not answered yet", since none of the switches here is expected to
  // report it.
  OutputDeviceStatus status = OUTPUT_DEVICE_STATUS_MAX;
  input->SwitchOutputDevice("default", base::BindOnce([](OutputDeviceStatus* s, OutputDeviceStatus v) { *s = v; }, &status));
  // Checked without running the loop: a switch to what counts as the current device is answered
  // inside the call and acquires no sink.
  EXPECT_EQ(status, OUTPUT_DEVICE_STATUS_OK);
  EXPECT_EQ(pool_.sinks_acquired, sinks);

  input->SwitchOutputDevice("broken", base::BindOnce([](OutputDeviceStatus* s, OutputDeviceStatus v) { *s = v; }, &status));
  env_.RunUntilIdle();
  EXPECT_EQ(status, OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND);
  // A failed switch leaves the input on the mixer it had.
  EXPECT_TRUE(pool_.mixer(""));

  input->Play();
  input->SwitchOutputDevice("speakers", base::BindOnce([](OutputDeviceStatus* s, OutputDeviceStatus v) { *s = v; }, &status));
  env_.RunUntilIdle();
  EXPECT_EQ(status, OUTPUT_DEVICE_STATUS_OK);
  // The input was the old mixer's only user, so moving to the new device destroys that mixer.
  EXPECT_FALSE(pool_.mixer(""));
  ASSERT_TRUE(pool_.mixer("speakers"));
  input->Stop();

  // A second switch while device information is pending answers the first
  // with the internal error.
  ConstantRenderer r2(0.1f);
  auto fresh = base::MakeRefCounted<AudioRendererMixerInput>(
      &pool_, base::UnguessableToken::Create(), "", AudioLatency::Type::kPlayback);
  fresh->Initialize(Params(48000), &r2);
  // The loop is not run here, so the query stays pending and both switches below are stored
  // instead of started.
  fresh->GetOutputDeviceInfoAsync(base::DoNothing());
  OutputDeviceStatus first = OUTPUT_DEVICE_STATUS_MAX, second = OUTPUT_DEVICE_STATUS_MAX;
  fresh->SwitchOutputDevice("a", base::BindOnce([](OutputDeviceStatus* s, OutputDeviceStatus v) { *s = v; }, &first));
  fresh->SwitchOutputDevice("b", base::BindOnce([](OutputDeviceStatus* s, OutputDeviceStatus v) { *s = v; }, &second));
  EXPECT_EQ(first, OUTPUT_DEVICE_STATUS_ERROR_INTERNAL);
  env_.RunUntilIdle();
  // One run of the loop completes the query, then the stored switch that the query's reply starts.
  // This input was never started, so it needs no Stop.
  EXPECT_EQ(second, OUTPUT_DEVICE_STATUS_OK);
}

}  // namespace
}  // namespace media
