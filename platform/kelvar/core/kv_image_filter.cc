/*
 * Runs a graph of image filter nodes over bitmaps in device space. filterImage settles the output
 * area, asks the node which part of its input that area needs, has the input node compute that
 * part, then passes the result to the node's onFilter. filterBounds and computeFastBounds walk the
 * same graph with rectangles alone. The nodes here get their output pixels through
 * KvFilterCopyArea, whose allocation requests are recorded in one process-wide maximum. The
 * factories at the end check the arguments the node classes rely on.
 */
#include "kelvar/core/kv_image_filter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "kelvar/core/kv_image_filter_internal.h"

namespace {

// Largest request so far, in bytes. Relaxed ordering is enough because no other data is published
// through it.
std::atomic<size_t> g_largest_filter_allocation{0};

// Shifts by whole device pixels. Pixels and device bounds both take the shift from
// KvFilterDeviceOffset, so they round alike and agree.
class OffsetFilter final : public KvImageFilter {
 public:
  OffsetFilter(float dx, float dy, kv_sp<KvImageFilter> input, const KvRect* crop)
      : KvImageFilter(std::move(input), crop), fDx(dx), fDy(dy) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    const KvIPoint d = KvFilterDeviceOffset(fDx, fDy, ctm);
    const KvIRect moved = src.bounds().makeOffset(origin.fX, origin.fY).makeOffset(d.fX, d.fY);
    KvIRect area = moved;
    // A 10x10 source at (0, 0) moved by (4, 0) covers x 4 to 14; a clip of (0, 0, 8, 8) leaves x 4
    // to 8, so the output is 4x8 with its origin at (4, 0).
    if (!area.intersect(clip) || !KvFilterCopyArea(src, moved.topLeft(), area, dst)) return false;
    *dst_origin = area.topLeft();
    return true;
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    KvIPoint d = KvFilterDeviceOffset(fDx, fDy, ctm);
    // An output pixel at x was read from x - d, so the reverse mapping undoes the shift.
    if (direction == kReverse_MapDirection) d = {-d.fX, -d.fY};
    return src.makeOffset(d.fX, d.fY);
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override {
    // Local space: the offset is neither mapped by a matrix nor rounded.
    return bounds.makeOffset(fDx, fDy);
  }

  const float fDx, fDy;
};

class ColorFilterFilter final : public KvImageFilter {
 public:
  ColorFilterFilter(kv_sp<KvColorFilter> cf, kv_sp<KvImageFilter> input, const KvRect* crop)
      : KvImageFilter(std::move(input), crop), fFilter(std::move(cf)) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix&, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    // A filter that paints where there was nothing fills the whole crop
    // area, which clip already lies in.
    KvIRect area = clip;
    // With a crop and a filter that changes transparent black, the test stops before intersect, so
    // area stays the whole clip and may reach past src. Otherwise area shrinks to the source.
    if ((!cropRect() || !fFilter->affectsTransparentBlack()) &&
        !area.intersect(src.bounds().makeOffset(origin.fX, origin.fY))) {
      return false;
    }
    KvBitmap out;
    if (!KvFilterCopyArea(src, origin, area, &out)) return false;
    // Works in place on the copy, row by row, so the pixels of src stay as they were.
    for (int y = 0; y < out.height(); ++y) fFilter->filterPremulN32(out.getAddr32(0, y), out.width());
    *dst = std::move(out);
    *dst_origin = area.topLeft();
    return true;
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    // Forward, the output covers the whole crop wherever the source lies. In reverse each pixel
    // depends just on the one at its own position, so the rectangle passes through unchanged.
    if (direction == kForward_MapDirection && cropRect() && fFilter->affectsTransparentBlack()) {
      return ctm.mapRect(*cropRect()).roundOut();
    }
    return src;
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override {
    if (cropRect() && fFilter->affectsTransparentBlack()) return *cropRect();
    return bounds;
  }
  bool onIsColorFilterNode(KvColorFilter** filter) const override {
    // The caller receives a reference of its own and must release it. A null pointer merely asks
    // whether this is a colour filter node.
    if (filter) *filter = kv_ref_sp(fFilter.get()).release();
    return true;
  }

  const kv_sp<KvColorFilter> fFilter;
};

// outer applied to the output of the input (inner).
class ComposeFilter final : public KvImageFilter {
 public:
  // inner becomes the base class's input, so filterImage runs it first and onFilter receives its
  // output as src.
  ComposeFilter(kv_sp<KvImageFilter> outer, kv_sp<KvImageFilter> inner)
      : KvImageFilter(std::move(inner), nullptr), fOuter(std::move(outer)) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    // Passing clip on keeps the outer result inside the area that filterImage asserts.
    return fOuter->filterImage(src, origin, ctm, dst, dst_origin, &clip);
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    return fOuter->filterBounds(src, ctm, direction);
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override {
    return fOuter->computeFastBounds(bounds);
  }

