/*
 * Formats a SurfaceInfo as text from its id, scale factor and pixel size; the stream operator goes
 * through ToString, so both give the same string.
 */
#include "zell_common/surfaces/surface_info.h"

#include <ostream>

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"

namespace zell {

std::string SurfaceInfo::ToString() const {
  return base::StrCat({"SurfaceInfo(", id_.ToString(), ", ",
                       base::NumberToString(device_scale_factor_), ", ",
                       size_in_pixels_.ToString(), ")"});
}

std::ostream& operator<<(std::ostream& out, const SurfaceInfo& info) {
  return out << info.ToString();
}

}  // namespace zell
