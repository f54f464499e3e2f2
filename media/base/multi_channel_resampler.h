#ifndef MEDIA_BASE_MULTI_CHANNEL_RESAMPLER_H_
#define MEDIA_BASE_MULTI_CHANNEL_RESAMPLER_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "media/base/media_export.h"
#include "media/base/sinc_resampler.h"

namespace media {

class AudioBus;

// One sinc resampler per channel, run in lock step: channel 0 drives the
// reads and the other channels copy what that read delivered.
class MEDIA_EXPORT MultiChannelResampler {
 public:
  // Must fill every frame of every channel of `audio_bus`; `frame_delay` is
  // the number of output frames already produced in the current Resample.
  using ReadCB = base::RepeatingCallback<void(int frame_delay, AudioBus* audio_bus)>;

  MultiChannelResampler(int channels,
                        double io_sample_rate_ratio,
                        size_t request_frames,
                        ReadCB read_cb);
  // With a forced convolution routine (tests and benchmarks).
  MultiChannelResampler(int channels,
                        double io_sample_rate_ratio,
                        size_t request_frames,
                        ReadCB read_cb,
                        SincResampler::ConvolveVariant variant);
  MultiChannelResampler(const MultiChannelResampler&) = delete;
  MultiChannelResampler& operator=(const MultiChannelResampler&) = delete;
  virtual ~MultiChannelResampler();

  void Resample(int frames, AudioBus* audio_bus);
  void Flush();
  void SetRatio(double io_sample_rate_ratio);
  void PrimeWithSilence();
  int ChunkSize() const;
  int GetMaxInputFramesRequested(int output_frames_requested) const;
  double BufferedFrames() const;

 private:
  void ProvideInput(int channel, int frames, float* destination);

  const ReadCB read_cb_;
  std::vector<std::unique_ptr<SincResampler>> channel_resamplers_;
  std::vector<SincResampler*> lock_step_;
  std::vector<float*> destinations_;
  std::unique_ptr<AudioBus> spare_channels_bus_;
  std::unique_ptr<AudioBus> callback_bus_;
  int frames_done_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_MULTI_CHANNEL_RESAMPLER_H_
