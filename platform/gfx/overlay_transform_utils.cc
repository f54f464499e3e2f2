/*
 * Turns overlay transforms into matrices, inverses and sizes.
 */
#include "gfx/overlay_transform_utils.h"

namespace gfx {

Transform OverlayTransformToTransform(OverlayTransform transform, const SizeF& viewport_bounds) {
  // These are the sizes before the transform. To undo a quarter turn of 100x50 content, pass the
  // inverse together with the turned size, 50x100.
  const double w = viewport_bounds.width(), h = viewport_bounds.height();
  switch (transform) {
    case OVERLAY_TRANSFORM_FLIP_HORIZONTAL:
      // The arguments a, b, c, d, e, f mean x' = ax + cy + e and y' = bx + dy + f; here x' = w -
      // x.
      return Transform::Affine(-1, 0, 0, 1, w, 0);
    case OVERLAY_TRANSFORM_FLIP_VERTICAL:
      return Transform::Affine(1, 0, 0, -1, 0, h);
    case OVERLAY_TRANSFORM_ROTATE_90:
      // (x, y) -> (h - y, x).
      return Transform::Affine(0, 1, -1, 0, h, 0);
    case OVERLAY_TRANSFORM_ROTATE_180:
      return Transform::Affine(-1, 0, 0, -1, w, h);
    case OVERLAY_TRANSFORM_ROTATE_270:
      // (x, y) -> (y, w - x).
      return Transform::Affine(0, -1, 1, 0, 0, w);
    default:
      return Transform();
  }
}

OverlayTransform InvertOverlayTransform(OverlayTransform transform) {
  switch (transform) {
    case OVERLAY_TRANSFORM_ROTATE_90:
      return OVERLAY_TRANSFORM_ROTATE_270;
    case OVERLAY_TRANSFORM_ROTATE_270:
      return OVERLAY_TRANSFORM_ROTATE_90;
    default:
      // Flips and the half turn are their own inverses.
      return transform;
  }
}

Size OverlayTransformToSize(OverlayTransform transform, const Size& size) {
  if (transform == OVERLAY_TRANSFORM_ROTATE_90 || transform == OVERLAY_TRANSFORM_ROTATE_270)
    return Size(size.height(), size.width());
  return size;
}

}  // namespace gfx
