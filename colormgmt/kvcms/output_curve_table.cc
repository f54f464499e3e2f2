// 8-bit results of an sRGB-like output curve, clamped and quantized, by
// bucket of the curve's input: the bytes the executors give, without a
// power per pixel.
//
// Every operation of the executors' curve, clamp and quantization (float
// add, multiply, divide, int conversions, bit reinterpretation) is
// monotone in each argument, and rounding to nearest is too. Evaluating
// each one at the ends of its arguments' ranges, with the same float
// operations, therefore bounds what any input of a range can give, with no
// allowance for rounding; where a value is used twice (the mantissa in the
// logarithm, the fraction in the power of two) each use takes its own
// range, which only widens the bound. The bounds are split where a step of
// the arithmetic jumps (the linear piece's end, binades, integer parts of
// the exponent). A bucket whose bound is one byte is that byte; otherwise
// halving finds the inputs around its step that the bounds leave open, and
// only those are evaluated per pixel.

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

constexpr int kBuckets = OutputCurveTable::kBuckets;

struct Range {
  float lo, hi;
};

// The floats next to a positive `v`.
float Next(float v) {
  return std::bit_cast<float>(std::bit_cast<uint32_t>(v) + 1u);
}
float Prev(float v) {
  return std::bit_cast<float>(std::bit_cast<uint32_t>(v) - 1u);
}

// The executors' Log2 over non-negative [lo, hi] within one binade.
Range Log2Piece(float lo, float hi) {
  const int32_t blo = std::bit_cast<int32_t>(lo), bhi = std::bit_cast<int32_t>(hi);
  const float elo = static_cast<float>(blo) * (1.0f / 8388608.0f);
  const float ehi = static_cast<float>(bhi) * (1.0f / 8388608.0f);
  const float mlo = std::bit_cast<float>((blo & 0x007FFFFF) | 0x3F000000);
  const float mhi = std::bit_cast<float>((bhi & 0x007FFFFF) | 0x3F000000);
  return {((elo + -124.22552f) + (-1.4980303f * mhi)) + (-1.72588f / (mlo + 0.35208872f)),
          ((ehi + -124.22552f) + (-1.4980303f * mlo)) + (-1.72588f / (mhi + 0.35208872f))};
}

// The executors' Exp2 over [lo, hi] with one integer part `fl`.
Range Exp2Piece(float lo, float hi, float fl) {
  const float rlo = lo - fl, rhi = hi - fl;
  float vlo = ((-1.4901291f * rhi) + (lo + 121.274055f) + 27.728024f / (4.8425255f - rlo)) *
              8388608.0f;
  float vhi = ((-1.4901291f * rlo) + (hi + 121.274055f) + 27.728024f / (4.8425255f - rhi)) *
              8388608.0f;
  auto finish = [](float v) {
    v = v > 0.0f ? v : 0.0f;
    v = v < 2139095040.0f ? v : 2139095040.0f;
    return std::bit_cast<float>(static_cast<int32_t>(v));
  };
  return {finish(vlo), finish(vhi)};
}

float Floor(float x) {
  float fl = static_cast<float>(static_cast<int32_t>(x));
  if (x < fl) {
    fl -= 1.0f;
  }
  return fl;
}

// Grows `r` to take in `piece`; a NaN anywhere leaves NaN, which callers
// read as unknown.
void Widen(Range* r, const Range& piece, bool* first) {
  if (!(piece.lo == piece.lo) || !(piece.hi == piece.hi)) {
    r->lo = r->hi = __builtin_nanf("");
    *first = false;
    return;
  }
  if (*first) {
    *r = piece;
    *first = false;
    return;
  }
  r->lo = piece.lo < r->lo ? piece.lo : r->lo;
  r->hi = piece.hi > r->hi ? piece.hi : r->hi;
}

