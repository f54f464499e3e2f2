#ifndef KELVAR_CORE_KV_CANVAS_H_
#define KELVAR_CORE_KV_CANVAS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_m44.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_rrect.h"
#include "kelvar/core/kv_sampling_options.h"
#include "kelvar/core/kv_shader.h"
#include "kelvar/core/kv_surface_props.h"

class KvImageFilter;
class KvRasterDevice;
class KvSurface;

enum class KvClipOp : int {
  kDifference = 0,
  kIntersect = 1,
};

// Drawing interface: a stack of matrix-and-clip states over a device.
//
// A raster canvas (made over a bitmap or by a raster surface) draws real
// pixels with cairo. Its pixels are premultiplied native 32-bit pixels;
// other colour types draw through a native shadow copy that is converted
// back after every operation. Canvases without a device (recording,
// fan-out, overdraw counting) override the protected hooks; the state
// stack, matrix and clip bounds are kept here for all of them.
//
// Limits of the raster engine: matrices draw with their affine part (a
// perspective row is ignored); colours are treated as sRGB, the colour
// spaces of images and targets do not convert during drawing; per-edge
// anti-aliasing of edge-AA quads anti-aliases the whole shape when any edge
// asks for it.
class KvCanvas {
 public:
  enum SrcRectConstraint : int {
    kStrict_SrcRectConstraint = 0,  // sample only inside the source rectangle
    kFast_SrcRectConstraint = 1,    // may sample outside it
  };

  enum QuadAAFlags : unsigned {
    kLeft_QuadAAFlag = 0b0001,
    kTop_QuadAAFlag = 0b0010,
    kRight_QuadAAFlag = 0b0100,
    kBottom_QuadAAFlag = 0b1000,
    kNone_QuadAAFlags = 0b0000,
    kAll_QuadAAFlags = 0b1111,
  };

  using SaveLayerFlags = uint32_t;
  enum SaveLayerFlagsSet : uint32_t {
    kPreserveLCDText_SaveLayerFlag = 1 << 1,
    // The layer starts as a copy of what is beneath it.
    kInitWithPrevious_SaveLayerFlag = 1 << 2,
  };

  struct SaveLayerRec {
    SaveLayerRec() = default;
    SaveLayerRec(const KvRect* bounds, const KvPaint* paint, SaveLayerFlags flags = 0)
        : fBounds(bounds), fPaint(paint), fSaveLayerFlags(flags) {}
    SaveLayerRec(const KvRect* bounds, const KvPaint* paint, const KvImageFilter* backdrop,
                 SaveLayerFlags flags)
        : fBounds(bounds), fPaint(paint), fBackdrop(backdrop), fSaveLayerFlags(flags) {}
    SaveLayerRec(const KvRect* bounds, const KvPaint* paint, const KvImageFilter* backdrop,
                 float backdrop_scale, SaveLayerFlags flags)
        : fBounds(bounds), fPaint(paint), fBackdrop(backdrop),
          fExperimentalBackdropScale(backdrop_scale), fSaveLayerFlags(flags) {}

    const KvRect* fBounds = nullptr;    // local space; null for the whole clip
    const KvPaint* fPaint = nullptr;    // alpha, blend mode and filters of the restore
    // Filters the content beneath into the new layer (the layer starts with it).
    const KvImageFilter* fBackdrop = nullptr;
    float fExperimentalBackdropScale = 1;
    SaveLayerFlags fSaveLayerFlags = 0;
  };

  struct ImageSetEntry {
    ImageSetEntry() = default;
    ImageSetEntry(kv_sp<const KvImage> image, const KvRect& src, const KvRect& dst,
                  int matrix_index, float alpha, unsigned aa_flags, bool has_clip)
        : fImage(std::move(image)), fSrcRect(src), fDstRect(dst), fMatrixIndex(matrix_index),
          fAlpha(alpha), fAAFlags(aa_flags), fHasClip(has_clip) {}

    kv_sp<const KvImage> fImage;
    KvRect fSrcRect;
    KvRect fDstRect;
    int fMatrixIndex = -1;  // index into the pre-view matrices, -1 for none
    float fAlpha = 1;
    unsigned fAAFlags = kNone_QuadAAFlags;
    bool fHasClip = false;  // four points of the clip array belong to this entry
  };

  // A raster canvas drawing into bitmap's pixels (which it shares). A
  // bitmap without pixels, with immutable pixels or with a colour type the
  // engine cannot convert to gives a canvas that draws nothing.
  explicit KvCanvas(const KvBitmap& bitmap);
  KvCanvas(const KvBitmap& bitmap, const KvSurfaceProps& props);
  // Raster canvas over caller memory; null when the info or memory is
  // unusable.
  static std::unique_ptr<KvCanvas> MakeRasterDirect(const KvImageInfo& info, void* pixels,
                                                    size_t row_bytes,
                                                    const KvSurfaceProps* props = nullptr);

