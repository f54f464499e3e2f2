/*
 * Defines the special members out of line; a copy duplicates each field of the layer.
 */
#include "components/zell/service/display/dc_layer_overlay.h"

namespace zell {

DCLayerOverlay::DCLayerOverlay() = default;
DCLayerOverlay::DCLayerOverlay(const DCLayerOverlay&) = default;
DCLayerOverlay& DCLayerOverlay::operator=(const DCLayerOverlay&) = default;
DCLayerOverlay::~DCLayerOverlay() = default;

}  // namespace zell
