// Blur, drop shadow, magnifier and alpha threshold image filters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/numerics/safe_conversions.h"
#include "base/process/memory.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image_filter.h"
#include "kelvar/core/kv_image_filter_internal.h"

namespace {

// Device sigmas above this are treated as this (768 pixels of reach), which
// bounds the length of the lines one blur pass runs over.
constexpr float kMaxDeviceSigma = 256.0f;

KvIRect Outset(const KvIRect& r, int32_t dx, int32_t dy) {
  KvIRect out = r;
  if (r.isEmpty()) return out;
  auto sat = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  out.fLeft = sat(static_cast<int64_t>(r.fLeft) - dx);
  out.fTop = sat(static_cast<int64_t>(r.fTop) - dy);
  out.fRight = sat(static_cast<int64_t>(r.fRight) + dx);
  out.fBottom = sat(static_cast<int64_t>(r.fBottom) + dy);
  return out;
}

KvIRect Join(const KvIRect& a, const KvIRect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return KvIRect::MakeLTRB(std::min(a.fLeft, b.fLeft), std::min(a.fTop, b.fTop),
                           std::max(a.fRight, b.fRight), std::max(a.fBottom, b.fBottom));
}

// Sigmas mapped to device space by the lengths of the mapped unit vectors.
void DeviceSigma(float sx, float sy, const KvMatrix& ctm, float* dsx, float* dsy) {
  auto clampSigma = [](double v) {
    if (!std::isfinite(v) || v < 0) return 0.0f;
    return static_cast<float>(std::min<double>(v, kMaxDeviceSigma));
  };
  *dsx = clampSigma(sx * std::hypot(ctm.getScaleX(), ctm.getSkewY()));
  *dsy = clampSigma(sy * std::hypot(ctm.getSkewX(), ctm.getScaleY()));
}

int32_t Reach(float device_sigma) { return base::ClampCeil<int32_t>(3.0f * device_sigma); }

// Fills the `pad` samples on each side of line[pad, pad + n) as `mode`
// (any but decal) tiles them. Each is copied from a sample nearer the
// middle, already in place, so no index is reduced modulo the period.
void FillTiledPadding(uint32_t* line, int64_t pad, int64_t n, KvTileMode mode) {
  if (pad <= 0 || n <= 0) return;
  uint32_t* const first = line + pad;
  uint32_t* const end = first + n;
  switch (mode) {
    case KvTileMode::kClamp:
      std::fill(line, first, first[0]);
      std::fill(end, end + pad, end[-1]);
      return;
    case KvTileMode::kRepeat:
      for (int64_t k = 1; k <= pad; ++k) first[-k] = first[n - k];
      for (int64_t k = 0; k < pad; ++k) end[k] = end[k - n];
      return;
    case KvTileMode::kMirror:
      for (int64_t k = 1; k <= pad; ++k) first[-k] = k <= n ? first[k - 1] : first[2 * n - k];
      for (int64_t k = 1; k <= pad; ++k) end[k - 1] = k <= n ? end[-k] : end[k - 1 - 2 * n];
      return;
    case KvTileMode::kDecal:
      return;
  }
}

// Rounded quotient (sum + divisor / 2) / divisor of window sums, by a
// multiply and shift: for divisors below 4096 and sums of at most 255 per
// sample, the 32-bit reciprocal rounded up gives exact quotients.
class RoundedDivider {
 public:
  explicit RoundedDivider(uint32_t divisor)
      : fDivisor(divisor), fHalf(divisor / 2),
        fReciprocal(divisor < 4096 ? (uint64_t{1} << 32) / divisor + 1 : 0) {}
  uint32_t operator()(uint32_t sum) const {
    const uint32_t x = sum + fHalf;
    return fReciprocal ? static_cast<uint32_t>((x * fReciprocal) >> 32) : x / fDivisor;
  }

 private:
  uint32_t fDivisor, fHalf;
  uint64_t fReciprocal;
};

}  // namespace

