/*
 * Draws paths, images, clips and layers into a caller's pixmap through cairo. Make points cairo at
 * the target's own memory when its format allows, or else at an N32 shadow that flush converts
 * back. drawPath and drawImageRect build a source pattern and pass it to composite, which draws
 * with cairo, takes compositeRects for rectangles, or falls to compositeSlow and its coverage
 * mask. fillSolidRect is a pixman shortcut that bypasses cairo's clip and layers. saveLayer
 * redirects drawing into a cairo group that restore pops, filters and composites, so saves and
 * restores must nest.
 */
#include "kelvar/core/kv_raster_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_convert_pixels.h"

namespace {

// Device coordinates cairo takes safely (its fixed-point range is 2^23).
constexpr double kCairoCoordLimit = 1 << 22;

// Held in double so that points far beyond cairo's fixed-point range can be cut down before cairo
// sees them.
struct DevicePoint {
  double x, y;
};

// The part of a convex polygon inside [x0, x1] x [y0, y1] (Sutherland-Hodgman).
std::vector<DevicePoint> ClipPolygonToBox(std::vector<DevicePoint> poly, double x0, double y0,
                                          double x1, double y1) {
  auto clip = [&poly](auto inside, auto cross) {
    std::vector<DevicePoint> out;
    // Each call cuts by one edge of the box. The modulo closes the polygon by pairing the last
    // vertex with the first; inside vertices are kept and a crossing is added wherever an edge
    // changes sides. An empty polygon skips the loop, so the modulo is never by zero.
    for (size_t i = 0; i < poly.size(); ++i) {
      const DevicePoint& a = poly[i];
      const DevicePoint& b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  // Crossings are interpolated from the inside point, so that a far outside
  // one costs no precision.
  auto at_x = [](double x, auto inside) {
    return [x, inside](DevicePoint a, DevicePoint b) {
      if (!inside(a)) std::swap(a, b);
      // For x = 0 with a = (2, 0) inside and b = (-2, 4) outside, y is 0 + 4 * (-2 / -4) = 2. The
      // divisor cannot be zero, because a and b lie on different sides of the line.
      return DevicePoint{x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))};
    };
  };
  auto at_y = [](double y, auto inside) {
    return [y, inside](DevicePoint a, DevicePoint b) {
      if (!inside(a)) std::swap(a, b);
      return DevicePoint{a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y)), y};
    };
  };
  auto right_of = [x0](const DevicePoint& p) { return p.x >= x0; };
  auto left_of = [x1](const DevicePoint& p) { return p.x <= x1; };
  auto below = [y0](const DevicePoint& p) { return p.y >= y0; };
  auto above = [y1](const DevicePoint& p) { return p.y <= y1; };
  // Each pass cuts what the one before it left, so a polygon that misses the box can come out
  // empty; callers test for at least three points before using it.
  clip(right_of, at_x(x0, right_of));
  clip(left_of, at_x(x1, left_of));
  clip(below, at_y(y0, below));
  clip(above, at_y(y1, above));
  return poly;
}

// Cairo tells user data apart by the address of its key, so the contents of this object do not
// matter.
cairo_user_data_key_t kKeepAliveKey;

// Cairo runs this when the surface is destroyed, which drops the bitmap's hold on the pixels.
void DeleteBitmap(void* data) {
  delete static_cast<KvBitmap*>(data);
}

// True when cairo can work on the memory as it stands: 32-bit pixels, colours already multiplied
// by alpha, and rows that start on a 4-byte boundary. Opaque pixels qualify because multiplying by
// full alpha changes nothing. Other formats go through a converted copy.
bool IsNativeDrawable(const KvImageInfo& info, size_t row_bytes) {
  return info.colorType() == kN32_KvColorType &&
         (info.alphaType() == kPremul_KvAlphaType || info.alphaType() == kOpaque_KvAlphaType) &&
         row_bytes % 4 == 0;
}

// cairo operator for the modes cairo blends itself; false for the modes
// composited here.
bool CairoOperator(KvBlendMode mode, cairo_operator_t* op) {
  // True does not mean that cairo's result can be used directly: src-in, for one, has an operator
  // here but is unbounded, so callers test IsUnbounded as well. When the answer is false, *op
  // keeps its old value.
  switch (mode) {
    case KvBlendMode::kClear: *op = CAIRO_OPERATOR_CLEAR; return true;
    case KvBlendMode::kSrc: *op = CAIRO_OPERATOR_SOURCE; return true;
    case KvBlendMode::kDst: *op = CAIRO_OPERATOR_DEST; return true;
    case KvBlendMode::kSrcOver: *op = CAIRO_OPERATOR_OVER; return true;
    case KvBlendMode::kDstOver: *op = CAIRO_OPERATOR_DEST_OVER; return true;
    case KvBlendMode::kSrcIn: *op = CAIRO_OPERATOR_IN; return true;
    case KvBlendMode::kDstIn: *op = CAIRO_OPERATOR_DEST_IN; return true;
    case KvBlendMode::kSrcOut: *op = CAIRO_OPERATOR_OUT; return true;
    case KvBlendMode::kDstOut: *op = CAIRO_OPERATOR_DEST_OUT; return true;
    case KvBlendMode::kSrcATop: *op = CAIRO_OPERATOR_ATOP; return true;
    case KvBlendMode::kDstATop: *op = CAIRO_OPERATOR_DEST_ATOP; return true;
    case KvBlendMode::kXor: *op = CAIRO_OPERATOR_XOR; return true;
    case KvBlendMode::kPlus: *op = CAIRO_OPERATOR_ADD; return true;
    case KvBlendMode::kModulate: return false;
    case KvBlendMode::kScreen: *op = CAIRO_OPERATOR_SCREEN; return true;
    case KvBlendMode::kOverlay: *op = CAIRO_OPERATOR_OVERLAY; return true;
    case KvBlendMode::kDarken: *op = CAIRO_OPERATOR_DARKEN; return true;
    case KvBlendMode::kLighten: *op = CAIRO_OPERATOR_LIGHTEN; return true;
    case KvBlendMode::kColorDodge: *op = CAIRO_OPERATOR_COLOR_DODGE; return true;
    case KvBlendMode::kColorBurn: *op = CAIRO_OPERATOR_COLOR_BURN; return true;
    case KvBlendMode::kHardLight: *op = CAIRO_OPERATOR_HARD_LIGHT; return true;
    case KvBlendMode::kSoftLight: *op = CAIRO_OPERATOR_SOFT_LIGHT; return true;
    case KvBlendMode::kDifference: *op = CAIRO_OPERATOR_DIFFERENCE; return true;
    case KvBlendMode::kExclusion: *op = CAIRO_OPERATOR_EXCLUSION; return true;
    case KvBlendMode::kMultiply: *op = CAIRO_OPERATOR_MULTIPLY; return true;
    case KvBlendMode::kHue: *op = CAIRO_OPERATOR_HSL_HUE; return true;
    case KvBlendMode::kSaturation: *op = CAIRO_OPERATOR_HSL_SATURATION; return true;
    case KvBlendMode::kColor: *op = CAIRO_OPERATOR_HSL_COLOR; return true;
    case KvBlendMode::kLuminosity: *op = CAIRO_OPERATOR_HSL_LUMINOSITY; return true;
  }
  return false;
}

// pixman's operator for the modes cairo blends by composing that operator
// (bounded by the shape); false for the others.
bool CairoPixmanOperator(KvBlendMode mode, pixman_op_t* op) {
  // A mode refused both here and by KvPixmanOperator makes fillSolidRect return false, before it
  // has drawn anything.
  switch (mode) {
    case KvBlendMode::kClear: *op = PIXMAN_OP_CLEAR; return true;
    case KvBlendMode::kSrc: *op = PIXMAN_OP_SRC; return true;
    case KvBlendMode::kSrcOver: *op = PIXMAN_OP_OVER; return true;
    case KvBlendMode::kDstOver: *op = PIXMAN_OP_OVER_REVERSE; return true;
    case KvBlendMode::kDstOut: *op = PIXMAN_OP_OUT_REVERSE; return true;
    case KvBlendMode::kSrcATop: *op = PIXMAN_OP_ATOP; return true;
    case KvBlendMode::kXor: *op = PIXMAN_OP_XOR; return true;
    case KvBlendMode::kPlus: *op = PIXMAN_OP_ADD; return true;
    case KvBlendMode::kScreen: *op = PIXMAN_OP_SCREEN; return true;
    case KvBlendMode::kMultiply: *op = PIXMAN_OP_MULTIPLY; return true;
    default: return false;
  }
}

// cairo treats these as unbounded (outside the shape they would change the
// destination); modulate has no cairo operator.
bool IsUnbounded(KvBlendMode mode) {
  // Src-in shows why: its result is source times destination alpha. Outside the shape the source
  // is 0, so the operator would turn every destination pixel within the clip to 0 instead of
  // leaving it alone.
  return mode == KvBlendMode::kSrcIn || mode == KvBlendMode::kDstIn ||
         mode == KvBlendMode::kSrcOut || mode == KvBlendMode::kDstATop ||
         mode == KvBlendMode::kModulate;
}

cairo_pattern_t* SolidPattern(const KvColor4f& c) {
  // The components are unpremultiplied, as cairo expects, and cairo multiplies by alpha itself.
  // The caller owns the pattern until it hands it to composite.
  return cairo_pattern_create_rgba(KvClamp01(c.fR), KvClamp01(c.fG), KvClamp01(c.fB),
                                   KvClamp01(c.fA));
}

