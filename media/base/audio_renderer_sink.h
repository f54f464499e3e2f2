/*
 * Defines the interface between a producer of audio and the output that plays it. The producer
 * passes a RenderCallback to Initialize, and the output then pulls audio through Render and
 * reports failures through OnRenderError. Sinks are reference counted across threads, while the
 * callback is a plain pointer whose owner must keep it alive as long as the sink may use it.
 */
#ifndef MEDIA_BASE_AUDIO_RENDERER_SINK_H_
#define MEDIA_BASE_AUDIO_RENDERER_SINK_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_glitch_info.h"
#include "media/base/audio_parameters.h"
#include "media/base/media_export.h"
#include "media/base/output_device_info.h"

namespace media {

class AudioBus;

// An audio output that pulls rendered audio from its render callback.
class MEDIA_EXPORT AudioRendererSink
    : public base::RefCountedThreadSafe<AudioRendererSink> {
 public:
  class MEDIA_EXPORT RenderCallback {
   public:
    // Fills `dest` with audio that plays `delay` after `delay_timestamp`;
    // returns the frames filled.
    virtual int Render(base::TimeDelta delay,
                       base::TimeTicks delay_timestamp,
                       const AudioGlitchInfo& glitch_info,
                       AudioBus* dest) = 0;
    virtual void OnRenderError() = 0;

   protected:
    // Protected, so a sink cannot delete the callback through this interface.
    virtual ~RenderCallback() = default;
  };

  using OutputDeviceInfoCB = base::OnceCallback<void(OutputDeviceInfo)>;

  virtual void Initialize(const AudioParameters& params, RenderCallback* callback) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Play() = 0;
  virtual void Flush() = 0;
  virtual bool SetVolume(double volume) = 0;
  virtual OutputDeviceInfo GetOutputDeviceInfo() = 0;
  virtual void GetOutputDeviceInfoAsync(OutputDeviceInfoCB info_cb) = 0;
  virtual bool IsOptimizedForHardwareParameters() = 0;
  virtual bool CurrentThreadIsRenderingThread() = 0;

 protected:
  friend class base::RefCountedThreadSafe<AudioRendererSink>;
  // Protected so that only the reference count, named as a friend above, ends a sink's life.
  virtual ~AudioRendererSink() = default;
};

using OutputDeviceStatusCB = base::OnceCallback<void(OutputDeviceStatus)>;

// A sink that can move to another output device.
class MEDIA_EXPORT SwitchableAudioRendererSink : public AudioRendererSink {
 public:
  // The callback may run before this call returns, as AudioRendererMixerInput does when the device
  // does not change.
  virtual void SwitchOutputDevice(const std::string& device_id, OutputDeviceStatusCB callback) = 0;

 protected:
  ~SwitchableAudioRendererSink() override = default;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_SINK_H_
