/*
 * Maps four bytes to one filter operation, with the first choosing the type and the others its
 * parameters. Amount(), Distance() and Color() turn a byte into a float, an integer or a colour,
 * and PaintFilter() builds the nested filter of the reference type. Each byte value has a defined
 * meaning, and equal bytes give equal parameters.
 */
#include "components/zell/service/display/test/fuzzed_filter_operation.h"

#include <cmath>
#include <limits>

#include "lamc/paint/paint_filter.h"

namespace zell {
namespace {

using Op = lamc::FilterOperation;

// Bytes from 0xF8 up index the special table; the others are signed sixteenths. 0x10 gives 1, 0x7F
// gives 7.9375, 0x80 gives -8 and 0xF7 gives -0.5625.
float Amount(uint8_t v) {
  if (v >= 0xF8) {
    static const float kSpecial[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 5e29f, 1e-30f, 100.f};
    return kSpecial[v - 0xF8];
  }
  return static_cast<float>(static_cast<int8_t>(v)) / 16.f;
}

// Splits bytes as Amount() does, but halves them toward zero: 0x7F gives 63, 0x80 gives -64 and
// 0xF7 gives -4.
int Distance(uint8_t v) {
  if (v >= 0xF8) {
    static const int kSpecial[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                                   1 << 30, -(1 << 30), 100000, -100000, 4096, 1};
    return kSpecial[v - 0xF8];
  }
  return static_cast<int8_t>(v) / 2;
}

// Two bits per channel, lowest bits first, so 0xC3 sets the first and last channels to 1 and the
// middle two to 0.
KvColor4f Color(uint8_t v) {
  return {(v & 3) / 3.f, (v >> 2 & 3) / 3.f, (v >> 4 & 3) / 3.f, (v >> 6) / 3.f};
}

kv_sp<lamc::PaintFilter> PaintFilter(uint8_t a, uint8_t b, uint8_t c) {
  // Bits 0 and 1 pick the tile mode, bits 2 and 3 the kind of filter: 0x06 gives mode 2 and a drop
  // shadow.
  const auto tile = static_cast<KvTileMode>(c % 4);
  switch (c >> 2 & 3) {
    case 0:
      return lamc::PaintFilter::MakeBlur(Amount(a), Amount(b), tile);
    case 1:
      return lamc::PaintFilter::MakeDropShadow(Amount(a) * 8, Amount(b) * 8, Amount(b), Amount(a),
                                               Color(c), c & 0x10);
    case 2:
      return lamc::PaintFilter::MakeOffset(Amount(a) * 8, Amount(b) * 8);
    default: {
      lamc::PaintFilter::ColorMatrix matrix{};
      // Rows hold five entries, so these are the first three diagonal scales; 4 is the first row's
      // offset and 18 the last scale.
      matrix[0] = matrix[6] = matrix[12] = 1;
      matrix[4] = Amount(a);
      matrix[18] = Amount(b);
      return lamc::PaintFilter::MakeCompose(lamc::PaintFilter::MakeColorMatrix(matrix),
                                            lamc::PaintFilter::MakeOffset(Amount(b), Amount(a)));
    }
  }
}

}  // namespace

lamc::FilterOperation FuzzedFilterOperation(uint8_t type, uint8_t a, uint8_t b, uint8_t c) {
  switch (type % (Op::FILTER_TYPE_LAST + 1)) {
    case Op::GRAYSCALE:
      return Op::CreateGrayscaleFilter(Amount(a));
    case Op::SEPIA:
      return Op::CreateSepiaFilter(Amount(a));
    case Op::SATURATE:
      return Op::CreateSaturateFilter(Amount(a));
    case Op::HUE_ROTATE:
      return Op::CreateHueRotateFilter(Amount(a) * 45);
    case Op::INVERT:
      return Op::CreateInvertFilter(Amount(a));
    case Op::BRIGHTNESS:
      return Op::CreateBrightnessFilter(Amount(a));
    case Op::CONTRAST:
      return Op::CreateContrastFilter(Amount(a));
    case Op::OPACITY:
      return Op::CreateOpacityFilter(Amount(a));
    case Op::BLUR:
      return Op::CreateBlurFilter(Amount(a), static_cast<KvTileMode>(b % 4));
    case Op::DROP_SHADOW:
      // Clearing the top bit keeps the blur between 0 and 7.9375, out of reach of the special
      // values.
      return Op::CreateDropShadowFilter(gfx::Point(Distance(a), Distance(b)), Amount(c & 0x7F),
                                        Color(c));
    case Op::COLOR_MATRIX: {
      Op::Matrix matrix{};
      // Multiples of 6 are the diagonal (0, 6, 12, 18), and 4, 9, 14, 19 are the row offsets.
      for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = i % 6 == 0 ? Amount(a) : (i % 5 == 4 ? Amount(b) / 4 : 0);
      return Op::CreateColorMatrixFilter(matrix);
    }
    case Op::ZOOM:
      return Op::CreateZoomFilter(Amount(a) * 4, Distance(b));
    case Op::REFERENCE:
      return Op::CreateReferenceFilter(PaintFilter(a, b, c));
    case Op::SATURATING_BRIGHTNESS:
      return Op::CreateSaturatingBrightnessFilter(Amount(a));
    case Op::ALPHA_THRESHOLD:
      // The mask keeps width and height within 0 to 63, even for negative or extreme distances.
      // The x position stays unbounded, while c >> 1 limits y to 0 to 63.
      return Op::CreateAlphaThresholdFilter(
          {gfx::Rect(Distance(c), Distance(c >> 1), Distance(a) & 0x3F, Distance(b) & 0x3F)},
          Amount(a), Amount(b));
    default:
      return Op::CreateOffsetFilter(gfx::Point(Distance(a), Distance(b)));
  }
}

}  // namespace zell
