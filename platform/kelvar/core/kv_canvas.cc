/*
 * Keeps a stack of matrix and clip-bounds records and passes clips and drawing on to a raster
 * device when there is one. Public calls tidy their arguments, update the top record where needed
 * and then call a virtual hook, whose default hands the work to the device with the current
 * matrix. The device has its own save stack, so each record pushed here must be matched by one
 * device save or layer, and each pop by one device restore. Without a device the state is still
 * tracked, but the default drawing hooks do nothing.
 */
#include "kelvar/core/kv_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/check.h"
#include "kelvar/core/kv_raster_device.h"

KvCanvas::KvCanvas(const KvBitmap& bitmap) : KvCanvas(bitmap, KvSurfaceProps()) {}

KvCanvas::KvCanvas(const KvBitmap& bitmap, const KvSurfaceProps& props)
    : fSize(bitmap.dimensions()) {
  // Must run after fSize is set, because the base record takes its clip bounds from it.
  init(&props);
  if (!bitmap.drawsNothing() && !bitmap.isImmutable()) {
    fDevice = KvRasterDevice::Make(bitmap.pixmap());
    if (fDevice) fDevice->setOwner(bitmap);
  }
}

// Negative sizes become 0, which gives an empty base clip, so isClipEmpty() is true from the
// start.
KvCanvas::KvCanvas(int width, int height, const KvSurfaceProps* props)
    : fSize{std::max(width, 0), std::max(height, 0)} {
  init(props);
}

std::unique_ptr<KvCanvas> KvCanvas::MakeRasterDirect(const KvImageInfo& info, void* pixels,
                                                     size_t row_bytes, const KvSurfaceProps* props) {
  KvBitmap bitmap;
  if (!pixels || !bitmap.installPixels(info, pixels, row_bytes)) return nullptr;
  auto canvas = std::make_unique<KvCanvas>(bitmap, props ? *props : KvSurfaceProps());
  // The constructor cannot report failure, so a missing device is the sign that these pixels
  // cannot be drawn to.
  if (!canvas->fDevice) return nullptr;
  return canvas;
}

// Defined here because the header only forward-declares KvRasterDevice, and unique_ptr needs the
// complete type to delete it.
KvCanvas::~KvCanvas() = default;

// Pushes the base record, with the whole canvas as an exact rectangular clip. restore() never pops
// it, so top() always has a record to return.
void KvCanvas::init(const KvSurfaceProps* props) {
  if (props) fProps = *props;
  MCRec rec;
  rec.fClipBounds = KvIRect::MakeSize(fSize);
  fMCStack.push_back(rec);
}

KvImageInfo KvCanvas::imageInfo() const {
  if (fDevice) return fDevice->target().info();
  return KvImageInfo::MakeUnknown(fSize.width(), fSize.height());
}

bool KvCanvas::getProps(KvSurfaceProps* props) const {
  if (props) *props = fProps;
  return true;
}

// Flushes the device before handing out its target, as readPixels does. pixmap must not be null
// when there is a device.
bool KvCanvas::peekPixels(KvPixmap* pixmap) {
  if (!fDevice) return false;
  fDevice->flush();
  *pixmap = fDevice->target();
  return true;
}

bool KvCanvas::readPixels(const KvImageInfo& dst_info, void* dst_pixels, size_t dst_row_bytes,
                          int src_x, int src_y) {
  if (!fDevice || !dst_pixels) return false;
  fDevice->flush();
  return fDevice->target().readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y);
}

bool KvCanvas::readPixels(const KvPixmap& dst, int src_x, int src_y) {
  return readPixels(dst.info(), dst.writable_addr(), dst.rowBytes(), src_x, src_y);
}

bool KvCanvas::readPixels(const KvBitmap& dst, int src_x, int src_y) {
  // The bitmap is const yet its pixels get written, so immutability has to be checked here.
  if (dst.isImmutable()) return false;
  return readPixels(dst.pixmap(), src_x, src_y);
}

bool KvCanvas::writePixels(const KvImageInfo& info, const void* pixels, size_t row_bytes, int x,
                           int y) {
  if (!fDevice || !pixels) return false;
  return fDevice->writePixels(KvPixmap(info, pixels, row_bytes), x, y);
}

// --- state ---------------------------------------------------------------

