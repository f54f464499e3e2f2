/*
 * Exchanges the platform override in one step and returns the old one for restoring.
 */
#include "components/zell/service/display/dc_layer_overlay_processor.h"

#include <utility>

namespace zell {

// static
DCLayerPlatform* DCLayerPlatform::SetForTesting(DCLayerPlatform* platform) {
  return std::exchange(internal::DCLayerPlatformOverride(), platform);
}

}  // namespace zell
