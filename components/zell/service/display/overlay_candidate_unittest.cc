/*
 * Checks the static helpers that classify quads and shape a candidate, and the tracker that
 * follows a candidate over time. The helpers keep no state: they map a transform to an overlay
 * transform, tell invisible, required and occluding quads apart, and cut a candidate to a clip.
 * The tracker does keep state, so the order of calls in its test matters, even for calls that look
 * like plain queries.
 */
#include "components/zell/service/display/overlay_candidate.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"

namespace zell {
namespace {

TEST(OverlayCandidateTest, OverlayTransformTable) {
  auto rotated = [](double degrees) {
    gfx::Transform transform;
    transform.RotateAboutZAxis(degrees);
    return transform;
  };
  gfx::Transform flip_x = gfx::Transform::MakeScale(-1, 1);
  gfx::Transform flip_y = gfx::Transform::MakeScale(1, -1);
  gfx::Transform skew;
  skew.Skew(20, 0);
  // An expected std::nullopt means that no overlay transform describes the matrix, as for 30
  // degrees or a skew. Scaling does not count as a transform, and a y-flipped buffer under the
  // identity gives the same result as a vertical flip.
  struct Case {
    const char* name;
    gfx::Transform transform;
    bool y_flipped;
    std::optional<gfx::OverlayTransform> expected;
  } cases[] = {
      {"identity", gfx::Transform(), false, gfx::OVERLAY_TRANSFORM_NONE},
      {"scale and move", gfx::Transform::MakeScale(2, 3), false, gfx::OVERLAY_TRANSFORM_NONE},
      {"flip x", flip_x, false, gfx::OVERLAY_TRANSFORM_FLIP_HORIZONTAL},
      {"flip y", flip_y, false, gfx::OVERLAY_TRANSFORM_FLIP_VERTICAL},
      {"y-flipped buffer", gfx::Transform(), true, gfx::OVERLAY_TRANSFORM_FLIP_VERTICAL},
      {"180", rotated(180), false, gfx::OVERLAY_TRANSFORM_ROTATE_180},
      {"90", rotated(90), false, gfx::OVERLAY_TRANSFORM_ROTATE_90},
      {"270", rotated(270), false, gfx::OVERLAY_TRANSFORM_ROTATE_270},
      {"30", rotated(30), false, std::nullopt},
      {"skew", skew, false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, OverlayCandidate::GetOverlayTransform(c.transform, c.y_flipped))
        << c.name;
}

TEST(OverlayCandidateTest, InvisibleRequiredAndOccluded) {
  AggregatedRenderPass pass;
  pass.SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(100, 100),
              gfx::Rect(100, 100), gfx::Transform());
  // The contents are marked as not opaque and the clip is left out, so visibility depends on the
  // quad's colour and this opacity.
  auto add_state = [&pass](float opacity) {
    SharedQuadState* state = pass.CreateAndAppendSharedQuadState();
    state->SetAll(gfx::Transform(), gfx::Rect(100, 100), gfx::Rect(100, 100),
                  gfx::MaskFilterInfo(), std::nullopt, false, opacity, KvBlendMode::kSrcOver, 0,
                  false);
    return state;
  };
  // Two ways to be invisible: a transparent colour at full opacity, and red at opacity 0. Both
  // cover 0..50, where the first candidate below lies.
  auto* clear = pass.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  clear->SetNew(add_state(1.0f), gfx::Rect(0, 0, 50, 50), gfx::Rect(0, 0, 50, 50),
                KvColors::kTransparent, false);
  auto* faded = pass.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  faded->SetNew(add_state(0.0f), gfx::Rect(0, 0, 50, 50), gfx::Rect(0, 0, 50, 50),
                KvColors::kRed, false);
  auto* solid = pass.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  solid->SetNew(add_state(1.0f), gfx::Rect(60, 60, 10, 10), gfx::Rect(60, 60, 10, 10),
                KvColors::kRed, false);
  auto* hole = pass.CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
  // An empty token is enough here; the hole requires an overlay because of its kind.
  hole->SetNew(add_state(1.0f), gfx::Rect(10, 10), gfx::Rect(10, 10), base::UnguessableToken());

  EXPECT_TRUE(OverlayCandidate::IsInvisibleQuad(clear));
  EXPECT_TRUE(OverlayCandidate::IsInvisibleQuad(faded));
  EXPECT_FALSE(OverlayCandidate::IsInvisibleQuad(solid));
  EXPECT_TRUE(OverlayCandidate::RequiresOverlay(hole));
  EXPECT_FALSE(OverlayCandidate::RequiresOverlay(solid));

  OverlayCandidate candidate;
  candidate.display_rect = gfx::RectF(0, 0, 40, 40);
  // The invisible quads above it do not occlude; the red one elsewhere
  // neither; moved under the red one, it is occluded.
  QuadList::ConstIterator begin = std::as_const(pass.quad_list).begin();
  // begin + 3 stops short of the hole, which is the fourth quad and would overlap this candidate
  // at 0..10.
  EXPECT_FALSE(OverlayCandidate::IsOccluded(candidate, begin, begin + 3));
  // The candidate now spans 55..65. It is clear of the invisible quads, which end at 50, and meets
  // the red quad at 60..65, so only that one can occlude it.
  candidate.display_rect = gfx::RectF(55, 55, 10, 10);
  EXPECT_TRUE(OverlayCandidate::IsOccluded(candidate, begin, begin + 3));
}

TEST(OverlayCandidateTest, ApplyClipCutsTheUvInProportion) {
  OverlayCandidate candidate;
  candidate.display_rect = gfx::RectF(0, 0, 100, 100);
  candidate.uv_rect = gfx::RectF(0, 0, 1, 1);
  // A clip that contains the whole display rect must change nothing.
  OverlayCandidate::ApplyClip(candidate, gfx::RectF(0, 0, 200, 200));
  EXPECT_EQ(gfx::RectF(0, 0, 100, 100), candidate.display_rect);
  // The clip keeps the right half and the top quarter: 50 / 100 gives u = 0.5 and width 0.5, and
  // 25 / 100 gives height 0.25.
  OverlayCandidate::ApplyClip(candidate, gfx::RectF(50, 0, 50, 25));
  EXPECT_EQ(gfx::RectF(50, 0, 50, 25), candidate.display_rect);
  EXPECT_EQ(gfx::RectF(0.5f, 0, 0.5f, 0.25f), candidate.uv_rect);

  // Rotated planes cut the uv along the buffer's own axes.
  OverlayCandidate rotated;
  rotated.transform = gfx::OVERLAY_TRANSFORM_ROTATE_180;
  rotated.display_rect = gfx::RectF(0, 0, 100, 100);
  // Under a half turn the left half of the display shows the right half of the buffer, so u starts
  // at 0.5 and not at 0.
  OverlayCandidate::ApplyClip(rotated, gfx::RectF(0, 0, 50, 100));
  EXPECT_EQ(gfx::RectF(0, 0, 50, 100), rotated.display_rect);
  EXPECT_NEAR(0.5f, rotated.uv_rect.x(), 1e-6);
  EXPECT_NEAR(0.5f, rotated.uv_rect.width(), 1e-6);
}

TEST(OverlayCandidateTemporalTrackerTest, RatesAbsenceAndPowerGain) {
  OverlayCandidateTemporalTracker tracker;
  // The expected figures below depend on the default values in Config, so changing a default can
  // change them.
  const OverlayCandidateTemporalTracker::Config config;
  // Ten frames in a row, each with a ratio of 1 and a new resource id, so the mean rate settles at
  // 1.
  for (uint64_t frame = 1; frame <= 10; ++frame)
    tracker.AddRecord(frame, 1.0f, ResourceId::FromUnsafeValue(frame), config);
  EXPECT_NEAR(1.0f, tracker.MeanFrameRatioRate(config), 1e-5);
  EXPECT_TRUE(tracker.IsActivelyChanging(10, config));
  // Nothing was recorded after frame 10, so at frame 25 the candidate has been still for 15 frames
  // and no longer counts as changing.
  EXPECT_FALSE(tracker.IsActivelyChanging(25, config));
  EXPECT_EQ(70, tracker.GetModeledPowerGain(10, config, 100));

  // Twice in one frame: only the absent flag changes.
  EXPECT_FALSE(tracker.IsAbsent());
  // Asking also marks the tracker absent: the first call returns false because a record came
  // before it, the second true because none came in between.
  EXPECT_TRUE(tracker.IsAbsent());
  // Frame 10 is already recorded. The ratio of 0 and the new id must not enter the mean, but the
  // record still clears the absent flag.
  tracker.AddRecord(10, 0.0f, ResourceId::FromUnsafeValue(99), config);
  EXPECT_FALSE(tracker.IsAbsent());
  EXPECT_NEAR(1.0f, tracker.MeanFrameRatioRate(config), 1e-5);
}

}  // namespace
}  // namespace zell
