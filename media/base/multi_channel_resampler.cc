/*
 * Resamples multichannel audio with one SincResampler per channel but a single read callback for
 * all of them. Resample produces the output in chunks, and ProvideInput answers when a resampler
 * wants input: channel 0 runs the callback, which also fills the spare buffers that the other
 * channels then copy from. This relies on channel 0 asking first and on the resamplers staying in
 * the same state, so Flush, SetRatio and PrimeWithSilence go to all of them, while the queries ask
 * channel 0 alone.
 */
#include "media/base/multi_channel_resampler.h"

#include <algorithm>
#include <cstring>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "media/base/audio_bus.h"

namespace media {

MultiChannelResampler::MultiChannelResampler(int channels,
                                             double io_sample_rate_ratio,
                                             size_t request_frames,
                                             ReadCB read_cb)
    : MultiChannelResampler(channels, io_sample_rate_ratio, request_frames, std::move(read_cb),
                            SincResampler::ConvolveVariant::kAuto) {}

MultiChannelResampler::MultiChannelResampler(int channels,
                                             double io_sample_rate_ratio,
                                             size_t request_frames,
                                             ReadCB read_cb,
                                             SincResampler::ConvolveVariant variant)
    : read_cb_(std::move(read_cb)), callback_bus_(AudioBus::CreateWrapper(channels)) {
  CHECK_GT(channels, 0);
  const int request = static_cast<int>(request_frames);
  channel_resamplers_.reserve(static_cast<size_t>(channels));
  for (int i = 0; i < channels; ++i) {
    // base::Unretained fits because the resamplers holding this callback are owned by this object.
    // The bound index tells ProvideInput which channel is asking.
    channel_resamplers_.push_back(std::make_unique<SincResampler>(
        io_sample_rate_ratio, request,
        base::BindRepeating(&MultiChannelResampler::ProvideInput, base::Unretained(this), i),
        variant));
  }
  for (const auto& resampler : channel_resamplers_)
    lock_step_.push_back(resampler.get());
  destinations_.resize(channel_resamplers_.size());
  // The wrapper bus points at memory held elsewhere. Channels 1 and up are tied here to the spare
  // bus for good: with three channels, wrapper channels 1 and 2 use spare channels 0 and 1.
  // Channel 0 gets its pointer at each read.
  callback_bus_->set_frames(request);
  if (channels > 1) {
    spare_channels_bus_ = AudioBus::Create(channels - 1, request);
    for (int i = 0; i < channels - 1; ++i)
      callback_bus_->SetChannelData(i + 1, spare_channels_bus_->channel(i));
  }
}

MultiChannelResampler::~MultiChannelResampler() = default;

void MultiChannelResampler::Resample(int frames, AudioBus* audio_bus) {
  CHECK_GT(audio_bus->channels(), 0);
  if (audio_bus->channels() == 1) {
    channel_resamplers_[0]->Resample(frames, audio_bus->channel(0));
    return;
  }
  CHECK_EQ(static_cast<size_t>(audio_bus->channels()), channel_resamplers_.size());
  frames_done_ = 0;
  while (frames_done_ < frames) {
    // The spare buffers hold one read at a time, so a second read before the other channels had
    // copied the first would overwrite it. If ChunkSize() were to stay at 200, a request for 500
    // frames would run as 200, 200 and 100.
    const int n = std::min(channel_resamplers_[0]->ChunkSize(), frames - frames_done_);
    for (size_t i = 0; i < destinations_.size(); ++i)
      destinations_[i] = audio_bus->channel(static_cast<int>(i)) + frames_done_;
    SincResampler::ResampleInLockStep(lock_step_.data(), static_cast<int>(lock_step_.size()), n,
                                      destinations_.data());
    // Advanced after the chunk, so a read reports the frames finished before its chunk: 0, 200 and
    // 400 in that example.
    frames_done_ += n;
  }
}

void MultiChannelResampler::ProvideInput(int channel, int frames, float* destination) {
  if (channel == 0) {
    // Lets the callback write channel 0 straight into the resampler's own buffer, with no copy.
    callback_bus_->SetChannelData(0, destination);
    read_cb_.Run(frames_done_, callback_bus_.get());
  } else {
    // Relies on channel 0 having read for this same step, and on `frames` not exceeding the
    // request size for which the spare bus was allocated.
    std::memcpy(destination, callback_bus_->channel(channel),
                sizeof(float) * static_cast<size_t>(frames));
  }
}

void MultiChannelResampler::Flush() {
  for (auto& resampler : channel_resamplers_)
    resampler->Flush();
}

void MultiChannelResampler::SetRatio(double io_sample_rate_ratio) {
  for (auto& resampler : channel_resamplers_)
    resampler->SetRatio(io_sample_rate_ratio);
}

void MultiChannelResampler::PrimeWithSilence() {
  for (auto& resampler : channel_resamplers_)
    resampler->PrimeWithSilence();
}

int MultiChannelResampler::ChunkSize() const {
  return channel_resamplers_[0]->ChunkSize();
}

int MultiChannelResampler::GetMaxInputFramesRequested(int output_frames_requested) const {
  return channel_resamplers_[0]->GetMaxInputFramesRequested(output_frames_requested);
}

double MultiChannelResampler::BufferedFrames() const {
  return channel_resamplers_[0]->BufferedFrames();
}

}  // namespace media
