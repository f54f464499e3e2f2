/*
 * Takes each capture through a sequence: ObserveEventAndDecideCapture applies the rate limit and
 * hands out a frame number, RecordCapture or RecordWillNotCapture settles that decision, and
 * FinishCapture says whether the frame may be delivered. The decided number and event time sit in
 * single fields, so a decision has to be recorded before the next event is accepted. Utilization
 * from the pipeline and the consumer moves one area scale, which GetCaptureSize applies on top of
 * the size constraints.
 */
#include "media/capture/content/video_capture_oracle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/strings/stringprintf.h"

namespace media {
namespace {

// Utilisations above this shrink the capture area, below the lower mark
// they let it grow back.
constexpr double kOverloadedUtilization = 1.0;
// From this mark up to the overload mark the scale holds still, which keeps the size from swinging
// back and forth under a steady load.
constexpr double kUnderUtilization = 0.6;
constexpr double kShrinkStep = 0.8;
// The inverse of the shrink step, so one growth undoes one shrink: 1.0 to 0.8 and back to 1.0.
constexpr double kGrowStep = 1.25;
constexpr double kMinThrottleScale = 0.1;
constexpr base::TimeDelta kMaxFrameDuration = base::Seconds(1);

}  // namespace

VideoCaptureOracle::VideoCaptureOracle(bool enable_auto_throttling)
    : auto_throttling_enabled_(enable_auto_throttling) {}

VideoCaptureOracle::~VideoCaptureOracle() = default;

void VideoCaptureOracle::SetMinCapturePeriod(base::TimeDelta period) {
  min_capture_period_ = period;
  // The estimate is raised to the new period but not lowered; after a shorter period is set, later
  // captures bring it down.
  estimated_frame_duration_ = std::max(estimated_frame_duration_, period);
}

void VideoCaptureOracle::SetMinSizeChangePeriod(base::TimeDelta period) {
  min_size_change_period_ = period;
}

void VideoCaptureOracle::SetCaptureSizeConstraints(const gfx::Size& min_size,
                                                   const gfx::Size& max_size,
                                                   bool use_fixed_aspect_ratio) {
  min_size_ = min_size;
  max_size_ = max_size;
  fixed_aspect_ratio_ = use_fixed_aspect_ratio;
}

void VideoCaptureOracle::SetAutoThrottlingEnabled(bool enabled) {
  auto_throttling_enabled_ = enabled;
  if (!enabled)
    throttle_scale_ = 1.0;
}

void VideoCaptureOracle::SetSourceSize(const gfx::Size& source_size) {
  source_size_ = source_size;
}

void VideoCaptureOracle::SetLogCallback(
    base::RepeatingCallback<void(const std::string&)> log_callback) {
  log_callback_ = std::move(log_callback);
}

bool VideoCaptureOracle::ObserveEventAndDecideCapture(Event event,
                                                      const gfx::Rect& damage_rect,
                                                      base::TimeTicks event_time) {
  // Measured from the last committed capture, so a dropped one doesn't hold back the next event.
  // An event exactly one period later passes.
  if (last_capture_time_ && event_time - *last_capture_time_ < min_capture_period_) {
    Log(base::StringPrintf("VideoCaptureOracle: %s rate limited", EventAsString(event)));
    return false;
  }
  // The number is used up even if the capture is then dropped, so committed numbers can have gaps.
  next_frame_number_ = frame_counter_++;
  decided_event_time_ = event_time;
  return true;
}

void VideoCaptureOracle::RecordCapture(double pipeline_utilization) {
  if (last_capture_time_) {
    // A long pause counts as one second at most, so it can't swamp the estimate. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires, when the
    // period exceeds a second.
    const base::TimeDelta interval =
        std::clamp(decided_event_time_ - *last_capture_time_, min_capture_period_,
                   std::max(min_capture_period_, kMaxFrameDuration));
    // A moving average with a quarter weight for the new interval: an estimate of 20 ms and an
    // interval of 40 ms give 25 ms.
    estimated_frame_duration_ = (estimated_frame_duration_ * 3 + interval) / 4;
  }
  last_capture_time_ = decided_event_time_;
  in_flight_[next_frame_number_] = InFlight{decided_event_time_, false};
  AdjustForUtilization(pipeline_utilization, decided_event_time_);
}

void VideoCaptureOracle::RecordWillNotCapture(double pipeline_utilization) {
  AdjustForUtilization(pipeline_utilization, decided_event_time_);
}

bool VideoCaptureOracle::FinishCapture(int frame_number,
                                       bool capture_was_successful,
                                       base::TimeTicks* frame_timestamp) {
  auto it = in_flight_.find(frame_number);
  if (it == in_flight_.end())
    return false;
  const InFlight entry = it->second;
  // Erased whatever the outcome, so finishing the same number twice returns false the second time.
  in_flight_.erase(it);
  if (entry.cancelled || !capture_was_successful || frame_number <= last_delivered_frame_number_)
    return false;
  last_delivered_frame_number_ = frame_number;
  *frame_timestamp = entry.event_time;
  return true;
}

void VideoCaptureOracle::CancelAllCaptures() {
  // Entries are marked rather than erased; each stays in the map until FinishCapture is called for
  // it.
  for (auto& [number, entry] : in_flight_)
    entry.cancelled = true;
}

void VideoCaptureOracle::RecordConsumerFeedback(int frame_number,
                                                const VideoCaptureFeedback& feedback) {
  if (feedback.max_pixels > 0 && feedback.max_pixels < std::numeric_limits<int>::max())
    consumer_max_pixels_ = feedback.max_pixels;
  else
    consumer_max_pixels_.reset();
  // Feedback carries no time of its own, so the last capture's event time stands in for now.
  // Before the first capture the utilization is ignored, though the pixel limit above is kept.
  if (feedback.resource_utilization >= 0 && last_capture_time_)
    AdjustForUtilization(feedback.resource_utilization, *last_capture_time_);
}

gfx::Size VideoCaptureOracle::ComputeConstrainedSize() const {
  // An empty source would divide by zero below, and equal limits leave a single possible size.
  if (source_size_.IsEmpty() || min_size_ == max_size_)
    return max_size_;
  double width = source_size_.width();
  double height = source_size_.height();
  if (fixed_aspect_ratio_) {
    // The 1.0 keeps a small source from being enlarged. A 1280x720 source under a 640x640 maximum
    // scales by 0.5 to 640x360.
    const double scale = std::min({1.0, max_size_.width() / width, max_size_.height() / height});
    width *= scale;
    height *= scale;
  }
  const int w = std::clamp(static_cast<int>(std::lround(width)), min_size_.width(),
                           std::max(min_size_.width(), max_size_.width()));
  const int h = std::clamp(static_cast<int>(std::lround(height)), min_size_.height(),
                           std::max(min_size_.height(), max_size_.height()));
  return gfx::Size(w, h);
}

gfx::Size VideoCaptureOracle::GetCaptureSize() const {
  const gfx::Size size = ComputeConstrainedSize();
  if (!auto_throttling_enabled_ || size.IsEmpty())
    return size;
  double area_scale = throttle_scale_;
  const double area = static_cast<double>(size.width()) * size.height();
  // The stricter of the throttle scale and the consumer's limit wins; they aren't multiplied
  // together.
  if (consumer_max_pixels_ && area * area_scale > *consumer_max_pixels_)
    area_scale = *consumer_max_pixels_ / area;
  if (area_scale >= 1.0)
    return size;
  // The scale applies to the area, so each side takes its square root: 0.8 turns 1000x500 into
  // 894x447. Rounding down keeps the area under the limit unless the minimum size takes over.
  const double factor = std::sqrt(area_scale);
  return gfx::Size(
      std::max(min_size_.width(), static_cast<int>(size.width() * factor)),
      std::max(min_size_.height(), static_cast<int>(size.height() * factor)));
}

void VideoCaptureOracle::AdjustForUtilization(double utilization, base::TimeTicks now) {
  if (!auto_throttling_enabled_)
    return;
  if (last_size_change_time_ && now - *last_size_change_time_ < min_size_change_period_)
    return;
  double scale = throttle_scale_;
  if (utilization > kOverloadedUtilization)
    scale = std::max(kMinThrottleScale, scale * kShrinkStep);
  else if (utilization < kUnderUtilization)
    scale = std::min(1.0, scale * kGrowStep);
  // Returning before the time is stored means that a scale already at its floor or at 1.0 doesn't
  // start a new waiting period.
  if (scale == throttle_scale_)
    return;
  throttle_scale_ = scale;
  last_size_change_time_ = now;
  Log(base::StringPrintf("VideoCaptureOracle: utilization %.2f, capture area scale %.2f",
                         utilization, scale));
}

void VideoCaptureOracle::Log(const std::string& text) {
  if (log_callback_)
    log_callback_.Run(text);
}

// static
const char* VideoCaptureOracle::EventAsString(Event event) {
  switch (event) {
    case kCompositorUpdate:
      return "compositor_update";
    case kRefreshRequest:
      return "timed_refresh";
    case kRefreshDemand:
      return "on_demand_refresh";
    case kNumEvents:
      break;
  }
  return "unknown";
}

}  // namespace media
