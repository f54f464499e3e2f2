#ifndef MEDIA_BASE_AUDIO_CONVERTER_H_
#define MEDIA_BASE_AUDIO_CONVERTER_H_

#include <cstdint>
#include <list>
#include <memory>

#include "media/base/audio_glitch_info.h"
#include "media/base/audio_parameters.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;
class AudioPullFifo;
class ChannelMixer;
class MultiChannelResampler;

// Pulls audio of one shape from its inputs, mixes them by volume and does
// the channel mixing, resampling and rebuffering the output shape needs:
// down-mixing before resampling, up-mixing after. Not thread-safe.
class MEDIA_EXPORT AudioConverter {
 public:
  class MEDIA_EXPORT InputCallback {
   public:
    // Fills all of `audio_bus` and returns the volume to apply;
    // `frames_delayed` (at the input rate) play before its first frame.
    virtual double ProvideInput(AudioBus* audio_bus,
                                uint32_t frames_delayed,
                                const AudioGlitchInfo& glitch_info) = 0;

   protected:
    virtual ~InputCallback() = default;
  };

  AudioConverter(const AudioParameters& input_params,
                 const AudioParameters& output_params,
                 bool disable_fifo);
  AudioConverter(const AudioConverter&) = delete;
  AudioConverter& operator=(const AudioConverter&) = delete;
  ~AudioConverter();

  void ConvertWithInfo(uint32_t initial_frames_delayed,
                       const AudioGlitchInfo& glitch_info,
                       AudioBus* dest);
  void Convert(AudioBus* dest);

  void AddInput(InputCallback* input);
  // Removes every occurrence; Reset() when none are left.
  void RemoveInput(InputCallback* input);
  bool empty() const { return transform_inputs_.empty(); }

  void Reset();
  int ChunkSize() const;
  void PrimeWithSilence();
  int GetMaxInputFramesRequested(int output_frames_requested) const;

  bool has_resampler_for_testing() const { return resampler_ != nullptr; }
  bool has_fifo_for_testing() const { return audio_fifo_ != nullptr; }
  bool has_mixer_for_testing() const { return channel_mixer_ != nullptr; }
  bool mix_before_resampling_for_testing() const { return downmix_early_; }

 private:
  void ProvideInput(int resampler_frame_delay, AudioBus* audio_bus);
  void SourceCallback(int fifo_frame_delay, AudioBus* audio_bus);
  void CreateUnmixedAudioIfNecessary(int frames);

  std::list<InputCallback*> transform_inputs_;
  std::unique_ptr<AudioPullFifo> audio_fifo_;
  int chunk_size_;
  std::unique_ptr<MultiChannelResampler> resampler_;
  std::unique_ptr<ChannelMixer> channel_mixer_;
  std::unique_ptr<AudioBus> unmixed_audio_;
  std::unique_ptr<AudioBus> mixer_input_audio_bus_;
  bool downmix_early_ = false;
  uint32_t initial_frames_delayed_ = 0;
  uint32_t resampler_frames_delayed_ = 0;
  double io_sample_rate_ratio_;
  const int input_channel_count_;
  AudioGlitchInfo::Accumulator glitch_info_accumulator_;
};

// A converter that is itself an input of another converter.
class MEDIA_EXPORT LoopbackAudioConverter : public AudioConverter::InputCallback {
 public:
  LoopbackAudioConverter(const AudioParameters& input_params,
                         const AudioParameters& output_params,
                         bool disable_fifo);
  LoopbackAudioConverter(const LoopbackAudioConverter&) = delete;
  LoopbackAudioConverter& operator=(const LoopbackAudioConverter&) = delete;
  ~LoopbackAudioConverter() override;

  void AddInput(AudioConverter::InputCallback* input) { audio_converter_.AddInput(input); }
  void RemoveInput(AudioConverter::InputCallback* input) { audio_converter_.RemoveInput(input); }
  bool empty() const { return audio_converter_.empty(); }

  double ProvideInput(AudioBus* audio_bus,
                      uint32_t frames_delayed,
                      const AudioGlitchInfo& glitch_info) override;

 private:
  AudioConverter audio_converter_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_CONVERTER_H_
