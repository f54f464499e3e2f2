/*
 * Checks how filter operations, alone and in a FilterOperations chain, answer queries, map
 * rectangles, compare and print. The query and mapping tests are table driven: each row names an
 * operation or chain and its expected results, and the loop below feeds the row through the public
 * methods. Chain order matters in the mapping rows, where forward results apply the operations
 * first to last and reverse results last to first. Other tests push parameters to extremes or use
 * a type number outside the enumerators, to fix the fallback behaviour. No state is shared between
 * tests.
 */
#include "lamc/paint/filter_operations.h"

#include <climits>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace lamc {
namespace {

// A row-major matrix of 4 rows by 5 columns. The rows yield red, green, blue and alpha, and the
// fifth column is a constant added on. Ones at 0, 6, 12 and 18 pass every channel through
// unchanged.
FilterOperation::Matrix Identity() {
  FilterOperation::Matrix m = {};
  m[0] = m[6] = m[12] = m[18] = 1;
  return m;
}

// Movement is a single number that bounds both axes. A blur of 4 reaches 3 * 4 = 12. A drop shadow
// adds its longer offset axis to its blur, max(3, 7) + 3 * 2 = 13. An offset of (-9, 2) gives 9,
// so the sign is dropped.
TEST(FilterOperationTest, QueriesPerType) {
  FilterOperation::Matrix alpha_scaled = Identity();
  // Index 18 is alpha's own factor, so every alpha value is halved.
  alpha_scaled[18] = 0.5f;
  FilterOperation::Matrix alpha_from_red = Identity();
  // Index 15 adds red into alpha. Alpha's own factor is still 1, so a check of index 18 alone
  // would miss this case.
  alpha_from_red[15] = 1;
  // Starts as an offset so that a non-zero offset is left in the fields. Once the type is 20, that
  // leftover must not count as movement, yet opacity is reported as affected, the cautious answer
  // for an unknown type.
  FilterOperation unknown = FilterOperation::CreateOffsetFilter(gfx::Point(1, 1));
  unknown.set_type(static_cast<FilterOperation::FilterType>(20));

  const struct {
    FilterOperation op;
    bool moves;
    bool opacity;
    float movement;
  } cases[] = {
      {FilterOperation::CreateGrayscaleFilter(1), false, false, 0},
      {FilterOperation::CreateSepiaFilter(1), false, false, 0},
      {FilterOperation::CreateSaturateFilter(2), false, false, 0},
      {FilterOperation::CreateHueRotateFilter(90), false, false, 0},
      {FilterOperation::CreateInvertFilter(1), false, false, 0},
      {FilterOperation::CreateBrightnessFilter(2), false, false, 0},
      {FilterOperation::CreateContrastFilter(2), false, false, 0},
      {FilterOperation::CreateSaturatingBrightnessFilter(2), false, false, 0},
      {FilterOperation::CreateOpacityFilter(0.5f), false, true, 0},
      {FilterOperation::CreateBlurFilter(4), true, true, 12},
      {FilterOperation::CreateDropShadowFilter(gfx::Point(3, -7), 2, {0, 0, 0, 1}), true, true, 13},
      {FilterOperation::CreateColorMatrixFilter(Identity()), false, false, 0},
      {FilterOperation::CreateColorMatrixFilter(alpha_scaled), false, true, 0},
      {FilterOperation::CreateColorMatrixFilter(alpha_from_red), false, true, 0},
      {FilterOperation::CreateZoomFilter(2, 5), true, false, 5},
      {FilterOperation::CreateReferenceFilter(nullptr), false, false, 0},
      {FilterOperation::CreateReferenceFilter(PaintFilter::MakeOffset(4, -6)), true, true, 6},
      {FilterOperation::CreateAlphaThresholdFilter({gfx::Rect(0, 0, 5, 5)}, 0.5f, 1), false, true, 0},
      {FilterOperation::CreateOffsetFilter(gfx::Point(-9, 2)), true, true, 9},
      {unknown, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op.ToString());
    EXPECT_EQ(c.op.MovesPixels(), c.moves);
    EXPECT_EQ(c.op.AffectsOpacity(), c.opacity);
    EXPECT_FLOAT_EQ(c.op.MaximumPixelMovement(), c.movement);
    // Sepia answers false to all three list queries, so the list's answer must come from the
    // second entry. A query that looked only at the first operation would fail here.
    const FilterOperations list(std::vector<FilterOperation>{FilterOperation::CreateSepiaFilter(1), c.op});
    EXPECT_EQ(list.HasFilterThatMovesPixels(), c.moves);
    EXPECT_EQ(list.HasFilterThatAffectsOpacity(), c.opacity);
    // The type alone decides: a reference operation holding a null filter still counts.
    EXPECT_EQ(list.HasReferenceFilter(), c.op.type() == FilterOperation::REFERENCE);
  }
}

// Walks one list from empty through two appends, then checks that a copy is independent of it.
TEST(FilterOperationsTest, ListBasics) {
  FilterOperations list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(list.HasFilterThatMovesPixels());
  EXPECT_FALSE(list.HasFilterThatAffectsOpacity());
  // With no operations to apply, the rectangle comes back as it went in.
  EXPECT_EQ(list.MapRect(gfx::Rect(1, 2, 3, 4)), gfx::Rect(1, 2, 3, 4));
  list.Append(FilterOperation::CreateBlurFilter(1));
  list.Append(FilterOperation::CreateOffsetFilter(gfx::Point(2, 0)));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.at(1).type(), FilterOperation::OFFSET);
  // Movements add up along the chain.
  EXPECT_FLOAT_EQ(list.MaximumPixelMovement(), 5);
  // Tile 3 is decal, the mode CreateBlurFilter uses when none is passed. The blur's reach of 3 and
  // the offset's 2 give the movement of 5 above.
  EXPECT_EQ(list.ToString(), "BLUR(1, tile 3) OFFSET(2,0)");
  FilterOperations copy = list;
  EXPECT_EQ(copy, list);
  copy.Clear();
  EXPECT_TRUE(copy.IsEmpty());
  // Clearing the copy must leave the two operations in the original; if both shared storage, they
  // would now be equal.
  EXPECT_FALSE(copy == list);
}

