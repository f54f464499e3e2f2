/*
 * Logs surface calls as text and answers them from `answers_`, which a test can change between
 * calls. Synchronous and asynchronous swaps share Swapped, which records the call and its frame
 * data and reports presentation at once. An asynchronous swap's completion is queued until
 * RunPendingSwaps, so its presentation feedback comes first.
 */
#include "components/zell/service/display_embedder/test/fake_gl_surface.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"

namespace zell {

FakeGLSurface::FakeGLSurface(gpu::SurfaceHandle window) : window_(window) {}

FakeGLSurface::~FakeGLSurface() = default;

bool FakeGLSurface::Resize(const gfx::Size& size) {
  calls_.push_back("Resize " + size.ToString());
  // A refused resize is still logged, but GetSize keeps the old size.
  if (!answers_.resize_succeeds)
    return false;
  size_ = size;
  return true;
}

void FakeGLSurface::SetEnableSwapTimestamps() {
  calls_.push_back("EnableSwapTimestamps");
}

gfx::SwapResult FakeGLSurface::Swapped(const std::string& call,
                                       PresentationCallback callback,
                                       gl::FrameData data) {
  calls_.push_back(call);
  swap_data_.push_back(data.seq);
  // A null callback is skipped. Otherwise it runs before the swap returns, with the call already
  // logged; ACK gives flags 0, and every other result gives kFailure.
  if (callback) {
    std::move(callback).Run(gfx::PresentationFeedback(
        base::TimeTicks::Now(), base::TimeDelta(),
        answers_.swap_result == gfx::SwapResult::ACK ? 0u : gfx::PresentationFeedback::kFailure));
  }
  return answers_.swap_result;
}

gfx::SwapResult FakeGLSurface::SwapBuffers(PresentationCallback callback, gl::FrameData data) {
  return Swapped("SwapBuffers", std::move(callback), data);
}

gfx::SwapResult FakeGLSurface::PostSubBuffer(int x,
                                             int y,
                                             int width,
                                             int height,
                                             PresentationCallback callback,
                                             gl::FrameData data) {
  return Swapped("PostSubBuffer " + gfx::Rect(x, y, width, height).ToString(),
                 std::move(callback), data);
}

void FakeGLSurface::SwapBuffersAsync(SwapCompletionCallback completion,
                                     PresentationCallback callback,
                                     gl::FrameData data) {
  // The result is dropped: the completion gets `swap_result` as it stands when RunPendingSwaps
  // runs, which may differ from the one used for the feedback here.
  Swapped("SwapBuffersAsync", std::move(callback), data);
  pending_swaps_.push_back(std::move(completion));
}

void FakeGLSurface::RunPendingSwaps() {
  // Moved out first, so that a completion that swaps again adds to the emptied member, for the
  // next run, and not to the vector being walked.
  std::vector<SwapCompletionCallback> swaps = std::move(pending_swaps_);
  for (SwapCompletionCallback& swap : swaps)
    std::move(swap).Run(gfx::SwapCompletionResult(answers_.swap_result));
}

bool FakeGLSurface::SetBackbufferAllocation(bool allocated) {
  calls_.push_back(allocated ? "Backbuffer 1" : "Backbuffer 0");
  return true;
}

void FakeGLSurface::SetFrameRate(float frame_rate) {
  calls_.push_back("FrameRate " + base::NumberToString(frame_rate));
}

void FakeGLSurface::OnMakeCurrent(gl::GLContext* context) {
  calls_.push_back("OnMakeCurrent");
}

}  // namespace zell
