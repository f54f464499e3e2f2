/*
 * Copies geometry value by value between the two sets of types, without shared state; the rounded
 * rect conversion reuses the plain rect one.
 */
#include "components/zell/service/display/renderer_utils.h"

#include "kelvar/core/kv_point.h"

namespace zell {

KvMatrix TransformToFlattenedKvMatrix(const gfx::Transform& transform) {
  // Row 2 and column 2 are left out, while row 3 stays so that perspective survives. A translation
  // by (5, 7) puts 5 in the third place and 7 in the sixth.
  return KvMatrix::MakeAll(
      static_cast<float>(transform.rc(0, 0)), static_cast<float>(transform.rc(0, 1)),
      static_cast<float>(transform.rc(0, 3)), static_cast<float>(transform.rc(1, 0)),
      static_cast<float>(transform.rc(1, 1)), static_cast<float>(transform.rc(1, 3)),
      static_cast<float>(transform.rc(3, 0)), static_cast<float>(transform.rc(3, 1)),
      static_cast<float>(transform.rc(3, 3)));
}

KvRect RectFToKvRect(const gfx::RectF& rect) {
  return KvRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height());
}

KvRect RectToKvRect(const gfx::Rect& rect) {
  // Float holds integers exactly up to 2^24, so a coordinate of 16777217 becomes 16777216.
  return KvRect::MakeXYWH(static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                          static_cast<float>(rect.width()), static_cast<float>(rect.height()));
}

KvIRect RectToKvIRect(const gfx::Rect& rect) {
  return KvIRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height());
}

gfx::Rect KvIRectToRect(const KvIRect& rect) {
  gfx::Rect result;
  // Works from edges: left 2 and right 7 give a width of 5.
  result.SetByBounds(rect.left(), rect.top(), rect.right(), rect.bottom());
  return result;
}

gfx::RectF KvRectToRectF(const KvRect& rect) {
  return gfx::RectF(rect.x(), rect.y(), rect.width(), rect.height());
}

KvRRect RRectFToKvRRect(const gfx::RRectF& rrect) {
  // The radii are passed by position, so this order, clockwise from the upper left, must match the
  // one setRectRadii reads.
  const gfx::RRectF::Corner corners[] = {
      gfx::RRectF::Corner::kUpperLeft, gfx::RRectF::Corner::kUpperRight,
      gfx::RRectF::Corner::kLowerRight, gfx::RRectF::Corner::kLowerLeft};
  KvVector radii[4];
  for (int i = 0; i < 4; ++i) {
    const gfx::Vector2dF r = rrect.GetCornerRadii(corners[i]);
    radii[i] = KvVector::Make(r.x(), r.y());
  }
  KvRRect result;
  result.setRectRadii(RectFToKvRect(rrect.rect()), radii);
  return result;
}

}  // namespace zell