// Image surface behind a pattern made by a pushed group (null otherwise).
cairo_surface_t* PatternImage(cairo_pattern_t* pattern) {
  // The surface is borrowed: cairo_pattern_get_surface adds no reference, so the result is good
  // only while the pattern lives.
  cairo_surface_t* surface = nullptr;
  if (cairo_pattern_get_surface(pattern, &surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  return surface;
}

// Pixel (x, y) of device space in surface coordinates.
struct SurfaceView {
  uint8_t* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  int ox = 0;
  int oy = 0;
  cairo_format_t format = CAIRO_FORMAT_INVALID;

  explicit SurfaceView(cairo_surface_t* s) {
    // A null surface or one that is not an image leaves data null, which valid() reports; every
    // other member is then meaningless.
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
    // Cairo may hold drawing back, so the surface must be flushed before its bytes are read.
    cairo_surface_flush(s);
    data = cairo_image_surface_get_data(s);
    stride = cairo_image_surface_get_stride(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    format = cairo_image_surface_get_format(s);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(s, &dx, &dy);
    // Groups cover only part of the device and record this as an offset. For one whose first pixel
    // is device pixel (10, 20) the offset is (-10, -20), so px32(10, 20) gives the start of data
    // and deviceBounds() begins at (10, 20).
    ox = base::ClampRound(dx);
    oy = base::ClampRound(dy);
  }
  bool valid() const { return data != nullptr; }
  // Device rectangle this surface covers.
  KvIRect deviceBounds() const { return KvIRect::MakeXYWH(-ox, -oy, width, height); }
  // No range check: callers first intersect their rectangle with deviceBounds(). The row offset is
  // widened to ptrdiff_t so that a large surface does not overflow int.
  uint32_t* px32(int x, int y) const {
    return reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y + oy) * stride) + (x + ox);
  }
  uint8_t* px8(int x, int y) const {
    return data + static_cast<ptrdiff_t>(y + oy) * stride + (x + ox);
  }
};

void UnpackPM(uint32_t p, float out[4]) {
  out[0] = static_cast<float>((p >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((p >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(p & 0xFF) / 255.0f;
  out[3] = static_cast<float>(p >> 24) / 255.0f;
}

uint32_t PackPM(const float in[4]) {
  uint32_t a = KvUnitToByte(in[3]);
  // Colour is capped at alpha because a premultiplied channel may not exceed it, and rounding or
  // blending in float can push it over.
  uint32_t r = std::min(KvUnitToByte(in[0]), a), g = std::min(KvUnitToByte(in[1]), a),
           bl = std::min(KvUnitToByte(in[2]), a);
  return (a << 24) | (r << 16) | (g << 8) | bl;
}

// lerp(d, mode(s, d), m / 255) on premultiplied pixels, for the modes
// composited here (exact 8-bit arithmetic for the coefficient modes).
uint32_t BlendCoverage(KvBlendMode mode, uint32_t s, uint32_t d, unsigned m) {
  const unsigned sa = s >> 24, da = d >> 24;
  uint32_t out = 0;
  // All four bytes, alpha included, take the same formula. For src-in with a source channel of 200
  // and a destination alpha of 128, b is 200 * 128 / 255, rounded to 100.
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    unsigned b;
    switch (mode) {
      case KvBlendMode::kSrcIn: b = KvMulDiv255Round(sc, da); break;
      case KvBlendMode::kDstIn: b = KvMulDiv255Round(dc, sa); break;
      case KvBlendMode::kSrcOut: b = KvMulDiv255Round(sc, 255 - da); break;
      case KvBlendMode::kDstATop:
        b = std::min(255u, KvMulDiv255Round(dc, sa) + KvMulDiv255Round(sc, 255 - da));
        break;
      case KvBlendMode::kModulate: b = KvMulDiv255Round(sc, dc); break;
      default: {
        float s4[4], d4[4], b4[4];
        UnpackPM(s, s4);
        UnpackPM(d, d4);
        KvBlendModeApply(mode, s4, d4, b4);
        const float t = static_cast<float>(m) / 255.0f;
        for (int i = 0; i < 4; ++i) b4[i] = d4[i] + (b4[i] - d4[i]) * t;
        return PackPM(b4);
      }
    }
    // Full coverage takes b as it is. With b = 100, dc = 50 and m = 128 the two rounded terms are
    // 50 and 25, giving 75; the cap below guards against both terms rounding up past 255.
    const unsigned r = m == 255 ? b : KvMulDiv255Round(b, m) + KvMulDiv255Round(dc, 255 - m);
    out |= std::min(255u, r) << shift;
  }
  return out;
}

// src-in and dst-in of one solid premultiplied pixel over whole pixels, in
// place: each channel of the result is one channel times one alpha, rounded
// to nearest as pixman rounds (KvMulDiv255Round). Blending here rather than
// through pixman's general path keeps the rows out of a scratch scanline,
// whose placement against the target made the same fill take up to twice
// as long from one process to the next.
void BlendSolidInPlace(KvBlendMode mode, uint32_t src, uint32_t* pixels, size_t stride,
                       const KvIRect& area) {
  const unsigned sa = src >> 24;
  const bool src_in = mode == KvBlendMode::kSrcIn;
  DCHECK(src_in || mode == KvBlendMode::kDstIn);
  // Dst-in multiplies by the source alpha, so an opaque source leaves each pixel as it is and the
  // rows need not be touched.
  if (!src_in && sa == 255) return;
  auto blend = [&](uint32_t d) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // Src-in scales the fixed source by each pixel's own alpha, while dst-in scales each pixel
      // by the fixed source alpha.
      const unsigned c = src_in ? KvMulDiv255Round((src >> shift) & 0xFF, d >> 24)
                                : KvMulDiv255Round((d >> shift) & 0xFF, sa);
      out |= c << shift;
    }
    return out;
  };
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i scale = _mm_set1_epi16(0x0101);
  // Widens the source bytes to 16 bits, which leaves room for the products; the register then
  // holds the pixel twice.
  const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
  const __m128i sa16 = _mm_set1_epi16(static_cast<int16_t>(sa));
  // (x * a + 128) * 257 >> 16 is KvMulDiv255Round(x, a) for 8-bit x and a.
  auto mul = [&](__m128i x, __m128i a) {
    // The largest sum is 255 * 255 + 128 = 65153, which still fits an unsigned 16-bit lane, so the
    // low-half multiply and the add lose nothing.
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, a), half), scale);
  };
#endif
  for (int y = area.top(); y < area.bottom(); ++y) {
    uint32_t* d = pixels + static_cast<size_t>(y) * stride + area.left();
    int n = area.width();
#if defined(__SSE2__)
    // Rows may start at any pixel, hence the unaligned load and store. A width of 10 takes two
    // rounds of four here and leaves two pixels to the scalar loop, which does the whole row when
    // SSE2 is not available.
    for (; n >= 4; n -= 4, d += 4) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      __m128i lo, hi;
      if (src_in) {
        // Each pixel's alpha in all four of its 16-bit lanes.
        __m128i a = _mm_srli_epi32(px, 24);
        // An alpha of 0x80 becomes 0x00800080 here, and the unpacking below doubles that to fill a
        // pixel's four lanes.
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        lo = mul(src16, _mm_unpacklo_epi32(a, a));
        hi = mul(src16, _mm_unpackhi_epi32(a, a));
      } else {
        lo = mul(_mm_unpacklo_epi8(px, zero), sa16);
        hi = mul(_mm_unpackhi_epi8(px, zero), sa16);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; n > 0; --n, ++d) *d = blend(*d);
  }
}

}  // namespace

bool KvPixmanOperator(KvBlendMode mode, pixman_op_t* op, bool* component_alpha) {
  *component_alpha = false;
  // Covers the modes that IsUnbounded lists. Modulate multiplies channel by channel, which pixman
  // reaches with component alpha: the colours become the mask of a white source, and in-reverse
  // scales each destination channel by the matching mask channel. On false *op is left alone.
  switch (mode) {
    case KvBlendMode::kSrcIn: *op = PIXMAN_OP_IN; return true;
    case KvBlendMode::kDstIn: *op = PIXMAN_OP_IN_REVERSE; return true;
    case KvBlendMode::kSrcOut: *op = PIXMAN_OP_OUT; return true;
    case KvBlendMode::kDstATop: *op = PIXMAN_OP_ATOP_REVERSE; return true;
    case KvBlendMode::kModulate:
      *op = PIXMAN_OP_IN_REVERSE;
      *component_alpha = true;
      return true;
    default: return false;
  }
}

pixman_color_t KvPixmanColor(uint32_t premul) {
  // Multiplying by 257 spreads a byte over 16 bits exactly: 0xFF becomes 0xFFFF and 0x80 becomes
  // 0x8080. The channels stay premultiplied, as pixman expects.
  auto c = [premul](int shift) { return static_cast<uint16_t>(((premul >> shift) & 0xFF) * 257); };
  return {c(16), c(8), c(0), c(24)};
}

cairo_filter_t KvCairoFilter(const KvSamplingOptions& sampling) {
  // Cubic sampling wins over the filter field, and the mipmap mode is not consulted.
  if (sampling.useCubic) return CAIRO_FILTER_GOOD;
  return sampling.filter == KvFilterMode::kLinear ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
}

cairo_extend_t KvCairoExtend(KvTileMode mode) {
  switch (mode) {
    case KvTileMode::kClamp: return CAIRO_EXTEND_PAD;
    case KvTileMode::kRepeat: return CAIRO_EXTEND_REPEAT;
    case KvTileMode::kMirror: return CAIRO_EXTEND_REFLECT;
    case KvTileMode::kDecal: return CAIRO_EXTEND_NONE;
  }
  return CAIRO_EXTEND_PAD;
}

// Cairo puts a context into a lasting error state when it is given a matrix that cannot be
// inverted, so non-finite and singular matrices are refused here and callers skip the drawing.
// Cairo takes the terms column by column, which is why skew y comes before skew x.
bool KvToCairoMatrix(const KvMatrix& m, cairo_matrix_t* out) {
  if (!m.isFinite()) return false;
  cairo_matrix_init(out, m.getScaleX(), m.getSkewY(), m.getSkewX(), m.getScaleY(),
                    m.getTranslateX(), m.getTranslateY());
  double det = out->xx * out->yy - out->xy * out->yx;
  return std::isfinite(det) && det != 0;
}

