/*
 * Evaluates, classifies, inverts and fits tone curves given as seven parameters or as a table of
 * 8- or 16-bit entries. The value of g decides the kind, and EvaluateTransfer and InvertTransfer
 * both branch on ClassifyTransfer's answer, so a new kind touches all three. Powers go through
 * fast log2 and exp2 approximations, so the last bits of a result depend on the order of the float
 * operations. FitTransferToCurve finds the straight start of a table with FitLinearRun, refines
 * the rest in the inverse direction and scores candidates with MaxInverseError.
 */
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

// Members run g, a, b, c, d, e, f. Below x = d the value is c * x + f, from d on it is (a * x +
// b)^g + e; here the pieces meet near 0.04045 * 0.07739938 = 0.00313.
constexpr TransferParams kSrgb = {2.4f, 0.9478673f, 0.0521327f, 0.07739938f, 0.04045f, 0.0f, 0.0f};
constexpr TransferParams kSrgbInverse = {0.41666666f, 1.1372833f, -0.0f, 12.92f,
                                         0.003130805f, -0.054969788f, -0.0f};
constexpr TransferParams kIdentity = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kInverseTolerance = 1.0f / 512.0f;

float Ln(float x) {
  return FastLog2(x) * 0.6931472f;
}

float Exp(float x) {
  return FastExp2(x * 1.442695f);
}

bool IsFinite(float v) {
  return v * 0.0f == 0.0f;
}

// The float just below a positive `v`.
float JustBelow(float v) {
  // Neighbouring positive floats have neighbouring bit patterns: 1.0 is 0x3F800000 and 0x3F7FFFFF
  // lies just below. At v = 0 the subtraction would wrap round.
  return std::bit_cast<float>(std::bit_cast<uint32_t>(v) - 1u);
}

// Scores an inverse candidate by the same round trip the fitted result goes through: q is inverted
// to the forward curve t, t back to q2, and q2 is measured. Measuring q itself would miss what the
// two inversions change.
float CandidateError(const ToneCurve& curve, const TransferParams& q) {
  TransferParams t, q2;
  if (!InvertTransfer(q, &t) || ClassifyTransfer(t) != TransferKind::kSrgbLike ||
      !InvertTransfer(t, &q2)) {
    return kInfinity;
  }
  return MaxInverseError(curve, q2);
}

}  // namespace

const TransferParams* SrgbTransfer() {
  return &kSrgb;
}
const TransferParams* SrgbInverseTransfer() {
  return &kSrgbInverse;
}
const TransferParams* IdentityTransfer() {
  return &kIdentity;
}

float FastLog2(float x) {
  const int32_t bits = std::bit_cast<int32_t>(x);
  // Read as an integer and divided by 2^23, the pattern is the biased exponent plus the mantissa
  // fraction, close to log2(x) + 127. The mantissa, moved into [0.5, 1), corrects the rest. For x
  // = 1, e is 127, m is 0.5 and the terms cancel to about 0.
  const float e = static_cast<float>(bits) * (1.0f / 8388608.0f);
  const float m = std::bit_cast<float>((bits & 0x007FFFFF) | 0x3F000000);
  return ((e + -124.22552f) + (-1.4980303f * m)) + (-1.72588f / (m + 0.35208872f));
}

float FastExp2(float x) {
  // Arguments beyond +-200 saturate either way; bounding them keeps the
  // truncation below in range (and sends NaN to 0, as the lanes do).
  x = x > -200.0f ? x : -200.0f;
  x = x < 200.0f ? x : 200.0f;
  // The cast truncates toward zero, so negative fractions land one too high: -1.5 gives -1, and
  // the step down makes it -2, leaving r = 0.5.
  float fl = static_cast<float>(static_cast<int32_t>(x));
  if (x < fl) {
    fl -= 1.0f;
  }
  const float r = x - fl;
  float v = ((-1.4901291f * r) + (x + 121.274055f) + 27.728024f / (4.8425255f - r)) * 8388608.0f;
  // Patterns from 0x7F800000 up would be NaN; they mean overflow.
  v = v > 0.0f ? v : 0.0f;
  v = v < 2139095040.0f ? v : 2139095040.0f;
  return std::bit_cast<float>(static_cast<int32_t>(v));
}

