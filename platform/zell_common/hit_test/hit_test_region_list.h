#ifndef ZELL_COMMON_HIT_TEST_HIT_TEST_REGION_LIST_H_
#define ZELL_COMMON_HIT_TEST_HIT_TEST_REGION_LIST_H_

#include <stdint.h>

#include <vector>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// Bits of the |flags| of hit-test regions and lists. The values are fixed:
// the host reads them.
enum HitTestRegionFlags : uint32_t {
  // The region embeds the surface of its frame sink, whose own list is
  // merged in below it.
  kHitTestChildSurface = 0x04,
  // Targeting in this region must be asked of the client asynchronously;
  // set exactly when the async reasons are not zero.
  kHitTestAsk = 0x08,
  // The embedded frame sink had no hit-test data when it was aggregated.
  kHitTestNotActive = 0x40,
};

// Why a region needs asynchronous targeting (|async_hit_test_reasons|).
enum AsyncHitTestReasons : uint32_t {
  kNotAsyncHitTest = 0,
  // The region's frame sink had no hit-test data (with kHitTestAsk |
  // kHitTestNotActive in the flags).
  kRegionNotActive = 0x04,
};

// True when kHitTestAsk is set exactly when |async_hit_test_reasons| is not
// zero, the rule every submitted list and region must keep.
constexpr bool HasConsistentAsyncFlags(uint32_t flags, uint32_t async_hit_test_reasons) {
  return ((flags & kHitTestAsk) != 0) == (async_hit_test_reasons != 0);
}

// One area of a client's surface that takes input, tied to the frame sink
// that receives it; |rect| is in the space that |transform| maps from the
// parent's.
struct HitTestRegion {
  HitTestRegion();
  HitTestRegion(const HitTestRegion&);
  HitTestRegion(HitTestRegion&&) noexcept;
  HitTestRegion& operator=(const HitTestRegion&);
  HitTestRegion& operator=(HitTestRegion&&) noexcept;
  ~HitTestRegion();

  friend bool operator==(const HitTestRegion&, const HitTestRegion&) = default;

  uint32_t flags = 0;
  uint32_t async_hit_test_reasons = kNotAsyncHitTest;
  FrameSinkId frame_sink_id;
  gfx::Rect rect;
  gfx::Transform transform;
};

// The hit-test data of one frame: the surface's own flags, bounds and
// transform, and its regions in front-to-back order.
struct HitTestRegionList {
  HitTestRegionList();
  HitTestRegionList(const HitTestRegionList&);
  HitTestRegionList(HitTestRegionList&&) noexcept;
  HitTestRegionList& operator=(const HitTestRegionList&);
  HitTestRegionList& operator=(HitTestRegionList&&) noexcept;
  ~HitTestRegionList();

  friend bool operator==(const HitTestRegionList&, const HitTestRegionList&) = default;

  uint32_t flags = 0;
  uint32_t async_hit_test_reasons = kNotAsyncHitTest;
  gfx::Rect bounds;
  gfx::Transform transform;
  std::vector<HitTestRegion> regions;
};

}  // namespace zell

#endif  // ZELL_COMMON_HIT_TEST_HIT_TEST_REGION_LIST_H_
