/*
 * Keeps a deque of buffers readable as one run of frames. ReadFrames, PeekFrames and SeekFrames
 * all go through InternalRead and differ in whether they copy and whether they consume. frames_ is
 * the total still unread, and current_buffer_offset_ marks how far the front buffer has been used.
 * A read that advances updates both; a peek leaves them alone.
 */
#include "media/base/audio_buffer_queue.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"

namespace media {

AudioBufferQueue::AudioBufferQueue() = default;
AudioBufferQueue::~AudioBufferQueue() = default;

void AudioBufferQueue::Clear() {
  buffers_.clear();
  current_buffer_offset_ = 0;
  frames_ = 0;
}

void AudioBufferQueue::Append(scoped_refptr<AudioBuffer> buffer_in) {
  CHECK(buffer_in);
  // Totals beyond the 32-bit range are refused rather than wrapped.
  CHECK_LE(int64_t{frames_} + buffer_in->frame_count(), int64_t{INT32_MAX});
  frames_ += buffer_in->frame_count();
  // A first buffer without frames, such as an end-of-stream one, stops here.
  CHECK_GT(frames_, 0);
  buffers_.push_back(std::move(buffer_in));
}

int AudioBufferQueue::ReadFrames(int frames, int dest_frame_offset, AudioBus* dest) {
  CHECK_GE(dest->frames(), frames + dest_frame_offset);
  return InternalRead(frames, true, 0, dest_frame_offset, dest);
}

int AudioBufferQueue::PeekFrames(int frames,
                                 int source_frame_offset,
                                 int dest_frame_offset,
                                 AudioBus* dest) {
  CHECK_GE(dest->frames(), frames);
  return InternalRead(frames, false, source_frame_offset, dest_frame_offset, dest);
}

void AudioBufferQueue::SeekFrames(int frames) {
  // Asking for more than is queued stops the process instead of skipping less.
  CHECK_LE(frames, frames_);
  const int taken = InternalRead(frames, true, 0, 0, nullptr);
  CHECK_EQ(taken, frames);
}

int AudioBufferQueue::InternalRead(int frames,
                                   bool advance_position,
                                   int source_frame_offset,
                                   int dest_frame_offset,
                                   AudioBus* dest) {
  if (buffers_.empty())
    return 0;

  if (buffers_.front()->IsBitstreamFormat()) {
    const scoped_refptr<AudioBuffer>& buffer = buffers_.front();
    // The whole buffer is taken whatever count was asked for, since compressed data cannot be
    // split by frame.
    const int taken = buffer->frame_count();
    if (dest) {
      CHECK_GE(frames, buffer->frame_count());
      buffer->ReadFrames(buffer->frame_count(), 0, dest_frame_offset, dest);
    }
    if (advance_position) {
      frames_ -= taken;
      buffers_.pop_front();
    }
    return taken;
  }

  int taken = 0;
  size_t index = 0;
  int current_buffer_offset = current_buffer_offset_;
  while (taken < frames && index < buffers_.size()) {
    const scoped_refptr<AudioBuffer>& buffer = buffers_[index];
    const int remaining_frames_in_buffer = buffer->frame_count() - current_buffer_offset;
    if (source_frame_offset > 0) {
      // Skipped frames do not count as taken: with buffers of 10 and 20 frames, an offset of 12
      // starts at frame 2 of the second.
      const int skipped = std::min(remaining_frames_in_buffer, source_frame_offset);
      current_buffer_offset += skipped;
      source_frame_offset -= skipped;
    } else {
      const int copied = std::min(remaining_frames_in_buffer, frames - taken);
      if (dest)
        buffer->ReadFrames(copied, current_buffer_offset, dest_frame_offset + taken, dest);
      taken += copied;
      current_buffer_offset += copied;
    }
    if (current_buffer_offset == buffer->frame_count()) {
      // A used-up last buffer stays queued with its offset at the end; once more is appended, the
      // next read finds 0 frames left there and moves on.
      if (index + 1 == buffers_.size())
        break;
      ++index;
      current_buffer_offset = 0;
    }
  }

  if (advance_position) {
    frames_ -= taken;
    // Reading 15 from buffers of 10 and 20 drops the first and leaves an offset of 5 in the
    // second.
    buffers_.erase(buffers_.begin(), buffers_.begin() + static_cast<ptrdiff_t>(index));
    current_buffer_offset_ = current_buffer_offset;
  }
  return taken;
}

}  // namespace media
