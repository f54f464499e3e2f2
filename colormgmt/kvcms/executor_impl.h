// The pixel executor, written once over GCC vector types of KVCMS_LANES
// floats. Each executor source includes this inside its own namespace,
// compiled for its own instruction set; nothing here is shared between them
// (no inline functions or templates of other headers), so the linker cannot
// mix code of different instruction sets.
//
// Evaluation order follows the scalar code of transfer.cc exactly and
// floating-point contraction is off, so every width gives the same bits
// (half-float conversion aside).
#ifndef KVCMS_LANES
#error "define KVCMS_LANES before including"
#endif

// The three types have equal size, so a plain cast between them keeps the bits, while
// __builtin_convertvector converts the values.
typedef float F __attribute__((vector_size(4 * KVCMS_LANES)));
typedef int32_t I __attribute__((vector_size(4 * KVCMS_LANES)));
typedef uint32_t U __attribute__((vector_size(4 * KVCMS_LANES)));

constexpr int kLanes = KVCMS_LANES;

static inline F Splat(float v) {
  return F{} + v;
}

// Chooses lane by lane. A vector comparison gives all ones or all zeros per lane, and both
// arguments are already computed, so callers evaluate both branches of a curve and throw one away.
static inline F Select(I mask, F a, F b) {
  return mask ? a : b;
}

static inline F AsF(U v) {
  return (F)v;
}
static inline U AsU(F v) {
  return (U)v;
}

static inline F ToF(I v) {
  return __builtin_convertvector(v, F);
}
// Goes through the signed type, which has a direct conversion instruction even in SSE2.
static inline F ToF(U v) {
  // All callers pass values below 2^31.
  return __builtin_convertvector(__builtin_convertvector(v, I), F);
}
// Truncation toward zero; callers keep values inside the int range.
static inline I Trunc(F v) {
  return __builtin_convertvector(v, I);
}

static inline F Min1Max0(F x) {
  // min(1, x) keeps NaN, then max(., 0) turns it into 0.
  F t = Select(Splat(1.0f) < x, Splat(1.0f), x);
  return Select(t > 0.0f, t, Splat(0.0f));
}

// The next float toward zero, by taking 1 from the bit pattern; v must be positive, since 0 would
// wrap to a NaN. Trunc(JustBelow(s + 1)) serves as a ceiling: s = 2 gives 2.9999998 and so 2,
// while s = 2.25 gives 3.25 less a hair and so 3.
static inline F JustBelow(F v) {
  return AsF(AsU(v) - 1u);
}

// Approximates log2 of a positive x. The bit pattern divided by 2^23 is the biased exponent plus
// the mantissa fraction, and the terms in m, the mantissa moved into 0.5..1, correct its
// curvature. For x = 8 the pattern gives 130 and m is 0.5, so the sum is 130 - 124.2255 - 0.7490 -
// 2.0255, very nearly 3.
static inline F Log2(F x) {
  const I bits = (I)x;
  const F e = ToF(bits) * (1.0f / 8388608.0f);
  const F m = AsF((AsU(x) & 0x007FFFFFu) | 0x3F000000u);
  return ((e + -124.22552f) + (-1.4980303f * m)) + (-1.72588f / (m + 0.35208872f));
}

// The reverse of Log2: it computes a bit pattern as a number and reinterprets it as a float. For x
// = 3 the fraction r is 0 and the bracket is 3 + 121.2741 + 5.7259, about 130, the biased exponent
// of 8.
static inline F Exp2(F x) {
  // These limits keep Trunc inside the int range. A NaN fails the first comparison, becomes -200
  // and ends as 0.
  x = Select(x > -200.0f, x, Splat(-200.0f));
  x = Select(x < 200.0f, x, Splat(200.0f));
  F fl = ToF(Trunc(x));
  // Truncation rounds negative values up, so those step down by one to reach the floor: -1.5 gives
  // -1, then -2, and leaves r = 0.5.
  fl = Select(x < fl, fl - 1.0f, fl);
  const F r = x - fl;
  F v = ((-1.4901291f * r) + (x + 121.274055f) + 27.728024f / (4.8425255f - r)) * 8388608.0f;
  v = Select(v > 0.0f, v, Splat(0.0f));
  // 2139095040 is 255 * 2^23, the pattern of infinity. Overflow stops there and does not run on
  // into the NaN patterns.
  v = Select(v < 2139095040.0f, v, Splat(2139095040.0f));
  return (F)Trunc(v);
}

static inline F Pow(F x, F y) {
  const F p = Exp2(Log2(x) * y);
  // The approximations miss 0 and 1 slightly, so these two inputs are returned as they are,
  // whatever the exponent.
  return Select((x == 0.0f) | (x == 1.0f), x, p);
}

static inline U SignOf(F v) {
  return AsU(v) & 0x80000000u;
}
static inline F Abs(F v) {
  return AsF(AsU(v) & 0x7FFFFFFFu);
}

// Computes c * x + f below d and (a * x + b)^g + e from d upward. The curve is applied to the
// magnitude and the sign is put back afterwards, so negative values mirror positive ones.
static inline F SrgbLike(const TransferParams& p, F v) {
  const U sign = SignOf(v);
  const F x = Abs(v);
  const F lin = p.c * x + p.f;
  const F pw = Pow(p.a * x + p.b, Splat(p.g)) + p.e;
  return AsF(AsU(Select(x < p.d, lin, pw)) | sign);
}

// Computes ((b * x^c + a) / (e * x^c + d))^f on the magnitude and then restores the sign.
static inline F PqLike(const TransferParams& t, F v) {
  // A..F live in a..f.
  const U sign = SignOf(v);
  const F x = Abs(v);
  const F p = Pow(x, Splat(t.c));
  F num = t.b * p + t.a;
  // For small x the numerator can fall below zero, and Log2 cannot read a pattern with the sign
  // bit set.
  num = Select(num > 0.0f, num, Splat(0.0f));
  const F q = num / (t.e * p + t.d);
  return AsF(AsU(Pow(q, Splat(t.f))) | sign);
}

// A power of R * x up to 1 and an exponential above it, both scaled by K at the end.
static inline F HlgLike(const TransferParams& t, F v) {
  // R, G, a', b', c', K - 1 live in a..f.
  const U sign = SignOf(v);
  const F x = Abs(v);
  // The field holds K - 1, so a zero there means a scale of 1.
  const float K = t.f + 1.0f;
  const F rx = t.a * x;
  const F low = Pow(rx, Splat(t.b));
  // 1.442695 is 1 / ln 2, which turns Exp2 into a natural exponential.
  const F high = Exp2(t.c * (x - t.e) * 1.442695f) + t.d;
  return AsF(AsU(Select(rx <= 1.0f, low, high)) | sign) * K;
}

// Takes parameters that are already inverted and undoes HlgLike in reverse order: the scale comes
// off first, then the logarithm or the power is chosen by u.
static inline F HlgInverse(const TransferParams& t, F v) {
  const U sign = SignOf(v);
  const F x = Abs(v);
  const float K = t.f + 1.0f;
  const F u = x / K;
  const F low = t.a * Pow(u, Splat(t.b));
  // 0.6931472 is ln 2, which makes the logarithm natural. Where u is at most 1 the argument may be
  // negative, but Select drops those lanes.
  const F high = t.e + (Log2(u - t.d) * 0.6931472f) * t.c;
  return AsF(AsU(Select(u <= 1.0f, low, high)) | sign);
}

// Scales an entry by 1/255 or 1/65535, so that the largest one reads as 1. A 16-bit entry is a
// big-endian byte pair: 0x80 0x00 is 32768.
static inline float TableEntry(const ToneCurve& c, uint32_t i) {
  if (c.table8) {
    return static_cast<float>(c.table8[i]) * 0.003921569f;
  }
  return static_cast<float>((c.table16[2 * i] << 8) | c.table16[2 * i + 1]) * 1.5259022e-05f;
}

// Interpolates linearly between neighbouring entries. With 5 entries and v = 0.3, ix is 1.2, so
// the result lies a fifth of the way from entry 1 to entry 2. At v = 1 both indices are the last
// entry. The curve needs at least one entry, as the count less one would otherwise wrap.
static inline F Table(const ToneCurve& c, F v) {
  const F x = Min1Max0(v);
  const uint32_t last = c.entry_count - 1;
  const F ix = static_cast<float>(last) * x;
  const I lo = Trunc(ix);
  const I hi = Trunc(JustBelow(ix + 1.0f));
  F l = {}, h = {};
  for (int i = 0; i < kLanes; ++i) {
    // Tables longer than 2^24 round (n - 1) in float; stay inside.
    uint32_t li = static_cast<uint32_t>(lo[i]);
    uint32_t hj = static_cast<uint32_t>(hi[i]);
    li = li < last ? li : last;
    hj = hj < last ? hj : last;
    l[i] = TableEntry(c, li);
    h[i] = TableEntry(c, hj);
  }
  return (h - l) * (ix - ToF(lo)) + l;
}

