/*
 * Edge arithmetic for the integer and float rectangles. Integer edges are summed in 64 bits and
 * clamped back to int32, and float edges are floored or ceiled before a saturating cast. Overlap
 * tests use strict comparisons, so rectangles that merely touch do not intersect.
 */
#include "kelvar/core/kv_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numerics/safe_conversions.h"

namespace {

// Callers widen one operand before adding, so the sum cannot wrap before it is clamped: 2147483647
// + 1 stays 2147483647.
int32_t Sat(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t SatF(float v) {
  return base::saturated_cast<int32_t>(v);
}

}  // namespace

KvIRect KvIRect::MakeXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
  return {x, y, Sat(static_cast<int64_t>(x) + w), Sat(static_cast<int64_t>(y) + h)};
}

bool KvIRect::contains(const KvIRect& r) const {
  return !r.isEmpty() && !isEmpty() && fLeft <= r.fLeft && fTop <= r.fTop && fRight >= r.fRight &&
         fBottom >= r.fBottom;
}

// Edges clamp independently, so a rectangle pushed past the range narrows and can become empty.
void KvIRect::offset(int32_t dx, int32_t dy) {
  fLeft = Sat(static_cast<int64_t>(fLeft) + dx);
  fTop = Sat(static_cast<int64_t>(fTop) + dy);
  fRight = Sat(static_cast<int64_t>(fRight) + dx);
  fBottom = Sat(static_cast<int64_t>(fBottom) + dy);
}

bool KvIRect::Intersects(const KvIRect& a, const KvIRect& b) {
  // An empty input fails too, since its own left >= right or top >= bottom carries through max and
  // min.
  return std::max(a.fLeft, b.fLeft) < std::min(a.fRight, b.fRight) &&
         std::max(a.fTop, b.fTop) < std::min(a.fBottom, b.fBottom);
}

bool KvIRect::intersect(const KvIRect& r) {
  if (!Intersects(*this, r)) return false;
  *this = {std::max(fLeft, r.fLeft), std::max(fTop, r.fTop), std::min(fRight, r.fRight),
           std::min(fBottom, r.fBottom)};
  return true;
}

bool KvRect::isFinite() const {
  return std::isfinite(fLeft) && std::isfinite(fTop) && std::isfinite(fRight) &&
         std::isfinite(fBottom);
}

void KvRect::sort() {
  if (fLeft > fRight) std::swap(fLeft, fRight);
  if (fTop > fBottom) std::swap(fTop, fBottom);
}

bool KvRect::intersect(const KvRect& r) {
  float l = std::max(fLeft, r.fLeft);
  float t = std::max(fTop, r.fTop);
  float rr = std::min(fRight, r.fRight);
  float b = std::min(fBottom, r.fBottom);
  if (!(l < rr && t < b)) return false;
  *this = {l, t, rr, b};
  return true;
}

void KvRect::join(const KvRect& r) {
  // Tested first, so joining two empty rectangles leaves this one unchanged.
  if (r.isEmpty()) return;
  if (isEmpty()) {
    *this = r;
    return;
  }
  fLeft = std::min(fLeft, r.fLeft);
  fTop = std::min(fTop, r.fTop);
  fRight = std::max(fRight, r.fRight);
  fBottom = std::max(fBottom, r.fBottom);
}

KvIRect KvRect::round() const {
  // Halves round toward positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
  // give -3.
  return {SatF(std::floor(fLeft + 0.5f)), SatF(std::floor(fTop + 0.5f)),
          SatF(std::floor(fRight + 0.5f)), SatF(std::floor(fBottom + 0.5f))};
}

KvIRect KvRect::roundOut() const {
  return {SatF(std::floor(fLeft)), SatF(std::floor(fTop)), SatF(std::ceil(fRight)),
          SatF(std::ceil(fBottom))};
}

KvIRect KvRect::roundIn() const {
  // A span holding no whole pixel comes out inverted, hence empty: 1.2 to 1.8 gives left 2, right
  // 1.
  return {SatF(std::ceil(fLeft)), SatF(std::ceil(fTop)), SatF(std::floor(fRight)),
          SatF(std::floor(fBottom))};
}