KvBlurBoxes KvBlurBoxes::ForSigma(float sigma) {
  KvBlurBoxes boxes;
  if (!(sigma > 0)) return boxes;
  const double d = std::floor(std::min(sigma, kMaxDeviceSigma) * 3.0 * std::sqrt(2.0 * 3.14159265358979323846) / 4.0 + 0.5);
  const int size = static_cast<int>(d);
  if (size <= 1) return boxes;
  boxes.count = 3;
  if (size % 2 == 1) {
    for (int i = 0; i < 3; ++i) boxes.box[i] = {size, -(size / 2)};
  } else {
    boxes.box[0] = {size, -(size / 2)};
    boxes.box[1] = {size, -(size / 2) + 1};
    boxes.box[2] = {size + 1, -(size / 2)};
  }
  return boxes;
}

void KvBlurBoxes::apply(std::vector<uint32_t>& line) const {
  std::vector<uint32_t> scratch;
  apply(line, scratch);
}

void KvBlurBoxes::apply(std::vector<uint32_t>& line, std::vector<uint32_t>& scratch) const {
  const int64_t n = static_cast<int64_t>(line.size());
  apply(line, scratch, 0, n, 0, n);
}

namespace {

struct Span {
  int64_t begin, end;
  Span Intersect(Span o) const { return {std::max(begin, o.begin), std::min(end, o.end)}; }
  bool empty() const { return begin >= end; }
};

// One box pass: out[i] for i in `span`, the rounded window means of the
// samples of `in` inside `nonzero` (the others count as 0). The positions
// where the samples leaving and entering the window lie inside or outside
// `nonzero` split the span into runs, each a plain loop over pointers (no
// index arithmetic per sample): runs of padding keep their mean and are
// filled. The channel loops are unrolled so that the sums stay in
// registers (rolled, they went through memory and took most of the time).
// It starts on a cache line, as does apply() below where it is inlined:
// where its loops fell in 64-byte code lines moved their time by up to a
// tenth whenever code linked before them grew.
__attribute__((aligned(64))) void BoxPass(const uint32_t* in,
                                          Span nonzero,
                                          uint32_t* out,
                                          Span span,
                                          int64_t first,
                                          int64_t size) {
  uint32_t sum[4] = {0, 0, 0, 0};
  const Span window = Span{span.begin + first, span.begin + first + size}.Intersect(nonzero);
  for (const uint32_t *p = in + window.begin, *end = in + window.end; p < end; ++p) {
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) sum[c] += (*p >> (8 * c)) & 0xFF;
  }
  const RoundedDivider divide(static_cast<uint32_t>(size));
  auto mean = [&sum, &divide]() __attribute__((always_inline)) {
    uint32_t m = 0;
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) m |= divide(sum[c]) << (8 * c);
    return m;
  };
  uint32_t m = mean();
  // Output i drops sample i + first and takes in sample i + first + size.
  const Span leaving{nonzero.begin - first, nonzero.end - first};
  const Span entering{nonzero.begin - first - size, nonzero.end - first - size};
  int64_t i = span.begin;
  while (i < span.end) {
    const bool leaves = i >= leaving.begin && i < leaving.end;
    const bool enters = i >= entering.begin && i < entering.end;
    int64_t stop = span.end;
    for (int64_t edge : {leaving.begin, leaving.end, entering.begin, entering.end}) {
      if (edge > i && edge < stop) stop = edge;
    }
    uint32_t* o = out + i;
    uint32_t* const o_end = out + stop;
    // Only dereferenced where the run reads the sample.
    const uint32_t* gone = leaves ? in + (i + first) : nullptr;
    const uint32_t* come = enters ? in + (i + first + size) : nullptr;
    i = stop;
    if (!leaves && !enters) {
      std::fill(o, o_end, m);
    } else if (leaves && enters) {
      for (; o < o_end; ++o, ++gone, ++come) {
        *o = m;
        const uint32_t g = *gone, c = *come;
        // A window that drops the sample it takes in keeps its mean.
        if (g == c) continue;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) sum[k] += ((c >> (8 * k)) & 0xFF) - ((g >> (8 * k)) & 0xFF);
        m = mean();
      }
    } else if (leaves) {
      for (; o < o_end; ++o, ++gone) {
        *o = m;
        const uint32_t g = *gone;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) sum[k] -= (g >> (8 * k)) & 0xFF;
        m = mean();
      }
    } else {
      for (; o < o_end; ++o, ++come) {
        *o = m;
        const uint32_t c = *come;
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) sum[k] += (c >> (8 * k)) & 0xFF;
        m = mean();
      }
    }
  }
}

}  // namespace