// Each lane's entry of `table` at `index`, by lane loads, which beat the
// 8-lane gather instruction on processors with slow gathers.
template <typename V, typename T>
static inline V LoadLanesOf(const T* table, I index) {
  // The indices go through memory: extracting them lane by lane costs more.
  alignas(64) int32_t at[kLanes];
  __builtin_memcpy(at, &index, sizeof(at));
  V out = {};
  for (int i = 0; i < kLanes; ++i) {
    out[i] = table[at[i]];
  }
  return out;
}

// Table lookup of one channel by lane loads.
static inline F LoadLanes(const float* table, I index) {
  return LoadLanesOf<F>(table, index);
}

// Table lookup of one channel.
static inline F Gather(const float* table, I index) {
#if KVCMS_LANES == 16
  // The masked gathers with every lane enabled start from a zeroed register, where the plain forms
  // start from an undefined one. A scale of 4 makes the indices count floats.
  return (F)_mm512_mask_i32gather_ps(_mm512_setzero_ps(), 0xFFFF, (__m512i)index, table, 4);
#elif KVCMS_LANES == 8
  return (F)_mm256_mask_i32gather_ps(_mm256_setzero_ps(), table, (__m256i)index,
                                    _mm256_castsi256_ps(_mm256_set1_epi32(-1)), 4);
#else
  F out = {};
  for (int i = 0; i < kLanes; ++i) {
    out[i] = table[index[i]];
  }
  return out;
#endif
}

#if KVCMS_LANES == 8 || KVCMS_LANES == 16
// 32-bit words at byte offsets `at` of `base`, one per lane.
static inline U GatherWords(const uint8_t* base, I at) {
#if KVCMS_LANES == 16
  // A scale of 1 makes the indices byte offsets, so a word may start at any address.
  return (U)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, (__m512i)at, base, 1);
#else
  return (U)_mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base),
                                        (__m256i)at, _mm256_set1_epi32(-1), 1);
#endif
}
#endif

// The `outputs` raw entries of grid node `node` per lane. The wide forms
// gather whole 32-bit words: 16-bit entries two at a time from within the
// node, 8-bit entries in the word that ends with the node (a grid never
// starts within 3 bytes of its tag, so that word stays inside the tag).
static inline void GridNode(const uint8_t* grid, bool two_bytes, uint32_t outputs, I node,
                            U* e) {
#if KVCMS_LANES == 8 || KVCMS_LANES == 16
  if (two_bytes) {
    const I start = node * static_cast<int32_t>(2 * outputs);
    // Entries 0 and 1, then 2 and 3 (or 1 and 2 for three outputs).
    const U w01 = GatherWords(grid, start);
    // With three outputs this starts 2 bytes into the node and covers entries 1 and 2; with four
    // it starts 4 bytes in. Either way the word ends with the node.
    const U w23 = GatherWords(grid, start + static_cast<int32_t>(2 * outputs - 4));
    // Entries are big-endian but the words load little-endian, so the two bytes of each half
    // change places.
    e[0] = ((w01 & 0xFFu) << 8) | ((w01 >> 8) & 0xFFu);
    e[1] = ((w01 >> 8) & 0xFF00u) | (w01 >> 24);
    if (outputs == 4) {
      e[2] = ((w23 & 0xFFu) << 8) | ((w23 >> 8) & 0xFFu);
    }
    e[outputs - 1] = ((w23 >> 8) & 0xFF00u) | (w23 >> 24);
    return;
  }
  // With three outputs the word starts one byte before the node.
  const I start = node * static_cast<int32_t>(outputs) + static_cast<int32_t>(outputs - 4);
  const U w = GatherWords(grid, start);
  for (uint32_t o = 0; o < outputs; ++o) {
    // Three outputs use shifts of 8, 16 and 24 and so pass over the foreign lowest byte; four
    // outputs use 0, 8, 16 and 24.
    e[o] = (w >> (8 * (4 - (outputs - o)))) & 0xFFu;
  }
#else
  for (uint32_t o = 0; o < outputs; ++o) {
    for (int i = 0; i < kLanes; ++i) {
      const size_t at = static_cast<size_t>(node[i]) * outputs + o;
      e[o][i] = two_bytes ? static_cast<uint32_t>((grid[2 * at] << 8) | grid[2 * at + 1])
                          : grid[at];
    }
  }
#endif
}

static inline I SelectI(I mask, I a, I b) {
  return mask ? a : b;
}

static inline F Max(F a, F b) {
  return Select(a < b, b, a);
}
static inline F Min(F a, F b) {
  return Select(b < a, b, a);
}

// The decoded entries of grid node `node` per lane: kKind 0 reads 8-bit
// entries, 1 16-bit ones, 2 a grid decoded to floats ahead (same values).
template <int kKind, uint32_t kOutputs>
static inline void NodeValues(const uint8_t* grid, const float* decoded, I node, F* e) {
  if constexpr (kKind == 2) {
    const I at = node * static_cast<int32_t>(kOutputs);
#if KVCMS_LANES == 8
    // A node's entries are adjacent: one 4-float load per lane (decoded
    // grids carry a padding float past the last node), then a transpose.
    // Gathers of the same values are slower on many processors, and the
    // 4-lane form below replaces twelve scalar loads.
    const __m256 t0 = _mm256_set_m128(_mm_loadu_ps(decoded + at[4]), _mm_loadu_ps(decoded + at[0]));
    const __m256 t1 = _mm256_set_m128(_mm_loadu_ps(decoded + at[5]), _mm_loadu_ps(decoded + at[1]));
    const __m256 t2 = _mm256_set_m128(_mm_loadu_ps(decoded + at[6]), _mm_loadu_ps(decoded + at[2]));
    const __m256 t3 = _mm256_set_m128(_mm_loadu_ps(decoded + at[7]), _mm_loadu_ps(decoded + at[3]));
    // The unpacks and shuffles work inside each 128-bit half. Loading nodes 0 to 3 into the low
    // halves and 4 to 7 into the high ones therefore brings the lanes out in order.
    const __m256 lo01 = _mm256_unpacklo_ps(t0, t1), hi01 = _mm256_unpackhi_ps(t0, t1);
    const __m256 lo23 = _mm256_unpacklo_ps(t2, t3), hi23 = _mm256_unpackhi_ps(t2, t3);
    e[0] = (F)_mm256_shuffle_ps(lo01, lo23, 0x44);
    e[1] = (F)_mm256_shuffle_ps(lo01, lo23, 0xEE);
    e[2] = (F)_mm256_shuffle_ps(hi01, hi23, 0x44);
    // With three outputs the fourth column holds the next node's first value or the padding, and
    // is not used.
    if constexpr (kOutputs == 4) {
      e[3] = (F)_mm256_shuffle_ps(hi01, hi23, 0xEE);
    }
#elif KVCMS_LANES == 4 && defined(__SSE2__)
    __m128 n0 = _mm_loadu_ps(decoded + at[0]), n1 = _mm_loadu_ps(decoded + at[1]);
    __m128 n2 = _mm_loadu_ps(decoded + at[2]), n3 = _mm_loadu_ps(decoded + at[3]);
    _MM_TRANSPOSE4_PS(n0, n1, n2, n3);
    e[0] = (F)n0;
    e[1] = (F)n1;
    e[2] = (F)n2;
    if constexpr (kOutputs == 4) {
      e[3] = (F)n3;
    }
#else
    for (uint32_t o = 0; o < kOutputs; ++o) {
      e[o] = Gather(decoded + o, at);
    }
#endif
  } else {
    U raw[4];
    GridNode(grid, kKind == 1, kOutputs, node, raw);
    for (uint32_t o = 0; o < kOutputs; ++o) {
      // The same factors as in DecodedGrids::Add, so a decoded grid and a raw one yield identical
      // bits.
      e[o] = kKind == 1 ? ToF(raw[o]) * 1.5259022e-05f : ToF(raw[o]) * 0.003921569f;
    }
  }
}