  const kv_sp<KvImageFilter> fOuter;
};

// The wrapped filter with its local space mapped by a matrix.
class LocalMatrixFilter final : public KvImageFilter {
 public:
  // The wrapped filter is not given to the base as an input, since it would then run under the
  // plain matrix. It runs as a whole graph inside onFilter, under the combined one.
  LocalMatrixFilter(kv_sp<KvImageFilter> wrapped, const KvMatrix& m)
      : KvImageFilter(nullptr, nullptr), fWrapped(std::move(wrapped)), fMatrix(m) {}

 private:
  bool onFilter(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm, const KvIRect& clip,
                KvBitmap* dst, KvIPoint* dst_origin) const override {
    return fWrapped->filterImage(src, origin, KvMatrix::Concat(ctm, fMatrix), dst, dst_origin, &clip);
  }
  KvIRect onFilterNodeBounds(const KvIRect& src, const KvMatrix& ctm,
                             MapDirection direction) const override {
    return fWrapped->filterBounds(src, KvMatrix::Concat(ctm, fMatrix), direction);
  }
  KvRect onComputeFastBounds(const KvRect& bounds) const override {
    KvMatrix inverse;
    if (!fMatrix.invert(&inverse)) return bounds;
    // Takes the bounds into the wrapped filter's space and back. With a scale of 2 around an
    // offset of 5, x 0 to 10 becomes 0 to 5, moves to 5 to 10 and returns as 10 to 20.
    return fMatrix.mapRect(fWrapped->computeFastBounds(inverse.mapRect(bounds)));
  }

  const kv_sp<KvImageFilter> fWrapped;
  const KvMatrix fMatrix;
};

}  // namespace

KvImageFilter::KvImageFilter(kv_sp<KvImageFilter> input, const KvRect* crop)
    : fInput(std::move(input)) {
  // The flag, not the rectangle, records that a crop exists, so an empty crop still counts as one.
  // Sorting lets callers give the edges in either order.
  if (crop) {
    fCrop = *crop;
    fCrop.sort();
    fHasCrop = true;
  }
}

KvIRect KvImageFilter::filterBounds(const KvIRect& src, const KvMatrix& ctm, MapDirection direction,
                                    const KvIRect* input_rect) const {
  const KvIRect crop = fHasCrop ? ctm.mapRect(fCrop).roundOut() : KvIRect();
  // Forward order is input, node, crop. An offset of 10 with a crop of 0 to 50 takes 0 to 100 to
  // 10 to 110, then to 10 to 50. input_rect replaces src here and is ignored in reverse.
  if (direction == kForward_MapDirection) {
    KvIRect r = input_rect ? *input_rect : src;
    if (fInput) r = fInput->filterBounds(r, ctm, direction);
    r = onFilterNodeBounds(r, ctm, direction);
    if (fHasCrop && !r.intersect(crop)) return KvIRect::MakeEmpty();
    return r;
  }
  KvIRect r = src;
  // Reverse runs the steps backwards. Output outside the crop is not produced, so it needs no
  // source: in the same example, 0 to 100 is cut to 0 to 50 and maps to -10 to 40.
  if (fHasCrop && !r.intersect(crop)) return KvIRect::MakeEmpty();
  r = onFilterNodeBounds(r, ctm, direction);
  if (fInput) r = fInput->filterBounds(r, ctm, direction);
  return r;
}

KvRect KvImageFilter::computeFastBounds(const KvRect& bounds) const {
  KvRect r = fInput ? fInput->computeFastBounds(bounds) : bounds;
  r = onComputeFastBounds(r);
  if (fHasCrop && !r.intersect(fCrop)) return KvRect::MakeEmpty();
  return r;
}

bool KvImageFilter::isColorFilterNode(KvColorFilter** filter) const {
  return onIsColorFilterNode(filter);
}

bool KvImageFilter::asAColorFilter(KvColorFilter** filter) const {
  // An input or a crop would make the result differ from the bare colour filter applied to the
  // source; isColorFilterNode ignores both.
  if (fInput || fHasCrop) return false;
  return onIsColorFilterNode(filter);
}

kv_sp<KvImageFilter> KvImageFilter::makeWithLocalMatrix(const KvMatrix& m) const {
  if (m.isIdentity()) return kv_ref_sp(this);
  return kv_make_sp<LocalMatrixFilter>(kv_ref_sp(this), m);
}

bool KvImageFilter::filterImage(const KvBitmap& src, KvIPoint origin, const KvMatrix& ctm,
                                KvBitmap* dst, KvIPoint* dst_origin, const KvIRect* clip) const {
  KvIRect area =
      clip ? *clip : filterBounds(src.bounds().makeOffset(origin.fX, origin.fY), ctm, kForward_MapDirection);
  // Narrows a caller's clip too, which is what lets onFilter take its clip as lying within the
  // crop.
  if (fHasCrop && !area.intersect(ctm.mapRect(fCrop).roundOut())) return false;
  if (area.isEmpty()) return false;
  KvBitmap input = src;
  KvIPoint input_origin = origin;
  if (fInput) {
    // Only what this node reads for its output in area.
    const KvIRect needed = onFilterNodeBounds(area, ctm, kReverse_MapDirection);
    if (!fInput->filterImage(src, origin, ctm, &input, &input_origin, &needed)) return false;
  }
  // Results go to locals first, so a failed call leaves *dst and *dst_origin untouched.
  KvBitmap out;
  KvIPoint out_origin;
  if (input.drawsNothing() || !onFilter(input, input_origin, ctm, area, &out, &out_origin)) return false;
  DCHECK(area.contains(out.bounds().makeOffset(out_origin.fX, out_origin.fY)));
  *dst = std::move(out);
  *dst_origin = out_origin;
  return true;
}

