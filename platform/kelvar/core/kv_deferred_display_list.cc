/*
 * Records canvas calls as a list of closures and replays them later on another canvas. The
 * recorder hands out a KvRecordingCanvas, whose overrides append one op per call, and detach moves
 * those ops into a display list. Playback runs them in order, passing each the target canvas and
 * the base matrix that was in force when the replay began. As an op runs long after the call that
 * made it, it must own what it uses: values are copied, and images, shaders and filters are kept
 * by reference count.
 */
#include "kelvar/core/kv_deferred_display_list.h"

#include <optional>
#include <utility>

// A canvas without pixels that turns every call into an op. Matrix changes
// are recorded as absolute matrices, applied on top of the replay's base.
class KvRecordingCanvas final : public KvCanvas {
 public:
  using Op = KvDeferredDisplayList::Op;

  KvRecordingCanvas(int width, int height, const KvSurfaceProps& props)
      : KvCanvas(width, height, &props) {}

  // Moves the list out, so the canvas should not be recorded into afterwards; detach destroys it
  // straight after this call.
  std::vector<Op> takeOps() { return std::move(fOps); }

 protected:
  void willSave() override {
    fOps.push_back([](KvCanvas* t, const KvM44&) { t->save(); });
  }
  SaveLayerStrategy getSaveLayerStrategy(const SaveLayerRec& rec) override {
    // The record holds pointers to the caller's bounds and paint, which may be gone by the time of
    // the replay. They are copied into optionals, where an empty one stands for null.
    std::optional<KvRect> bounds;
    if (rec.fBounds) bounds = *rec.fBounds;
    std::optional<KvPaint> paint;
    if (rec.fPaint) paint = *rec.fPaint;
    // Takes a reference so the filter lives as long as the op that captures it.
    kv_sp<KvImageFilter> backdrop = kv_ref_sp(rec.fBackdrop);
    const float scale = rec.fExperimentalBackdropScale;
    const SaveLayerFlags flags = rec.fSaveLayerFlags;
    fOps.push_back([=](KvCanvas* t, const KvM44&) {
      // The pointers refer to copies held inside the closure, so they stay valid for the length of
      // the call.
      t->saveLayer(SaveLayerRec(bounds ? &*bounds : nullptr, paint ? &*paint : nullptr,
                                backdrop.get(), scale, flags));
    });
    // There are no pixels to put in a layer here. Draws inside it are recorded as usual and land
    // in the real layer that the op opens during replay.
    return kNoLayer_SaveLayerStrategy;
  }
  void willRestore() override {
    fOps.push_back([](KvCanvas* t, const KvM44&) { t->restore(); });
  }
  // Records the whole matrix rather than the change, and replay puts the base in front of it.
  // Setting total alone would lose the target's own transform and the playback offset: a recorded
  // translation by 5 played back at x = 10 must end up at 15.
  void didSetM44(const KvM44& total) override {
    fOps.push_back([total](KvCanvas* t, const KvM44& base) {
      // Multiplying by identity is not harmless for infinite entries, because 0 times infinity is
      // NaN.
      if (base == KvM44()) {
        t->setMatrix(total);  // exact, also for non-finite values
        return;
      }
      KvM44 m = base;
      m.preConcat(total);
      t->setMatrix(m);
    });
  }
  void onClipRect(const KvRect& rect, KvClipOp op, bool aa) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->clipRect(rect, op, aa); });
  }
  void onClipRRect(const KvRRect& rrect, KvClipOp op, bool aa) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->clipRRect(rrect, op, aa); });
  }
  void onClipPath(const KvPath& path, KvClipOp op, bool aa) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->clipPath(path, op, aa); });
  }
  void onClipShader(kv_sp<KvShader> shader, KvClipOp op) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->clipShader(shader, op); });
  }
  void onDrawPaint(const KvPaint& paint) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->drawPaint(paint); });
  }
  void onDrawRect(const KvRect& rect, const KvPaint& paint) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->drawRect(rect, paint); });
  }
  void onDrawRRect(const KvRRect& rrect, const KvPaint& paint) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->drawRRect(rrect, paint); });
  }
  void onDrawPath(const KvPath& path, const KvPaint& paint) override {
    fOps.push_back([=](KvCanvas* t, const KvM44&) { t->drawPath(path, paint); });
  }
  void onDrawImageRect(const KvImage* image, const KvRect& src, const KvRect& dst,
                       const KvSamplingOptions& sampling, const KvPaint* paint,
                       SrcRectConstraint constraint) override {
    // Holds a reference to the image instead of copying its pixels.
    kv_sp<KvImage> ref = kv_ref_sp(image);
    std::optional<KvPaint> p;
    if (paint) p = *paint;
    fOps.push_back([=](KvCanvas* t, const KvM44&) {
      t->drawImageRect(ref.get(), src, dst, sampling, p ? &*p : nullptr, constraint);
    });
  }
  void onDrawEdgeAAQuad(const KvRect& rect, const KvPoint clip[4], QuadAAFlags aa_flags,
                        const KvColor4f& color, KvBlendMode mode) override {
    std::optional<std::array<KvPoint, 4>> points;
    // The clip parameter is really a pointer and may be null, so its four points are copied out
    // one by one.
    if (clip) points = std::array<KvPoint, 4>{clip[0], clip[1], clip[2], clip[3]};
    fOps.push_back([=](KvCanvas* t, const KvM44&) {
      t->experimental_DrawEdgeAAQuad(rect, points ? points->data() : nullptr, aa_flags, color, mode);
    });
  }
  void onDrawEdgeAAImageSet(const ImageSetEntry image_set[], int count, const KvPoint dst_clips[],
                            const KvMatrix pre_view_matrices[], const KvSamplingOptions& sampling,
                            const KvPaint* paint, SrcRectConstraint constraint) override {
    std::vector<ImageSetEntry> entries(image_set, image_set + count);
    // Neither array comes with a length, so both are worked out from the entries. Each entry with
    // a clip uses four points, and the matrix count is the highest index plus one. Entries with
    // matrix indices 0, 2 and -1 need three matrices; the -1 adds none.
    size_t clip_count = 0;
    int matrix_count = 0;
    for (const ImageSetEntry& e : entries) {
      if (e.fHasClip) clip_count += 4;
      matrix_count = std::max(matrix_count, e.fMatrixIndex + 1);
    }
    std::vector<KvPoint> clips;
    if (dst_clips) clips.assign(dst_clips, dst_clips + clip_count);
    std::vector<KvMatrix> matrices;
    if (pre_view_matrices) matrices.assign(pre_view_matrices, pre_view_matrices + matrix_count);
    std::optional<KvPaint> p;
    if (paint) p = *paint;
    fOps.push_back([=](KvCanvas* t, const KvM44&) {
      // An empty vector is passed on as null, so an array that was absent while recording is
      // absent again in the replay.
      t->experimental_DrawEdgeAAImageSet(entries.data(), static_cast<int>(entries.size()),
                                         clips.empty() ? nullptr : clips.data(),
                                         matrices.empty() ? nullptr : matrices.data(), sampling,
                                         p ? &*p : nullptr, constraint);
    });
  }

 private:
  std::vector<Op> fOps;
};

