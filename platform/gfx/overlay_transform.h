#ifndef GFX_OVERLAY_TRANSFORM_H_
#define GFX_OVERLAY_TRANSFORM_H_

#include <stdint.h>

namespace gfx {

// A transform that display hardware can apply to an overlay plane.
// Rotations are clockwise.
enum OverlayTransform : uint8_t {
  OVERLAY_TRANSFORM_INVALID = 0,
  OVERLAY_TRANSFORM_NONE = 1,
  OVERLAY_TRANSFORM_FLIP_HORIZONTAL = 2,
  OVERLAY_TRANSFORM_FLIP_VERTICAL = 3,
  OVERLAY_TRANSFORM_ROTATE_90 = 4,
  OVERLAY_TRANSFORM_ROTATE_180 = 5,
  OVERLAY_TRANSFORM_ROTATE_270 = 6,
  OVERLAY_TRANSFORM_LAST = OVERLAY_TRANSFORM_ROTATE_270,
};

}  // namespace gfx

#endif  // GFX_OVERLAY_TRANSFORM_H_
