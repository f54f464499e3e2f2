/*
 * Serves requests of any length from a producer of fixed-size buses. Consume drains what the last
 * bus still holds, then refills and copies until the request is met; unread frames wait for the
 * next call, with fifo_index_ marking the first of them.
 */
#include "media/base/audio_pull_fifo.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/audio_bus.h"

namespace media {

// An index at the end means empty, so the first Consume of any frames asks the producer.
AudioPullFifo::AudioPullFifo(int channels, int frames, ReadCB read_cb)
    : read_cb_(std::move(read_cb)), fifo_(AudioBus::Create(channels, frames)), fifo_index_(frames) {}

AudioPullFifo::~AudioPullFifo() = default;

void AudioPullFifo::Consume(AudioBus* destination, int frames_to_consume) {
  CHECK(destination);
  CHECK_LE(frames_to_consume, destination->frames());
  int write_pos = ReadFromFifo(destination, frames_to_consume, 0);
  int remaining_frames_to_provide = frames_to_consume - write_pos;
  // With a 100-frame bus and nothing left over, a request for 250 runs the callback with delays 0,
  // 100 and 200 and keeps 50 frames.
  while (remaining_frames_to_provide > 0) {
    fifo_index_ = 0;
    read_cb_.Run(write_pos, fifo_.get());
    const int frames_read = ReadFromFifo(destination, remaining_frames_to_provide, write_pos);
    write_pos += frames_read;
    remaining_frames_to_provide -= frames_read;
  }
}

void AudioPullFifo::Clear() {
  fifo_index_ = fifo_->frames();
}

int AudioPullFifo::SizeInFrames() const {
  return fifo_->frames();
}

int AudioPullFifo::ReadFromFifo(AudioBus* destination, int frames_to_provide, int write_pos) {
  const int frames = std::min(frames_to_provide, fifo_->frames() - fifo_index_);
  if (frames <= 0)
    return 0;
  for (int ch = 0; ch < fifo_->channels(); ++ch) {
    const float* src = fifo_->channel(ch) + fifo_index_;
    std::copy(src, src + frames, destination->channel(ch) + write_pos);
  }
  fifo_index_ += frames;
  return frames;
}

}  // namespace media
