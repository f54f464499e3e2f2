/*
 * Holds audio frames in one aligned block per buffer, optionally drawn from a shared pool, and
 * converts them to float on request. The static factories check their arguments and go through a
 * single constructor, which sizes the block by format and records the channel pointers into it.
 * ReadFrames() and WrapOrCopyToAudioBus() bring the samples to an AudioBus, while the trim methods
 * shift samples inside the block and lower the frame count without reallocating. A null data_
 * stands for silence, or for end of stream when the frame count was zero as well. The duration is
 * derived from frame count and sample rate and is recomputed whenever either changes.
 */
#include "media/base/audio_buffer.h"

#include <cmath>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/numerics/safe_conversions.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_sample_types.h"
#include "media/base/limits.h"
#include "media/base/timestamp_constants.h"

namespace media {
namespace {

constexpr size_t kAlignment = AudioBus::kChannelAlignment;

// The mask works only for a power-of-two alignment. With 32 bytes, 100 becomes 131 & ~31 = 128,
// and 128 stays 128.
size_t AlignUp(size_t value) {
  return (value + kAlignment - 1) & ~(kAlignment - 1);
}

// A rate of zero or less gives a zero duration instead of a division by zero. The result is cut to
// whole microseconds: 480 frames at 48000 Hz give 10000, 1024 frames at 44100 Hz give 23219.
base::TimeDelta CalculateDuration(int frames, double sample_rate) {
  if (sample_rate <= 0)
    return base::TimeDelta();
  return base::Microseconds(
      base::saturated_cast<int64_t>(frames * 1000000.0 / sample_rate));
}

// A request for zero bytes still gets a real block, so that a null data_ keeps its meaning of "no
// memory, play silence". The contents are not cleared here.
AudioBufferMemoryPool::AudioMemory AllocateBlock(size_t size) {
  return AudioBufferMemoryPool::AudioMemory(
      static_cast<uint8_t*>(base::AlignedAlloc(size ? size : kAlignment, kAlignment)));
}

template <typename T, float (*Convert)(T)>
void ConvertInterleaved(const uint8_t* block, int channels, int source_offset, int frames,
                        int dest_offset, AudioBus* dest) {
  // A direct T pointer is fine here, as the block starts on a kAlignment boundary and the offset
  // moves in whole samples. The offset counts frames, hence the factor `channels`.
  const T* source = reinterpret_cast<const T*>(block) +
                    static_cast<size_t>(source_offset) * static_cast<size_t>(channels);
  for (int c = 0; c < channels; ++c) {
    float* out = dest->channel(c) + dest_offset;
    for (int f = 0; f < frames; ++f)
      out[f] = Convert(source[static_cast<size_t>(f) * static_cast<size_t>(channels) +
                              static_cast<size_t>(c)]);
  }
}

template <typename T, float (*Convert)(T)>
void ConvertPlanar(const std::vector<uint8_t*>& channel_data, int source_offset, int frames,
                   int dest_offset, AudioBus* dest) {
  // Runs over the buffer's own channels; ReadFrames() has already checked that `dest` has the same
  // number.
  for (size_t c = 0; c < channel_data.size(); ++c) {
    const T* source = reinterpret_cast<const T*>(channel_data[c]) + source_offset;
    float* out = dest->channel(static_cast<int>(c)) + dest_offset;
    for (int f = 0; f < frames; ++f)
      out[f] = Convert(source[f]);
  }
}

// Lets float input use the same template as the integer formats, with each value passed on
// unchanged.
float Identity(float v) {
  return v;
}

}  // namespace

AudioBufferMemoryPool::AudioBufferMemoryPool() = default;
AudioBufferMemoryPool::~AudioBufferMemoryPool() = default;

// Pops from the front until a size matches. With pooled sizes 4096, 4096, 8192, a request for 8192
// frees the first two and returns the third, so a change of buffer size flushes outdated blocks. A
// recycled block keeps its old contents.
AudioBufferMemoryPool::AudioMemory AudioBufferMemoryPool::CreateBuffer(size_t size) {
  {
    base::AutoLock auto_lock(entry_lock_);
    while (!entries_.empty()) {
      auto entry = std::move(entries_.front());
      entries_.pop_front();
      if (entry.second == size)
        return std::move(entry.first);
    }
  }
  // Allocating and clearing happen after the lock is released, so other threads can use the pool
  // meanwhile.
  AudioMemory memory = AllocateBlock(size);
  std::memset(memory.get(), 0, size);
  return memory;
}

// `size` must be the size the block was created with, because CreateBuffer() matches on this
// number alone. Blocks stay listed until CreateBuffer() pops them or the pool is destroyed.
void AudioBufferMemoryPool::ReturnBuffer(AudioMemory memory, size_t size) {
  base::AutoLock auto_lock(entry_lock_);
  entries_.emplace_back(std::move(memory), size);
}

AudioBuffer::AudioBuffer(SampleFormat sample_format,
                         ChannelLayout channel_layout,
                         int channel_count,
                         int sample_rate,
                         int frame_count,
                         bool create_buffer,
                         const uint8_t* const* data,
                         size_t data_size,
                         base::TimeDelta timestamp,
                         scoped_refptr<AudioBufferMemoryPool> pool)
    : sample_format_(sample_format),
      channel_layout_(channel_layout),
      channel_count_(channel_count),
      sample_rate_(sample_rate),
      adjusted_frame_count_(frame_count),
      end_of_stream_(!create_buffer && !data && !frame_count),
      timestamp_(timestamp),
      duration_(end_of_stream_ ? base::TimeDelta()
                               : CalculateDuration(adjusted_frame_count_, sample_rate_)),
      pool_(std::move(pool)) {
  CHECK_GE(channel_count_, 0);
  CHECK_LE(channel_count_, limits::kMaxChannels);
  CHECK_GE(frame_count, 0);

  // Silent and end-of-stream buffers stop here, with data_ null, data_size_ 0 and no channel
  // pointers.
  if (!create_buffer)
    return;
  CHECK_NE(sample_format, kUnknownSampleFormat);

  const size_t bytes_per_channel =
      static_cast<size_t>(SampleFormatToBytesPerChannel(sample_format));
  const size_t frames = static_cast<size_t>(frame_count);
  const size_t channels = static_cast<size_t>(channel_count_);
  size_t channel_stride = 0;
  if (IsPlanar(sample_format)) {
    // Each channel starts on an aligned address so that WrapOrCopyToAudioBus() can lend it to a
    // bus directly. Two channels of 441 frames at 2 bytes need 882 bytes each, rounded up to 896,
    // so data_size_ is 1792 and includes the padding.
    channel_stride = AlignUp(frames * bytes_per_channel);
    data_size_ = channels * channel_stride;
  } else if (!IsBitstream(sample_format)) {
    data_size_ = channels * frames * bytes_per_channel;
  } else if (sample_format == kSampleFormatIECDts) {
    data_size_ = channels * frames * bytes_per_channel;
  } else {
    // Compressed data has no fixed relation between frames and bytes, so the caller's byte count
    // is the only usable size.
    data_size_ = data_size;
  }

  data_ = pool_ ? pool_->CreateBuffer(data_size_) : AllocateBlock(data_size_);

  if (IsPlanar(sample_format)) {
    channel_data_.reserve(channels);
    for (size_t ch = 0; ch < channels; ++ch)
      channel_data_.push_back(data_.get() + ch * channel_stride);
    if (data) {
      // Source channels are separate pointers and are copied one by one, without padding, since
      // only the frames' own bytes are known to be readable.
      for (size_t ch = 0; ch < channels; ++ch)
        std::memcpy(channel_data_[ch], data[ch], frames * bytes_per_channel);
    }
    return;
  }

  // Interleaved and bitstream buffers have a single entry here, whatever their channel count.
  channel_data_.push_back(data_.get());
  if (data) {
    // IEC-framed DTS fills the start of its frame-sized block; the
    // factory has refused data that would not fit.
    const size_t copy = sample_format == kSampleFormatIECDts ? data_size : data_size_;
    CHECK_LE(copy, data_size_);
    if (copy)
      std::memcpy(data_.get(), data[0], copy);
  }
}

AudioBuffer::~AudioBuffer() {
  // The size handed back is the one asked for at construction; trimming leaves data_size_ alone,
  // so the pool can match the block again. data_ is moved out before the members, pool_ among
  // them, are destroyed.
  if (pool_ && data_)
    pool_->ReturnBuffer(std::move(data_), data_size_);
}

scoped_refptr<AudioBuffer> AudioBuffer::CopyFrom(SampleFormat sample_format,
                                                 ChannelLayout channel_layout,
                                                 int channel_count,
                                                 int sample_rate,
                                                 int frame_count,
                                                 const uint8_t* const* data,
                                                 base::TimeDelta timestamp,
                                                 scoped_refptr<AudioBufferMemoryPool> pool) {
  // The data size passed on is 0 because the constructor works it out from the frame count. That
  // holds for PCM formats; compressed data needs CopyBitstreamFrom(), which carries a byte count.
  // Only the first pointer is checked, yet planar formats read one per channel.
  CHECK_GT(frame_count, 0);
  CHECK(data[0]);
  return base::WrapRefCounted(new AudioBuffer(sample_format, channel_layout, channel_count,
                                              sample_rate, frame_count, true, data, 0,
                                              timestamp, std::move(pool)));
}

scoped_refptr<AudioBuffer> AudioBuffer::CopyFrom(int sample_rate,
                                                 base::TimeDelta timestamp,
                                                 const AudioBus* audio_bus,
                                                 scoped_refptr<AudioBufferMemoryPool> pool) {
  const int channels = audio_bus->channels();
  // Collects the bus's channel pointers as bytes; they are needed only during the call, as the
  // constructor copies the samples. A bus without frames fails the frame count CHECK.
  std::vector<const uint8_t*> data(static_cast<size_t>(channels));
  for (int ch = 0; ch < channels; ++ch)
    data[static_cast<size_t>(ch)] = reinterpret_cast<const uint8_t*>(audio_bus->channel(ch));
  return CopyFrom(kSampleFormatPlanarF32, GuessChannelLayout(channels), channels, sample_rate,
                  audio_bus->frames(), data.data(), timestamp, std::move(pool));
}

scoped_refptr<AudioBuffer> AudioBuffer::CopyBitstreamFrom(
    SampleFormat sample_format,
    ChannelLayout channel_layout,
    int channel_count,
    int sample_rate,
    int frame_count,
    const uint8_t* data,
    size_t data_size,
    base::TimeDelta timestamp,
    scoped_refptr<AudioBufferMemoryPool> pool) {
  CHECK_GT(frame_count, 0);
  CHECK(data);
  // Tested before construction so that oversized input yields null, where the constructor's own
  // CHECK would end the process.
  if (sample_format == kSampleFormatIECDts &&
      data_size > static_cast<size_t>(channel_count) * static_cast<size_t>(frame_count) *
                      static_cast<size_t>(SampleFormatToBytesPerChannel(sample_format))) {
    return nullptr;
  }
  const uint8_t* const data_array[] = {data};
  return base::WrapRefCounted(new AudioBuffer(sample_format, channel_layout, channel_count,
                                              sample_rate, frame_count, true, data_array,
                                              data_size, timestamp, std::move(pool)));
}

scoped_refptr<AudioBuffer> AudioBuffer::CreateBuffer(SampleFormat sample_format,
                                                     ChannelLayout channel_layout,
                                                     int channel_count,
                                                     int sample_rate,
                                                     int frame_count,
                                                     scoped_refptr<AudioBufferMemoryPool> pool) {
  CHECK_GT(frame_count, 0);
  // With no source data the block is only allocated, so the caller has to write the samples
  // through channel_data() and set the timestamp.
  return base::WrapRefCounted(new AudioBuffer(sample_format, channel_layout, channel_count,
                                              sample_rate, frame_count, true, nullptr, 0,
                                              kNoTimestamp, std::move(pool)));
}

scoped_refptr<AudioBuffer> AudioBuffer::CreateBitstreamBuffer(
    SampleFormat sample_format,
    ChannelLayout channel_layout,
    int channel_count,
    int sample_rate,
    int frame_count,
    size_t data_size,
    scoped_refptr<AudioBufferMemoryPool> pool) {
  CHECK_GT(frame_count, 0);
  // `data_size` fixes the block's size except for IEC-framed DTS, where the constructor uses
  // channels, frames and bytes per channel instead.
  return base::WrapRefCounted(new AudioBuffer(sample_format, channel_layout, channel_count,
                                              sample_rate, frame_count, true, nullptr,
                                              data_size, kNoTimestamp, std::move(pool)));
}

scoped_refptr<AudioBuffer> AudioBuffer::CreateEmptyBuffer(ChannelLayout channel_layout,
                                                          int channel_count,
                                                          int sample_rate,
                                                          int frame_count,
                                                          base::TimeDelta timestamp) {
  // A positive count also keeps a silent buffer from being taken for end of stream, since the
  // constructor tells them apart by the frame count.
  CHECK_GT(frame_count, 0);
  return base::WrapRefCounted(new AudioBuffer(kSampleFormatF32, channel_layout, channel_count,
                                              sample_rate, frame_count, false, nullptr, 0,
                                              timestamp, nullptr));
}

scoped_refptr<AudioBuffer> AudioBuffer::CreateEOSBuffer() {
  // No block, no data and zero frames together make the constructor set end_of_stream_.
  return base::WrapRefCounted(new AudioBuffer(kUnknownSampleFormat, CHANNEL_LAYOUT_NONE, 0, 0,
                                              0, false, nullptr, 0, kNoTimestamp, nullptr));
}

std::unique_ptr<AudioBus> AudioBuffer::WrapOrCopyToAudioBus(scoped_refptr<AudioBuffer> buffer) {
  const int channels = buffer->channel_count();
  const int frames = buffer->frame_count();
  // The data_ test matters for planar float without memory: there would be no channel pointers to
  // lend.
  if (buffer->sample_format() == kSampleFormatPlanarF32 && buffer->data_) {
    auto bus = AudioBus::CreateWrapper(channels);
    for (int ch = 0; ch < channels; ++ch) {
      bus->SetChannelData(
          ch, reinterpret_cast<float*>(buffer->channel_data()[static_cast<size_t>(ch)]));
    }
    bus->set_frames(frames);
    // The callback does nothing when run; its bound reference is the point, keeping the buffer and
    // its block alive as long as the bus holds the callback. Bus and buffer share the samples, so
    // a later TrimStart() or TrimRange() moves them under the bus.
    bus->SetWrappedDataDeleter(base::BindOnce([](scoped_refptr<AudioBuffer>) {}, buffer));
    return bus;
  }
  auto bus = AudioBus::Create(channels, frames);
  // A buffer without memory takes this path too and comes out as zeros.
  buffer->ReadFrames(frames, 0, 0, bus.get());
  return bus;
}

void AudioBuffer::ReadFrames(int frames_to_copy,
                             int source_frame_offset,
                             int dest_frame_offset,
                             AudioBus* dest) const {
  CHECK_EQ(dest->channels(), channel_count_);
  CHECK_GE(frames_to_copy, 0);
  CHECK_GE(source_frame_offset, 0);
  CHECK_GE(dest_frame_offset, 0);
  // The sums are made in 64 bits, so two large int arguments cannot wrap around and slip past the
  // limit.
  CHECK_LE(int64_t{source_frame_offset} + frames_to_copy, adjusted_frame_count_);
  CHECK_LE(int64_t{dest_frame_offset} + frames_to_copy, dest->frames());

  dest->set_is_bitstream_format(IsBitstreamFormat());

  if (IsBitstreamFormat()) {
    // Offset 0 starts the bus afresh; any other offset appends after the bytes already there. The
    // frame offset only selects between the two and is not turned into a byte position.
    const size_t offset = dest_frame_offset == 0 ? 0 : dest->GetBitstreamDataSize();
    // Testing `offset` first keeps the unsigned subtraction from wrapping. With capacity 1000 and
    // 600 bytes present, 400 more fit and 500 are refused, leaving the bus's byte and frame counts
    // as they were.
    if (offset > dest->bitstream_capacity() ||
        data_size_ > dest->bitstream_capacity() - offset) {
      LOG(ERROR) << "Audio bitstream data does not fit the destination bus.";
      return;
    }
    if (data_size_)
      std::memcpy(reinterpret_cast<uint8_t*>(dest->channel(0)) + offset, data_.get(), data_size_);
    dest->SetBitstreamDataSize(offset + data_size_);
    // Counts the whole buffer's frames, not frames_to_copy, because a compressed buffer is copied
    // in full.
    dest->SetBitstreamFrames(dest_frame_offset + adjusted_frame_count_);
    return;
  }

  if (!data_) {
    dest->ZeroFramesPartial(dest_frame_offset, frames_to_copy);
    return;
  }
  if (frames_to_copy <= 0)
    return;

  const int s = source_frame_offset;
  const int n = frames_to_copy;
  const int d = dest_frame_offset;
  switch (sample_format_) {
    case kSampleFormatU8:
      ConvertInterleaved<uint8_t, U8ToFloat>(data_.get(), channel_count_, s, n, d, dest);
      break;
    case kSampleFormatS16:
      ConvertInterleaved<int16_t, S16ToFloat>(data_.get(), channel_count_, s, n, d, dest);
      break;
    case kSampleFormatS24:
    // S24 samples take the same int32_t path as S32, so each one occupies four bytes.
    case kSampleFormatS32:
      ConvertInterleaved<int32_t, S32ToFloat>(data_.get(), channel_count_, s, n, d, dest);
      break;
    case kSampleFormatF32:
      ConvertInterleaved<float, Identity>(data_.get(), channel_count_, s, n, d, dest);
      break;
    case kSampleFormatPlanarU8:
      ConvertPlanar<uint8_t, U8ToFloat>(channel_data_, s, n, d, dest);
      break;
    case kSampleFormatPlanarS16:
      ConvertPlanar<int16_t, S16ToFloat>(channel_data_, s, n, d, dest);
      break;
    case kSampleFormatPlanarS32:
      ConvertPlanar<int32_t, S32ToFloat>(channel_data_, s, n, d, dest);
      break;
    case kSampleFormatPlanarF32:
      ConvertPlanar<float, ClampedFloat>(channel_data_, s, n, d, dest);
      break;
    // A format with no case above leaves `dest` unwritten.
    default:
      break;
  }
}

// Trimming does not touch timestamp_; a caller that wants the buffer to start later on the
// timeline must call set_timestamp().
void AudioBuffer::TrimStart(int frames_to_trim) {
  CHECK_GE(frames_to_trim, 0);
  CHECK_LE(frames_to_trim, adjusted_frame_count_);
  if (IsBitstreamFormat()) {
    LOG(ERROR) << "Not allowed to trim an audio bitstream buffer.";
    return;
  }
  TrimRange(0, frames_to_trim);
}

void AudioBuffer::TrimEnd(int frames_to_trim) {
  CHECK_GE(frames_to_trim, 0);
  CHECK_LE(frames_to_trim, adjusted_frame_count_);
  if (IsBitstreamFormat()) {
    LOG(ERROR) << "Not allowed to trim an audio bitstream buffer.";
    return;
  }
  // Only the count shrinks. The bytes past it stay in the block, and data_size_ still gives the
  // full block size.
  adjusted_frame_count_ -= frames_to_trim;
  UpdateDuration();
}

void AudioBuffer::TrimRange(int start, int end) {
  CHECK_GE(start, 0);
  CHECK_LE(end, adjusted_frame_count_);
  if (IsBitstreamFormat()) {
    LOG(ERROR) << "Not allowed to trim an audio bitstream buffer.";
    return;
  }
  const int frames_to_trim = end - start;
  CHECK_GE(frames_to_trim, 0);
  CHECK_LE(frames_to_trim, adjusted_frame_count_);

  // The frames behind the gap. Zero when the range reaches the end or there is no memory; then
  // lowering the count is enough.
  const int frames_to_copy = data_ ? adjusted_frame_count_ - end : 0;
  if (frames_to_copy > 0) {
    const size_t bytes_per_channel =
        static_cast<size_t>(SampleFormatToBytesPerChannel(sample_format_));
    if (IsPlanar(sample_format_)) {
      for (uint8_t* channel : channel_data_) {
        // Source and target may overlap, hence memmove. With 10 frames, start 2 and end 5, frames
        // 5 to 9 move to 2 to 6, and TrimEnd(3) leaves 7. The channel pointers do not move, so
        // they stay aligned.
        std::memmove(channel + static_cast<size_t>(start) * bytes_per_channel,
                     channel + static_cast<size_t>(end) * bytes_per_channel,
                     static_cast<size_t>(frames_to_copy) * bytes_per_channel);
      }
    } else {
      // Interleaved frames hold all channels side by side, so one move of whole frames serves them
      // all.
      const size_t frame_size = bytes_per_channel * static_cast<size_t>(channel_count_);
      std::memmove(data_.get() + static_cast<size_t>(start) * frame_size,
                   data_.get() + static_cast<size_t>(end) * frame_size,
                   static_cast<size_t>(frames_to_copy) * frame_size);
    }
  } else {
    CHECK_EQ(frames_to_copy, 0);
  }
  // Must come after the move, which relies on the old frame count; it also refreshes the duration.
  TrimEnd(frames_to_trim);
}

// Relabels the samples without resampling them: 480 frames go from 10 ms at 48000 Hz to 20 ms at
// 24000 Hz.
void AudioBuffer::AdjustSampleRate(int sample_rate) {
  sample_rate_ = sample_rate;
  UpdateDuration();
}

bool AudioBuffer::IsBitstreamFormat() const {
  return IsBitstream(sample_format_);
}

// Needed after each change to the frame count or sample rate, because duration() returns the
// stored value.
void AudioBuffer::UpdateDuration() {
  duration_ = CalculateDuration(adjusted_frame_count_, sample_rate_);
}

}  // namespace media
