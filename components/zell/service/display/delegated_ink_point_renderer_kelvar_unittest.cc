/*
 * Drives the renderer the way a frame does: points are stored, metadata is set, the path is
 * finalized, and then the damage, path or pixels are checked. StorePoints lays its points on a
 * straight line at regular times, so expected bounds can be worked out by hand. One test sends
 * points through a message pipe instead of calling the renderer directly, and the last one checks
 * how the handler chooses between renderer and platform.
 */
#include "components/zell/service/display/delegated_ink_point_renderer_kelvar.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/delegated_ink_handler.h"
#include "gtest/gtest.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "ui/gfx/wirram/delegated_ink_wirram_traits.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/features.h"

namespace zell {
namespace {

// Counts from the zero tick, so times matter only relative to one another and no real clock is
// involved.
base::TimeTicks Ms(int ms) {
  return base::TimeTicks() + base::Milliseconds(ms);
}

// `point` and `ms` have to name a stored point, or no trail is selected. The default diameter
// widens the damage by 2 on each side.
std::unique_ptr<gfx::DelegatedInkMetadata> Metadata(gfx::PointF point,
                                                    int ms,
                                                    double diameter = 4,
                                                    gfx::RectF area = gfx::RectF(0, 0, 500,
                                                                                 500)) {
  return std::make_unique<gfx::DelegatedInkMetadata>(point, diameter, 0xFF0000FF, Ms(ms), area,
                                                     Ms(ms + 1), false);
}

class DelegatedInkPointRendererKelvarTest : public testing::Test {
 protected:
  // Stores `count` points of `pointer` at (10 + 10 i, 20 + 5 i), 8 ms apart
  // from `first_ms`.
  void StorePoints(int count, int32_t pointer = 1, int first_ms = 0) {
    // With the default start, the third point is (30, 30) at 16 ms.
    for (int i = 0; i < count; ++i) {
      renderer_.StoreDelegatedInkPoint(
          gfx::DelegatedInkPoint(PointAt(i), Ms(first_ms + 8 * i), pointer));
    }
  }
  static gfx::PointF PointAt(int i) { return gfx::PointF(10 + 10 * i, 20 + 5 * i); }

  base::test::TaskEnvironment task_environment_;
  DelegatedInkPointRendererKelvar renderer_;
};

TEST_F(DelegatedInkPointRendererKelvarTest, TrailShapes) {
  struct Case {
    int points;
    std::vector<KvPathVerb> verbs;
  } cases[] = {
      {1, {}},
      {2, {KvPathVerb::kMove, KvPathVerb::kLine}},
      {3, {KvPathVerb::kMove, KvPathVerb::kQuad}},
      {4, {KvPathVerb::kMove, KvPathVerb::kCubic}},
      {5,
       {KvPathVerb::kMove, KvPathVerb::kLine, KvPathVerb::kLine, KvPathVerb::kLine,
        KvPathVerb::kLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // A fresh renderer for each case, since points and bounds would otherwise carry over from the
    // previous shape.
    DelegatedInkPointRendererKelvar renderer;
    for (int i = 0; i < c.points; ++i)
      renderer.StoreDelegatedInkPoint(gfx::DelegatedInkPoint(PointAt(i), Ms(8 * i), 1));
    // The metadata sits on the first point, so trimming removes none and all stored points reach
    // the path.
    renderer.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
    renderer.FinalizePathForDraw();
    // The exact verbs and counts rely on no predicted points being added to the path.
    EXPECT_EQ(renderer.path_for_test().verbs(), c.verbs);
    EXPECT_EQ(renderer.GetPathPointCountForTest(), c.points < 2 ? 0 : c.points);
    if (c.points >= 2) {
      EXPECT_EQ(renderer.path_for_test().points().back(),
                KvPoint::Make(PointAt(c.points - 1).x(), PointAt(c.points - 1).y()));
    }
  }
}

TEST_F(DelegatedInkPointRendererKelvarTest, DamageAcrossFrames) {
  StorePoints(2);
  // Frame N: the trail from (10, 20) to (20, 25), widened by 2 on each side.
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
  renderer_.FinalizePathForDraw();
  // There is no previous trail yet, so the union is the current bounds alone: (8, 18) to (22, 27).
  EXPECT_EQ(renderer_.GetDamageRect(), gfx::Rect(8, 18, 14, 9));
  // A null canvas skips the stroke but still drops the metadata, which the next frame depends on.
  renderer_.DrawDelegatedInkTrail(nullptr);
  EXPECT_FALSE(renderer_.metadata_for_test());
  // Frame N+1: no metadata; the old trail is repainted over.
  renderer_.FinalizePathForDraw();
  EXPECT_EQ(renderer_.GetPathPointCountForTest(), 0);
  EXPECT_EQ(renderer_.GetDamageRect(), gfx::Rect(8, 18, 14, 9));
  // Frame N+2: nothing left.
  renderer_.FinalizePathForDraw();
  // The empty bounds of the frame before have now moved into the previous slot as well.
  EXPECT_EQ(renderer_.GetDamageRect(), gfx::Rect());
}

TEST_F(DelegatedInkPointRendererKelvarTest, DamageUnitesOldAndNewTrailAndStaysInArea) {
  StorePoints(3);
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
  renderer_.FinalizePathForDraw();
  renderer_.DrawDelegatedInkTrail(nullptr);
  // The next frame starts from the second point, is widened by 5 and
  // clipped to an area that ends at x = 28; the first trail's bounds
  // (8, 18 to 32, 32) still count.
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(1), 8, 10, gfx::RectF(0, 0, 28, 500)));
  renderer_.FinalizePathForDraw();
  // The union of (8, 18) to (32, 32) and (15, 20) to (28, 35) is (8, 18) to (32, 35), hence 24 by
  // 17.
  EXPECT_EQ(renderer_.GetDamageRect(), gfx::Rect(8, 18, 24, 17));
  renderer_.DrawDelegatedInkTrail(nullptr);
  // The same trail again: only its clipped bounds, 15, 20 to 28, 35.
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(1), 8, 10, gfx::RectF(0, 0, 28, 500)));
  renderer_.FinalizePathForDraw();
  EXPECT_EQ(renderer_.GetDamageRect(), gfx::Rect(15, 20, 13, 15));
}

