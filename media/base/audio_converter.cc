/*
 * Converts audio on demand: a request for output travels back through the stages to the inputs,
 * and the samples return the same way. ConvertWithInfo() asks the resampler if there is one,
 * otherwise ProvideInput() directly; ProvideInput() reads through the FIFO if there is one;
 * SourceCallback() then calls the inputs and mixes them. Stages that the parameters do not need
 * are not created. The caller's delay and glitch information wait in members, because the
 * callbacks in between carry only a delay of their own.
 */
#include "media/base/audio_converter.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_pull_fifo.h"
#include "media/base/channel_mixer.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/sinc_resampler.h"
#include "media/base/vector_math.h"

namespace media {

AudioConverter::AudioConverter(const AudioParameters& input_params,
                               const AudioParameters& output_params,
                               bool disable_fifo)
    : chunk_size_(input_params.frames_per_buffer()),
      io_sample_rate_ratio_(static_cast<double>(input_params.sample_rate()) /
                            output_params.sample_rate()),
      input_channel_count_(input_params.channels()) {
  CHECK(input_params.IsValid());
  CHECK(output_params.IsValid());

  // Layouts are compared as well as counts, since two layouts can have equally many channels but
  // different speakers.
  if (input_params.channel_layout() != output_params.channel_layout() ||
      input_params.channels() != output_params.channels()) {
    channel_mixer_ = std::make_unique<ChannelMixer>(input_params, output_params);
    // Mixing down first leaves fewer channels to resample or buffer: 5.1 to stereo then processes
    // two channels instead of six.
    downmix_early_ = input_params.channels() > output_params.channels();
  }

  const int processing_channels =
      downmix_early_ ? output_params.channels() : input_params.channels();
  if (input_params.sample_rate() != output_params.sample_rate()) {
    // Unless the FIFO is disabled, the resampler asks for whole input buffers, so inputs see the
    // size they were configured with.
    const int request_size = disable_fifo ? SincResampler::kDefaultRequestSize
                                          : input_params.frames_per_buffer();
    // Unretained keeps nothing alive; the resampler is owned by this object and goes away with it.
    resampler_ = std::make_unique<MultiChannelResampler>(
        processing_channels, io_sample_rate_ratio_, static_cast<size_t>(request_size),
        base::BindRepeating(&AudioConverter::ProvideInput, base::Unretained(this)));
  }

  // The resampler already requests a size of its own choosing, so the FIFO is left for equal rates
  // with different buffer sizes.
  if (disable_fifo || resampler_)
    return;
  if (input_params.frames_per_buffer() != output_params.frames_per_buffer()) {
    audio_fifo_ = std::make_unique<AudioPullFifo>(
        processing_channels, chunk_size_,
        base::BindRepeating(&AudioConverter::SourceCallback, base::Unretained(this)));
  }
}

AudioConverter::~AudioConverter() = default;

// Keeps the bare pointer without owning it, so the input must outlive its stay in the list. An
// input added twice is called twice per request.
void AudioConverter::AddInput(InputCallback* input) {
  transform_inputs_.push_back(input);
}

void AudioConverter::RemoveInput(InputCallback* input) {
  transform_inputs_.remove(input);
  if (transform_inputs_.empty())
    Reset();
}

// Discards samples held over between calls, so later output does not begin with audio from before
// the reset. The list of inputs stays as it is.
void AudioConverter::Reset() {
  if (audio_fifo_)
    audio_fifo_->Clear();
  if (resampler_)
    resampler_->Flush();
}

int AudioConverter::ChunkSize() const {
  return resampler_ ? resampler_->ChunkSize() : chunk_size_;
}

void AudioConverter::PrimeWithSilence() {
  if (resampler_)
    resampler_->PrimeWithSilence();
}

int AudioConverter::GetMaxInputFramesRequested(int output_frames_requested) const {
  return resampler_ ? resampler_->GetMaxInputFramesRequested(output_frames_requested)
                    : output_frames_requested;
}

void AudioConverter::ConvertWithInfo(uint32_t initial_frames_delayed,
                                     const AudioGlitchInfo& glitch_info,
                                     AudioBus* dest) {
  // Counted in output frames; SourceCallback() scales it to the input rate.
  initial_frames_delayed_ = initial_frames_delayed;
  // Added before the early return, so glitches reported while there are no inputs are passed on
  // once there is one.
  glitch_info_accumulator_.Add(glitch_info);

  if (transform_inputs_.empty()) {
    dest->Zero();
    return;
  }

  // True when channels are added or only the layout differs. The earlier stages then fill a
  // scratch bus with input channels, and the mixer writes dest last.
  const bool needs_mixing = channel_mixer_ && !downmix_early_;
  if (needs_mixing)
    CreateUnmixedAudioIfNecessary(dest->frames());
  AudioBus* temp_dest = needs_mixing ? unmixed_audio_.get() : dest;

  if (resampler_)
    resampler_->Resample(temp_dest->frames(), temp_dest);
  else
    ProvideInput(0, temp_dest);

  if (needs_mixing)
    channel_mixer_->Transform(temp_dest, dest);
}

void AudioConverter::Convert(AudioBus* dest) {
  TRACE_EVENT1("audio", "AudioConverter::Convert", "sample rate ratio", io_sample_rate_ratio_);
  ConvertWithInfo(0, AudioGlitchInfo(), dest);
}

void AudioConverter::ProvideInput(int resampler_frame_delay, AudioBus* dest) {
  TRACE_EVENT1("audio", "AudioConverter::ProvideInput", "resampler frame delay",
               resampler_frame_delay);
  resampler_frames_delayed_ = static_cast<uint32_t>(resampler_frame_delay);
  if (audio_fifo_)
    audio_fifo_->Consume(dest, dest->frames());
  else
    SourceCallback(0, dest);
}

void AudioConverter::SourceCallback(int fifo_frame_delay, AudioBus* dest) {
  TRACE_EVENT1("audio", "AudioConverter::SourceCallback", "fifo frame delay", fifo_frame_delay);
  const bool needs_downmix = channel_mixer_ && downmix_early_;

  // Recreated only when the frame count changes, so steady requests allocate nothing here.
  if (!mixer_input_audio_bus_ || mixer_input_audio_bus_->frames() != dest->frames())
    mixer_input_audio_bus_ = AudioBus::Create(input_channel_count_, dest->frames());
  if (needs_downmix)
    CreateUnmixedAudioIfNecessary(dest->frames());
  AudioBus* const temp_dest = needs_downmix ? unmixed_audio_.get() : dest;

  // The ratio is input rate over output rate: from 24 kHz to 48 kHz it is 0.5, so 480 output
  // frames of delay become 240 input frames.
  uint32_t total_frames_delayed =
      static_cast<uint32_t>(std::round(initial_frames_delayed_ * io_sample_rate_ratio_));
  if (resampler_) {
    total_frames_delayed +=
        static_cast<uint32_t>(std::round(resampler_frames_delayed_ * io_sample_rate_ratio_));
  }
  // The FIFO sits on the input side, so its delay is already in input frames and is not scaled.
  if (audio_fifo_)
    total_frames_delayed += static_cast<uint32_t>(fifo_frame_delay);

  // A lone input writes straight into the destination, which saves a copy. With several, each
  // fills the shared mixing bus in turn.
  AudioBus* const provide_input_dest =
      transform_inputs_.size() == 1 ? temp_dest : mixer_input_audio_bus_.get();

  // Taken once before the loop, so that all inputs see the same glitches and the next request does
  // not report them again.
  const AudioGlitchInfo glitch_info = glitch_info_accumulator_.GetAndReset();
  for (auto it = transform_inputs_.begin(); it != transform_inputs_.end(); ++it) {
    InputCallback* input = *it;
    const float volume = static_cast<float>(
        input->ProvideInput(provide_input_dest, total_frames_delayed, glitch_info));
    // The first input overwrites the destination, which may hold old samples, and the later ones
    // add to it. That is why a silent first input still has to zero it.
    if (it == transform_inputs_.begin()) {
      if (volume == 1.0f) {
        if (temp_dest != provide_input_dest)
          provide_input_dest->CopyTo(temp_dest);
      } else if (volume > 0) {
        for (int i = 0; i < provide_input_dest->channels(); ++i) {
          vector_math::FMUL(provide_input_dest->channel(i), volume,
                            provide_input_dest->frames(), temp_dest->channel(i));
        }
      } else {
        temp_dest->Zero();
      }
      continue;
    }
    if (volume > 0) {
      for (int i = 0; i < mixer_input_audio_bus_->channels(); ++i) {
        vector_math::FMAC(mixer_input_audio_bus_->channel(i), volume,
                          mixer_input_audio_bus_->frames(), temp_dest->channel(i));
      }
    }
  }

  if (needs_downmix)
    channel_mixer_->Transform(temp_dest, dest);
}

// One scratch bus serves both mixing directions, since downmix_early_ allows only one of them per
// converter.
void AudioConverter::CreateUnmixedAudioIfNecessary(int frames) {
  if (!unmixed_audio_ || frames != unmixed_audio_->frames())
    unmixed_audio_ = AudioBus::Create(input_channel_count_, frames);
}

LoopbackAudioConverter::LoopbackAudioConverter(const AudioParameters& input_params,
                                               const AudioParameters& output_params,
                                               bool disable_fifo)
    : audio_converter_(input_params, output_params, disable_fifo) {}

LoopbackAudioConverter::~LoopbackAudioConverter() = default;

// The inner converter has already applied its inputs' volumes, so the result is passed on at 1.0.
// The delay, at the outer input rate, counts as the inner converter's output-side delay.
double LoopbackAudioConverter::ProvideInput(AudioBus* audio_bus,
                                            uint32_t frames_delayed,
                                            const AudioGlitchInfo& glitch_info) {
  audio_converter_.ConvertWithInfo(frames_delayed, glitch_info, audio_bus);
  return 1.0;
}

}  // namespace media
