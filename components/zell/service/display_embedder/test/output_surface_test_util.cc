/*
 * Lets tests reach an output surface's GPU half from another thread, and keeps what the surface
 * reports to its client in vectors, in order of arrival.
 */
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "gpu/swap_buffers_complete_params.h"

namespace zell {

void RunOnGpuHalf(KelvarOutputSurfaceImpl* output_surface,
                  base::OnceCallback<void(KelvarOutputSurfaceImplOnGpu*)> task) {
  base::WaitableEvent done;
  output_surface->ScheduleGpuTaskForTesting(
      base::BindOnce(
          [](KelvarOutputSurfaceImpl* surface,
             base::OnceCallback<void(KelvarOutputSurfaceImplOnGpu*)> task,
             base::WaitableEvent* done) {
            // The GPU half is looked up when the task runs, not when it is queued, so work queued
            // earlier has already taken effect.
            std::move(task).Run(surface->gpu_half_for_testing());
            done->Signal();
          },
          output_surface, std::move(task), &done),
      {});
  // The queued task points at the event on this stack, so returning earlier would leave it
  // dangling. Calling this from the GPU thread would block forever.
  done.Wait();
}

void RecordingOutputSurfaceClient::DidReceiveSwapBuffersAck(
    const gpu::SwapBuffersCompleteParams& params,
    gfx::GpuFenceHandle release_fence) {
  acks.push_back(params.swap_response);
}

void RecordingOutputSurfaceClient::DidReceivePresentationFeedback(
    const gfx::PresentationFeedback& feedback) {
  feedbacks.push_back(feedback);
}

void RecordingOutputSurfaceClient::AddChildWindowToBrowser(gpu::SurfaceHandle child_window) {
  child_windows.push_back(child_window);
}

}  // namespace zell
