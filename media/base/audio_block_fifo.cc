/*
 * Cuts a stream of interleaved samples into fixed-length float blocks kept in a ring. Push() and
 * PushSilence() both feed PushInternal(), which fills the block at write_block_ from write_pos_ on
 * and counts it as available once its last frame is written. Consume() hands out the block at
 * read_block_ and gives its slot back for writing. Equal read and write indices can mean either no
 * full block or a full ring, so available_blocks_ is what tells the two apart.
 */
#include "media/base/audio_block_fifo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_sample_types.h"

namespace media {
namespace {

template <typename T, float (*Convert)(T)>
void Deinterleave(const void* source, int channels, int frames, int dest_offset, AudioBus* dest) {
  const T* samples = static_cast<const T*>(source);
  for (int c = 0; c < channels; ++c) {
    float* out = dest->channel(c) + dest_offset;
    for (int f = 0; f < frames; ++f) {
      // The source carries no alignment promise, so each sample is copied out bytewise instead of
      // being loaded through a T pointer. In stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
      T value;
      std::memcpy(&value, samples + static_cast<size_t>(f) * static_cast<size_t>(channels) +
                              static_cast<size_t>(c),
                  sizeof(T));
      out[f] = Convert(value);
    }
  }
}

}  // namespace

AudioBlockFifo::AudioBlockFifo(int channels, int frames, int blocks)
    : channels_(channels), block_frames_(frames) {
  CHECK_GT(block_frames_, 0);
  // With `blocks` 0 the FIFO has no room, and pushing even one frame fails the CHECK in
  // PushInternal() until IncreaseCapacity() adds blocks.
  IncreaseCapacity(blocks);
}

AudioBlockFifo::~AudioBlockFifo() = default;

void AudioBlockFifo::Push(const void* source, int frames, int bytes_per_sample) {
  CHECK(source);
  TRACE_EVENT2("audio", "AudioBlockFifo::Push", "pushed frames", frames, "available frames",
               GetAvailableFrames());
  PushInternal(source, frames, bytes_per_sample);
}

void AudioBlockFifo::PushSilence(int frames) {
  TRACE_EVENT2("audio", "AudioBlockFifo::PushSilence", "pushed frames", frames,
               "available frames", GetAvailableFrames());
  // A null source is the mark for silence, which is why Push() refuses one from its caller.
  PushInternal(nullptr, frames, 0);
}

void AudioBlockFifo::PushInternal(const void* source, int frames, int bytes_per_sample) {
  // Checked for the whole request up front, so a push never overwrites unread blocks or stops
  // halfway.
  CHECK_LE(frames, GetUnfilledFrames());
  const uint8_t* source_ptr = static_cast<const uint8_t*>(source);
  int frames_to_push = frames;
  while (frames_to_push > 0) {
    AudioBus* current_block = audio_blocks_[static_cast<size_t>(write_block_)].get();
    // Stops at the block's end. With 4-frame blocks and write_pos_ 3, pushing 6 frames takes steps
    // of 1, 4 and 1.
    const int push_frames = std::min(frames_to_push, block_frames_ - write_pos_);
    if (!source_ptr) {
      current_block->ZeroFramesPartial(write_pos_, push_frames);
    } else {
      switch (bytes_per_sample) {
        case 1:
          Deinterleave<uint8_t, U8ToFloat>(source_ptr, channels_, push_frames, write_pos_,
                                           current_block);
          break;
        case 2:
          Deinterleave<int16_t, S16ToFloat>(source_ptr, channels_, push_frames, write_pos_,
                                            current_block);
          break;
        case 4:
          Deinterleave<int32_t, S32ToFloat>(source_ptr, channels_, push_frames, write_pos_,
                                            current_block);
          break;
        default:
          current_block->ZeroFramesPartial(write_pos_, push_frames);
          break;
      }
      source_ptr += static_cast<size_t>(push_frames) * static_cast<size_t>(channels_) *
                    static_cast<size_t>(bytes_per_sample);
    }
    // Wrapping to 0 marks a finished block, so write_pos_ stays below block_frames_ between calls.
    write_pos_ = (write_pos_ + push_frames) % block_frames_;
    if (!write_pos_) {
      write_block_ = (write_block_ + 1) % static_cast<int>(audio_blocks_.size());
      ++available_blocks_;
    }
    frames_to_push -= push_frames;
  }
}

const AudioBus* AudioBlockFifo::Consume() {
  CHECK_GT(available_blocks_, 0);
  TRACE_EVENT1("audio", "AudioBlockFifo::Consume", "available frames", GetAvailableFrames());
  const AudioBus* audio_bus = audio_blocks_[static_cast<size_t>(read_block_)].get();
  // The slot counts as unfilled from here on, so later pushes may reach it and overwrite what the
  // caller holds.
  read_block_ = (read_block_ + 1) % static_cast<int>(audio_blocks_.size());
  --available_blocks_;
  return audio_bus;
}

// Drops full blocks and a partly written one alike; the blocks stay allocated with their old
// samples.
void AudioBlockFifo::Clear() {
  write_pos_ = 0;
  write_block_ = 0;
  read_block_ = 0;
  available_blocks_ = 0;
}

// Includes the partly written block, which Consume() cannot return yet: 2 full blocks of 4 frames
// plus write_pos_ 3 give 11.
int AudioBlockFifo::GetAvailableFrames() const {
  return available_blocks_ * block_frames_ + write_pos_;
}

int AudioBlockFifo::GetUnfilledFrames() const {
  const int unfilled_frames =
      (static_cast<int>(audio_blocks_.size()) - available_blocks_) * block_frames_ - write_pos_;
  return unfilled_frames;
}

void AudioBlockFifo::IncreaseCapacity(int blocks) {
  CHECK_GE(blocks, 0);
  if (!blocks)
    return;
  // Take blocks A B C, read index 1, and add two: the order becomes A N1 N2 B C and the read index
  // 3. If the ring was full, the write index stays 1, at N1. If it was 2 (C), it becomes 4, still
  // C.
  const size_t previous_size = audio_blocks_.size();
  const bool was_full = previous_size && available_blocks_ == static_cast<int>(previous_size);
  audio_blocks_.reserve(previous_size + static_cast<size_t>(blocks));
  for (int i = 0; i < blocks; ++i)
    audio_blocks_.push_back(AudioBus::Create(channels_, block_frames_));
  if (!previous_size)
    return;

  // Move the new blocks in front of the oldest unread one.
  std::rotate(audio_blocks_.begin() + read_block_, audio_blocks_.begin() + static_cast<long>(previous_size),
              audio_blocks_.end());
  // A full FIFO goes on writing into the first new block, which now stands
  // at the old read index; otherwise the write block moves with the blocks
  // behind it.
  if (!was_full && write_block_ >= read_block_)
    write_block_ += blocks;
  read_block_ += blocks;
}

}  // namespace media