// Gives the caller a new surface, or null when there is nothing to draw or a step fails. The
// surface covers only the clipped subset: its pixel (0, 0) is the bitmap's pixel at area's top
// left, which callers must allow for in their pattern matrix.
cairo_surface_t* KvBitmapToCairoSurface(const KvBitmap& bitmap, const KvIRect* subset) {
  if (bitmap.drawsNothing()) return nullptr;
  KvIRect area = bitmap.bounds();
  if (subset && !area.intersect(*subset)) return nullptr;
  KvBitmap keep;
  const uint8_t* data;
  int stride;
  cairo_format_t format;
  if (IsNativeDrawable(bitmap.info(), bitmap.rowBytes())) {
    // Shares the bitmap's pixels instead of copying them. The stride stays that of the whole
    // bitmap, so a narrower area still steps from row to row correctly.
    keep = bitmap;
    data = static_cast<const uint8_t*>(bitmap.pixmap().addr(area.x(), area.y()));
    stride = static_cast<int>(bitmap.rowBytes());
    // In the RGB24 format cairo ignores the top byte, so an opaque bitmap draws as opaque whatever
    // that byte holds.
    format = bitmap.alphaType() == kOpaque_KvAlphaType ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  } else {
    // Other formats are converted into a private premultiplied copy of the area alone.
    if (!keep.tryAllocPixels(KvImageInfo::MakeN32Premul(area.width(), area.height())) ||
        !bitmap.readPixels(keep.pixmap(), area.x(), area.y())) {
      return nullptr;
    }
    data = static_cast<const uint8_t*>(keep.getPixels());
    stride = static_cast<int>(keep.rowBytes());
    format = CAIRO_FORMAT_ARGB32;
  }
  if (bitmap.rowBytes() > INT32_MAX) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<uint8_t*>(data), format, area.width(), area.height(), stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Cairo does not own memory passed in by the caller. Tying a bitmap to the surface keeps the
  // pixels alive until the last reference to the surface goes, patterns included.
  cairo_surface_set_user_data(surface, &kKeepAliveKey, new KvBitmap(std::move(keep)), DeleteBitmap);
  return surface;
}

cairo_surface_t* KvImageToCairoSurface(const KvImage* image, const KvIRect* subset) {
  KvBitmap bitmap;
  if (!image || !KvImageBitmapForDrawing(image, &bitmap)) return nullptr;
  // A promise image's pixels may stop short of the image, which past them
  // repeats their last column and row: a subset that starts past them is
  // that column or row, which the pattern's padding spreads over the rest.
  if (subset && !bitmap.drawsNothing()) {
    KvIRect clamped = *subset;
    // For a bitmap 4 pixels wide and a subset that starts at x = 6, the left edge moves to 3,
    // which keeps the last column. The far edges are cut later by KvBitmapToCairoSurface.
    clamped.fLeft = std::min(clamped.fLeft, bitmap.width() - 1);
    clamped.fTop = std::min(clamped.fTop, bitmap.height() - 1);
    return KvBitmapToCairoSurface(bitmap, &clamped);
  }
  return KvBitmapToCairoSurface(bitmap, subset);
}

// --- device ---------------------------------------------------------------

std::unique_ptr<KvRasterDevice> KvRasterDevice::Make(const KvPixmap& target) {
  const KvImageInfo& info = target.info();
  if (!target.addr() || info.isEmpty() || !info.validRowBytes(target.rowBytes()) ||
      target.rowBytes() > INT32_MAX) {
    return nullptr;
  }
  // Held in a unique_ptr from the start, so each early return below runs the destructor, which
  // copes with members that are still null.
  std::unique_ptr<KvRasterDevice> device(new KvRasterDevice());
  device->fTarget = target;
  uint8_t* data;
  int stride;
  if (IsNativeDrawable(info, target.rowBytes())) {
    data = static_cast<uint8_t*>(target.writable_addr());
    stride = static_cast<int>(target.rowBytes());
  } else {
    // The shadow starts as a copy of the target, since blending needs the pixels already there and
    // flush later writes the whole shadow back, including parts nothing was drawn on.
    if (info.colorType() == kUnknown_KvColorType ||
        !device->fShadow.tryAllocPixels(KvImageInfo::MakeN32Premul(info.width(), info.height())) ||
        !target.readPixels(device->fShadow.pixmap(), 0, 0)) {
      return nullptr;
    }
    data = static_cast<uint8_t*>(device->fShadow.getPixels());
    stride = static_cast<int>(device->fShadow.rowBytes());
  }
  device->fSurface =
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, info.width(), info.height(), stride);
  if (cairo_surface_status(device->fSurface) != CAIRO_STATUS_SUCCESS) return nullptr;
  device->fCr = cairo_create(device->fSurface);
  if (cairo_status(device->fCr) != CAIRO_STATUS_SUCCESS) return nullptr;
  return device;
}

KvRasterDevice::~KvRasterDevice() {
  if (fCr) {
    // Close open layers so nothing drawn in them is lost.
    while (!fSaves.empty()) restore();
    // Comes after the layers are closed, because closing one draws into the surface, and before
    // the surface is released.
    flush();
    cairo_destroy(fCr);
  }
  if (fSurface) cairo_surface_destroy(fSurface);
  if (fPixelCr) cairo_destroy(fPixelCr);
  if (fTargetImage) pixman_image_unref(fTargetImage);
  if (fSolidImage) pixman_image_unref(fSolidImage);
  if (fWhiteImage) pixman_image_unref(fWhiteImage);
}

void KvRasterDevice::setOwnedMemory(kv_sp<KvOwnedMemory> account) {
  // Only the shadow is charged here, as a native target's memory belongs to the caller. Layers are
  // charged when saveLayer opens them, so those already open are not added.
  fOwnedMemory = std::move(account);
  fShadowMemory = fShadow.isNull() ? KvOwnedMemory::Hold()
                                   : KvOwnedMemory::Hold(fOwnedMemory, fShadow.computeByteSize());
}

void KvRasterDevice::flush() {
  if (!fSurface) return;
  cairo_surface_flush(fSurface);
  // Without a shadow cairo has drawn into the target itself and the flush above is enough. With
  // one, the whole of it is converted, whatever the size of the last drawing.
  if (!fShadow.isNull()) {
    KvConvertPixels(fTarget.info(), fTarget.writable_addr(), fTarget.rowBytes(), fShadow.info(),
                    fShadow.getPixels(), fShadow.rowBytes());
  }
}

bool KvRasterDevice::writePixels(const KvPixmap& src, int x, int y) {
  // The pixels are written past cairo, straight into the base surface: neither the clip nor an
  // open layer has an effect. Cairo must finish its pending work first and be told of the change
  // afterwards, or it could use stale contents.
  cairo_surface_flush(fSurface);
  KvBitmap pixels;
  if (!pixels.installPixels(fShadow.isNull() ? fTarget : fShadow.pixmap()) ||
      !pixels.writePixels(src, x, y)) {
    return false;
  }
  cairo_surface_mark_dirty(fSurface);
  flush();
  return true;
}

bool KvRasterDevice::layerOpen() const {
  // The whole stack is searched, since a plain save made inside a layer still draws into that
  // layer.
  return std::any_of(fSaves.begin(), fSaves.end(), [](const SaveRec& r) { return r.is_layer; });
}

void KvRasterDevice::didDraw() {
  // While a layer is open its drawing has not reached the shadow, so converting it would be wasted
  // work; restore calls this again once the layer has been composited.
  if (!fShadow.isNull() && !layerOpen()) flush();
}

KvIRect KvRasterDevice::deviceClipBounds() {
  cairo_save(fCr);
  // Cairo reports clip extents in user space, so the matrix is dropped for the query and brought
  // back by the restore below.
  cairo_identity_matrix(fCr);
  double x1, y1, x2, y2;
  cairo_clip_extents(fCr, &x1, &y1, &x2, &y2);
  cairo_restore(fCr);
  KvIRect r = KvRect::MakeLTRB(static_cast<float>(x1), static_cast<float>(y1),
                               static_cast<float>(x2), static_cast<float>(y2))
                  .roundOut();
  if (!r.intersect(fTarget.bounds())) return KvIRect::MakeEmpty();
  return r;
}

void KvRasterDevice::save() {
  cairo_save(fCr);
  fSaves.push_back(SaveRec());
}