// Tetrahedral interpolation of a three-input grid: the cell splits into six
// tetrahedra along its main diagonal, and each point blends the four corners
// of its own, walking up the axes from the largest fraction to the smallest.
// Slice `k` adds `offsets[k]` to every node (the slices of a leading input
// share the cell, its weights and its corners).
template <uint32_t kOutputs, int kKind, int kSlices>
static inline void SampleClutTetrahedral(const uint8_t* points, const uint8_t* grid,
                                         const float* decoded, const F* in, const I* offsets,
                                         F (*out)[4]) {
  // `base` is the node at the lower corner of the cell, and step[k] the distance to its upper
  // neighbour along axis k. On a grid plane that distance is 0, so a point on the far edge touches
  // no node beyond the grid.
  I base = I{}, step[3];
  F t[3];
  int32_t stride = 1;
  // Runs from the last axis, whose nodes are adjacent: 17 points per axis give strides of 1, 17
  // and 289.
  for (int k = 2; k >= 0; --k) {
    // The input has to lie in 0..1 already, as the node index is not clamped here.
    const F s = in[k] * static_cast<float>(points[k] - 1);
    const I l = Trunc(s);
    base += l * stride;
    step[k] = (Trunc(JustBelow(s + 1.0f)) - l) * stride;
    t[k] = s - ToF(l);
    stride *= points[k];
  }
  const I x_max = (I)(t[0] >= t[1]) & (I)(t[0] >= t[2]);
  const I y_max = (I)(t[1] >= t[2]);
  const I x_min = (I)(t[0] <= t[1]) & (I)(t[0] <= t[2]);
  const I y_min = (I)(t[1] <= t[2]);
  // `first` is the step along the axis with the largest fraction and `last` along the smallest.
  // With three equal fractions both name the first axis, but then the two middle weights are 0.
  const I first = SelectI(x_max, step[0], SelectI(y_max, step[1], step[2]));
  const I last = SelectI(x_min, step[0], SelectI(y_min, step[1], step[2]));
  const F hi = Max(Max(t[0], t[1]), t[2]);
  const F lo = Min(Min(t[0], t[1]), t[2]);
  // The middle one of the three fractions, found without sorting.
  const F mid = Max(Min(t[0], t[1]), Min(Max(t[0], t[1]), t[2]));
  const I top = base + step[0] + step[1] + step[2];
  const I nodes[4] = {base, base + first, top - last, top};
  // The weights add up to 1. Fractions of 0.2, 0.7 and 0.5 give 0.3, 0.2, 0.3 and 0.2 for the
  // base, the base plus the second axis, that plus the third axis, and the top corner.
  const F weights[4] = {1.0f - hi, hi - mid, mid - lo, lo};
#pragma GCC unroll 2
  for (int slice = 0; slice < kSlices; ++slice) {
    // Sums in locals, so that they stay in registers.
    F sum[kOutputs];
    for (uint32_t o = 0; o < kOutputs; ++o) {
      sum[o] = F{};
    }
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
      F e[4];
      NodeValues<kKind, kOutputs>(grid, decoded, nodes[c] + offsets[slice], e);
#pragma GCC unroll 4
      for (uint32_t o = 0; o < kOutputs; ++o) {
        sum[o] = sum[o] + e[o] * weights[c];
      }
    }
    for (uint32_t o = 0; o < kOutputs; ++o) {
      out[slice][o] = sum[o];
    }
  }
}

// Multilinear interpolation over the 2^kInputs corners in order (three
// and four inputs interpolate tetrahedrally); the counts are template parameters so
// that the corner loops unroll.
template <uint32_t kInputs, uint32_t kOutputs, int kKind>
static inline void SampleClutFixed(const uint8_t* points, const uint8_t* grid,
                                   const float* decoded, const F* in, F* out) {
  if constexpr (kInputs == 3) {
    const I offsets[1] = {I{}};
    F sampled[1][4];
    SampleClutTetrahedral<kOutputs, kKind, 1>(points, grid, decoded, in, offsets, sampled);
    for (uint32_t o = 0; o < kOutputs; ++o) {
      out[o] = sampled[0][o];
    }
    return;
  }
  if constexpr (kInputs == 4) {
    // Tetrahedral over the last three inputs in the two slices of the
    // first, then linear between the slices.
    const F s = in[0] * static_cast<float>(points[0] - 1);
    const I l = Trunc(s);
    const I h = Trunc(JustBelow(s + 1.0f));
    const F t = s - ToF(l);
    // The number of nodes in one slice of the first input.
    const int32_t stride = points[1] * points[2] * points[3];
    const I offsets[2] = {l * stride, h * stride};
    F slices[2][4];
    SampleClutTetrahedral<kOutputs, kKind, 2>(points + 1, grid, decoded, in + 1, offsets, slices);
    for (uint32_t o = 0; o < kOutputs; ++o) {
      // On the last slice l equals h and t is 0, so the second term adds nothing from outside the
      // grid.
      out[o] = slices[0][o] * (1.0f - t) + slices[1][o] * t;
    }
    return;
  }
  // Only one and two inputs get this far, since the branches above return.
  I lo[4], hi[4];
  F t[4], one_minus_t[4];
  int32_t stride = 1;
  for (int k = static_cast<int>(kInputs) - 1; k >= 0; --k) {
    const F s = in[k] * static_cast<float>(points[k] - 1);
    const I l = Trunc(s);
    lo[k] = l * stride;
    // Both neighbours are stored already multiplied by the stride, so a corner's node is a plain
    // sum.
    hi[k] = Trunc(JustBelow(s + 1.0f)) * stride;
    t[k] = s - ToF(l);
    one_minus_t[k] = 1.0f - t[k];
    stride *= points[k];
  }
  for (uint32_t o = 0; o < kOutputs; ++o) {
    out[o] = F{};
  }
#pragma GCC unroll 16
  for (uint32_t corner = 0; corner < (1u << kInputs); ++corner) {
    I node = I{};
    F w = Splat(1.0f);
    for (uint32_t k = 0; k < kInputs; ++k) {
      // Bit k of the corner number picks the upper neighbour on axis k. With two inputs and
      // fractions 0.25 and 0.5, corner 3 weighs 0.125 and corner 0 weighs 0.375.
      const bool upper = corner & (1u << k);
      node += upper ? hi[k] : lo[k];
      w = w * (upper ? t[k] : one_minus_t[k]);
    }
    F e[4];
    NodeValues<kKind, kOutputs>(grid, decoded, node, e);
    for (uint32_t o = 0; o < kOutputs; ++o) {
      out[o] = out[o] + e[o] * w;
    }
  }
}

template <uint32_t kInputs, uint32_t kOutputs>
static inline void SampleClutWidth(const uint8_t* points, const uint8_t* grid8,
                                   const uint8_t* grid16, const float* decoded, const F* in,
                                   F* out) {
  // Chooses the kind of entry once per block, so that the corner loops contain no test for it. The
  // last branch relies on grid16 being set when the other two are null.
  if (decoded) {
    SampleClutFixed<kInputs, kOutputs, 2>(points, nullptr, decoded, in, out);
  } else if (grid8) {
    SampleClutFixed<kInputs, kOutputs, 0>(points, grid8, nullptr, in, out);
  } else {
    SampleClutFixed<kInputs, kOutputs, 1>(points, grid16, nullptr, in, out);
  }
}

// decoded: the grid as floats (see DecodedGrids), or null.
static inline void SampleClutImpl(uint32_t inputs, uint32_t outputs, const uint8_t* points,
                                  const uint8_t* grid8, const uint8_t* grid16, F* r, F* g, F* b,
                                  F* a, const float* decoded = nullptr) {
  // Copied before sampling, because r, g, b and a are inputs and results at once.
  const F in[4] = {*r, *g, *b, *a};
  F out[4] = {F{}, F{}, F{}, F{}};
  // Four outputs are taken to go with three inputs, the only such pair instantiated. In the other
  // cases alpha is left as it was.
  if (outputs == 4) {
    SampleClutWidth<3, 4>(points, grid8, grid16, decoded, in, out);
    *a = out[3];
  } else if (inputs == 3) {
    SampleClutWidth<3, 3>(points, grid8, grid16, decoded, in, out);
  } else if (inputs == 4) {
    SampleClutWidth<4, 3>(points, grid8, grid16, decoded, in, out);
  } else if (inputs == 2) {
    SampleClutWidth<2, 3>(points, grid8, grid16, decoded, in, out);
  } else {
    SampleClutWidth<1, 3>(points, grid8, grid16, decoded, in, out);
  }
  *r = out[0];
  *g = out[1];
  *b = out[2];
}

