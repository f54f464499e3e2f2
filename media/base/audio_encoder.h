/*
 * Defines the packet that audio encoders produce and the interface they implement. Options and the
 * output callback go in through Initialize, audio through Encode; packets come back through the
 * output callback, while the outcome of a request goes to its own done callback. Derived classes
 * pass callbacks through the protected bind helpers so that DisablePostedCallbacks takes effect.
 */
#ifndef MEDIA_BASE_AUDIO_ENCODER_H_
#define MEDIA_BASE_AUDIO_ENCODER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/audio_parameters.h"
#include "media/base/media_export.h"
#include "media/base/status.h"

namespace media {

// Enough for the signature of Encode; code that calls or implements it needs the full type, since
// unique_ptr deletes the bus.
class AudioBus;

// One encoded audio packet. Move-only.
struct MEDIA_EXPORT EncodedAudioBuffer {
  EncodedAudioBuffer();
  EncodedAudioBuffer(const AudioParameters& params,
                     std::unique_ptr<uint8_t[]> data,
                     size_t size,
                     base::TimeTicks timestamp,
                     base::TimeDelta duration = base::TimeDelta());
  EncodedAudioBuffer(EncodedAudioBuffer&&);
  EncodedAudioBuffer& operator=(EncodedAudioBuffer&&);
  ~EncodedAudioBuffer();

  AudioParameters params;
  std::unique_ptr<uint8_t[]> encoded_data;
  // The array pointer does not know its length, so this must change along with it.
  size_t encoded_data_size = 0;
  base::TimeTicks timestamp;
  base::TimeDelta duration;
};

// The interface of audio encoders. Results are posted to the caller's
// sequence unless DisablePostedCallbacks was called.
class MEDIA_EXPORT AudioEncoder {
 public:
  struct MEDIA_EXPORT Options {
    Options();
    Options(const Options&);
    Options& operator=(const Options&);
    ~Options();

    AudioCodec codec;
    // Empty when the caller names no bitrate.
    std::optional<int> bitrate;
    // Reserved; nothing here reads or sets it.
    int reserved = 0;
    int channels = 0;
    int sample_rate = 0;
    // Codec-specific settings, opaque here.
    std::optional<std::vector<uint8_t>> codec_settings;
  };

  using OutputCB =
      base::RepeatingCallback<void(EncodedAudioBuffer, std::optional<std::vector<uint8_t>>)>;
  using EncoderStatusCB = base::OnceCallback<void(EncoderStatus)>;

  AudioEncoder();
  AudioEncoder(const AudioEncoder&) = delete;
  AudioEncoder& operator=(const AudioEncoder&) = delete;
  virtual ~AudioEncoder();

  virtual void Initialize(const Options& options, OutputCB output_cb, EncoderStatusCB done_cb) = 0;
  // Takes over the bus, so the caller cannot read it afterwards.
  virtual void Encode(std::unique_ptr<AudioBus> audio_bus,
                      base::TimeTicks capture_time,
                      EncoderStatusCB done_cb) = 0;
  virtual void Flush(EncoderStatusCB done_cb) = 0;
  virtual void DisablePostedCallbacks();

 protected:
  OutputCB BindCallbackToCurrentLoopIfNeeded(OutputCB callback);
  EncoderStatusCB BindCallbackToCurrentLoopIfNeeded(EncoderStatusCB callback);

  // Read when a callback is wrapped, not when it runs.
  bool post_callbacks_ = true;
  // The base class leaves this and output_cb_ alone; derived classes fill them in.
  Options options_;
  OutputCB output_cb_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_ENCODER_H_