// Opens three nested cairo states: the outer save, the inner save with the layer's own clip, and
// the one the pushed group adds. restore unwinds them in reverse and composites between the last
// two, so a record is pushed even when the layer is empty.
void KvRasterDevice::saveLayer(const KvCanvas::SaveLayerRec& rec, const KvMatrix& ctm) {
  SaveRec r;
  r.is_layer = true;
  r.ctm = ctm;
  if (rec.fPaint) {
    r.layer.paint = *rec.fPaint;
    r.layer.has_paint = true;
  }
  cairo_save(fCr);  // outer: the state the layer is composited in
  cairo_save(fCr);  // inner: the layer's own extent
  // A non-finite matrix draws nothing, layers included.
  KvIRect needed = ctm.isFinite() ? deviceClipBounds() : KvIRect::MakeEmpty();
  // Taken before the layer bounds narrow needed, because restore gives the image filter this wider
  // rectangle.
  r.clip = needed;
  if (rec.fBounds) {
    KvRect b = *rec.fBounds;
    b.sort();
    if (!needed.intersect(ctm.mapRect(b).roundOut())) needed.setEmpty();
  }
  KvImageFilter* filter = rec.fPaint ? rec.fPaint->getImageFilter() : nullptr;
  if (filter && !needed.isEmpty()) {
    // The filter may pull content from outside the clip into it.
    KvIRect source = filter->filterBounds(needed, ctm, KvImageFilter::kReverse_MapDirection);
    if (rec.fBounds) {
      KvRect b = *rec.fBounds;
      b.sort();
      if (!source.intersect(ctm.mapRect(b).roundOut())) source.setEmpty();
    }
    // Limits the group to the target's size, however far the filter would reach.
    if (!source.intersect(fTarget.bounds())) source.setEmpty();
    needed = source;
    // The filter's input may lie outside the current clip, so that clip is dropped for the layer's
    // content. The outer save still holds it for the moment the filtered result is drawn.
    cairo_reset_clip(fCr);
  }
  cairo_identity_matrix(fCr);
  cairo_new_path(fCr);
  cairo_rectangle(fCr, needed.x(), needed.y(), needed.width(), needed.height());
  // Cairo sizes the group by the clip, so this bounds the layer's memory. An empty rectangle clips
  // everything away, and drawing in the layer then has no effect.
  cairo_clip(fCr);

  // Content beneath, for backdrop filters and layers that start with it.
  KvBitmap initial;
  KvIPoint initial_origin;
  bool init_with_previous = rec.fBackdrop || (rec.fSaveLayerFlags & KvCanvas::kInitWithPrevious_SaveLayerFlag);
  if (init_with_previous && !needed.isEmpty()) {
    KvIRect src = rec.fBackdrop
                      ? rec.fBackdrop->filterBounds(needed, ctm, KvImageFilter::kReverse_MapDirection)
                      : needed;
    // Has to be read before the group is pushed: at this point the group target is still the
    // surface beneath the layer, afterwards it would be the new layer.
    SurfaceView target(cairo_get_group_target(fCr));
    if (target.valid() && src.intersect(target.deviceBounds()) &&
        initial.tryAllocPixels(KvImageInfo::MakeN32Premul(src.width(), src.height()))) {
      for (int y = 0; y < src.height(); ++y) {
        std::copy_n(target.px32(src.x(), src.y() + y), src.width(),
                    initial.getAddr32(0, y));
      }
      initial_origin = src.topLeft();
      if (rec.fBackdrop) {
        KvBitmap filtered;
        KvIPoint filtered_origin;
        if (rec.fBackdrop->filterImage(initial, initial_origin, ctm, &filtered, &filtered_origin,
                                       &needed)) {
          initial = filtered;
          initial_origin = filtered_origin;
        } else {
          // A failed backdrop filter leaves the layer starting transparent rather than with the
          // unfiltered content.
          initial.reset();
        }
      }
    } else {
      initial.reset();
    }
  }
  cairo_push_group_with_content(fCr, CAIRO_CONTENT_COLOR_ALPHA);
  if (fOwnedMemory) {
    SurfaceView group(cairo_get_group_target(fCr));
    if (group.valid()) {
      // Charged from the real group surface: a stride of 400 bytes and 50 rows come to 20,000
      // bytes. The hold lives in the save record, so it ends with the restore.
      r.memory = KvOwnedMemory::Hold(
          fOwnedMemory, static_cast<size_t>(group.stride) * static_cast<size_t>(group.height));
    }
  }
  if (!initial.isNull()) {
    if (cairo_surface_t* s = KvBitmapToCairoSurface(initial)) {
      cairo_identity_matrix(fCr);
      // Source mode copies the pixels and their alpha as they are.
      cairo_set_operator(fCr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(fCr, s, initial_origin.x(), initial_origin.y());
      cairo_paint(fCr);
      cairo_surface_destroy(s);
    }
  }
  fSaves.push_back(std::move(r));
}

void KvRasterDevice::restore() {
  if (fSaves.empty()) return;
  SaveRec r = std::move(fSaves.back());
  fSaves.pop_back();
  // A clip shader ends with the save it was added under. One added with two saves open has level
  // 2, and once the stack is down to one record it is dropped. This precedes the compositing
  // below, so shaders set inside a layer do not mask the layer itself.
  fClipShaders.erase(std::remove_if(fClipShaders.begin(), fClipShaders.end(),
                                    [&](const ClipShader& c) { return c.level > fSaves.size(); }),
                     fClipShaders.end());
  if (!r.is_layer) {
    cairo_restore(fCr);
    return;
  }
  cairo_pattern_t* group = cairo_pop_group(fCr);
  cairo_restore(fCr);  // inner
  KvPaint paint = r.layer.has_paint ? r.layer.paint : KvPaint();
  cairo_surface_t* layer = PatternImage(group);
  cairo_pattern_t* source = nullptr;
  if (layer) {
    SurfaceView view(layer);
    KvBitmap pixels;
    // Device position of the layer's first pixel; a filter may replace it when its output starts
    // elsewhere.
    KvIPoint origin = view.deviceBounds().topLeft();
    if (view.valid() && view.format == CAIRO_FORMAT_ARGB32 &&
        pixels.installPixels(KvImageInfo::MakeN32Premul(view.width, view.height), view.data,
                             static_cast<size_t>(view.stride))) {
      KvBitmap result = pixels;
      if (KvImageFilter* filter = paint.getImageFilter()) {
        // Filters run under the matrix the layer was saved with, for the
        // clip the layer is drawn into.
        KvBitmap filtered;
        KvIPoint filtered_origin;
        if (filter->filterImage(pixels, origin, r.ctm, &filtered, &filtered_origin, &r.clip)) {
          result = filtered;
          origin = filtered_origin;
        } else {
          result.reset();
        }
      }
      // The bitmap only wraps the group's memory, and the group is destroyed before composite
      // runs. Comparing pixel refs also catches a filter that returned its input unchanged.
      if (!result.isNull() && result.pixelRef() == pixels.pixelRef()) {
        // The layer's memory goes with the group pattern: copy it.
        KvBitmap copy;
        if (copy.tryAllocPixels(result.info()) && result.readPixels(copy.pixmap(), 0, 0)) {
          result = copy;
        } else {
          result.reset();
        }
      }
      if (!result.isNull()) {
        if (cairo_surface_t* s = KvBitmapToCairoSurface(result)) {
          source = cairo_pattern_create_for_surface(s);
          cairo_surface_destroy(s);
          cairo_matrix_t m;
          // A pattern matrix maps from the drawing space to the pattern, so the offset is
          // negative: device point origin has to land on the surface's (0, 0).
          cairo_matrix_init_translate(&m, -origin.x(), -origin.y());
          cairo_pattern_set_matrix(source, &m);
          // Beyond its edge the layer is transparent, and with a whole-pixel offset nearest
          // sampling copies its pixels unchanged.
          cairo_pattern_set_extend(source, CAIRO_EXTEND_NONE);
          cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
        }
      }
    }
  }
  cairo_pattern_destroy(group);
  if (source) {
    // The filter has been applied already, and the layer takes the place of a shader. What remains
    // of the paint, such as blend mode, colour filter and alpha, is applied by composite, which
    // also frees source.
    paint.setImageFilter(nullptr);
    paint.setShader(nullptr);
    float alpha = paint.getAlphaf();
    composite(source, false, nullptr, paint, KvMatrix(), alpha);
  }
  // Only now, since the compositing above needs the clip that was in force when the layer was
  // saved.
  cairo_restore(fCr);  // outer
  didDraw();
}

// Returns false without adding anything when each point maps into cairo's range, and the caller
// then uses appendPath. Otherwise the path is flattened and cut in device space and true is
// returned, with the fill rule set.
bool KvRasterDevice::appendFarPath(const KvPath& path, const cairo_matrix_t& cm) {
  const auto& pts = path.points();
  // Only a point of the path itself makes it far (every point belongs to a
  // verb): most paths are not, and need no contours.
  bool far = false;
  for (size_t i = 0; i < pts.size() && !far; ++i) {
    double x = pts[i].fX, y = pts[i].fY;
    cairo_matrix_transform_point(&cm, &x, &y);
    // Written as a negated comparison so that NaN, which fails both tests, counts as far.
    far = !(std::fabs(x) <= kCairoCoordLimit && std::fabs(y) <= kCairoCoordLimit);
  }
  if (!far) return false;
  // Device points of each contour, curves in 16 chords.
  std::vector<std::vector<DevicePoint>> contours;
  size_t pi = 0;
  // The local origin in device space, where a path that begins without a move starts.
  DevicePoint last{cm.x0, cm.y0};
  auto device = [&cm](const KvPoint& p) {
    double x = p.fX, y = p.fY;
    cairo_matrix_transform_point(&cm, &x, &y);
    return DevicePoint{x, y};
  };
  auto add = [&contours, &last](const DevicePoint& p) {
    if (contours.empty()) contours.push_back({last});
    contours.back().push_back(p);
    last = p;
  };
  for (KvPathVerb v : path.verbs()) {
    switch (v) {
      case KvPathVerb::kMove:
        last = device(pts[pi++]);
        contours.push_back({last});
        break;
      case KvPathVerb::kLine:
        add(device(pts[pi++]));
        break;
      case KvPathVerb::kQuad:
      case KvPathVerb::kCubic: {
        const int n = v == KvPathVerb::kQuad ? 2 : 3;
        DevicePoint c[4] = {last};
        for (int k = 1; k <= n; ++k) c[k] = device(pts[pi++]);
        if (n == 2) c[3] = c[2], c[2] = c[1];  // a quad as a cubic with its control twice
        for (int step = 1; step <= 16; ++step) {
          const double t = step / 16.0, u = 1 - t;
          // Cubic Bezier weights, which add up to 1: at step 8, t is 0.5 and they are 0.125,
          // 0.375, 0.375 and 0.125.
          const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
          add({a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x,
               a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y});
        }
        break;
      }
      case KvPathVerb::kClose:
        // After a close the pen is back at the contour's first point, and verbs that follow
        // continue from there in a new contour.
        if (!contours.empty()) last = contours.back().front();
        contours.push_back({last});
        break;
    }
  }
  // Each closed contour cut to the target outset by a pixel keeps the
  // winding of every point inside it, so the fill is the same there.
  const double x1 = fTarget.width() + 1.0, y1 = fTarget.height() + 1.0;
  cairo_save(fCr);
  cairo_identity_matrix(fCr);
  for (std::vector<DevicePoint>& contour : contours) {
    for (DevicePoint& p : contour) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = {0, 0};
    }
    contour = ClipPolygonToBox(std::move(contour), -1, -1, x1, y1);
    // Fewer than three points enclose no area, which is the case for the lone point left by a move
    // or a close.
    if (contour.size() < 3) continue;
    cairo_move_to(fCr, contour[0].x, contour[0].y);
    for (size_t i = 1; i < contour.size(); ++i) cairo_line_to(fCr, contour[i].x, contour[i].y);
    cairo_close_path(fCr);
  }
  // Cairo's current path is not part of the saved state, so the segments outlive this restore
  // while the caller's matrix comes back.
  cairo_restore(fCr);
  setPathFillRule(path);
  return true;
}

