/*
 * Declares a handler that is fed real and predicted events as they come and, on
 * EvaluatePrediction, turns the predictions that real events have caught up with into histogram
 * samples.
 */
#ifndef UI_PREDICTION_PREDICTION_METRICS_HANDLER_H_
#define UI_PREDICTION_PREDICTION_METRICS_HANDLER_H_

#include <deque>
#include <string>

#include "base/time/time.h"
#include "gfx/geometry/point_f.h"

namespace ui {

// Compares predicted positions with the real ones that arrive later and
// records the error under "<name>.PredictionError".
class PredictionMetricsHandler {
 public:
  // Limit of each queue on its own; a 65th event pushes out the oldest.
  static constexpr size_t kMaxEvents = 64;

  explicit PredictionMetricsHandler(std::string name);
  ~PredictionMetricsHandler();

  void AddRealEvent(const gfx::PointF& pos,
                    base::TimeTicks time_stamp,
                    base::TimeTicks frame_time,
                    bool scrolling);
  void AddPredictedEvent(const gfx::PointF& pos,
                         base::TimeTicks time_stamp,
                         base::TimeTicks frame_time,
                         bool scrolling);
  // Does nothing with fewer than two real events; the predictions then stay queued.
  void EvaluatePrediction();
  void Reset();

  const std::string& name() const { return name_; }
  size_t real_event_count() const { return real_.size(); }
  size_t predicted_event_count() const { return predicted_.size(); }

 private:
  struct Event {
    gfx::PointF pos;
    base::TimeTicks time_stamp;
  };

  const std::string name_;
  // Strictly increasing in time stamp.
  std::deque<Event> real_;
  // In order of arrival, which need not be order of time.
  std::deque<Event> predicted_;
};

}  // namespace ui

#endif  // UI_PREDICTION_PREDICTION_METRICS_HANDLER_H_
