#ifndef KELVAR_CORE_KV_IMAGE_FILTER_H_
#define KELVAR_CORE_KV_IMAGE_FILTER_H_

#include <cstdint>
#include <vector>

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_shader.h"

// Turns the pixels of a layer into other pixels: a graph of nodes, each
// with an optional input (null means the layer itself) and an optional crop
// rectangle in local space. Filters run in device space: the canvas matrix
// maps their parameters.
class KvImageFilter : public KvRefCnt {
 public:
  enum MapDirection {
    kForward_MapDirection,  // where content of the source ends up
    kReverse_MapDirection,  // what source is needed for an output area
  };

  // Device-space bounds after (forward) or before (reverse) the filter.
  KvIRect filterBounds(const KvIRect& src, const KvMatrix& ctm, MapDirection direction,
                       const KvIRect* input_rect = nullptr) const;
  // Local-space bounds of the output for content within bounds.
  KvRect computeFastBounds(const KvRect& bounds) const;

  // True (and *filter set, referenced) when the whole filter is one colour
  // filter applied to its source.
  bool asAColorFilter(KvColorFilter** filter) const;
  bool isColorFilterNode(KvColorFilter** filter) const;

  // The filter with its parameters mapped by m before the canvas matrix.
  kv_sp<KvImageFilter> makeWithLocalMatrix(const KvMatrix& m) const;

  // Filters src (premultiplied N32 pixels whose top-left sits at origin in
  // device space) under ctm. Only the output inside clip (device space) is
  // computed, and no node allocates for pixels outside what it needs for
  // it; a null clip asks for the whole output (the forward filterBounds of
  // src). False when the result is empty; otherwise *dst and *dst_origin
  // hold it, within clip.
  bool filterImage(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, KvBitmap* dst,
                   KvIPoint* dst_origin, const KvIRect* clip = nullptr) const;

  // Node access.
  KvImageFilter* getInput() const { return fInput.get(); }
  const KvRect* cropRect() const { return fHasCrop ? &fCrop : nullptr; }

 protected:
  KvImageFilter(kv_sp<KvImageFilter> input, const KvRect* crop);

  // The node's own work on its (already filtered) input: its output inside
  // clip (device space, not empty, within the crop) only.
  virtual bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm,
                        const KvIRect& clip, KvBitmap* dst, KvIPoint* dst_origin) const = 0;
  virtual KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                                     MapDirection direction) const = 0;
  virtual KvRect onComputeFastBounds(const KvRect& bounds) const = 0;
  virtual bool onIsColorFilterNode(KvColorFilter** filter) const { return false; }

 private:
  kv_sp<KvImageFilter> fInput;
  KvRect fCrop;
  bool fHasCrop = false;
};

