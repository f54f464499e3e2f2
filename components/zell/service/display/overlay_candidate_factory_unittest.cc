/*
 * Checks the status and the geometry a quad yields when it is turned into an overlay candidate.
 * The fixture holds a render pass, a resource provider, a damage list and a colour matrix; its
 * helpers append quads to the pass, and each build makes a new factory that reads these members by
 * pointer, so a test sets them up before it builds. Video holes and solid colours cover
 * transforms, opacity, the colour matrix and damage. Texture quads backed by imported resources
 * have a test of their own, which compares the crop of clipped two-plane YUV buffers with an RGBA
 * buffer that keeps its clip.
 */
#include "components/zell/service/display/overlay_candidate_factory.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_resource_provider_null.h"
#include "gpu/sync_token.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"

namespace zell {
namespace {

using Status = OverlayCandidate::CandidateStatus;

// gtest constructs a new fixture for each test, so quads added to pass_ and changes to matrix_
// last until the end of one test and do not reach the next.
class OverlayCandidateFactoryTest : public testing::Test {
 protected:
  OverlayCandidateFactoryTest() {
    pass_.SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(200, 200),
                 gfx::Rect(200, 200), gfx::Transform());
  }

  // The clip is std::nullopt, so quads made through this helper are unclipped and a rejection
  // cannot come from clipping.
  SharedQuadState* State(const gfx::Transform& transform, float opacity = 1.0f) {
    SharedQuadState* state = pass_.CreateAndAppendSharedQuadState();
    state->SetAll(transform, gfx::Rect(50, 50), gfx::Rect(50, 50), gfx::MaskFilterInfo(),
                  std::nullopt, true, opacity, KvBlendMode::kSrcOver, 0, false);
    return state;
  }
  // The pass owns the quad and its shared state; the returned pointer is valid only as long as
  // pass_ keeps them.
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
  // The two trailing false arguments say that neither clip rects nor arbitrary transforms are
  // supported. The second is what lets a delegated quad at 30 degrees be rejected; with support
  // switched on, the rotation and shear rows would no longer test that limit.
  Status Build(const DrawQuad* quad, bool delegated, OverlayCandidate* candidate) {
    OverlayCandidateFactory factory(&pass_, &provider_, &damage_, &matrix_, gfx::RectF(),
                                    delegated, false, false);
    return factory.FromDrawQuad(quad, *candidate);
  }

  AggregatedRenderPass pass_;
  DisplayResourceProviderNull provider_;
  // One 10x10 rect, so index 0 is the only valid damage index and stands for an area of 100.
  std::vector<gfx::Rect> damage_{gfx::Rect(0, 0, 10, 10)};
  // Default-constructed as the identity, which the accepted cases rely on.
  KvM44 matrix_;
};

TEST_F(OverlayCandidateFactoryTest, TransformAndOpacityStatuses) {
  auto rotated = [](double degrees) {
    gfx::Transform transform;
    transform.RotateAboutZAxis(degrees);
    return transform;
  };
  // A skew is neither a rotation nor a flip, so it has a status separate from the 30 degree case.
  gfx::Transform skew;
  skew.Skew(20, 0);
  // The rows come in pairs that differ in one input. Opacity 0.99 is rejected for a plain hole but
  // accepted under delegation, and a solid colour is the wrong kind of quad outside delegation,
  // while under it the transform decides.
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
    // Solid() takes no opacity, so the opacity column has an effect for holes only; the solid rows
    // leave it at 1.
    const DrawQuad* quad = c.solid ? Solid(c.transform) : Hole(c.transform, c.opacity);
    OverlayCandidate candidate;
    EXPECT_EQ(c.expected, Build(quad, c.delegated, &candidate)) << c.name;
  }
  // Acceptance alone would not show which way the plane is turned, so the 90 degree hole is built
  // again and its stored transform checked. std::get also demands that the candidate holds an
  // overlay transform and not a full matrix.
  OverlayCandidate rotated_candidate;
  ASSERT_EQ(Status::kAccepted, Build(Hole(rotated(90)), false, &rotated_candidate));
  EXPECT_EQ(gfx::OVERLAY_TRANSFORM_ROTATE_90,
            std::get<gfx::OverlayTransform>(rotated_candidate.transform));

  // Keep this step last: the factory reads matrix_ by pointer, so a hole built later in this test
  // would see the changed matrix too.
  matrix_.setRC(0, 0, 0.5f);
  OverlayCandidate candidate;
  EXPECT_EQ(Status::kRejectColorMatrix, Build(Hole(gfx::Transform()), false, &candidate));
}

TEST_F(OverlayCandidateFactoryTest, DamageIndexOutOfRangeGivesNoDamage) {
  const DrawQuad* hole = Hole(gfx::Transform());
  // The helper hands the quad out as const, but the state was created non-const in pass_, so
  // writing through the cast is well defined.
  const_cast<SharedQuadState*>(hole->shared_quad_state)->damage_list_index = 0;
  OverlayCandidate in_range;
  ASSERT_EQ(Status::kAccepted, Build(hole, false, &in_range));
  EXPECT_EQ(100.0f, in_range.damage_area_estimate);

  const DrawQuad* other = Hole(gfx::Transform());
  // The list has one entry, so index 7 is past its end. The quad must still be accepted, with an
  // area of 0 in place of a read outside the vector.
  const_cast<SharedQuadState*>(other->shared_quad_state)->damage_list_index = 7;
  OverlayCandidate out_of_range;
  ASSERT_EQ(Status::kAccepted, Build(other, false, &out_of_range));
  EXPECT_EQ(0.0f, out_of_range.damage_area_estimate);
}

