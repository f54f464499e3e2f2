#ifndef GFX_DELEGATED_INK_METADATA_H_
#define GFX_DELEGATED_INK_METADATA_H_

#include <stdint.h>

#include <string>

#include "base/time/time.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"

namespace gfx {

// What a page tells the display compositor about its ink trail: the last
// point it drew (with that point's time stamp), how the trail looks, and the
// area it may be drawn in.
class DelegatedInkMetadata {
 public:
  DelegatedInkMetadata() = default;
  DelegatedInkMetadata(const PointF& point,
                       double diameter,
                       uint32_t color,
                       base::TimeTicks timestamp,
                       const RectF& presentation_area,
                       base::TimeTicks frame_time,
                       bool is_hovering);

  const PointF& point() const { return point_; }
  double diameter() const { return diameter_; }
  // 0xAARRGGBB.
  uint32_t color() const { return color_; }
  base::TimeTicks timestamp() const { return timestamp_; }
  const RectF& presentation_area() const { return presentation_area_; }
  base::TimeTicks frame_time() const { return frame_time_; }
  bool is_hovering() const { return is_hovering_; }

  // The id that ties the trace events of this metadata together: the time
  // stamp in microseconds with the top bit set (points have it clear).
  uint64_t trace_id() const;

  std::string ToString() const;

  friend bool operator==(const DelegatedInkMetadata&, const DelegatedInkMetadata&) = default;

 private:
  PointF point_;
  double diameter_ = 0;
  uint32_t color_ = 0;
  base::TimeTicks timestamp_;
  RectF presentation_area_;
  base::TimeTicks frame_time_;
  bool is_hovering_ = false;
};

}  // namespace gfx

#endif  // GFX_DELEGATED_INK_METADATA_H_
