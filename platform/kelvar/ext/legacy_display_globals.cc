/*
 * Holds one pixel geometry for the whole process; surface properties copy it when built, so a
 * later change does not reach them.
 */
#include "kelvar/ext/legacy_display_globals.h"

#include <atomic>

namespace kelvar {

namespace {
std::atomic<int> g_pixel_geometry{kRGB_H_KvPixelGeometry};
}  // namespace

void LegacyDisplayGlobals::SetCachedPixelGeometry(KvPixelGeometry geometry) {
  // Relaxed order suffices because no other data is published with the value.
  g_pixel_geometry.store(geometry, std::memory_order_relaxed);
}

KvPixelGeometry LegacyDisplayGlobals::GetCachedPixelGeometry() {
  return static_cast<KvPixelGeometry>(g_pixel_geometry.load(std::memory_order_relaxed));
}

KvSurfaceProps LegacyDisplayGlobals::GetKvSurfaceProps(uint32_t flags) {
  return KvSurfaceProps(flags, GetCachedPixelGeometry());
}

}  // namespace kelvar