float FastPow(float x, float y) {
  // Holds for every y, negative or NaN included. The fit relies on it: at v = 0 an exponent below
  // 0 would otherwise give a huge term and spoil its sums.
  if (x == 0.0f || x == 1.0f) {
    return x;
  }
  return FastExp2(FastLog2(x) * y);
}

TransferKind ClassifyTransfer(const TransferParams& p, PqLikeNumbers* pq, HlgLikeNumbers* hlg) {
  // The special kinds return before the finiteness and sign checks below, so their other six
  // numbers are not examined here.
  if (p.g < 0.0f && p.g == std::trunc(p.g)) {
    if (p.g == -2.0f) {
      if (pq) {
        *pq = {p.a, p.b, p.c, p.d, p.e, p.f};
      }
      return TransferKind::kPqLike;
    }
    if (p.g == -3.0f || p.g == -4.0f) {
      if (hlg) {
        *hlg = {p.a, p.b, p.c, p.d, p.e, p.f};
      }
      return p.g == -3.0f ? TransferKind::kHlgLike : TransferKind::kHlgInverseLike;
    }
    return TransferKind::kInvalid;
  }
  const float sum = p.g + p.a + p.b + p.c + p.d + p.e + p.f;
  if (!(sum * 0.0f == 0.0f)) {
    return TransferKind::kInvalid;
  }
  // With a >= 0, a base that is not negative at x = d stays so for every larger x, so the power
  // piece never sees a negative base.
  if (p.a < 0.0f || p.c < 0.0f || p.d < 0.0f || p.g < 0.0f || p.a * p.d + p.b < 0.0f) {
    return TransferKind::kInvalid;
  }
  return TransferKind::kSrgbLike;
}

bool IsSrgbLikeTransfer(const TransferParams& p) {
  return ClassifyTransfer(p) == TransferKind::kSrgbLike;
}
bool IsPqLikeTransfer(const TransferParams& p) {
  return ClassifyTransfer(p) == TransferKind::kPqLike;
}
bool IsHlgLikeTransfer(const TransferParams& p) {
  return ClassifyTransfer(p) == TransferKind::kHlgLike;
}

bool MakePqLikeTransfer(TransferParams* out, float A, float B, float C, float D, float E,
                        float F) {
  *out = {-2.0f, A, B, C, D, E, F};
  return true;
}

bool MakeHlgLikeTransfer(TransferParams* out, float K, float R, float G, float a, float b,
                         float c) {
  *out = {-3.0f, R, G, a, b, c, K - 1.0f};
  return true;
}

float EvaluateTransfer(const TransferParams& p, float x) {
  const float s = x < 0.0f ? -1.0f : 1.0f;
  x = std::fabs(x);
  PqLikeNumbers pq;
  HlgLikeNumbers hlg;
  switch (ClassifyTransfer(p, &pq, &hlg)) {
    case TransferKind::kPqLike: {
      const float xc = FastPow(x, pq.C);
      const float num = pq.A + pq.B * xc;
      return s * FastPow((num > 0.0f ? num : 0.0f) / (pq.D + pq.E * xc), pq.F);
    }
    case TransferKind::kHlgLike: {
      const float K = hlg.K_minus_1 + 1.0f;
      if (hlg.R * x <= 1.0f) {
        return s * K * FastPow(hlg.R * x, hlg.G);
      }
      return s * K * (Exp((x - hlg.c) * hlg.a) + hlg.b);
    }
    case TransferKind::kHlgInverseLike: {
      const float K = hlg.K_minus_1 + 1.0f;
      x = x / K;
      if (x <= 1.0f) {
        return s * hlg.R * FastPow(x, hlg.G);
      }
      return s * (hlg.a * Ln(x - hlg.b) + hlg.c);
    }
    case TransferKind::kSrgbLike:
      if (x < p.d) {
        return s * (p.c * x + p.f);
      }
      return s * (FastPow(p.a * x + p.b, p.g) + p.e);
    case TransferKind::kInvalid:
      break;
  }
  return 0.0f;
}

