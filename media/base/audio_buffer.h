#ifndef MEDIA_BASE_AUDIO_BUFFER_H_
#define MEDIA_BASE_AUDIO_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "base/memory/aligned_memory.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "media/base/channel_layout.h"
#include "media/base/media_export.h"
#include "media/base/sample_format.h"

namespace media {

class AudioBus;

// Recycles the 32-byte-aligned blocks of audio buffers by exact size.
class MEDIA_EXPORT AudioBufferMemoryPool
    : public base::RefCountedThreadSafe<AudioBufferMemoryPool> {
 public:
  using AudioMemory = std::unique_ptr<uint8_t, base::AlignedFreeDeleter>;

  AudioBufferMemoryPool();
  AudioBufferMemoryPool(const AudioBufferMemoryPool&) = delete;
  AudioBufferMemoryPool& operator=(const AudioBufferMemoryPool&) = delete;

  // The first pooled block of exactly `size` bytes (blocks of other sizes
  // met before it are freed), else a new zero-filled block.
  AudioMemory CreateBuffer(size_t size);
  void ReturnBuffer(AudioMemory memory, size_t size);
  size_t GetPoolSizeForTesting();

 private:
  friend class base::RefCountedThreadSafe<AudioBufferMemoryPool>;
  ~AudioBufferMemoryPool();

  base::Lock entry_lock_;
  std::list<std::pair<AudioMemory, size_t>> entries_;
};

// A reference-counted block of decoded (or compressed) audio frames with a
// timestamp, or the end-of-stream marker.
class MEDIA_EXPORT AudioBuffer : public base::RefCountedThreadSafe<AudioBuffer> {
 public:
  // Copies `frame_count` frames from `data` (one pointer per channel for
  // planar formats, else one pointer).
  static scoped_refptr<AudioBuffer> CopyFrom(SampleFormat sample_format,
                                             ChannelLayout channel_layout,
                                             int channel_count,
                                             int sample_rate,
                                             int frame_count,
                                             const uint8_t* const* data,
                                             base::TimeDelta timestamp,
                                             scoped_refptr<AudioBufferMemoryPool> pool = nullptr);
  // A planar float copy of `audio_bus`.
  static scoped_refptr<AudioBuffer> CopyFrom(int sample_rate,
                                             base::TimeDelta timestamp,
                                             const AudioBus* audio_bus,
                                             scoped_refptr<AudioBufferMemoryPool> pool = nullptr);
  // Compressed data of `data_size` bytes. Null when the format's block
  // cannot hold the data (IEC-framed DTS, whose block is frame-sized).
  static scoped_refptr<AudioBuffer> CopyBitstreamFrom(
      SampleFormat sample_format,
      ChannelLayout channel_layout,
      int channel_count,
      int sample_rate,
      int frame_count,
      const uint8_t* data,
      size_t data_size,
      base::TimeDelta timestamp,
      scoped_refptr<AudioBufferMemoryPool> pool = nullptr);
  static scoped_refptr<AudioBuffer> CreateBuffer(SampleFormat sample_format,
                                                 ChannelLayout channel_layout,
                                                 int channel_count,
                                                 int sample_rate,
                                                 int frame_count,
                                                 scoped_refptr<AudioBufferMemoryPool> pool = nullptr);
  static scoped_refptr<AudioBuffer> CreateBitstreamBuffer(
      SampleFormat sample_format,
      ChannelLayout channel_layout,
      int channel_count,
      int sample_rate,
      int frame_count,
      size_t data_size,
      scoped_refptr<AudioBufferMemoryPool> pool = nullptr);
  // Silence without memory.
  static scoped_refptr<AudioBuffer> CreateEmptyBuffer(ChannelLayout channel_layout,
                                                      int channel_count,
                                                      int sample_rate,
                                                      int frame_count,
                                                      base::TimeDelta timestamp);
  static scoped_refptr<AudioBuffer> CreateEOSBuffer();

  // A planar float buffer is wrapped without a copy (the bus keeps the
  // buffer alive); any other format is converted into a new bus.
  static std::unique_ptr<AudioBus> WrapOrCopyToAudioBus(scoped_refptr<AudioBuffer> buffer);

  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // Converts frames [source_frame_offset, +frames_to_copy) to float into
  // `dest` from `dest_frame_offset`. Bitstream buffers copy all their bytes
  // into channel 0 of `dest` instead (appending when the offset is not 0);
  // bytes that would not fit the bus are refused and logged.
  void ReadFrames(int frames_to_copy, int source_frame_offset, int dest_frame_offset,
                  AudioBus* dest) const;

  void TrimStart(int frames_to_trim);
  void TrimEnd(int frames_to_trim);
  // Removes frames [start, end).
  void TrimRange(int start, int end);

  void AdjustSampleRate(int sample_rate);
  bool IsBitstreamFormat() const;

  SampleFormat sample_format() const { return sample_format_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int channel_count() const { return channel_count_; }
  int sample_rate() const { return sample_rate_; }
  int frame_count() const { return adjusted_frame_count_; }
  bool end_of_stream() const { return end_of_stream_; }
  base::TimeDelta timestamp() const { return timestamp_; }
  base::TimeDelta duration() const { return duration_; }
  void set_timestamp(base::TimeDelta timestamp) { timestamp_ = timestamp; }
  size_t data_size() const { return data_size_; }
  const std::vector<uint8_t*>& channel_data() const { return channel_data_; }

 protected:
  friend class base::RefCountedThreadSafe<AudioBuffer>;

  AudioBuffer(SampleFormat sample_format,
              ChannelLayout channel_layout,
              int channel_count,
              int sample_rate,
              int frame_count,
              bool create_buffer,
              const uint8_t* const* data,
              size_t data_size,
              base::TimeDelta timestamp,
              scoped_refptr<AudioBufferMemoryPool> pool);
  virtual ~AudioBuffer();

 private:
  void UpdateDuration();

  const SampleFormat sample_format_;
  const ChannelLayout channel_layout_;
  const int channel_count_;
  int sample_rate_;
  int adjusted_frame_count_;
  const bool end_of_stream_;
  base::TimeDelta timestamp_;
  base::TimeDelta duration_;
  AudioBufferMemoryPool::AudioMemory data_;
  size_t data_size_ = 0;
  std::vector<uint8_t*> channel_data_;
  scoped_refptr<AudioBufferMemoryPool> pool_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUFFER_H_
