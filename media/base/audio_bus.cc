/*
 * Allocates or wraps planar float channels and copies, clears and checks the samples in them. An
 * owning bus puts its channels into one aligned block, one stride apart, and its shape is fixed. A
 * wrapper starts with null channels and no frames and is filled through SetChannelData and
 * set_frames. Frame ranges for clearing and copying go through CheckOverflow, which stops the
 * process before memory is touched.
 */
#include "media/base/audio_bus.h"

#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/audio_parameters.h"
#include "media/base/limits.h"

namespace media {
namespace {

// Floats per channel stride: frames rounded up to whole 32-byte units.
size_t AlignedStride(int frames) {
  constexpr size_t kFloatsPerUnit = AudioBus::kChannelAlignment / sizeof(float);
  // 10 frames become (10 + 7) & ~7 = 16 floats, or 64 bytes, so each channel starts on a 32-byte
  // boundary.
  return (static_cast<size_t>(frames) + kFloatsPerUnit - 1) & ~(kFloatsPerUnit - 1);
}

void CheckChannels(int channels) {
  CHECK_GT(channels, 0);
  CHECK_LE(channels, limits::kMaxChannels);
}

}  // namespace

AudioBus::AudioBus(int channels, int frames) : frames_(frames) {
  CheckChannels(channels);
  CHECK_GE(frames, 0);
  const size_t stride = AlignedStride(frames);
  channel_data_.resize(static_cast<size_t>(channels));
  const size_t total = stride * static_cast<size_t>(channels);
  // With zero frames one 32-byte unit is still requested, so the channels have a real address to
  // point at.
  data_.reset(static_cast<float*>(
      base::AlignedAlloc(total ? total * sizeof(float) : kChannelAlignment, kChannelAlignment)));
  for (size_t i = 0; i < channel_data_.size(); ++i)
    channel_data_[i] = data_.get() + i * stride;
}

AudioBus::AudioBus(int channels) : can_set_channel_data_(true) {
  CheckChannels(channels);
  channel_data_.assign(static_cast<size_t>(channels), nullptr);
}

AudioBus::~AudioBus() {
  // Tells the owner of wrapped memory that the bus is done with it.
  if (wrapped_data_deleter_cb_)
    std::move(wrapped_data_deleter_cb_).Run();
}

std::unique_ptr<AudioBus> AudioBus::Create(int channels, int frames) {
  // The constructor is protected, so std::make_unique cannot reach it.
  return std::unique_ptr<AudioBus>(new AudioBus(channels, frames));
}

std::unique_ptr<AudioBus> AudioBus::Create(const AudioParameters& params) {
  return Create(params.channels(), params.frames_per_buffer());
}

std::unique_ptr<AudioBus> AudioBus::CreateWrapper(int channels) {
  return std::unique_ptr<AudioBus>(new AudioBus(channels));
}

void AudioBus::CheckOverflow(int start_frame, int frames, int total_frames) {
  CHECK_GE(start_frame, 0);
  CHECK_GE(frames, 0);
  CHECK_GT(total_frames, -1);
  // The sum is taken in 64 bits, so two large ints cannot wrap round and pass.
  CHECK_LE(static_cast<int64_t>(start_frame) + frames, total_frames);
}

void AudioBus::SetChannelData(int channel, float* data) {
  CHECK(can_set_channel_data_);
  CHECK(data);
  CHECK(channel >= 0 && channel < channels());
  channel_data_[static_cast<size_t>(channel)] = data;
}

void AudioBus::set_frames(int frames) {
  CHECK(can_set_channel_data_);
  CHECK_GE(frames, 0);
  frames_ = frames;
}

void AudioBus::SetWrappedDataDeleter(base::OnceClosure deleter) {
  CHECK(!wrapped_data_deleter_cb_);
  wrapped_data_deleter_cb_ = std::move(deleter);
}

size_t AudioBus::bitstream_capacity() const {
  // A wrapper whose channel 0 is unset has no room; otherwise 4 frames give 16 bytes.
  return channel_data_.empty() || !channel_data_[0]
             ? 0
             : static_cast<size_t>(frames_) * sizeof(float);
}

void AudioBus::SetBitstreamDataSize(size_t data_size) {
  CHECK_LE(data_size, bitstream_capacity());
  bitstream_data_size_ = data_size;
}

void AudioBus::Zero() {
  ZeroFrames(frames_);
}

void AudioBus::ZeroFrames(int frames) {
  ZeroFramesPartial(0, frames);
}

void AudioBus::ZeroFramesPartial(int start_frame, int frames) {
  CheckOverflow(start_frame, frames, frames_);
  // Zero frames return before the channel pointers are used, which in an unfilled wrapper are
  // null.
  if (frames <= 0)
    return;
  for (float* data : channel_data_)
    std::memset(data + start_frame, 0, sizeof(float) * static_cast<size_t>(frames));
}

bool AudioBus::AreFramesZero() const {
  for (const float* data : channel_data_) {
    for (int i = 0; i < frames_; ++i) {
      // An exact test: -0.0 counts as zero, NaN does not.
      if (data[i] != 0.0f)
        return false;
    }
  }
  return true;
}

void AudioBus::CopyTo(AudioBus* dest) const {
  CHECK_EQ(channels(), dest->channels());
  CHECK_EQ(frames(), dest->frames());
  CopyPartialFramesTo(0, frames_, 0, dest);
}

void AudioBus::CopyPartialFramesTo(int source_start_frame,
                                   int frame_count,
                                   int dest_start_frame,
                                   AudioBus* dest) const {
  CHECK_EQ(channels(), dest->channels());
  // Both ranges are checked, since source and destination may differ in length.
  CheckOverflow(source_start_frame, frame_count, frames_);
  CheckOverflow(dest_start_frame, frame_count, dest->frames());
  if (frame_count <= 0)
    return;
  for (int i = 0; i < channels(); ++i) {
    std::memcpy(dest->channel(i) + dest_start_frame, channel(i) + source_start_frame,
                sizeof(float) * static_cast<size_t>(frame_count));
  }
}

}  // namespace media
