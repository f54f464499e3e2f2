#ifndef MEDIA_BASE_CONVERTING_AUDIO_FIFO_H_
#define MEDIA_BASE_CONVERTING_AUDIO_FIFO_H_

#include <memory>

#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;
class ChannelMixer;

// Takes buses of one shape (any channel or frame count) and emits whole
// buses of another as soon as enough input has accumulated.
class MEDIA_EXPORT ConvertingAudioFifo : public AudioConverter::InputCallback {
 public:
  using ConvertCallback = base::RepeatingCallback<void(AudioBus*)>;

  ConvertingAudioFifo(const AudioParameters& input_params,
                      const AudioParameters& output_params,
                      ConvertCallback convert_callback);
  ConvertingAudioFifo(const ConvertingAudioFifo&) = delete;
  ConvertingAudioFifo& operator=(const ConvertingAudioFifo&) = delete;
  ~ConvertingAudioFifo() override;

  void Push(std::unique_ptr<AudioBus> input_bus);
  // Converts what is pending, padding the last bus with silence.
  void Flush();

  double ProvideInput(AudioBus* audio_bus,
                      uint32_t frames_delayed,
                      const AudioGlitchInfo& glitch_info) override;

 private:
  std::unique_ptr<AudioBus> EnsureExpectedChannelCount(std::unique_ptr<AudioBus> bus);
  void Convert();

  const ConvertCallback convert_callback_;
  const AudioParameters input_params_;
  const AudioParameters output_params_;
  int front_offset_ = 0;
  int pending_frames_ = 0;
  int frames_per_convert_ = 0;
  std::unique_ptr<ChannelMixer> channel_fixer_;
  AudioParameters channel_fixer_params_;
  std::unique_ptr<AudioConverter> inner_converter_;
  std::unique_ptr<AudioBus> converted_bus_;
  base::circular_deque<std::unique_ptr<AudioBus>> pending_buses_;
};

}  // namespace media

#endif  // MEDIA_BASE_CONVERTING_AUDIO_FIFO_H_
