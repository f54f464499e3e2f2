#ifndef KELVAR_CORE_KV_DEFERRED_DISPLAY_LIST_H_
#define KELVAR_CORE_KV_DEFERRED_DISPLAY_LIST_H_

#include <functional>
#include <memory>
#include <vector>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_m44.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_surface_characterization.h"

class KvRecordingCanvas;

// A recording: canvas calls in the order they were made, replayed onto a
// surface by KvSurface::draw. Immutable once detached; may be replayed any
// number of times and on any thread (one replay at a time per list).
class KvDeferredDisplayList : public KvNVRefCnt<KvDeferredDisplayList> {
 public:
  // One recorded call: draws onto target under base (the matrix the replay
  // started with).
  using Op = std::function<void(KvCanvas* target, const KvM44& base)>;

  KvDeferredDisplayList(const KvSurfaceCharacterization& characterization, std::vector<Op> ops);
  ~KvDeferredDisplayList();

  const KvSurfaceCharacterization& characterization() const { return fCharacterization; }
  int opCount() const { return static_cast<int>(fOps.size()); }

  // Replays onto canvas at (x, y); the canvas state is restored afterwards.
  void playback(KvCanvas* canvas, int x, int y) const;

 private:
  const KvSurfaceCharacterization fCharacterization;
  const std::vector<Op> fOps;
};

// Records canvas calls for a characterization. Needs no pixels: images
// (promise images included) are kept by reference and drawn at replay.
class KvDeferredDisplayListRecorder {
 public:
  explicit KvDeferredDisplayListRecorder(const KvSurfaceCharacterization& characterization);
  ~KvDeferredDisplayListRecorder();
  KvDeferredDisplayListRecorder(const KvDeferredDisplayListRecorder&) = delete;
  KvDeferredDisplayListRecorder& operator=(const KvDeferredDisplayListRecorder&) = delete;

  const KvSurfaceCharacterization& characterization() const { return fCharacterization; }

  // The recording canvas (the characterization's size); null for an
  // invalid characterization. After detach, the next call starts a new
  // recording on a new canvas.
  KvCanvas* getCanvas();
  // Ends the recording. Null when the characterization is invalid; a
  // recording without a getCanvas call is an empty list. The canvas is
  // gone afterwards.
  kv_sp<KvDeferredDisplayList> detach();

 private:
  const KvSurfaceCharacterization fCharacterization;
  std::unique_ptr<KvRecordingCanvas> fCanvas;
};

#endif  // KELVAR_CORE_KV_DEFERRED_DISPLAY_LIST_H_
