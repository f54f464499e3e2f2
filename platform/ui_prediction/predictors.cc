/*
 * Implements pointer predictors that share one contract: Update feeds samples in time order, and
 * GeneratePrediction returns a position or null when samples are too few or the time is too far
 * ahead. The linear, resampling and least-squares predictors work on a window of recent samples,
 * while KalmanPredictor keeps only a running position and velocity. Times are converted to
 * milliseconds, so velocities are per millisecond.
 */
#include "ui_prediction/predictors.h"

#include <cmath>

namespace ui {

namespace {

double Ms(base::TimeDelta delta) {
  return delta.InMillisecondsF();
}

std::unique_ptr<InputPredictor::InputData> Make(double x, double y, base::TimeTicks time) {
  // Turns an overflowed or undefined result into "no prediction", so callers need to test only for
  // null.
  if (!std::isfinite(x) || !std::isfinite(y))
    return nullptr;
  return std::make_unique<InputPredictor::InputData>(
      InputPredictor::InputData{gfx::PointF(static_cast<float>(x), static_cast<float>(y)), time});
}

}  // namespace

void SampleWindowPredictor::Reset() {
  samples_.clear();
}

void SampleWindowPredictor::Update(const InputData& new_input) {
  // Strictly increasing stamps keep the time differences used as divisors below from being zero.
  if (!samples_.empty() && new_input.time_stamp <= samples_.back().time_stamp)
    return;
  samples_.push_back(new_input);
  if (samples_.size() > capacity_)
    samples_.pop_front();
}

bool SampleWindowPredictor::TooFar(base::TimeTicks frame_time) const {
  // Reads the last sample, so the window must not be empty; callers test HasPrediction first.
  // Exactly 25 ms ahead still passes, as does a time before the last sample.
  return frame_time - samples_.back().time_stamp > kMaxPredictionTime;
}

// The enumerator's value doubles as window size and as the number of samples needed: 2 or 3.
LinearPredictor::LinearPredictor(EquationOrder order)
    : SampleWindowPredictor(static_cast<size_t>(order)), order_(order) {}

const char* LinearPredictor::GetName() const {
  return order_ == EquationOrder::kFirstOrder ? "LinearFirst" : "LinearSecond";
}

bool LinearPredictor::HasPrediction() const {
  return samples_.size() >= static_cast<size_t>(order_);
}

std::unique_ptr<InputPredictor::InputData> LinearPredictor::GeneratePrediction(
    base::TimeTicks frame_time,
    base::TimeDelta frame_interval) {
  // The target is one interval past frame_time, and the limit applies to that later time.
  if (!HasPrediction() || TooFar(frame_time + frame_interval))
    return nullptr;
  const size_t n = samples_.size();
  const InputData& last = samples_[n - 1];
  const InputData& prev = samples_[n - 2];
  const double dt = Ms(last.time_stamp - prev.time_stamp);
  const double vx = (last.pos.x() - prev.pos.x()) / dt;
  const double vy = (last.pos.y() - prev.pos.y()) / dt;
  const double t = Ms(frame_time + frame_interval - last.time_stamp);
  double ax = 0, ay = 0;
  if (order_ == EquationOrder::kSecondOrder) {
    const InputData& first = samples_[n - 3];
    const double dt0 = Ms(prev.time_stamp - first.time_stamp);
    const double vx0 = (prev.pos.x() - first.pos.x()) / dt0;
    const double vy0 = (prev.pos.y() - first.pos.y()) / dt0;
    // Each velocity is an average over its own interval, and the middles of the two intervals lie
    // (dt + dt0) / 2 apart. For x = 0, 1, 4 at 0, 10, 20 ms the velocities are 0.1 and 0.3, so ax
    // = 0.2 / 10 = 0.02.
    ax = (vx - vx0) / ((dt + dt0) / 2);
    ay = (vy - vy0) / ((dt + dt0) / 2);
  }
  // Continuing that example, t = 10 gives 4 + 3 + 1 = 8.
  return Make(last.pos.x() + vx * t + ax * t * t / 2, last.pos.y() + vy * t + ay * t * t / 2,
              frame_time + frame_interval);
}

LinearResampling::LinearResampling() : SampleWindowPredictor(2) {}

const char* LinearResampling::GetName() const {
  return "LinearResampling";
}

bool LinearResampling::HasPrediction() const {
  return samples_.size() >= 2;
}

std::unique_ptr<InputPredictor::InputData> LinearResampling::GeneratePrediction(
    base::TimeTicks frame_time,
    base::TimeDelta frame_interval) {
  // Unlike LinearPredictor, this one aims at frame_time itself, without adding the interval.
  if (!HasPrediction() || TooFar(frame_time))
    return nullptr;
  const InputData& last = samples_[1];
  const InputData& prev = samples_[0];
  // With samples at 0 and 10 ms, a frame at 5 ms gives s = 0.5, between them, and one at 15 ms
  // gives 1.5, half a step beyond the last.
  const double s = Ms(frame_time - prev.time_stamp) / Ms(last.time_stamp - prev.time_stamp);
  return Make(prev.pos.x() + (last.pos.x() - prev.pos.x()) * s,
              prev.pos.y() + (last.pos.y() - prev.pos.y()) * s, frame_time);
}

LeastSquaresPredictor::LeastSquaresPredictor() : SampleWindowPredictor(8) {}

const char* LeastSquaresPredictor::GetName() const {
  return "LeastSquares";
}

bool LeastSquaresPredictor::HasPrediction() const {
  // A quadratic has three coefficients, so fewer samples would not determine it.
  return samples_.size() >= 3;
}

std::unique_ptr<InputPredictor::InputData> LeastSquaresPredictor::GeneratePrediction(
    base::TimeTicks frame_time,
    base::TimeDelta frame_interval) {
  if (!HasPrediction() || TooFar(frame_time))
    return nullptr;
  // Normal equations of p(t) = c0 + c1 t + c2 t^2, t in ms from the last
  // sample, solved by Cramer's rule.
  const base::TimeTicks origin = samples_.back().time_stamp;
  double s[5] = {0, 0, 0, 0, 0};
  double bx[3] = {0, 0, 0}, by[3] = {0, 0, 0};
  for (const InputData& sample : samples_) {
    const double t = Ms(sample.time_stamp - origin);
    double power = 1;
    for (int k = 0; k < 5; ++k, power *= t) {
      // s[k] sums t^k over the samples, so s[0] is their number; bx and by sum t^k times the
      // position.
      s[k] += power;
      if (k < 3) {
        bx[k] += power * sample.pos.x();
        by[k] += power * sample.pos.y();
      }
    }
  }
  const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  // No unique fit exists then, and solve divides by d.
  if (d == 0)
    return nullptr;
  auto solve = [&](const double b[3], double c[3]) {
    for (int col = 0; col < 3; ++col) {
      double a[3][3];
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
          a[r][k] = k == col ? b[r] : m[r][k];
      c[col] = det(a) / d;
    }
  };
  double cx[3], cy[3];
  solve(bx, cx);
  solve(by, cy);
  const double t = Ms(frame_time - origin);
  // For x = 0, 1, 4 at 0, 10, 20 ms the fit is 4 + 0.4 t + 0.01 t^2, which gives 9 at t = 10.
  return Make(cx[0] + cx[1] * t + cx[2] * t * t, cy[0] + cy[1] * t + cy[2] * t * t, frame_time);
}

KalmanPredictor::KalmanPredictor(uint32_t options) : options_(options) {}

const char* KalmanPredictor::GetName() const {
  return "Kalman";
}

void KalmanPredictor::Reset() {
  // A zero count makes the next Update start afresh, so the old last_time_ is not compared again.
  samples_ = 0;
  x_ = y_ = vx_ = vy_ = 0;
}

void KalmanPredictor::Update(const InputData& new_input) {
  constexpr double kAlpha = 0.5;
  constexpr double kBeta = 0.2;
  if (samples_ == 0) {
    x_ = new_input.pos.x();
    y_ = new_input.pos.y();
    vx_ = vy_ = 0;
  } else {
    // Also keeps dt positive for the divisions below.
    if (new_input.time_stamp <= last_time_)
      return;
    const double dt = Ms(new_input.time_stamp - last_time_);
    const double px = x_ + vx_ * dt;
    const double py = y_ + vy_ * dt;
    const double rx = new_input.pos.x() - px;
    const double ry = new_input.pos.y() - py;
    // Moves the state to the new time, then corrects it by part of the miss. From x = 0 at rest, a
    // sample of 10 after 10 ms misses by 10, so x_ becomes 5 and vx_ becomes 0.2.
    x_ = px + kAlpha * rx;
    y_ = py + kAlpha * ry;
    vx_ += kBeta * rx / dt;
    vy_ += kBeta * ry / dt;
  }
  last_time_ = new_input.time_stamp;
  ++samples_;
}

bool KalmanPredictor::HasPrediction() const {
  // The first sample sets only the position; by the third, the velocity has been corrected twice.
  return samples_ >= 3;
}

std::unique_ptr<InputPredictor::InputData> KalmanPredictor::GeneratePrediction(
    base::TimeTicks frame_time,
    base::TimeDelta frame_interval) {
  const base::TimeTicks time = frame_time + frame_interval;
  if (!HasPrediction() || time - last_time_ > kMaxPredictionTime)
    return nullptr;
  const double t = Ms(time - last_time_);
  return Make(x_ + vx_ * t, y_ + vy_ * t, time);
}

}  // namespace ui
