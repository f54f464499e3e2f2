#ifndef MEDIA_BASE_AUDIO_RENDERER_MIXER_H_
#define MEDIA_BASE_AUDIO_RENDERER_MIXER_H_

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/media_export.h"

namespace media {

class AudioRendererMixerInput;

// Mixes any number of inputs into one real output sink; inputs at other
// sample rates share one resampling stage per rate. Pauses the sink after
// a while without inputs.
class MEDIA_EXPORT AudioRendererMixer : public AudioRendererSink::RenderCallback {
 public:
  AudioRendererMixer(const AudioParameters& output_params, scoped_refptr<AudioRendererSink> sink);
  AudioRendererMixer(const AudioRendererMixer&) = delete;
  AudioRendererMixer& operator=(const AudioRendererMixer&) = delete;
  ~AudioRendererMixer() override;

  // These may also be called from inside an input's callback during
  // Render or OnRenderError (a stream pausing or stopping itself): then
  // they take effect when that call ends (error callbacks: before the next
  // input is told), without waiting for the lock the call holds.
  void AddMixerInput(const AudioParameters& input_params, AudioConverter::InputCallback* input);
  void RemoveMixerInput(const AudioParameters& input_params, AudioConverter::InputCallback* input);
  void AddErrorCallback(AudioRendererMixerInput* input);
  void RemoveErrorCallback(AudioRendererMixerInput* input);

  bool CurrentThreadIsRenderingThread();
  // True inside an input's callback from Render or OnRenderError; the
  // mixer must not be released there.
  bool CurrentThreadIsInsideCallback() const;
  void SetPauseDelayForTesting(base::TimeDelta delay);
  const AudioParameters& get_output_params() const { return output_params_; }
  size_t rate_converter_count_for_testing();

  // AudioRendererSink::RenderCallback:
  int Render(base::TimeDelta delay,
             base::TimeTicks delay_timestamp,
             const AudioGlitchInfo& glitch_info,
             AudioBus* audio_bus) override;
  void OnRenderError() override;

 private:
  enum class Op { kAddInput, kRemoveInput, kAddError, kRemoveError };
  struct PendingOp {
    Op op;
    AudioParameters params;
    AudioConverter::InputCallback* input;
    AudioRendererMixerInput* error_input;
  };

  void ApplyLocked(const PendingOp& op);
  void ApplyPendingLocked();

  const AudioParameters output_params_;
  const scoped_refptr<AudioRendererSink> audio_sink_;
  base::Lock mixer_lock_;
  std::set<AudioRendererMixerInput*> error_callbacks_;
  std::map<int, std::unique_ptr<LoopbackAudioConverter>> converters_;
  AudioConverter aggregate_converter_;
  base::TimeDelta pause_delay_;
  base::TimeTicks last_play_time_;
  bool playing_ = true;
  std::atomic<std::thread::id> locked_callback_thread_{};
  std::vector<PendingOp> pending_ops_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_MIXER_H_
