#ifndef UI_PREDICTION_PREDICTORS_H_
#define UI_PREDICTION_PREDICTORS_H_

#include <stdint.h>

#include <deque>
#include <memory>

#include "ui_prediction/input_predictor.h"

namespace ui {

// Base of the predictors below: the last `capacity` samples, oldest first.
class SampleWindowPredictor : public InputPredictor {
 public:
  void Reset() override;
  void Update(const InputData& new_input) override;

 protected:
  explicit SampleWindowPredictor(size_t capacity) : capacity_(capacity) {}
  bool TooFar(base::TimeTicks frame_time) const;

  std::deque<InputData> samples_;

 private:
  const size_t capacity_;
};

// Extrapolates with the velocity of the last two samples (first order) or
// with velocity and acceleration of the last three (second order).
class LinearPredictor : public SampleWindowPredictor {
 public:
  enum class EquationOrder { kFirstOrder = 2, kSecondOrder = 3 };
  explicit LinearPredictor(EquationOrder order);

  const char* GetName() const override;
  bool HasPrediction() const override;
  std::unique_ptr<InputData> GeneratePrediction(base::TimeTicks frame_time,
                                                base::TimeDelta frame_interval) override;

 private:
  const EquationOrder order_;
};

// Resamples the line through the last two samples at the asked time.
class LinearResampling : public SampleWindowPredictor {
 public:
  LinearResampling();

  const char* GetName() const override;
  bool HasPrediction() const override;
  std::unique_ptr<InputData> GeneratePrediction(base::TimeTicks frame_time,
                                                base::TimeDelta frame_interval) override;
};

// Fits a quadratic in time to the last samples (at least 3) by least
// squares, per axis.
class LeastSquaresPredictor : public SampleWindowPredictor {
 public:
  LeastSquaresPredictor();

  const char* GetName() const override;
  bool HasPrediction() const override;
  std::unique_ptr<InputData> GeneratePrediction(base::TimeTicks frame_time,
                                                base::TimeDelta frame_interval) override;
};

// A steady-state constant-velocity filter per axis.
class KalmanPredictor : public InputPredictor {
 public:
  explicit KalmanPredictor(uint32_t options);

  const char* GetName() const override;
  void Reset() override;
  void Update(const InputData& new_input) override;
  bool HasPrediction() const override;
  std::unique_ptr<InputData> GeneratePrediction(base::TimeTicks frame_time,
                                                base::TimeDelta frame_interval) override;

  uint32_t options() const { return options_; }

 private:
  const uint32_t options_;
  int samples_ = 0;
  base::TimeTicks last_time_;
  // Position and velocity (per millisecond) of each axis.
  double x_ = 0, y_ = 0, vx_ = 0, vy_ = 0;
};

}  // namespace ui

#endif  // UI_PREDICTION_PREDICTORS_H_
