#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_TRAIL_DATA_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_TRAIL_DATA_H_

#include <stdint.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gfx/geometry/point_f.h"
#include "ui_prediction/input_predictor.h"
#include "ui_prediction/prediction_metrics_handler.h"

namespace zell {

// The recent ink points of one pointer, oldest first, and four predictor
// experiments run over them; one experiment may supply predicted points to
// draw.
class ZELL_SERVICE_EXPORT DelegatedInkTrailData {
 public:
  static constexpr size_t kMaximumDelegatedInkPointsStored = 128;
  static constexpr int kNumberOfExperiments = 4;

  DelegatedInkTrailData();
  ~DelegatedInkTrailData();

  DelegatedInkTrailData(const DelegatedInkTrailData&) = delete;
  DelegatedInkTrailData& operator=(const DelegatedInkTrailData&) = delete;

  // The predictor kind named by `name`; Kalman for an unknown name.
  static std::unique_ptr<ui::InputPredictor> CreatePredictor(const std::string& name);

  void AddPoint(const gfx::DelegatedInkPoint& point);
  // Appends the drawn experiment's predictions to `points` (not empty,
  // oldest first) and records every experiment's metrics.
  void PredictPoints(std::vector<gfx::DelegatedInkPoint>* points,
                     gfx::DelegatedInkMetadata* metadata);
  void Reset();
  bool ContainsMatchingPoint(gfx::DelegatedInkMetadata* metadata) const;
  void ErasePointsOlderThanMetadata(gfx::DelegatedInkMetadata* metadata);
  void UpdateMetrics(gfx::DelegatedInkMetadata* metadata);

  const std::map<base::TimeTicks, gfx::PointF>& GetPoints() const { return points_; }
  int32_t pointer_id() const { return pointer_id_; }
  std::optional<int32_t> drawn_experiment() const { return drawn_experiment_; }
  ui::InputPredictor* predictor_for_test(int experiment) {
    return experiments_[experiment].predictor.get();
  }
  // Replaces every experiment's predictor.
  void SetPredictorsForTest(
      std::array<std::unique_ptr<ui::InputPredictor>, kNumberOfExperiments> predictors);
  void set_drawn_experiment_for_test(std::optional<int32_t> experiment) {
    drawn_experiment_ = experiment;
  }

 private:
  struct Experiment {
    std::unique_ptr<ui::InputPredictor> predictor;
    std::unique_ptr<ui::PredictionMetricsHandler> metrics_handler;
  };

  std::array<Experiment, kNumberOfExperiments> experiments_;
  std::map<base::TimeTicks, gfx::PointF> points_;
  int32_t pointer_id_ = 0;
  std::optional<int32_t> drawn_experiment_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_TRAIL_DATA_H_
