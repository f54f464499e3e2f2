#ifndef KELVAR_EXT_LEGACY_DISPLAY_GLOBALS_H_
#define KELVAR_EXT_LEGACY_DISPLAY_GLOBALS_H_

#include <cstdint>

#include "kelvar/core/kv_surface_props.h"

namespace kelvar {

// Process-wide sub-pixel layout of the display, for surfaces whose
// properties follow it. Starts as horizontal RGB.
class LegacyDisplayGlobals {
 public:
  LegacyDisplayGlobals() = delete;

  static void SetCachedPixelGeometry(KvPixelGeometry geometry);
  static KvPixelGeometry GetCachedPixelGeometry();

  // Surface properties with the cached geometry and the given flags.
  static KvSurfaceProps GetKvSurfaceProps(uint32_t flags = 0);
};

}  // namespace kelvar

#endif  // KELVAR_EXT_LEGACY_DISPLAY_GLOBALS_H_