// Half conversions of one channel of a block.
#if KVCMS_LANES == 4
// Bit arithmetic: zero and subnormal halves read as +0, and infinities and
// NaN are not special.
static inline F HalfToFloat(const uint16_t* in) {
  U h = {};
  for (int i = 0; i < kLanes; ++i) {
    h[i] = in[i];
  }
  const U sign = (h >> 15) << 31;
  // Moves exponent and mantissa into place and raises the exponent by 127 - 15 = 112. The half
  // 0x3C00 becomes 0x07800000 + 0x38000000 = 0x3F800000, which is 1.
  const U bits = (sign | ((h & 0x7FFFu) << 13)) + (112u << 23);
  const U zero_exp = (U)((h & 0x7C00u) == 0u);
  return AsF(bits & ~zero_exp);
}
static inline void FloatToHalf(F f, uint16_t* out) {
  const U bits = AsU(f);
  const U exp = (bits >> 23) & 0xFFu;
  const U sign = (bits >> 16) & 0x8000u;
  // Lowering the exponent by 112 equals adding 0x4000 modulo 2^16: 1.0 shifts to 0x1FC00, and the
  // sum 0x23C00 keeps 0x3C00. The lower mantissa bits are cut off, not rounded.
  const U half = sign | (((bits >> 13) + 0x4000u) & 0xFFFFu);
  // Magnitudes of 65536 and above (and NaN) become infinity.
  const U big = sign | 0x7C00u;
  // Below an exponent of 113, that is below 2^-14, there is no normal half, and the result is +0
  // even for negative values.
  const U tiny = (U)(exp < 113u);
  const U huge = (U)(exp >= 143u);
  const U h = (huge & big) | (~huge & ~tiny & half);
  for (int i = 0; i < kLanes; ++i) {
    out[i] = static_cast<uint16_t>(h[i]);
  }
}
#elif KVCMS_LANES == 8
static inline F HalfToFloat(const uint16_t* in) {
  return (F)_mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
}
// Rounds by the current mode, normally to nearest, while the 4-lane form truncates; the two can
// therefore differ in the last bit.
static inline void FloatToHalf(F f, uint16_t* out) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm256_cvtps_ph((__m256)f, _MM_FROUND_CUR_DIRECTION));
}
#elif KVCMS_LANES == 16
static inline F HalfToFloat(const uint16_t* in) {
  return (F)_mm512_maskz_cvtph_ps(0xFFFF,
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)));
}
static inline void FloatToHalf(F f, uint16_t* out) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm512_maskz_cvtps_ph(0xFFFF, (__m512)f, _MM_FROUND_CUR_DIRECTION));
}
#endif

static inline void LoadBytes(const uint8_t* p, size_t stride, int offset, F* out) {
  for (int i = 0; i < kLanes; ++i) {
    (*out)[i] = static_cast<float>(p[i * stride + offset]);
  }
}

// Copies without any demand on alignment. The packed reads count on little-endian lanes, where a
// pixel's first byte is the lowest.
static inline U LoadU32(const uint8_t* p) {
  U v = {};
  __builtin_memcpy(&v, p, sizeof(v));
  return v;
}
static inline void StoreU32(uint8_t* p, U v) {
  __builtin_memcpy(p, &v, sizeof(v));
}

static inline uint16_t Swap16(uint16_t v) {
  return static_cast<uint16_t>((v >> 8) | (v << 8));
}

// With three channels `a` is not touched, so alpha keeps the 1 that Execute starts with. LoadHalf
// and LoadFloats do the same.
static inline void Load16(const uint8_t* p, int channels, bool big_endian, F* r, F* g, F* b,
                          F* a) {
  F* ch[4] = {r, g, b, a};
  for (int i = 0; i < kLanes; ++i) {
    for (int c = 0; c < channels; ++c) {
      uint16_t v;
      __builtin_memcpy(&v, p + (i * channels + c) * 2, 2);
      if (big_endian) {
        v = Swap16(v);
      }
      (*ch[c])[i] = static_cast<float>(v);
    }
  }
  for (int c = 0; c < channels; ++c) {
    *ch[c] = *ch[c] * 1.5259022e-05f;
  }
}

static inline void Store16(uint8_t* p, int channels, bool big_endian, F r, F g, F b, F a) {
  const F ch[4] = {r, g, b, a};
  I q[4];
  for (int c = 0; c < channels; ++c) {
    // Rounds to nearest: 0.5 becomes 32768. Values must already be in 0..1, as 1.1 would become
    // 72089 and keep only its low 16 bits, 6553.
    q[c] = Trunc(ch[c] * 65535.0f + 0.5f);
  }
  for (int i = 0; i < kLanes; ++i) {
    for (int c = 0; c < channels; ++c) {
      uint16_t v = static_cast<uint16_t>(q[c][i]);
      if (big_endian) {
        v = Swap16(v);
      }
      __builtin_memcpy(p + (i * channels + c) * 2, &v, 2);
    }
  }
}

static inline void LoadHalf(const uint8_t* p, int channels, F* r, F* g, F* b, F* a) {
  F* ch[4] = {r, g, b, a};
  for (int c = 0; c < channels; ++c) {
    // The conversion takes adjacent halves, so one channel is first picked out of the interleaved
    // pixels.
    uint16_t h[kLanes];
    for (int i = 0; i < kLanes; ++i) {
      __builtin_memcpy(&h[i], p + (i * channels + c) * 2, 2);
    }
    *ch[c] = HalfToFloat(h);
  }
}

static inline void StoreHalf(uint8_t* p, int channels, F r, F g, F b, F a) {
  const F ch[4] = {r, g, b, a};
  for (int c = 0; c < channels; ++c) {
    uint16_t h[kLanes];
    FloatToHalf(ch[c], h);
    for (int i = 0; i < kLanes; ++i) {
      __builtin_memcpy(p + (i * channels + c) * 2, &h[i], 2);
    }
  }
}

static inline void LoadFloats(const uint8_t* p, int channels, F* r, F* g, F* b, F* a) {
  F* ch[4] = {r, g, b, a};
  for (int i = 0; i < kLanes; ++i) {
    for (int c = 0; c < channels; ++c) {
      float v;
      __builtin_memcpy(&v, p + (i * channels + c) * 4, 4);
      (*ch[c])[i] = v;
    }
  }
}

// Values are stored as they are, including those outside 0..1.
static inline void StoreFloats(uint8_t* p, int channels, F r, F g, F b, F a) {
  const F ch[4] = {r, g, b, a};
  for (int i = 0; i < kLanes; ++i) {
    for (int c = 0; c < channels; ++c) {
      const float v = ch[c][i];
      __builtin_memcpy(p + (i * channels + c) * 4, &v, 4);
    }
  }
}

// Rounds to the nearest step: 0.5 at a scale of 31 gives 16. The value must be within 0..1,
// because the packed writes OR the fields together and a larger one would spill into its
// neighbour.
static inline U Quantize(F v, float scale) {
  return __builtin_convertvector(Trunc(v * scale + 0.5f), U);
}

// A curve on red, green or blue, or with `alpha` on alpha too.
static inline bool IsCurveOp(ConvOp op, bool alpha) {
  const int v = static_cast<int>(op);
  // Relies on the curve operations standing in groups of four, red, green, blue and alpha for each
  // family. The remainder by 4 is the channel, and the quotient in ApplyCurve is the family.
  return v >= static_cast<int>(ConvOp::kSrgbLikeR) && v <= static_cast<int>(ConvOp::kTableA) &&
         (alpha || (v - static_cast<int>(ConvOp::kSrgbLikeR)) % 4 != 3);
}

static inline F ApplyCurve(ConvOp op, const void* arg, F x) {
  // The cases below follow the order of the families in ConvOp; a family inserted there shifts
  // every later number.
  const int family = (static_cast<int>(op) - static_cast<int>(ConvOp::kSrgbLikeR)) / 4;
  switch (family) {
    case 0:
      return SrgbLike(*static_cast<const TransferParams*>(arg), x);
    case 1:
      return PqLike(*static_cast<const TransferParams*>(arg), x);
    case 2:
      return HlgLike(*static_cast<const TransferParams*>(arg), x);
    case 3:
      return HlgInverse(*static_cast<const TransferParams*>(arg), x);
    default:
      return Table(*static_cast<const ToneCurve*>(arg), x);
  }
}

// An 8-bit read followed by curves on red, green and blue (or an
// inversion of all four channels, then curves on any of them) sees only 256
// values per channel; long runs look the results up in tables made by the
// same code, so the results are the same bits.
struct Prelude {
  // Filling the tables costs 4 * 256 curve evaluations, so a short run is converted directly. Run
  // also uses this as its threshold for decoding grids.
  static constexpr size_t kMinPixels = 1024;

