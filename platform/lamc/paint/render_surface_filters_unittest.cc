/*
 * Checks BuildImageFilter in two ways. Chains of colour operations are unwrapped to their single
 * colour filter and evaluated on known colours. Chains that move pixels are run over a small test
 * bitmap and compared, pixel by pixel, with Kelvar filters nested by hand. The last test covers
 * chains that must give null.
 */
#include "lamc/paint/render_surface_filters.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_filter.h"
#include "lamc/paint/paint_filter.h"

namespace lamc {
namespace {

// Opaque gradient inside a transparent border one pixel wide. Red grows with x and green with y,
// so no two inner pixels match and a shifted or mirrored result shows up. At 8x6 both peak at 120
// (20 * 6 and 30 * 4), well inside a byte.
KvBitmap Pattern(int w, int h) {
  KvBitmap b;
  b.allocPixels(KvImageInfo::MakeN32Premul(w, h));
  b.eraseColor(KV_ColorTRANSPARENT);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) *b.getAddr32(x, y) = KvColorSetARGB(255, 20 * x, 30 * y, 90);
  return b;
}

// Pixels and placement of both filters on the same input must agree.
void ExpectSamePixels(const KvImageFilter* a, const KvImageFilter* b) {
  // A failed ASSERT leaves only this helper, so a null filter is reported here without being
  // dereferenced and the calling test carries on.
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  KvBitmap src = Pattern(8, 6), out_a, out_b;
  KvIPoint origin_a, origin_b;
  ASSERT_TRUE(a->filterImage(src, {3, 4}, KvMatrix(), &out_a, &origin_a));
  ASSERT_TRUE(b->filterImage(src, {3, 4}, KvMatrix(), &out_b, &origin_b));
  // Equal pixels could still be drawn at different places, so the origin is compared too. The
  // bounds must match before the loop, which uses the size of out_a to index out_b.
  ASSERT_EQ(origin_a, origin_b);
  ASSERT_EQ(out_a.bounds(), out_b.bounds());
  for (int y = 0; y < out_a.height(); ++y)
    for (int x = 0; x < out_a.width(); ++x) ASSERT_EQ(*out_a.getAddr32(x, y), *out_b.getAddr32(x, y));
}

TEST(RenderSurfaceFiltersTest, ColorOperationsFoldIntoOneColorFilter) {
  // Each case feeds one unpremultiplied colour through one operation. Contrast 2 scales around
  // 0.5: 0.25 becomes (0.25 - 0.5) * 2 + 0.5 = 0. Plain brightness multiplies (0.5 * 0.5 = 0.25),
  // while saturating brightness adds and clamps (0.75 + 0.5 gives 1).
  struct Case {
    FilterOperation op;
    KvColor4f in, out;
  } cases[] = {
      {FilterOperation::CreateGrayscaleFilter(1), {1, 0, 0, 1}, {0.2126f, 0.2126f, 0.2126f, 1}},
      {FilterOperation::CreateSepiaFilter(1), {0, 0, 1, 1}, {0.189f, 0.168f, 0.131f, 1}},
      {FilterOperation::CreateSaturateFilter(0), {0, 1, 0, 1}, {0.715f, 0.715f, 0.715f, 1}},
      {FilterOperation::CreateHueRotateFilter(180), {1, 1, 1, 1}, {1, 1, 1, 1}},
      {FilterOperation::CreateInvertFilter(1), {0.25f, 1, 0, 1}, {0.75f, 0, 1, 1}},
      {FilterOperation::CreateBrightnessFilter(0.5f), {0.5f, 1, 0, 1}, {0.25f, 0.5f, 0, 1}},
      {FilterOperation::CreateContrastFilter(2), {0.25f, 0.5f, 1, 1}, {0, 0.5f, 1, 1}},
      {FilterOperation::CreateOpacityFilter(0.25f), {1, 0, 0, 1}, {1, 0, 0, 0.25f}},
      {FilterOperation::CreateSaturatingBrightnessFilter(0.5f), {0.25f, 0.75f, 0, 1}, {0.75f, 1, 0.5f, 1}},
      // Amounts past their range are clamped.
      {FilterOperation::CreateGrayscaleFilter(5), {1, 0, 0, 1}, {0.2126f, 0.2126f, 0.2126f, 1}},
      {FilterOperation::CreateOpacityFilter(-1), {1, 0, 0, 1}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op.ToString());
    kv_sp<KvImageFilter> f =
        RenderSurfaceFilters::BuildImageFilter(FilterOperations({c.op}), gfx::SizeF(10, 10));
    ASSERT_TRUE(f);
    KvColorFilter* cf = nullptr;
    ASSERT_TRUE(f->asAColorFilter(&cf));
    // The raw pointer goes straight into a kv_sp, which manages the reference from here on.
    kv_sp<KvColorFilter> held(cf);
    KvColor4f got = held->filterColor4f(c.in);
    // The tolerance absorbs rounding in the float matrix arithmetic.
    EXPECT_NEAR(got.fR, c.out.fR, 1e-3);
    EXPECT_NEAR(got.fG, c.out.fG, 1e-3);
    EXPECT_NEAR(got.fB, c.out.fB, 1e-3);
    EXPECT_NEAR(got.fA, c.out.fA, 1e-3);
  }
  // A run of colour operations is still one colour filter, applied in order:
  // invert, then brightness 0.5.
  kv_sp<KvImageFilter> run = RenderSurfaceFilters::BuildImageFilter(
      FilterOperations({FilterOperation::CreateInvertFilter(1),
                        FilterOperation::CreateBrightnessFilter(0.5f)}),
      gfx::SizeF(10, 10));
  KvColorFilter* cf = nullptr;
  ASSERT_TRUE(run->asAColorFilter(&cf));
  kv_sp<KvColorFilter> held(cf);
  // Red shows the order: 0 inverts to 1 and is halved to 0.5, whereas brightness first would give
  // 1. Blue goes from 0.5 to 0.5 to 0.25, against 0.75 the other way round.
  EXPECT_NEAR(held->filterColor4f({0, 1, 0.5f, 1}).fR, 0.5f, 1e-3);
  EXPECT_NEAR(held->filterColor4f({0, 1, 0.5f, 1}).fB, 0.25f, 1e-3);
}

TEST(RenderSurfaceFiltersTest, PixelMovingOperationsChainInOrder) {
  const KvColor4f shadow = {0, 0, 1, 0.5f};
  kv_sp<KvImageFilter> built = RenderSurfaceFilters::BuildImageFilter(
      FilterOperations({FilterOperation::CreateBlurFilter(1.5f),
                        FilterOperation::CreateOffsetFilter(gfx::Point(2, -1)),
                        FilterOperation::CreateDropShadowFilter(gfx::Point(1, 3), 1, shadow),
                        FilterOperation::CreateAlphaThresholdFilter({gfx::Rect(0, 0, 6, 6)}, 0.5f, 0.25f)}),
      gfx::SizeF(8, 6));
  // The nesting reads from the inside out: the first operation in the list, the blur, is the
  // innermost input, and the last, the alpha threshold, is outermost. The single blur amount
  // serves as sigma on both axes.
  kv_sp<KvImageFilter> direct = KvImageFilters::AlphaThreshold(
      {KvIRect::MakeWH(6, 6)}, 0.5f, 0.25f,
      KvImageFilters::DropShadow(1, 3, 1, 1, shadow,
                                 KvImageFilters::Offset(2, -1, KvImageFilters::Blur(1.5f, 1.5f, nullptr))));
  ExpectSamePixels(built.get(), direct.get());

  // A reference filter runs on the result of what precedes it.
  kv_sp<PaintFilter> ref = PaintFilter::MakeCompose(
      PaintFilter::MakeOffset(1, 1), PaintFilter::MakeBlur(1, 2, TileMode::kClamp));
  // The composed filter runs its second argument, the blur, before the offset. The inversion ahead
  // of the reference has to become the input of that blur, not of the offset.
  kv_sp<KvImageFilter> with_ref = RenderSurfaceFilters::BuildImageFilter(
      FilterOperations({FilterOperation::CreateInvertFilter(1), FilterOperation::CreateReferenceFilter(ref)}),
      gfx::SizeF(8, 6));
  // Four rows of five: the weights of red, green, blue and alpha, then a constant. The first row
  // gives 1 - red, so 0.25 becomes 0.75; the last row keeps alpha.
  float invert[20] = {-1, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 1, 0};
  kv_sp<KvImageFilter> direct_ref = KvImageFilters::Offset(
      1, 1,
      KvImageFilters::Blur(1, 2, KvTileMode::kClamp,
                           KvImageFilters::ColorFilter(KvColorFilters::Matrix(invert), nullptr)));
  ExpectSamePixels(with_ref.get(), direct_ref.get());
}

TEST(RenderSurfaceFiltersTest, ZoomCentresOnTheSizeRectMovedByHalfTheOffset) {
  FilterOperations zoom({FilterOperation::CreateZoomFilter(2, 0)});
  // Half of (4, -2) moves the 8x6 rect to (2, -1), which puts the zoom centre at (6, 2). Both
  // temporary filters live until the end of this statement, so the raw pointers stay valid during
  // the call.
  ExpectSamePixels(
      RenderSurfaceFilters::BuildImageFilter(zoom, gfx::SizeF(8, 6), gfx::Vector2dF(4, -2)).get(),
      KvImageFilters::Magnifier(KvRect::MakeXYWH(2, -1, 8, 6), 2, 0, nullptr).get());
}

TEST(RenderSurfaceFiltersTest, UnbuildableChainsGiveNoFilter) {
  FilterOperation past_last = FilterOperation::CreateOffsetFilter(gfx::Point(1, 1));
  // Starts from a valid operation and moves its type one past the last enumerator, so that only
  // the type is at fault.
  past_last.set_type(static_cast<FilterOperation::FilterType>(FilterOperation::FILTER_TYPE_LAST + 1));
  FilterOperation bad_blur = FilterOperation::CreateBlurFilter(1);
  bad_blur.set_amount(-2);
  // The second chain shows that one operation that cannot be built discards the valid blur before
  // it as well.
  const FilterOperations cases[] = {
      FilterOperations(),
      FilterOperations({FilterOperation::CreateBlurFilter(1), past_last}),
      FilterOperations({bad_blur}),
      FilterOperations({FilterOperation::CreateZoomFilter(0.5f, 0)}),
      FilterOperations({FilterOperation::CreateBrightnessFilter(NAN)}),
  };
  for (const FilterOperations& ops : cases) {
    SCOPED_TRACE(ops.ToString());
    EXPECT_FALSE(RenderSurfaceFilters::BuildImageFilter(ops, gfx::SizeF(8, 8)));
  }
  // A reference without a filter is nothing to apply.
  EXPECT_TRUE(RenderSurfaceFilters::BuildImageFilter(
      FilterOperations({FilterOperation::CreateReferenceFilter(nullptr),
                        FilterOperation::CreateOffsetFilter(gfx::Point(1, 0))}),
      gfx::SizeF(8, 8)));
}

}  // namespace
}  // namespace lamc
