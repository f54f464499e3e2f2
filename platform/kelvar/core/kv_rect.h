#ifndef KELVAR_CORE_KV_RECT_H_
#define KELVAR_CORE_KV_RECT_H_

#include <cstdint>

#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_size.h"

// Integer rectangle, left and top inclusive, right and bottom exclusive.
// Widths are computed in 64 bits, so no span overflows.
struct KvIRect {
  int32_t fLeft = 0;
  int32_t fTop = 0;
  int32_t fRight = 0;
  int32_t fBottom = 0;

  static constexpr KvIRect MakeEmpty() { return {0, 0, 0, 0}; }
  static constexpr KvIRect MakeLTRB(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {l, t, r, b};
  }
  static constexpr KvIRect MakeWH(int32_t w, int32_t h) { return {0, 0, w, h}; }
  static constexpr KvIRect MakeSize(const KvISize& size) { return {0, 0, size.fWidth, size.fHeight}; }
  // The far edges saturate at the int32 range.
  static KvIRect MakeXYWH(int32_t x, int32_t y, int32_t w, int32_t h);

  constexpr int32_t left() const { return fLeft; }
  constexpr int32_t top() const { return fTop; }
  constexpr int32_t right() const { return fRight; }
  constexpr int32_t bottom() const { return fBottom; }
  constexpr int32_t x() const { return fLeft; }
  constexpr int32_t y() const { return fTop; }
  constexpr int64_t width64() const { return static_cast<int64_t>(fRight) - fLeft; }
  constexpr int64_t height64() const { return static_cast<int64_t>(fBottom) - fTop; }
  // Truncated to 32 bits; use width64() when the span may exceed INT32_MAX.
  constexpr int32_t width() const { return static_cast<int32_t>(width64()); }
  constexpr int32_t height() const { return static_cast<int32_t>(height64()); }
  constexpr KvISize size() const { return {width(), height()}; }
  constexpr KvIPoint topLeft() const { return {fLeft, fTop}; }

  constexpr bool isEmpty() const { return fLeft >= fRight || fTop >= fBottom; }
  bool operator==(const KvIRect&) const = default;

  bool contains(int32_t x, int32_t y) const {
    return x >= fLeft && x < fRight && y >= fTop && y < fBottom;
  }
  // True when r is non-empty and lies inside this rectangle.
  bool contains(const KvIRect& r) const;

  void setEmpty() { *this = MakeEmpty(); }
  // Offsets saturate at the int32 range.
  void offset(int32_t dx, int32_t dy);
  KvIRect makeOffset(int32_t dx, int32_t dy) const {
    KvIRect r = *this;
    r.offset(dx, dy);
    return r;
  }
  // Replaces this with the intersection; false (and unchanged) when the two
  // do not overlap.
  bool intersect(const KvIRect& r);
  static bool Intersects(const KvIRect& a, const KvIRect& b);
};

struct KvRect {
  float fLeft = 0;
  float fTop = 0;
  float fRight = 0;
  float fBottom = 0;

  static constexpr KvRect MakeEmpty() { return {0, 0, 0, 0}; }
  static constexpr KvRect MakeLTRB(float l, float t, float r, float b) { return {l, t, r, b}; }
  static constexpr KvRect MakeXYWH(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
  static constexpr KvRect MakeWH(float w, float h) { return {0, 0, w, h}; }
  static constexpr KvRect MakeIWH(int w, int h) {
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
  static constexpr KvRect MakeSize(const KvSize& s) { return {0, 0, s.fWidth, s.fHeight}; }
  static constexpr KvRect Make(const KvISize& s) { return MakeIWH(s.fWidth, s.fHeight); }
  static constexpr KvRect Make(const KvIRect& r) {
    return {static_cast<float>(r.fLeft), static_cast<float>(r.fTop),
            static_cast<float>(r.fRight), static_cast<float>(r.fBottom)};
  }

  constexpr float left() const { return fLeft; }
  constexpr float top() const { return fTop; }
  constexpr float right() const { return fRight; }
  constexpr float bottom() const { return fBottom; }
  constexpr float x() const { return fLeft; }
  constexpr float y() const { return fTop; }
  constexpr float width() const { return fRight - fLeft; }
  constexpr float height() const { return fBottom - fTop; }
  constexpr float centerX() const { return 0.5f * (fLeft + fRight); }
  constexpr float centerY() const { return 0.5f * (fTop + fBottom); }

  // Also true for NaN edges.
  constexpr bool isEmpty() const { return !(fLeft < fRight && fTop < fBottom); }
  bool isFinite() const;
  bool operator==(const KvRect&) const = default;

  bool contains(float x, float y) const { return x >= fLeft && x < fRight && y >= fTop && y < fBottom; }
  bool contains(const KvRect& r) const {
    return !r.isEmpty() && !isEmpty() && fLeft <= r.fLeft && fTop <= r.fTop &&
           fRight >= r.fRight && fBottom >= r.fBottom;
  }

  void setEmpty() { *this = MakeEmpty(); }
  void setLTRB(float l, float t, float r, float b) { *this = {l, t, r, b}; }
  void offset(float dx, float dy) {
    fLeft += dx;
    fTop += dy;
    fRight += dx;
    fBottom += dy;
  }
  KvRect makeOffset(float dx, float dy) const { return {fLeft + dx, fTop + dy, fRight + dx, fBottom + dy}; }
  void outset(float dx, float dy) {
    fLeft -= dx;
    fTop -= dy;
    fRight += dx;
    fBottom += dy;
  }
  void inset(float dx, float dy) { outset(-dx, -dy); }
  // Swaps edges so that left <= right and top <= bottom.
  void sort();
  bool intersect(const KvRect& r);
  // Grows to cover r; an empty r changes nothing, an empty this becomes r.
  void join(const KvRect& r);

  // Edges rounded to nearest, outward (floor/ceil) or inward; results
  // saturate at the int32 range, NaN gives 0.
  KvIRect round() const;
  KvIRect roundOut() const;
  KvIRect roundIn() const;
};

#endif  // KELVAR_CORE_KV_RECT_H_