TEST_F(DelegatedInkPointRendererKelvarTest, MetadataSelectsThePointer) {
  StorePoints(3, /*pointer=*/1);
  StorePoints(3, /*pointer=*/2, /*first_ms=*/100);
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
  EXPECT_EQ(renderer_.pointer_id_for_test(), 1);
  // Time and place both count: pointer 1 also has a point at this position, but at 8 ms and not
  // 108.
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(1), 108));
  EXPECT_EQ(renderer_.pointer_id_for_test(), 2);
  renderer_.FinalizePathForDraw();
  // Pointer 2's point at 100 ms is trimmed, which leaves those at 108 and 116 ms for a single
  // line.
  EXPECT_EQ(renderer_.GetPathPointCountForTest(), 2);
  // Metadata matching nothing draws nothing.
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(1), 109));
  // The first point of pointer 2 at or after 109 ms is the one at 116 ms, so the match fails and
  // the earlier selection is cleared.
  EXPECT_FALSE(renderer_.pointer_id_for_test());
  renderer_.FinalizePathForDraw();
  EXPECT_EQ(renderer_.GetPathPointCountForTest(), 0);
}

TEST_F(DelegatedInkPointRendererKelvarTest, TrailsAreBoundedAndBadPointsRefused) {
  StorePoints(3, /*pointer=*/0);
  // The selection has to come before the flood, because only the selected trail is exempt from
  // eviction.
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
  ASSERT_EQ(renderer_.pointer_id_for_test(), 0);
  // The drawn pointer is the oldest, yet survives a flood of new pointers.
  for (int32_t pointer = 1; pointer < 100; ++pointer)
    StorePoints(1, pointer, 1000 + pointer);
  // Pointers 0 to 15 fill the map; pointer 16 then evicts 1, pointer 17 evicts 2, and so on until
  // 0 and 85 to 99 remain.
  EXPECT_EQ(renderer_.trails_for_test().size(),
            DelegatedInkPointRendererBase::kMaximumDelegatedInkTrails);
  EXPECT_TRUE(renderer_.trail_for_test(0));
  EXPECT_TRUE(renderer_.trail_for_test(99));
  EXPECT_FALSE(renderer_.trail_for_test(1));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (gfx::PointF bad : {gfx::PointF(nan, 1), gfx::PointF(1, inf)})
    renderer_.StoreDelegatedInkPoint(gfx::DelegatedInkPoint(bad, Ms(50), 0));
  // No stored point of this trail has the time 50 ms, so an accepted one would have raised the
  // count to 4.
  EXPECT_EQ(renderer_.trail_for_test(0)->GetPoints().size(), 3u);
}

