#ifndef KELVAR_CORE_KV_RASTER_DEVICE_H_
#define KELVAR_CORE_KV_RASTER_DEVICE_H_

// Internal to the raster engine: the cairo device behind raster canvases,
// and the conversion of images into cairo sources.

#include <cairo.h>
#include <pixman.h>

#include <memory>
#include <vector>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_owned_memory.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_shader.h"

// A cairo image surface (caller owns a reference) over the image's pixels
// as premultiplied native 32-bit pixels, sharing them when they already are
// (the surface keeps the image alive) and converting a copy otherwise.
// subset (clipped to the image) limits the surface to part of the image.
// Null when the image has no pixels to draw (a promise image whose texture
// was not supplied, an unknown colour type).
cairo_surface_t* KvImageToCairoSurface(const KvImage* image, const KvIRect* subset = nullptr);
// The pixels an image draws with: raster images share theirs, promise
// images give their supplied texture's store (asking for it on first use),
// YUVA promise images a conversion of their planes. False when there is
// nothing to draw.
bool KvImageBitmapForDrawing(const KvImage* image, KvBitmap* bitmap);
// A cairo image surface over a native premultiplied bitmap, keeping its
// pixel store alive; null when cairo refuses it.
cairo_surface_t* KvBitmapToCairoSurface(const KvBitmap& bitmap, const KvIRect* subset = nullptr);

// cairo filter for sampling options.
cairo_filter_t KvCairoFilter(const KvSamplingOptions& sampling);
cairo_extend_t KvCairoExtend(KvTileMode mode);
// false when m is singular or not finite (cairo refuses such matrices).
bool KvToCairoMatrix(const KvMatrix& m, cairo_matrix_t* out);

// pixman's operator for the modes the engine blends itself (src-in, dst-in,
// src-out, dst-atop, modulate); false for the others. Modulate is the
// destination in reverse of opaque white through the source as a
// component-alpha mask (*component_alpha set), which multiplies the
// channels.
bool KvPixmanOperator(KvBlendMode mode, pixman_op_t* op, bool* component_alpha);
// pixman's 16-bit colour for a premultiplied native 32-bit pixel.
pixman_color_t KvPixmanColor(uint32_t premul);

class KvRasterDevice {
 public:
  // target must hold premultiplied or opaque pixels of a colour type that
  // converts to and from the native 32-bit type; other than native pixels
  // draw through a shadow copy. Null when the pixmap cannot be drawn.
  static std::unique_ptr<KvRasterDevice> Make(const KvPixmap& target);
  // Keeps the pixel store of target alive as long as the device.
  void setOwner(const KvBitmap& owner) { fOwner = owner; }
  // Counts the memory the device holds for itself (its shadow copy, its
  // open layers) in `account`, that of a GPU context its target belongs to.
  void setOwnedMemory(kv_sp<KvOwnedMemory> account);
  ~KvRasterDevice();

  const KvPixmap& target() const { return fTarget; }
  // Brings the target up to date (converts the shadow back).
  void flush();
  // Converts src into the pixels at (x, y), clipped; drawing state is kept.
  bool writePixels(const KvPixmap& src, int x, int y);

  void save();
  void saveLayer(const KvCanvas::SaveLayerRec& rec, const KvMatrix& ctm);
  void restore();

  void clipPath(const KvPath* path, const KvRect* rect, const KvMatrix& ctm, KvClipOp op, bool aa);
  void clipShader(kv_sp<KvShader> shader, const KvMatrix& ctm, KvClipOp op);

