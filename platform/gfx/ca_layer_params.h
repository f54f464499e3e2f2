#ifndef GFX_CA_LAYER_PARAMS_H_
#define GFX_CA_LAYER_PARAMS_H_

#include <stdint.h>

#include "gfx/geometry/size.h"

namespace gfx {

// The content of a platform compositing layer handed to the browser after a
// swap: a context id (no layer-surface handle is carried on this platform),
// its size in pixels and the scale factor.
struct CALayerParams {
  bool is_empty = true;
  uint32_t ca_context_id = 0;
  Size pixel_size;
  float scale_factor = 1.f;

  friend bool operator==(const CALayerParams&, const CALayerParams&) = default;
};

}  // namespace gfx

#endif  // GFX_CA_LAYER_PARAMS_H_