// On a cache line for the box passes inlined here (see BoxPass).
__attribute__((aligned(64))) void KvBlurBoxes::apply(std::vector<uint32_t>& line,
                                                     std::vector<uint32_t>& scratch,
                                                     int64_t begin,
                                                     int64_t end,
                                                     int64_t nonzero_begin,
                                                     int64_t nonzero_end) const {
  const Span all{0, static_cast<int64_t>(line.size())};
  if (Span{begin, end}.Intersect(all).empty()) return;
  if (count == 0) {
    // The samples themselves, 0 outside the window.
    const Span out = Span{begin, end}.Intersect(all);
    const Span kept = Span{nonzero_begin, nonzero_end}.Intersect(out);
    const int64_t kept_begin = kept.empty() ? out.end : kept.begin;
    const int64_t kept_end = kept.empty() ? out.end : kept.end;
    std::fill(line.begin() + out.begin, line.begin() + kept_begin, 0u);
    std::fill(line.begin() + kept_end, line.begin() + out.end, 0u);
    return;
  }
  // The outputs each pass must give for the last one's [begin, end).
  Span needed[3];
  needed[count - 1] = Span{begin, end}.Intersect(all);
  for (int k = count - 1; k > 0; --k) {
    needed[k - 1] = Span{needed[k].begin + box[k].first,
                         needed[k].end + box[k].first + box[k].size - 1}
                        .Intersect(all);
  }
  scratch.resize(line.size());
  Span nonzero = Span{nonzero_begin, nonzero_end}.Intersect(all);
  for (int k = 0; k < count; ++k) {
    const int64_t size = box[k].size, first = box[k].first;
    // Outputs whose window misses the nonzero samples are 0.
    Span span = Span{nonzero.begin - (first + size - 1), nonzero.end - first}.Intersect(needed[k]);
    if (span.empty()) span = {needed[k].begin, needed[k].begin};
    if (needed[k].empty()) span = {0, 0};
    BoxPass(line.data(), nonzero, scratch.data(), span, first, size);
    nonzero = span;
    line.swap(scratch);
  }
  // The last pass wrote only its span, which lies in [begin, end).
  std::fill(line.begin() + needed[count - 1].begin, line.begin() + nonzero.begin, 0u);
  std::fill(line.begin() + nonzero.end, line.begin() + needed[count - 1].end, 0u);
}

namespace {

// Pixels a blur keeps between runs: its intermediate and line buffers, per
// thread. Large blocks are mapped afresh by the allocator, so a blur that
// allocated its intermediate each time faulted in new pages every run. An
// intermediate past 8 MiB and lines past 256 KiB are given back after the
// run.
constexpr size_t kKeptScratchPixels = size_t{1} << 21;
constexpr size_t kKeptLinePixels = size_t{1} << 16;

// An uninitialized buffer that grows to the largest request.
class ScratchPixels {
 public:
  ScratchPixels() = default;
  ScratchPixels(const ScratchPixels&) = delete;
  ScratchPixels& operator=(const ScratchPixels&) = delete;
  ~ScratchPixels() { std::free(fPixels); }

  // Null when the allocator refuses.
  uint32_t* get(size_t count) {
    if (count > fCapacity) {
      release();
      void* memory = nullptr;
      if (!base::UncheckedMalloc(count * sizeof(uint32_t), &memory)) return nullptr;
      fPixels = static_cast<uint32_t*>(memory);
      fCapacity = count;
    }
    return fPixels;
  }
  void trim() {
    if (fCapacity > kKeptScratchPixels) release();
  }

 private:
  void release() {
    std::free(fPixels);
    fPixels = nullptr;
    fCapacity = 0;
  }

  uint32_t* fPixels = nullptr;
  size_t fCapacity = 0;
};

constexpr int kColumnGroup = 16;

struct BlurScratch {
  ScratchPixels mid;
  std::vector<uint32_t> line, scratch, last_samples, last_output;
  std::vector<uint32_t> columns[kColumnGroup];

