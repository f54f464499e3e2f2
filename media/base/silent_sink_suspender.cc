/*
 * Watches rendered buffers for silence and moves rendering between a real sink and a fake worker.
 * Render is called by whichever of the two is driving, decides under transition_lock_ that a
 * switch is due and posts TransitionSinks to the control thread, the one that constructed the
 * object. Audio rendered while the switch back is outstanding waits in buffers_after_silence_ and
 * is handed to the real sink before anything new is rendered.
 */
#include "media/base/silent_sink_suspender.h"

#include <algorithm>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "media/base/audio_bus.h"

namespace media {

SilentSinkSuspender::SilentSinkSuspender(
    AudioRendererSink::RenderCallback* callback,
    base::TimeDelta silence_timeout,
    const AudioParameters& params,
    scoped_refptr<AudioRendererSink> sink,
    const scoped_refptr<base::SingleThreadTaskRunner>& worker)
    : callback_(callback),
      params_(params),
      sink_(std::move(sink)),
      task_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()),
      silence_timeout_(silence_timeout),
      fake_sink_(worker, params_),
      sink_transition_callback_(base::BindRepeating(&SilentSinkSuspender::TransitionSinks,
                                                    base::Unretained(this))) {
  CHECK(params_.IsValid());
  CHECK(sink_);
  CHECK(callback_);
}

SilentSinkSuspender::~SilentSinkSuspender() {
  fake_sink_.Stop();
}

size_t SilentSinkSuspender::MaxCarryOverBuses() const {
  // At 48000 Hz with 480-frame buffers the span is 48000 frames, so 100 buses; the product is
  // taken in 64 bits because 1000000 * 48000 overflows 32.
  const int64_t frames = kMaxCarryOver.InMicroseconds() * params_.sample_rate() / 1000000;
  return static_cast<size_t>(std::max<int64_t>(2, frames / params_.frames_per_buffer()));
}

int SilentSinkSuspender::Render(base::TimeDelta delay,
                                base::TimeTicks delay_timestamp,
                                const AudioGlitchInfo& glitch_info,
                                AudioBus* dest) {
  base::AutoLock al(transition_lock_);

  // A late call from the real sink gets zeros without reaching callback_, so the two drivers do
  // not both consume source audio.
  if (dest && is_using_fake_sink_) {
    dest->Zero();
    return dest->frames();
  }
  if (dest && !buffers_after_silence_.empty()) {
    buffers_after_silence_.front()->CopyTo(dest);
    buffers_after_silence_.pop_front();
    return dest->frames();
  }

  if (!dest) {
    // The timestamp was frozen at the switch, so it is moved on by the time since: three seconds
    // later it reads three seconds more.
    delay_timestamp += base::TimeTicks::Now() - fake_sink_transition_time_;
    // While silence lasts, one bus is overwritten tick after tick. Once a switch back is pending,
    // a tick gets a bus of its own, so that audible audio is not overwritten below the cap.
    if (buffers_after_silence_.empty() || is_transition_pending_) {
      if (buffers_after_silence_.size() >= MaxCarryOverBuses()) {
        // The control thread is late switching back: keep memory bounded,
        // giving up the oldest audio and reusing its bus.
        auto oldest = std::move(buffers_after_silence_.front());
        buffers_after_silence_.pop_front();
        buffers_after_silence_.push_back(std::move(oldest));
      } else {
        buffers_after_silence_.push_back(AudioBus::Create(params_));
      }
    }
    dest = buffers_after_silence_.back().get();
  }

  callback_->Render(delay, delay_timestamp, glitch_info, dest);

  if (!dest->AreFramesZero() || !detect_silence_) {
    first_silence_time_ = base::TimeTicks();
    if (is_using_fake_sink_) {
      is_transition_pending_ = true;
      task_runner_->PostTask(FROM_HERE,
                             base::BindOnce(sink_transition_callback_.callback(), false));
    }
  } else if (!is_using_fake_sink_) {
    const base::TimeTicks now = base::TimeTicks::Now();
    if (first_silence_time_.is_null())
      first_silence_time_ = now;
    if (now - first_silence_time_ > silence_timeout_) {
      is_transition_pending_ = true;
      latest_output_delay_ = delay;
      latest_output_delay_timestamp_ = delay_timestamp;
      fake_sink_transition_time_ = now;
      task_runner_->PostTask(FROM_HERE, base::BindOnce(sink_transition_callback_.callback(), true));
    }
  }
  return dest->frames();
}

void SilentSinkSuspender::OnRenderError() {
  callback_->OnRenderError();
}

void SilentSinkSuspender::OnPaused() {
  CHECK(task_runner_->BelongsToCurrentThread());
  // The worker's tick takes transition_lock_ in Render, so the worker is stopped before the lock
  // is taken.
  fake_sink_.Stop();
  base::AutoLock al(transition_lock_);
  first_silence_time_ = base::TimeTicks();
  if (is_using_fake_sink_ || is_transition_pending_) {
    is_using_fake_sink_ = false;
    is_transition_pending_ = false;
    // Reset cancels switches already posted. Play is not called, since the owner has just paused
    // the real sink.
    sink_transition_callback_.Reset(
        base::BindRepeating(&SilentSinkSuspender::TransitionSinks, base::Unretained(this)));
  }
}

void SilentSinkSuspender::SetDetectSilence(bool detect_silence) {
  CHECK(task_runner_->BelongsToCurrentThread());
  bool switch_back = false;
  {
    base::AutoLock al(transition_lock_);
    detect_silence_ = detect_silence;
    switch_back = !detect_silence && is_using_fake_sink_;
    // Drops a posted switch in either direction; if the audio still calls for one, the next Render
    // posts it again.
    if (is_transition_pending_) {
      is_transition_pending_ = false;
      sink_transition_callback_.Reset(
          base::BindRepeating(&SilentSinkSuspender::TransitionSinks, base::Unretained(this)));
    }
  }
  // Outside the lock, which TransitionSinks takes itself and which is not recursive.
  if (switch_back)
    TransitionSinks(false);
}

void SilentSinkSuspender::TransitionSinks(bool use_fake_sink) {
  CHECK(task_runner_->BelongsToCurrentThread());
  {
    base::AutoLock al(transition_lock_);
    if (use_fake_sink == is_using_fake_sink_)
      return;
  }
  if (use_fake_sink) {
    sink_->Pause();
    base::TimeDelta delay;
    base::TimeTicks delay_timestamp;
    {
      base::AutoLock al(transition_lock_);
      // Set before the worker starts, so that its first tick finds the fake sink in charge.
      is_using_fake_sink_ = true;
      is_transition_pending_ = false;
      delay = latest_output_delay_;
      delay_timestamp = latest_output_delay_timestamp_;
    }
    fake_sink_.Start(base::BindRepeating(
        [](SilentSinkSuspender* suspender, base::TimeDelta frozen_delay,
           base::TimeTicks frozen_delay_timestamp, base::TimeTicks, base::TimeTicks) {
          suspender->Render(frozen_delay, frozen_delay_timestamp, {}, nullptr);
        },
        base::Unretained(this), delay, delay_timestamp));
  } else {
    fake_sink_.Stop();
    {
      base::AutoLock al(transition_lock_);
      // Cleared before Play, or the first real render could be answered with zeros.
      is_using_fake_sink_ = false;
      is_transition_pending_ = false;
    }
    sink_->Play();
  }
}

}  // namespace media
