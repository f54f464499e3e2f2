/*
 * Maps rectangles and quads through 4x4 transforms, and writes geometry into trace values. The
 * integer mappers first try an exact integer translation, and otherwise compute in floating point
 * and round outward to enclose the image or inward to stay within it. Perspective is handled in
 * homogeneous coordinates: w must be checked, or the shape clipped, before anything is divided by
 * it. The functions keep no state, so they can be called in any order.
 */
#include "lamc/base/math_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "gfx/geometry/rect_conversions.h"

namespace lamc {

namespace {

// Points with w below this fraction of the largest corner w count as lying
// on or behind the eye plane; the same rule as gfx::Transform::MapRect.
constexpr double kMinW = 1e-7;
// An absolute distance in output units, used to absorb rounding noise before a floor or ceil.
constexpr double kSnap = 1e-6;

// Limiting to half the float range keeps the difference of two results finite: max/2 - (-max/2) is
// just max. NaN is tested first because std::clamp would hand it back unchanged.
float ClampCoordinate(double v) {
  constexpr double kLimit = std::numeric_limits<float>::max() / 2;
  if (std::isnan(v))
    return 0;
  return static_cast<float>(std::clamp(v, -kLimit, kLimit));
}

// Without the snap, noise would cost a whole unit: 1.00000003 would become 2, where this gives 1.
// A real fraction such as 1.1 still becomes 2. Values outside the int range saturate.
int SnappedCeil(double v) {
  const double r = std::round(v);
  return base::saturated_cast<int>(std::abs(v - r) <= kSnap ? r : std::ceil(v));
}

int SnappedFloor(double v) {
  const double r = std::round(v);
  return base::saturated_cast<int>(std::abs(v - r) <= kSnap ? r : std::floor(v));
}

// Stays in integers because a float cannot hold every integer above 2^24; 16777217 would already
// be rounded. Callers must have checked IsIdentityOrIntegerTranslation, since the casts drop
// fractions and the other matrix entries are ignored.
gfx::Rect IntegerTranslated(const gfx::Transform& transform, const gfx::Rect& rect) {
  gfx::Rect result = rect;
  result.Offset(static_cast<int>(transform.rc(0, 3)), static_cast<int>(transform.rc(1, 3)));
  return result;
}

}  // namespace

gfx::RectF MathUtil::MapClippedRect(const gfx::Transform& transform, const gfx::RectF& rect) {
  return transform.MapRect(rect);
}

gfx::Rect MathUtil::MapEnclosingClippedRect(const gfx::Transform& transform,
                                            const gfx::Rect& rect) {
  if (transform.IsIdentityOrIntegerTranslation())
    return IntegerTranslated(transform, rect);
  return gfx::ToEnclosingRect(MapClippedRect(transform, gfx::RectF(rect)));
}

gfx::Rect MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(const gfx::Transform& transform,
                                                              const gfx::Rect& rect) {
  if (transform.IsIdentityOrIntegerTranslation())
    return IntegerTranslated(transform, rect);
  // Once axis alignment is known, two opposite corners determine the whole image, so only those
  // are mapped below.
  if (!transform.Preserves2dAxisAlignment())
    return gfx::Rect();
  // Without x or y in the perspective row, w is the same everywhere on the
  // plane.
  const double w = transform.rc(3, 3);
  // Written as a negated comparison so that a NaN w is rejected too.
  if (!(w > 0) || !std::isfinite(w))
    return gfx::Rect();
  // Both x and y terms are kept because a quarter turn swaps the axes: there x comes from the
  // source y.
  auto map = [&](double x, double y, double* mx, double* my) {
    *mx = (transform.rc(0, 0) * x + transform.rc(0, 1) * y + transform.rc(0, 3)) / w;
    *my = (transform.rc(1, 0) * x + transform.rc(1, 1) * y + transform.rc(1, 3)) / w;
  };
  double x0, y0, x1, y1;
  map(rect.x(), rect.y(), &x0, &y0);
  map(rect.right(), rect.bottom(), &x1, &y1);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return gfx::Rect();
  // A flip or turn can reverse the corners, hence min and max: scaling x by -1 takes 1..4 to
  // -1..-4, giving left -4 and right -1. Left and top round up, right and bottom round down, so
  // 0.5..2 shrinks to 1..2.
  const int left = SnappedCeil(std::min(x0, x1));
  const int top = SnappedCeil(std::min(y0, y1));
  const int right = SnappedFloor(std::max(x0, x1));
  const int bottom = SnappedFloor(std::max(y0, y1));
  // An image that holds no whole unit ends up with crossed edges: 0.2..0.8 rounds to left 1 and
  // right 0.
  if (left >= right || top >= bottom)
    return gfx::Rect();
  gfx::Rect result;
  // Passing bounds avoids computing right - left here, which overflows int when both edges have
  // saturated.
  result.SetByBounds(left, top, right, bottom);
  return result;
}

gfx::Rect MathUtil::ProjectEnclosingClippedRect(const gfx::Transform& transform,
                                                const gfx::Rect& rect) {
  if (transform.IsIdentityOrIntegerTranslation())
    return IntegerTranslated(transform, rect);
  // Half the minimum as origin with the maximum as size puts the far edge at 1073741823, so origin
  // plus size does not overflow.
  const gfx::Rect everything(std::numeric_limits<int>::min() / 2,
                             std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max(),
                             std::numeric_limits<int>::max());
  const double m22 = transform.rc(2, 2);
  const bool flat_source =
      transform.rc(2, 0) == 0 && transform.rc(2, 1) == 0 && transform.rc(2, 3) == 0;
  // With m22 zero, moving along z cannot change the mapped z, so there is no solution to find. The
  // exception is a z row that is zero throughout: every point then already lands on z = 0, and z =
  // 0 serves as the source depth.
  if (m22 == 0 && !flat_source)
    return everything;
  const double corners[4][2] = {
      {static_cast<double>(rect.x()), static_cast<double>(rect.y())},
      {static_cast<double>(rect.right()), static_cast<double>(rect.y())},
      {static_cast<double>(rect.x()), static_cast<double>(rect.bottom())},
      {static_cast<double>(rect.right()), static_cast<double>(rect.bottom())}};
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i][0];
    const double y = corners[i][1];
    // The z at which (x, y, z) maps onto the z = 0 plane.
    const double z =
        m22 == 0 ? 0
                 : -(transform.rc(2, 0) * x + transform.rc(2, 1) * y + transform.rc(2, 3)) / m22;
    const std::array<double, 4> h = transform.MapHomogeneousPoint(
        gfx::Point3F(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    // One unusable corner gives up on the whole rectangle instead of clipping it. The threshold is
    // used as an absolute value here, while MapClippedQuad3d scales it by the largest w.
    if (!(h[3] > kMinW) || !std::isfinite(h[3]))
      return everything;
    const double px = h[0] / h[3];
    const double py = h[1] / h[3];
    if (!std::isfinite(px) || !std::isfinite(py))
      return everything;
    // The first corner seeds the box; starting from the zeros above would wrongly pull the origin
    // into it.
    if (i == 0) {
      min_x = max_x = px;
      min_y = max_y = py;
    } else {
      min_x = std::min(min_x, px);
      max_x = std::max(max_x, px);
      min_y = std::min(min_y, py);
      max_y = std::max(max_y, py);
    }
  }
  gfx::Rect result;
  // Rounds the opposite way to the enclosed mapping, so the result covers the image, yet an edge
  // at 3.0000001 does not grow to 4.
  result.SetByBounds(SnappedFloor(min_x), SnappedFloor(min_y), SnappedCeil(max_x),
                     SnappedCeil(max_y));
  return result;
}

gfx::Rect MathUtil::MapEnclosingClippedRectIgnoringError(const gfx::Transform& transform,
                                                         const gfx::Rect& rect,
                                                         float error) {
  if (transform.IsIdentityOrIntegerTranslation())
    return IntegerTranslated(transform, rect);
  // The caller's tolerance decides which edges snap: with error 0.001, an edge at 10.1 still grows
  // to 11.
  return gfx::ToEnclosingRectIgnoringError(MapClippedRect(transform, gfx::RectF(rect)), error);
}

// Walks the edges once and clips them against the plane w = min_w. Each edge emits its start point
// if that is in front, then its crossing point if it has one. One corner behind gives 3 + 2 = 5
// points; a bow-tie with alternating corners gives 2 + 4 = 6, which is why the caller's array
// needs six slots.
void MathUtil::MapClippedQuad3d(const gfx::Transform& transform,
                                const gfx::QuadF& quad,
                                gfx::Point3F clipped_quad[6],
                                int* num_vertices_in_clipped_quad) {
  DCHECK(clipped_quad);
  DCHECK(num_vertices_in_clipped_quad);
  const gfx::PointF corners[4] = {quad.p1(), quad.p2(), quad.p3(), quad.p4()};
  std::array<double, 4> h[4];
  // Starting at zero means a quad with no positive w leaves max_w at 0, skips the clipping and
  // reports no points.
  double max_w = 0;
  for (int i = 0; i < 4; ++i) {
    h[i] = transform.MapHomogeneousPoint(gfx::Point3F(corners[i]));
    if (h[i][3] > max_w)
      max_w = h[i][3];
  }
  int count = 0;
  auto emit = [&](const std::array<double, 4>& p) {
    clipped_quad[count++] =
        gfx::Point3F(ClampCoordinate(p[0] / p[3]), ClampCoordinate(p[1] / p[3]),
                     ClampCoordinate(p[2] / p[3]));
  };
  if (max_w > 0 && std::isfinite(max_w)) {
    const double min_w = kMinW * max_w;
    for (int i = 0; i < 4; ++i) {
      const std::array<double, 4>& a = h[i];
      const std::array<double, 4>& b = h[(i + 1) % 4];
      const bool a_in = a[3] >= min_w;
      const bool b_in = b[3] >= min_w;
      // The corner goes out before the crossing on the same edge, which keeps the output in the
      // quad's order.
      if (a_in)
        emit(a);
      if (a_in != b_in && std::isfinite(a[3]) && std::isfinite(b[3])) {
        // The ends lie on different sides of min_w, so the divisor is not zero. For w running from
        // 1 at x = 0 to -0.5 at x = 300, t is about 0.667 and x about 200; dividing by a min_w of
        // 1e-7 then gives about 2e9.
        const double t = (min_w - a[3]) / (b[3] - a[3]);
        emit({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]), min_w});
      }
    }
  }
  *num_vertices_in_clipped_quad = count;
}