bool InvertTransfer(const TransferParams& p, TransferParams* out) {
  PqLikeNumbers pq;
  HlgLikeNumbers hlg;
  switch (ClassifyTransfer(p, &pq, &hlg)) {
    case TransferKind::kInvalid:
      return false;
    // From y = ((A + B x^C) / (D + E x^C))^F and t = y^(1/F) follows x^C = (-A + D t) / (B - E t):
    // the same form with the numbers moved round.
    case TransferKind::kPqLike:
      *out = {-2.0f, -pq.A, pq.D, 1.0f / pq.F, pq.B, -pq.E, 1.0f / pq.C};
      return true;
    case TransferKind::kHlgLike:
    case TransferKind::kHlgInverseLike:
      *out = {p.g == -3.0f ? -4.0f : -3.0f, 1.0f / hlg.R, 1.0f / hlg.G, 1.0f / hlg.a,
              hlg.b,         hlg.c,         hlg.K_minus_1};
      return true;
    case TransferKind::kSrgbLike:
      break;
  }
  const float dl = p.c * p.d + p.f;
  const float dr = FastPow(p.a * p.d + p.b, p.g) + p.e;
  // dl and dr are the two pieces' values at d. A wider gap or overlap would leave outputs with no
  // single input to map back to.
  if (std::fabs(dl - dr) > kInverseTolerance) {
    return false;
  }
  TransferParams q = {0, 0, 0, 0, 0, 0, 0};
  q.d = dl;
  // With dl = 0 the inverse has no linear piece and c and f stay 0. If p.c is 0 while dl is
  // positive, the divisions give infinity, which the ClassifyTransfer call below refuses.
  if (dl > 0.0f) {
    q.c = 1.0f / p.c;
    q.f = -p.f / p.c;
  }
  q.g = 1.0f / p.g;
  q.a = FastPow(p.a, -p.g);
  q.b = -p.e * q.a;
  q.e = -p.b / p.a;
  if (q.a < 0.0f) {
    return false;
  }
  // Rounding can push the base at the joint just under 0, which ClassifyTransfer would refuse; b
  // is moved so that the power piece starts at 0.
  if (q.a * q.d + q.b < 0.0f) {
    q.b = -q.a * q.d;
  }
  if (ClassifyTransfer(q) != TransferKind::kSrgbLike) {
    return false;
  }
  const float y1 = EvaluateTransfer(p, 1.0f);
  if (!IsFinite(y1)) {
    return false;
  }
  const float s = y1 < 0.0f ? -1.0f : 1.0f;
  const float m = std::fabs(y1);
  // The approximate powers leave a small error at the top, so the constant of whichever piece
  // holds p(1) is reset to map it back to 1. For sRGB this turns e from about -0.0550 into
  // -0.05497.
  if (q.d > m) {
    q.f = 1.0f - s * q.c * m;
  } else {
    q.e = 1.0f - s * FastPow(q.a * m + q.b, q.g);
  }
  *out = q;
  return ClassifyTransfer(q) == TransferKind::kSrgbLike;
}

float EvaluateCurve(const ToneCurve& curve, float x) {
  if (curve.entry_count == 0) {
    return EvaluateTransfer(curve.params, x);
  }
  const uint32_t n = curve.entry_count;
  x = x >= 0.0f ? x : (x < 0.0f ? 0.0f : 1.0f);
  x = x <= 1.0f ? x : 1.0f;
  const float ix = x * static_cast<float>(n - 1);
  // n - 1 above 2^24 can round up in float; never index past the last entry.
  uint32_t lo = static_cast<uint32_t>(ix);
  // Rounds ix up, but leaves whole numbers alone. With four entries, x = 0.5 gives ix = 1.5, lo =
  // 1, hi = 2 and t = 0.5; x = 1 gives ix = 3 and hi = 3 rather than 4.
  uint32_t hi = static_cast<uint32_t>(JustBelow(ix + 1.0f));
  lo = lo < n - 1 ? lo : n - 1;
  hi = hi < n - 1 ? hi : n - 1;
  const float t = ix - static_cast<float>(lo);
  float l, h;
  if (curve.table8) {
    l = curve.table8[lo] * 0.003921569f;
    h = curve.table8[hi] * 0.003921569f;
  } else {
    const uint8_t* t16 = curve.table16;
    l = static_cast<float>((t16[2 * lo] << 8) | t16[2 * lo + 1]) * 1.5259022e-05f;
    h = static_cast<float>((t16[2 * hi] << 8) | t16[2 * hi + 1]) * 1.5259022e-05f;
  }
  return l + t * (h - l);
}