  void trim() {
    mid.trim();
    auto trim_line = [](std::vector<uint32_t>& v) {
      if (v.capacity() > kKeptLinePixels) std::vector<uint32_t>().swap(v);
    };
    for (std::vector<uint32_t>* v : {&line, &scratch, &last_samples, &last_output}) trim_line(*v);
    for (std::vector<uint32_t>& column : columns) trim_line(column);
  }
};

BlurScratch& ThreadBlurScratch() {
  thread_local BlurScratch scratch;
  return scratch;
}

// Blurs src (at origin) in device space, computing only the output inside
// clip. Decal tiling grows the output by the reach on each side; the other
// modes keep the source bounds and sample the tiled source.
bool BlurBitmap(const KvBitmap& src, KvIPoint origin, float dsx, float dsy, KvTileMode mode,
                const KvIRect& clip, KvBitmap* dst, KvIPoint* dst_origin) {
  const KvBlurBoxes bx = KvBlurBoxes::ForSigma(dsx), by = KvBlurBoxes::ForSigma(dsy);
  const int32_t rx = bx.count ? Reach(dsx) : 0, ry = by.count ? Reach(dsy) : 0;
  const int w = src.width(), h = src.height();
  const bool decal = mode == KvTileMode::kDecal;
  KvIRect area = src.bounds().makeOffset(origin.fX, origin.fY);
  if (decal) area = Outset(area, rx, ry);
  if (!area.intersect(clip)) return false;
  const int out_w = area.width(), out_h = area.height();
  // Lines are padded by the reach: output (x, y) is at index
  // x - origin.fX + rx of its row and y - origin.fY + ry of its column.
  const int64_t col0 = int64_t{area.fLeft} - origin.fX + rx;
  const int64_t row0 = int64_t{area.fTop} - origin.fY + ry;
  // Source rows the vertical pass reads: with decal only those within the
  // reach of the output rows, with the other modes any row.
  const int y0 = decal ? static_cast<int>(std::clamp<int64_t>(row0 - 2 * int64_t{ry}, 0, h)) : 0;
  const int y1 = decal ? static_cast<int>(std::clamp<int64_t>(row0 + out_h, 0, h)) : h;
  BlurScratch& kept = ThreadBlurScratch();
  // Every row of the intermediate is written before it is read.
  uint32_t* mid0 = nullptr;
  if (y1 > y0) {
    if (!KvNoteFilterAllocation(out_w, y1 - y0)) return false;
    mid0 = kept.mid.get(static_cast<size_t>(out_w) * static_cast<size_t>(y1 - y0));
    if (!mid0) return false;
  }
  KvBitmap out;
  if (!KvAllocFilterPixels(out_w, out_h, &out)) {
    kept.trim();
    return false;
  }

  // Horizontal pass over the source rows, keeping the output columns. The
  // line buffers serve every row and column (and every run: what a line
  // holds outside the samples a pass reads is never read); with decal
  // tiling the passes read only the samples the source gives, so the
  // padding is never filled.
  std::vector<uint32_t>& line = kept.line;
  std::vector<uint32_t>& scratch = kept.scratch;
  const size_t mid_stride = static_cast<size_t>(out_w), out_stride = out.rowBytes() / 4;
  uint32_t* const out0 = out.getAddr32(0, 0);
  const uint32_t* const src0 = src.getAddr32(0, 0);
  const size_t src_stride = src.rowBytes() / 4;
  const int64_t row_length = int64_t{w} + 2 * rx, column_length = int64_t{h} + 2 * ry;
  // A line's output depends on its samples alone (the padding, where
  // filled, comes from them): a row or column equal to the one before it,
  // as flat content gives many, takes that one's output.
  line.resize(row_length);
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = src0 + static_cast<size_t>(y) * src_stride;
    uint32_t* const mid_row = mid0 + static_cast<size_t>(y - y0) * mid_stride;
    if (y > y0 && std::equal(row, row + w, row - src_stride)) {
      std::copy_n(mid_row - mid_stride, out_w, mid_row);
      continue;
    }
    std::copy_n(row, w, line.begin() + rx);
    if (!decal) FillTiledPadding(line.data(), rx, w, mode);
    bx.apply(line, scratch, col0, col0 + out_w, decal ? rx : 0,
             decal ? int64_t{rx} + w : row_length);
    std::copy_n(line.begin() + col0, out_w, mid_row);
  }
  // Vertical pass over the output columns, a group of them at a time so
  // that the intermediate and output rows a group reads and writes stay in
  // cache.
  constexpr int kGroup = kColumnGroup;
  auto& columns = kept.columns;
  for (std::vector<uint32_t>& column : columns) column.resize(column_length);
  // The samples and output of the previous group's last column.
  std::vector<uint32_t>& last_samples = kept.last_samples;
  std::vector<uint32_t>& last_output = kept.last_output;
  const int64_t samples_begin = int64_t{ry} + y0, sample_count = y1 - y0;
  for (int x0 = 0; x0 < out_w; x0 += kGroup) {
    const int group = std::min(kGroup, out_w - x0);
    // Column by column, by unsigned index.
    for (int g = 0; g < group; ++g) {
      const uint32_t* in = mid0 + x0 + g;
      uint32_t* column = columns[g].data() + samples_begin;
      for (size_t y = 0, n = static_cast<size_t>(sample_count); y < n; ++y)
        column[y] = in[y * mid_stride];
    }
    bool repeats[kGroup];
    for (int g = 0; g < group; ++g) {
      const uint32_t* samples = columns[g].data() + samples_begin;
      const uint32_t* before = g ? columns[g - 1].data() + samples_begin : last_samples.data();
      repeats[g] = (g || x0) && std::equal(samples, samples + sample_count, before);
    }
    if (group == kGroup && x0 + kGroup < out_w) {
      last_samples.assign(columns[kGroup - 1].begin() + samples_begin,
                          columns[kGroup - 1].begin() + samples_begin + sample_count);
    }
    for (int g = 0; g < group; ++g) {
      std::vector<uint32_t>& column = columns[g];
      if (repeats[g]) {
        const uint32_t* output = g ? columns[g - 1].data() + row0 : last_output.data();
        std::copy_n(output, out_h, column.begin() + row0);
        continue;
      }
      if (!decal) FillTiledPadding(column.data(), ry, h, mode);
      by.apply(column, scratch, row0, row0 + out_h, decal ? samples_begin : 0,
               decal ? int64_t{ry} + y1 : column_length);
    }
    if (group == kGroup && x0 + kGroup < out_w) {
      last_output.assign(columns[kGroup - 1].begin() + row0,
                         columns[kGroup - 1].begin() + row0 + out_h);
    }
    // Row by row, a run of the group's pixels at a time.
    const uint32_t* outputs[kGroup];
    for (int g = 0; g < group; ++g) outputs[g] = columns[g].data() + row0;
    for (size_t y = 0, n = static_cast<size_t>(out_h); y < n; ++y) {
      uint32_t* out_row = out0 + y * out_stride + x0;
      for (int g = 0; g < group; ++g) out_row[g] = outputs[g][y];
    }
  }
  kept.trim();
  *dst = std::move(out);
  *dst_origin = area.topLeft();
  return true;
}

