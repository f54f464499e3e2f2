/*
 * Builds, combines, classifies and inverts 3x3 matrices, and maps points and rectangles through
 * them. The factories go through setAll, the pre and post forms through setConcat, and mapRect
 * through mapPoints to mapXY, the one place that divides by w. Products, inverses and mapped
 * points are worked out in double and narrowed to float at the end. getType and rectStaysRect
 * compare with exact values, so even a tiny rounding error changes their answer.
 */
#include "kelvar/core/kv_matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KvMatrix KvMatrix::MakeAll(float scaleX, float skewX, float transX, float skewY, float scaleY,
                           float transY, float pers0, float pers1, float pers2) {
  KvMatrix m;
  m.setAll(scaleX, skewX, transX, skewY, scaleY, transY, pers0, pers1, pers2);
  return m;
}

KvMatrix KvMatrix::Translate(float dx, float dy) {
  return MakeAll(1, 0, dx, 0, 1, dy, 0, 0, 1);
}

KvMatrix KvMatrix::Scale(float sx, float sy) {
  return MakeAll(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

KvMatrix KvMatrix::RectToRect(const KvRect& src, const KvRect& dst) {
  // Returning here keeps an empty src out of the divisions below.
  if (src.isEmpty()) return MakeAll(0, 0, 0, 0, 0, 0, 0, 0, 1);
  const float sx = dst.width() / src.width();
  const float sy = dst.height() / src.height();
  // The offset puts src's corner on dst's: with src left 2, width 10 and dst left 0, width 5, sx
  // is 0.5 and the offset 0 - 2 * 0.5 = -1, so x = 2 maps to 0 and x = 12 to 5.
  return MakeAll(sx, 0, dst.fLeft - src.fLeft * sx, 0, sy, dst.fTop - src.fTop * sy, 0, 0, 1);
}

KvMatrix KvMatrix::RotateDeg(float degrees) {
  double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  double s = std::sin(rad);
  double c = std::cos(rad);
  // Snap quarter turns so that they stay exact.
  auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
  // In double, the cosine of 90 degrees comes out near 6e-17 instead of 0; left alone, it would
  // make rectStaysRect reject a quarter turn.
  float sf = static_cast<float>(snap(s));
  float cf = static_cast<float>(snap(c));
  return MakeAll(cf, -sf, 0, sf, cf, 0, 0, 0, 1);
}

KvMatrix KvMatrix::Concat(const KvMatrix& a, const KvMatrix& b) {
  KvMatrix m;
  m.setConcat(a, b);
  return m;
}

KvMatrix& KvMatrix::setAll(float scaleX, float skewX, float transX, float skewY, float scaleY,
                           float transY, float pers0, float pers1, float pers2) {
  fMat = {scaleX, skewX, transX, skewY, scaleY, transY, pers0, pers1, pers2};
  return *this;
}

void KvMatrix::get9(float buffer[9]) const {
  std::copy(fMat.begin(), fMat.end(), buffer);
}

KvMatrix& KvMatrix::set9(const float buffer[9]) {
  std::copy(buffer, buffer + 9, fMat.begin());
  return *this;
}

KvMatrix& KvMatrix::setConcat(const KvMatrix& a, const KvMatrix& b) {
  // Filled apart from fMat so that a or b may be this matrix.
  std::array<float, 9> out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += static_cast<double>(a.rc(r, k)) * b.rc(k, c);
      out[static_cast<size_t>(r * 3 + c)] = static_cast<float>(sum);
    }
  }
  fMat = out;
  return *this;
}

KvMatrix& KvMatrix::preConcat(const KvMatrix& other) {
  return setConcat(KvMatrix(*this), other);
}

KvMatrix& KvMatrix::postConcat(const KvMatrix& other) {
  return setConcat(other, KvMatrix(*this));
}

int KvMatrix::getType() const {
  int mask = kIdentity_Mask;
  // Perspective sets all the bits, so isTranslate and isScaleTranslate are false without a test of
  // their own. The last cell counts too: a bottom row of 0 0 2 makes w = 2, which mapXY has to
  // divide by.
  if (fMat[kMPersp0] != 0 || fMat[kMPersp1] != 0 || fMat[kMPersp2] != 1) {
    mask |= kPerspective_Mask | kAffine_Mask | kScale_Mask | kTranslate_Mask;
    return mask;
  }
  if (fMat[kMTransX] != 0 || fMat[kMTransY] != 0) mask |= kTranslate_Mask;
  if (fMat[kMSkewX] != 0 || fMat[kMSkewY] != 0) mask |= kAffine_Mask;
  // A quarter turn has zeros here, which differ from 1, so it reports scale as well as affine.
  if (fMat[kMScaleX] != 1 || fMat[kMScaleY] != 1) mask |= kScale_Mask;
  return mask;
}

