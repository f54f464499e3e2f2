/*
 * Keeps one pointer's points in a time-ordered map and feeds each new one to four predictors of
 * the same kind. For a frame, points older than the metadata are erased, the remaining ones go to
 * the metrics as real events, and PredictPoints then extends the caller's list and evaluates. At
 * most one experiment adds points to the drawing; the others only yield metrics.
 */
#include "components/zell/service/display/delegated_ink_trail_data.h"

#include <utility>

#include "base/metrics/histogram_functions.h"
#include "base/trace_event/trace_event.h"
#include "ui_prediction/predictors.h"
#include "zell_common/features.h"

namespace zell {

namespace {

struct ExperimentShape {
  int predicted_points;
  base::TimeDelta spacing;
};

// Shares its index with experiments_ and the numbered histograms, so reordering the rows would
// change what each metric measures.
constexpr ExperimentShape kExperiments[DelegatedInkTrailData::kNumberOfExperiments] = {
    {1, base::Milliseconds(12)},
    {2, base::Milliseconds(6)},
    {1, base::Milliseconds(6)},
    {2, base::Milliseconds(3)},
};

}  // namespace

DelegatedInkTrailData::DelegatedInkTrailData() {
  const std::string predictor = features::InkPredictor();
  for (int i = 0; i < kNumberOfExperiments; ++i) {
    experiments_[i].metrics_handler = std::make_unique<ui::PredictionMetricsHandler>(
        "Renderer.DelegatedInkTrail.PredictionExperiment" + std::to_string(i));
    experiments_[i].predictor = CreatePredictor(predictor);
  }
  // Without a value, the comparison with the experiment index in PredictPoints is never true and
  // no prediction is drawn.
  drawn_experiment_ = features::ShouldDrawPredictedInkPoints();
}

DelegatedInkTrailData::~DelegatedInkTrailData() = default;

// static
std::unique_ptr<ui::InputPredictor> DelegatedInkTrailData::CreatePredictor(
    const std::string& name) {
  if (name == features::kPredictorLinearResampling)
    return std::make_unique<ui::LinearResampling>();
  if (name == features::kPredictorLinear1)
    return std::make_unique<ui::LinearPredictor>(ui::LinearPredictor::EquationOrder::kFirstOrder);
  if (name == features::kPredictorLinear2)
    return std::make_unique<ui::LinearPredictor>(ui::LinearPredictor::EquationOrder::kSecondOrder);
  if (name == features::kPredictorLsq)
    return std::make_unique<ui::LeastSquaresPredictor>();
  return std::make_unique<ui::KalmanPredictor>(3);
}

void DelegatedInkTrailData::SetPredictorsForTest(
    std::array<std::unique_ptr<ui::InputPredictor>, kNumberOfExperiments> predictors) {
  for (int i = 0; i < kNumberOfExperiments; ++i)
    experiments_[i].predictor = std::move(predictors[i]);
}

void DelegatedInkTrailData::AddPoint(const gfx::DelegatedInkPoint& point) {
  if (points_.empty())
    pointer_id_ = point.pointer_id();
  // The predictors also get a point whose time is already stored, while the map keeps the earlier
  // position, as emplace does not overwrite.
  for (Experiment& experiment : experiments_)
    experiment.predictor->Update({point.point(), point.timestamp()});
  // Erasing before the insert keeps the map at 128 points or fewer; the map's order makes begin()
  // the oldest.
  if (points_.size() == kMaximumDelegatedInkPointsStored)
    points_.erase(points_.begin());
  points_.emplace(point.timestamp(), point.point());
}

void DelegatedInkTrailData::PredictPoints(std::vector<gfx::DelegatedInkPoint>* points,
                                          gfx::DelegatedInkMetadata* metadata) {
  TRACE_EVENT0("delegated_ink_trails", "DelegatedInkTrailData::PredictPoints");
  for (int i = 0; i < kNumberOfExperiments; ++i) {
    Experiment& experiment = experiments_[i];
    base::TimeDelta improvement;
    if (experiment.predictor->HasPrediction()) {
      for (int k = 0; k < kExperiments[i].predicted_points; ++k) {
        // For the drawn experiment, each appended prediction becomes the base of the next. If row
        // 1 is drawn and the last point is at 16 ms, it asks for 22 ms and then, if the prediction
        // bears that time, for 28 ms.
        const base::TimeTicks time = points->back().timestamp() + kExperiments[i].spacing;
        std::unique_ptr<ui::InputPredictor::InputData> prediction =
            experiment.predictor->GeneratePrediction(time, base::TimeDelta());
        // A failed step ends this experiment's run but keeps the improvement of its earlier step.
        if (!prediction)
          break;
        experiment.metrics_handler->AddPredictedEvent(prediction->pos, prediction->time_stamp,
                                                      metadata->frame_time(), false);
        // The last successful step decides the recorded value: metadata at 0 ms and a prediction
        // at 28 ms give 28 ms. Without any prediction, zero is recorded.
        improvement = prediction->time_stamp - metadata->timestamp();
        if (drawn_experiment_ == i) {
          points->emplace_back(prediction->pos, prediction->time_stamp, pointer_id_);
        }
      }
    }
    experiment.metrics_handler->EvaluatePrediction();
    base::UmaHistogramTimes(
        "Renderer.DelegatedInkTrail.LatencyImprovementWithPrediction.Experiment" +
            std::to_string(i),
        improvement);
  }
}

void DelegatedInkTrailData::Reset() {
  for (Experiment& experiment : experiments_) {
    experiment.predictor->Reset();
    experiment.metrics_handler->Reset();
  }
}

bool DelegatedInkTrailData::ContainsMatchingPoint(gfx::DelegatedInkMetadata* metadata) const {
  // This finds the first point at or after the metadata's time, so the equality test is needed to
  // reject a later one: metadata at 109 ms would find a point at 116 ms.
  auto it = points_.lower_bound(metadata->timestamp());
  if (it == points_.end() || it->first != metadata->timestamp())
    return false;
  return gfx::DelegatedInkPoint(it->second, it->first).MatchesDelegatedInkMetadata(metadata);
}

void DelegatedInkTrailData::ErasePointsOlderThanMetadata(gfx::DelegatedInkMetadata* metadata) {
  while (!points_.empty()) {
    auto oldest = points_.begin();
    // Points are visited oldest first, so the scan can end at the first one to keep. The point
    // with the metadata's own time stays as the start of the trail, and a point at the metadata's
    // position ends the scan whatever its time.
    if (oldest->first >= metadata->timestamp() || oldest->second == metadata->point())
      break;
    points_.erase(oldest);
  }
}

void DelegatedInkTrailData::UpdateMetrics(gfx::DelegatedInkMetadata* metadata) {
  for (Experiment& experiment : experiments_) {
    for (const auto& [timestamp, point] : points_)
      experiment.metrics_handler->AddRealEvent(point, timestamp, metadata->frame_time(), false);
  }
}

}  // namespace zell
