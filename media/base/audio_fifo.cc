/*
 * Copies planar float audio into and out of a fixed ring, using at most two memcpy calls per
 * channel. Push writes at write_pos_ and Consume reads at read_pos_; both advance modulo the
 * capacity once the channels are copied. The fill level is the difference of two running totals,
 * which tells a full ring from an empty one when the positions are equal. Too large a request
 * fails a CHECK rather than moving fewer frames, so callers look at frames() first.
 */
#include "media/base/audio_fifo.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

// Splits a run of `size` frames from ring index `pos` into the part before
// the end of the ring and the part after it.
void RingSpans(int pos, int size, int max_size, int* part1, int* part2) {
  // With index 6, size 5 and capacity 8 the end is 11, giving parts of 2 and 3. A run that stops
  // exactly at the end has no second part.
  const int end = pos + size;
  *part2 = end > max_size ? end - max_size : 0;
  *part1 = size - *part2;
}

}  // namespace

AudioFifo::AudioFifo(int channels, int frames)
    : audio_bus_(AudioBus::Create(channels, frames)), max_frames_(frames) {}

AudioFifo::~AudioFifo() = default;

int AudioFifo::frames() const {
  // The totals are 64-bit because they grow until Clear; their difference stays within
  // max_frames_, so the cast fits.
  return static_cast<int>(frames_pushed_ - frames_consumed_);
}

void AudioFifo::Push(const AudioBus* source) {
  CHECK(source);
  CHECK_EQ(source->channels(), audio_bus_->channels());
  const int source_size = source->frames();
  TRACE_EVENT2("disabled-by-default-audio", "AudioFifo::Push", "this",
               static_cast<const void*>(this), "frames", source_size);
  // Checked before the copy, which would otherwise overwrite unread frames.
  CHECK_LE(source_size + frames(), max_frames_);
  int part1, part2;
  RingSpans(write_pos_, source_size, max_frames_, &part1, &part2);
  for (int ch = 0; ch < source->channels(); ++ch) {
    float* dest = audio_bus_->channel(ch);
    const float* src = source->channel(ch);
    std::memcpy(dest + write_pos_, src, sizeof(float) * static_cast<size_t>(part1));
    if (part2)
      std::memcpy(dest, src + part1, sizeof(float) * static_cast<size_t>(part2));
  }
  frames_pushed_ += source_size;
  // Landing exactly on the end wraps to 0.
  write_pos_ = (write_pos_ + source_size) % max_frames_;
}

void AudioFifo::Consume(AudioBus* destination, int start_frame, int frames_to_consume) {
  CHECK(destination);
  CHECK_EQ(destination->channels(), audio_bus_->channels());
  TRACE_EVENT2("disabled-by-default-audio", "AudioFifo::Consume", "this",
               static_cast<const void*>(this), "frames", frames_to_consume);
  CHECK_LE(frames_to_consume, frames());
  CHECK_GE(start_frame, 0);
  CHECK_LE(frames_to_consume + start_frame, destination->frames());
  int part1, part2;
  RingSpans(read_pos_, frames_to_consume, max_frames_, &part1, &part2);
  for (int ch = 0; ch < destination->channels(); ++ch) {
    float* dest = destination->channel(ch);
    const float* src = audio_bus_->channel(ch);
    std::memcpy(dest + start_frame, src + read_pos_, sizeof(float) * static_cast<size_t>(part1));
    if (part2) {
      // Continues in the destination where the first part stopped, but restarts at the ring's
      // front.
      std::memcpy(dest + start_frame + part1, src, sizeof(float) * static_cast<size_t>(part2));
    }
  }
  frames_consumed_ += frames_to_consume;
  read_pos_ = (read_pos_ + frames_to_consume) % max_frames_;
}

// Old samples stay in the bus, but with both totals at zero they cannot be consumed.
void AudioFifo::Clear() {
  frames_pushed_ = 0;
  frames_consumed_ = 0;
  read_pos_ = 0;
  write_pos_ = 0;
}

}  // namespace media