void KvRasterDevice::appendPath(const KvPath& path) {
  const auto& pts = path.points();
  size_t pi = 0;
  KvPoint last;
  for (KvPathVerb v : path.verbs()) {
    switch (v) {
      case KvPathVerb::kMove:
        last = pts[pi++];
        cairo_move_to(fCr, last.fX, last.fY);
        break;
      case KvPathVerb::kLine:
        last = pts[pi++];
        cairo_line_to(fCr, last.fX, last.fY);
        break;
      case KvPathVerb::kQuad: {
        // Cairo has no quadratic curves. With x values of 0 for the start, 3 for the control and 6
        // for the end, the cubic's controls are 0 + 2/3 * 3 = 2 and 6 - 2/3 * 3 = 4, which trace
        // the same curve.
        KvPoint c = pts[pi], e = pts[pi + 1];
        pi += 2;
        // Degree elevation to a cubic.
        cairo_curve_to(fCr, last.fX + 2.0 / 3 * (c.fX - last.fX), last.fY + 2.0 / 3 * (c.fY - last.fY),
                       e.fX + 2.0 / 3 * (c.fX - e.fX), e.fY + 2.0 / 3 * (c.fY - e.fY), e.fX, e.fY);
        last = e;
        break;
      }
      case KvPathVerb::kCubic: {
        KvPoint a = pts[pi], b = pts[pi + 1], e = pts[pi + 2];
        pi += 3;
        cairo_curve_to(fCr, a.fX, a.fY, b.fX, b.fY, e.fX, e.fY);
        last = e;
        break;
      }
      case KvPathVerb::kClose:
        cairo_close_path(fCr);
        break;
    }
  }
  setPathFillRule(path);
}

// For fills only. Cutting a far path adds edges along the border of the box, which do not change
// the filled inside but would show up as lines if they were stroked.
void KvRasterDevice::appendFillPath(const KvPath& path) {
  cairo_matrix_t cm;
  cairo_get_matrix(fCr, &cm);
  if (!appendFarPath(path, cm)) appendPath(path);
}

