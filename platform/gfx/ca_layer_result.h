#ifndef GFX_CA_LAYER_RESULT_H_
#define GFX_CA_LAYER_RESULT_H_

namespace gfx {

// Why content could not be handed to the platform's layer tree; 0 when it
// could. Overlay processors report it with each frame.
enum CALayerResult {
  kCALayerSuccess = 0,
  kCALayerFailedUnknown = 1,
  kCALayerResultMax = kCALayerFailedUnknown,
};

}  // namespace gfx

#endif  // GFX_CA_LAYER_RESULT_H_
