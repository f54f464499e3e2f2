/*
 * Queues real and predicted pointer positions, then measures how far each prediction lies from the
 * real path at the same time. EvaluatePrediction interpolates between the two real events around a
 * prediction and keeps predictions that real events have not reached yet.
 */
#include "ui_prediction/prediction_metrics_handler.h"

#include <cmath>
#include <utility>

#include "base/metrics/histogram_functions.h"

namespace ui {

PredictionMetricsHandler::PredictionMetricsHandler(std::string name) : name_(std::move(name)) {}

PredictionMetricsHandler::~PredictionMetricsHandler() = default;

void PredictionMetricsHandler::AddRealEvent(const gfx::PointF& pos,
                                            base::TimeTicks time_stamp,
                                            base::TimeTicks frame_time,
                                            bool scrolling) {
  // Keeps real_ strictly increasing in time, which the search and the division in
  // EvaluatePrediction rely on.
  if (!real_.empty() && time_stamp <= real_.back().time_stamp)
    return;
  real_.push_back({pos, time_stamp});
  if (real_.size() > kMaxEvents)
    real_.pop_front();
}

void PredictionMetricsHandler::AddPredictedEvent(const gfx::PointF& pos,
                                                 base::TimeTicks time_stamp,
                                                 base::TimeTicks frame_time,
                                                 bool scrolling) {
  predicted_.push_back({pos, time_stamp});
  if (predicted_.size() > kMaxEvents)
    predicted_.pop_front();
}

void PredictionMetricsHandler::EvaluatePrediction() {
  if (real_.size() < 2)
    return;
  std::deque<Event> pending;
  for (const Event& predicted : predicted_) {
    if (predicted.time_stamp > real_.back().time_stamp) {
      pending.push_back(predicted);
      continue;
    }
    // The real events around this time are gone or never came, so the prediction is dropped
    // unmeasured.
    if (predicted.time_stamp < real_.front().time_stamp)
      continue;
    size_t i = 1;
    // Stays in bounds because the prediction is no later than the last real event.
    while (real_[i].time_stamp < predicted.time_stamp)
      ++i;
    const Event& a = real_[i - 1];
    const Event& b = real_[i];
    const double span = (b.time_stamp - a.time_stamp).InMillisecondsF();
    // Real x of 0 at 0 ms and 10 at 10 ms, with a prediction for 5 ms, gives s = 0.5 and x = 5.
    const double s = span > 0 ? (predicted.time_stamp - a.time_stamp).InMillisecondsF() / span : 1;
    const double x = a.pos.x() + (b.pos.x() - a.pos.x()) * s;
    const double y = a.pos.y() + (b.pos.y() - a.pos.y()) * s;
    const double error = std::hypot(predicted.pos.x() - x, predicted.pos.y() - y);
    // The cast drops the fraction, so an error of 3.9 is recorded as 3.
    base::UmaHistogramCustomCounts(name_ + ".PredictionError",
                                   static_cast<int>(std::fmin(error, 1000.0)), 1, 1000,
                                   50);
  }
  // Measured predictions go away here, so none is recorded twice.
  predicted_ = std::move(pending);
}

void PredictionMetricsHandler::Reset() {
  real_.clear();
  predicted_.clear();
}

}  // namespace ui
