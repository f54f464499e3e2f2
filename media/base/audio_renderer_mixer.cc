/*
 * Fills the buses of one output sink from many inputs. The sink calls Render, which pulls from
 * aggregate_converter_; inputs at the output rate hang on it directly, others behind a converter
 * for their rate. mixer_lock_ guards this graph and is held while input callbacks run, so changes
 * requested inside a callback go to pending_ops_ and are applied by the thread that holds the
 * lock.
 */
#include "media/base/audio_renderer_mixer.h"

#include "base/check.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_mixer_input.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {
namespace {

// Idle time before the sink is paused, so short gaps between inputs do not stop and restart it.
constexpr base::TimeDelta kPauseDelay = base::Seconds(10);

}  // namespace

AudioRendererMixer::AudioRendererMixer(const AudioParameters& output_params,
                                       scoped_refptr<AudioRendererSink> sink)
    : output_params_(output_params),
      audio_sink_(std::move(sink)),
      aggregate_converter_(output_params, output_params, true),
      pause_delay_(kPauseDelay),
      last_play_time_(base::TimeTicks::Now()) {
  audio_sink_->Initialize(output_params, this);
  // Comes last because the sink may call Render once started. playing_ is already true, so adding
  // an input calls Play only after an idle pause.
  audio_sink_->Start();
}

AudioRendererMixer::~AudioRendererMixer() {
  // The sink holds a pointer to this object as its callback, so it is stopped before the members
  // go away.
  audio_sink_->Stop();
}

