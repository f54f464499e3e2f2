#ifndef UI_PREDICTION_INPUT_PREDICTOR_H_
#define UI_PREDICTION_INPUT_PREDICTOR_H_

#include <memory>

#include "base/time/time.h"
#include "gfx/geometry/point_f.h"

namespace ui {

// Predicts where a pointer will be from its recent samples.
class InputPredictor {
 public:
  struct InputData {
    gfx::PointF pos;
    base::TimeTicks time_stamp;
  };

  // Predictions further than this past the last sample are not made.
  static constexpr base::TimeDelta kMaxPredictionTime = base::Milliseconds(25);

  virtual ~InputPredictor() = default;

  virtual const char* GetName() const = 0;
  virtual void Reset() = 0;
  // A sample not newer than the last one is ignored.
  virtual void Update(const InputData& new_input) = 0;
  virtual bool HasPrediction() const = 0;
  // The predicted position at `frame_time`, or null.
  virtual std::unique_ptr<InputData> GeneratePrediction(base::TimeTicks frame_time,
                                                        base::TimeDelta frame_interval) = 0;
};

}  // namespace ui

#endif  // UI_PREDICTION_INPUT_PREDICTOR_H_