// Exp2 over [lo, hi], split at integers.
Range Exp2Range(float lo, float hi) {
  lo = lo > -200.0f ? lo : -200.0f;
  lo = lo < 200.0f ? lo : 200.0f;
  hi = hi > -200.0f ? hi : -200.0f;
  hi = hi < 200.0f ? hi : 200.0f;
  Range out{};
  bool first = true;
  for (float a = lo;;) {
    const float fl = Floor(a);
    const float next = fl + 1.0f;
    const float b = hi < next ? hi : std::nextafter(next, -1.0f);
    Widen(&out, Exp2Piece(a, b, fl), &first);
    if (!(b < hi)) {
      break;
    }
    a = next;
  }
  return out;
}

// The executors' Pow(u, g) over non-negative [lo, hi], g >= 0.
Range PowRange(float lo, float hi, float g) {
  Range out{};
  bool first = true;
  for (float a = lo;;) {
    // The binade of `a`: up to the next power of two (or the subnormals).
    const uint32_t bits = std::bit_cast<uint32_t>(a);
    const float end = std::bit_cast<float>((bits | 0x007FFFFFu));
    const float b = hi < end ? hi : end;
    const Range l = Log2Piece(a, b);
    Widen(&out, Exp2Range(l.lo * g, l.hi * g), &first);
    if (!(b < hi)) {
      break;
    }
    a = Next(b);
  }
  // The executors pass 0 and 1 through.
  if (lo <= 0.0f) {
    Widen(&out, {0.0f, 0.0f}, &first);
  }
  if (lo <= 1.0f && 1.0f <= hi) {
    Widen(&out, {1.0f, 1.0f}, &first);
  }
  return out;
}

uint32_t Quantize(float v) {
  // ClampUnit, then the 8-bit writers' rounding.
  float t = 1.0f < v ? 1.0f : v;
  t = t > 0.0f ? t : 0.0f;
  return static_cast<uint32_t>(static_cast<int32_t>(t * 255.0f + 0.5f));
}

struct ByteRange {
  uint32_t lo, hi;
  bool One() const { return lo == hi; }
};

// The bytes any input in non-negative [lo, hi] can give.
ByteRange Bytes(const TransferParams& p, float lo, float hi) {
  Range v{};
  bool first = true;
  if (lo < p.d) {
    const float b = hi < p.d ? hi : Prev(p.d);
    Widen(&v, {p.c * lo + p.f, p.c * b + p.f}, &first);
  }
  if (!(hi < p.d)) {
    const float a = lo < p.d ? p.d : lo;
    const float ulo = p.a * a + p.b, uhi = p.a * hi + p.b;
    if (!(ulo >= 0.0f) || !(uhi < __builtin_inff())) {
      return {0, 255};
    }
    const Range pw = PowRange(ulo, uhi, p.g);
    Widen(&v, {pw.lo + p.e, pw.hi + p.e}, &first);
  }
  if (!(v.lo == v.lo) || !(v.hi == v.hi)) {
    return {0, 255};
  }
  return {Quantize(v.lo), Quantize(v.hi)};
}

// Pieces this narrow (in floats) are not split further.
constexpr uint32_t kFinest = 8;

bool Surely(const TransferParams& p, uint32_t a, uint32_t b, uint32_t want) {
  const ByteRange r = Bytes(p, std::bit_cast<float>(a), std::bit_cast<float>(b));
  return r.One() && r.lo == want;
}

// The first input of [a, b] (bit patterns) not surely giving `want`, or
// b + 1. Halving keeps each piece's bound close to its true range.
uint32_t FirstUnsure(const TransferParams& p, uint32_t a, uint32_t b, uint32_t want) {
  if (Surely(p, a, b, want)) {
    return b + 1;
  }
  if (b - a < kFinest) {
    return a;
  }
  const uint32_t mid = a + (b - a) / 2;
  const uint32_t left = FirstUnsure(p, a, mid, want);
  return left <= mid ? left : FirstUnsure(p, mid + 1, b, want);
}