void KvRasterDevice::setPathFillRule(const KvPath& path) {
  KvPathFillType ft = path.getFillType();
  bool even_odd = ft == KvPathFillType::kEvenOdd || ft == KvPathFillType::kInverseEvenOdd;
  if (path.isInverseFillType()) {
    // Everything outside: an enclosing device rectangle flips the inside.
    cairo_save(fCr);
    cairo_identity_matrix(fCr);
    cairo_rectangle(fCr, -1, -1, fTarget.width() + 2, fTarget.height() + 2);
    cairo_restore(fCr);
    // Even-odd applies to an inverse winding path too. A point outside the shape is enclosed once,
    // by the rectangle, and is filled; a point inside a simple shape is enclosed twice and is not.
    even_odd = true;
  }
  cairo_set_fill_rule(fCr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

// Call this with the drawing matrix already set and inside a cairo save: the tolerance is computed
// from the current matrix, and a raised one must not carry over to later strokes.
void KvRasterDevice::setCoverageParams(const KvPaint& paint) {
  cairo_set_antialias(fCr, paint.isAntiAlias() ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(fCr, paint.getStrokeWidth());
  if (paint.getStyle() != KvPaint::kFill_Style) {
    // cairo's round joins and caps take a pen whose vertex count grows with
    // the device radius over the tolerance, without bound: millions of
    // vertices for a stroke a few million pixels wide. Past about two million
    // pixels the tolerance grows with the radius, which keeps the pen under
    // 20,000 vertices; narrower strokes keep cairo's default.
    constexpr double kDefaultTolerance = 0.1;
    constexpr double kToleranceOverRadius = 5e-8;
    cairo_matrix_t cm;
    cairo_get_matrix(fCr, &cm);
    const double scale = std::sqrt(cm.xx * cm.xx + cm.xy * cm.xy + cm.yx * cm.yx + cm.yy * cm.yy);
    // Half the width is the pen's radius. For a width of 8,000,000 and an identity matrix, scale
    // is the square root of 2 and the tolerance about 0.28, so it replaces 0.1; at a width of 100
    // it is far below 0.1 and the default stays.
    const double tolerance = 0.5 * std::fabs(paint.getStrokeWidth()) * scale * kToleranceOverRadius;
    if (std::isfinite(tolerance) && tolerance > kDefaultTolerance) cairo_set_tolerance(fCr, tolerance);
  }
  cairo_set_miter_limit(fCr, paint.getStrokeMiter());
  switch (paint.getStrokeCap()) {
    case KvPaint::kButt_Cap: cairo_set_line_cap(fCr, CAIRO_LINE_CAP_BUTT); break;
    case KvPaint::kRound_Cap: cairo_set_line_cap(fCr, CAIRO_LINE_CAP_ROUND); break;
    case KvPaint::kSquare_Cap: cairo_set_line_cap(fCr, CAIRO_LINE_CAP_SQUARE); break;
  }
  switch (paint.getStrokeJoin()) {
    case KvPaint::kMiter_Join: cairo_set_line_join(fCr, CAIRO_LINE_JOIN_MITER); break;
    case KvPaint::kRound_Join: cairo_set_line_join(fCr, CAIRO_LINE_JOIN_ROUND); break;
    case KvPaint::kBevel_Join: cairo_set_line_join(fCr, CAIRO_LINE_JOIN_BEVEL); break;
  }
}

void KvRasterDevice::drawCoverage(const KvPath* path, const KvPaint& paint) {
  // No path means the whole clip is covered.
  if (!path) {
    cairo_paint(fCr);
    return;
  }
  cairo_new_path(fCr);
  const KvPaint::Style style = paint.getStyle();
  if (style == KvPaint::kFill_Style) {
    appendFillPath(*path);
    cairo_fill(fCr);
    return;
  }
  appendPath(*path);
  // The preserving fill keeps the path for the stroke that follows; a plain fill would discard it.
  if (style == KvPaint::kStrokeAndFill_Style) cairo_fill_preserve(fCr);
  if (paint.getStrokeWidth() == 0) {
    // Hairline: one device pixel wide whatever the matrix.
    cairo_save(fCr);
    // Cairo has transformed the path's points already, so a change of matrix here moves none of
    // them and affects only the pen.
    cairo_identity_matrix(fCr);
    cairo_set_line_width(fCr, 1);
    cairo_stroke(fCr);
    cairo_restore(fCr);
  } else {
    cairo_stroke(fCr);
  }
}

// Takes over the caller's reference to source and releases it on each way out, directly or through
// compositeSlow. A null path stands for the whole clip. solid promises a plain colour that has
// already been through the colour filter.
void KvRasterDevice::composite(cairo_pattern_t* source, bool solid, const KvPath* path,
                               const KvPaint& paint, const KvMatrix& ctm, float alpha) {
  cairo_matrix_t cm;
  if (!KvToCairoMatrix(ctm, &cm)) {
    cairo_pattern_destroy(source);
    return;
  }
  const KvBlendMode mode = paint.getBlendMode_or(KvBlendMode::kSrcOver);
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  const bool cairo_blends = CairoOperator(mode, &op);
  const bool filter_source = !solid && paint.getColorFilter();
  // Stroke-and-fill cannot go straight to cairo: the two shapes overlap, and a half transparent
  // colour drawn twice would reach 75% there. The coverage mask merges them before any colour is
  // applied.
  const bool fill = !path || paint.getStyle() == KvPaint::kFill_Style;
  // cairo applies coverage to the source before an unbounded operator, so
  // those modes interpolate by coverage in the CPU loop instead.
  const bool slow = !cairo_blends || IsUnbounded(mode) || paint.getMaskFilter() ||
                    !fClipShaders.empty() || filter_source ||
                    (!fill && (!solid || paint.getStyle() == KvPaint::kStrokeAndFill_Style));
  if (slow) {
    // compositeRects only borrows source, and a false result means nothing was drawn, so the slow
    // path can start afresh.
    if (!filter_source && fill && compositeRects(source, solid, path, paint, ctm, alpha)) {
      cairo_pattern_destroy(source);
      return;
    }
    compositeSlow(source, filter_source, path, paint, ctm, alpha);
    return;
  }
  cairo_save(fCr);
  // Set before the source, because cairo ties a pattern to the user space in force when it becomes
  // the source, and before setCoverageParams, which reads the matrix.
  cairo_set_matrix(fCr, &cm);
  setCoverageParams(paint);
  cairo_set_source(fCr, source);
  cairo_set_operator(fCr, op);
  if (!path) {
    cairo_paint_with_alpha(fCr, alpha);
  } else if (fill && solid && alpha == 1) {
    drawCoverage(path, paint);
  } else if (fill) {
    // The shape as a clip, so that the alpha applies to a shader source.
    cairo_new_path(fCr);
    appendFillPath(*path);
    cairo_clip(fCr);
    cairo_paint_with_alpha(fCr, alpha);
  } else {
    drawCoverage(path, paint);
  }
  cairo_restore(fCr);
  cairo_pattern_destroy(source);
}

void KvRasterDevice::compositeSlow(cairo_pattern_t* source, bool filter_source, const KvPath* path,
                                   const KvPaint& paint, const KvMatrix& ctm, float alpha) {
  // The colours are painted once into a group of their own and then blended through the shape.
  // paintColors releases source, so only the group is left to free here.
  cairo_pattern_t* colors = paintColors(source, filter_source, paint, ctm, alpha);
  blendThroughCoverage(colors, path, paint, ctm);
  cairo_pattern_destroy(colors);
}

cairo_pattern_t* KvRasterDevice::paintColors(cairo_pattern_t* source, bool filter_source,
                                             const KvPaint& paint, const KvMatrix& ctm, float alpha) {
  cairo_matrix_t cm;
  // The result can be ignored, as composite has already refused matrices that fail.
  KvToCairoMatrix(ctm, &cm);
  cairo_push_group_with_content(fCr, CAIRO_CONTENT_COLOR_ALPHA);
  cairo_set_matrix(fCr, &cm);
  cairo_set_source(fCr, source);
  cairo_set_operator(fCr, CAIRO_OPERATOR_SOURCE);
  // Alpha goes in before the colour filter runs, so the filter sees the pixels as the paint would
  // show them.
  cairo_paint_with_alpha(fCr, alpha);
  if (filter_source) {
    SurfaceView s(cairo_get_group_target(fCr));
    if (s.valid() && s.format == CAIRO_FORMAT_ARGB32) {
      for (int y = 0; y < s.height; ++y) {
        paint.getColorFilter()->filterPremulN32(
            reinterpret_cast<uint32_t*>(s.data + static_cast<ptrdiff_t>(y) * s.stride), s.width);
      }
      // The filter wrote to the memory directly, so cairo has to be told before the group is used.
      cairo_surface_mark_dirty(cairo_get_group_target(fCr));
    }
  }
  cairo_pattern_t* colors = cairo_pop_group(fCr);
  cairo_pattern_destroy(source);
  return colors;
}

// Borrows colors, so compositeRects can call this for several strips with the same group. The
// shape's coverage is first drawn into an alpha-only group, reduced by mask and clip shaders, and
// then used to weigh the blended colours against the destination.
void KvRasterDevice::blendThroughCoverage(cairo_pattern_t* colors, const KvPath* path,
                                          const KvPaint& paint, const KvMatrix& ctm) {
  cairo_matrix_t cm;
  KvToCairoMatrix(ctm, &cm);
  const KvBlendMode mode = paint.getBlendMode_or(KvBlendMode::kSrcOver);
  cairo_save(fCr);

  // Coverage: the shape inside the clip, times mask filter and clip shaders.
  cairo_push_group_with_content(fCr, CAIRO_CONTENT_ALPHA);
  cairo_set_matrix(fCr, &cm);
  setCoverageParams(paint);
  cairo_set_operator(fCr, CAIRO_OPERATOR_OVER);
  // Opaque black, so the alpha that reaches the group is the coverage itself.
  cairo_set_source_rgba(fCr, 0, 0, 0, 1);
  drawCoverage(path, paint);
  auto apply_mask = [&](const KvShader* shader, const KvMatrix& m, cairo_operator_t mask_op) {
    cairo_matrix_t mm;
    cairo_pattern_t* p = shader ? shader->makePattern() : nullptr;
    if (!p || !KvToCairoMatrix(m, &mm)) {
      if (p) cairo_pattern_destroy(p);
      // Without a usable pattern an intersection leaves nothing, so the coverage is cleared. A
      // difference takes nothing away, and the coverage stays.
      if (mask_op == CAIRO_OPERATOR_DEST_IN) {
        cairo_set_operator(fCr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(fCr);
      }
      return;
    }
    cairo_set_matrix(fCr, &mm);
    cairo_set_source(fCr, p);
    cairo_set_operator(fCr, mask_op);
    cairo_paint(fCr);
    cairo_pattern_destroy(p);
  };
  if (KvMaskFilter* mf = paint.getMaskFilter()) apply_mask(mf->shader(), ctm, CAIRO_OPERATOR_DEST_IN);
  // Each shader is placed by the matrix saved with it, not by that of the current drawing. Where
  // its alpha is 51 of 255, a coverage of 200 becomes 40 for an intersection and 160 for a
  // difference.
  for (const ClipShader& c : fClipShaders) {
    apply_mask(c.shader.get(), c.ctm,
               c.op == KvClipOp::kIntersect ? CAIRO_OPERATOR_DEST_IN : CAIRO_OPERATOR_DEST_OUT);
  }
  cairo_pattern_t* coverage = cairo_pop_group(fCr);

  // The coverage already holds the clip; apply it once.
  cairo_reset_clip(fCr);
  cairo_operator_t op;
  if (CairoOperator(mode, &op) && !IsUnbounded(mode)) {
    cairo_set_source(fCr, colors);
    cairo_set_operator(fCr, op);
    cairo_mask(fCr, coverage);
  } else {
    // result = lerp(dst, blend(src, dst), coverage), computed here.
    cairo_surface_t* target_surface = cairo_get_group_target(fCr);
    SurfaceView dst(target_surface);
    SurfaceView src(PatternImage(colors));
    SurfaceView cov(PatternImage(coverage));
    if (dst.valid() && src.valid() && cov.valid() && cov.format == CAIRO_FORMAT_A8 &&
        src.format == CAIRO_FORMAT_ARGB32 && dst.format == CAIRO_FORMAT_ARGB32) {
      // Cut to all three surfaces, because the pixel accessors used in the loop do not check their
      // range.
      KvIRect area = cov.deviceBounds();
      if (area.intersect(dst.deviceBounds()) && area.intersect(src.deviceBounds())) {
        for (int y = area.top(); y < area.bottom(); ++y) {
          const uint8_t* coverage = cov.px8(area.left(), y);
          for (int x = area.left(); x < area.right(); ++x) {
            const uint8_t* at = coverage + (x - area.left());
            // Most of the coverage of a small shape is 0: skip it 8 at a time.
            uint64_t eight;
            // Needs eight bytes left in the row. memcpy avoids an unaligned read, and the step of
            // 7 plus the loop's own increment moves on by 8.
            if (x + 8 <= area.right()) {
              memcpy(&eight, at, sizeof(eight));
              if (eight == 0) {
                x += 7;
                continue;
              }
            }
            const unsigned m = *at;
            if (m == 0) continue;
            uint32_t* d = dst.px32(x, y);
            *d = BlendCoverage(mode, *src.px32(x, y), *d, m);
          }
        }
      }
      cairo_surface_mark_dirty(target_surface);
    }
  }
  cairo_pattern_destroy(coverage);
  cairo_restore(fCr);
}

// Lets cairo itself turn the colour into a premultiplied pixel, so shortcuts that write pixels
// directly round as cairo does. The 1x1 context is made on first use and then kept; source stays
// the caller's.
uint32_t KvRasterDevice::solidPixel(cairo_pattern_t* source, float alpha) {
  if (!fPixelCr) {
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    fPixelCr = cairo_create(one);
    cairo_surface_destroy(one);
    // Source mode overwrites the single pixel, so the colour of an earlier call cannot show
    // through.
    cairo_set_operator(fPixelCr, CAIRO_OPERATOR_SOURCE);
  }
  cairo_set_source(fPixelCr, source);
  cairo_paint_with_alpha(fPixelCr, alpha);
  cairo_surface_t* one = cairo_get_target(fPixelCr);
  cairo_surface_flush(one);
  return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(one));
}

// Handles a filled rectangle, or the whole clip, in an unbounded mode with pixman: fully covered
// pixels in bulk, the partly covered border through the coverage mask. Each false return comes
// before any drawing, and source remains with the caller.
bool KvRasterDevice::compositeRects(cairo_pattern_t* source, bool solid, const KvPath* path,
                                    const KvPaint& paint, const KvMatrix& ctm, float alpha) {
  pixman_op_t op;
  bool component_alpha;
  if (!KvPixmanOperator(paint.getBlendMode_or(KvBlendMode::kSrcOver), &op, &component_alpha) ||
      paint.getMaskFilter() || !fClipShaders.empty()) {
    return false;
  }
  cairo_surface_t* target_surface = cairo_get_group_target(fCr);
  SurfaceView dst(target_surface);
  if (!dst.valid() || dst.format != CAIRO_FORMAT_ARGB32) return false;
  // The shape in device space; its whole pixels, and all it touches.
  KvIRect inner = dst.deviceBounds(), outer = inner;
  if (path) {
    KvRect local;
    if (path->isInverseFillType() || !path->isRect(&local) || !ctm.isScaleTranslate()) return false;
    const KvRect shape = ctm.mapRect(local);
    if (!shape.isFinite()) return false;
    // A shape from 1.5 to 6.25 has whole pixels from 2 to 6 and touches those from 1 to 7. A shape
    // too thin to hold a whole pixel fails the test below and takes the slow path.
    inner = shape.roundIn();
    outer = shape.roundOut();
    if (!inner.intersect(dst.deviceBounds()) || !outer.intersect(dst.deviceBounds())) return false;
  }
  // The clip as whole-pixel device rectangles.
  std::vector<KvIRect> clips;
  cairo_save(fCr);
  cairo_identity_matrix(fCr);
  // Cairo reports an error status for a clip that is not made of rectangles, and the shortcut is
  // then given up.
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(fCr);
  cairo_restore(fCr);
  bool aligned = list->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; aligned && i < list->num_rectangles; ++i) {
    const cairo_rectangle_t& r = list->rectangles[i];
    const KvRect rect = KvRect::MakeXYWH(static_cast<float>(r.x), static_cast<float>(r.y),
                                         static_cast<float>(r.width), static_cast<float>(r.height));
    // Rounding in and out agree only when the edges lie on whole pixels. A clip edge that cuts
    // through a pixel would need partial coverage, which the bulk step cannot give.
    aligned = rect.isFinite() && rect.roundIn() == rect.roundOut();
    KvIRect area = inner;
    if (aligned && area.intersect(rect.round())) clips.push_back(area);
  }
  cairo_rectangle_list_destroy(list);
  if (!aligned) return false;

  // The source pixels: one premultiplied colour, or the source painted under
  // the clip as the per-pixel path paints it (the samples of images and
  // gradients depend on where that group lies).
  cairo_pattern_t* group = nullptr;
  SurfaceView src(nullptr);
  pixman_image_t* colors = nullptr;
  if (solid) {
    const pixman_color_t color = KvPixmanColor(solidPixel(source, alpha));
    colors = pixman_image_create_solid_fill(&color);
  } else {
    // paintColors releases the pattern it is given, so it gets a reference of its own and the
    // caller's stays valid.
    group = paintColors(cairo_pattern_reference(source), false, paint, ctm, alpha);
    src = SurfaceView(PatternImage(group));
    if (src.valid() && src.format == CAIRO_FORMAT_ARGB32) {
      colors = pixman_image_create_bits(PIXMAN_a8r8g8b8, src.width, src.height,
                                        reinterpret_cast<uint32_t*>(src.data), src.stride);
    }
  }
  pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, dst.width, dst.height,
                                                    reinterpret_cast<uint32_t*>(dst.data), dst.stride);
  pixman_image_t* white = nullptr;
  if (component_alpha && colors) {
    // Modulate needs a source of 1 in each channel, with the colours moved to the mask.
    const pixman_color_t opaque_white = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    white = pixman_image_create_solid_fill(&opaque_white);
    pixman_image_set_component_alpha(colors, 1);
  }
  if (colors && target) {
    for (const KvIRect& r : clips) {
      // Device coordinates become positions in each surface by adding its offset. For a solid
      // colour the source offset is 0 and the position has no effect.
      const int sx = r.x() + src.ox, sy = r.y() + src.oy;
      pixman_image_composite32(op, white ? white : colors, white ? colors : nullptr, target, sx, sy,
                               sx, sy, r.x() + dst.ox, r.y() + dst.oy, r.width(), r.height());
    }
  }
  if (white) pixman_image_unref(white);
  if (target) pixman_image_unref(target);
  if (colors) pixman_image_unref(colors);
  // Must precede the strips below, which read the destination through cairo again.
  cairo_surface_mark_dirty(target_surface);

  // Pixels the shape covers in part: the rows above and below the whole
  // pixels, and the columns beside them.
  const KvIRect edges[4] = {
      KvIRect::MakeLTRB(outer.fLeft, outer.fTop, outer.fRight, inner.fTop),
      KvIRect::MakeLTRB(outer.fLeft, inner.fBottom, outer.fRight, outer.fBottom),
      KvIRect::MakeLTRB(outer.fLeft, inner.fTop, inner.fLeft, inner.fBottom),
      KvIRect::MakeLTRB(inner.fRight, inner.fTop, outer.fRight, inner.fBottom),
  };
  // With inner 2 to 6 and outer 1 to 7 both ways, the top and bottom strips run from 1 to 7 and
  // own the corners, while the side strips run from 2 to 6. They overlap neither each other nor
  // the whole pixels, so no pixel is blended twice.
  for (const KvIRect& e : edges) {
    if (e.isEmpty()) continue;
    cairo_save(fCr);
    cairo_identity_matrix(fCr);
    cairo_rectangle(fCr, e.x(), e.y(), e.width(), e.height());
    cairo_clip(fCr);
    // Reuses the colours painted for the whole pixels, so images and gradients meet the border
    // without a step.
    if (group) {
      blendThroughCoverage(group, path, paint, ctm);
    } else {
      compositeSlow(cairo_pattern_reference(source), false, path, paint, ctm, alpha);
    }
    cairo_restore(fCr);
  }
  if (group) cairo_pattern_destroy(group);
  return true;
}

void KvRasterDevice::clipPath(const KvPath* path, const KvRect* rect, const KvMatrix& ctm,
                              KvClipOp op, bool aa) {
  cairo_matrix_t cm;
  KvRect r;
  if (rect) {
    r = *rect;
    r.sort();
  }
  // Intersecting with an empty shape leaves nothing to draw on, while subtracting one changes
  // nothing. A matrix that cannot be inverted is treated in the same way.
  const bool empty_shape = (rect && (r.isEmpty() || !r.isFinite())) ||
                           (path && (!path->isFinite() || (path->isEmpty() && !path->isInverseFillType())));
  if (!KvToCairoMatrix(ctm, &cm) || empty_shape) {
    if (op == KvClipOp::kIntersect) {
      cairo_new_path(fCr);
      cairo_rectangle(fCr, 0, 0, 0, 0);
      cairo_clip(fCr);
    }
    return;
  }
  cairo_save(fCr);
  cairo_antialias_t saved_aa = cairo_get_antialias(fCr);
  cairo_restore(fCr);
  cairo_set_antialias(fCr, aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(fCr);
  // Subtraction is done by enclosing the target: under the even-odd rule the surroundings are
  // enclosed once and stay in the clip, while the inside of the rectangle that follows is enclosed
  // twice and drops out.
  if (op == KvClipOp::kDifference) {
    cairo_identity_matrix(fCr);
    cairo_rectangle(fCr, -1, -1, fTarget.width() + 2, fTarget.height() + 2);
  }
  cairo_set_matrix(fCr, &cm);
  bool far = false;
  if (rect) {
    const double xs[4] = {r.fLeft, r.fRight, r.fRight, r.fLeft};
    const double ys[4] = {r.fTop, r.fTop, r.fBottom, r.fBottom};
    for (int i = 0; i < 4; ++i) {
      // The negated test makes NaN count as far as well.
      far |= !(std::fabs(cm.xx * xs[i] + cm.xy * ys[i] + cm.x0) <= kCairoCoordLimit &&
               std::fabs(cm.yx * xs[i] + cm.yy * ys[i] + cm.y0) <= kCairoCoordLimit);
    }
  }
  if (far) {
    // Corners beyond cairo's range: the rectangle's part within a pixel of
    // the target covers every target pixel alike. It is cut in the
    // rectangle's own space (the target's preimage against the rectangle's
    // edges) and handed to cairo in device space.
    const double x1 = fTarget.width() + 1.0, y1 = fTarget.height() + 1.0;
    std::vector<DevicePoint> area;
    cairo_matrix_t inverse = cm;
    if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
      // The corners of the target, outset by a pixel, are carried back into the rectangle's space.
      // There the rectangle is axis-aligned even when the matrix rotates, so the box clipper can
      // cut against its edges.
      for (DevicePoint p : {DevicePoint{-1, -1}, DevicePoint{x1, -1}, DevicePoint{x1, y1},
                            DevicePoint{-1, y1}}) {
        cairo_matrix_transform_point(&inverse, &p.x, &p.y);
        area.push_back(p);
      }
      area = ClipPolygonToBox(std::move(area), r.fLeft, r.fTop, r.fRight, r.fBottom);
    }
    cairo_identity_matrix(fCr);
    // When the rectangle misses the target no outline is added: an intersection then clips
    // everything, and a difference keeps the whole enclosing rectangle.
    if (area.size() >= 3) {
      for (size_t i = 0; i < area.size(); ++i) {
        double x = area[i].x, y = area[i].y;
        cairo_matrix_transform_point(&cm, &x, &y);
        // The trip through the inverse and back rounds, so the points are held to the outset
        // target, well within cairo's range.
        x = std::clamp(std::isfinite(x) ? x : 0.0, -1.0, x1);
        y = std::clamp(std::isfinite(y) ? y : 0.0, -1.0, y1);
        if (i == 0)
          cairo_move_to(fCr, x, y);
        else
          cairo_line_to(fCr, x, y);
      }
      cairo_close_path(fCr);
    }
    cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_WINDING);
    cairo_set_matrix(fCr, &cm);
  } else if (rect) {
    cairo_rectangle(fCr, r.fLeft, r.fTop, r.width(), r.height());
    cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_WINDING);
  } else if (!appendFarPath(*path, cm)) {
    appendPath(*path);
  }
  if (op == KvClipOp::kDifference) cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(fCr);
  cairo_set_antialias(fCr, saved_aa);
}