float MaxInverseError(const ToneCurve& curve, const TransferParams& p) {
  // Small tables are still sampled at 256 points, so the error between their entries counts too.
  const uint32_t n = curve.entry_count > 256 ? curve.entry_count : 256;
  const float step = 1.0f / static_cast<float>(n - 1);
  float worst = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) * step;
    const float err = std::fabs(x - EvaluateTransfer(p, EvaluateCurve(curve, x)));
    // A NaN error is the worst error.
    if (!(err <= worst)) {
      worst = err;
    }
  }
  return worst;
}

bool CurveInvertsTransfer(const ToneCurve& curve, const TransferParams& p) {
  return MaxInverseError(curve, p) < kInverseTolerance;
}

// Counts the leading samples that one line fits within tol. Each sample allows a range of slopes,
// and [low, high] is their intersection; the run ends once that is empty. The line starts at the
// curve's first value if start is given, otherwise at 0. Needs n >= 2 for a finite spacing.
int FitLinearRun(const ToneCurve& curve, int n, float tol, float* slope, float* end,
                 float* start) {
  const float dx = 1.0f / static_cast<float>(n - 1);
  float f0 = 0.0f;
  if (start) {
    f0 = EvaluateCurve(curve, 0.0f);
    *start = f0;
  }
  int count = 1;
  float low = -kInfinity, high = kInfinity;
  for (int i = 1; i < n; ++i) {
    const float x = static_cast<float>(i) * dx;
    const float y = EvaluateCurve(curve, x);
    const float hi_i = (y + tol - f0) / x;
    const float lo_i = (y - tol - f0) / x;
    if (low > hi_i || lo_i > high) {
      break;
    }
    low = low > lo_i ? low : lo_i;
    high = high < hi_i ? high : hi_i;
    const float s = (y - f0) / x;
    // The slope to this sample may miss the common range while other slopes still fit; the run
    // then goes on, and a later sample can take this one in.
    if (s >= low && s <= high) {
      *slope = s;
      count = i + 1;
    }
  }
  *end = dx * static_cast<float>(count - 1);
  return count;
}

void CanonicalizeIdentityCurve(ToneCurve* curve) {
  if (curve->entry_count == 0) {
    return;
  }
  const int n = static_cast<int>(curve->entry_count);
  float slope = 0.0f, end = 0.0f, start = 0.0f;
  const int count = FitLinearRun(*curve, n, 1.0f / (2.0f * static_cast<float>(n)), &slope, &end,
                                 &start);
  // The slope comes from the last sample counted, so exactly 1 with a start of 0 pins both ends. A
  // one-entry table leaves slope at 0 and stays a table.
  if (count == n && slope == 1.0f && start == 0.0f) {
    curve->entry_count = 0;
    curve->params = kIdentity;
  }
}