int KvCanvas::save() {
  // The hook runs before the push, so it still sees the old count. The new record is a copy, so it
  // starts with the same matrix and clip.
  willSave();
  MCRec rec = top();
  rec.fIsLayer = false;
  fMCStack.push_back(rec);
  // Returns the count from before the save, ready for restoreToCount. On a fresh canvas save()
  // returns 1 and leaves the count at 2; restoreToCount(1) then undoes it.
  return getSaveCount() - 1;
}

int KvCanvas::saveLayer(const KvRect* bounds, const KvPaint* paint) {
  return saveLayer(SaveLayerRec(bounds, paint));
}

int KvCanvas::saveLayerAlphaf(const KvRect* bounds, float alpha) {
  // An opaque layer needs no paint, so none is passed on.
  if (alpha >= 1) return saveLayer(bounds, nullptr);
  KvPaint paint;
  paint.setAlphaf(alpha);
  return saveLayer(bounds, &paint);
}

// Does not call willSave(); getSaveLayerStrategy is the hook that opens the matching level on the
// device. A record is pushed whichever strategy comes back, so one restore() always undoes the
// call.
int KvCanvas::saveLayer(const SaveLayerRec& rec) {
  const int count = getSaveCount();
  SaveLayerStrategy strategy = getSaveLayerStrategy(rec);
  MCRec state = top();
  state.fIsLayer = strategy == kFullLayer_SaveLayerStrategy;
  fMCStack.push_back(state);
  if (rec.fBounds) {
    KvRect b = *rec.fBounds;
    b.sort();
    const KvMatrix m = top().fMatrix.asM33();
    // Narrows only the new record, since the push has already happened. Rounding outwards keeps
    // partly covered pixels: under an identity matrix, edges 0.5 and 10.2 become 0 and 11. A
    // matrix or bounds that is not finite gives an empty clip.
    KvIRect device = m.isFinite() && b.isFinite() ? m.mapRect(b).roundOut() : KvIRect::MakeEmpty();
    if (!top().fClipBounds.intersect(device)) top().fClipBounds.setEmpty();
  }
  return count;
}

void KvCanvas::restore() {
  if (fMCStack.size() <= 1) return;
  // The hook runs while the inner record is still on top, so an override can read the state that
  // is about to go.
  willRestore();
  internalRestore();
}

void KvCanvas::internalRestore() {
  fMCStack.pop_back();
}

void KvCanvas::restoreToCount(int save_count) {
  // Counts below 1 mean the base state. Without this clamp a count of 0 would loop forever,
  // because restore() does nothing once one record is left.
  save_count = std::max(save_count, 1);
  while (getSaveCount() > save_count) restore();
}

void KvCanvas::willSave() {
  if (fDevice) fDevice->save();
}

KvCanvas::SaveLayerStrategy KvCanvas::getSaveLayerStrategy(const SaveLayerRec& rec) {
  if (!fDevice) return kNoLayer_SaveLayerStrategy;
  fDevice->saveLayer(rec, getTotalMatrix());
  return kFullLayer_SaveLayerStrategy;
}

// Plain saves and layers are both closed by the same device call.
void KvCanvas::willRestore() {
  if (fDevice) fDevice->restore();
}

// --- matrix --------------------------------------------------------------

void KvCanvas::internalSetMatrix(const KvM44& m) {
  // Stored before the hook runs, so didSetM44 and getTotalMatrix() agree on the new total.
  top().fMatrix = m;
  didSetM44(m);
}

void KvCanvas::translate(float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  KvM44 m = top().fMatrix;
  // Acts on local points before the existing matrix does: after scale(2, 2), translate(3, 0) sends
  // x = 1 to (1 + 3) * 2 = 8.
  m.preTranslate(dx, dy);
  internalSetMatrix(m);
}

void KvCanvas::scale(float sx, float sy) {
  if (sx == 1 && sy == 1) return;
  KvM44 m = top().fMatrix;
  m.preScale(sx, sy);
  internalSetMatrix(m);
}

void KvCanvas::rotate(float degrees) {
  concat(KvMatrix::RotateDeg(degrees));
}

void KvCanvas::concat(const KvMatrix& matrix) {
  if (matrix.isIdentity()) return;
  concat(KvM44::FromMatrix(matrix));
}

// Unlike the KvMatrix overload, this does not skip an identity matrix, so didSetM44 is called even
// when nothing changes.
void KvCanvas::concat(const KvM44& matrix) {
  KvM44 m = top().fMatrix;
  m.preConcat(matrix);
  internalSetMatrix(m);
}

