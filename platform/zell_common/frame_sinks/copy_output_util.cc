/*
 * Scales a rect by a per-axis ratio and rounds outwards, so the result covers every scaled pixel.
 * Each axis is handled alone as a start and a length: the edges are multiplied and divided in 64
 * bits, then clamped back to int.
 */
#include "zell_common/frame_sinks/copy_output_util.h"

#include <stdint.h>

#include <algorithm>
#include <limits>

#include "base/check.h"

namespace zell::copy_output {
namespace {

// Rounded towards -infinity / +infinity; `b` is positive.
int64_t FloorDiv(int64_t a, int64_t b) {
  // Division truncates towards zero, so only inexact negatives need a step down: -3 / 2 gives -1,
  // then -2.
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

struct Span {
  int start;
  int length;
};

// |start| and |end| are int values and from/to positive ints, so the
// products stay within int64.
Span ScaleSpan(int start, int length, int from, int to, bool empty) {
  const int64_t begin = static_cast<int64_t>(start);
  const int64_t end = std::min<int64_t>(begin + length, std::numeric_limits<int>::max());
  const int64_t scaled_begin = FloorDiv(begin * to, from);
  // Without the `empty` case, start 1 and length 0 scaled by 2/3 would run from 0 to 1 and gain a
  // pixel.
  const int64_t scaled_end = empty ? scaled_begin : CeilDiv(end * to, from);
  const int clamped_begin = ClampToInt(scaled_begin);
  // Measured from the clamped start, so start plus length stays within int. A span wholly below
  // the range comes out negative and becomes 0.
  const int64_t scaled_length =
      std::clamp<int64_t>(scaled_end - clamped_begin, 0,
                          static_cast<int64_t>(std::numeric_limits<int>::max()) - clamped_begin);
  return {clamped_begin, ClampToInt(scaled_length)};
}

}  // namespace

gfx::Rect ComputeResultRect(const gfx::Rect& area,
                            const gfx::Vector2d& scale_from,
                            const gfx::Vector2d& scale_to) {
  CHECK(scale_from.x() > 0 && scale_from.y() > 0 && scale_to.x() > 0 && scale_to.y() > 0)
      << "scale from " << scale_from.ToString() << " to " << scale_to.ToString();
  if (scale_from == scale_to) {
    return area;
  }
  // One zero side collapses both axes: 0x7 at (4, 4) doubled gives 0x0 at (8, 8).
  const bool empty = area.IsEmpty();
  const Span x = ScaleSpan(area.x(), area.width(), scale_from.x(), scale_to.x(), empty);
  const Span y = ScaleSpan(area.y(), area.height(), scale_from.y(), scale_to.y(), empty);
  return gfx::Rect(x.start, y.start, x.length, y.length);
}

}  // namespace zell::copy_output