class BlurFilter final : public KvImageFilter {
 public:
  BlurFilter(float sx, float sy, KvTileMode mode, kv_sp<KvImageFilter> input, const KvRect* crop)
      : KvImageFilter(std::move(input), crop), fSigmaX(sx), fSigmaY(sy), fMode(mode) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    float dsx, dsy;
    DeviceSigma(fSigmaX, fSigmaY, ctm, &dsx, &dsy);
    return BlurBitmap(src, origin, dsx, dsy, fMode, clip, dst, dst_origin);
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    // Every mode reads within the reach; only decal output grows.
    if (direction == kForward_MapDirection && fMode != KvTileMode::kDecal) return src;
    float dsx, dsy;
    DeviceSigma(fSigmaX, fSigmaY, ctm, &dsx, &dsy);
    return Outset(src, Reach(dsx), Reach(dsy));
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override {
    if (fMode != KvTileMode::kDecal) return bounds;
    KvRect r = bounds;
    r.outset(3 * fSigmaX, 3 * fSigmaY);
    return r;
  }

  const float fSigmaX, fSigmaY;
  const KvTileMode fMode;
};

class DropShadowFilter final : public KvImageFilter {
 public:
  DropShadowFilter(float dx, float dy, float sx, float sy, const KvColor4f& color, bool only,
                   kv_sp<KvImageFilter> input, const KvRect* crop)
      : KvImageFilter(std::move(input), crop), fDx(dx), fDy(dy), fSigmaX(sx), fSigmaY(sy),
        fColor(color), fShadowOnly(only) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    float dsx, dsy;
    DeviceSigma(fSigmaX, fSigmaY, ctm, &dsx, &dsy);
    const KvIPoint d = KvFilterDeviceOffset(fDx, fDy, ctm);
    // Only the part of the shadow that the offset moves into clip.
    KvBitmap shadow;
    KvIPoint shadow_origin;
    KvIRect shadow_rect;
    if (BlurBitmap(src, origin, dsx, dsy, KvTileMode::kDecal, clip.makeOffset(-d.fX, -d.fY), &shadow,
                   &shadow_origin)) {
      shadow_rect = shadow.bounds().makeOffset(shadow_origin.fX, shadow_origin.fY).makeOffset(d.fX, d.fY);
    }
    // Tint: the shadow colour (premultiplied) scaled by the blurred alpha.
    auto unit = [](float v) { return std::isfinite(v) ? KvClamp01(v) : 0.0f; };
    const float ca = unit(fColor.fA);
    const unsigned pa = KvUnitToByte(ca);
    const unsigned pr = KvUnitToByte(unit(fColor.fR) * ca);
    const unsigned pg = KvUnitToByte(unit(fColor.fG) * ca);
    const unsigned pb = KvUnitToByte(unit(fColor.fB) * ca);
    // Empty shadow pixels (most of a flat layer's) stay empty.
    auto tint = [&](const uint32_t* in, uint32_t* out_row, int n) {
      for (int x = 0; x < n; ++x) {
        const unsigned a = KvColorGetA(in[x]);
        out_row[x] = a == 0 ? 0
                            : KvColorSetARGB(KvMulDiv255Round(pa, a), KvMulDiv255Round(pr, a),
                                             KvMulDiv255Round(pg, a), KvMulDiv255Round(pb, a));
      }
    };
    const KvIRect src_rect = src.bounds().makeOffset(origin.fX, origin.fY);
    KvIRect src_part = src_rect;
    if (fShadowOnly || !src_part.intersect(clip)) src_part.setEmpty();
    const KvIRect all = Join(shadow_rect, src_part);
    if (all.isEmpty()) return false;
    KvBitmap out;
    if (all == shadow_rect) {
      // The source lies inside the shadow: tinted in place.
      for (int y = 0; y < shadow.height(); ++y) {
        uint32_t* row = shadow.getAddr32(0, y);
        tint(row, row, shadow.width());
      }
      out = std::move(shadow);
    } else {
      if (!KvAllocFilterPixels(all.width64(), all.height64(), &out)) return false;
      for (int y = 0; y < shadow.height(); ++y) {
        tint(shadow.getAddr32(0, y),
             out.getAddr32(shadow_rect.fLeft - all.fLeft, shadow_rect.fTop - all.fTop + y),
             shadow.width());
      }
    }
    // The source over the shadow.
    for (int y = src_part.fTop; y < src_part.fBottom; ++y) {
      uint32_t* d_row = out.getAddr32(src_part.fLeft - all.fLeft, y - all.fTop);
      const uint32_t* s_row = src.getAddr32(src_part.fLeft - origin.fX, y - origin.fY);
      for (int x = 0; x < src_part.width(); ++x) {
        // Opaque pixels replace the shadow, empty ones leave it.
        const uint32_t s = s_row[x];
        if (KvColorGetA(s) == 0xFF)
          d_row[x] = s;
        else if (s != 0)
          d_row[x] = KvPremulSrcOver(s, d_row[x]);
      }
    }
    *dst = std::move(out);
    *dst_origin = all.topLeft();
    return true;
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    float dsx, dsy;
    DeviceSigma(fSigmaX, fSigmaY, ctm, &dsx, &dsy);
    KvIPoint d = KvFilterDeviceOffset(fDx, fDy, ctm);
    if (direction == kReverse_MapDirection) d = {-d.fX, -d.fY};
    KvIRect shadow = Outset(src, Reach(dsx), Reach(dsy)).makeOffset(d.fX, d.fY);
    return fShadowOnly ? shadow : Join(shadow, src);
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override {
    KvRect shadow = bounds.makeOffset(fDx, fDy);
    shadow.outset(3 * fSigmaX, 3 * fSigmaY);
    if (fShadowOnly) return shadow;
    shadow.join(bounds);
    return shadow;
  }

