/*
 * Builds, combines, inverts and applies 4x4 float matrices. Values are stored column by column, so
 * the row-ordered entry points go through rc and setRC, while Cols and getColMajor copy the array
 * straight across. Translate and Scale start from the identity that the default constructor gives
 * and overwrite just three cells. Products are summed in double and narrowed to float once per
 * cell, which limits rounding.
 */
#include "kelvar/core/kv_m44.h"

#include <algorithm>
#include <cmath>

KvM44 KvM44::Rows(const float rows[16]) {
  KvM44 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m.setRC(r, c, rows[r * 4 + c]);
  }
  return m;
}

KvM44 KvM44::Cols(const float cols[16]) {
  KvM44 m;
  std::copy(cols, cols + 16, m.fMat.begin());
  return m;
}

KvM44 KvM44::RowMajor(float m00, float m01, float m02, float m03, float m10, float m11,
                      float m12, float m13, float m20, float m21, float m22, float m23,
                      float m30, float m31, float m32, float m33) {
  const float rows[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                          m20, m21, m22, m23, m30, m31, m32, m33};
  return Rows(rows);
}

KvM44 KvM44::Translate(float x, float y, float z) {
  KvM44 m;
  m.setRC(0, 3, x);
  m.setRC(1, 3, y);
  m.setRC(2, 3, z);
  return m;
}

KvM44 KvM44::Scale(float x, float y, float z) {
  KvM44 m;
  m.setRC(0, 0, x);
  m.setRC(1, 1, y);
  m.setRC(2, 2, z);
  return m;
}

// Index 2 of the 3x3, its translation column and perspective row, moves to index 3 here. asM33
// picks the same cells back out, so a 3x3 survives the round trip.
KvM44 KvM44::FromMatrix(const KvMatrix& s) {
  return RowMajor(s.rc(0, 0), s.rc(0, 1), 0, s.rc(0, 2),  //
                  s.rc(1, 0), s.rc(1, 1), 0, s.rc(1, 2),  //
                  0, 0, 1, 0,                             //
                  s.rc(2, 0), s.rc(2, 1), 0, s.rc(2, 2));
}

void KvM44::setRow(int r, const KvV4& v) {
  for (int c = 0; c < 4; ++c) setRC(r, c, v[c]);
}

void KvM44::setCol(int c, const KvV4& v) {
  for (int r = 0; r < 4; ++r) setRC(r, c, v[r]);
}

void KvM44::getColMajor(float out[16]) const {
  std::copy(fMat.begin(), fMat.end(), out);
}

void KvM44::getRowMajor(float out[16]) const {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out[r * 4 + c] = rc(r, c);
  }
}

KvM44& KvM44::setConcat(const KvM44& a, const KvM44& b) {
  // preConcat and postConcat pass *this as an operand, so writing in place would feed finished
  // cells into later sums.
  KvM44 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(a.rc(r, k)) * b.rc(k, c);
      out.setRC(r, c, static_cast<float>(sum));
    }
  }
  *this = out;
  return *this;
}

bool KvM44::invert(KvM44* inverse) const {
  // Gauss-Jordan elimination with partial pivoting, in doubles.
  double a[4][8];
  // The left half starts as this matrix and the right half as the identity; the row steps that
  // reduce the left to the identity turn the right into the inverse.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = rc(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // Taking the largest remaining entry avoids dividing by a zero or tiny value while a better
    // row exists.
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    if (!std::isfinite(a[pivot][col]) || std::fabs(a[pivot][col]) < 1e-30) return false;
    if (pivot != col) std::swap(a[pivot], a[col]);
    double inv = 1.0 / a[col][col];
    for (double& v : a[col]) v *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = a[r][col];
      if (f == 0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  KvM44 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float v = static_cast<float>(a[r][c + 4]);
      // Catches a NaN that spread through the elimination as well as a result too large for float.
      if (!std::isfinite(v)) return false;
      out.setRC(r, c, v);
    }
  }
  // inverse may be null when only the answer matters, or point at this matrix, since all reading
  // is done by now.
  if (inverse) *inverse = out;
  return true;
}

KvM44 KvM44::transpose() const {
  KvM44 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out.setRC(c, r, rc(r, c));
  }
  return out;
}

// The resulting w is returned as computed; x, y and z are not divided by it.
KvV4 KvM44::map(float x, float y, float z, float w) const {
  float in[4] = {x, y, z, w};
  float out[4];
  for (int r = 0; r < 4; ++r) {
    double sum = 0;
    for (int c = 0; c < 4; ++c) sum += static_cast<double>(rc(r, c)) * in[c];
    out[r] = static_cast<float>(sum);
  }
  return {out[0], out[1], out[2], out[3]};
}

KvMatrix KvM44::asM33() const {
  return KvMatrix::MakeAll(rc(0, 0), rc(0, 1), rc(0, 3),  //
                           rc(1, 0), rc(1, 1), rc(1, 3),  //
                           rc(3, 0), rc(3, 1), rc(3, 3));
}

bool KvM44::isFinite() const {
  return std::all_of(fMat.begin(), fMat.end(), [](float v) { return std::isfinite(v); });
}
