/*
 * Lets one stream play through a mixer that it may share with others. A device query or switch
 * must have filled device_info_ before Start, which hands the held sink to the pool in exchange
 * for a mixer. Play and Pause add and remove this object as an input of that mixer, and Stop gives
 * the mixer back. While the input is added, the mixer pulls audio through ProvideInput, which
 * calls the stream's Render. A switch requested during a device query, or a query made during a
 * switch, is stored and run when the other ends.
 */
#include "media/base/audio_renderer_mixer_input.h"

#include <algorithm>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_mixer.h"
#include "media/base/audio_renderer_mixer_pool.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {
namespace {

constexpr base::TimeDelta kFadeInDuration = base::Milliseconds(5);

bool IsDefaultDeviceId(const std::string& id) {
  return id.empty() || id == "default";
}

}  // namespace

AudioRendererMixerInput::AudioRendererMixerInput(AudioRendererMixerPool* mixer_pool,
                                                 const base::UnguessableToken& owner_token,
                                                 const std::string& device_id,
                                                 AudioLatency::Type latency)
    : mixer_pool_(mixer_pool),
      owner_token_(owner_token),
      device_id_(device_id),
      latency_(latency) {
  CHECK(mixer_pool_);
}

AudioRendererMixerInput::~AudioRendererMixerInput() {
  // The owner must call Stop before dropping the last reference. A sink still held here was never
  // handed to a mixer, so it is stopped directly.
  CHECK(!mixer_);
  if (sink_)
    sink_->Stop();
}

void AudioRendererMixerInput::Initialize(const AudioParameters& params, RenderCallback* callback) {
  CHECK(callback);
  params_ = params;
  callback_ = callback;
  // At 48000 Hz, 5 ms gives 240 frames.
  fade_in_frames_ = static_cast<int>(
      AudioTimestampHelper::TimeToFrames(kFadeInDuration, params.sample_rate()));
}

void AudioRendererMixerInput::Start() {
  CHECK(device_info_);
  CHECK(!mixer_);
  owner_task_runner_ = base::SequencedTaskRunner::GetCurrentDefault();
  // This leaves sink_ null; until Stop, a non-null mixer_ tells GetOutputDeviceInfoAsync that
  // device_info_ is still current.
  mixer_ = mixer_pool_->AcquireMixer(owner_token_, params_, latency_, *device_info_,
                                     std::move(sink_));
  mixer_->AddErrorCallback(this);
}

void AudioRendererMixerInput::Stop() {
  // Must come first, since Pause needs mixer_ to remove this input and does nothing once it is
  // null.
  Pause();
  if (mixer_) {
    mixer_->RemoveErrorCallback(this);
    // The pool may destroy the mixer, which must not happen while it runs
    // this call.
    if (mixer_->CurrentThreadIsInsideCallback()) {
      // The bound reference keeps this object alive until the task runs. The mixer pointer is
      // bound as an argument because mixer_ is cleared below.
      owner_task_runner_->PostTask(FROM_HERE, base::BindOnce(&AudioRendererMixerInput::ReleaseMixer,
                                                             base::WrapRefCounted(this), mixer_));
    } else {
      ReleaseMixer(mixer_);
    }
    mixer_ = nullptr;
  }
}

void AudioRendererMixerInput::ReleaseMixer(AudioRendererMixer* mixer) {
  mixer_pool_->ReleaseMixer(mixer);
}

void AudioRendererMixerInput::Play() {
  if (playing_ || !mixer_)
    return;
  // The fade and pause state are set before AddMixerInput because the mixer may call ProvideInput
  // as soon as the input is added.
  fade_in_left_ = fade_in_frames_;
  paused_ = false;
  mixer_->AddMixerInput(params_, this);
  playing_ = true;
}

void AudioRendererMixerInput::Pause() {
  if (!playing_ || !mixer_)
    return;
  mixer_->RemoveMixerInput(params_, this);
  playing_ = false;
  paused_ = true;
}

void AudioRendererMixerInput::Flush() {}

bool AudioRendererMixerInput::SetVolume(double volume) {
  // ProvideInput reads volume_ under the same lock and returns it; the samples themselves are not
  // scaled by it.
  base::AutoLock auto_lock(volume_lock_);
  volume_ = volume;
  return true;
}

OutputDeviceInfo AudioRendererMixerInput::GetOutputDeviceInfo() {
  return OutputDeviceInfo();
}

void AudioRendererMixerInput::GetOutputDeviceInfoAsync(OutputDeviceInfoCB info_cb) {
  // A known answer is posted, so the callback does not run inside this call. After Stop neither
  // sink_ nor mixer_ is left, so a new sink is acquired and asked.
  if (device_info_ && (sink_ || mixer_)) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(info_cb), *device_info_));
    return;
  }
  if (switch_in_progress_) {
    pending_device_info_cb_ = std::move(info_cb);
    return;
  }
  device_info_pending_ = true;
  device_info_.reset();
  sink_ = mixer_pool_->AcquireSink(owner_token_, device_id_);
  sink_->GetOutputDeviceInfoAsync(base::BindOnce(&AudioRendererMixerInput::OnDeviceInfoReceived,
                                                 base::WrapRefCounted(this), std::move(info_cb)));
}

