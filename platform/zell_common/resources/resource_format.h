#ifndef ZELL_COMMON_RESOURCES_RESOURCE_FORMAT_H_
#define ZELL_COMMON_RESOURCES_RESOURCE_FORMAT_H_

#include <stdint.h>

#include <iosfwd>

namespace zell {

// Pixel layouts of single-plane resources. The values are fixed: they travel
// in messages. Components are named in memory order.
enum ResourceFormat : int32_t {
  RGBA_8888 = 0,
  RGBA_4444 = 1,
  BGRA_8888 = 2,
  ALPHA_8 = 3,
  LUMINANCE_8 = 4,
  RGB_565 = 5,
  BGR_565 = 6,
  ETC1 = 7,
  RED_8 = 8,
  RG_88 = 9,
  LUMINANCE_F16 = 10,
  RGBA_F16 = 11,
  R16_EXT = 12,
  RG16_EXT = 13,
  RGBX_8888 = 14,
  BGRX_8888 = 15,
  RGBA_1010102 = 16,
  BGRA_1010102 = 17,
  // The legacy multi-plane layouts, named by one value.
  YVU_420 = 18,
  YUV_420_BIPLANAR = 19,
  YUVA_420_TRIPLANAR = 20,
  P010 = 21,
  RESOURCE_FORMAT_MAX = P010,
};

// True for the values 0 to RESOURCE_FORMAT_MAX.
constexpr bool IsValidResourceFormat(int32_t value) {
  return value >= 0 && value <= RESOURCE_FORMAT_MAX;
}

// The enumerator name ("RGBA_8888" ... "P010"); "UNKNOWN" outside the range.
const char* ResourceFormatToString(ResourceFormat format);
std::ostream& operator<<(std::ostream& out, ResourceFormat format);

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_RESOURCE_FORMAT_H_
