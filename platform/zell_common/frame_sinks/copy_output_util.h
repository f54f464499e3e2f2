#ifndef ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_UTIL_H_
#define ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_UTIL_H_

#include "gfx/geometry/rect.h"
#include "gfx/geometry/vector2d.h"

namespace zell::copy_output {

// Where a renderer reads a copy request of a drawn pass from: the whole
// scaled result, the part of it to return, the pass pixels sampled (window
// space) and where the unscaled selection starts in the framebuffer.
struct RenderPassGeometry {
  gfx::Rect result_bounds;
  gfx::Rect result_selection;
  gfx::Rect sampling_bounds;
  gfx::Vector2d readback_offset;

  friend bool operator==(const RenderPassGeometry&, const RenderPassGeometry&) = default;
};

// `area` scaled by scale_to / scale_from per axis, to the smallest integer
// rect that covers it. The scale components must be positive (CHECKed).
// Equal scales give `area` itself; an empty area gives an empty rect at the
// scaled origin. Edges beyond the int range are clamped, so the result never
// overflows.
gfx::Rect ComputeResultRect(const gfx::Rect& area,
                            const gfx::Vector2d& scale_from,
                            const gfx::Vector2d& scale_to);

}  // namespace zell::copy_output

#endif  // ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_UTIL_H_