// Index 1 is the first one past the end of a one-entry list. The empty pattern accepts whatever
// message the failed CHECK prints.
TEST(FilterOperationsDeathTest, AtOutOfRangeDies) {
  FilterOperations list;
  list.Append(FilterOperation::CreateSepiaFilter(1));
  EXPECT_DEATH(list.at(1), "");
}

TEST(FilterOperationsTest, MapRectForwardAndReverse) {
  gfx::Transform scale2 = gfx::Transform::MakeScale(2);
  // Turns the offset (5, 0) into (0, 5), so the row using it moves in y only: 20 + 5 = 25 forward
  // and 20 - 5 = 15 in reverse.
  gfx::Transform quarter_turn = gfx::Transform::Make90degRotation();
  const gfx::Rect rect(10, 20, 30, 40);
  auto list = [](std::vector<FilterOperation> ops) { return FilterOperations(std::move(ops)); };
  // Drop shadow, forward: the shadow moves to x 20..50, its blur of 1 widens that to 17..53, and
  // the union with the source at 10..40 gives 10..53, a width of 43. In reverse the shadow moves
  // left instead, to -3..33, and the union gives -3..40. For offset then blur, the reverse pass
  // undoes the blur first: 10 - 3 - 100 = -93.
  const struct {
    const char* name;
    FilterOperations filters;
    gfx::Transform matrix;
    gfx::Rect forward;
    gfx::Rect reverse;
  } cases[] = {
      {"colour only", list({FilterOperation::CreateSepiaFilter(1)}), {}, rect, rect},
      {"blur", list({FilterOperation::CreateBlurFilter(2)}), {}, gfx::Rect(4, 14, 42, 52),
       gfx::Rect(4, 14, 42, 52)},
      {"blur scaled", list({FilterOperation::CreateBlurFilter(2)}), scale2,
       gfx::Rect(-2, 8, 54, 64), gfx::Rect(-2, 8, 54, 64)},
      {"offset", list({FilterOperation::CreateOffsetFilter(gfx::Point(5, -3))}), {},
       gfx::Rect(15, 17, 30, 40), gfx::Rect(5, 23, 30, 40)},
      {"offset turned", list({FilterOperation::CreateOffsetFilter(gfx::Point(5, 0))}),
       quarter_turn, gfx::Rect(10, 25, 30, 40), gfx::Rect(10, 15, 30, 40)},
      {"drop shadow",
       list({FilterOperation::CreateDropShadowFilter(gfx::Point(10, 0), 1, {0, 0, 0, 1})}), {},
       gfx::Rect(10, 17, 43, 46), gfx::Rect(-3, 17, 43, 46)},
      {"offset then blur",
       list({FilterOperation::CreateOffsetFilter(gfx::Point(100, 0)),
             FilterOperation::CreateBlurFilter(1)}),
       {}, gfx::Rect(107, 17, 36, 46), gfx::Rect(-93, 17, 36, 46)},
      {"reference offset",
       list({FilterOperation::CreateReferenceFilter(PaintFilter::MakeOffset(1, 2))}), {},
       gfx::Rect(11, 22, 30, 40), gfx::Rect(9, 18, 30, 40)},
      {"zoom keeps the area", list({FilterOperation::CreateZoomFilter(2, 3)}), {}, rect, rect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.filters.MapRect(rect, c.matrix), c.forward);
    EXPECT_EQ(c.filters.MapRectReverse(rect, c.matrix), c.reverse);
    // What the output needs always covers what produced it.
    EXPECT_TRUE(c.filters.MapRectReverse(c.filters.MapRect(rect, c.matrix), c.matrix).Contains(rect));
  }
  // An outset of 15 on each side would otherwise turn the empty rectangle into a 30 by 30 one.
  EXPECT_TRUE(list({FilterOperation::CreateBlurFilter(5)}).MapRect(gfx::Rect()).IsEmpty());
}