TEST_F(DelegatedInkPointRendererKelvarTest, PointsArriveOverAPipeAndANewPipeStartsOver) {
  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> remote;
  renderer_.InitMessagePipeline(remote.BindNewPipeAndPassReceiver());
  for (int i = 0; i < 3; ++i)
    remote->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(PointAt(i), Ms(8 * i), 4));
  // Resetting prediction leaves the points in place, so the count of three below still holds.
  remote->ResetPrediction();
  // Calls on the remote are only delivered once the pending tasks run.
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(renderer_.trail_for_test(4));
  EXPECT_EQ(renderer_.trail_for_test(4)->GetPoints().size(), 3u);
  renderer_.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
  EXPECT_TRUE(renderer_.metadata_for_test());

  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> second;
  renderer_.InitMessagePipeline(second.BindNewPipeAndPassReceiver());
  EXPECT_TRUE(renderer_.trails_for_test().empty());
  EXPECT_FALSE(renderer_.metadata_for_test());
  second->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(PointAt(0), Ms(0), 5));
  // The second bind dropped this remote's pipe, so the point must not bring back a trail for
  // pointer 4.
  remote->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(PointAt(1), Ms(8), 4));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(renderer_.trail_for_test(5));
  EXPECT_FALSE(renderer_.trail_for_test(4));

  // An invalid receiver leaves the renderer unbound.
  renderer_.InitMessagePipeline(wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer>());
  EXPECT_FALSE(renderer_.is_bound_for_test());
}

TEST_F(DelegatedInkPointRendererKelvarTest, DrawsTheTrailInsideThePresentationArea) {
  KvBitmap bitmap;
  bitmap.allocN32Pixels(60, 60);
  bitmap.eraseColor(0);
  KvCanvas canvas(bitmap);
  // A horizontal line from x = 10 to x = 50 at y = 30. With diameter 6 the stroke covers y from 27
  // to 33, and the area cuts it off at x = 30.
  for (int i = 0; i < 2; ++i)
    renderer_.StoreDelegatedInkPoint(
        gfx::DelegatedInkPoint(gfx::PointF(10 + 40 * i, 30), Ms(8 * i), 1));
  renderer_.SetDelegatedInkMetadata(
      Metadata(gfx::PointF(10, 30), 0, 6, gfx::RectF(0, 0, 30, 60)));
  renderer_.FinalizePathForDraw();
  renderer_.DrawDelegatedInkTrail(&canvas);
  EXPECT_EQ(bitmap.getColor(20, 30), 0xFF0000FFu);
  EXPECT_EQ(bitmap.getColor(20, 10), 0u);  // off the stroke
  EXPECT_EQ(bitmap.getColor(40, 30), 0u);  // outside the area
  EXPECT_FALSE(renderer_.metadata_for_test());
  // Stroking onto a real canvas also rewinds the path, so no points are left.
  EXPECT_EQ(renderer_.GetPathPointCountForTest(), 0);
}

TEST_F(DelegatedInkPointRendererKelvarTest, HandlerDrawsUnlessThePlatformDoes) {
  for (bool feature : {false, true}) {
    base::test::ScopedFeatureList features;
    // The feature has to be set before the handler is built, as the constructor reads it and the
    // choice is kept.
    features.InitWithFeatureState(features::kUsePlatformDelegatedInk, feature);
    for (bool platform : {false, true}) {
      SCOPED_TRACE(testing::Message() << feature << platform);
      DelegatedInkHandler handler(platform);
      const bool draws = !(feature && platform);
      EXPECT_EQ(handler.draws_trail(), draws);
      EXPECT_EQ(handler.GetInkRenderer() != nullptr, draws);
      handler.SetDelegatedInkMetadata(Metadata(PointAt(0), 0));
      std::unique_ptr<gfx::DelegatedInkMetadata> taken = handler.TakeDelegatedInkMetadata();
      // When the renderer draws, the metadata has gone to it and there is nothing to take.
      EXPECT_EQ(taken != nullptr, !draws);
      // Null in both modes: either nothing was kept here or the first call emptied it.
      EXPECT_FALSE(handler.TakeDelegatedInkMetadata());
      if (draws) {
        EXPECT_TRUE(handler.GetInkRenderer()->metadata_for_test());
      }
    }
  }
}

}  // namespace
}  // namespace zell
