#ifndef LAMC_PAINT_PAINT_OP_BUFFER_H_
#define LAMC_PAINT_PAINT_OP_BUFFER_H_

#include <stddef.h>

#include <memory>
#include <vector>

#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "lamc/paint/image_provider.h"

namespace lamc {

// How a buffer is played back. The buffer holds canvas calls only (no image
// draws), so `image_provider` is never asked.
struct PlaybackParams {
  ImageProvider* image_provider = nullptr;
};

// Paint operations recorded ahead of time and played back onto a canvas
// later, any number of times: the content a raw-draw resource carries in
// place of pixels. Recorded through a Kelvar recording canvas, then read
// only; one playback at a time per buffer.
class PaintOpBuffer {
 public:
  PaintOpBuffer();
  PaintOpBuffer(const PaintOpBuffer&) = delete;
  PaintOpBuffer& operator=(const PaintOpBuffer&) = delete;
  ~PaintOpBuffer();

  // The canvas that records until FinishRecording; the calls are appended
  // to those recorded before, each recording standing alone (its matrix,
  // clip and saves do not reach the next). CHECKs that no recording is
  // open.
  KvCanvas* StartRecording();
  // Ends the open recording (CHECKed).
  void FinishRecording();

  // Recorded canvas calls.
  size_t size() const;
  bool empty() const { return size() == 0; }

  // Plays the operations onto `canvas` under its current matrix and clip
  // (matrices set while recording apply on top of it); the canvas state is
  // restored afterwards. CHECKs that no recording is open.
  void Playback(KvCanvas* canvas, const PlaybackParams& params) const;

 private:
  std::vector<kv_sp<KvDeferredDisplayList>> recordings_;
  std::unique_ptr<KvDeferredDisplayListRecorder> recorder_;
  bool recording_ = false;
};

}  // namespace lamc

#endif  // LAMC_PAINT_PAINT_OP_BUFFER_H_