// Huge or NaN parameters saturate at the int range instead of overflowing.
TEST(FilterOperationsTest, MapRectSaturatesExtremeParameters) {
  const gfx::Rect rect(0, 0, 10, 10);
  const FilterOperation ops[] = {
      FilterOperation::CreateBlurFilter(1e30f),
      FilterOperation::CreateBlurFilter(std::numeric_limits<float>::quiet_NaN()),
      FilterOperation::CreateOffsetFilter(gfx::Point(INT_MAX, INT_MIN)),
      FilterOperation::CreateDropShadowFilter(gfx::Point(INT_MIN, 0), 1e30f, {0, 0, 0, 1}),
  };
  for (const FilterOperation& op : ops) {
    SCOPED_TRACE(op.ToString());
    // The operation appears twice so that the second pass starts from a rectangle that is already
    // extreme, where a further outset or offset is most likely to overflow.
    const FilterOperations list(std::vector<FilterOperation>{op, op});
    // A blur of 1e30 under this scale reaches 3 * 1e30 * 1e20 = 3e50, far beyond the range of
    // float, so the mapping has to cope with infinities as well as large numbers.
    for (const gfx::Rect& r : {list.MapRect(rect, gfx::Transform::MakeScale(1e20f)),
                               list.MapRectReverse(rect, gfx::Transform::MakeScale(1e20f))}) {
      // A wrapped integer would show up as a negative size.
      EXPECT_GE(r.width(), 0);
      EXPECT_GE(r.height(), 0);
    }
  }
  // Without the scale the exact result is known: the width stops at INT_MAX.
  EXPECT_EQ(FilterOperations(std::vector<FilterOperation>{FilterOperation::CreateBlurFilter(1e30f)})
                .MapRect(rect)
                .width(),
            INT_MAX);
}

