/*
 * Cuts pushed audio into buses of one size and delivers them synchronously from Push and Flush.
 * Reset must come before the first Push, which checks for a positive size. An incomplete bus waits
 * in audio_queue_ with queued_frames_ as its fill level.
 */
#include "media/base/audio_push_fifo.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"

namespace media {

AudioPushFifo::AudioPushFifo(OutputCallback callback) : callback_(std::move(callback)) {}

AudioPushFifo::~AudioPushFifo() = default;

void AudioPushFifo::Reset(int frames_per_buffer) {
  CHECK_GT(frames_per_buffer, 0);
  audio_queue_.reset();
  queued_frames_ = 0;
  frames_per_buffer_ = frames_per_buffer;
}

void AudioPushFifo::Push(const AudioBus& input_bus) {
  TRACE_EVENT0("disabled-by-default-audio", "AudioPushFifo::Push");
  CHECK_GT(frames_per_buffer_, 0);

  // An exact fit goes out without a copy, but only with nothing queued, or it would overtake older
  // frames.
  if (queued_frames_ == 0 && input_bus.frames() == frames_per_buffer_) {
    callback_.Run(input_bus, 0);
    return;
  }
  if (!audio_queue_ || audio_queue_->channels() != input_bus.channels()) {
    const int frames = frames_per_buffer_;
    audio_queue_ = AudioBus::Create(input_bus.channels(), frames);
    queued_frames_ = 0;
  }

  // With size 100, 30 frames queued and a push of 180, buses go out with delays -30 and 70, and 10
  // frames stay queued.
  int frame_delay = -queued_frames_;
  int input_offset = 0;
  do {
    const int frames_to_enqueue =
        std::min(frames_per_buffer_ - queued_frames_, input_bus.frames() - input_offset);
    if (frames_to_enqueue > 0) {
      input_bus.CopyPartialFramesTo(input_offset, frames_to_enqueue, queued_frames_,
                                    audio_queue_.get());
      queued_frames_ += frames_to_enqueue;
      input_offset += frames_to_enqueue;
    }
    if (queued_frames_ == frames_per_buffer_) {
      callback_.Run(*audio_queue_, frame_delay);
      queued_frames_ = 0;
      frame_delay += frames_per_buffer_;
    }
  } while (input_offset < input_bus.frames());
}

void AudioPushFifo::Flush() {
  if (queued_frames_ == 0)
    return;
  // The queue is reused, so its tail may still hold samples of an earlier bus.
  audio_queue_->ZeroFramesPartial(queued_frames_, audio_queue_->frames() - queued_frames_);
  callback_.Run(*audio_queue_, -queued_frames_);
  queued_frames_ = 0;
}

}  // namespace media
