/*
 * Repeats canvas calls on a list of target canvases, in the order they were added. KvNWayCanvas
 * overrides the hooks for state, clips and draws and passes each call on as it came.
 * KvOverdrawCanvas inherits the state and clip forwarding but draws with the paint from
 * countPaint, so that a target's alpha adds up how many draws touched a pixel. The list holds raw
 * pointers, so a target must stay alive until it is removed or drawing through this canvas has
 * ended.
 */
#include "kelvar/core/kv_nway_canvas.h"

#include <algorithm>

KvNWayCanvas::KvNWayCanvas(int width, int height) : KvCanvas(width, height) {}

KvNWayCanvas::~KvNWayCanvas() = default;

// Duplicates are not filtered: a canvas added twice gets each call twice, and removeCanvas takes
// out just one entry. Earlier saves, clips and matrix changes are not replayed, so a target is
// best added before any state is set; otherwise a later restore reaches it without the matching
// save.
void KvNWayCanvas::addCanvas(KvCanvas* canvas) {
  if (canvas) fList.push_back(canvas);
}

void KvNWayCanvas::removeCanvas(KvCanvas* canvas) {
  auto it = std::find(fList.begin(), fList.end(), canvas);
  if (it != fList.end()) fList.erase(it);
}

void KvNWayCanvas::removeAll() {
  fList.clear();
}

void KvNWayCanvas::willSave() {
  for (KvCanvas* c : fList) c->save();
}

// The targets get saveLayer in place of a plain save, and the returned value says that this canvas
// wants no layer of its own.
KvCanvas::SaveLayerStrategy KvNWayCanvas::getSaveLayerStrategy(const SaveLayerRec& rec) {
  for (KvCanvas* c : fList) c->saveLayer(rec);
  return kNoLayer_SaveLayerStrategy;
}

// Pops one level on each target, matching either the save from willSave or the saveLayer from
// getSaveLayerStrategy.
void KvNWayCanvas::willRestore() {
  for (KvCanvas* c : fList) c->restore();
}

// total is the complete matrix, so setMatrix replaces what a target had; a matrix set directly on
// a target is lost at the next change here.
void KvNWayCanvas::didSetM44(const KvM44& total) {
  for (KvCanvas* c : fList) c->setMatrix(total);
}

void KvNWayCanvas::onClipRect(const KvRect& rect, KvClipOp op, bool aa) {
  for (KvCanvas* c : fList) c->clipRect(rect, op, aa);
}

void KvNWayCanvas::onClipRRect(const KvRRect& rrect, KvClipOp op, bool aa) {
  for (KvCanvas* c : fList) c->clipRRect(rrect, op, aa);
}

void KvNWayCanvas::onClipPath(const KvPath& path, KvClipOp op, bool aa) {
  for (KvCanvas* c : fList) c->clipPath(path, op, aa);
}

void KvNWayCanvas::onClipShader(kv_sp<KvShader> shader, KvClipOp op) {
  // Copied for each target and not moved, since a move would leave the second target with a null
  // shader.
  for (KvCanvas* c : fList) c->clipShader(shader, op);
}

void KvNWayCanvas::onDrawPaint(const KvPaint& paint) {
  for (KvCanvas* c : fList) c->drawPaint(paint);
}

void KvNWayCanvas::onDrawRect(const KvRect& rect, const KvPaint& paint) {
  for (KvCanvas* c : fList) c->drawRect(rect, paint);
}

void KvNWayCanvas::onDrawRRect(const KvRRect& rrect, const KvPaint& paint) {
  for (KvCanvas* c : fList) c->drawRRect(rrect, paint);
}

void KvNWayCanvas::onDrawPath(const KvPath& path, const KvPaint& paint) {
  for (KvCanvas* c : fList) c->drawPath(path, paint);
}

void KvNWayCanvas::onDrawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                                   const KvSamplingOptions& sampling, const KvPaint* paint,
                                   SrcRectConstraint constraint) {
  for (KvCanvas* c : fList) c->drawImageRect(image, src, dst, sampling, paint, constraint);
}

void KvNWayCanvas::onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4], QuadAAFlags aa_flags,
                                    const KvColor4f& color, KvBlendMode mode) {
  for (KvCanvas* c : fList) c->experimental_DrawEdgeAAQuad(rect, clip, aa_flags, color, mode);
}

void KvNWayCanvas::onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                        const KvPoint dst_clips[], const KvMatrix pre_view_matrices[],
                                        const KvSamplingOptions& sampling, const KvPaint* paint,
                                        SrcRectConstraint constraint) {
  for (KvCanvas* c : fList) {
    c->experimental_DrawEdgeAAImageSet(image_set, count, dst_clips, pre_view_matrices, sampling,
                                       paint, constraint);
  }
}

// --- overdraw ------------------------------------------------------------

