#ifndef GFX_CA_LAYER_RESULT_H_
#define GFX_CA_LAYER_RESULT_H_

namespace gfx {

// Why content could not be handed to the platform's layer tree; 0 when it
// could. Overlay processors report it with each frame.
enum CALayerResult {
  kCALayerSuccess = 0,
  kCALayerFailedUnknown = 1,
  // The display has no overlay processing at all.
  kCALayerFailedOverlayDisabled = 32,
  kCALayerResultMax = kCALayerFailedOverlayDisabled,
};

}  // namespace gfx

#endif  // GFX_CA_LAYER_RESULT_H_