KvIPoint KvFilterDeviceOffset(float dx, float dy, const KvMatrix& ctm) {
  // Subtracting the mapped origin cancels the translation: with a scale of 2 and a translation of
  // 100, dx = 3 gives 106 - 100 = 6.
  KvPoint a = ctm.mapXY(0, 0), b = ctm.mapXY(dx, dy);
  auto r = [](float v) {
    if (!std::isfinite(v)) return int32_t{0};
    // The limit of 2^30 keeps the result within int32_t and lets the reverse mapping negate it
    // without overflow.
    return base::ClampRound<int32_t>(std::clamp(v, -0x1p30f, 0x1p30f));
  };
  return {r(b.fX - a.fX), r(b.fY - a.fY)};
}

bool KvNoteFilterAllocation(int64_t w, int64_t h) {
  // Up to 536870911 pixels a side, so that four bytes per pixel still fit an int.
  if (w <= 0 || h <= 0 || w > INT32_MAX / 4 || h > INT32_MAX / 4) return false;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  size_t largest = g_largest_filter_allocation.load(std::memory_order_relaxed);
  // A failed exchange reloads largest, so the loop ends once this value is stored or another
  // thread has stored one at least as big.
  while (largest < bytes &&
         !g_largest_filter_allocation.compare_exchange_weak(largest, bytes, std::memory_order_relaxed)) {
  }
  return true;
}

bool KvAllocFilterPixels(int64_t w, int64_t h, KvBitmap* bitmap) {
  // Must come first: it proves that both sizes fit the int casts below. The request is recorded
  // even if the allocation then fails.
  if (!KvNoteFilterAllocation(w, h)) return false;
  return bitmap->tryAllocPixels(KvImageInfo::MakeN32Premul(static_cast<int>(w), static_cast<int>(h)));
}

// Makes a bitmap of exactly area's size and copies in the part src covers. For a 10x10 src at (4,
// 0) and an area of (0, 0, 8, 8), 4x8 pixels from (0, 0) of src land at (4, 0). Having no overlap
// is not a failure.
bool KvFilterCopyArea(const KvBitmap& src, KvIPoint origin, const KvIRect& area, KvBitmap* dst) {
  KvBitmap out;
  // The 64-bit extents cannot overflow, even for an area spanning the whole int range, so the size
  // check sees the true values.
  if (!KvAllocFilterPixels(area.width64(), area.height64(), &out)) return false;
  KvIRect overlap = src.bounds().makeOffset(origin.fX, origin.fY);
  KvPixmap part;
  // Within the area, so the offsets fit an int (the area's own corner,
  // INT32_MIN included, may not be negated).
  if (overlap.intersect(area) &&
      out.pixmap().extractSubset(
          &part, KvIRect::MakeXYWH(static_cast<int32_t>(int64_t{overlap.fLeft} - area.fLeft),
                                   static_cast<int32_t>(int64_t{overlap.fTop} - area.fTop),
                                   overlap.width(), overlap.height())) &&
      !src.readPixels(part, overlap.fLeft - origin.fX, overlap.fTop - origin.fY)) {
    return false;
  }
  *dst = std::move(out);
  return true;
}

size_t KvImageFilterLargestAllocationForTesting() {
  return g_largest_filter_allocation.load(std::memory_order_relaxed);
}

void KvResetImageFilterLargestAllocationForTesting() {
  g_largest_filter_allocation.store(0, std::memory_order_relaxed);
}

namespace KvImageFilters {

kv_sp<KvImageFilter> Offset(float dx, float dy, kv_sp<KvImageFilter> input, const KvRect* crop_rect) {
  // A finite offset can still overflow under the matrix; KvFilterDeviceOffset handles that case.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return nullptr;
  return kv_make_sp<OffsetFilter>(dx, dy, std::move(input), crop_rect);
}

kv_sp<KvImageFilter> ColorFilter(kv_sp<KvColorFilter> cf, kv_sp<KvImageFilter> input,
                                 const KvRect* crop_rect) {
  // ColorFilterFilter uses its filter without a null check.
  if (!cf) return nullptr;
  return kv_make_sp<ColorFilterFilter>(std::move(cf), std::move(input), crop_rect);
}

kv_sp<KvImageFilter> Compose(kv_sp<KvImageFilter> outer, kv_sp<KvImageFilter> inner) {
  // With one side missing the other is returned as it is, and two nulls give null, so
  // ComposeFilter holds two real filters.
  if (!outer) return inner;
  if (!inner) return outer;
  return kv_make_sp<ComposeFilter>(std::move(outer), std::move(inner));
}

}  // namespace KvImageFilters