void KvCanvas::setMatrix(const KvMatrix& matrix) {
  setMatrix(KvM44::FromMatrix(matrix));
}

void KvCanvas::setMatrix(const KvM44& matrix) {
  internalSetMatrix(matrix);
}

void KvCanvas::didSetM44(const KvM44&) {}

// --- clips ---------------------------------------------------------------

void KvCanvas::updateClipBounds(const KvRect& local_bounds, KvClipOp op, bool exact_rect) {
  MCRec& rec = top();
  // Cutting a shape out can only shrink the clip, so the old bounds still contain it. They are
  // kept, but the clip may no longer be a plain rectangle.
  if (op == KvClipOp::kDifference) {
    rec.fClipIsRect = false;
    return;
  }
  KvRect b = local_bounds;
  b.sort();
  const KvMatrix m = rec.fMatrix.asM33();
  KvIRect device = b.isFinite() && m.isFinite() ? m.mapRect(b).roundOut() : KvIRect::MakeEmpty();
  // The clip stays exact only if the mapped rectangle lands on whole pixels. A 10 x 10 rectangle
  // at the origin scaled by 1.5 ends at 15 and is exact; scaled by 1.25 it ends at 12.5, is
  // rounded out to 13 and is not.
  const bool stays_exact = exact_rect && m.rectStaysRect() &&
                           KvRect::Make(device) == m.mapRect(b);
  if (!rec.fClipBounds.intersect(device)) {
    rec.fClipBounds.setEmpty();
    return;
  }
  // The flag is only ever cleared here. A clip becomes rectangular again by restoring an earlier
  // record.
  if (!stays_exact) rec.fClipIsRect = false;
}

void KvCanvas::clipRect(const KvRect& rect, KvClipOp op, bool do_anti_alias) {
  updateClipBounds(rect, op, true);
  onClipRect(rect, op, do_anti_alias);
}

void KvCanvas::clipRRect(const KvRRect& rrect, KvClipOp op, bool do_anti_alias) {
  // Taking the rectangle route lets the clip stay exact, which keeps the fast fill in onDrawRect
  // available.
  if (rrect.isRect()) {
    clipRect(rrect.rect(), op, do_anti_alias);
    return;
  }
  updateClipBounds(rrect.rect(), op, false);
  onClipRRect(rrect, op, do_anti_alias);
}

void KvCanvas::clipPath(const KvPath& path, KvClipOp op, bool do_anti_alias) {
  KvRect r;
  if (!path.isInverseFillType() && path.isRect(&r)) {
    clipRect(r, op, do_anti_alias);
    return;
  }
  if (path.isInverseFillType()) {
    // An inverse path covers everything outside its outline, so the outline's bounds say nothing
    // about the clip. The old bounds remain valid as an outer limit.
    top().fClipIsRect = false;
  } else {
    updateClipBounds(path.computeTightBounds(), op, false);
  }
  onClipPath(path, op, do_anti_alias);
}

void KvCanvas::clipShader(kv_sp<KvShader> shader, KvClipOp op) {
  if (!shader) return;
  // A shader only scales coverage, so the bounds stay, but the clip can no longer count as a full
  // rectangle.
  top().fClipIsRect = false;
  onClipShader(std::move(shader), op);
}

bool KvCanvas::getDeviceClipBounds(KvIRect* bounds) const {
  *bounds = getDeviceClipBounds();
  return !bounds->isEmpty();
}

KvRect KvCanvas::getLocalClipBounds() const {
  KvMatrix inverse;
  // With no inverse there is no way back to local space, so the result is empty, as it is for an
  // empty clip.
  if (isClipEmpty() || !getTotalMatrix().invert(&inverse)) return KvRect::MakeEmpty();
  KvRect device = KvRect::Make(top().fClipBounds);
  // The margin is added in device pixels, before mapping back. A 100 x 100 clip under scale 2
  // becomes -1 to 101, which is -0.5 to 50.5 in local units.
  device.outset(1, 1);  // anti-aliased edges reach one pixel further
  return inverse.mapRect(device);
}

bool KvCanvas::quickReject(const KvRect& rect) const {
  if (isClipEmpty()) return true;
  KvRect r = rect;
  r.sort();
  if (!r.isFinite()) return true;
  KvRect device = getTotalMatrix().mapRect(r);
  KvRect clip = KvRect::Make(top().fClipBounds);
  // The comparisons are strict, so a rectangle that merely touches the clip is rejected: left edge
  // 100 against clip right edge 100 counts as outside.
  return !(device.fLeft < clip.fRight && clip.fLeft < device.fRight && device.fTop < clip.fBottom &&
           clip.fTop < device.fBottom);
}

