#ifndef MEDIA_BASE_AUDIO_SHIFTER_H_
#define MEDIA_BASE_AUDIO_SHIFTER_H_

#include <cstddef>
#include <memory>
#include <utility>

#include "base/containers/circular_deque.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;
class MultiChannelResampler;

// Connects a producer pushing buses stamped with their intended playout
// time to a consumer pulling buses stamped with their real playout time on
// another clock: estimates the drift of both clocks and resamples with a
// ratio near 1 so that each pulled bus plays the audio meant for its time.
// Not thread-safe.
class MEDIA_EXPORT AudioShifter {
 public:
  AudioShifter(base::TimeDelta max_buffer_size,
               base::TimeDelta clock_accuracy,
               base::TimeDelta adjustment_time,
               int rate,
               int channels);
  AudioShifter(const AudioShifter&) = delete;
  AudioShifter& operator=(const AudioShifter&) = delete;
  ~AudioShifter();

  void Push(std::unique_ptr<AudioBus> input, base::TimeTicks playout_time);
  // Always fills `output` (audio or silence).
  void Pull(AudioBus* output, base::TimeTicks playout_time);

  double ratio_for_testing() const { return current_ratio_; }
  size_t queued_buses_for_testing() const { return queue_.size(); }

  // Smooths timestamps that should be spaced by known intervals and
  // estimates how fast their clock runs.
  class MEDIA_EXPORT ClockSmoother {
   public:
    explicit ClockSmoother(base::TimeDelta clock_accuracy);
    ClockSmoother(const ClockSmoother&) = delete;
    ClockSmoother& operator=(const ClockSmoother&) = delete;
    ~ClockSmoother();

    base::TimeTicks Smooth(base::TimeTicks t, base::TimeDelta delta);
    // 0.01: the clock runs 1% fast.
    double Rate() const;

   private:
    base::TimeDelta clock_accuracy_;
    base::circular_deque<std::pair<base::TimeDelta, base::TimeDelta>> measurements_;
    base::TimeDelta inaccuracy_sum_;
    base::TimeDelta inaccuracy_delta_;
    base::TimeTicks previous_;
  };

 private:
  // Exported with its class (a Windows DLL does not export nested classes
  // by themselves).
  struct MEDIA_EXPORT AudioQueueEntry {
    AudioQueueEntry(base::TimeTicks target_playout_time, std::unique_ptr<AudioBus> audio);
    AudioQueueEntry(AudioQueueEntry&& other);
    AudioQueueEntry& operator=(AudioQueueEntry&& other);
    ~AudioQueueEntry();
    base::TimeTicks target_playout_time;
    std::unique_ptr<AudioBus> audio;
  };

  void Zero(AudioBus* output);
  void ResamplerCallback(int frame_delay, AudioBus* destination);
  base::TimeDelta FramesToTime(double frames) const;

  const base::TimeDelta max_queue_;
  const base::TimeDelta clock_accuracy_;
  const base::TimeDelta adjustment_time_;
  const double rate_;
  const int channels_;
  ClockSmoother input_clock_smoother_;
  ClockSmoother output_clock_smoother_;
  bool running_ = false;
  size_t position_ = 0;
  base::circular_deque<AudioQueueEntry> queue_;
  int previous_requested_samples_ = 0;
  base::TimeTicks end_of_last_consumed_audiobus_;
  base::TimeDelta bias_;
  std::unique_ptr<MultiChannelResampler> resampler_;
  double current_ratio_ = 1.0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_SHIFTER_H_