// One past the last input of [a, b] not surely giving `want`, or a.
uint32_t EndOfUnsure(const TransferParams& p, uint32_t a, uint32_t b, uint32_t want) {
  if (Surely(p, a, b, want)) {
    return a;
  }
  if (b - a < kFinest) {
    return b + 1;
  }
  const uint32_t mid = a + (b - a) / 2;
  const uint32_t right = EndOfUnsure(p, mid + 1, b, want);
  return right > mid + 1 ? right : EndOfUnsure(p, a, mid, want);
}

// The smallest width code whose width is at least `w` (at most 2^16).
uint32_t WidthCode(uint32_t w) {
  for (uint32_t c = 0;; ++c) {
    if (((c & 15) << (c >> 4)) >= w) {
      return c;
    }
  }
}

constexpr uint32_t Entry(uint32_t last, uint32_t byte, uint32_t code) {
  return last | (byte << 16) | (code << 24);
}

// Inputs of the bucket with this entry are all left to the curve.
constexpr uint32_t kUnknown = Entry(0xFFFF, 0, 0xFF);

// The entry of bucket `k`.
uint32_t BucketEntry(const TransferParams& p, uint32_t k) {
  const uint32_t first = k << 16, last = first | 0xFFFF;
  const float x0 = std::bit_cast<float>(first), x1 = std::bit_cast<float>(last);
  const uint32_t start = Bytes(p, x0, x0).lo, end = Bytes(p, x1, x1).lo;
  const uint32_t lo = Bytes(p, x0, x1).One() ? last + 1 : FirstUnsure(p, first, last, start);
  if (lo > last) {
    return Entry(0xFFFF, start, 0);
  }
  if (end != start + 1) {
    // No single step: from the first unsure input on, the curve decides.
    return Entry(0xFFFF, start, WidthCode(last + 1 - lo));
  }
  const uint32_t hi = EndOfUnsure(p, first, last, end);
  if (hi == first) {
    return Entry(0xFFFF, end, 0);
  }
  // Below lo: start; from hi on: end; between: the curve.
  return Entry(hi - 1 - first, start, WidthCode(hi > lo ? hi - lo : 0));
}

}  // namespace

std::unique_ptr<OutputCurveTable> OutputCurveTable::Make(const TransferParams& p) {
  if (!Takes(p)) {
    return nullptr;
  }
  auto t = std::make_unique<OutputCurveTable>();
  t->params = p;
  for (uint32_t k = 0; k < kBuckets; ++k) {
    t->entries[k] = BucketEntry(p, k);
  }
  t->entries[kBuckets] = kUnknown;
  return t;
}

bool OutputCurveTable::Takes(const TransferParams& p) {
  return ClassifyTransfer(p) == TransferKind::kSrgbLike && p.a >= 0.0f && p.c >= 0.0f &&
         p.g >= 0.0f;
}

const OutputCurveTable* OutputCurveTable::Find(const TransferParams& p, bool build) {
  // A few curves serve nearly every destination. Tables are never freed,
  // so that no conversion can outlive its table, even at exit.
  static constexpr int kKept = 32;
  static std::mutex mutex;
  static const OutputCurveTable* kept[kKept];
  static int count = 0;
  if (!Takes(p)) {
    return nullptr;
  }
  auto find = [&p]() -> const OutputCurveTable* {
    for (int i = 0; i < count; ++i) {
      if (kept[i]->params == p) {
        return kept[i];
      }
    }
    return nullptr;
  };
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (const OutputCurveTable* t = find()) {
      return t;
    }
    if (!build || count == kKept) {
      return nullptr;
    }
  }
  std::unique_ptr<OutputCurveTable> table = Make(p);
  std::lock_guard<std::mutex> lock(mutex);
  if (const OutputCurveTable* t = find()) {
    return t;
  }
  if (count == kKept) {
    return nullptr;
  }
  kept[count] = table.release();
  return kept[count++];
}

}  // namespace kvcms
