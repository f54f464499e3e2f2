/*
 * Turns pushed audio into buses of the output format with a pull-driven AudioConverter. Push()
 * queues input and runs Convert() while enough frames are pending; the converter calls back into
 * ProvideInput(), which drains the queue, and the result goes to the callback. The queue, its
 * frame count and the read offset into the front bus are shared by these steps and must stay in
 * agreement.
 */
#include "media/base/converting_audio_fifo.h"

#include <algorithm>

#include "base/check.h"
#include "media/base/audio_bus.h"
#include "media/base/channel_mixer.h"

namespace media {

ConvertingAudioFifo::ConvertingAudioFifo(const AudioParameters& input_params,
                                         const AudioParameters& output_params,
                                         ConvertCallback convert_callback)
    : convert_callback_(std::move(convert_callback)),
      input_params_(input_params),
      output_params_(output_params),
      inner_converter_(std::make_unique<AudioConverter>(input_params, output_params, true)),
      converted_bus_(AudioBus::Create(output_params.channels(),
                                      output_params.frames_per_buffer())) {
  inner_converter_->AddInput(this);
  inner_converter_->PrimeWithSilence();
  // The most input one output bus can need. Waiting for this much keeps ProvideInput() from
  // padding with silence in the middle of a stream.
  frames_per_convert_ =
      inner_converter_->GetMaxInputFramesRequested(output_params_.frames_per_buffer());
}

ConvertingAudioFifo::~ConvertingAudioFifo() {
  inner_converter_->RemoveInput(this);
}

void ConvertingAudioFifo::Push(std::unique_ptr<AudioBus> input_bus) {
  CHECK(input_bus);
  pending_frames_ += input_bus->frames();
  pending_buses_.push_back(EnsureExpectedChannelCount(std::move(input_bus)));
  while (pending_frames_ >= frames_per_convert_)
    Convert();
}

std::unique_ptr<AudioBus> ConvertingAudioFifo::EnsureExpectedChannelCount(
    std::unique_ptr<AudioBus> bus) {
  if (bus->channels() == input_params_.channels())
    return bus;
  // The mixer is kept between buses and rebuilt only when the incoming channel count changes.
  if (!channel_fixer_ || channel_fixer_params_.channels() != bus->channels()) {
    channel_fixer_params_.Reset(input_params_.format(), ChannelLayoutConfig::Guess(bus->channels()),
                                input_params_.sample_rate(), input_params_.frames_per_buffer());
    channel_fixer_ = std::make_unique<ChannelMixer>(channel_fixer_params_, input_params_);
  }
  // The frame count must not change here, because Push() has already added it to
  // `pending_frames_`.
  auto fixed = AudioBus::Create(input_params_.channels(), bus->frames());
  channel_fixer_->Transform(bus.get(), fixed.get());
  return fixed;
}

void ConvertingAudioFifo::Convert() {
  inner_converter_->Convert(converted_bus_.get());
  // The same bus is overwritten by the next conversion, so the callback must copy whatever it
  // wants to keep.
  convert_callback_.Run(converted_bus_.get());
}

double ConvertingAudioFifo::ProvideInput(AudioBus* audio_bus,
                                         uint32_t frames_delayed,
                                         const AudioGlitchInfo& glitch_info) {
  int written = 0;
  while (written < audio_bus->frames() && pending_frames_ > 0) {
    // With three 200-frame buses queued, a 480-frame request takes 200, 200 and 80 frames, leaving
    // `front_offset_` at 80 and `pending_frames_` at 120.
    AudioBus* front = pending_buses_.front().get();
    const int n = std::min(front->frames() - front_offset_, audio_bus->frames() - written);
    front->CopyPartialFramesTo(front_offset_, n, written, audio_bus);
    written += n;
    front_offset_ += n;
    pending_frames_ -= n;
    if (front_offset_ == front->frames()) {
      pending_buses_.pop_front();
      front_offset_ = 0;
    }
  }
  if (written < audio_bus->frames())
    audio_bus->ZeroFramesPartial(written, audio_bus->frames() - written);
  return 1.0;
}

void ConvertingAudioFifo::Flush() {
  while (pending_frames_ > 0)
    Convert();
  inner_converter_->Reset();
  inner_converter_->PrimeWithSilence();
  // Zero-frame buses add nothing to `pending_frames_`, so some may still be queued after the loop.
  pending_buses_.clear();
  front_offset_ = 0;
  pending_frames_ = 0;
}

}  // namespace media
