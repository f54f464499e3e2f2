/*
 * Declares the interface through which an input obtains a sink to query a device and later trades
 * that sink for a mixer it may share.
 */
#ifndef MEDIA_BASE_AUDIO_RENDERER_MIXER_POOL_H_
#define MEDIA_BASE_AUDIO_RENDERER_MIXER_POOL_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/unguessable_token.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/media_export.h"
#include "media/base/output_device_info.h"

namespace media {

class AudioRendererMixer;

// Creates and shares mixers and sinks by owner, device and parameters;
// implemented outside this library.
class MEDIA_EXPORT AudioRendererMixerPool {
 public:
  virtual ~AudioRendererMixerPool() = default;

  // The mixer is lent as a raw pointer. The caller gives it back through ReleaseMixer, once per
  // acquisition, and must not use it afterwards because the pool may destroy it.
  virtual AudioRendererMixer* AcquireMixer(const base::UnguessableToken& owner_token,
                                           const AudioParameters& input_params,
                                           AudioLatency::Type latency,
                                           const OutputDeviceInfo& sink_info,
                                           scoped_refptr<AudioRendererSink> sink) = 0;
  virtual void ReleaseMixer(AudioRendererMixer* mixer) = 0;
  virtual scoped_refptr<AudioRendererSink> AcquireSink(const base::UnguessableToken& owner_token,
                                                   const std::string& device_id) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_MIXER_POOL_H_
