/*
 * Passes draws on to a wrapped canvas with their alpha scaled by a fixed opacity. Each draw
 * override adjusts its paint, colour or sampling and then calls the KvNWayCanvas version, which
 * does the forwarding. Opacity and the sampling switch are set once at construction.
 */
#include "kelvar/ext/opacity_filter_canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvar {

namespace {
// NaN and both infinities become 1, fully opaque; finite values are clamped, so 1.5 gives 1 and
// -0.2 gives 0.
float ClampOpacity(float opacity) {
  return std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

// A null canvas gives a 0x0 canvas with no target, so its draws go nowhere.
OpacityFilterCanvas::OpacityFilterCanvas(KvCanvas* canvas, float opacity,
                                         bool disable_image_filtering)
    : KvNWayCanvas(canvas ? canvas->getBaseLayerSize().fWidth : 0,
                   canvas ? canvas->getBaseLayerSize().fHeight : 0),
      fOpacity(ClampOpacity(opacity)),
      fDisableImageFiltering(disable_image_filtering) {
  if (canvas) {
    // Start from the wrapped canvas's matrix; its clip stays its own.
    setMatrix(canvas->getLocalToDevice());
    // Added after setMatrix, so that call is not forwarded to a canvas that already has this
    // matrix.
    addCanvas(canvas);
  }
}

OpacityFilterCanvas::~OpacityFilterCanvas() = default;

KvPaint OpacityFilterCanvas::filter(const KvPaint& paint) const {
  KvPaint out = paint;
  // Multiplies rather than replaces: paint alpha 0.5 at opacity 0.5 gives 0.25.
  if (fOpacity < 1) out.setAlphaf(paint.getAlphaf() * fOpacity);
  return out;
}

KvSamplingOptions OpacityFilterCanvas::filter(const KvSamplingOptions& sampling) const {
  return fDisableImageFiltering ? KvSamplingOptions() : sampling;
}

void OpacityFilterCanvas::onDrawPaint(const KvPaint& paint) {
  KvNWayCanvas::onDrawPaint(filter(paint));
}

void OpacityFilterCanvas::onDrawRect(const KvRect& rect, const KvPaint& paint) {
  KvNWayCanvas::onDrawRect(rect, filter(paint));
}

void OpacityFilterCanvas::onDrawRRect(const KvRRect& rrect, const KvPaint& paint) {
  KvNWayCanvas::onDrawRRect(rrect, filter(paint));
}

void OpacityFilterCanvas::onDrawPath(const KvPath& path, const KvPaint& paint) {
  KvNWayCanvas::onDrawPath(path, filter(paint));
}

void OpacityFilterCanvas::onDrawImageRect(const KvImage* image, const KvRect& src,
                                          const KvRect& dst, const KvSamplingOptions& sampling,
                                          const KvPaint* paint, SrcRectConstraint constraint) {
  // A missing paint still has to carry the opacity, so a default one stands in; passing null on
  // would draw the image at full strength.
  const KvPaint filtered = filter(paint ? *paint : KvPaint());
  KvNWayCanvas::onDrawImageRect(image, src, dst, filter(sampling), &filtered, constraint);
}

void OpacityFilterCanvas::onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4],
                                           QuadAAFlags aa_flags, const KvColor4f& color,
                                           KvBlendMode mode) {
  // This draw has a bare colour instead of a paint, so its alpha is scaled directly and filter()
  // is not involved.
  KvColor4f c = color;
  c.fA *= fOpacity;
  KvNWayCanvas::onDrawEdgeAAQuad(rect, clip, aa_flags, c, mode);
}

void OpacityFilterCanvas::onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                               const KvPoint dst_clips[],
                                               const KvMatrix pre_view_matrices[],
                                               const KvSamplingOptions& sampling,
                                               const KvPaint* paint,
                                               SrcRectConstraint constraint) {
  // The opacity goes into the one paint shared by the set; the entries themselves are passed on
  // untouched.
  const KvPaint filtered = filter(paint ? *paint : KvPaint());
  KvNWayCanvas::onDrawEdgeAAImageSet(image_set, count, dst_clips, pre_view_matrices,
                                     filter(sampling), &filtered, constraint);
}

}  // namespace kelvar
