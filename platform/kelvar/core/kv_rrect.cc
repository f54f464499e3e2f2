/*
 * Builds rounded rectangles from a sorted, finite rectangle and four corner radii, then
 * classifies, transforms and hit-tests them. Everything that takes radii, transform included, ends
 * in setRectRadii, which zeroes unusable radii and scales the rest to fit, and getType and
 * contains rely on that. The type is not stored but worked out on each call.
 */
#include "kelvar/core/kv_rrect.h"

#include <algorithm>
#include <cmath>

#include "kelvar/core/kv_matrix.h"

KvRRect KvRRect::MakeRect(const KvRect& r) {
  KvRRect rr;
  rr.fRect = r;
  rr.fRect.sort();
  if (!rr.fRect.isFinite()) rr.fRect.setEmpty();
  return rr;
}

KvRRect KvRRect::MakeRectXY(const KvRect& r, float rx, float ry) {
  KvVector radii[4] = {{rx, ry}, {rx, ry}, {rx, ry}, {rx, ry}};
  KvRRect rr;
  rr.setRectRadii(r, radii);
  return rr;
}

KvRRect KvRRect::MakeOval(const KvRect& r) {
  KvRect s = r;
  // Sorted before halving, because swapped edges would give negative radii and setRectRadii would
  // turn those into square corners.
  s.sort();
  return MakeRectXY(s, s.width() / 2, s.height() / 2);
}

void KvRRect::setRectRadii(const KvRect& r, const KvVector radii[4]) {
  *this = MakeRect(r);
  if (fRect.isEmpty()) return;
  for (int i = 0; i < 4; ++i) {
    float x = radii[i].fX, y = radii[i].fY;
    // A corner needs both radii positive and finite, or it becomes square: {5, 0} is stored as {0,
    // 0}. The negated test also catches NaN.
    if (!(x > 0 && y > 0) || !std::isfinite(x) || !std::isfinite(y)) x = y = 0;
    fRadii[static_cast<size_t>(i)] = {x, y};
  }
  // Scale all radii down by the worst overlap on any side.
  double scale = 1.0;
  // One scale for all corners keeps their proportions. With width 100 and top radii 80 and 40 the
  // sum is 120, so every radius is multiplied by 100/120, giving about 66.7 and 33.3 there.
  auto fit = [&](double a, double b, double limit) {
    if (a + b > limit && a + b > 0) scale = std::min(scale, limit / (a + b));
  };
  const double w = fRect.width(), h = fRect.height();
  fit(fRadii[0].fX, fRadii[1].fX, w);
  fit(fRadii[3].fX, fRadii[2].fX, w);
  fit(fRadii[0].fY, fRadii[3].fY, h);
  fit(fRadii[1].fY, fRadii[2].fY, h);
  if (scale < 1.0) {
    for (auto& v : fRadii) {
      v.fX = static_cast<float>(v.fX * scale);
      v.fY = static_cast<float>(v.fY * scale);
    }
  }
}

KvRRect::Type KvRRect::getType() const {
  if (fRect.isEmpty()) return kEmpty_Type;
  bool all_zero = true, all_same = true;
  for (const auto& v : fRadii) {
    if (v.fX != 0 || v.fY != 0) all_zero = false;
    if (!(v == fRadii[0])) all_same = false;
  }
  if (all_zero) return kRect_Type;
  if (all_same) {
    if (fRadii[0].fX >= fRect.width() / 2 && fRadii[0].fY >= fRect.height() / 2) return kOval_Type;
    return kSimple_Type;
  }
  return kComplex_Type;
}

bool KvRRect::transform(const KvMatrix& m, KvRRect* dst) const {
  if (!m.isScaleTranslate()) return false;
  KvRect r = m.mapRect(fRect);
  KvVector radii[4];
  const float sx = std::fabs(m.getScaleX()), sy = std::fabs(m.getScaleY());
  // A flip swaps the corners along that axis.
  const bool fx = m.getScaleX() < 0, fy = m.getScaleY() < 0;
  for (int i = 0; i < 4; ++i) {
    int src = i;
    if (fx) src = (src == 0 ? 1 : src == 1 ? 0 : src == 2 ? 3 : 2);
    // 3 - src swaps 0 with 3 and 1 with 2. With both flips, corner 0 goes through 1 to 2, so the
    // upper-left takes the lower-right radii.
    if (fy) src = 3 - src;
    radii[i] = {fRadii[static_cast<size_t>(src)].fX * sx, fRadii[static_cast<size_t>(src)].fY * sy};
  }
  // The mapped rectangle and radii are locals by now, so dst may be this object.
  dst->setRectRadii(r, radii);
  return true;
}

bool KvRRect::contains(float x, float y) const {
  if (!fRect.contains(x, y)) return false;
  const float cx[4] = {fRect.fLeft + fRadii[0].fX, fRect.fRight - fRadii[1].fX,
                       fRect.fRight - fRadii[2].fX, fRect.fLeft + fRadii[3].fX};
  const float cy[4] = {fRect.fTop + fRadii[0].fY, fRect.fTop + fRadii[1].fY,
                       fRect.fBottom - fRadii[2].fY, fRect.fBottom - fRadii[3].fY};
  for (int i = 0; i < 4; ++i) {
    const KvVector r = fRadii[static_cast<size_t>(i)];
    if (r.fX <= 0 || r.fY <= 0) continue;
    bool left = i == 0 || i == 3, top = i == 0 || i == 1;
    bool in_x = left ? x < cx[i] : x > cx[i];
    bool in_y = top ? y < cy[i] : y > cy[i];
    if (in_x && in_y) {
      // Only points in the corner's own box get the ellipse test. With a radius of 4 at the corner
      // (0, 0), the point (1, 1) gives 0.5625 + 0.5625 = 1.125 and is outside.
      float dx = (x - cx[i]) / r.fX, dy = (y - cy[i]) / r.fY;
      if (dx * dx + dy * dy > 1) return false;
    }
  }
  return true;
}