// Each Begin call in these overloads needs its matching End, or later values would land inside
// this entry.
void MathUtil::AddToTracedValue(std::string_view name, const gfx::Rect& rect,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  res->AppendInteger(rect.x());
  res->AppendInteger(rect.y());
  res->AppendInteger(rect.width());
  res->AppendInteger(rect.height());
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::RectF& rect,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  res->AppendDouble(rect.x());
  res->AppendDouble(rect.y());
  res->AppendDouble(rect.width());
  res->AppendDouble(rect.height());
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::Size& size,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  res->AppendInteger(size.width());
  res->AppendInteger(size.height());
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::SizeF& size,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  res->AppendDouble(size.width());
  res->AppendDouble(size.height());
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::PointF& point,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  res->AppendDouble(point.x());
  res->AppendDouble(point.y());
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::Vector2dF& vector,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  res->AppendDouble(vector.x());
  res->AppendDouble(vector.y());
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::Transform& transform,
                                base::trace_event::TracedValue* res) {
  res->BeginArray(name);
  // Row-major order puts a translation by (7, 8) at positions 3 and 7 of the flat array.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col)
      res->AppendDouble(transform.rc(row, col));
  }
  res->EndArray();
}

void MathUtil::AddToTracedValue(std::string_view name, const gfx::RRectF& rrect,
                                base::trace_event::TracedValue* res) {
  res->BeginDictionary(name);
  AddToTracedValue("rect", rrect.rect(), res);
  res->BeginArray("radii");
  // The corner order fixes the meaning of the eight numbers: upper-right radii of 2 and 3 appear
  // at positions 2 and 3.
  for (gfx::RRectF::Corner corner :
       {gfx::RRectF::Corner::kUpperLeft, gfx::RRectF::Corner::kUpperRight,
        gfx::RRectF::Corner::kLowerRight, gfx::RRectF::Corner::kLowerLeft}) {
    const gfx::Vector2dF radii = rrect.GetCornerRadii(corner);
    res->AppendDouble(radii.x());
    res->AppendDouble(radii.y());
  }
  res->EndArray();
  res->EndDictionary();
}

}  // namespace lamc
