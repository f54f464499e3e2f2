#ifndef LAMC_PAINT_RENDER_SURFACE_FILTERS_H_
#define LAMC_PAINT_RENDER_SURFACE_FILTERS_H_

#include "gfx/geometry/size_f.h"
#include "gfx/geometry/vector2d_f.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "lamc/paint/filter_operations.h"

namespace lamc {

class PaintFilter;

// Turns a render surface's filter chain into one Kelvar image filter.
class RenderSurfaceFilters {
 public:
  RenderSurfaceFilters() = delete;

  // The operations applied in order, each to the result of the previous
  // one (the first to the surface's content). Runs of colour operations
  // (grayscale ... opacity, colour matrix, saturating brightness) fold into
  // one colour filter, so a chain of colour operations alone answers
  // asAColorFilter. A zoom magnifies around the centre of the |size| rect
  // moved by |offset| / 2 (|offset| being how much more of the surface is
  // cut off on the right or bottom than on the left or top). Null for an
  // empty chain, and when an operation cannot be built (a type past
  // OFFSET, non-finite or out-of-range values): the surface then draws
  // unfiltered.
  static kv_sp<KvImageFilter> BuildImageFilter(const FilterOperations& filters,
                                               const gfx::SizeF& size,
                                               const gfx::Vector2dF& offset = gfx::Vector2dF());

  // The Kelvar form of a paint filter tree; null for a null filter.
  // *ok turns false when a node cannot be built.
  static kv_sp<KvImageFilter> ToKvImageFilter(const PaintFilter* filter, bool* ok);
};

}  // namespace lamc

#endif  // LAMC_PAINT_RENDER_SURFACE_FILTERS_H_