// Fields that do not belong to the type do not take part in equality.
TEST(FilterOperationTest, EqualityComparesTheTypesFields) {
  FilterOperation blur = FilterOperation::CreateBlurFilter(3, TileMode::kClamp);
  FilterOperation blur_with_junk = blur;
  // A blur uses neither an offset nor a zoom inset, so setting them must not make two equal blurs
  // differ.
  blur_with_junk.set_offset(gfx::Point(4, 4));
  blur_with_junk.set_zoom_inset(9);
  EXPECT_EQ(blur, blur_with_junk);
  EXPECT_FALSE(blur == FilterOperation::CreateBlurFilter(3, TileMode::kDecal));
  EXPECT_FALSE(blur == FilterOperation::CreateBlurFilter(4, TileMode::kClamp));

  FilterOperation offset = FilterOperation::CreateOffsetFilter(gfx::Point(1, 2));
  FilterOperation offset_with_amount = offset;
  offset_with_amount.set_amount(7);
  EXPECT_EQ(offset, offset_with_amount);
  // The same two numbers swapped, so x and y have to be compared separately.
  EXPECT_FALSE(offset == FilterOperation::CreateOffsetFilter(gfx::Point(2, 1)));

  // The amounts are equal; only the type tells the two apart.
  EXPECT_FALSE(FilterOperation::CreateSepiaFilter(1) == FilterOperation::CreateGrayscaleFilter(1));

  // Reference filters compare their filter trees, not their pointers.
  EXPECT_EQ(FilterOperation::CreateReferenceFilter(PaintFilter::MakeBlur(1, 2, TileMode::kClamp)),
            FilterOperation::CreateReferenceFilter(PaintFilter::MakeBlur(1, 2, TileMode::kClamp)));
  // Comparing a tree with null must give false without following the null pointer.
  EXPECT_FALSE(FilterOperation::CreateReferenceFilter(PaintFilter::MakeBlur(1, 2, TileMode::kClamp)) ==
               FilterOperation::CreateReferenceFilter(nullptr));

  const FilterOperation threshold =
      FilterOperation::CreateAlphaThresholdFilter({gfx::Rect(0, 0, 1, 1)}, 0.1f, 0.9f);
  // The thresholds match and the regions differ only in width, so the rectangle list itself has to
  // be compared.
  EXPECT_FALSE(threshold ==
               FilterOperation::CreateAlphaThresholdFilter({gfx::Rect(0, 0, 2, 1)}, 0.1f, 0.9f));

  // A type past the last one has no field list of its own: all count.
  FilterOperation a;
  a.set_type(static_cast<FilterOperation::FilterType>(20));
  FilterOperation b = a;
  EXPECT_EQ(a, b);
  // The zoom inset is ignored for the blur above, but counts for this unknown type.
  b.set_zoom_inset(1);
  EXPECT_FALSE(a == b);
}

TEST(FilterOperationTest, TextAndValueForms) {
  EXPECT_EQ(FilterOperation::TypeName(FilterOperation::SATURATING_BRIGHTNESS),
            "SATURATING_BRIGHTNESS");
  // A number outside the enumerators is printed as it is instead of being used to look up a name.
  EXPECT_EQ(FilterOperation::TypeName(static_cast<FilterOperation::FilterType>(20)),
            "FilterType(20)");
  EXPECT_EQ(FilterOperation().ToString(), "GRAYSCALE(0)");
  EXPECT_EQ(FilterOperation::CreateZoomFilter(1.5f, 4).ToString(), "ZOOM(1.5, inset 4)");
  EXPECT_EQ(FilterOperation::CreateDropShadowFilter(gfx::Point(1, 2), 3, {1, 0, 0, 1}).ToString(),
            "DROP_SHADOW(3, offset 1,2, rgba 1 0 0 1)");

  const base::Value::Dict shadow =
      FilterOperation::CreateDropShadowFilter(gfx::Point(1, 2), 3, {1, 0, 0, 1}).AsValue();
  EXPECT_EQ(shadow.FindInt("type"), FilterOperation::DROP_SHADOW);
  EXPECT_EQ(shadow.FindDouble("std_deviation"), 3.0);
  // FindList returns null for a missing key, so this has to stop the test before the size is read
  // through the pointer.
  ASSERT_TRUE(shadow.FindList("offset"));
  EXPECT_EQ(shadow.FindList("offset")->size(), 2u);
  ASSERT_TRUE(shadow.FindList("color"));
  EXPECT_EQ(shadow.FindList("color")->size(), 4u);

  const base::Value::Dict matrix = FilterOperation::CreateColorMatrixFilter(Identity()).AsValue();
  ASSERT_TRUE(matrix.FindList("matrix"));
  EXPECT_EQ(matrix.FindList("matrix")->size(), 20u);

  FilterOperations list;
  list.Append(FilterOperation::CreateOpacityFilter(0.5f));
  list.Append(FilterOperation::CreateReferenceFilter(nullptr));
  const base::Value::List value = list.AsValue();
  ASSERT_EQ(value.size(), 2u);
  // The list keeps chain order, so entry 1 is the reference operation, and a null filter is marked
  // explicitly instead of being left out.
  EXPECT_EQ(value[1].GetDict().FindBool("is_null"), true);
}

}  // namespace
}  // namespace lamc
