/*
 * Plays timestamped audio at the times a consumer asks for, although producer and consumer may run
 * on different clocks. Push queues buffers with their target playout times; Pull compares the
 * requested time with the stream's position and sets a resampling ratio between 0.9 and 1.1 to
 * close the gap. The resampler then fetches queued frames through ResamplerCallback. position_ is
 * the read offset in the front buffer, so it is reset whenever that buffer is dropped, and
 * running_ tells whether playback is under way or waiting for enough data.
 */
#include "media/base/audio_shifter.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/numerics/safe_conversions.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/multi_channel_resampler.h"

namespace media {
namespace {

constexpr size_t kMaxMeasurements = 1000;
constexpr int kResamplerRequestFrames = 96;
// The resampler delays its output by half a kernel.
constexpr int kResamplerDelayFrames = 16;

}  // namespace

AudioShifter::ClockSmoother::ClockSmoother(base::TimeDelta clock_accuracy)
    : clock_accuracy_(clock_accuracy), inaccuracy_delta_(clock_accuracy * 10) {
  // The seed entry is ten accuracies long with no error, which damps early rates. With 1 ms
  // accuracy, a first step of 10.1 ms instead of 10 ms gives 0.1 / 20.1, about 0.005, rather than
  // 0.01.
  measurements_.emplace_back(base::TimeDelta(), inaccuracy_delta_);
}

AudioShifter::ClockSmoother::~ClockSmoother() = default;

base::TimeTicks AudioShifter::ClockSmoother::Smooth(base::TimeTicks t, base::TimeDelta delta) {
  if (!previous_.is_null()) {
    const base::TimeDelta actual_delta = t - previous_;
    const base::TimeDelta new_fraction_off = actual_delta - delta;
    inaccuracy_sum_ += new_fraction_off;
    inaccuracy_delta_ += actual_delta;
    measurements_.emplace_back(new_fraction_off, actual_delta);
    // The sums cover exactly the entries in the deque, so the oldest entry is subtracted before it
    // is dropped.
    if (measurements_.size() > kMaxMeasurements) {
      inaccuracy_sum_ -= measurements_.front().first;
      inaccuracy_delta_ -= measurements_.front().second;
      measurements_.pop_front();
    }
    const base::TimeTicks expected =
        previous_ + base::Microseconds(base::saturated_cast<int64_t>(
                        delta.InMicroseconds() * (1.0 + Rate())));
    const base::TimeDelta diff = t - expected;
    if (diff < clock_accuracy_ && diff > -clock_accuracy_)
      t += base::Microseconds(diff.InMicroseconds() / 1000);
  }
  previous_ = t;
  return t;
}

// The relative clock error over the window: 0.001 means that timestamps advance 0.1% faster than
// the frame counts say.
double AudioShifter::ClockSmoother::Rate() const {
  return inaccuracy_delta_.is_zero()
             ? 0.0
             : static_cast<double>(inaccuracy_sum_.InMicroseconds()) /
                   static_cast<double>(inaccuracy_delta_.InMicroseconds());
}

AudioShifter::AudioQueueEntry::AudioQueueEntry(base::TimeTicks target_playout_time_,
                                               std::unique_ptr<AudioBus> audio_)
    : target_playout_time(target_playout_time_), audio(std::move(audio_)) {}
AudioShifter::AudioQueueEntry::AudioQueueEntry(AudioQueueEntry&& other) = default;
AudioShifter::AudioQueueEntry& AudioShifter::AudioQueueEntry::operator=(AudioQueueEntry&& other) =
    default;
AudioShifter::AudioQueueEntry::~AudioQueueEntry() = default;

// The resampler is owned by this object and calls back from inside Resample, so the unretained
// pointer stays valid. The rate must be positive because FramesToTime divides by it.
AudioShifter::AudioShifter(base::TimeDelta max_buffer_size,
                           base::TimeDelta clock_accuracy,
                           base::TimeDelta adjustment_time,
                           int rate,
                           int channels)
    : max_queue_(max_buffer_size),
      clock_accuracy_(clock_accuracy),
      adjustment_time_(adjustment_time),
      rate_(rate),
      channels_(channels),
      input_clock_smoother_(clock_accuracy),
      output_clock_smoother_(clock_accuracy),
      resampler_(std::make_unique<MultiChannelResampler>(
          channels, 1.0, kResamplerRequestFrames,
          base::BindRepeating(&AudioShifter::ResamplerCallback, base::Unretained(this)))) {
  CHECK_GT(rate, 0);
}

AudioShifter::~AudioShifter() = default;

// Takes a double because Pull passes half buffers and offsets that can be negative.
base::TimeDelta AudioShifter::FramesToTime(double frames) const {
  return base::Microseconds(base::saturated_cast<int64_t>(frames / rate_ * 1000000.0));
}

void AudioShifter::Push(std::unique_ptr<AudioBus> input, base::TimeTicks playout_time) {
  TRACE_EVENT1("audio", "AudioShifter::Push", "time (ms)",
               (playout_time - base::TimeTicks()).InMillisecondsF());
  CHECK_EQ(input->channels(), channels_);
  if (!queue_.empty()) {
    // The expected step between two timestamps is the length of the previous buffer, so there is
    // nothing to compare with when the queue is empty.
    playout_time = input_clock_smoother_.Smooth(
        playout_time, FramesToTime(queue_.back().audio->frames()));
  }
  queue_.emplace_back(playout_time, std::move(input));
  // The limit applies to the distance between the first and last start times; the oldest audio is
  // dropped first.
  while (!queue_.empty() &&
         queue_.back().target_playout_time - queue_.front().target_playout_time > max_queue_) {
    queue_.pop_front();
    position_ = 0;
  }
}

void AudioShifter::Pull(AudioBus* output, base::TimeTicks playout_time) {
  TRACE_EVENT1("audio", "AudioShifter::Pull", "time (ms)",
               (playout_time - base::TimeTicks()).InMillisecondsF());
  CHECK_EQ(output->channels(), channels_);
  // Audio leaves the resampler late by this much, so the stream is aimed at a correspondingly
  // later time.
  playout_time += FramesToTime(kResamplerDelayFrames);
  playout_time =
      output_clock_smoother_.Smooth(playout_time, FramesToTime(previous_requested_samples_));
  previous_requested_samples_ = output->frames();
  const base::TimeDelta output_duration = FramesToTime(output->frames());

  base::TimeTicks stream_time;
  base::TimeTicks buffer_end_time;
  if (queue_.empty()) {
    stream_time = end_of_last_consumed_audiobus_;
    buffer_end_time = end_of_last_consumed_audiobus_;
  } else {
    stream_time = queue_.front().target_playout_time;
    buffer_end_time = queue_.back().target_playout_time;
  }
  // Frames already inside the resampler have left the queue but were not heard yet, so they are
  // subtracted from the read position.
  stream_time += FramesToTime(static_cast<double>(position_) - resampler_->BufferedFrames());

  // Playback starts once enough is queued. With 10 ms outputs and 1 ms accuracy, the last buffer
  // must begin at least 21 ms after the read position.
  if (!running_ && buffer_end_time - stream_time <
                       FramesToTime(2.0 * output->frames()) + clock_accuracy_) {
    Zero(output);
    return;
  }
  // The earliest audio lies too far in the future, so silence is played until its time comes.
  if (playout_time < stream_time - FramesToTime(output->frames() / 2.0) -
                         (running_ ? clock_accuracy_ : base::TimeDelta())) {
    Zero(output);
    return;
  }

  if (buffer_end_time < playout_time) {
    // The last queued buffer starts before the requested time, so the stream is shifted by a fixed
    // bias. With playout at 100 ms, stream at 60 ms, 1 ms accuracy and 10 ms output, the bias is
    // 51 ms. The stream then counts as 11 ms early, which slows consumption and builds up a
    // reserve.
    if (bias_.is_zero())
      bias_ = (playout_time - stream_time) + clock_accuracy_ + output_duration;
    stream_time += bias_;
  } else {
    bias_ = base::TimeDelta();
    // Audio that is too late is skipped a whole buffer at a time. The flush discards resampler
    // frames from before the jump, so the position is then exactly the front buffer's start.
    while (!queue_.empty() && playout_time - stream_time > clock_accuracy_) {
      queue_.pop_front();
      position_ = 0;
      resampler_->Flush();
      if (queue_.empty()) {
        Zero(output);
        return;
      }
      stream_time = queue_.front().target_playout_time;
    }
  }

  running_ = true;
  const double steady_ratio =
      (1.0 + output_clock_smoother_.Rate()) / (1.0 + input_clock_smoother_.Rate());
  const double time_difference = (playout_time - stream_time).InMicrosecondsF();
  const double adjustment_time = adjustment_time_.InMicrosecondsF();
  // The slow ratio closes the gap over adjustment_time_, the fast one within this output buffer.
  // For a stream 1 ms behind, a steady ratio of 1, 1 s of adjustment and 10 ms of output, they are
  // 1.001 and 1.1.
  const double slow_ratio =
      std::clamp(steady_ratio + time_difference / adjustment_time, 0.9, 1.1);
  const double fast_ratio =
      std::clamp(steady_ratio + time_difference / output_duration.InMicrosecondsF(), 0.9, 1.1);
  const double old_ratio = current_ratio_;
  if ((current_ratio_ <= slow_ratio && current_ratio_ >= fast_ratio) ||
      (current_ratio_ >= slow_ratio && current_ratio_ <= fast_ratio)) {
    // Inside the band between gentle and immediate correction: keep it.
  } else if ((steady_ratio > slow_ratio) == (steady_ratio <= current_ratio_)) {
    // The current ratio does not correct in the needed direction, so the gentle correction is
    // chosen.
    current_ratio_ = slow_ratio;
  } else {
    // The direction is right but the strength is outside the band, so the nearer edge is taken.
    current_ratio_ = std::fabs(current_ratio_ - slow_ratio) < std::fabs(current_ratio_ - fast_ratio)
                         ? slow_ratio
                         : fast_ratio;
  }
  if (current_ratio_ != old_ratio)
    resampler_->SetRatio(current_ratio_);
  resampler_->Resample(output->frames(), output);
}

void AudioShifter::ResamplerCallback(int frame_delay, AudioBus* destination) {
  int pos = 0;
  while (pos < destination->frames() && !queue_.empty()) {
    AudioBus* front = queue_.front().audio.get();
    const size_t to_copy =
        std::min(static_cast<size_t>(front->frames()) - position_,
                 static_cast<size_t>(destination->frames() - pos));
    // A queued buffer without frames would fail here; the loop could not advance past it.
    CHECK_GT(to_copy, 0UL);
    front->CopyPartialFramesTo(static_cast<int>(position_), static_cast<int>(to_copy), pos,
                               destination);
    pos += static_cast<int>(to_copy);
    position_ += to_copy;
    if (position_ >= static_cast<size_t>(front->frames())) {
      // Recorded before the pop because Pull uses it as the stream position when the queue is
      // empty.
      end_of_last_consumed_audiobus_ =
          queue_.front().target_playout_time + FramesToTime(front->frames());
      position_ -= static_cast<size_t>(front->frames());
      queue_.pop_front();
    }
  }
  // The queue ran dry. Clearing running_ makes the next Pull wait for a full reserve again instead
  // of playing fragments.
  if (pos < destination->frames()) {
    running_ = false;
    position_ = 0;
    bias_ = base::TimeDelta();
    destination->ZeroFramesPartial(pos, destination->frames() - pos);
  }
}

void AudioShifter::Zero(AudioBus* output) {
  output->Zero();
  running_ = false;
  bias_ = base::TimeDelta();
}

}  // namespace media
