#ifndef MEDIA_BASE_AUDIO_BUS_H_
#define MEDIA_BASE_AUDIO_BUS_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/aligned_memory.h"
#include "media/base/media_export.h"

namespace media {

class AudioParameters;

// Planar float audio: `channels()` arrays of `frames()` samples. A bus
// made by Create owns 32-byte-aligned memory whose channel strides are
// multiples of 32 bytes; a wrapper bus points at memory owned elsewhere.
// A bus may instead carry compressed bytes in channel 0 (bitstream use).
class MEDIA_EXPORT AudioBus {
 public:
  // Alignment of owned channel memory, in bytes.
  static constexpr int kChannelAlignment = 32;

  static std::unique_ptr<AudioBus> Create(int channels, int frames);
  static std::unique_ptr<AudioBus> Create(const AudioParameters& params);
  // A bus with `channels` null channels; fill with SetChannelData and
  // set_frames.
  static std::unique_ptr<AudioBus> CreateWrapper(int channels);

  // Stops the process unless start_frame + frames <= total_frames.
  static void CheckOverflow(int start_frame, int frames, int total_frames);

  AudioBus(const AudioBus&) = delete;
  AudioBus& operator=(const AudioBus&) = delete;
  virtual ~AudioBus();

  int channels() const { return static_cast<int>(channel_data_.size()); }
  int frames() const { return frames_; }
  float* channel(int channel) { return channel_data_[static_cast<size_t>(channel)]; }
  const float* channel(int channel) const {
    return channel_data_[static_cast<size_t>(channel)];
  }

  // Wrapper buses only.
  void SetChannelData(int channel, float* data);
  void set_frames(int frames);
  // Runs when the wrapper is destroyed.
  void SetWrappedDataDeleter(base::OnceClosure deleter);

  // Bitstream use: the bytes live in channel 0; its capacity is
  // frames() * sizeof(float) bytes.
  bool is_bitstream_format() const { return is_bitstream_format_; }
  void set_is_bitstream_format(bool value) { is_bitstream_format_ = value; }
  size_t GetBitstreamDataSize() const { return bitstream_data_size_; }
  void SetBitstreamDataSize(size_t data_size);
  int GetBitstreamFrames() const { return bitstream_frames_; }
  void SetBitstreamFrames(int frames) { bitstream_frames_ = frames; }
  size_t bitstream_capacity() const;

  void Zero();
  void ZeroFrames(int frames);
  void ZeroFramesPartial(int start_frame, int frames);
  // True when every sample of every channel is exactly zero.
  bool AreFramesZero() const;
  // `dest` needs the same channel and frame counts.
  void CopyTo(AudioBus* dest) const;
  void CopyPartialFramesTo(int source_start_frame,
                           int frame_count,
                           int dest_start_frame,
                           AudioBus* dest) const;

 protected:
  AudioBus(int channels, int frames);
  explicit AudioBus(int channels);

 private:
  std::unique_ptr<float, base::AlignedFreeDeleter> data_;
  std::vector<float*> channel_data_;
  int frames_ = 0;
  bool can_set_channel_data_ = false;
  bool is_bitstream_format_ = false;
  size_t bitstream_data_size_ = 0;
  int bitstream_frames_ = 0;
  base::OnceClosure wrapped_data_deleter_cb_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUS_H_
