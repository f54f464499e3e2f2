#include "components/zell/service/display/overlay_candidate_factory.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "components/zell/service/display/display_resource_provider_null.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"

namespace zell {
namespace {

using Status = OverlayCandidate::CandidateStatus;

class OverlayCandidateFactoryTest : public testing::Test {
 protected:
  OverlayCandidateFactoryTest() {
    pass_.SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(200, 200),
                 gfx::Rect(200, 200), gfx::Transform());
  }

  SharedQuadState* State(const gfx::Transform& transform, float opacity = 1.0f) {
    SharedQuadState* state = pass_.CreateAndAppendSharedQuadState();
    state->SetAll(transform, gfx::Rect(50, 50), gfx::Rect(50, 50), gfx::MaskFilterInfo(),
                  std::nullopt, true, opacity, KvBlendMode::kSrcOver, 0, false);
    return state;
  }
  const DrawQuad* Hole(const gfx::Transform& transform, float opacity = 1.0f) {
    auto* quad = pass_.CreateAndAppendDrawQuad<VideoHoleDrawQuad>();
    quad->SetNew(State(transform, opacity), gfx::Rect(50, 50), gfx::Rect(50, 50),
                 base::UnguessableToken::Create());
    return quad;
  }
  const DrawQuad* Solid(const gfx::Transform& transform) {
    auto* quad = pass_.CreateAndAppendDrawQuad<SolidColorDrawQuad>();
    quad->SetNew(State(transform), gfx::Rect(50, 50), gfx::Rect(50, 50), KvColors::kRed, false);
    return quad;
  }
  Status Build(const DrawQuad* quad, bool delegated, OverlayCandidate* candidate) {
    OverlayCandidateFactory factory(&pass_, &provider_, &damage_, &matrix_, gfx::RectF(),
                                    delegated, false, false);
    return factory.FromDrawQuad(quad, *candidate);
  }

  AggregatedRenderPass pass_;
  DisplayResourceProviderNull provider_;
  std::vector<gfx::Rect> damage_{gfx::Rect(0, 0, 10, 10)};
  KvM44 matrix_;
};

TEST_F(OverlayCandidateFactoryTest, TransformAndOpacityStatuses) {
  auto rotated = [](double degrees) {
    gfx::Transform transform;
    transform.RotateAboutZAxis(degrees);
    return transform;
  };
  gfx::Transform skew;
  skew.Skew(20, 0);
  struct Case {
    const char* name;
    bool delegated;
    bool solid;
    gfx::Transform transform;
    float opacity;
    Status expected;
  } cases[] = {
      {"hole", false, false, gfx::Transform(), 1.0f, Status::kAccepted},
      {"hole at 90", false, false, rotated(90), 1.0f, Status::kAccepted},
      {"hole at 30", false, false, rotated(30), 1.0f, Status::kRejectNotAxisAligned},
      {"hole at 0.99", false, false, gfx::Transform(), 0.99f, Status::kRejectOpacity},
      {"delegated hole at 0.99", true, false, gfx::Transform(), 0.99f, Status::kAccepted},
      {"solid outside delegation", false, true, gfx::Transform(), 1.0f, Status::kRejectQuadKind},
      {"delegated solid at 30", true, true, rotated(30), 1.0f, Status::kRejectTransformRotation},
      {"delegated solid skewed", true, true, skew, 1.0f, Status::kRejectTransformShear},
  };
  for (const Case& c : cases) {
    const DrawQuad* quad = c.solid ? Solid(c.transform) : Hole(c.transform, c.opacity);
    OverlayCandidate candidate;
    EXPECT_EQ(c.expected, Build(quad, c.delegated, &candidate)) << c.name;
  }
  OverlayCandidate rotated_candidate;
  ASSERT_EQ(Status::kAccepted, Build(Hole(rotated(90)), false, &rotated_candidate));
  EXPECT_EQ(gfx::OVERLAY_TRANSFORM_ROTATE_90,
            std::get<gfx::OverlayTransform>(rotated_candidate.transform));

  matrix_.setRC(0, 0, 0.5f);
  OverlayCandidate candidate;
  EXPECT_EQ(Status::kRejectColorMatrix, Build(Hole(gfx::Transform()), false, &candidate));
}

TEST_F(OverlayCandidateFactoryTest, DamageIndexOutOfRangeGivesNoDamage) {
  const DrawQuad* hole = Hole(gfx::Transform());
  const_cast<SharedQuadState*>(hole->shared_quad_state)->damage_list_index = 0;
  OverlayCandidate in_range;
  ASSERT_EQ(Status::kAccepted, Build(hole, false, &in_range));
  EXPECT_EQ(100.0f, in_range.damage_area_estimate);

  const DrawQuad* other = Hole(gfx::Transform());
  const_cast<SharedQuadState*>(other->shared_quad_state)->damage_list_index = 7;
  OverlayCandidate out_of_range;
  ASSERT_EQ(Status::kAccepted, Build(other, false, &out_of_range));
  EXPECT_EQ(0.0f, out_of_range.damage_area_estimate);
}

}  // namespace
}  // namespace zell