void KvCanvas::onClipRect(const KvRect& rect, KvClipOp op, bool aa) {
  if (fDevice) fDevice->clipPath(nullptr, &rect, getTotalMatrix(), op, aa);
}

void KvCanvas::onClipRRect(const KvRRect& rrect, KvClipOp op, bool aa) {
  if (!fDevice) return;
  KvPath path;
  // The device takes either a path or a rectangle, so rounded rectangles are turned into paths.
  path.addRRect(rrect);
  fDevice->clipPath(&path, nullptr, getTotalMatrix(), op, aa);
}

void KvCanvas::onClipPath(const KvPath& path, KvClipOp op, bool aa) {
  if (fDevice) fDevice->clipPath(&path, nullptr, getTotalMatrix(), op, aa);
}

void KvCanvas::onClipShader(kv_sp<KvShader> shader, KvClipOp op) {
  if (fDevice) fDevice->clipShader(std::move(shader), getTotalMatrix(), op);
}

// --- drawing -------------------------------------------------------------

void KvCanvas::drawColor(KvColor color, KvBlendMode mode) {
  drawColor(KvColor4f::FromColor(color), mode);
}

void KvCanvas::drawColor(const KvColor4f& color, KvBlendMode mode) {
  KvPaint paint(color);
  paint.setBlendMode(mode);
  drawPaint(paint);
}

void KvCanvas::drawPaint(const KvPaint& paint) {
  onDrawPaint(paint);
}

void KvCanvas::drawRect(const KvRect& rect, const KvPaint& paint) {
  KvRect r = rect;
  // Sorted here so that onDrawRect overrides receive ordered edges.
  r.sort();
  onDrawRect(r, paint);
}

void KvCanvas::drawRRect(const KvRRect& rrect, const KvPaint& paint) {
  onDrawRRect(rrect, paint);
}

// Ovals have no hook of their own and arrive at onDrawRRect.
void KvCanvas::drawOval(const KvRect& oval, const KvPaint& paint) {
  onDrawRRect(KvRRect::MakeOval(oval), paint);
}

void KvCanvas::drawPath(const KvPath& path, const KvPaint& paint) {
  onDrawPath(path, paint);
}

void KvCanvas::drawLine(float x0, float y0, float x1, float y1, const KvPaint& paint) {
  KvPath path;
  path.moveTo(x0, y0).lineTo(x1, y1);
  // Works on a copy with stroke style forced, since a two-point path has no area to fill. The
  // caller's paint is untouched.
  KvPaint stroke = paint;
  stroke.setStyle(KvPaint::kStroke_Style);
  onDrawPath(path, stroke);
}

void KvCanvas::drawImage(const KvImage* image, float left, float top,
                         const KvSamplingOptions& sampling, const KvPaint* paint) {
  if (!image) return;
  // Inside this method top is the parameter, not the state record. The whole image is drawn at its
  // own size.
  drawImageRect(image, KvRect::Make(image->bounds()),
                KvRect::MakeXYWH(left, top, static_cast<float>(image->width()),
                                 static_cast<float>(image->height())),
                sampling, paint, kFast_SrcRectConstraint);
}

void KvCanvas::drawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                             const KvSamplingOptions& sampling, const KvPaint* paint,
                             SrcRectConstraint constraint) {
  if (!image) return;
  onDrawImageRect(image, src, dst, sampling, paint, constraint);
}

void KvCanvas::drawImageRect(const KvImage* image, const KvRect& dst,
                             const KvSamplingOptions& sampling, const KvPaint* paint) {
  if (!image) return;
  drawImageRect(image, KvRect::Make(image->bounds()), dst, sampling, paint,
                kFast_SrcRectConstraint);
}

void KvCanvas::experimental_DrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4],
                                           QuadAAFlags aa_flags, const KvColor4f& color,
                                           KvBlendMode mode) {
  onDrawEdgeAAQuad(rect, clip, aa_flags, color, mode);
}

