/*
 * Turns a resource format into its name for text output, by a table lookup that the stream
 * operator shares.
 */
#include "zell_common/resources/resource_format.h"

#include <iterator>
#include <ostream>

namespace zell {

const char* ResourceFormatToString(ResourceFormat format) {
  // Indexed by the enum's value, so the order must follow the enumerators: RG_88 is 9 and its name
  // is the tenth entry.
  static constexpr const char* kNames[] = {
      "RGBA_8888",     "RGBA_4444",     "BGRA_8888",
      "ALPHA_8",       "LUMINANCE_8",   "RGB_565",
      "BGR_565",       "ETC1",          "RED_8",
      "RG_88",         "LUMINANCE_F16", "RGBA_F16",
      "R16_EXT",       "RG16_EXT",      "RGBX_8888",
      "BGRX_8888",     "RGBA_1010102",  "BGRA_1010102",
      "YVU_420",       "YUV_420_BIPLANAR", "YUVA_420_TRIPLANAR",
      "P010",
  };
  // Catches a missing or extra name (22 entries for values 0 to 21), but not two names in the
  // wrong order.
  static_assert(std::size(kNames) == RESOURCE_FORMAT_MAX + 1);
  if (!IsValidResourceFormat(format))
    return "UNKNOWN";
  return kNames[format];
}

std::ostream& operator<<(std::ostream& out, ResourceFormat format) {
  return out << ResourceFormatToString(format);
}

}  // namespace zell
