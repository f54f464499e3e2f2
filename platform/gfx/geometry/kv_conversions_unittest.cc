#include "gfx/geometry/kv_conversions.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(KvConversionsTest, FlattenedMatrixDropsZAndKeepsPerspective) {
  Transform t = Transform::RowMajor(1, 2, 3, 4,     //
                                    5, 6, 7, 8,     //
                                    9, 10, 11, 12,  //
                                    13, 14, 15, 16);
  EXPECT_EQ(TransformToFlattenedKvMatrix(t), KvMatrix::MakeAll(1, 2, 4, 5, 6, 8, 13, 14, 16));
  KvM44 m = TransformToKvM44(t);
  EXPECT_EQ(m.rc(2, 3), 12);
  EXPECT_EQ(m.rc(3, 0), 13);
  // A 2D transform maps points the same way through both.
  Transform affine = Transform::Affine(2, 0, 0, 3, 5, 7);
  KvPoint p = TransformToFlattenedKvMatrix(affine).mapPoint(KvPoint::Make(1, 1));
  PointF q = affine.MapPoint(PointF(1, 1));
  EXPECT_EQ(p, PointFToKvPoint(q));
}

TEST(KvConversionsTest, RectsAndRoundedRects) {
  EXPECT_EQ(RectToKvRect(Rect(1, 2, 3, 4)), KvRect::MakeLTRB(1, 2, 4, 6));
  EXPECT_EQ(RectToKvIRect(Rect(1, 2, 3, 4)), KvIRect::MakeLTRB(1, 2, 4, 6));
  EXPECT_EQ(KvRectToRectF(RectFToKvRect(RectF(0.5f, 1, 2, 3))), RectF(0.5f, 1, 2, 3));
  RRectF rrect(RectF(0, 0, 20, 10), 2);
  rrect.SetCornerRadii(RRectF::Corner::kLowerRight, 4, 3);
  KvRRect kv = RRectFToKvRRect(rrect);
  EXPECT_EQ(kv.rect(), KvRect::MakeWH(20, 10));
  EXPECT_EQ(kv.radii(KvRRect::kUpperLeft_Corner), KvPoint::Make(2, 2));
  EXPECT_EQ(kv.radii(KvRRect::kLowerRight_Corner), KvPoint::Make(4, 3));
}

}  // namespace
}  // namespace gfx