bool KvMatrix::rectStaysRect() const {
  if (hasPerspective()) return false;
  float a = fMat[kMScaleX], b = fMat[kMSkewX], c = fMat[kMSkewY], d = fMat[kMScaleY];
  // Either a scale (b = c = 0) or a quarter-turn swap (a = d = 0), non-degenerate.
  return (b == 0 && c == 0 && a != 0 && d != 0) || (a == 0 && d == 0 && b != 0 && c != 0);
}

bool KvMatrix::isFinite() const {
  return std::all_of(fMat.begin(), fMat.end(), [](float v) { return std::isfinite(v); });
}

bool KvMatrix::invert(KvMatrix* inverse) const {
  if (!isFinite()) return false;
  double m[9];
  for (int i = 0; i < 9; ++i) m[i] = fMat[static_cast<size_t>(i)];
  // Cofactors of the first row. They give the determinant and, since the inverse uses the
  // transposed cofactors, they also fill its first column.
  double c00 = m[4] * m[8] - m[5] * m[7];
  double c01 = m[5] * m[6] - m[3] * m[8];
  double c02 = m[3] * m[7] - m[4] * m[6];
  double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  if (det == 0 || !std::isfinite(det) || std::fabs(det) < 1e-30) return false;
  double inv = 1.0 / det;
  double r[9] = {
      c00 * inv,
      (m[2] * m[7] - m[1] * m[8]) * inv,
      (m[1] * m[5] - m[2] * m[4]) * inv,
      c01 * inv,
      (m[0] * m[8] - m[2] * m[6]) * inv,
      (m[2] * m[3] - m[0] * m[5]) * inv,
      c02 * inv,
      (m[1] * m[6] - m[0] * m[7]) * inv,
      (m[0] * m[4] - m[1] * m[3]) * inv,
  };
  KvMatrix out;
  for (int i = 0; i < 9; ++i) {
    float v = static_cast<float>(r[i]);
    // A determinant that passed can still give an entry beyond float: Scale(1e-39f, 1e10f) has
    // determinant 1e-29, but its inverse needs 1e39.
    if (!std::isfinite(v)) return false;
    out.fMat[static_cast<size_t>(i)] = v;
  }
  if (inverse) *inverse = out;
  return true;
}

KvPoint KvMatrix::mapXY(float x, float y) const {
  double X = static_cast<double>(fMat[kMScaleX]) * x + static_cast<double>(fMat[kMSkewX]) * y +
             fMat[kMTransX];
  double Y = static_cast<double>(fMat[kMSkewY]) * x + static_cast<double>(fMat[kMScaleY]) * y +
             fMat[kMTransY];
  double W = static_cast<double>(fMat[kMPersp0]) * x + static_cast<double>(fMat[kMPersp1]) * y +
             fMat[kMPersp2];
  // With persp0 = 0.5 and persp2 = 1, x = 2 gives w = 2 and is halved, while x = -4 gives w = -1
  // and stays undivided. This avoids a division by zero and a flip through the origin.
  if (W > 0 && W != 1) {
    X /= W;
    Y /= W;
  }
  return {static_cast<float>(X), static_cast<float>(Y)};
}

// Each point is read before its result is stored, so dst may equal src, as mapRect needs. A dst
// that starts further inside src would overwrite points not yet read.
void KvMatrix::mapPoints(KvPoint dst[], const KvPoint src[], int count) const {
  for (int i = 0; i < count; ++i) dst[i] = mapPoint(src[i]);
}

KvRect KvMatrix::mapRect(const KvRect& src) const {
  KvPoint corners[4] = {{src.fLeft, src.fTop},
                        {src.fRight, src.fTop},
                        {src.fRight, src.fBottom},
                        {src.fLeft, src.fBottom}};
  mapPoints(corners, corners, 4);
  // Starting from a mapped corner, not from zeros, keeps the origin out of the bounds. Taking min
  // and max also sorts edges that a negative scale swaps.
  KvRect out{corners[0].fX, corners[0].fY, corners[0].fX, corners[0].fY};
  for (const KvPoint& p : corners) {
    out.fLeft = std::min(out.fLeft, p.fX);
    out.fTop = std::min(out.fTop, p.fY);
    out.fRight = std::max(out.fRight, p.fX);
    out.fBottom = std::max(out.fBottom, p.fY);
  }
  return out;
}