  const float fDx, fDy, fSigmaX, fSigmaY;
  const KvColor4f fColor;
  const bool fShadowOnly;
};

class MagnifierFilter final : public KvImageFilter {
 public:
  MagnifierFilter(const KvRect& lens, float zoom, float inset, kv_sp<KvImageFilter> input,
                  const KvRect* crop)
      : KvImageFilter(std::move(input), crop), fLens(lens), fZoom(zoom), fInset(inset) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    KvIRect area = src.bounds().makeOffset(origin.fX, origin.fY);
    KvBitmap out;
    if (!area.intersect(clip) || !KvFilterCopyArea(src, origin, area, &out)) return false;
    const KvRect lens = ctm.mapRect(fLens);
    const float inset = fInset * std::hypot(ctm.getScaleX(), ctm.getSkewY());
    const float cx = (lens.fLeft + lens.fRight) / 2, cy = (lens.fTop + lens.fBottom) / 2;
    const uint32_t* const src0 = src.getAddr32(0, 0);
    const size_t src_stride = src.rowBytes() / 4;
    for (int y = 0; y < out.height(); ++y) {
      uint32_t* const out_row = out.getAddr32(0, y);
      for (int x = 0; x < out.width(); ++x) {
        const float px = area.fLeft + x + 0.5f, py = area.fTop + y + 0.5f;
        if (!lens.contains(px, py)) continue;
        float weight = 1;
        if (inset > 0) {
          float edge = std::min(std::min(px - lens.fLeft, lens.fRight - px),
                                std::min(py - lens.fTop, lens.fBottom - py));
          weight = std::min(edge / inset, 1.0f);
        }
        const float zx = cx + (px - cx) / fZoom, zy = cy + (py - cy) / fZoom;
        const float sx = px + weight * (zx - px), sy = py + weight * (zy - py);
        // A far lens centre puts the sample far outside any pixel.
        const int64_t ix = int64_t{base::ClampFloor<int32_t>(sx)} - origin.fX;
        const int64_t iy = int64_t{base::ClampFloor<int32_t>(sy)} - origin.fY;
        const bool inside = ix >= 0 && ix < src.width() && iy >= 0 && iy < src.height();
        out_row[x] =
            inside ? src0[static_cast<size_t>(iy) * src_stride + static_cast<size_t>(ix)] : 0;
      }
    }
    *dst = std::move(out);
    *dst_origin = area.topLeft();
    return true;
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    if (direction == kForward_MapDirection) return src;
    // Output inside the lens reads from between its pixel and the lens
    // centre: anywhere in the lens.
    const KvIRect lens = ctm.mapRect(fLens).roundOut();
    return KvIRect::Intersects(src, lens) ? Join(src, lens) : src;
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override { return bounds; }

