#include "gfx/geometry/kv_conversions.h"

namespace gfx {

KvPoint PointFToKvPoint(const PointF& point) {
  return KvPoint::Make(point.x(), point.y());
}

KvRect RectToKvRect(const Rect& rect) {
  return KvRect::MakeXYWH(static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                          static_cast<float>(rect.width()), static_cast<float>(rect.height()));
}

KvIRect RectToKvIRect(const Rect& rect) {
  return KvIRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height());
}

KvRect RectFToKvRect(const RectF& rect) {
  return KvRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height());
}

RectF KvRectToRectF(const KvRect& rect) {
  return RectF(rect.x(), rect.y(), rect.width(), rect.height());
}

KvRRect RRectFToKvRRect(const RRectF& rrect) {
  KvVector radii[4];
  for (int i = 0; i < 4; ++i) {
    Vector2dF r = rrect.GetCornerRadii(static_cast<RRectF::Corner>(i));
    radii[i] = KvVector::Make(r.x(), r.y());
  }
  KvRRect result;
  result.setRectRadii(RectFToKvRect(rrect.rect()), radii);
  return result;
}

KvMatrix TransformToFlattenedKvMatrix(const Transform& t) {
  return KvMatrix::MakeAll(static_cast<float>(t.rc(0, 0)), static_cast<float>(t.rc(0, 1)),
                           static_cast<float>(t.rc(0, 3)), static_cast<float>(t.rc(1, 0)),
                           static_cast<float>(t.rc(1, 1)), static_cast<float>(t.rc(1, 3)),
                           static_cast<float>(t.rc(3, 0)), static_cast<float>(t.rc(3, 1)),
                           static_cast<float>(t.rc(3, 3)));
}

KvM44 TransformToKvM44(const Transform& t) {
  KvM44 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c)
      m.setRC(r, c, static_cast<float>(t.rc(r, c)));
  }
  return m;
}

}  // namespace gfx