void AudioRendererMixerInput::OnDeviceInfoReceived(OutputDeviceInfoCB info_cb,
                                                   OutputDeviceInfo device_info) {
  device_info_pending_ = false;
  device_info_ = device_info;
  std::move(info_cb).Run(*device_info_);
  // A switch requested during the query starts now, after the query's own callback has run.
  if (pending_switch_cb_) {
    SwitchOutputDevice(std::move(pending_switch_device_id_), std::move(pending_switch_cb_));
  }
}

bool AudioRendererMixerInput::IsOptimizedForHardwareParameters() {
  return true;
}

bool AudioRendererMixerInput::CurrentThreadIsRenderingThread() {
  CHECK(mixer_);
  return mixer_->CurrentThreadIsRenderingThread();
}

void AudioRendererMixerInput::SwitchOutputDevice(const std::string& device_id,
                                                 OutputDeviceStatusCB callback) {
  if (device_info_pending_) {
    // Just the latest request survives the wait; the one it replaces is answered with an error.
    if (pending_switch_cb_)
      std::move(pending_switch_cb_).Run(OUTPUT_DEVICE_STATUS_ERROR_INTERNAL);
    pending_switch_device_id_ = device_id;
    pending_switch_cb_ = std::move(callback);
    return;
  }
  if (device_id == device_id_ || (IsDefaultDeviceId(device_id) && IsDefaultDeviceId(device_id_))) {
    std::move(callback).Run(OUTPUT_DEVICE_STATUS_OK);
    return;
  }
  switch_in_progress_ = true;
  scoped_refptr<AudioRendererSink> new_sink = mixer_pool_->AcquireSink(owner_token_, device_id);
  // The callback takes over new_sink and keeps the sink alive until it answers, so the call is
  // made through a raw pointer.
  AudioRendererSink* sink = new_sink.get();
  sink->GetOutputDeviceInfoAsync(base::BindOnce(&AudioRendererMixerInput::OnDeviceSwitchReady,
                                                base::WrapRefCounted(this), std::move(callback),
                                                std::move(new_sink)));
}

void AudioRendererMixerInput::OnDeviceSwitchReady(OutputDeviceStatusCB switch_cb,
                                                  scoped_refptr<AudioRendererSink> sink,
                                                  OutputDeviceInfo device_info) {
  switch_in_progress_ = false;
  if (device_info.device_status() != OUTPUT_DEVICE_STATUS_OK) {
    sink->Stop();
    std::move(switch_cb).Run(device_info.device_status());
    if (pending_device_info_cb_)
      GetOutputDeviceInfoAsync(std::move(pending_device_info_cb_));
    return;
  }
  // Stop clears both, so they are read first to restore the same state on the new device.
  const bool has_mixer = !!mixer_;
  const bool is_playing = playing_;
  if (sink_)
    sink_->Stop();
  sink_ = std::move(sink);
  device_info_ = device_info;
  device_id_ = device_info.device_id();
  // Stop leaves sink_ alone, so Start below passes the new sink to the pool. Without a mixer, the
  // sink stays here for a later Start.
  Stop();
  if (has_mixer) {
    Start();
    if (is_playing)
      Play();
  }
  std::move(switch_cb).Run(device_info.device_status());
  if (pending_device_info_cb_)
    GetOutputDeviceInfoAsync(std::move(pending_device_info_cb_));
}

void AudioRendererMixerInput::OnRenderError() {
  if (callback_)
    callback_->OnRenderError();
}

double AudioRendererMixerInput::ProvideInput(AudioBus* audio_bus,
                                             uint32_t frames_delayed,
                                             const AudioGlitchInfo& glitch_info) {
  TRACE_EVENT0("audio", "AudioRendererMixerInput::ProvideInput");
  if (paused_) {
    audio_bus->Zero();
    return 0;
  }
  const base::TimeDelta delay =
      AudioTimestampHelper::FramesToTime(frames_delayed, params_.sample_rate());
  int frames_filled =
      callback_->Render(delay, base::TimeTicks::Now(), glitch_info, audio_bus);
  // With a 480-frame bus and 300 frames rendered, frames 300 to 479 are silenced; a negative count
  // is treated as 0.
  frames_filled = std::clamp(frames_filled, 0, audio_bus->frames());
  if (frames_filled < audio_bus->frames())
    audio_bus->ZeroFramesPartial(frames_filled, audio_bus->frames() - frames_filled);

  // The ramp carries across buffers: with 240 fade frames and a 96-frame bus, the first call
  // scales by 0/240 to 95/240 and leaves 144, so the next one starts at 96/240.
  if (fade_in_left_ > 0) {
    const int n = std::min(fade_in_left_, audio_bus->frames());
    const float total = static_cast<float>(fade_in_frames_);
    for (int ch = 0; ch < audio_bus->channels(); ++ch) {
      float* data = audio_bus->channel(ch);
      for (int i = 0; i < n; ++i)
        data[i] *= static_cast<float>(fade_in_frames_ - fade_in_left_ + i) / total;
    }
    fade_in_left_ -= n;
  }

  base::AutoLock auto_lock(volume_lock_);
  return frames_filled > 0 ? volume_ : 0;
}

}  // namespace media
