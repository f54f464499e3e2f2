#ifndef GFX_GEOMETRY_MASK_FILTER_INFO_H_
#define GFX_GEOMETRY_MASK_FILTER_INFO_H_

#include <iosfwd>
#include <optional>
#include <string>

#include "gfx/geometry/linear_gradient.h"
#include "gfx/geometry/rrect_f.h"

namespace gfx {

class AxisTransform2d;
class Transform;

// A mask for drawn content: a rounded-rectangle clip, and optionally an
// alpha gradient over the clip's rectangle.
class MaskFilterInfo {
 public:
  MaskFilterInfo() = default;
  explicit MaskFilterInfo(const RRectF& rrect) : rounded_corner_bounds_(rrect) {}
  MaskFilterInfo(const RRectF& rrect, const LinearGradient& gradient_mask)
      : rounded_corner_bounds_(rrect), gradient_mask_(gradient_mask) {}

  // Empty when the bounds are: the mask then has no effect.
  bool IsEmpty() const { return rounded_corner_bounds_.IsEmpty(); }

  const RRectF& rounded_corner_bounds() const { return rounded_corner_bounds_; }
  const RectF& bounds() const { return rounded_corner_bounds_.rect(); }

  // Whether some corner is rounded.
  bool HasRoundedCorners() const;

  const std::optional<LinearGradient>& gradient_mask() const { return gradient_mask_; }
  // Whether a gradient with at least one step is present.
  bool HasGradientMask() const { return gradient_mask_ && !gradient_mask_->IsEmpty(); }

  // Maps the mask through |transform|. Scales, flips, quarter turns and
  // translations (transforms that keep axis-aligned rectangles axis-aligned
  // and non-degenerate) are exact, corners and radii following the content.
  // Any other transform cannot carry a rounded rectangle: the mask becomes
  // empty and false is returned. An empty mask stays empty (true).
  bool ApplyTransform(const Transform& transform);
  bool ApplyTransform(const AxisTransform2d& transform);

  std::string ToString() const;

  friend bool operator==(const MaskFilterInfo&, const MaskFilterInfo&) = default;

 private:
  RRectF rounded_corner_bounds_;
  std::optional<LinearGradient> gradient_mask_;
};

std::ostream& operator<<(std::ostream& os, const MaskFilterInfo& info);

}  // namespace gfx

#endif  // GFX_GEOMETRY_MASK_FILTER_INFO_H_
