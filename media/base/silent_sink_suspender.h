#ifndef MEDIA_BASE_SILENT_SINK_SUSPENDER_H_
#define MEDIA_BASE_SILENT_SINK_SUSPENDER_H_

#include <memory>

#include "base/containers/circular_deque.h"
#include "base/functional/cancelable_callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "media/base/fake_audio_worker.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;

// Passes rendering through to a real sink while the audio is audible;
// after a run of silence longer than the timeout it pauses the real sink
// and renders from a fake worker instead, and switches back when audio
// becomes audible without losing what was rendered meanwhile.
class MEDIA_EXPORT SilentSinkSuspender : public AudioRendererSink::RenderCallback {
 public:
  // Rendered audio held for the real sink while switching back is capped
  // at this span; beyond it the oldest is dropped.
  static constexpr base::TimeDelta kMaxCarryOver = base::Seconds(1);

  SilentSinkSuspender(AudioRendererSink::RenderCallback* callback,
                      base::TimeDelta silence_timeout,
                      const AudioParameters& params,
                      scoped_refptr<AudioRendererSink> sink,
                      const scoped_refptr<base::SingleThreadTaskRunner>& worker);
  SilentSinkSuspender(const SilentSinkSuspender&) = delete;
  SilentSinkSuspender& operator=(const SilentSinkSuspender&) = delete;
  ~SilentSinkSuspender() override;

  // AudioRendererSink::RenderCallback; `dest` is null when the fake worker
  // calls.
  int Render(base::TimeDelta delay,
             base::TimeTicks delay_timestamp,
             const AudioGlitchInfo& glitch_info,
             AudioBus* dest) override;
  void OnRenderError() override;

  // The owner paused the real sink.
  void OnPaused();
  void SetDetectSilence(bool detect_silence);
  bool IsUsingFakeSinkForTesting();
  size_t carry_over_for_testing();

 private:
  void TransitionSinks(bool use_fake_sink);
  size_t MaxCarryOverBuses() const;

  AudioRendererSink::RenderCallback* const callback_;
  const AudioParameters params_;
  const scoped_refptr<AudioRendererSink> sink_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  base::TimeTicks first_silence_time_;
  const base::TimeDelta silence_timeout_;
  FakeAudioWorker fake_sink_;
  base::Lock transition_lock_;
  bool is_using_fake_sink_ = false;
  bool is_transition_pending_ = false;
  bool detect_silence_ = true;
  base::circular_deque<std::unique_ptr<AudioBus>> buffers_after_silence_;
  base::CancelableRepeatingCallback<void(bool)> sink_transition_callback_;
  base::TimeDelta latest_output_delay_;
  base::TimeTicks latest_output_delay_timestamp_;
  base::TimeTicks fake_sink_transition_time_;
};

}  // namespace media

#endif  // MEDIA_BASE_SILENT_SINK_SUSPENDER_H_