// Cairo cannot clip by a shader, so it is only recorded. While any is present, composite leaves
// its direct path and blendThroughCoverage multiplies it in. The stored stack depth tells restore
// when to drop it.
void KvRasterDevice::clipShader(kv_sp<KvShader> shader, const KvMatrix& ctm, KvClipOp op) {
  fClipShaders.push_back({std::move(shader), ctm, op, fSaves.size()});
}

void KvRasterDevice::drawPath(const KvPath* path, const KvPaint& paint, const KvMatrix& ctm) {
  if (paint.nothingToDraw()) return;
  if (path && !path->isFinite()) return;
  // An image filter needs the finished drawing as its input, so the shape goes into a layer
  // without filter or blend mode, and restore applies both once. The inner paint has no filter,
  // which ends the recursion after one step.
  if (paint.getImageFilter()) {
    KvPaint layer_paint;
    layer_paint.setImageFilter(paint.refImageFilter());
    layer_paint.setBlendMode(paint.getBlendMode_or(KvBlendMode::kSrcOver));
    KvPaint inner = paint;
    inner.setImageFilter(nullptr);
    inner.setBlendMode(KvBlendMode::kSrcOver);
    saveLayer(KvCanvas::SaveLayerRec(nullptr, &layer_paint), ctm);
    drawPath(path, inner, ctm);
    restore();
    return;
  }
  cairo_pattern_t* source;
  bool solid = false;
  float alpha = paint.getAlphaf();
  if (KvShader* shader = paint.getShader()) {
    source = shader->makePattern();
    if (!source) return;
  } else {
    KvColor4f color = paint.getColor4f();
    // Filtering the one colour here spares a pass over the pixels; composite skips the colour
    // filter for solid sources.
    if (KvColorFilter* cf = paint.getColorFilter()) color = cf->filterColor4f(color);
    source = SolidPattern(color);
    solid = true;
    // The colour carries its own alpha, and passing it on again would apply it twice.
    alpha = 1;
  }
  composite(source, solid, path, paint, ctm, alpha);
  didDraw();
}