KvOverdrawCanvas::KvOverdrawCanvas(KvCanvas* canvas)
    : KvNWayCanvas(canvas ? canvas->getBaseLayerSize().width() : 0,
                   canvas ? canvas->getBaseLayerSize().height() : 0) {
  // A null canvas gives a size of 0 by 0 above and is ignored by addCanvas, leaving an empty list
  // and draws that go nowhere.
  addCanvas(canvas);
}

KvOverdrawCanvas::~KvOverdrawCanvas() = default;

// Alpha 1 of 255 with additive blending makes each draw add one step: three overlapping draws
// leave a fully covered pixel at alpha 3. The original color and blend mode are left out so that a
// transparent draw counts like an opaque one. Stroke settings are copied because they decide which
// pixels a shape covers.
KvPaint KvOverdrawCanvas::countPaint(bool aa, const KvPaint* style) const {
  KvPaint paint;
  paint.setColor(KvColorSetARGB(1, 0, 0, 0));
  paint.setBlendMode(KvBlendMode::kPlus);
  paint.setAntiAlias(aa);
  if (style) {
    paint.setStyle(style->getStyle());
    paint.setStrokeWidth(style->getStrokeWidth());
    paint.setStrokeCap(style->getStrokeCap());
    paint.setStrokeJoin(style->getStrokeJoin());
    paint.setStrokeMiter(style->getStrokeMiter());
  }
  return paint;
}

void KvOverdrawCanvas::onDrawPaint(const KvPaint&) {
  KvPaint count = countPaint(false, nullptr);
  for (KvCanvas* c : fList) c->drawPaint(count);
}

void KvOverdrawCanvas::onDrawRect(const KvRect& rect, const KvPaint& paint) {
  KvPaint count = countPaint(paint.isAntiAlias(), &paint);
  for (KvCanvas* c : fList) c->drawRect(rect, count);
}

void KvOverdrawCanvas::onDrawRRect(const KvRRect& rrect, const KvPaint& paint) {
  KvPaint count = countPaint(paint.isAntiAlias(), &paint);
  for (KvCanvas* c : fList) c->drawRRect(rrect, count);
}

void KvOverdrawCanvas::onDrawPath(const KvPath& path, const KvPaint& paint) {
  KvPaint count = countPaint(paint.isAntiAlias(), &paint);
  for (KvCanvas* c : fList) c->drawPath(path, count);
}

void KvOverdrawCanvas::onDrawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                                       const KvSamplingOptions&, const KvPaint* paint,
                                       SrcRectConstraint) {
  if (!image) return;
  KvRect clipped = src;
  // The intersection serves only as a test: a src wholly outside the image has nothing to draw, so
  // nothing is counted.
  if (!clipped.intersect(KvRect::Make(image->bounds()))) return;
  KvPaint count = countPaint(paint && paint->isAntiAlias(), nullptr);
  for (KvCanvas* c : fList) c->drawRect(dst, count);
}

void KvOverdrawCanvas::onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4],
                                        QuadAAFlags aa_flags, const KvColor4f&, KvBlendMode) {
  // The paint has a single anti-alias switch, so one flagged edge turns it on for the whole shape.
  KvPaint count = countPaint(aa_flags != kNone_QuadAAFlags, nullptr);
  for (KvCanvas* c : fList) {
    if (clip) {
      KvPath path;
      // When clip is given, its four points form a closed shape that is counted in place of rect.
      path.addPoly(clip, 4, true);
      c->drawPath(path, count);
    } else {
      c->drawRect(rect, count);
    }
  }
}

void KvOverdrawCanvas::onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count,
                                            const KvPoint dst_clips[],
                                            const KvMatrix pre_view_matrices[],
                                            const KvSamplingOptions&, const KvPaint*,
                                            SrcRectConstraint) {
  // dst_clips is packed: only entries with fHasClip own four points in it. If entries 0 and 2 have
  // clips and entry 1 has none, entry 2 reads from point 4.
  int clip_index = 0;
  for (int i = 0; i < count; ++i) {
    const ImageSetEntry& e = image_set[i];
    KvPaint paint = countPaint(e.fAAFlags != kNone_QuadAAFlags, nullptr);
    for (KvCanvas* c : fList) {
      // The matrix is concatenated onto the target's own, so it must be undone before the next
      // entry, or the matrices would pile up.
      const int saved = c->save();
      // A negative index marks an entry without a matrix of its own.
      if (e.fMatrixIndex >= 0 && pre_view_matrices) c->concat(pre_view_matrices[e.fMatrixIndex]);
      if (e.fHasClip && dst_clips) {
        KvPath path;
        path.addPoly(dst_clips + clip_index, 4, true);
        c->drawPath(path, paint);
      } else {
        c->drawRect(e.fDstRect, paint);
      }
      c->restoreToCount(saved);
    }
    // Advanced once per entry, outside the loop over targets, so that all targets read the same
    // four points.
    if (e.fHasClip) clip_index += 4;
  }
}
