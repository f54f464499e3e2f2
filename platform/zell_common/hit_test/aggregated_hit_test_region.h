#ifndef ZELL_COMMON_HIT_TEST_AGGREGATED_HIT_TEST_REGION_H_
#define ZELL_COMMON_HIT_TEST_AGGREGATED_HIT_TEST_REGION_H_

#include <stdint.h>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// One record of the flat hit-test array of a display, in depth-first
// pre-order: the frame sink that receives events in |rect|, the merged flags
// and reasons, and the number of records after this one that belong to its
// subtree. A new record has ids (0, 0), flags, reasons and child count 0, an
// empty rectangle and the identity transform.
struct AggregatedHitTestRegion {
  AggregatedHitTestRegion() = default;
  AggregatedHitTestRegion(const FrameSinkId& frame_sink_id,
                          uint32_t flags,
                          const gfx::Rect& rect,
                          const gfx::Transform& transform,
                          int32_t child_count,
                          uint32_t async_hit_test_reasons = 0)
      : frame_sink_id(frame_sink_id),
        flags(flags),
        async_hit_test_reasons(async_hit_test_reasons),
        rect(rect),
        child_count(child_count),
        transform(transform) {}

  friend bool operator==(const AggregatedHitTestRegion&,
                         const AggregatedHitTestRegion&) = default;

  FrameSinkId frame_sink_id;
  uint32_t flags = 0;
  uint32_t async_hit_test_reasons = 0;
  gfx::Rect rect;
  int32_t child_count = 0;
  gfx::Transform transform;
};

}  // namespace zell

#endif  // ZELL_COMMON_HIT_TEST_AGGREGATED_HIT_TEST_REGION_H_