  bool three_bytes;  // Read888 rather than Read8888
  bool swap;         // a SwapRedBlue follows the read
  bool alpha_table;  // alpha is looked up too
  // Indexed by the colour channel after any swap, then by the byte that was read.
  alignas(64) float table[4][256];

  // The number of operations after ops[0] (a read) that the tables take
  // over, and of their arguments; 0 when there is nothing to take.
  static int Covers(const ConvOp* ops, int* arg_count) {
    // Matches a read, an optional swap, an optional inversion and then curves. Read8888,
    // SwapRedBlue and curves on red, green and blue give first = 2 and curves = 3, and so a result
    // of 4.
    int first = ops[1] == ConvOp::kSwapRedBlue ? 2 : 1;
    const bool invert = ops[0] == ConvOp::kRead8888 && ops[first] == ConvOp::kInvertAll;
    if (invert) {
      ++first;
    }
    int curves = 0;
    // `first` is at most 3, so this bound keeps the index inside a program of full capacity.
    // Unless there was an inversion, a curve on alpha ends the scan.
    while (curves < ConvProgram::kCapacity - 4 && IsCurveOp(ops[first + curves], invert)) {
      ++curves;
    }
    *arg_count = curves;
    // A swap or an inversion takes no argument, which is why the argument count can be smaller
    // than the result. A swap alone is not worth a table and gives 0.
    return curves > 0 || invert ? first - 1 + curves : 0;
  }

  // Builds the tables for the `covered` operations after the read.
  void Build(const ConvOp* ops, const void* const* args, int covered) {
    three_bytes = ops[0] == ConvOp::kRead888;
    swap = ops[1] == ConvOp::kSwapRedBlue;
    const ConvOp* op = ops + (swap ? 2 : 1);
    const bool invert = *op == ConvOp::kInvertAll;
    if (invert) {
      ++op;
    }
    // op - ops also counts the read, hence the 1: four covered operations with a swap leave 4 - 2
    // + 1 = 3 curves.
    const int curves = covered - static_cast<int>(op - ops) + 1;
    alpha_table = invert;
    for (int k = 0; k < curves; ++k) {
      alpha_table |= (static_cast<int>(op[k]) - static_cast<int>(ConvOp::kSrgbLikeR)) % 4 == 3;
    }
    for (int c = 0; c < 4; ++c) {
      // Fills a whole vector at a time with the code that would convert pixels; 4, 8 and 16 lanes
      // all divide 256.
      for (int start = 0; start < 256; start += kLanes) {
        F x = {};
        for (int i = 0; i < kLanes; ++i) {
          x[i] = static_cast<float>(start + i);
        }
        x = x * 0.003921569f;
        if (invert) {
          x = 1.0f - x;
        }
        // A channel passes only through its own curves, in the order of the program, while k still
        // walks all the arguments.
        for (int k = 0; k < curves; ++k) {
          if ((static_cast<int>(op[k]) - static_cast<int>(ConvOp::kSrgbLikeR)) % 4 == c) {
            x = ApplyCurve(op[k], args[k], x);
          }
        }
        __builtin_memcpy(&table[c][start], &x, sizeof(x));
      }
    }
  }

  void Read(const uint8_t* src, F* r, F* g, F* b, F* a) const {
    if (three_bytes) {
      I ir = {}, ig = {}, ib = {};
      for (int i = 0; i < kLanes; ++i) {
        ir[i] = src[3 * i];
        ig[i] = src[3 * i + 1];
        ib[i] = src[3 * i + 2];
      }
      *r = LoadLanes(table[0], swap ? ib : ir);
      *g = LoadLanes(table[1], ig);
      *b = LoadLanes(table[2], swap ? ir : ib);
      // Alpha is not written; both callers have set it to 1.
      return;
    }
    const U v = LoadU32(src);
    // With a swap the red table is looked up with the third byte and the blue one with the first,
    // because the tables were built for the channels after the swap.
    const I first = (I)(v & 0xFFu), third = (I)((v >> 16) & 0xFFu);
    *r = LoadLanes(table[0], swap ? third : first);
    *g = LoadLanes(table[1], (I)((v >> 8) & 0xFFu));
    *b = LoadLanes(table[2], swap ? first : third);
    *a = alpha_table ? LoadLanes(table[3], (I)(v >> 24)) : ToF(v >> 24) * 0.003921569f;
  }
};

// Grids decoded to floats ahead of a long run, by the arithmetic of the
// per-pixel reads, so that the results keep their bits.
struct DecodedGrids {
  // Table steps beyond the second are read from their raw grids.
  static constexpr int kMax = 2;
  // Grids are found again by the address of their table structure, so that structure must outlive
  // this object.
  const void* luts[kMax] = {};
  float* grids[kMax] = {};
  int count = 0;

  DecodedGrids() = default;
  // The object owns its grids, and a copy would free them a second time.
  DecodedGrids(const DecodedGrids&) = delete;
  DecodedGrids& operator=(const DecodedGrids&) = delete;
  ~DecodedGrids() {
    for (int i = 0; i < count; ++i) {
      __builtin_free(grids[i]);
    }
  }

  const float* Find(const void* lut) const {
    for (int i = 0; i < count; ++i) {
      if (luts[i] == lut) {
        return grids[i];
      }
    }
    // Null is not an error: the sampler then reads the raw entries.
    return nullptr;
  }

  // Decodes the grid of `lut` unless it has more than `max_entries` entries.
  void Add(const void* lut, uint32_t inputs, uint32_t outputs, const uint8_t* points,
           const uint8_t* grid8, const uint8_t* grid16, size_t max_entries) {
    // A table used twice in a program is decoded once.
    if (count == kMax || Find(lut) || (!grid8 && !grid16)) {
      return;
    }
    size_t entries = outputs;
    for (uint32_t k = 0; k < inputs; ++k) {
      entries *= points[k];
    }
    // Decoding pays only when the run has at least as many pixels as the grid has entries: 17
    // points per axis and three outputs make 14739.
    if (entries == 0 || entries > max_entries) {
      return;
    }
    // One float of padding: the 4- and 8-lane readers load four floats per
    // node.
    float* grid = static_cast<float*>(__builtin_malloc((entries + 1) * sizeof(float)));
    // A failed allocation costs speed only, since Find then returns null for this table.
    if (!grid) {
      return;
    }
    grid[entries] = 0.0f;
    for (size_t i = 0; i < entries; ++i) {
      grid[i] = grid8 ? static_cast<float>(grid8[i]) * 0.003921569f
                      : static_cast<float>((grid16[2 * i] << 8) | grid16[2 * i + 1]) *
                            1.5259022e-05f;
    }
    luts[count] = lut;
    grids[count++] = grid;
  }

  // Decodes the grids of the program's table steps.
  void Build(const ConvOp* ops, const void* const* args, size_t max_entries) {
    for (;; ++ops) {
      const ConvOp op = *ops;
      // Ends at the first plain write. A kCurveTables step does not end the walk; its argument is
      // passed over like that of a curve.
      if (op >= ConvOp::kWriteA8 && op <= ConvOp::kWriteFloat4) {
        return;
      }
      // Arguments are matched to operations by order alone. An operation that takes one and is
      // missed here would shift every later argument onto the wrong step.
      const bool takes_arg = op == ConvOp::kReadIndexed8 || op == ConvOp::kMatrix3 ||
                             op == ConvOp::kMatrix3x4 || op >= ConvOp::kSrgbLikeR;
      if (!takes_arg) {
        continue;
      }
      const void* arg = *args++;
      if (op == ConvOp::kClutToPcs) {
        const DeviceToPcsLut& lut = *static_cast<const DeviceToPcsLut*>(arg);
        Add(arg, lut.in_count, 3, lut.grid_points, lut.grid8, lut.grid16, max_entries);
      } else if (op == ConvOp::kClutFromPcs) {
        const PcsToDeviceLut& lut = *static_cast<const PcsToDeviceLut*>(arg);
        Add(arg, 3, lut.out_count, lut.grid_points, lut.grid8, lut.grid16, max_entries);
      }
    }
  }
};

static inline bool AnyTrue(I mask) {
#if KVCMS_LANES == 16
  // Lanes of a mask are all ones or all zeros, so testing the sign bits is enough.
  return _mm512_movepi32_mask((__m512i)mask) != 0;
#elif KVCMS_LANES == 8
  return _mm256_movemask_ps((__m256)mask) != 0;
#elif defined(__SSE2__)
  return _mm_movemask_ps((__m128)mask) != 0;
#else
  int32_t any = 0;
  for (int i = 0; i < kLanes; ++i) {
    any |= mask[i];
  }
  return any != 0;
#endif
}

