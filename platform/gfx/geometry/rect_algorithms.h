#ifndef GFX_GEOMETRY_RECT_ALGORITHMS_H_
#define GFX_GEOMETRY_RECT_ALGORITHMS_H_

#include <algorithm>

#include "base/numerics/safe_conversions.h"

// Set operations shared by Rect and RectF. R provides x(), y(), right(),
// bottom(), IsEmpty() and SetByBounds(); the scalar type follows from x().
namespace gfx::internal {

// Edge rounding shared by the scaling of Rect and the conversions from
// RectF: to the nearest int below, above or nearest, saturated to int.
inline int FloorToInt(float v) {
  return base::ClampFloor(v);
}
inline int CeilToInt(float v) {
  return base::ClampCeil(v);
}
inline int RoundToInt(float v) {
  return base::ClampRound(v);
}

template <typename R>
bool RectContains(const R& outer, const R& inner) {
  return inner.x() >= outer.x() && inner.right() <= outer.right() && inner.y() >= outer.y() &&
         inner.bottom() <= outer.bottom();
}

template <typename R>
bool RectsIntersect(const R& a, const R& b) {
  return !(a.IsEmpty() || b.IsEmpty() || b.x() >= a.right() || b.right() <= a.x() ||
           b.y() >= a.bottom() || b.bottom() <= a.y());
}

template <typename R>
void IntersectRect(R* a, const R& b) {
  if (!RectsIntersect(*a, b)) {
    *a = R();
    return;
  }
  a->SetByBounds(std::max(a->x(), b.x()), std::max(a->y(), b.y()),
                 std::min(a->right(), b.right()), std::min(a->bottom(), b.bottom()));
}

template <typename R>
void UnionRectEvenIfEmpty(R* a, const R& b) {
  a->SetByBounds(std::min(a->x(), b.x()), std::min(a->y(), b.y()),
                 std::max(a->right(), b.right()), std::max(a->bottom(), b.bottom()));
}

template <typename R>
void UnionRect(R* a, const R& b) {
  if (a->IsEmpty()) {
    *a = b;
    return;
  }
  if (b.IsEmpty())
    return;
  UnionRectEvenIfEmpty(a, b);
}

// Removes |b| from |a| where the result is still one rectangle: only when
// |b| spans |a| fully in one direction does an edge move.
template <typename R>
void SubtractRect(R* a, const R& b) {
  if (!RectsIntersect(*a, b))
    return;
  if (RectContains(b, *a)) {
    *a = R();
    return;
  }
  auto left = a->x();
  auto top = a->y();
  auto right = a->right();
  auto bottom = a->bottom();
  if (b.y() <= a->y() && b.bottom() >= a->bottom()) {
    // |b| spans the full height: cut from the left or the right.
    if (b.x() <= a->x())
      left = b.right();
    else if (b.right() >= a->right())
      right = b.x();
  } else if (b.x() <= a->x() && b.right() >= a->right()) {
    // Full width: cut from the top or the bottom.
    if (b.y() <= a->y())
      top = b.bottom();
    else if (b.bottom() >= a->bottom())
      bottom = b.y();
  }
  a->SetByBounds(left, top, right, bottom);
}

}  // namespace gfx::internal

#endif  // GFX_GEOMETRY_RECT_ALGORITHMS_H_