bool AudioRendererMixer::CurrentThreadIsInsideCallback() const {
  // Relaxed order is enough: a thread sees its own stores, and no other thread ever stores this
  // thread's id.
  return locked_callback_thread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void AudioRendererMixer::AddMixerInput(const AudioParameters& input_params,
                                       AudioConverter::InputCallback* input) {
  const PendingOp op{Op::kAddInput, input_params, input, nullptr};
  // Here this thread already holds mixer_lock_, which is not recursive, so taking it again would
  // deadlock. Holding it also protects the queue.
  if (CurrentThreadIsInsideCallback()) {
    pending_ops_.push_back(op);
    return;
  }
  base::AutoLock auto_lock(mixer_lock_);
  ApplyLocked(op);
}

void AudioRendererMixer::RemoveMixerInput(const AudioParameters& input_params,
                                          AudioConverter::InputCallback* input) {
  const PendingOp op{Op::kRemoveInput, input_params, input, nullptr};
  // An input removed during Render stays attached until the mix is done, so it must stay alive
  // until then.
  if (CurrentThreadIsInsideCallback()) {
    pending_ops_.push_back(op);
    return;
  }
  base::AutoLock auto_lock(mixer_lock_);
  ApplyLocked(op);
}

void AudioRendererMixer::AddErrorCallback(AudioRendererMixerInput* input) {
  // ApplyLocked reads only error_input for the error operations, hence the default parameters and
  // null input.
  const PendingOp op{Op::kAddError, AudioParameters(), nullptr, input};
  if (CurrentThreadIsInsideCallback()) {
    pending_ops_.push_back(op);
    return;
  }
  base::AutoLock auto_lock(mixer_lock_);
  ApplyLocked(op);
}

void AudioRendererMixer::RemoveErrorCallback(AudioRendererMixerInput* input) {
  const PendingOp op{Op::kRemoveError, AudioParameters(), nullptr, input};
  if (CurrentThreadIsInsideCallback()) {
    pending_ops_.push_back(op);
    return;
  }
  base::AutoLock auto_lock(mixer_lock_);
  ApplyLocked(op);
}

void AudioRendererMixer::ApplyLocked(const PendingOp& op) {
  switch (op.op) {
    case Op::kAddInput: {
      if (!playing_) {
        playing_ = true;
        // Restarts the idle clock. With the old time, removing this input before the next Render
        // could pause the sink at once.
        last_play_time_ = base::TimeTicks::Now();
        audio_sink_->Play();
      }
      const int rate = op.params.sample_rate();
      if (rate == output_params_.sample_rate()) {
        aggregate_converter_.AddInput(op.input);
        return;
      }
      // With 48000 Hz output, two inputs at 44100 Hz share one converter, and the aggregate sees a
      // single input.
      auto it = converters_.find(rate);
      if (it == converters_.end()) {
        auto converter = std::make_unique<LoopbackAudioConverter>(op.params, output_params_, true);
        aggregate_converter_.AddInput(converter.get());
        it = converters_.emplace(rate, std::move(converter)).first;
      }
      it->second->AddInput(op.input);
      return;
    }
    case Op::kRemoveInput: {
      const int rate = op.params.sample_rate();
      if (rate == output_params_.sample_rate()) {
        aggregate_converter_.RemoveInput(op.input);
        return;
      }
      auto it = converters_.find(rate);
      // Removing an input whose rate has no converter is a caller error and ends the process.
      CHECK(it != converters_.end());
      it->second->RemoveInput(op.input);
      if (it->second->empty()) {
        // Detach before erasing, since erase destroys the converter the aggregate points to.
        // Dropping empty converters also lets the aggregate become empty, which the idle pause
        // depends on.
        aggregate_converter_.RemoveInput(it->second.get());
        converters_.erase(it);
      }
      return;
    }
    case Op::kAddError:
      error_callbacks_.insert(op.error_input);
      return;
    case Op::kRemoveError:
      error_callbacks_.erase(op.error_input);
      return;
  }
}

// Keeps the order of the requests, so an input that removes and then adds itself ends up attached.
void AudioRendererMixer::ApplyPendingLocked() {
  // Applying can run no callbacks, so nothing new is queued meanwhile.
  for (const PendingOp& op : pending_ops_)
    ApplyLocked(op);
  pending_ops_.clear();
}

bool AudioRendererMixer::CurrentThreadIsRenderingThread() {
  return audio_sink_->CurrentThreadIsRenderingThread();
}

int AudioRendererMixer::Render(base::TimeDelta delay,
                               base::TimeTicks delay_timestamp,
                               const AudioGlitchInfo& glitch_info,
                               AudioBus* audio_bus) {
  TRACE_EVENT0("audio", "AudioRendererMixer::Render");
  base::AutoLock auto_lock(mixer_lock_);
  // Stored only once the lock is held, so a thread that finds its own id here knows it owns the
  // lock.
  locked_callback_thread_.store(std::this_thread::get_id(), std::memory_order_relaxed);

  const base::TimeTicks now = base::TimeTicks::Now();
  if (!aggregate_converter_.empty()) {
    last_play_time_ = now;
  } else if (now - last_play_time_ >= pause_delay_ && playing_) {
    audio_sink_->Pause();
    playing_ = false;
  }

  // A negative delay would turn into a huge unsigned frame count below. For scale, 20 ms at 48000
  // Hz is 960 frames.
  if (delay.is_negative())
    delay = base::TimeDelta();
  const uint32_t frames_delayed = static_cast<uint32_t>(
      AudioTimestampHelper::TimeToFrames(delay, output_params_.sample_rate()));
  aggregate_converter_.ConvertWithInfo(frames_delayed, glitch_info, audio_bus);

  locked_callback_thread_.store(std::thread::id(), std::memory_order_relaxed);
  // Waits until the conversion is over, so the input lists do not change while they are being
  // walked. The lock is still held.
  ApplyPendingLocked();
  return audio_bus->frames();
}

void AudioRendererMixer::OnRenderError() {
  base::AutoLock auto_lock(mixer_lock_);
  locked_callback_thread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  // An input stopped by an earlier one's callback is not told.
  const std::vector<AudioRendererMixerInput*> inputs(error_callbacks_.begin(),
                                                     error_callbacks_.end());
  for (AudioRendererMixerInput* input : inputs) {
    // Applies what the previous input's callback queued, so the lookup below sees its removals.
    // Looping over a copy keeps the iteration valid while the set changes.
    ApplyPendingLocked();
    if (error_callbacks_.count(input))
      input->OnRenderError();
  }
  locked_callback_thread_.store(std::thread::id(), std::memory_order_relaxed);
  // Picks up what the last input queued, which the loop no longer reaches.
  ApplyPendingLocked();
}

}  // namespace media