// The bytes of one channel's output curve (or of the plain channel when
// `table` is null), clamped and quantized; false when a lane is not in the
// table.
static inline bool LookUpCurve(const OutputCurveTable* table, F x, U* q) {
  if (!table) {
    *q = Quantize(Min1Max0(x), 255.0f);
    return true;
  }
  // The upper 16 bits, sign, exponent and the first seven mantissa bits, choose a bucket, and the
  // lower 16 give the position within it. An entry packs a threshold in bits 0 to 15, an output
  // code in 16 to 23 and a width in 24 to 31.
  const U bits = AsU(x);
  const I negative = (I)bits < 0;
  I k = (I)(bits >> 16);
  // Large values and positive NaN patterns share the entry at kBuckets, so the array needs
  // kBuckets + 1 of them.
  k = k < OutputCurveTable::kBuckets ? k : OutputCurveTable::kBuckets;
  // Negative lanes read bucket 0 and have their result masked to 0 at the end.
  k = k & ~negative;
  const U e = LoadLanesOf<U>(table->entries, k);
  const I o = (I)(bits & 0xFFFFu);
  const I last = (I)(e & 0xFFFFu);
  const U code = e >> 24;
  // The width is a small number with a shift: 0x35 stands for 5 << 3 = 40.
  const I width = (I)((code & 15u) << (code >> 4));
  // Past the threshold this is -1, and subtracting it adds one to the code, so one bucket can span
  // two neighbouring codes.
  const I above = o > last;
  // Positions from just above last - width up to last are not decided by the table. With a
  // threshold of 1000 and a width of 40, a lane at 961 to 1000 sends the whole block back to the
  // written-out steps.
  if (AnyTrue(~negative & ~above & (o > last - width))) {
    return false;
  }
  *q = (((e >> 16) & 0xFFu) - (U)above) & ~(U)negative;
  return true;
}

// The operations a kCurveTables step stands for, from its tables; false,
// with nothing written, when a lane needs them run as written.
static inline bool WriteFromTables(const OutputTables& t, F r, F g, F b, F a, uint8_t* dst) {
  if (t.write == ConvOp::kWriteG8) {
    U qg;
    if (!LookUpCurve(t.channel[1], g, &qg)) {
      return false;
    }
    for (int i = 0; i < kLanes; ++i) {
      dst[i] = static_cast<uint8_t>(qg[i]);
    }
    return true;
  }
  U qr, qg, qb;
  if (!LookUpCurve(t.channel[0], r, &qr) || !LookUpCurve(t.channel[1], g, &qg) ||
      !LookUpCurve(t.channel[2], b, &qb)) {
    return false;
  }
  // Each curve belongs to a colour, so the exchange for the stored order has to come after the
  // lookups.
  if (t.swap) {
    const U tmp = qr;
    qr = qb;
    qb = tmp;
  }
  if (t.write == ConvOp::kWrite888) {
    for (int i = 0; i < kLanes; ++i) {
      dst[3 * i] = static_cast<uint8_t>(qr[i]);
      dst[3 * i + 1] = static_cast<uint8_t>(qg[i]);
      dst[3 * i + 2] = static_cast<uint8_t>(qb[i]);
    }
    return true;
  }
  // Alpha has no curve table; it is either forced to 255 or only clamped and rounded.
  const U qa = t.opaque ? U{} + 255u : Quantize(Min1Max0(a), 255.0f);
  StoreU32(dst, qr | (qg << 8) | (qb << 16) | (qa << 24));
  return true;
}

// The steps of Execute, one for each kind of op; each takes the args of its
// op from |args|. The ops of a kind lie in one range of ConvOp.

// kReadA8 .. kReadFloat4: the pixels at |src| into r, g, b and a.
[[gnu::always_inline]] static inline void
ReadStep(ConvOp op, const void* const*& args, const uint8_t* src, F& r, F& g, F& b, F& a) {
  switch (op) {
    case ConvOp::kReadA8:
      // Only alpha is read; the colours stay at the 0 that Execute starts them with.
      LoadBytes(src, 1, 0, &a);
      a = a * 0.003921569f;
      break;
    case ConvOp::kReadG8:
      LoadBytes(src, 1, 0, &r);
      r = r * 0.003921569f;
      g = b = r;
      break;
    case ConvOp::kReadIndexed8: {
      // The index byte is not checked, so the palette needs an entry for every value that occurs
      // in the pixels.
      const uint32_t* palette = static_cast<const uint32_t*>(*args++);
      U v = {};
      for (int i = 0; i < kLanes; ++i) {
        const uint8_t* e = reinterpret_cast<const uint8_t*>(palette + src[i]);
        v[i] = static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) |
               (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[3]) << 24);
      }
      r = ToF(v & 0xFFu) * 0.003921569f;
      g = ToF((v >> 8) & 0xFFu) * 0.003921569f;
      b = ToF((v >> 16) & 0xFFu) * 0.003921569f;
      a = ToF(v >> 24) * 0.003921569f;
      break;
    }
    case ConvOp::kRead4444:
    case ConvOp::kRead565: {
      U v = {};
      for (int i = 0; i < kLanes; ++i) {
        uint16_t w;
        __builtin_memcpy(&w, src + 2 * i, 2);
        v[i] = w;
      }
      if (op == ConvOp::kRead4444) {
        // Red is the top nibble and alpha the lowest, so 0xF00F is opaque red.
        r = ToF(v >> 12) * 0.06666667f;
        g = ToF((v >> 8) & 15u) * 0.06666667f;
        b = ToF((v >> 4) & 15u) * 0.06666667f;
        a = ToF(v & 15u) * 0.06666667f;
      } else {
        // Red is in the lowest five bits. Green and blue are masked but not shifted, and their
        // factors make up for it: 1/2016 for 0x7E0 and 1/63488 for 0xF800.
        r = ToF(v & 31u) * 0.032258064f;
        g = ToF(v & 0x7E0u) * 0.0004960318f;
        b = ToF(v & 0xF800u) * 1.5751008e-05f;
      }
      break;
    }
    case ConvOp::kRead888:
      LoadBytes(src, 3, 0, &r);
      LoadBytes(src, 3, 1, &g);
      LoadBytes(src, 3, 2, &b);
      r = r * 0.003921569f;
      g = g * 0.003921569f;
      b = b * 0.003921569f;
      break;
    case ConvOp::kRead8888: {
      const U v = LoadU32(src);
      r = ToF(v & 0xFFu) * 0.003921569f;
      g = ToF((v >> 8) & 0xFFu) * 0.003921569f;
      b = ToF((v >> 16) & 0xFFu) * 0.003921569f;
      a = ToF(v >> 24) * 0.003921569f;
      break;
    }
    case ConvOp::kRead1010102: {
      const U v = LoadU32(src);
      r = ToF(v & 0x3FFu) * 0.0009775171f;
      g = ToF((v >> 10) & 0x3FFu) * 0.0009775171f;
      b = ToF((v >> 20) & 0x3FFu) * 0.0009775171f;
      a = ToF(v >> 30) * 0.33333334f;
      break;
    }
    case ConvOp::kRead16x3Le:
      Load16(src, 3, false, &r, &g, &b, &a);
      break;
    case ConvOp::kRead16x4Le:
      Load16(src, 4, false, &r, &g, &b, &a);
      break;
    case ConvOp::kRead16x3Be:
      Load16(src, 3, true, &r, &g, &b, &a);
      break;
    case ConvOp::kRead16x4Be:
      Load16(src, 4, true, &r, &g, &b, &a);
      break;
    case ConvOp::kReadHalf3:
      LoadHalf(src, 3, &r, &g, &b, &a);
      break;
    case ConvOp::kReadHalf4:
      LoadHalf(src, 4, &r, &g, &b, &a);
      break;
    case ConvOp::kReadFloat3:
      LoadFloats(src, 3, &r, &g, &b, &a);
      break;
    case ConvOp::kReadFloat4:
      LoadFloats(src, 4, &r, &g, &b, &a);
      break;
    default:
      break;
  }
}