KvDeferredDisplayList::KvDeferredDisplayList(const KvSurfaceCharacterization& characterization,
                                             std::vector<Op> ops)
    : fCharacterization(characterization), fOps(std::move(ops)) {}

KvDeferredDisplayList::~KvDeferredDisplayList() = default;

// Leaves the ops in place, so one list can be played several times and at different offsets.
void KvDeferredDisplayList::playback(KvCanvas* canvas, int x, int y) const {
  const int saved = canvas->save();
  canvas->translate(static_cast<float>(x), static_cast<float>(y));
  // Must be read after the translation, since recorded matrices replace the current one and would
  // otherwise drop x and y.
  const KvM44 base = canvas->getLocalToDevice();
  for (const Op& op : fOps) op(canvas, base);
  // Returns to the saved depth even if the recording left some saves open.
  canvas->restoreToCount(saved);
}

KvDeferredDisplayListRecorder::KvDeferredDisplayListRecorder(
    const KvSurfaceCharacterization& characterization)
    : fCharacterization(characterization) {}

KvDeferredDisplayListRecorder::~KvDeferredDisplayListRecorder() = default;

// Creates the canvas on first use and returns the same one until detach. The recorder keeps
// ownership; an invalid characterization gives null.
KvCanvas* KvDeferredDisplayListRecorder::getCanvas() {
  if (!fCharacterization.isValid()) return nullptr;
  if (!fCanvas) {
    fCanvas = std::make_unique<KvRecordingCanvas>(fCharacterization.width(),
                                                  fCharacterization.height(),
                                                  fCharacterization.surfaceProps());
  }
  return fCanvas.get();
}

// Ends the recording. The canvas is destroyed, so pointers obtained from getCanvas must not be
// used afterwards, and a later getCanvas starts an empty recording. If no canvas was ever
// requested, the result is a list without ops, not null.
kv_sp<KvDeferredDisplayList> KvDeferredDisplayListRecorder::detach() {
  if (!fCharacterization.isValid()) return nullptr;
  std::vector<KvDeferredDisplayList::Op> ops;
  if (fCanvas) ops = fCanvas->takeOps();
  fCanvas.reset();
  return kv_sp<KvDeferredDisplayList>(new KvDeferredDisplayList(fCharacterization, std::move(ops)));
}
