/*
 * Pins down the conventions of KvMatrix and KvM44 with small numbers that can be checked by hand:
 * storage order, which factor of a product reaches a point first, when inversion fails and how
 * perspective divides. Results are compared exactly where the inputs leave no rounding, and with a
 * tolerance where a matrix is multiplied by its inverse. The 4x4 test also converts to the 3x3
 * class and back.
 */
#include "kelvar/core/kv_matrix.h"

#include <cmath>

#include <gtest/gtest.h>

#include "kelvar/core/kv_m44.h"

namespace {

TEST(KvMatrixTest, AccessorsAndConcatOrder) {
  // The six upper cells all differ, so an accessor reading the wrong one shows up.
  KvMatrix m = KvMatrix::MakeAll(2, 3, 4, 5, 6, 7, 0, 0, 1);
  EXPECT_EQ(m.getScaleX(), 2);
  EXPECT_EQ(m.getSkewX(), 3);
  EXPECT_EQ(m.getTranslateX(), 4);
  EXPECT_EQ(m.getSkewY(), 5);
  EXPECT_EQ(m.getScaleY(), 6);
  EXPECT_EQ(m.getTranslateY(), 7);
  EXPECT_EQ(m[KvMatrix::kMPersp2], 1);
  EXPECT_EQ(m.rc(1, 2), 7);

  // preConcat applies the new matrix to points first.
  KvMatrix t = KvMatrix::Translate(10, 20);
  // (1, 1) is scaled to (2, 3) first and then moved to (12, 23).
  t.preScale(2, 3);
  EXPECT_EQ(t.mapXY(1, 1), KvPoint::Make(12, 23));
  KvMatrix s = KvMatrix::Scale(2, 3);
  // In this order (1, 1) moves to (11, 21) first and is then scaled to (22, 63).
  s.preTranslate(10, 20);
  EXPECT_EQ(s.mapXY(1, 1), KvPoint::Make(22, 63));
  KvMatrix post = KvMatrix::Scale(2, 3);
  post.postTranslate(10, 20);
  EXPECT_EQ(post, t);

  EXPECT_TRUE(KvMatrix().isIdentity());
  EXPECT_TRUE(KvMatrix::Translate(1, 0).isTranslate());
  EXPECT_TRUE(t.isScaleTranslate());
  EXPECT_TRUE(t.rectStaysRect());
  EXPECT_TRUE(KvMatrix::RotateDeg(90).rectStaysRect());
  EXPECT_FALSE(KvMatrix::RotateDeg(45).rectStaysRect());
  // Exact equality holds because RotateDeg snaps the tiny cosine to 0.
  EXPECT_EQ(KvMatrix::RotateDeg(90).mapXY(1, 0), KvPoint::Make(0, 1));
}

TEST(KvMatrixTest, InvertMapAndPerspective) {
  KvMatrix m = KvMatrix::MakeAll(2, 1, 3, 0.5f, 4, -1, 0, 0, 1);
  KvMatrix inv;
  ASSERT_TRUE(m.invert(&inv));
  KvMatrix id = KvMatrix::Concat(m, inv);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(id[i], KvMatrix()[i], 1e-6) << i;

  KvMatrix singular = KvMatrix::Scale(0, 1);
  // A recognizable value, so that a failed invert that wrote to its output would be noticed.
  KvMatrix untouched = KvMatrix::Translate(5, 5);
  EXPECT_FALSE(singular.invert(&untouched));
  EXPECT_EQ(untouched, KvMatrix::Translate(5, 5));
  EXPECT_FALSE(KvMatrix::MakeAll(NAN, 0, 0, 0, 1, 0, 0, 0, 1).invert(&untouched));

  KvMatrix persp = KvMatrix::MakeAll(1, 0, 0, 0, 1, 0, 0.5f, 0, 1);
  EXPECT_TRUE(persp.hasPerspective());
  EXPECT_EQ(persp.mapXY(2, 4), KvPoint::Make(1, 2));  // w = 2
  EXPECT_EQ(KvMatrix::Scale(2, -1).mapRect(KvRect::MakeLTRB(1, 1, 3, 2)),
            KvRect::MakeLTRB(2, -2, 6, -1));
}

TEST(KvM44Test, RowColumnConcatInvertAndFlatten) {
  KvM44 m = KvM44::RowMajor(1, 2, 3, 4, 0, 1, 0, 5, 0, 0, 2, 6, 0, 0, 0, 1);
  EXPECT_EQ(m.rc(0, 3), 4);
  EXPECT_EQ(m.rc(2, 2), 2);
  float cols[16];
  m.getColMajor(cols);
  EXPECT_EQ(cols[12], 4);  // column 3, row 0
  EXPECT_EQ(KvM44::Cols(cols), m);
  EXPECT_EQ(m.transpose().rc(3, 0), 4);

  KvM44 t = KvM44::Translate(1, 2, 3);
  KvM44 s = KvM44::Scale(2, 2, 2);
  KvM44 ts;
  ts.setConcat(t, s);  // scale first, then translate
  EXPECT_EQ(ts.map(1, 1, 1, 1), (KvV4{3, 4, 5, 1}));
  KvM44 aliasing = t;
  // Both operands are the matrix being written; offsets doubled to (2, 4, 6) show that no input
  // cell was overwritten too early.
  aliasing.setConcat(aliasing, aliasing);
  EXPECT_EQ(aliasing, KvM44::Translate(2, 4, 6));

  KvM44 inv;
  ASSERT_TRUE(m.invert(&inv));
  KvM44 id;
  id.setConcat(m, inv);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.rc(r, c), r == c ? 1 : 0, 1e-6) << r << c;
  }
  KvM44 singular = KvM44::Scale(1, 0, 1);
  EXPECT_FALSE(singular.invert(&inv));
  EXPECT_TRUE(KvM44() == KvM44::Scale(1, 1, 1));
  EXPECT_NE(m, KvM44());

  KvMatrix flat = m.asM33();
  // Dropping row and column 2 loses the 3 in the first row and all of 0 0 2 6, while 4 and 5
  // become the translation.
  EXPECT_EQ(flat, KvMatrix::MakeAll(1, 2, 4, 0, 1, 5, 0, 0, 1));
  // Only this direction is lossless, because flattening m has already discarded its z values.
  EXPECT_EQ(KvM44::FromMatrix(flat).asM33(), flat);
}

TEST(KvMatrixTest, RectToRectMapsCornersAndRefusesEmptySources) {
  // The scales are 5 / 10 = 0.5 and 40 / 20 = 2, so x = 7 lands at (7 - 2) * 0.5 = 2.5 and a
  // height of 10 becomes 20.
  KvMatrix m = KvMatrix::RectToRect(KvRect::MakeXYWH(2, 4, 10, 20), KvRect::MakeXYWH(0, 0, 5, 40));
  EXPECT_EQ(m.mapRect(KvRect::MakeXYWH(2, 4, 10, 20)), KvRect::MakeXYWH(0, 0, 5, 40));
  EXPECT_EQ(m.mapRect(KvRect::MakeXYWH(7, 4, 5, 10)), KvRect::MakeXYWH(2.5f, 0, 2.5f, 20));
  // An empty source gives zero scales and offsets, so all four corners land on (0, 0).
  EXPECT_EQ(KvMatrix::RectToRect(KvRect::MakeEmpty(), KvRect::MakeWH(1, 1))
                .mapRect(KvRect::MakeWH(3, 3)),
            KvRect::MakeEmpty());
}

}  // namespace
