#ifndef KELVAR_CORE_KV_IMAGE_FILTER_H_
#define KELVAR_CORE_KV_IMAGE_FILTER_H_

#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_filter.h"
#include "kelvar/core/kv_matrix.h"
#include "kelvar/core/kv_point.h"
#include "kelvar/core/kv_rect.h"
#include "kelvar/core/kv_ref_cnt.h"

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
  // device space) under ctm. False when the result is empty; otherwise
  // *dst and *dst_origin hold it.
  bool filterImage(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, KvBitmap* dst,
                   KvIPoint* dst_origin) const;

  // Node access.
  KvImageFilter* getInput() const { return fInput.get(); }
  const KvRect* cropRect() const { return fHasCrop ? &fCrop : nullptr; }

 protected:
  KvImageFilter(kv_sp<KvImageFilter> input, const KvRect* crop);

  // The node's own work on its (already filtered) input.
  virtual bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, KvBitmap* dst,
                        KvIPoint* dst_origin) const = 0;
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
}  // namespace KvImageFilters

#endif  // KELVAR_CORE_KV_IMAGE_FILTER_H_