namespace KvImageFilters {
// Moves the input by (dx, dy) in local space.
kv_sp<KvImageFilter> Offset(float dx, float dy, kv_sp<KvImageFilter> input,
                            const KvRect* crop_rect = nullptr);
// Applies the colour filter to the input; null for a null colour filter.
kv_sp<KvImageFilter> ColorFilter(kv_sp<KvColorFilter> cf, kv_sp<KvImageFilter> input,
                                 const KvRect* crop_rect = nullptr);
// outer applied to the result of inner; either may be null.
kv_sp<KvImageFilter> Compose(kv_sp<KvImageFilter> outer, kv_sp<KvImageFilter> inner);

// Gaussian blur approximated by three successive box blurs per axis (see
// KvBlurBoxes), horizontal pass first. Sigmas are local and map to device
// space by the lengths of the matrix's mapped unit vectors (capped at 256
// device pixels). Decal tiling grows the output by ceil(3 sigma) on each
// side; the other modes keep the input's bounds and read the tiled input.
// Null for negative or non-finite sigmas.
kv_sp<KvImageFilter> Blur(float sigma_x, float sigma_y, KvTileMode tile_mode,
                          kv_sp<KvImageFilter> input, const KvRect* crop_rect = nullptr);
inline kv_sp<KvImageFilter> Blur(float sigma_x, float sigma_y, kv_sp<KvImageFilter> input,
                                 const KvRect* crop_rect = nullptr) {
  return Blur(sigma_x, sigma_y, KvTileMode::kDecal, std::move(input), crop_rect);
}
// The input's alpha, blurred (decal), tinted with color (unpremultiplied)
// and moved by (dx, dy); the input is drawn over it (source-over) unless
// only the shadow is asked for.
kv_sp<KvImageFilter> DropShadow(float dx, float dy, float sigma_x, float sigma_y,
                                const KvColor4f& color, kv_sp<KvImageFilter> input,
                                const KvRect* crop_rect = nullptr);
kv_sp<KvImageFilter> DropShadowOnly(float dx, float dy, float sigma_x, float sigma_y,
                                    const KvColor4f& color, kv_sp<KvImageFilter> input,
                                    const KvRect* crop_rect = nullptr);
// Inside lens_bounds (local), each pixel shows the input at
// c + (p - c) / zoom_amount (c the lens centre, p the pixel centre, nearest
// sample). Within inset of the lens edge the source point moves back
// towards p in proportion to the distance from the edge, so the edge joins
// the unzoomed content. Pixels outside the lens pass unchanged; every
// sample lies in the lens. Null for an empty or non-finite lens, a zoom
// below 1 or a negative inset.
kv_sp<KvImageFilter> Magnifier(const KvRect& lens_bounds, float zoom_amount, float inset,
                               kv_sp<KvImageFilter> input, const KvRect* crop_rect = nullptr);
// Pixels whose centre lies in the region (local rects, mapped by the
// matrix) and whose alpha is below inner_min are scaled up to alpha
// inner_min; pixels outside it with alpha above outer_max are scaled down
// to outer_max. Thresholds are in [0, 1] (clamped); transparent pixels stay
// transparent. Null for non-finite thresholds.
kv_sp<KvImageFilter> AlphaThreshold(std::vector<KvIRect> region, float inner_min, float outer_max,
                                    kv_sp<KvImageFilter> input, const KvRect* crop_rect = nullptr);
}  // namespace KvImageFilters

// The box blurs that approximate a Gaussian of standard deviation sigma:
// d = floor(sigma * 3 * sqrt(2 pi) / 4 + 0.5); for odd d three centred boxes
// of width d; for even d two boxes of width d (the first reaching one pixel
// further left, the second one pixel further right) and a centred box of
// width d + 1. No boxes (no blur) when d is at most 1. Each pass rounds the
// window mean of every byte to nearest; samples outside the line are 0.
struct KvBlurBoxes {
  struct Box {
    int size = 0;
    int first = 0;  // window of output i: [i + first, i + first + size)
  };
  int count = 0;
  Box box[3];

  static KvBlurBoxes ForSigma(float sigma);
  // Runs the passes over a line of packed 8-bit channels, in place; samples
  // outside the line count as 0. The second form keeps its working buffer
  // in `scratch`, for callers that blur many lines.
  void apply(std::vector<uint32_t>& line) const;
  void apply(std::vector<uint32_t>& line, std::vector<uint32_t>& scratch) const;
  // As above for the samples of `line` in [nonzero_begin, nonzero_end), the
  // others counting as 0, giving only the outputs in [begin, end) (the rest
  // of `line` is left undefined): each pass runs only over the outputs the
  // next needs whose window meets a nonzero sample.
  void apply(std::vector<uint32_t>& line, std::vector<uint32_t>& scratch, int64_t begin,
             int64_t end, int64_t nonzero_begin, int64_t nonzero_end) const;
};

// Source-over of premultiplied native 32-bit pixels, rounded per channel.
uint32_t KvPremulSrcOver(uint32_t src, uint32_t dst);

#endif  // KELVAR_CORE_KV_IMAGE_FILTER_H_
