/*
 * Plain width and height pairs, in integers and in floats, that accept any values and leave it to
 * callers to test for emptiness.
 */
#ifndef KELVAR_CORE_KV_SIZE_H_
#define KELVAR_CORE_KV_SIZE_H_

#include <cstdint>

struct KvISize {
  int32_t fWidth = 0;
  int32_t fHeight = 0;

  static constexpr KvISize Make(int32_t w, int32_t h) { return {w, h}; }
  static constexpr KvISize MakeEmpty() { return {0, 0}; }
  constexpr int32_t width() const { return fWidth; }
  constexpr int32_t height() const { return fHeight; }
  // True when either side is zero or negative.
  constexpr bool isEmpty() const { return fWidth <= 0 || fHeight <= 0; }
  // Stricter than isEmpty: 0 by 5 is empty but not zero.
  constexpr bool isZero() const { return fWidth == 0 && fHeight == 0; }
  // Widened before multiplying, as 65536 by 65536 already exceeds 32 bits.
  constexpr int64_t area() const { return static_cast<int64_t>(fWidth) * fHeight; }
  bool operator==(const KvISize&) const = default;
};

struct KvSize {
  float fWidth = 0;
  float fHeight = 0;

  static constexpr KvSize Make(float w, float h) { return {w, h}; }
  // Sides beyond 2^24 may round: 16777217 becomes 16777216.
  static constexpr KvSize Make(const KvISize& s) {
    return {static_cast<float>(s.fWidth), static_cast<float>(s.fHeight)};
  }
  constexpr float width() const { return fWidth; }
  constexpr float height() const { return fHeight; }
  // Written as a negation so that a NaN side counts as empty.
  constexpr bool isEmpty() const { return !(fWidth > 0 && fHeight > 0); }
  bool operator==(const KvSize&) const = default;
};

#endif  // KELVAR_CORE_KV_SIZE_H_
