#ifndef KELVAR_CORE_KV_MATRIX_H_
#define KELVAR_CORE_KV_MATRIX_H_

#include <array>
#include <cstddef>

#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"

// 3x3 matrix acting on column vectors (x, y, 1), stored row by row:
//   | scaleX skewX  transX |
//   | skewY  scaleY transY |
//   | persp0 persp1 persp2 |
class KvMatrix {
 public:
  static constexpr int kMScaleX = 0;
  static constexpr int kMSkewX = 1;
  static constexpr int kMTransX = 2;
  static constexpr int kMSkewY = 3;
  static constexpr int kMScaleY = 4;
  static constexpr int kMTransY = 5;
  static constexpr int kMPersp0 = 6;
  static constexpr int kMPersp1 = 7;
  static constexpr int kMPersp2 = 8;

  // Bits of getType().
  enum TypeMask {
    kIdentity_Mask = 0,
    kTranslate_Mask = 0x01,
    kScale_Mask = 0x02,
    kAffine_Mask = 0x04,
    kPerspective_Mask = 0x08,
  };

  constexpr KvMatrix() : fMat{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

  static KvMatrix I() { return KvMatrix(); }
  static KvMatrix MakeAll(float scaleX, float skewX, float transX, float skewY, float scaleY,
                          float transY, float pers0, float pers1, float pers2);
  static KvMatrix Translate(float dx, float dy);
  static KvMatrix Scale(float sx, float sy);
  // Rotation by degrees about the origin.
  static KvMatrix RotateDeg(float degrees);
  static KvMatrix Concat(const KvMatrix& a, const KvMatrix& b);
  // Maps src onto dst, scaling each axis on its own (fill). An empty src
  // gives the zero matrix, which draws nothing.
  static KvMatrix RectToRect(const KvRect& src, const KvRect& dst);

  float get(int index) const { return fMat[static_cast<size_t>(index)]; }
  float operator[](int index) const { return get(index); }
  float rc(int r, int c) const { return get(r * 3 + c); }
  void set(int index, float value) { fMat[static_cast<size_t>(index)] = value; }

  float getScaleX() const { return fMat[kMScaleX]; }
  float getScaleY() const { return fMat[kMScaleY]; }
  float getSkewX() const { return fMat[kMSkewX]; }
  float getSkewY() const { return fMat[kMSkewY]; }
  float getTranslateX() const { return fMat[kMTransX]; }
  float getTranslateY() const { return fMat[kMTransY]; }
  float getPerspX() const { return fMat[kMPersp0]; }
  float getPerspY() const { return fMat[kMPersp1]; }

  KvMatrix& setScaleX(float v) { return setAt(kMScaleX, v); }
  KvMatrix& setScaleY(float v) { return setAt(kMScaleY, v); }
  KvMatrix& setSkewX(float v) { return setAt(kMSkewX, v); }
  KvMatrix& setSkewY(float v) { return setAt(kMSkewY, v); }
  KvMatrix& setTranslateX(float v) { return setAt(kMTransX, v); }
  KvMatrix& setTranslateY(float v) { return setAt(kMTransY, v); }
  KvMatrix& setPerspX(float v) { return setAt(kMPersp0, v); }
  KvMatrix& setPerspY(float v) { return setAt(kMPersp1, v); }

  KvMatrix& setAll(float scaleX, float skewX, float transX, float skewY, float scaleY,
                   float transY, float pers0, float pers1, float pers2);
  // Nine values in storage order.
  void get9(float buffer[9]) const;
  KvMatrix& set9(const float buffer[9]);

  KvMatrix& reset() { return *this = KvMatrix(); }
  KvMatrix& setIdentity() { return reset(); }
  KvMatrix& setTranslate(float dx, float dy) { return *this = Translate(dx, dy); }
  KvMatrix& setScale(float sx, float sy) { return *this = Scale(sx, sy); }
  KvMatrix& setRotate(float degrees) { return *this = RotateDeg(degrees); }
  // this = a * b (b applies to points first).
  KvMatrix& setConcat(const KvMatrix& a, const KvMatrix& b);
  // this = this * other / other * this.
  KvMatrix& preConcat(const KvMatrix& other);
  KvMatrix& postConcat(const KvMatrix& other);
  KvMatrix& preTranslate(float dx, float dy) { return preConcat(Translate(dx, dy)); }
  KvMatrix& preScale(float sx, float sy) { return preConcat(Scale(sx, sy)); }
  KvMatrix& postTranslate(float dx, float dy) { return postConcat(Translate(dx, dy)); }
  KvMatrix& postScale(float sx, float sy) { return postConcat(Scale(sx, sy)); }

  int getType() const;
  bool isIdentity() const { return getType() == kIdentity_Mask; }
  bool isTranslate() const { return (getType() & ~kTranslate_Mask) == 0; }
  bool isScaleTranslate() const { return (getType() & ~(kTranslate_Mask | kScale_Mask)) == 0; }
  bool hasPerspective() const { return (getType() & kPerspective_Mask) != 0; }
  // True when axis-aligned rectangles map to axis-aligned rectangles.
  bool rectStaysRect() const;
  bool isFinite() const;

  // False (and *inverse untouched) when the matrix is singular or not finite.
  bool invert(KvMatrix* inverse) const;

  KvPoint mapXY(float x, float y) const;
  KvPoint mapPoint(KvPoint p) const { return mapXY(p.fX, p.fY); }
  void mapPoints(KvPoint dst[], const KvPoint src[], int count) const;
  // Bounds of the four mapped corners (points with w <= 0 are not divided).
  KvRect mapRect(const KvRect& src) const;

  bool operator==(const KvMatrix& o) const { return fMat == o.fMat; }
  bool operator!=(const KvMatrix& o) const { return !(*this == o); }

 private:
  KvMatrix& setAt(int index, float v) {
    fMat[static_cast<size_t>(index)] = v;
    return *this;
  }

  std::array<float, 9> fMat;
};

#endif  // KELVAR_CORE_KV_MATRIX_H_
