#ifndef MEDIA_CAPTURE_CONTENT_VIDEO_CAPTURE_ORACLE_H_
#define MEDIA_CAPTURE_CONTENT_VIDEO_CAPTURE_ORACLE_H_

#include <stdint.h>

#include <map>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "media/capture/video_capture_feedback.h"

namespace media {

// Decides, event by event, whether a source update becomes a captured
// frame and at what size, limits the capture rate, and shrinks the capture
// size while the pipeline or the consumer is overloaded (auto-throttling).
class VideoCaptureOracle {
 public:
  enum Event {
    kCompositorUpdate = 0,
    kRefreshRequest = 1,
    kRefreshDemand = 2,
    kNumEvents,
  };

  // The smallest interval between captures until SetMinCapturePeriod.
  static constexpr base::TimeDelta kDefaultMinCapturePeriod = base::Microseconds(16666);
  static constexpr base::TimeDelta kDefaultMinSizeChangePeriod = base::Seconds(3);

  explicit VideoCaptureOracle(bool enable_auto_throttling);
  VideoCaptureOracle(const VideoCaptureOracle&) = delete;
  VideoCaptureOracle& operator=(const VideoCaptureOracle&) = delete;
  virtual ~VideoCaptureOracle();

  void SetMinCapturePeriod(base::TimeDelta period);
  void SetMinSizeChangePeriod(base::TimeDelta period);
  // Capture sizes stay within [min_size, max_size]; with a fixed aspect
  // ratio they keep the source's.
  void SetCaptureSizeConstraints(const gfx::Size& min_size,
                                 const gfx::Size& max_size,
                                 bool use_fixed_aspect_ratio);
  void SetAutoThrottlingEnabled(bool enabled);
  void SetSourceSize(const gfx::Size& source_size);
  void SetLogCallback(base::RepeatingCallback<void(const std::string&)> log_callback);

  // True when the event becomes a capture; next_frame_number() then names
  // it. The event time must not go back.
  bool ObserveEventAndDecideCapture(Event event,
                                    const gfx::Rect& damage_rect,
                                    base::TimeTicks event_time);
  // The capture just decided is committed; `pipeline_utilization` is the
  // share of the pipeline in use (1.0 = at its target).
  void RecordCapture(double pipeline_utilization);
  // The capture just decided was dropped because no buffer was free.
  void RecordWillNotCapture(double pipeline_utilization);
  // Ends a committed capture. True when it is to be delivered, with
  // `frame_timestamp` its reference time; false when it failed, was
  // cancelled or comes after a later frame was delivered.
  virtual bool FinishCapture(int frame_number,
                             bool capture_was_successful,
                             base::TimeTicks* frame_timestamp);
  // Every committed capture not yet finished will finish unsuccessfully.
  void CancelAllCaptures();
  void RecordConsumerFeedback(int frame_number, const VideoCaptureFeedback& feedback);

  int next_frame_number() const { return next_frame_number_; }
  // The size the next frame should have.
  virtual gfx::Size GetCaptureSize() const;
  const gfx::Size& source_size() const { return source_size_; }
  base::TimeDelta min_capture_period() const { return min_capture_period_; }
  base::TimeDelta min_size_change_period() const { return min_size_change_period_; }
  base::TimeDelta estimated_frame_duration() const { return estimated_frame_duration_; }
  bool auto_throttling_enabled() const { return auto_throttling_enabled_; }
  const gfx::Size& min_capture_size() const { return min_size_; }
  const gfx::Size& max_capture_size() const { return max_size_; }
  bool fixed_aspect_ratio() const { return fixed_aspect_ratio_; }

  // "compositor_update", "timed_refresh", "on_demand_refresh".
  static const char* EventAsString(Event event);

 private:
  struct InFlight {
    base::TimeTicks event_time;
    bool cancelled = false;
  };

  void Log(const std::string& text);
  gfx::Size ComputeConstrainedSize() const;
  // Shrinks or grows the throttled capture area from a utilisation.
  void AdjustForUtilization(double utilization, base::TimeTicks now);

  bool auto_throttling_enabled_;
  base::TimeDelta min_capture_period_ = kDefaultMinCapturePeriod;
  base::TimeDelta min_size_change_period_ = kDefaultMinSizeChangePeriod;
  base::TimeDelta estimated_frame_duration_ = kDefaultMinCapturePeriod;
  gfx::Size min_size_{2, 2};
  gfx::Size max_size_{3840, 2160};
  bool fixed_aspect_ratio_ = false;
  gfx::Size source_size_;
  int next_frame_number_ = 0;
  int frame_counter_ = 0;
  int last_delivered_frame_number_ = -1;
  std::optional<base::TimeTicks> last_capture_time_;
  base::TimeTicks decided_event_time_;
  std::optional<base::TimeTicks> last_size_change_time_;
  std::map<int, InFlight> in_flight_;
  // Area scale from auto-throttling, in (0, 1].
  double throttle_scale_ = 1.0;
  std::optional<int> consumer_max_pixels_;
  base::RepeatingCallback<void(const std::string&)> log_callback_;
};

}  // namespace media

#endif  // MEDIA_CAPTURE_CONTENT_VIDEO_CAPTURE_ORACLE_H_