// A required two-plane YUV overlay clipped at odd pixels: the crop of the
// buffer starts and ends on even pixels, in the buffer's own orientation.
TEST(OverlayCandidateFactoryYuvTest, ClippedYuvCropSnapsToEvenPixels) {
  // Declared ahead of the provider so that it is destroyed after it.
  base::test::TaskEnvironment task_environment;
  DisplayResourceProviderNull provider;
  const int child = provider.CreateChild(
      base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());
  // The crop is worked out in the buffer's own axes. Unrotated, origin 3 goes down to 2 and width
  // 61 to 60; flipped, rows 5..52 become 100 - 52 = 48 to 100 - 5 = 95, and the height of 47 goes
  // down to 46.
  struct Case {
    const char* name;
    ResourceFormat format;
    bool y_flipped;
    // The expected crop in buffer pixels.
    gfx::RectF crop;
    bool rotated = false;
  } cases[] = {
      // Clip (3, 5, 61, 47) of a 100x100 video: origin down to even, size
      // down to even.
      {"nv12", YUV_420_BIPLANAR, false, gfx::RectF(2, 4, 60, 46)},
      {"p010", P010, false, gfx::RectF(2, 4, 60, 46)},
      // Flipped: the displayed rows 5..52 are buffer rows 48..95.
      {"nv12 flipped", YUV_420_BIPLANAR, true, gfx::RectF(2, 48, 60, 46)},
      // Turned a quarter clockwise: target (x, y) shows buffer (y, 100 - x),
      // so the clip shows columns 5..52 and rows 36..97.
      {"nv12 rotated", YUV_420_BIPLANAR, false, gfx::RectF(4, 36, 46, 60), true},
      // Not 4:2:0: the plane keeps its clip rect for the hardware.
      {"rgba", RGBA_8888, false, gfx::RectF(0, 0, 100, 100)},
  };
  uint32_t next_child_id = 1;
  for (const Case& c : cases) {
    TransferableResource resource = TransferableResource::MakeGpu(
        gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, gpu::SyncToken(), gfx::Size(100, 100),
        SharedImageFormat::SinglePlane(c.format), /*is_overlay_candidate=*/true);
    // The id is the child's own and differs for each row, as all rows share one child and one
    // provider.
    resource.id = ResourceId::FromUnsafeValue(next_child_id++);
    provider.ReceiveFromChild(child, {resource});
    // The quad has to name the resource by the provider's id, not the child's, so the id is
    // translated after the import.
    const ResourceId id = provider.GetChildToParentMap(child).at(resource.id);

    AggregatedRenderPass pass;
    pass.SetNew(AggregatedRenderPassId::FromUnsafeValue(1), gfx::Rect(100, 100),
                gfx::Rect(100, 100), gfx::Transform());
    gfx::Transform transform;
    if (c.rotated) {
      // The rotation acts first and sends (x, y) to (-y, x); the move by 100 then brings the
      // result back to 0..100. Without it the video would lie left of x = 0, outside the clip.
      transform.Translate(100, 0);
      transform.RotateAboutZAxis(90);
    }
    SharedQuadState* state = pass.CreateAndAppendSharedQuadState();
    state->SetAll(transform, gfx::Rect(100, 100), gfx::Rect(100, 100),
                  gfx::MaskFilterInfo(), gfx::Rect(3, 5, 61, 47), true, 1.0f,
                  KvBlendMode::kSrcOver, 0, false);
    auto* quad = pass.CreateAndAppendDrawQuad<TextureDrawQuad>();
    quad->SetAll(state, gfx::Rect(100, 100), gfx::Rect(100, 100), false, id,
                 gfx::Size(100, 100), true, gfx::PointF(0, 0), gfx::PointF(1, 1),
                 KvColors::kTransparent, {1, 1, 1, 1}, c.y_flipped, false, false,
                 gfx::ProtectedVideoType::kClear);
    quad->overlay_priority_hint = OverlayPriority::kRequired;

    std::vector<gfx::Rect> damage;
    KvM44 identity;
    OverlayCandidateFactory factory(&pass, &provider, &damage, &identity, gfx::RectF(),
                                    /*is_delegated_context=*/false, false, false);
    OverlayCandidate candidate;
    ASSERT_EQ(Status::kAccepted, factory.FromDrawQuad(quad, candidate)) << c.name;
    // Only the two-plane formats have the clip worked into the candidate. There the display rect
    // becomes the exact clip, odd edges included, and no clip rect is left over.
    if (c.format == RGBA_8888) {
      EXPECT_EQ(gfx::Rect(3, 5, 61, 47), candidate.clip_rect) << c.name;
    } else {
      EXPECT_EQ(gfx::RectF(3, 5, 61, 47), candidate.display_rect) << c.name;
      EXPECT_FALSE(candidate.clip_rect) << c.name;
    }
    // uv_rect is a fraction of the 100x100 buffer, so scaling by 100 gives pixels. Values such as
    // 0.48 are not exact in floating point, hence the tolerance.
    gfx::RectF crop = candidate.uv_rect;
    crop.Scale(100);
    EXPECT_NEAR(c.crop.x(), crop.x(), 1e-3) << c.name;
    EXPECT_NEAR(c.crop.y(), crop.y(), 1e-3) << c.name;
    EXPECT_NEAR(c.crop.width(), crop.width(), 1e-3) << c.name;
    EXPECT_NEAR(c.crop.height(), crop.height(), 1e-3) << c.name;
  }
}

}  // namespace
}  // namespace zell
