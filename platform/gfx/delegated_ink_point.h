#ifndef GFX_DELEGATED_INK_POINT_H_
#define GFX_DELEGATED_INK_POINT_H_

#include <stdint.h>

#include <string>

#include "base/time/time.h"
#include "gfx/geometry/point_f.h"

namespace gfx {

class DelegatedInkMetadata;

// One input point of an ink trail, forwarded to the display compositor
// ahead of the page's own drawing.
class DelegatedInkPoint {
 public:
  // How far apart (in each coordinate) a point and the metadata's point may
  // be and still match: the metadata went through the page's transforms.
  static constexpr float kMatchEpsilon = 0.01f;

  DelegatedInkPoint() = default;
  DelegatedInkPoint(const PointF& point, base::TimeTicks timestamp, int32_t pointer_id = -1)
      : point_(point), timestamp_(timestamp), pointer_id_(pointer_id) {}

  const PointF& point() const { return point_; }
  base::TimeTicks timestamp() const { return timestamp_; }
  int32_t pointer_id() const { return pointer_id_; }

  // The same time stamp and a position within kMatchEpsilon; false for null
  // metadata.
  bool MatchesDelegatedInkMetadata(const DelegatedInkMetadata* metadata) const;

  // The time stamp in microseconds with the top bit clear.
  uint64_t trace_id() const;

  std::string ToString() const;

  friend bool operator==(const DelegatedInkPoint&, const DelegatedInkPoint&) = default;

 private:
  PointF point_;
  base::TimeTicks timestamp_;
  int32_t pointer_id_ = -1;
};

}  // namespace gfx

#endif  // GFX_DELEGATED_INK_POINT_H_
