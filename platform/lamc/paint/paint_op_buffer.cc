/*
 * Records canvas calls into display lists and replays them in the order they were recorded.
 * StartRecording and FinishRecording must alternate, and Playback is allowed only between such
 * pairs; the recording_ flag enforces this. One recorder is created on first use and serves the
 * later recordings too.
 */
#include "lamc/paint/paint_op_buffer.h"

#include <utility>

#include "base/check.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/core/kv_surface_props.h"

namespace lamc {

namespace {

// Recordings need no pixels; the extent only bounds the clip that recorded
// code can query while it records.
constexpr int kRecordingExtent = 1 << 28;

KvSurfaceCharacterization PaintRecordingCharacterization() {
  return KvSurfaceCharacterization(KvImageInfo::MakeN32Premul(kRecordingExtent, kRecordingExtent),
                                   KvSurfaceProps());
}

}  // namespace

PaintOpBuffer::PaintOpBuffer() = default;
PaintOpBuffer::~PaintOpBuffer() = default;

KvCanvas* PaintOpBuffer::StartRecording() {
  CHECK(!recording_) << "StartRecording while a recording is open";
  if (!recorder_)
    recorder_ = std::make_unique<KvDeferredDisplayListRecorder>(PaintRecordingCharacterization());
  recording_ = true;
  KvCanvas* canvas = recorder_->getCanvas();
  CHECK(canvas);
  return canvas;
}

void PaintOpBuffer::FinishRecording() {
  CHECK(recording_) << "FinishRecording without StartRecording";
  recording_ = false;
  // Detaching takes the recorded calls out of the recorder, which stays in place for the next
  // StartRecording.
  kv_sp<KvDeferredDisplayList> ops = recorder_->detach();
  // Null and empty lists are dropped here, which lets size and Playback dereference the entries
  // without a test.
  if (ops && ops->opCount() > 0)
    recordings_.push_back(std::move(ops));
}

size_t PaintOpBuffer::size() const {
  size_t count = 0;
  for (const auto& ops : recordings_)
    count += static_cast<size_t>(ops->opCount());
  return count;
}

void PaintOpBuffer::Playback(KvCanvas* canvas, const PlaybackParams& params) const {
  CHECK(!recording_) << "playing back a paint op buffer that is still recording";
  CHECK(canvas);
  // Later recordings draw over earlier ones, so the order of the vector matters.
  for (const auto& ops : recordings_)
    ops->playback(canvas, 0, 0);
}

}  // namespace lamc
