#ifndef KELVAR_CORE_KV_NWAY_CANVAS_H_
#define KELVAR_CORE_KV_NWAY_CANVAS_H_

#include <vector>

#include "kelvar/core/kv_canvas.h"

// Forwards every call to each added canvas, in the order they were added.
// It owns none of them; each must outlive its membership.
class KvNWayCanvas : public KvCanvas {
 public:
  KvNWayCanvas(int width, int height);
  ~KvNWayCanvas() override;

  void addCanvas(KvCanvas* canvas);
  void removeCanvas(KvCanvas* canvas);
  void removeAll();

 protected:
  void willSave() override;
  SaveLayerStrategy getSaveLayerStrategy(const SaveLayerRec& rec) override;
  void willRestore() override;
  void didSetM44(const KvM44& total) override;
  void onClipRect(const KvRect& rect, KvClipOp op, bool aa) override;
  void onClipRRect(const KvRRect& rrect, KvClipOp op, bool aa) override;
  void onClipPath(const KvPath& path, KvClipOp op, bool aa) override;
  void onClipShader(kv_sp<KvShader> shader, KvClipOp op) override;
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

  std::vector<KvCanvas*> fList;
};

// Counts how often each pixel is drawn: every draw adds 1/255 to the alpha
// of the pixels it touches (its geometry, whatever the paint), with the plus
// blend mode, on the wrapped canvas. Clips and matrices pass through.
class KvOverdrawCanvas : public KvNWayCanvas {
 public:
  explicit KvOverdrawCanvas(KvCanvas* canvas);
  ~KvOverdrawCanvas() override;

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
  // The paint every counted draw uses, with the geometry's anti-aliasing.
  KvPaint countPaint(bool aa, const KvPaint* style) const;
};

#endif  // KELVAR_CORE_KV_NWAY_CANVAS_H_
