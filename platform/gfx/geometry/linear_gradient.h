#ifndef GFX_GEOMETRY_LINEAR_GRADIENT_H_
#define GFX_GEOMETRY_LINEAR_GRADIENT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace gfx {

class AxisTransform2d;
class Transform;

// An alpha gradient along a direction, used as a mask: up to kMaxStepCount
// steps, each a position (fraction) along the gradient line and an alpha.
//
// The angle is in degrees, counter-clockwise as seen on screen: 0 runs to
// the right, 90 upward (toward smaller y), 180 to the left.
class LinearGradient {
 public:
  static constexpr size_t kMaxStepCount = 8;

  struct Step {
    float fraction = 0;
    uint8_t alpha = 0;
    friend bool operator==(const Step&, const Step&) = default;
  };
  using StepArray = std::array<Step, kMaxStepCount>;

  LinearGradient() = default;
  explicit LinearGradient(int16_t angle) : angle_(angle) {}
  LinearGradient(const StepArray& steps, size_t step_count, int16_t angle = 0);

  bool IsEmpty() const { return step_count_ == 0; }

  // Appends a step; CHECK-fails when all kMaxStepCount are in use.
  void AddStep(float fraction, uint8_t alpha);
  // Reverses the order of the steps and mirrors their fractions.
  void ReverseSteps();

  const StepArray& steps() const { return steps_; }
  size_t step_count() const { return step_count_; }

  int16_t angle() const { return angle_; }
  void set_angle(int16_t degrees) { angle_ = degrees; }

  // Re-aims the gradient for content mapped by the 2D part of |transform|:
  // the direction follows the inverse transpose, so the lines of equal
  // alpha stay where the content takes them. Step fractions are kept. A
  // positive uniform scale or a translation leaves the angle as it is; a
  // transform whose 2D part is singular leaves the gradient unchanged.
  void ApplyTransform(const Transform& transform);
  void ApplyTransform(const AxisTransform2d& transform);

  std::string ToString() const;

  friend bool operator==(const LinearGradient& a, const LinearGradient& b);

 private:
  void ApplyLinear(double a, double b, double c, double d);

  int16_t angle_ = 0;
  size_t step_count_ = 0;
  StepArray steps_{};
};

std::ostream& operator<<(std::ostream& os, const LinearGradient& g);

}  // namespace gfx

#endif  // GFX_GEOMETRY_LINEAR_GRADIENT_H_