// True means the fill is done, even if there was nothing to draw; false means nothing was drawn
// and the general path must be taken. Cairo's clip is not consulted, so clip has to be the exact
// clip in whole device pixels. An open layer is refused because the base surface is written
// directly.
bool KvRasterDevice::fillSolidRect(const KvRect& rect, const KvIRect& clip, const KvPaint& paint,
                                   const KvMatrix& ctm) {
  if (paint.getStyle() != KvPaint::kFill_Style || paint.getShader() || paint.getMaskFilter() ||
      paint.getImageFilter() || !fClipShaders.empty() || !ctm.isScaleTranslate() || layerOpen()) {
    return false;
  }
  const KvBlendMode mode = paint.getBlendMode_or(KvBlendMode::kSrcOver);
  pixman_op_t op;
  bool component_alpha = false;
  if (!KvPixmanOperator(mode, &op, &component_alpha) && !CairoPixmanOperator(mode, &op)) {
    return false;
  }
  // The edges as cairo maps them, in double; whole pixels well inside
  // cairo's fixed-point range only.
  const double sx = ctm.getScaleX(), sy = ctm.getScaleY();
  const double tx = ctm.getTranslateX(), ty = ctm.getTranslateY();
  // With scale 2 and offset 1, an edge at 3.5 lands on 8 and passes, while 3.25 lands on 7.5 and
  // is refused, as it would need partial coverage.
  double edges[4] = {rect.fLeft * sx + tx, rect.fTop * sy + ty, rect.fRight * sx + tx,
                     rect.fBottom * sy + ty};
  constexpr double kLimit = 1 << 22;
  for (double e : edges) {
    if (!(std::fabs(e) <= kLimit) || e != std::floor(e)) return false;
  }
  // A negative scale swaps the edges, and the rectangle below needs them in order.
  if (edges[0] > edges[2]) std::swap(edges[0], edges[2]);
  if (edges[1] > edges[3]) std::swap(edges[1], edges[3]);
  if (paint.nothingToDraw()) return true;
  KvIRect area = KvIRect::MakeLTRB(static_cast<int>(edges[0]), static_cast<int>(edges[1]),
                                   static_cast<int>(edges[2]), static_cast<int>(edges[3]));
  if (!area.intersect(clip) || !area.intersect(fTarget.bounds())) return true;

  KvColor4f color = paint.getColor4f();
  if (KvColorFilter* cf = paint.getColorFilter()) color = cf->filterColor4f(color);
  color = {KvClamp01(color.fR), KvClamp01(color.fG), KvClamp01(color.fB), KvClamp01(color.fA)};
  // The last colour's pixel and pixman image are kept, so a run of fills in one colour converts it
  // once. The key is the clamped colour, after the colour filter.
  if (!fSolidImage || color != fSolidColor) {
    cairo_pattern_t* source = SolidPattern(color);
    fSolidPixel = solidPixel(source, 1);
    cairo_pattern_destroy(source);
    fSolidColor = color;
    const pixman_color_t pc = KvPixmanColor(fSolidPixel);
    if (fSolidImage) pixman_image_unref(fSolidImage);
    fSolidImage = pixman_image_create_solid_fill(&pc);
    fSolidComponentAlpha = false;
    if (!fSolidImage) return false;
  }
  // Wraps the surface's own memory and can be kept for the device's lifetime, since Make picks
  // that memory once.
  if (!fTargetImage) {
    fTargetImage = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, cairo_image_surface_get_width(fSurface),
        cairo_image_surface_get_height(fSurface),
        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fSurface)),
        cairo_image_surface_get_stride(fSurface));
    if (!fTargetImage) return false;
  }
  if (component_alpha && !fWhiteImage) {
    const pixman_color_t opaque_white = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    fWhiteImage = pixman_image_create_solid_fill(&opaque_white);
    if (!fWhiteImage) return false;
  }
  // The setting belongs to the cached image, so it has to be switched whenever a fill in modulate
  // follows one in another mode, or the reverse.
  if (component_alpha != fSolidComponentAlpha) {
    pixman_image_set_component_alpha(fSolidImage, component_alpha);
    fSolidComponentAlpha = component_alpha;
  }
  // From here on the pixels are written behind cairo's back, so its pending drawing must land
  // first.
  cairo_surface_flush(fSurface);
  if (mode == KvBlendMode::kSrcIn || mode == KvBlendMode::kDstIn) {
    BlendSolidInPlace(mode, fSolidPixel,
                      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fSurface)),
                      static_cast<size_t>(cairo_image_surface_get_stride(fSurface)) / 4, area);
  } else if (op == PIXMAN_OP_SRC) {
    // Source mode over whole pixels is a plain store of one value. pixman_fill counts the stride
    // in 32-bit units, hence the division by 4.
    pixman_fill(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fSurface)),
                cairo_image_surface_get_stride(fSurface) / 4, 32, area.x(), area.y(),
                area.width(), area.height(), fSolidPixel);
  } else {
    pixman_image_composite32(op, component_alpha ? fWhiteImage : fSolidImage,
                             component_alpha ? fSolidImage : nullptr, fTargetImage, 0, 0, 0, 0,
                             area.x(), area.y(), area.width(), area.height());
  }
  cairo_surface_mark_dirty_rectangle(fSurface, area.x(), area.y(), area.width(), area.height());
  didDraw();
  return true;
}

void KvRasterDevice::drawImageRect(const KvImage* image, const KvRect& src_in, const KvRect& dst_in,
                                   const KvSamplingOptions& sampling, const KvPaint* paint_in,
                                   KvCanvas::SrcRectConstraint constraint, const KvMatrix& ctm) {
  if (!image) return;
  KvRect src = src_in, dst = dst_in;
  if (src.isEmpty() || dst.isEmpty() || !src.isFinite() || !dst.isFinite()) return;
  // Clip src to the image, shrinking dst in proportion.
  const KvRect bounds = KvRect::Make(image->bounds());
  KvRect clipped = src;
  if (!clipped.intersect(bounds)) return;
  if (clipped != src) {
    // For a source 0 to 20 on an image 10 wide and a destination 0 to 40, sx is 2 and the right
    // edge moves to 40 - 10 * 2 = 20, so the scale of the visible part stays the same.
    const float sx = dst.width() / src.width(), sy = dst.height() / src.height();
    dst = KvRect::MakeLTRB(dst.fLeft + (clipped.fLeft - src.fLeft) * sx,
                           dst.fTop + (clipped.fTop - src.fTop) * sy,
                           dst.fRight - (src.fRight - clipped.fRight) * sx,
                           dst.fBottom - (src.fBottom - clipped.fBottom) * sy);
    src = clipped;
  }
  KvPaint paint = paint_in ? *paint_in : KvPaint();
  paint.setStyle(KvPaint::kFill_Style);
  paint.setShader(nullptr);
  // As in drawPath, the image is drawn plainly into a layer and restore applies the filter and the
  // blend mode.
  if (paint.getImageFilter()) {
    KvPaint layer_paint;
    layer_paint.setImageFilter(paint.refImageFilter());
    layer_paint.setBlendMode(paint.getBlendMode_or(KvBlendMode::kSrcOver));
    KvPaint inner = paint;
    inner.setImageFilter(nullptr);
    inner.setBlendMode(KvBlendMode::kSrcOver);
    saveLayer(KvCanvas::SaveLayerRec(nullptr, &layer_paint), ctm);
    drawImageRect(image, src, dst, sampling, &inner, constraint, ctm);
    restore();
    return;
  }
  KvIRect subset = image->bounds();
  // Under the strict constraint only the pixels that src touches go into the surface, so smoothing
  // at the border cannot pull in neighbours from the rest of the image.
  if (constraint == KvCanvas::kStrict_SrcRectConstraint) subset = src.roundOut();
  cairo_surface_t* surface = KvImageToCairoSurface(image, &subset);
  if (!surface) return;
  // The surface was cut to the image inside the call above; the same cut is made here so that
  // subset's corner matches the surface's first pixel.
  if (!subset.intersect(image->bounds())) {
    cairo_surface_destroy(surface);
    return;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  cairo_pattern_set_filter(pattern, KvCairoFilter(sampling));
  // Samples past the surface repeat its edge pixels, so smoothing does not fade towards
  // transparent at the border.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // Local (dst) space to subset pixels.
  const double sx = src.width() / static_cast<double>(dst.width());
  const double sy = src.height() / static_cast<double>(dst.height());
  cairo_matrix_t m;
  // For src 4 to 8, dst 10 to 18 and subset.x() = 4, sx is 0.5 and the offset is 4 - 4 - 10 * 0.5
  // = -5: dst 10 maps to surface column 0 and dst 18 to 4.
  cairo_matrix_init(&m, sx, 0, 0, sy, src.fLeft - subset.x() - dst.fLeft * sx,
                    src.fTop - subset.y() - dst.fTop * sy);
  cairo_pattern_set_matrix(pattern, &m);
  KvPath rect;
  rect.addRect(dst);
  // Passed as not solid, so composite applies the paint's colour filter and alpha to the image,
  // and it also releases the pattern.
  composite(pattern, false, &rect, paint, ctm, paint.getAlphaf());
  didDraw();
}