bool FitTransferToCurve(const ToneCurve& curve, TransferParams* out, float* max_error) {
  if (!out || !max_error || curve.entry_count < 2) {
    return false;
  }
  *max_error = kInfinity;
  // Table sizes beyond int range cannot come from a profile buffer.
  if (curve.entry_count > 0x7FFFFFFFu) {
    return false;
  }
  const int n = static_cast<int>(curve.entry_count);
  const float dx = 1.0f / static_cast<float>(n - 1);
  // Each tolerance gives its own split into line and power piece; the candidate with the smaller
  // error wins, and a tie keeps the first. A continue gives up on one tolerance only.
  for (const float tol : {2.2888533e-05f, 0.001953125f}) {
    TransferParams p = {0, 0, 0, 0, 0, 0, 0};
    const int L = FitLinearRun(curve, n, tol, &p.c, &p.d);
    if (L == n) {
      p = {1.0f, p.c, 0, 0, 0, 0, 0};
    } else if (L == n - 1) {
      p.g = 1.0f;
      const float y1 = EvaluateCurve(curve, dx * static_cast<float>(n - 1));
      const float y0 = EvaluateCurve(curve, dx * static_cast<float>(n - 2));
      p.a = (y1 - y0) / dx;
      p.b = y0 - p.a * static_cast<float>(n - 2) * dx;
      p.e = 0.0f;
    } else {
      // The midpoint of the power piece; kept below x = 1, where the log
      // ratio that estimates the gamma would be 0 / 0.
      int mid = (L + n) / 2;
      mid = mid < n - 2 ? mid : n - 2;
      const float xm = static_cast<float>(mid) / static_cast<float>(n - 1);
      p.g = FastLog2(EvaluateCurve(curve, xm)) / FastLog2(xm);
      p.a = 1.0f;
      p.b = 0.0f;
      p.e = (p.c * p.d + p.f) - FastPow(p.d, p.g);

      TransferParams q;
      if (!InvertTransfer(p, &q) || q.a < 0.0f) {
        continue;
      }
      if (q.a * q.d + q.b < 0.0f) {
        q.b = -q.a * q.d;
      }
      q.e = (q.c * q.d + q.f) - FastPow(q.a * q.d + q.b, q.g);
      float best[4] = {q.g, q.a, q.b, q.e};
      float best_error = CandidateError(curve, q);

      const float D = q.d;
      // Gauss-Newton on the inverse: g, a and b are adjusted so that q(y) returns x over the
      // samples after the linear run. e is not free but follows from the pieces meeting at D,
      // hence the u terms in the residual and derivatives.
      for (int step = 0; step < 8; ++step) {
        const float u = q.a * D + q.b;
        const float ug = FastPow(u, q.g);
        const float ug1 = FastPow(u, q.g - 1.0f);
        const float lnu = Ln(u);
        Mat3 jtj = {};
        float jtr[3] = {0, 0, 0};
        for (int i = 0; i < n - L; ++i) {
          const float xi = static_cast<float>(i) * dx + static_cast<float>(L) * dx;
          const float yi = EvaluateCurve(curve, xi);
          float v = q.a * yi + q.b;
          v = v > 0.0f ? v : 0.0f;
          const float vg = FastPow(v, q.g);
          const float vg1 = FastPow(v, q.g - 1.0f);
          const float j[3] = {Ln(v) * vg - lnu * ug, q.g * yi * vg1 - q.g * D * ug1,
                              q.g * vg1 - q.g * ug1};
          const float r = xi - (vg - ug + q.c * D + q.f);
          for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
              jtj.vals[a][b] += j[a] * j[b];
            }
            jtr[a] += j[a] * r;
          }
        }
        for (int k = 0; k < 3; ++k) {
          bool zero = true;
          for (int o = 0; o < 3; ++o) {
            zero = zero && jtj.vals[k][o] == 0.0f && jtj.vals[o][k] == 0.0f;
          }
          // A parameter that moved no sample has an empty row and column; a 1 on the diagonal
          // keeps the matrix invertible and makes that parameter's step 0.
          if (zero) {
            jtj.vals[k][k] = 1.0f;
          }
        }
        Mat3 inv;
        if (!InvertMat3(jtj, &inv)) {
          break;
        }
        float delta[3];
        for (int k = 0; k < 3; ++k) {
          delta[k] = (inv.vals[k][0] * jtr[0] + inv.vals[k][1] * jtr[1]) + inv.vals[k][2] * jtr[2];
        }
        q.g += delta[0];
        q.a += delta[1];
        q.b += delta[2];
        if (!IsFinite(q.g) || !IsFinite(q.a) || !IsFinite(q.b) || q.a < 0.0f) {
          break;
        }
        if (q.a * D + q.b < 0.0f) {
          q.b = -q.a * D;
        }
        q.e = (q.c * D + q.f) - FastPow(q.a * D + q.b, q.g);
        const float err = CandidateError(curve, q);
        if (err < best_error) {
          best[0] = q.g;
          best[1] = q.a;
          best[2] = q.b;
          best[3] = q.e;
          best_error = err;
        }
      }
      q.g = best[0];
      q.a = best[1];
      q.b = best[2];
      q.e = best[3];
      // If no candidate could be scored, p is still the starting estimate and is judged as it
      // stands.
      if (best_error < kInfinity) {
        if (!InvertTransfer(q, &p)) {
          continue;
        }
      }
    }
    TransferParams q2;
    if (ClassifyTransfer(p) != TransferKind::kSrgbLike || !InvertTransfer(p, &q2)) {
      continue;
    }
    const float err = MaxInverseError(curve, q2);
    if (err < *max_error) {
      *max_error = err;
      *out = p;
    }
  }
  return *max_error < kInfinity;
}

}  // namespace kvcms