  KvCanvas(const KvCanvas&) = delete;
  KvCanvas& operator=(const KvCanvas&) = delete;
  virtual ~KvCanvas();

  // Target description (unknown colour type for canvases without pixels).
  virtual KvImageInfo imageInfo() const;
  KvISize getBaseLayerSize() const { return fSize; }
  const KvSurfaceProps& getBaseProps() const { return fProps; }
  bool getProps(KvSurfaceProps* props) const;
  // The surface that made this canvas, if any.
  KvSurface* getSurface() const { return fSurface; }

  // The pixels of a raster canvas's base layer.
  bool peekPixels(KvPixmap* pixmap);
  bool readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes, int src_x,
                  int src_y);
  bool readPixels(const KvPixmap& dst, int src_x, int src_y);
  bool readPixels(const KvBitmap& dst, int src_x, int src_y);
  // Converts the pixels into the base layer at (x, y), clipped; ignores
  // matrix and clip.
  bool writePixels(const KvImageInfo& info, const void* pixels, size_t row_bytes, int x, int y);

  // State. The counts start at 1; restore on the base state does nothing.
  int save();
  int saveLayer(const KvRect* bounds, const KvPaint* paint);
  int saveLayer(const KvRect& bounds, const KvPaint* paint) { return saveLayer(&bounds, paint); }
  int saveLayer(const SaveLayerRec& rec);
  int saveLayerAlphaf(const KvRect* bounds, float alpha);
  int saveLayerAlpha(const KvRect* bounds, unsigned alpha) {
    return saveLayerAlphaf(bounds, static_cast<float>(alpha & 0xFF) / 255.0f);
  }
  void restore();
  int getSaveCount() const { return static_cast<int>(fMCStack.size()); }
  // Restores until the count is save_count (at least 1).
  void restoreToCount(int save_count);

  // Transforms act before the current matrix (they pre-concatenate).
  void translate(float dx, float dy);
  void scale(float sx, float sy);
  void rotate(float degrees);
  void concat(const KvMatrix& matrix);
  void concat(const KvM44& matrix);
  void setMatrix(const KvMatrix& matrix);
  void setMatrix(const KvM44& matrix);
  void resetMatrix() { setMatrix(KvM44()); }
  KvMatrix getTotalMatrix() const { return top().fMatrix.asM33(); }
  KvM44 getLocalToDevice() const { return top().fMatrix; }

  // Clips, in local space. Anti-aliased clips give partial coverage at
  // their edges.
  void clipRect(const KvRect& rect, KvClipOp op, bool do_anti_alias);
  void clipRect(const KvRect& rect, KvClipOp op = KvClipOp::kIntersect) { clipRect(rect, op, false); }
  void clipRect(const KvRect& rect, bool do_anti_alias) {
    clipRect(rect, KvClipOp::kIntersect, do_anti_alias);
  }
  void clipIRect(const KvIRect& rect, KvClipOp op = KvClipOp::kIntersect) {
    clipRect(KvRect::Make(rect), op, false);
  }
  void clipRRect(const KvRRect& rrect, KvClipOp op, bool do_anti_alias);
  void clipRRect(const KvRRect& rrect, bool do_anti_alias = false) {
    clipRRect(rrect, KvClipOp::kIntersect, do_anti_alias);
  }
  void clipPath(const KvPath& path, KvClipOp op, bool do_anti_alias);
  void clipPath(const KvPath& path, bool do_anti_alias = false) {
    clipPath(path, KvClipOp::kIntersect, do_anti_alias);
  }
  // Coverage scaled by the shader's alpha (or one minus it for difference).
  void clipShader(kv_sp<KvShader> shader, KvClipOp op = KvClipOp::kIntersect);

  // Conservative device bounds of the clip (empty when nothing can draw).
  KvIRect getDeviceClipBounds() const { return top().fClipBounds; }
  bool getDeviceClipBounds(KvIRect* bounds) const;
  KvRect getLocalClipBounds() const;
  bool isClipEmpty() const { return top().fClipBounds.isEmpty(); }
  // True when the clip is exactly its device bounds.
  bool isClipRect() const { return top().fClipIsRect && !isClipEmpty(); }
  // True when rect (local) certainly falls outside the clip.
  bool quickReject(const KvRect& rect) const;

  // Drawing.
  void drawColor(KvColor color, KvBlendMode mode = KvBlendMode::kSrcOver);
  void drawColor(const KvColor4f& color, KvBlendMode mode = KvBlendMode::kSrcOver);
  // Replaces the pixels inside the clip (kSrc).
  void clear(KvColor color) { drawColor(color, KvBlendMode::kSrc); }
  void clear(const KvColor4f& color) { drawColor(color, KvBlendMode::kSrc); }
  void drawPaint(const KvPaint& paint);
  void drawRect(const KvRect& rect, const KvPaint& paint);
  void drawIRect(const KvIRect& rect, const KvPaint& paint) { drawRect(KvRect::Make(rect), paint); }
  void drawRRect(const KvRRect& rrect, const KvPaint& paint);
  void drawOval(const KvRect& oval, const KvPaint& paint);
  void drawPath(const KvPath& path, const KvPaint& paint);
  void drawLine(float x0, float y0, float x1, float y1, const KvPaint& paint);
  void drawImage(const KvImage* image, float left, float top,
                 const KvSamplingOptions& sampling = KvSamplingOptions(),
                 const KvPaint* paint = nullptr);
  void drawImage(const kv_sp<KvImage>& image, float left, float top,
                 const KvSamplingOptions& sampling = KvSamplingOptions(),
                 const KvPaint* paint = nullptr) {
    drawImage(image.get(), left, top, sampling, paint);
  }
  // The src part of the image mapped onto dst. src is clipped to the
  // image (dst shrinks in proportion); nothing is drawn when it misses.
  void drawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                     const KvSamplingOptions& sampling, const KvPaint* paint,
                     SrcRectConstraint constraint);
  void drawImageRect(const kv_sp<KvImage>& image, const KvRect& src, const KvRect& dst,
                     const KvSamplingOptions& sampling, const KvPaint* paint,
                     SrcRectConstraint constraint) {
    drawImageRect(image.get(), src, dst, sampling, paint, constraint);
  }
  void drawImageRect(const KvImage* image, const KvRect& dst, const KvSamplingOptions& sampling,
                     const KvPaint* paint = nullptr);
  void drawImageRect(const kv_sp<KvImage>& image, const KvRect& dst,
                     const KvSamplingOptions& sampling, const KvPaint* paint = nullptr) {
    drawImageRect(image.get(), dst, sampling, paint);
  }

  // A rectangle (or, with clip, the four-point polygon clip[0..3] inside
  // it) in one colour.
  void experimental_DrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4], QuadAAFlags aa_flags,
                                   const KvColor4f& color, KvBlendMode mode);
  // Each entry drawn as drawImageRect with the paint (its alpha times the
  // entry's), after pre-concatenating pre_view_matrices[fMatrixIndex] and
  // clipping to the entry's four points of dst_clips (taken in order by the
  // entries that have fHasClip).
  void experimental_DrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                       const KvPoint dst_clips[],
                                       const KvMatrix pre_view_matrices[],
                                       const KvSamplingOptions& sampling, const KvPaint* paint,
                                       SrcRectConstraint constraint);

 protected:
  enum SaveLayerStrategy { kFullLayer_SaveLayerStrategy, kNoLayer_SaveLayerStrategy };

  // A canvas without a device, of the given size.
  KvCanvas(int width, int height, const KvSurfaceProps* props = nullptr);

  // Hooks, called after the state was updated for matrix and clip calls and
  // before it is for save and restore. The defaults draw on the raster
  // device (or do nothing without one).
  virtual void willSave();
  virtual SaveLayerStrategy getSaveLayerStrategy(const SaveLayerRec& rec);
  virtual void willRestore();
  virtual void didSetM44(const KvM44& total);
  virtual void onClipRect(const KvRect& rect, KvClipOp op, bool aa);
  virtual void onClipRRect(const KvRRect& rrect, KvClipOp op, bool aa);
  virtual void onClipPath(const KvPath& path, KvClipOp op, bool aa);
  virtual void onClipShader(kv_sp<KvShader> shader, KvClipOp op);
  virtual void onDrawPaint(const KvPaint& paint);
  virtual void onDrawRect(const KvRect& rect, const KvPaint& paint);
  virtual void onDrawRRect(const KvRRect& rrect, const KvPaint& paint);
  virtual void onDrawPath(const KvPath& path, const KvPaint& paint);
  virtual void onDrawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                               const KvSamplingOptions& sampling, const KvPaint* paint,
                               SrcRectConstraint constraint);
  virtual void onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4], QuadAAFlags aa_flags,
                                const KvColor4f& color, KvBlendMode mode);
  virtual void onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                    const KvPoint dst_clips[], const KvMatrix pre_view_matrices[],
                                    const KvSamplingOptions& sampling, const KvPaint* paint,
                                    SrcRectConstraint constraint);

 private:
  friend class KvSurface;

  struct MCRec {
    KvM44 fMatrix;
    KvIRect fClipBounds;
    bool fClipIsRect = true;
    bool fIsLayer = false;
  };
  const MCRec& top() const { return fMCStack.back(); }
  MCRec& top() { return fMCStack.back(); }
  void init(const KvSurfaceProps* props);
  void internalSetMatrix(const KvM44& m);
  void updateClipBounds(const KvRect& local_bounds, KvClipOp op, bool exact_rect);
  void internalRestore();

  std::vector<MCRec> fMCStack;
  KvISize fSize;
  KvSurfaceProps fProps;
  std::unique_ptr<KvRasterDevice> fDevice;
  KvSurface* fSurface = nullptr;
};

#endif  // KELVAR_CORE_KV_CANVAS_H_
