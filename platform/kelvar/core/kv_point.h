/*
 * Holds integer and float coordinate pairs as plain aggregates that default to the origin, with
 * componentwise arithmetic on the float one, which also serves as a vector.
 */
#ifndef KELVAR_CORE_KV_POINT_H_
#define KELVAR_CORE_KV_POINT_H_

#include <cstdint>

struct KvIPoint {
  int32_t fX = 0;
  int32_t fY = 0;

  static constexpr KvIPoint Make(int32_t x, int32_t y) { return {x, y}; }
  constexpr int32_t x() const { return fX; }
  constexpr int32_t y() const { return fY; }
  bool operator==(const KvIPoint&) const = default;
};

struct KvPoint {
  float fX = 0;
  float fY = 0;

  static constexpr KvPoint Make(float x, float y) { return {x, y}; }
  constexpr float x() const { return fX; }
  constexpr float y() const { return fY; }
  void set(float x, float y) {
    fX = x;
    fY = y;
  }
  void offset(float dx, float dy) {
    fX += dx;
    fY += dy;
  }
  // Exact float comparison: a point with a NaN coordinate differs even from itself, and 0 equals
  // -0.
  bool operator==(const KvPoint&) const = default;
  KvPoint operator+(const KvPoint& o) const { return {fX + o.fX, fY + o.fY}; }
  KvPoint operator-(const KvPoint& o) const { return {fX - o.fX, fY - o.fY}; }
  KvPoint operator-() const { return {-fX, -fY}; }
};

using KvVector = KvPoint;

#endif  // KELVAR_CORE_KV_POINT_H_
