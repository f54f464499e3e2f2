/*
 * Tests SurfaceId along with the ids it is built from or used beside, and SurfaceInfo. Tables and
 * ascending arrays hold the larger sets of cases, and loops run through them with the ids in the
 * failure text. The results expected of a SurfaceId follow from its parts: both must be valid, the
 * frame sink id sorts first, and "newer" needs the same sink and the same embedding.
 */
#include "zell_common/surfaces/surface_id.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <unordered_set>

#include "zell_common/surfaces/frame_sink_bundle_id.h"
#include "zell_common/surfaces/subtree_capture_id.h"
#include "zell_common/surfaces/surface_info.h"
#include "zell_common/view_transitions/view_transition_element_resource_id.h"

namespace zell {
namespace {

// Also exposes signed handling: read as a signed 32-bit value it would be -1 and sort below 0.
constexpr uint32_t kMaxU32 = std::numeric_limits<uint32_t>::max();

// value() requires that Deserialize accepted the pair; the calls in these tests pass a non-zero
// low half.
base::UnguessableToken TokenOf(uint64_t high, uint64_t low) {
  return base::UnguessableToken::Deserialize(high, low).value();
}

TEST(FrameSinkIdTest, ValidityOrderAndText) {
  EXPECT_FALSE(FrameSinkId().is_valid());
  EXPECT_FALSE(FrameSinkId(0, 0).is_valid());
  // One non-zero part is enough, whichever of the two it is.
  EXPECT_TRUE(FrameSinkId(0, 1).is_valid());
  EXPECT_TRUE(FrameSinkId(1, 0).is_valid());

  // Client id first, then sink id, both unsigned.
  const FrameSinkId ascending[] = {
      FrameSinkId(0, 0), FrameSinkId(0, kMaxU32), FrameSinkId(1, 0),
      FrameSinkId(1, 2), FrameSinkId(0x80000000u, 0), FrameSinkId(kMaxU32, 0)};
  // (0, kMaxU32) below (1, 0) shows the client id outweighing the sink id. (1, 2) below
  // (0x80000000, 0) would fail if client ids were compared as signed.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i)
    EXPECT_LT(ascending[i], ascending[i + 1]) << ascending[i];
  std::unordered_set<FrameSinkId> hashed(std::begin(ascending),
                                         std::end(ascending));
  // Two ids whose hashes collide would still both be kept, since the set also compares with ==; a
  // smaller size would mean that unequal ids compared equal.
  EXPECT_EQ(hashed.size(), std::size(ascending));
  // (a, b) and (b, a) are different keys.
  EXPECT_NE(FrameSinkId(1, 2), FrameSinkId(2, 1));
  EXPECT_EQ(FrameSinkId(1, 2).hash(), FrameSinkId(1, 2).hash());

  EXPECT_EQ(FrameSinkId(3, kMaxU32).ToString(), "FrameSinkId(3, 4294967295)");
}

TEST(FrameSinkBundleIdTest, ValidityOrderAndText) {
  EXPECT_FALSE(FrameSinkBundleId().is_valid());
  EXPECT_TRUE(FrameSinkBundleId(0, 1).is_valid());
  EXPECT_TRUE(FrameSinkBundleId(1, 0).is_valid());
  // Client ids 1 and 2 decide, although the first bundle id is the largest possible.
  EXPECT_LT(FrameSinkBundleId(1, kMaxU32), FrameSinkBundleId(2, 0));
  EXPECT_EQ(FrameSinkBundleId(4, 5).ToString(), "FrameSinkBundleId(4, 5)");
}

TEST(SurfaceIdTest, ValidityNeedsBothParts) {
  const LocalSurfaceId local(1, 1, TokenOf(0, 1));
  EXPECT_TRUE(SurfaceId(FrameSinkId(0, 1), local).is_valid());
  EXPECT_FALSE(SurfaceId(FrameSinkId(0, 0), local).is_valid());
  EXPECT_FALSE(SurfaceId(FrameSinkId(1, 1), LocalSurfaceId()).is_valid());
  // The sink, parent number and token are good here, so the zero child number alone makes the
  // whole surface id invalid.
  EXPECT_FALSE(
      SurfaceId(FrameSinkId(1, 1), LocalSurfaceId(1, 0, TokenOf(0, 1))).is_valid());
  EXPECT_FALSE(SurfaceId().is_valid());
}

TEST(SurfaceIdTest, NewerOnlyWithinOneFrameSinkAndEmbedding) {
  const base::UnguessableToken t = TokenOf(0, 5);
  const FrameSinkId sink(1, 1);
  // The fixed right-hand side: each row's id is asked whether it is newer than this one.
  const SurfaceId old_id(sink, LocalSurfaceId(2, 2, t));
  struct Case {
    SurfaceId id;
    bool newer, same_or_newer, same_token;
  } cases[] = {
      {SurfaceId(sink, LocalSurfaceId(2, 2, t)), false, true, true},
      {SurfaceId(sink, LocalSurfaceId(3, 2, t)), true, true, true},
      {SurfaceId(sink, LocalSurfaceId(2, 1, t)), false, false, true},
      // Another frame sink is never newer, even with larger numbers.
      {SurfaceId(FrameSinkId(1, 2), LocalSurfaceId(9, 9, t)), false, false, true},
      // Another embedding neither.
      {SurfaceId(sink, LocalSurfaceId(9, 9, TokenOf(0, 6))), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.ToString());
    EXPECT_EQ(c.id.IsNewerThan(old_id), c.newer);
    EXPECT_EQ(c.id.IsSameOrNewerThan(old_id), c.same_or_newer);
    // Looks at the token alone. The row for FrameSinkId(1, 2) therefore expects true here although
    // both newer checks expect false.
    EXPECT_EQ(c.id.HasSameEmbedTokenAs(old_id), c.same_token);
  }

  // (7, 3) drops to (1, 1) while the sink and the token stay.
  const SurfaceId smallest = SurfaceId(sink, LocalSurfaceId(7, 3, t)).ToSmallestId();
  EXPECT_EQ(smallest, SurfaceId(sink, LocalSurfaceId(1, 1, t)));
}

TEST(SurfaceIdTest, OrderHashAndText) {
  const base::UnguessableToken t = TokenOf(0, 1);
  // Frame sink id decides before the local id.
  const SurfaceId ascending[] = {
      SurfaceId(),
      SurfaceId(FrameSinkId(1, 1), LocalSurfaceId(9, 9, t)),
      SurfaceId(FrameSinkId(1, 2), LocalSurfaceId(1, 1, t)),
      SurfaceId(FrameSinkId(1, 2), LocalSurfaceId(1, 2, t)),
      SurfaceId(FrameSinkId(2, 0), LocalSurfaceId(0, 0, t)),
  };
  // Sink (1, 1) with local numbers (9, 9) sorts before sink (1, 2) with (1, 1), so larger local
  // numbers cannot outweigh the sink. The last entry has zero local numbers and still comes last
  // through client id 2.
  for (size_t i = 0; i + 1 < std::size(ascending); ++i)
    EXPECT_LT(ascending[i], ascending[i + 1]) << ascending[i];
  std::set<SurfaceId> ordered(std::begin(ascending), std::end(ascending));
  std::unordered_set<SurfaceId> hashed(std::begin(ascending), std::end(ascending));
  // Compares the containers with each other: ordering and hashing must agree on how many distinct
  // ids there are.
  EXPECT_EQ(ordered.size(), hashed.size());
  // A copy must hash the same, so the hash has to depend on the field values and not on the
  // object.
  EXPECT_EQ(ascending[2].hash(), SurfaceId(ascending[2]).hash());

  EXPECT_EQ(SurfaceId(FrameSinkId(1, 2), LocalSurfaceId(3, 4, TokenOf(0, 0xF)))
                .ToString(),
            "SurfaceId(FrameSinkId(1, 2), LocalSurfaceId(3, 4, "
            "0000000000000000000000000000000F))");
}

TEST(SurfaceInfoTest, Validity) {
  const SurfaceId id(FrameSinkId(1, 1), LocalSurfaceId(1, 1, TokenOf(0, 1)));
  struct Case {
    SurfaceId id;
    float scale;
    gfx::Size size;
    bool valid;
  } cases[] = {
      {id, 1.0f, gfx::Size(10, 20), true},
      {id, 2.5f, gfx::Size(1, 1), true},
      {id, 0.0f, gfx::Size(10, 20), false},
      {id, 1.0f, gfx::Size(0, 20), false},
      {id, 1.0f, gfx::Size(10, 0), false},
      {SurfaceId(), 1.0f, gfx::Size(10, 20), false},
  };
  for (const Case& c : cases) {
    // Each invalid row spoils one part of an otherwise good info: the scale, the width, the height
    // or the surface id.
    const SurfaceInfo info(c.id, c.scale, c.size);
    EXPECT_EQ(info.is_valid(), c.valid) << info;
  }
  EXPECT_FALSE(SurfaceInfo().is_valid());
  // A whole scale prints without decimals, as 2 and not 2.0.
  EXPECT_EQ(SurfaceInfo(id, 2, gfx::Size(3, 4)).ToString(),
            "SurfaceInfo(" + id.ToString() + ", 2, 3x4)");
  // Same id and size, so the inequality has to come from the scale.
  EXPECT_NE(SurfaceInfo(id, 2, gfx::Size(3, 4)),
            SurfaceInfo(id, 1, gfx::Size(3, 4)));
}

TEST(SmallIdsTest, ZeroIsTheInvalidValue) {
  EXPECT_FALSE(SubtreeCaptureId().is_valid());
  EXPECT_TRUE(SubtreeCaptureId(1).is_valid());
  // The largest value must sort above 1, which holds only for an unsigned comparison.
  EXPECT_LT(SubtreeCaptureId(1), SubtreeCaptureId(kMaxU32));
  EXPECT_EQ(SubtreeCaptureId(7).ToString(), "SubtreeCaptureId(7)");

  EXPECT_FALSE(ViewTransitionElementResourceId().IsValid());
  // The largest value is an ordinary id here, not a second invalid marker beside zero.
  EXPECT_TRUE(ViewTransitionElementResourceId(kMaxU32).IsValid());
  EXPECT_LT(ViewTransitionElementResourceId(2), ViewTransitionElementResourceId(3));
  EXPECT_EQ(ViewTransitionElementResourceId(3).ToString(),
            "ViewTransitionElementResourceId(3)");
}

}  // namespace
}  // namespace zell
