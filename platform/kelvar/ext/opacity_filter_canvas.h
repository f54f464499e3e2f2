#ifndef KELVAR_EXT_OPACITY_FILTER_CANVAS_H_
#define KELVAR_EXT_OPACITY_FILTER_CANVAS_H_

#include "kelvar/core/kv_nway_canvas.h"

namespace kelvar {

// Draws into another canvas with every draw's alpha multiplied by a fixed
// opacity and, when asked, image sampling turned to nearest (no filtering).
// State calls (saves, layers, matrices, clips) pass through unchanged, so a
// layer's content takes the opacity once. Does not own the canvas, which
// must outlive it.
class OpacityFilterCanvas : public KvNWayCanvas {
 public:
  OpacityFilterCanvas(KvCanvas* canvas, float opacity, bool disable_image_filtering);
  ~OpacityFilterCanvas() override;

  float opacity() const { return fOpacity; }

 protected:
  void onDrawPaint(const KvPaint& paint) override;
  void onDrawRect(const KvRect& rect, const KvPaint& paint) override;
  void onDrawRRect(const KvRRect& rrect, const KvPaint& paint) override;
  void onDrawPath(const KvPath& path, const KvPaint& paint) override;
  void onDrawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                       const KvSamplingOptions& sampling, const KvPaint* paint,
                       SrcRectConstraint constraint) override;
  void onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4], QuadAAFlags aa_flags,
                        const KvColor4f& color, KvBlendMode mode) override;
  void onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count, const KvPoint dst_clips[],
                            const KvMatrix pre_view_matrices[], const KvSamplingOptions& sampling,
                            const KvPaint* paint, SrcRectConstraint constraint) override;

 private:
  KvPaint filter(const KvPaint& paint) const;
  KvSamplingOptions filter(const KvSamplingOptions& sampling) const;

  const float fOpacity;
  const bool fDisableImageFiltering;
};

}  // namespace kelvar

#endif  // KELVAR_EXT_OPACITY_FILTER_CANVAS_H_