// kSwapRedBlue .. kXyzToLab: channel arithmetic.
[[gnu::always_inline]] static inline void ColorStep(ConvOp op,
                                                    const void* const*& args,
                                                    F& r,
                                                    F& g,
                                                    F& b,
                                                    F& a) {
  switch (op) {
    case ConvOp::kSwapRedBlue: {
      const F t = r;
      r = b;
      b = t;
      break;
    }
    case ConvOp::kClampUnit:
      r = Min1Max0(r);
      g = Min1Max0(g);
      b = Min1Max0(b);
      a = Min1Max0(a);
      break;
    case ConvOp::kInvertAll:
      r = 1.0f - r;
      g = 1.0f - g;
      b = 1.0f - b;
      a = 1.0f - a;
      break;
    case ConvOp::kSetOpaque:
      a = Splat(1.0f);
      break;
    case ConvOp::kPremultiply:
      r = r * a;
      g = g * a;
      b = b * a;
      break;
    case ConvOp::kUnpremultiply: {
      const F inv = 1.0f / a;
      // An alpha of +0 makes the reciprocal infinite, and a NaN fails the comparison as well. Both
      // give a factor of 0, so transparent pixels turn black and not NaN.
      const F k = Select(inv < __builtin_inff(), inv, Splat(0.0f));
      r = r * k;
      g = g * k;
      b = b * k;
      break;
    }
    case ConvOp::kMatrix3: {
      const Mat3& m = *static_cast<const Mat3*>(*args++);
      // All three sums are formed before a channel is overwritten. The brackets fix the rounding,
      // and the matrix loop in Run groups the terms the same way to keep the same bits.
      const F nr = (m.vals[0][0] * r + m.vals[0][1] * g) + m.vals[0][2] * b;
      const F ng = (m.vals[1][0] * r + m.vals[1][1] * g) + m.vals[1][2] * b;
      const F nb = (m.vals[2][0] * r + m.vals[2][1] * g) + m.vals[2][2] * b;
      r = nr;
      g = ng;
      b = nb;
      break;
    }
    case ConvOp::kMatrix3x4: {
      const Mat3x4& m = *static_cast<const Mat3x4*>(*args++);
      const F nr = ((m.vals[0][0] * r + m.vals[0][1] * g) + m.vals[0][2] * b) + m.vals[0][3];
      const F ng = ((m.vals[1][0] * r + m.vals[1][1] * g) + m.vals[1][2] * b) + m.vals[1][3];
      const F nb = ((m.vals[2][0] * r + m.vals[2][1] * g) + m.vals[2][2] * b) + m.vals[2][3];
      r = nr;
      g = ng;
      b = nb;
      break;
    }
    case ConvOp::kLabToXyz: {
      // The channels hold L/100, (a + 128)/255 and (b + 128)/255, and the constants are 1/116,
      // 1/500 and -1/200. For L = 100 and a = b = 0 all three f values are 1, which yields the D50
      // white 0.9642, 1, 0.8249.
      const F fy = (100.0f * r + 16.0f) * 0.00862069f;
      const F fx = (255.0f * g - 128.0f) * 0.002f + fy;
      const F fz = (255.0f * b - 128.0f) * (-0.005f) + fy;
      F f[3] = {fx, fy, fz};
      for (F& v : f) {
        const F cube = (v * v) * v;
        // Below the threshold the cube gives way to a straight line; 0.13793103 is 16/116 and
        // 0.12841916 is 1/7.787.
        v = Select(cube > 0.008856f, cube, (v - 0.13793103f) * 0.12841916f);
      }
      r = f[0] * 0.9642f;
      g = f[1];
      b = f[2] * 0.8249f;
      break;
    }
    case ConvOp::kXyzToLab: {
      // Divides by the D50 white point that kLabToXyz multiplies by; the last three lines pack Lab
      // in the scaling that step reads.
      F t[3] = {r * 1.0371292f, g, b * 1.2122682f};
      for (F& v : t) {
        const F root = Pow(v, Splat(0.33333334f));
        v = Select(v > 0.008856f, root, v * 7.787f + 0.13793103f);
      }
      r = (116.0f * t[1] - 16.0f) * 0.01f;
      g = ((t[0] - t[1]) * 500.0f + 128.0f) * 0.003921569f;
      b = ((t[1] - t[2]) * 200.0f + 128.0f) * 0.003921569f;
      break;
    }
    default:
      break;
  }
}

// kSrgbLikeR .. kClutFromPcs: transfer curves, tables and colour lookups.
[[gnu::always_inline]] static inline void
CurveStep(ConvOp op, const void* const*& args, const DecodedGrids* grids, F& r, F& g, F& b, F& a) {
  switch (op) {
    case ConvOp::kSrgbLikeR:
      r = SrgbLike(*static_cast<const TransferParams*>(*args++), r);
      break;
    case ConvOp::kSrgbLikeG:
      g = SrgbLike(*static_cast<const TransferParams*>(*args++), g);
      break;
    case ConvOp::kSrgbLikeB:
      b = SrgbLike(*static_cast<const TransferParams*>(*args++), b);
      break;
    case ConvOp::kSrgbLikeA:
      a = SrgbLike(*static_cast<const TransferParams*>(*args++), a);
      break;
    case ConvOp::kPqLikeR:
      r = PqLike(*static_cast<const TransferParams*>(*args++), r);
      break;
    case ConvOp::kPqLikeG:
      g = PqLike(*static_cast<const TransferParams*>(*args++), g);
      break;
    case ConvOp::kPqLikeB:
      b = PqLike(*static_cast<const TransferParams*>(*args++), b);
      break;
    case ConvOp::kPqLikeA:
      a = PqLike(*static_cast<const TransferParams*>(*args++), a);
      break;
    case ConvOp::kHlgLikeR:
      r = HlgLike(*static_cast<const TransferParams*>(*args++), r);
      break;
    case ConvOp::kHlgLikeG:
      g = HlgLike(*static_cast<const TransferParams*>(*args++), g);
      break;
    case ConvOp::kHlgLikeB:
      b = HlgLike(*static_cast<const TransferParams*>(*args++), b);
      break;
    case ConvOp::kHlgLikeA:
      a = HlgLike(*static_cast<const TransferParams*>(*args++), a);
      break;
    case ConvOp::kHlgInverseR:
      r = HlgInverse(*static_cast<const TransferParams*>(*args++), r);
      break;
    case ConvOp::kHlgInverseG:
      g = HlgInverse(*static_cast<const TransferParams*>(*args++), g);
      break;
    case ConvOp::kHlgInverseB:
      b = HlgInverse(*static_cast<const TransferParams*>(*args++), b);
      break;
    case ConvOp::kHlgInverseA:
      a = HlgInverse(*static_cast<const TransferParams*>(*args++), a);
      break;
    case ConvOp::kTableR:
      r = Table(*static_cast<const ToneCurve*>(*args++), r);
      break;
    case ConvOp::kTableG:
      g = Table(*static_cast<const ToneCurve*>(*args++), g);
      break;
    case ConvOp::kTableB:
      b = Table(*static_cast<const ToneCurve*>(*args++), b);
      break;
    case ConvOp::kTableA:
      a = Table(*static_cast<const ToneCurve*>(*args++), a);
      break;
    case ConvOp::kClutToPcs: {
      const DeviceToPcsLut& lut = *static_cast<const DeviceToPcsLut*>(*args++);
      SampleClutImpl(lut.in_count, 3, lut.grid_points, lut.grid8, lut.grid16, &r, &g, &b, &a,
                     grids ? grids->Find(&lut) : nullptr);
      // Alpha carried the fourth ink on the way in and would otherwise be taken for opacity from
      // here on.
      if (lut.in_count == 4) {
        a = Splat(1.0f);
      }
      break;
    }
    case ConvOp::kClutFromPcs: {
      const PcsToDeviceLut& lut = *static_cast<const PcsToDeviceLut*>(*args++);
      // With four outputs the fourth one lands in alpha.
      SampleClutImpl(3, lut.out_count, lut.grid_points, lut.grid8, lut.grid16, &r, &g, &b, &a,
                     grids ? grids->Find(&lut) : nullptr);
      break;
    }
    default:
      break;
  }
}

