#ifndef MEDIA_BASE_AUDIO_RENDERER_MIXER_INPUT_H_
#define MEDIA_BASE_AUDIO_RENDERER_MIXER_INPUT_H_

#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "base/unguessable_token.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/media_export.h"
#include "media/base/output_device_info.h"

namespace media {

class AudioRendererMixer;
class AudioRendererMixerPool;

// What a stream talks to instead of a real sink: feeds a shared mixer
// obtained from the pool. Operations other than ProvideInput and
// SetVolume run on the owner's sequence.
class MEDIA_EXPORT AudioRendererMixerInput : public SwitchableAudioRendererSink,
                                             public AudioConverter::InputCallback {
 public:
  AudioRendererMixerInput(AudioRendererMixerPool* mixer_pool,
                          const base::UnguessableToken& owner_token,
                          const std::string& device_id,
                          AudioLatency::Type latency);
  AudioRendererMixerInput(const AudioRendererMixerInput&) = delete;
  AudioRendererMixerInput& operator=(const AudioRendererMixerInput&) = delete;

  // SwitchableAudioRendererSink:
  void Initialize(const AudioParameters& params, RenderCallback* renderer) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Play() override;
  void Flush() override;
  bool SetVolume(double volume) override;
  OutputDeviceInfo GetOutputDeviceInfo() override;
  void GetOutputDeviceInfoAsync(OutputDeviceInfoCB info_cb) override;
  bool IsOptimizedForHardwareParameters() override;
  bool CurrentThreadIsRenderingThread() override;
  void SwitchOutputDevice(const std::string& device_id, OutputDeviceStatusCB callback) override;

  // Called by the mixer.
  void OnRenderError();

  // AudioConverter::InputCallback:
  double ProvideInput(AudioBus* audio_bus,
                      uint32_t frames_delayed,
                      const AudioGlitchInfo& glitch_info) override;

 private:
  ~AudioRendererMixerInput() override;

  void ReleaseMixer(AudioRendererMixer* mixer);
  void OnDeviceInfoReceived(OutputDeviceInfoCB info_cb, OutputDeviceInfo device_info);
  void OnDeviceSwitchReady(OutputDeviceStatusCB switch_cb,
                           scoped_refptr<AudioRendererSink> sink,
                           OutputDeviceInfo device_info);

  AudioRendererMixerPool* const mixer_pool_;
  base::Lock volume_lock_;
  bool playing_ = false;
  double volume_ = 1.0;
  scoped_refptr<AudioRendererSink> sink_;
  std::optional<OutputDeviceInfo> device_info_;
  AudioParameters params_;
  int fade_in_frames_ = 0;
  int fade_in_left_ = 0;
  const base::UnguessableToken owner_token_;
  std::string device_id_;
  const AudioLatency::Type latency_;
  AudioRendererMixer* mixer_ = nullptr;
  // The owner's sequence, where a mixer released from inside one of its
  // own callbacks is handed back to the pool.
  scoped_refptr<base::SequencedTaskRunner> owner_task_runner_;
  // Paused (or stopped): ProvideInput renders silence without calling the
  // stream, as a pause from inside a callback takes effect after it.
  bool paused_ = false;
  RenderCallback* callback_ = nullptr;
  bool device_info_pending_ = false;
  bool switch_in_progress_ = false;
  OutputDeviceInfoCB pending_device_info_cb_;
  std::string pending_switch_device_id_;
  OutputDeviceStatusCB pending_switch_cb_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_MIXER_INPUT_H_
