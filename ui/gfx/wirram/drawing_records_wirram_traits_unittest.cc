// Transforms, rounded rectangles, gradients, mask filters, selection bounds,
// fences and the drawing enumerations on the wire.

#include <stdint.h>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_file.h"
#include "gfx/geometry/linear_gradient.h"
#include "gfx/geometry/mask_filter_info.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/transform.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/selection_bound.h"
#include "gtest/gtest.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "ui/gfx/wirram/gpu_fence_handle.wirram.h"
#include "ui/gfx/wirram/gpu_fence_handle_wirram_traits.h"
#include "ui/gfx/wirram/mask_filter_info.wirram.h"
#include "ui/gfx/wirram/mask_filter_info_wirram_traits.h"
#include "ui/gfx/wirram/overlay_transform.wirram.h"
#include "ui/gfx/wirram/selection_bound.wirram.h"
#include "ui/gfx/wirram/selection_bound_wirram_traits.h"
#include "ui/gfx/wirram/transform.wirram.h"
#include "ui/gfx/wirram/transform_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace gfx {
namespace {

using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::RoundTrip;
using wirra_base::test::WriteRecord;

// A null matrix stands for the identity, so its sixteen floats are not sent; it has to read back
// as a full identity transform.
TEST(TransformWirramTraitsTest, IdentityIsANullMatrixAndOthersTravelColumnMajor) {
  wirra::Message identity = WriteRecord<wirram::TransformDataView>(Transform());
  EXPECT_TRUE(MutableRecord<wirram::TransformDataView>(identity)->matrix.is_null());
  EXPECT_EQ(RoundTrip<wirram::TransformDataView>(Transform()), Transform());

  // Sixteen different values, 1 to 16, so that an element that comes back in the wrong place shows
  // up.
  float m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = static_cast<float>(i + 1);
  const Transform t = Transform::ColMajorF(m);
  EXPECT_EQ(RoundTrip<wirram::TransformDataView>(t), t);

  // The matrix may be absent, but when present it must have exactly 16 elements; the counts on
  // either side of that are refused.
  for (size_t count : {15u, 17u}) {
    wirra::Message message =
        WriteRecord<wirram::TransformDataView>(wirram::Transform(std::vector<float>(count, 1.0f)));
    Transform out;
    EXPECT_EQ(Receive<wirram::TransformDataView>(message, &out).code,
              VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER)
        << count;
  }
}

// The type field decides which of the four stored radii the reader uses, so the same record is
// read again under other types.
TEST(RRectFWirramTraitsTest, CornersFollowTheType) {
  const RRectF complex(RectF(1, 2, 30, 40), Vector2dF(1, 2), Vector2dF(3, 4), Vector2dF(5, 6),
                       Vector2dF(7, 8));
  ASSERT_EQ(complex.GetType(), RRectF::Type::kComplex);
  EXPECT_EQ(RoundTrip<wirram::RRectFDataView>(complex), complex);

  // A uniform type takes every corner from the upper left one.
  wirra::Message message = WriteRecord<wirram::RRectFDataView>(complex);
  // Only the type changes; the radii (3, 4), (5, 6) and (7, 8) are still in the record and have to
  // be ignored.
  MutableRecord<wirram::RRectFDataView>(message)->type =
      static_cast<int32_t>(wirram::RRectFType::kSimple);
  RRectF out;
  ASSERT_TRUE(Receive<wirram::RRectFDataView>(message, &out).read);
  for (auto corner : {RRectF::Corner::kUpperLeft, RRectF::Corner::kUpperRight,
                      RRectF::Corner::kLowerRight, RRectF::Corner::kLowerLeft}) {
    EXPECT_EQ(out.GetCornerRadii(corner), Vector2dF(1, 2));
  }
  // A plain one has no radii.
  MutableRecord<wirram::RRectFDataView>(message)->type =
      static_cast<int32_t>(wirram::RRectFType::kRect);
  ASSERT_TRUE(Receive<wirram::RRectFDataView>(message, &out).read);
  EXPECT_EQ(out, RRectF(RectF(1, 2, 30, 40)));

  // 6 lies outside the type enumeration, so the validator stops the record before the reader sees
  // it.
  MutableRecord<wirram::RRectFDataView>(message)->type = 6;
  EXPECT_EQ(Receive<wirram::RRectFDataView>(message, &out).code,
            VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);

  message = WriteRecord<wirram::RRectFDataView>(complex);
  const_cast<wirram::internal::RectF_Data*>(
      MutableRecord<wirram::RRectFDataView>(message)->rect.Get())
      ->width = -1;
  // A negative width is a well-formed float, so validation passes and it is the reader that
  // refuses the rectangle. Both results are checked to tell the two stages apart.
  Outcome outcome = Receive<wirram::RRectFDataView>(message, &out);
  EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
  EXPECT_FALSE(outcome.read);
}

// Step i gets i / 8 and i * 10, so the eighth step has 0.875 and 70. No two steps are alike, and a
// reordered or dropped one would break equality.
LinearGradient Gradient(size_t steps) {
  LinearGradient g(45);
  for (size_t i = 0; i < steps; ++i)
    g.AddStep(static_cast<float>(i) / 8, static_cast<uint8_t>(i * 10));
  return g;
}

// The steps travel as an array of fixed length 8 and step_count says how many of them are in use,
// so a gradient of 3 round-trips as well as a full one.
TEST(LinearGradientWirramTraitsTest, StepCountAboveEightIsRefusedAndZeroMeansNoGradient) {
  EXPECT_EQ(RoundTrip<wirram::LinearGradientDataView>(Gradient(8)), Gradient(8));
  EXPECT_EQ(RoundTrip<wirram::LinearGradientDataView>(Gradient(3)), Gradient(3));

  wirra::Message message = WriteRecord<wirram::LinearGradientDataView>(Gradient(8));
  // The array still has its 8 valid entries; only the count points past them. The validator has no
  // objection, so the reader must refuse it.
  MutableRecord<wirram::LinearGradientDataView>(message)->step_count = 9;
  LinearGradient out;
  Outcome outcome = Receive<wirram::LinearGradientDataView>(message, &out);
  EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
  EXPECT_FALSE(outcome.read);

  // Seven steps fail the fixed-size test.
  wirram::LinearGradient seven;
  for (int i = 0; i < 7; ++i)
    seven.steps.push_back(wirram::LinearGradientStep::New(0.5f, 1));
  message = WriteRecord<wirram::LinearGradientDataView>(std::move(seven));
  EXPECT_EQ(Receive<wirram::LinearGradientDataView>(message, &out).code,
            VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);

  // A gradient without steps is dropped: the mask filter comes back with its bounds and no
  // gradient at all, while one with two steps is kept.
  const RRectF bounds(RectF(0, 0, 10, 10), 2);
  std::optional<MaskFilterInfo> empty_gradient =
      RoundTrip<wirram::MaskFilterInfoDataView>(MaskFilterInfo(bounds, Gradient(0)));
  ASSERT_TRUE(empty_gradient);
  EXPECT_FALSE(empty_gradient->gradient_mask());
  EXPECT_EQ(empty_gradient->rounded_corner_bounds(), bounds);
  std::optional<MaskFilterInfo> with_gradient =
      RoundTrip<wirram::MaskFilterInfoDataView>(MaskFilterInfo(bounds, Gradient(2)));
  ASSERT_TRUE(with_gradient && with_gradient->gradient_mask());
  EXPECT_EQ(*with_gradient->gradient_mask(), Gradient(2));
}

// Wire type 3 is known to the validator but is read as EMPTY; 4 is unknown and gets the whole
// record refused.
TEST(SelectionBoundWirramTraitsTest, TypesOutsideTheSidesReadAsEmpty) {
  SelectionBound bound;
  bound.SetEdge(PointF(1, 2), PointF(1, 12));
  bound.SetVisibleEdge(PointF(1, 3), PointF(1, 11));
  bound.set_type(SelectionBound::RIGHT);
  bound.set_visible(true);
  EXPECT_EQ(RoundTrip<wirram::SelectionBoundDataView>(bound), bound);

  wirra::Message message = WriteRecord<wirram::SelectionBoundDataView>(bound);
  MutableRecord<wirram::SelectionBoundDataView>(message)->type = 3;
  SelectionBound out;
  ASSERT_TRUE(Receive<wirram::SelectionBoundDataView>(message, &out).read);
  EXPECT_EQ(out.type(), SelectionBound::EMPTY);
  // The type alone is replaced; the visible flag of the record is kept.
  EXPECT_TRUE(out.visible());
  MutableRecord<wirram::SelectionBoundDataView>(message)->type = 4;
  EXPECT_EQ(Receive<wirram::SelectionBoundDataView>(message, &out).code,
            VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

#if !defined(_WIN32)
TEST(GpuFenceHandleWirramTraitsTest, NullFenceIsANullRecordAndAHandleMovesThrough) {
  // A default view stands for a record that is not there, which is how a null fence is sent.
  wirram::GpuFenceHandleDataView view;
  EXPECT_TRUE(view.is_null());

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Owns the write end, so it is closed when the test ends; the read end belongs to the fence.
  base::ScopedFD keep(fds[1]);
  GpuFenceHandle fence{ScopedNativeHandle(fds[0])};
  wirra::Message message = WriteRecord<wirram::GpuFenceHandleDataView>(std::move(fence));
  // Writing takes the descriptor out of the fence; left with two owners it would be closed twice.
  EXPECT_TRUE(fence.is_null());
  GpuFenceHandle out;
  ASSERT_TRUE(Receive<wirram::GpuFenceHandleDataView>(message, &out).read);
  EXPECT_FALSE(out.is_null());
}
#endif

// Names that share a number are printed together in braces, and a number without a name is printed
// as unknown with its value.
TEST(GfxEnumWirramTraitsTest, TextsOfSharedAndUnknownValues) {
  EXPECT_EQ(wirram::ToString(wirram::OverlayTransform::OVERLAY_TRANSFORM_ROTATE_270),
            "{OVERLAY_TRANSFORM_ROTATE_270, OVERLAY_TRANSFORM_LAST}");
  EXPECT_EQ(wirram::ToString(static_cast<wirram::OverlayTransform>(7)),
            "Unknown OverlayTransform value: 7");
  EXPECT_EQ(wirram::ToString(wirram::SelectionBoundType::EMPTY), "{EMPTY, LAST}");
  OverlayTransform out;
  EXPECT_FALSE((wirra::EnumTraits<wirram::OverlayTransform, OverlayTransform>::FromWirram(
      static_cast<wirram::OverlayTransform>(7), &out)));
  EXPECT_TRUE((wirra::EnumTraits<wirram::OverlayTransform, OverlayTransform>::FromWirram(
      wirram::OverlayTransform::OVERLAY_TRANSFORM_ROTATE_90, &out)));
  EXPECT_EQ(out, OVERLAY_TRANSFORM_ROTATE_90);
}

}  // namespace
}  // namespace gfx