// kWriteA8 .. kCurveTables: the pixels to |dst|. False when the op writes
// nothing and the program goes on.
[[gnu::always_inline]] static inline bool
WriteStep(ConvOp op, const void* const*& args, F r, F g, F b, F a, uint8_t* dst) {
  switch (op) {
    case ConvOp::kWriteA8: {
      const U q = Quantize(a, 255.0f);
      for (int i = 0; i < kLanes; ++i) {
        dst[i] = static_cast<uint8_t>(q[i]);
      }
      return true;
    }
    case ConvOp::kWriteG8: {
      // Gray is taken from green, so the steps before must have put the wanted value there.
      const U q = Quantize(g, 255.0f);
      for (int i = 0; i < kLanes; ++i) {
        dst[i] = static_cast<uint8_t>(q[i]);
      }
      return true;
    }
    case ConvOp::kWrite4444:
    case ConvOp::kWrite565: {
      U v = {};
      if (op == ConvOp::kWrite4444) {
        v = (Quantize(r, 15.0f) << 12) | (Quantize(g, 15.0f) << 8) | (Quantize(b, 15.0f) << 4) |
            Quantize(a, 15.0f);
      } else {
        // The same bit positions as kRead565: red lowest, blue highest.
        v = Quantize(r, 31.0f) | (Quantize(g, 63.0f) << 5) | (Quantize(b, 31.0f) << 11);
      }
      for (int i = 0; i < kLanes; ++i) {
        const uint16_t w = static_cast<uint16_t>(v[i]);
        __builtin_memcpy(dst + 2 * i, &w, 2);
      }
      return true;
    }
    case ConvOp::kWrite888: {
      const U qr = Quantize(r, 255.0f), qg = Quantize(g, 255.0f), qb = Quantize(b, 255.0f);
      for (int i = 0; i < kLanes; ++i) {
        dst[3 * i] = static_cast<uint8_t>(qr[i]);
        dst[3 * i + 1] = static_cast<uint8_t>(qg[i]);
        dst[3 * i + 2] = static_cast<uint8_t>(qb[i]);
      }
      return true;
    }
    case ConvOp::kWrite8888:
      StoreU32(dst, Quantize(r, 255.0f) | (Quantize(g, 255.0f) << 8) | (Quantize(b, 255.0f) << 16) |
                        (Quantize(a, 255.0f) << 24));
      return true;
    case ConvOp::kWrite1010102:
      StoreU32(dst, Quantize(r, 1023.0f) | (Quantize(g, 1023.0f) << 10) |
                        (Quantize(b, 1023.0f) << 20) | (Quantize(a, 3.0f) << 30));
      return true;
    case ConvOp::kWrite16x3Le:
      Store16(dst, 3, false, r, g, b, a);
      return true;
    case ConvOp::kWrite16x4Le:
      Store16(dst, 4, false, r, g, b, a);
      return true;
    case ConvOp::kWrite16x3Be:
      Store16(dst, 3, true, r, g, b, a);
      return true;
    case ConvOp::kWrite16x4Be:
      Store16(dst, 4, true, r, g, b, a);
      return true;
    case ConvOp::kWriteHalf3:
      StoreHalf(dst, 3, r, g, b, a);
      return true;
    case ConvOp::kWriteHalf4:
      StoreHalf(dst, 4, r, g, b, a);
      return true;
    case ConvOp::kWriteFloat3:
      StoreFloats(dst, 3, r, g, b, a);
      return true;
    case ConvOp::kWriteFloat4:
      StoreFloats(dst, 4, r, g, b, a);
      return true;
    case ConvOp::kCurveTables:
      // When the tables decline, the channels are unchanged and `args` has already moved past the
      // tables, so the operations that follow do the same work step by step.
      return WriteFromTables(*static_cast<const OutputTables*>(*args++), r, g, b, a, dst);
    default:
      return false;
  }
}

// Runs one block of kLanes pixels through the program. `args` is a local copy that moves forward
// as steps take their arguments, so each block starts from the first one again. The loop ends only
// when a write succeeds, so a program has to end with a plain write.
static void Execute(const ConvOp* ops,
                    const void* const* args,
                    const Prelude* prelude,
                    const uint8_t* src_base,
                    uint8_t* dst_base,
                    size_t index,
                    size_t src_bpp,
                    size_t dst_bpp,
                    const DecodedGrids* grids = nullptr) {
  const uint8_t* src = src_base + index * src_bpp;
  uint8_t* dst = dst_base + index * dst_bpp;
  // Alpha starts at 1, which makes pixels of formats without alpha opaque.
  F r = F{}, g = F{}, b = F{}, a = Splat(1.0f);
  // The tables stand in for the read and the curves after it, so `ops` and `args` must already
  // point past those.
  if (prelude) {
    prelude->Read(src, &r, &g, &b, &a);
  }
  for (;; ++ops) {
    const ConvOp op = *ops;
    // Operations beyond the last write kind have no step here and are skipped without taking an
    // argument.
    if (op > ConvOp::kCurveTables) {
      continue;
    }
    // The kinds are told apart by position in ConvOp alone: reads, colour arithmetic, curves and
    // grids, then writes. An operation added in the wrong range would reach a step function that
    // ignores it.
    if (op < ConvOp::kSwapRedBlue) {
      ReadStep(op, args, src, r, g, b, a);
    } else if (op < ConvOp::kSrgbLikeR) {
      ColorStep(op, args, r, g, b, a);
    } else if (op < ConvOp::kWriteA8) {
      CurveStep(op, args, grids, r, g, b, a);
    } else if (WriteStep(op, args, r, g, b, a, dst)) {
      return;
    }
  }
}

static void Run(const ConvOp* ops, const void* const* args, const void* src, void* dst,
                int count, int src_bpp, int dst_bpp) {
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* d = static_cast<uint8_t*>(dst);
  // A zero or negative count becomes an empty run, and nothing is read or written.
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  const size_t sb = static_cast<size_t>(src_bpp), db = static_cast<size_t>(dst_bpp);

  Prelude prelude_storage;
  const Prelude* prelude = nullptr;
  if (n >= Prelude::kMinPixels && (ops[0] == ConvOp::kRead8888 || ops[0] == ConvOp::kRead888)) {
    int arg_count;
    const int covered = Prelude::Covers(ops, &arg_count);
    if (covered > 0) {
      prelude_storage.Build(ops, args, covered);
      prelude = &prelude_storage;
      // Skips the read as well as the covered steps, whereas `args` moves only by the number of
      // curves.
      ops += 1 + covered;
      args += arg_count;
    }
  }

  // Runs longer than the grid read decoded entries.
  DecodedGrids grids;
  // Comes after the prelude has advanced `ops` and `args`, so that the walk pairs each remaining
  // step with its own argument.
  if (n >= Prelude::kMinPixels) {
    grids.Build(ops, args, n);
  }
  const DecodedGrids* decoded = grids.count ? &grids : nullptr;

  size_t index = 0;
  if (prelude && ops[0] == ConvOp::kMatrix3 && ops[1] == ConvOp::kCurveTables) {
    // Tables on both sides of a matrix (matrix-and-curve profiles from
    // 8 bits to 8 bits): one loop of its own. Blocks the output tables do
    // not serve run the program as written.
    const Mat3& m = *static_cast<const Mat3*>(args[0]);
    const OutputTables& tables = *static_cast<const OutputTables*>(args[1]);
    // `index` never exceeds n, so the unsigned difference cannot wrap.
    for (; n - index >= static_cast<size_t>(kLanes); index += kLanes) {
      F r, g, b, a = Splat(1.0f);
      prelude->Read(s + index * sb, &r, &g, &b, &a);
      const F nr = (m.vals[0][0] * r + m.vals[0][1] * g) + m.vals[0][2] * b;
      const F ng = (m.vals[1][0] * r + m.vals[1][1] * g) + m.vals[1][2] * b;
      const F nb = (m.vals[2][0] * r + m.vals[2][1] * g) + m.vals[2][2] * b;
      if (!WriteFromTables(tables, nr, ng, nb, a, d + index * db)) {
        // Nothing of the block has been written yet, so it can be converted again from its source
        // pixels.
        Execute(ops, args, prelude, s, d, index, sb, db, decoded);
      }
    }
  }
  // After the matrix loop fewer than kLanes pixels remain, so this loop then does nothing.
  for (; n - index >= static_cast<size_t>(kLanes); index += kLanes) {
    Execute(ops, args, prelude, s, d, index, sb, db, decoded);
  }
  const size_t k = n - index;
  if (k > 0) {
    // Sixteen bytes, four floats, is the largest pixel, so the buffer holds a full block of any
    // format.
    alignas(64) uint8_t buffer[16 * kLanes];
    const size_t in_bytes = k * sb;
    __builtin_memcpy(buffer, s + index * sb, in_bytes);
    // The rest of the block becomes zero pixels. They are converted along with the others, but
    // only the first k results are copied out: 11 pixels in 8 lanes leave a tail of 3.
    __builtin_memset(buffer + in_bytes, 0, sizeof(buffer) - in_bytes);
    // One buffer can serve as source and destination, because a block is read completely into
    // vectors before it is written.
    Execute(ops, args, prelude, buffer, buffer, 0, sb, db, decoded);
    __builtin_memcpy(d + index * db, buffer, k * db);
  }
}