void KvCanvas::experimental_DrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                               const KvPoint dst_clips[],
                                               const KvMatrix pre_view_matrices[],
                                               const KvSamplingOptions& sampling,
                                               const KvPaint* paint, SrcRectConstraint constraint) {
  if (count <= 0 || !image_set) return;
  onDrawEdgeAAImageSet(image_set, count, dst_clips, pre_view_matrices, sampling, paint, constraint);
}

void KvCanvas::onDrawPaint(const KvPaint& paint) {
  // A null path stands for the whole clip.
  if (fDevice && !isClipEmpty()) fDevice->drawPath(nullptr, paint, getTotalMatrix());
}

void KvCanvas::onDrawRect(const KvRect& rect, const KvPaint& paint) {
  if (!fDevice || isClipEmpty()) return;
  // The shortcut describes the clip by its bounds alone, so it may run only when the clip is
  // exactly those bounds. If the device returns false, the general path route below draws the
  // rectangle.
  if (isClipRect() && fDevice->fillSolidRect(rect, getDeviceClipBounds(), paint, getTotalMatrix())) {
    return;
  }
  KvPath path;
  path.addRect(rect);
  fDevice->drawPath(&path, paint, getTotalMatrix());
}

void KvCanvas::onDrawRRect(const KvRRect& rrect, const KvPaint& paint) {
  if (!fDevice || isClipEmpty()) return;
  KvPath path;
  path.addRRect(rrect);
  fDevice->drawPath(&path, paint, getTotalMatrix());
}

void KvCanvas::onDrawPath(const KvPath& path, const KvPaint& paint) {
  if (!fDevice || isClipEmpty()) return;
  // An empty inverse path covers everything, so only ordinary empty paths are skipped.
  if (path.isEmpty() && !path.isInverseFillType()) return;
  fDevice->drawPath(&path, paint, getTotalMatrix());
}

void KvCanvas::onDrawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                               const KvSamplingOptions& sampling, const KvPaint* paint,
                               SrcRectConstraint constraint) {
  if (!fDevice || isClipEmpty()) return;
  fDevice->drawImageRect(image, src, dst, sampling, paint, constraint, getTotalMatrix());
}

void KvCanvas::onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4], QuadAAFlags aa_flags,
                                const KvColor4f& color, KvBlendMode mode) {
  KvPaint paint(color);
  paint.setBlendMode(mode);
  // One flagged edge is enough to anti-alias the whole shape.
  paint.setAntiAlias(aa_flags != kNone_QuadAAFlags);
  if (clip) {
    KvPath path;
    path.addPoly(clip, 4, true);
    // Calls the hooks directly, so a subclass that overrides onDrawPath or onDrawRect receives
    // these quads too.
    onDrawPath(path, paint);
  } else {
    KvRect r = rect;
    r.sort();
    onDrawRect(r, paint);
  }
}

void KvCanvas::onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                    const KvPoint dst_clips[], const KvMatrix pre_view_matrices[],
                                    const KvSamplingOptions& sampling, const KvPaint* paint,
                                    SrcRectConstraint constraint) {
  // Moves on by four points only for entries that use a clip. If the first and third of three
  // entries have one, they take points 0 to 3 and 4 to 7.
  int clip_index = 0;
  for (int i = 0; i < count; ++i) {
    const ImageSetEntry& e = image_set[i];
    const int saved = save();
    // Applied before the clip, so the clip points are read in the entry's transformed space.
    // fMatrixIndex has no upper check here; the caller must keep it within the array.
    if (e.fMatrixIndex >= 0 && pre_view_matrices) concat(pre_view_matrices[e.fMatrixIndex]);
    const bool aa = e.fAAFlags != kNone_QuadAAFlags;
    if (e.fHasClip && dst_clips) {
      KvPath clip;
      clip.addPoly(dst_clips + clip_index, 4, true);
      clip_index += 4;
      clipPath(clip, KvClipOp::kIntersect, aa);
    }
    // A fresh copy for each entry keeps alphas from building up: paint alpha 0.5 with entry alpha
    // 0.5 gives 0.25, whatever came before.
    KvPaint entry_paint = paint ? *paint : KvPaint();
    entry_paint.setAlphaf(entry_paint.getAlphaf() * e.fAlpha);
    entry_paint.setAntiAlias(aa);
    if (e.fImage) drawImageRect(e.fImage.get(), e.fSrcRect, e.fDstRect, sampling, &entry_paint, constraint);
    // Drops this entry's matrix and clip so that the next one starts from the caller's state.
    restoreToCount(saved);
  }
}
