#ifndef KELVAR_CORE_KV_RRECT_H_
#define KELVAR_CORE_KV_RRECT_H_

#include <array>

#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"

// A rectangle with an elliptical radius per corner. Radii are clamped to
// the rectangle (scaled down together when two on one side overlap).
class KvRRect {
 public:
  enum Corner : int {
    kUpperLeft_Corner = 0,
    kUpperRight_Corner = 1,
    kLowerRight_Corner = 2,
    kLowerLeft_Corner = 3,
  };
  enum Type : int {
    kEmpty_Type,
    kRect_Type,
    kOval_Type,
    kSimple_Type,   // all radii the same
    kComplex_Type,
  };

  KvRRect() = default;
  static KvRRect MakeEmpty() { return KvRRect(); }
  static KvRRect MakeRect(const KvRect& r);
  static KvRRect MakeRectXY(const KvRect& r, float rx, float ry);
  static KvRRect MakeOval(const KvRect& r);

  void setEmpty() { *this = KvRRect(); }
  void setRect(const KvRect& r) { *this = MakeRect(r); }
  void setRectXY(const KvRect& r, float rx, float ry) { *this = MakeRectXY(r, rx, ry); }
  void setOval(const KvRect& r) { *this = MakeOval(r); }
  // radii in corner order (upper-left, upper-right, lower-right, lower-left).
  void setRectRadii(const KvRect& r, const KvVector radii[4]);

  const KvRect& rect() const { return fRect; }
  const KvRect& getBounds() const { return fRect; }
  KvVector radii(Corner c) const { return fRadii[c]; }
  float width() const { return fRect.width(); }
  float height() const { return fRect.height(); }

  Type getType() const;
  bool isEmpty() const { return getType() == kEmpty_Type; }
  bool isRect() const { return getType() == kRect_Type; }
  bool isOval() const { return getType() == kOval_Type; }
  bool isSimple() const { return getType() == kSimple_Type; }

  void offset(float dx, float dy) { fRect.offset(dx, dy); }
  KvRRect makeOffset(float dx, float dy) const {
    KvRRect r = *this;
    r.offset(dx, dy);
    return r;
  }
  // Only a scale-and-translate matrix keeps a rounded rectangle; false (and
  // dst untouched) for anything else.
  bool transform(const class KvMatrix& m, KvRRect* dst) const;

  // True when the point lies inside, honouring the corners.
  bool contains(float x, float y) const;

  bool operator==(const KvRRect&) const = default;

 private:
  KvRect fRect;
  std::array<KvVector, 4> fRadii{};
};

#endif  // KELVAR_CORE_KV_RRECT_H_
