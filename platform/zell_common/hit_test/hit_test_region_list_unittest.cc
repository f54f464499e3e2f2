/*
 * Checks the rule that ties the ask flag to the async reasons, the value behaviour of region
 * lists, and the defaults and constructor of the flat aggregated record.
 */
#include "zell_common/hit_test/hit_test_region_list.h"

#include <gtest/gtest.h>

#include <utility>

#include "zell_common/hit_test/aggregated_hit_test_region.h"

namespace zell {
namespace {

// Any non-zero reason counts, even 0x80000000, which is no named enumerator. kHitTestNotActive
// alone does not count as asking, so with a reason it is inconsistent.
TEST(HitTestRegionListTest, AskFlagMustMatchReasons) {
  struct Case {
    uint32_t flags, reasons;
    bool consistent;
  } cases[] = {
      {0, 0, true},
      {kHitTestChildSurface, 0, true},
      {kHitTestAsk, kRegionNotActive, true},
      {kHitTestAsk | kHitTestNotActive, 0x80000000u, true},
      {kHitTestAsk, 0, false},                              // asks without a reason
      {kHitTestChildSurface, kRegionNotActive, false},      // a reason without asking
      {kHitTestNotActive, kRegionNotActive, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasConsistentAsyncFlags(c.flags, c.reasons), c.consistent)
        << c.flags << " " << c.reasons;
}

TEST(HitTestRegionListTest, ValuesAndMoves) {
  HitTestRegionList list;
  EXPECT_TRUE(list.transform.IsIdentity());
  list.bounds = gfx::Rect(0, 0, 100, 50);
  HitTestRegion region;
  region.frame_sink_id = FrameSinkId(2, 3);
  region.flags = kHitTestChildSurface;
  region.rect = gfx::Rect(10, 10, 20, 20);
  // Makes the transform differ from identity, so that resetting it further down is a real change.
  region.transform.Translate(-10, -10);
  list.regions.push_back(region);

  // Kept as the reference value, because list is not read again once it has been moved from.
  const HitTestRegionList copy = list;
  EXPECT_EQ(copy, list);
  HitTestRegionList moved = std::move(list);
  EXPECT_EQ(moved, copy);
  // Changes one field of one nested region, so the inequality shows that comparison reaches into
  // the vector's elements.
  moved.regions[0].transform = gfx::Transform();
  EXPECT_NE(moved, copy);
}

TEST(AggregatedHitTestRegionTest, BlankRecord) {
  const AggregatedHitTestRegion blank;
  EXPECT_EQ(blank.frame_sink_id, FrameSinkId());
  EXPECT_EQ(blank.flags, 0u);
  EXPECT_EQ(blank.async_hit_test_reasons, 0u);
  EXPECT_TRUE(blank.rect.IsEmpty());
  EXPECT_EQ(blank.child_count, 0);
  EXPECT_TRUE(blank.transform.IsIdentity());

  // Passes the reasons last, after the child count, although the struct declares them right after
  // the flags.
  const AggregatedHitTestRegion record(FrameSinkId(1, 1), kHitTestAsk, gfx::Rect(5, 5),
                                       gfx::Transform(), 3, kRegionNotActive);
  EXPECT_EQ(record.async_hit_test_reasons, kRegionNotActive);
  EXPECT_EQ(record.child_count, 3);
  EXPECT_NE(record, blank);
}

}  // namespace
}  // namespace zell