  const KvRect fLens;
  const float fZoom, fInset;
};

class AlphaThresholdFilter final : public KvImageFilter {
 public:
  AlphaThresholdFilter(std::vector<KvIRect> region, float inner_min, float outer_max,
                       kv_sp<KvImageFilter> input, const KvRect* crop)
      : KvImageFilter(std::move(input), crop), fRegion(std::move(region)),
        fInnerMin(KvUnitToByte(inner_min)),
        fOuterMax(KvUnitToByte(outer_max)) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    KvIRect area = src.bounds().makeOffset(origin.fX, origin.fY);
    KvBitmap out;
    if (!area.intersect(clip) || !KvFilterCopyArea(src, origin, area, &out)) return false;
    std::vector<KvRect> region;
    for (const KvIRect& r : fRegion) region.push_back(ctm.mapRect(KvRect::Make(r)));
    for (int y = 0; y < out.height(); ++y) {
      uint32_t* row = out.getAddr32(0, y);
      for (int x = 0; x < out.width(); ++x) {
        const unsigned a = KvColorGetA(row[x]);
        if (a == 0) continue;
        const float px = area.fLeft + x + 0.5f, py = area.fTop + y + 0.5f;
        const bool inside = std::any_of(region.begin(), region.end(),
                                        [&](const KvRect& r) { return r.contains(px, py); });
        unsigned target = a;
        if (inside && a < fInnerMin) target = fInnerMin;
        if (!inside && a > fOuterMax) target = fOuterMax;
        if (target == a) continue;
        auto scale = [&](unsigned c) {
          return std::min<unsigned>(target, (c * target + a / 2) / a);
        };
        row[x] = KvColorSetARGB(target, scale(KvColorGetR(row[x])), scale(KvColorGetG(row[x])),
                                scale(KvColorGetB(row[x])));
      }
    }
    *dst = std::move(out);
    *dst_origin = area.topLeft();
    return true;
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix&, MapDirection) const override {
    return src;
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override { return bounds; }

  const std::vector<KvIRect> fRegion;
  const unsigned fInnerMin, fOuterMax;
};

