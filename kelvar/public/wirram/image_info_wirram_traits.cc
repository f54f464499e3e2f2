/*
 * Translates KvImageInfo and its colour and alpha types to and from their wire forms. On the
 * sending side a colour space is split into two optional arrays, seven transfer function values
 * and nine matrix values. Read reverses this in steps, first the enums through FromWirram, then
 * the size, then the arrays, and assigns the output only after every check has passed.
 */
#include "kelvar/public/wirram/image_info_wirram_traits.h"

#include <limits>

#include "kelvar/core/kv_color_space.h"
#include "kelvar/public/wirram/image_info.wirram.h"

namespace wirra {

using WireColor = kelvar::wirram::ColorType;
using WireAlpha = kelvar::wirram::AlphaType;

// static
WireColor EnumTraits<WireColor, KvColorType>::ToWirram(KvColorType type) {
  switch (type) {
    case kAlpha_8_KvColorType:
      return WireColor::ALPHA_8;
    case kRGB_565_KvColorType:
      return WireColor::RGB_565;
    case kARGB_4444_KvColorType:
      return WireColor::ARGB_4444;
    case kRGBA_8888_KvColorType:
      return WireColor::RGBA_8888;
    case kBGRA_8888_KvColorType:
      return WireColor::BGRA_8888;
    case kGray_8_KvColorType:
      return WireColor::GRAY_8;
    // kUnknown_KvColorType has no case of its own and lands here too, so it alone of the types
    // sent as UNKNOWN comes back unchanged.
    default:
      return WireColor::UNKNOWN;
  }
}

// static
bool EnumTraits<WireColor, KvColorType>::FromWirram(WireColor input, KvColorType* out) {
  switch (input) {
    case WireColor::UNKNOWN:
      *out = kUnknown_KvColorType;
      return true;
    case WireColor::ALPHA_8:
      *out = kAlpha_8_KvColorType;
      return true;
    case WireColor::RGB_565:
      *out = kRGB_565_KvColorType;
      return true;
    case WireColor::ARGB_4444:
      *out = kARGB_4444_KvColorType;
      return true;
    case WireColor::RGBA_8888:
      *out = kRGBA_8888_KvColorType;
      return true;
    case WireColor::BGRA_8888:
      *out = kBGRA_8888_KvColorType;
      return true;
    case WireColor::GRAY_8:
      *out = kGray_8_KvColorType;
      return true;
    case WireColor::DEPRECATED_INDEX_8:
      return false;
  }
  // Reached by a number that matches no enumerator, which an enum taken from a message can hold;
  // the output stays unwritten.
  return false;
}

// static
WireAlpha EnumTraits<WireAlpha, KvAlphaType>::ToWirram(KvAlphaType type) {
  const int v = static_cast<int>(type);
  return static_cast<WireAlpha>(v >= 0 && v <= kLastEnum_KvAlphaType ? v : 0);
}

// static
bool EnumTraits<WireAlpha, KvAlphaType>::FromWirram(WireAlpha input, KvAlphaType* out) {
  const int v = static_cast<int>(input);
  // Where ToWirram swaps an unknown number for 0, reading refuses it. The plain casts both ways
  // depend on the two enums keeping the same numbering.
  if (v < 0 || v > kLastEnum_KvAlphaType)
    return false;
  *out = static_cast<KvAlphaType>(v);
  return true;
}

// static
std::optional<std::vector<float>>
StructTraits<kelvar::wirram::ImageInfoDataView, KvImageInfo>::color_transfer_function(
    const KvImageInfo& info) {
  if (!info.colorSpace())
    return std::nullopt;
  // This length must stay equal to the 7 that Read demands, or the receiver would refuse the whole
  // image info.
  std::vector<float> fn(7);
  info.colorSpace()->transferFn(fn.data());
  return fn;
}

// static
std::optional<std::vector<float>>
StructTraits<kelvar::wirram::ImageInfoDataView, KvImageInfo>::color_to_xyz_matrix(
    const KvImageInfo& info) {
  KvcmsMatrix3x3 matrix = {};
  if (!info.colorSpace() || !info.colorSpace()->toXYZD50(&matrix))
    return std::nullopt;
  std::vector<float> values(9);
  KvcmsMatrix3x3Get9(matrix, values.data());
  return values;
}

// static
bool StructTraits<kelvar::wirram::ImageInfoDataView, KvImageInfo>::Read(
    kelvar::wirram::ImageInfoDataView data,
    KvImageInfo* out) {
  KvColorType color_type;
  KvAlphaType alpha_type;
  if (!data.ReadColorType(&color_type) || !data.ReadAlphaType(&alpha_type))
    return false;
  // The wire sizes are unsigned but KvImageInfo takes int: 2147483647 passes, while 2147483648
  // would not fit the casts below. A width of -1 goes out as 4294967295 and is refused here.
  constexpr uint32_t kMax = static_cast<uint32_t>(std::numeric_limits<int>::max());
  if (data.width() > kMax || data.height() > kMax)
    return false;
  ArrayDataView<float> fn, matrix;
  data.GetColorTransferFunctionDataView(&fn);
  data.GetColorToXyzMatrixDataView(&matrix);
  // A colour space needs both arrays, so one without the other is refused.
  if (fn.is_null() != matrix.is_null())
    return false;
  kv_sp<KvColorSpace> color_space;
  if (!fn.is_null()) {
    // The helpers below get a bare pointer without a length, so the sizes have to be checked
    // before the calls.
    if (fn.size() != 7 || matrix.size() != 9)
      return false;
    color_space = KvColorSpace::MakeRGB(KvcmsTransferFunctionFrom7(fn.data()),
                                        KvcmsMatrix3x3From9(matrix.data()));
    if (!color_space)
      return false;
  }
  *out = KvImageInfo::Make(static_cast<int>(data.width()), static_cast<int>(data.height()),
                           color_type, alpha_type, std::move(color_space));
  return true;
}

}  // namespace wirra
