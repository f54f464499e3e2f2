#ifndef KELVAR_CORE_KV_M44_H_
#define KELVAR_CORE_KV_M44_H_

#include <array>
#include <cstddef>

#include "kelvar/core/kv_matrix.h"

struct KvV4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
  bool operator==(const KvV4&) const = default;
  float operator[](int i) const { return (&x)[i]; }
};

// 4x4 matrix acting on column vectors, stored column by column.
class KvM44 {
 public:
  constexpr KvM44() : fMat{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

  // Sixteen values, row by row / column by column.
  static KvM44 Rows(const float rows[16]);
  static KvM44 Cols(const float cols[16]);
  static KvM44 RowMajor(float m00, float m01, float m02, float m03, float m10, float m11,
                        float m12, float m13, float m20, float m21, float m22, float m23,
                        float m30, float m31, float m32, float m33);
  static KvM44 Translate(float x, float y, float z = 0);
  static KvM44 Scale(float x, float y, float z = 1);
  // Embeds a 3x3 matrix: its x, y and perspective rows and columns; z passes
  // through unchanged.
  static KvM44 FromMatrix(const KvMatrix& m);

  float rc(int r, int c) const { return fMat[static_cast<size_t>(c * 4 + r)]; }
  void setRC(int r, int c, float value) { fMat[static_cast<size_t>(c * 4 + r)] = value; }
  KvV4 row(int r) const { return {rc(r, 0), rc(r, 1), rc(r, 2), rc(r, 3)}; }
  KvV4 col(int c) const { return {rc(0, c), rc(1, c), rc(2, c), rc(3, c)}; }
  void setRow(int r, const KvV4& v);
  void setCol(int c, const KvV4& v);

  // Column-major / row-major copies of the sixteen values.
  void getColMajor(float out[16]) const;
  void getRowMajor(float out[16]) const;

  KvM44& setIdentity() { return *this = KvM44(); }
  // this = a * b (b applies to vectors first); a and b may alias this.
  KvM44& setConcat(const KvM44& a, const KvM44& b);
  KvM44& preConcat(const KvM44& m) { return setConcat(*this, m); }
  KvM44& postConcat(const KvM44& m) { return setConcat(m, *this); }
  KvM44& preTranslate(float x, float y, float z = 0) { return preConcat(Translate(x, y, z)); }
  KvM44& preScale(float x, float y, float z = 1) { return preConcat(Scale(x, y, z)); }

  // False (and *inverse untouched) when singular or not finite.
  bool invert(KvM44* inverse) const;
  KvM44 transpose() const;

  KvV4 map(float x, float y, float z, float w) const;
  KvV4 operator*(const KvV4& v) const { return map(v.x, v.y, v.z, v.w); }

  // Drops the third row and column.
  KvMatrix asM33() const;

  bool isFinite() const;
  bool operator==(const KvM44& o) const { return fMat == o.fMat; }
  bool operator!=(const KvM44& o) const { return !(*this == o); }

 private:
  std::array<float, 16> fMat;
};

#endif  // KELVAR_CORE_KV_M44_H_
