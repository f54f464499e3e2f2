#ifndef GFX_OVERLAY_TRANSFORM_UTILS_H_
#define GFX_OVERLAY_TRANSFORM_UTILS_H_

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/size_f.h"
#include "gfx/geometry/transform.h"
#include "gfx/overlay_transform.h"

namespace gfx {

// The transform that applies |transform| to content of |viewport_bounds|
// and keeps the result in the positive quadrant: the rotated or flipped
// content occupies (0, 0) to the transformed size. NONE, INVALID and
// unknown values give the identity.
Transform OverlayTransformToTransform(OverlayTransform transform, const SizeF& viewport_bounds);

// The transform that undoes |transform| (a 90 degree rotation undoes 270).
OverlayTransform InvertOverlayTransform(OverlayTransform transform);

// The size of content of |size| after |transform|: width and height swap
// for quarter turns.
Size OverlayTransformToSize(OverlayTransform transform, const Size& size);

}  // namespace gfx

#endif  // GFX_OVERLAY_TRANSFORM_UTILS_H_