bool ValidSigma(float s) { return std::isfinite(s) && s >= 0; }

}  // namespace

uint32_t KvPremulSrcOver(uint32_t src, uint32_t dst) {
  const unsigned inv = 255 - KvColorGetA(src);
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    unsigned s = (src >> (8 * c)) & 0xFF, d = (dst >> (8 * c)) & 0xFF;
    out |= std::min(255u, s + KvMulDiv255Round(d, inv)) << (8 * c);
  }
  return out;
}

namespace KvImageFilters {

kv_sp<KvImageFilter> Blur(float sigma_x, float sigma_y, KvTileMode tile_mode,
                          kv_sp<KvImageFilter> input, const KvRect* crop_rect) {
  if (!ValidSigma(sigma_x) || !ValidSigma(sigma_y)) return nullptr;
  if (static_cast<int>(tile_mode) < 0 || tile_mode > KvTileMode::kLastTileMode) return nullptr;
  return kv_make_sp<BlurFilter>(sigma_x, sigma_y, tile_mode, std::move(input), crop_rect);
}

kv_sp<KvImageFilter> DropShadow(float dx, float dy, float sigma_x, float sigma_y,
                                const KvColor4f& color, kv_sp<KvImageFilter> input,
                                const KvRect* crop_rect) {
  if (!std::isfinite(dx) || !std::isfinite(dy) || !ValidSigma(sigma_x) || !ValidSigma(sigma_y)) {
    return nullptr;
  }
  return kv_make_sp<DropShadowFilter>(dx, dy, sigma_x, sigma_y, color, false, std::move(input),
                                      crop_rect);
}

kv_sp<KvImageFilter> DropShadowOnly(float dx, float dy, float sigma_x, float sigma_y,
                                    const KvColor4f& color, kv_sp<KvImageFilter> input,
                                    const KvRect* crop_rect) {
  if (!std::isfinite(dx) || !std::isfinite(dy) || !ValidSigma(sigma_x) || !ValidSigma(sigma_y)) {
    return nullptr;
  }
  return kv_make_sp<DropShadowFilter>(dx, dy, sigma_x, sigma_y, color, true, std::move(input),
                                      crop_rect);
}

kv_sp<KvImageFilter> Magnifier(const KvRect& lens_bounds, float zoom_amount, float inset,
                               kv_sp<KvImageFilter> input, const KvRect* crop_rect) {
  if (!lens_bounds.isFinite() || lens_bounds.isEmpty() || !std::isfinite(zoom_amount) ||
      zoom_amount < 1 || !std::isfinite(inset) || inset < 0) {
    return nullptr;
  }
  return kv_make_sp<MagnifierFilter>(lens_bounds, zoom_amount, inset, std::move(input), crop_rect);
}

kv_sp<KvImageFilter> AlphaThreshold(std::vector<KvIRect> region, float inner_min, float outer_max,
                                    kv_sp<KvImageFilter> input, const KvRect* crop_rect) {
  if (!std::isfinite(inner_min) || !std::isfinite(outer_max)) return nullptr;
  return kv_make_sp<AlphaThresholdFilter>(std::move(region), inner_min, outer_max,
                                          std::move(input), crop_rect);
}

}  // namespace KvImageFilters