  // Fills (or strokes, per paint) path, or the whole clip for a null path.
  void drawPath(const KvPath* path, const KvPaint& paint, const KvMatrix& ctm);
  // Fills rect with the paint's solid colour straight through pixman, with
  // the pixels drawPath gives, when its device edges fall on whole pixels
  // under a scale-translate matrix, clip (device) is the whole clip, no
  // layer is open and the paint has a plain fill. False, with nothing
  // drawn, when the draw does not qualify.
  bool fillSolidRect(const KvRect& rect, const KvIRect& clip, const KvPaint& paint,
                     const KvMatrix& ctm);
  void drawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                     const KvSamplingOptions& sampling, const KvPaint* paint,
                     KvCanvas::SrcRectConstraint constraint, const KvMatrix& ctm);

 private:
  struct Layer {
    KvPaint paint;
    bool has_paint = false;
  };
  struct ClipShader {
    kv_sp<KvShader> shader;
    KvMatrix ctm;
    KvClipOp op;
    size_t level;
  };
  struct SaveRec {
    bool is_layer = false;
    Layer layer;
    KvMatrix ctm;  // of the layer, for its image filter
    KvIRect clip;  // device clip bounds the layer is drawn into
    KvOwnedMemory::Hold memory;  // the layer's pixels
  };

  KvRasterDevice() = default;

  // Draws source (a pattern in local space, reference adopted) through the
  // coverage of path (null: the whole clip) with paint's alpha, blend mode,
  // colour and mask filters. solid: the paint's colour (already filtered)
  // is the source.
  void composite(cairo_pattern_t* source, bool solid, const KvPath* path, const KvPaint& paint,
                 const KvMatrix& ctm, float alpha);
  void compositeSlow(cairo_pattern_t* source, bool filter_source, const KvPath* path,
                     const KvPaint& paint, const KvMatrix& ctm, float alpha);
  // The group compositeSlow blends from: source (adopted) painted under the
  // clip with alpha and, when filter_source, the paint's colour filter.
  cairo_pattern_t* paintColors(cairo_pattern_t* source, bool filter_source, const KvPaint& paint,
                               const KvMatrix& ctm, float alpha);
  // Blends colors (a group from paintColors) through the coverage of path
  // inside the clip, as compositeSlow does.
  void blendThroughCoverage(cairo_pattern_t* colors, const KvPath* path, const KvPaint& paint,
                            const KvMatrix& ctm);
  // The modes the engine blends itself, with pixman in place, where the
  // coverage is whole pixels: the clip is pixel-aligned rectangles and the
  // shape the whole clip or a rectangle the matrix keeps axis-aligned. The
  // pixels of a rectangle's fractional edges go through compositeSlow.
  // False, with nothing drawn, when the draw does not qualify; source stays
  // the caller's.
  bool compositeRects(cairo_pattern_t* source, bool solid, const KvPath* path, const KvPaint& paint,
                      const KvMatrix& ctm, float alpha);
  // The premultiplied pixel source (a solid pattern) paints with alpha.
  uint32_t solidPixel(cairo_pattern_t* source, float alpha);
  // A path whose device points lie beyond cairo's range, cut near the target
  // in device space (false, appending nothing, for any other path).
  bool appendFarPath(const KvPath& path, const cairo_matrix_t& cm);
  void appendPath(const KvPath& path);
  // A path to fill under the current matrix: cut near the target when far.
  void appendFillPath(const KvPath& path);
  // The fill rule of `path`; an inverse fill adds a rectangle around the target.
  void setPathFillRule(const KvPath& path);
  void setCoverageParams(const KvPaint& paint);
  void drawCoverage(const KvPath* path, const KvPaint& paint);
  void didDraw();

  KvIRect deviceClipBounds();
  bool layerOpen() const;

  KvPixmap fTarget;
  KvBitmap fOwner;
  KvBitmap fShadow;  // native copy when the target is not native
  kv_sp<KvOwnedMemory> fOwnedMemory;
  KvOwnedMemory::Hold fShadowMemory;
  cairo_surface_t* fSurface = nullptr;
  cairo_t* fCr = nullptr;
  cairo_t* fPixelCr = nullptr;  // one pixel: solid sources as the engine paints them
  // fillSolidRect's state: the target as a pixman image, and the last colour
  // (clamped) with its pixel and pixman source.
  pixman_image_t* fTargetImage = nullptr;
  pixman_image_t* fSolidImage = nullptr;
  pixman_image_t* fWhiteImage = nullptr;
  KvColor4f fSolidColor = {-1, -1, -1, -1};
  uint32_t fSolidPixel = 0;
  bool fSolidComponentAlpha = false;
  std::vector<SaveRec> fSaves;
  std::vector<ClipShader> fClipShaders;
};

#endif  // KELVAR_CORE_KV_RASTER_DEVICE_H_
