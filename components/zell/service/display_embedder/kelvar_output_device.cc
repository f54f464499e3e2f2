/*
 * Ties painting on a surface to a scoped object and keeps the queue of swaps from their start to
 * their completion. A paint runs from BeginPaint to EndPaint inside a ScopedPaint, which passes
 * its calls to the device together with its surface. StartSwapBuffers queues a swap under a rising
 * id, and FinishSwapBuffers completes the one at the front, telling the completion callback, the
 * presentation feedback and the latency tracker. Skipped frames go through the same queue, so
 * completions are reported in the order the swaps were started.
 */
#include "components/zell/service/display_embedder/kelvar_output_device.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {

BASE_FEATURE(kAsyncGpuLatencyReporting,
             "AsyncGpuLatencyReporting",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// The latency flow step of a swap's completion.
constexpr int32_t kFinishSwapBuffersFlowStep = 11;

// Stamps the records with the swap's start and end and reports them.
void ReportLatency(ui::LatencyTracker* tracker,
                   std::vector<ui::LatencyInfo> latency_info,
                   bool top_controls_visible_height_changed,
                   const gfx::SwapResponse& response) {
  // The times must be written before the next line moves the records into the tracker.
  OutputSurface::UpdateLatencyInfoOnSwap(response, &latency_info);
  tracker->OnGpuSwapBuffersCompleted(std::move(latency_info), top_controls_visible_height_changed);
}

// Runs the on-finished closure of a flush once the GPU work is done.
void RunFinished(void* context) {
  // Takes back the closure that Flush put on the heap, so it is deleted here whether or not it has
  // anything to run.
  std::unique_ptr<base::OnceClosure> closure(static_cast<base::OnceClosure*>(context));
  if (*closure)
    std::move(*closure).Run();
}

}  // namespace

// The device must outlive this object, whose destructor calls back into it.
KelvarOutputDevice::ScopedPaint::ScopedPaint(std::vector<ZkxBackendSemaphore> end_semaphores,
                                             KelvarOutputDevice* device,
                                             KvSurface* surface)
    : end_semaphores_(std::move(end_semaphores)), device_(device), surface_(surface) {}

// Pairs the BeginPaint that produced the surface with its EndPaint, however the caller's scope is
// left.
KelvarOutputDevice::ScopedPaint::~ScopedPaint() {
  device_->EndPaint();
}

KvCanvas* KelvarOutputDevice::ScopedPaint::GetCanvas() {
  return device_->GetCanvas(surface_);
}

// Signals the semaphores passed in by the caller; those held in end_semaphores_ are not added by
// this call.
ZkxSemaphoresSubmitted KelvarOutputDevice::ScopedPaint::Flush(
    std::vector<ZkxBackendSemaphore> end_semaphores,
    base::OnceClosure on_finished) {
  return device_->Flush(surface_, std::move(end_semaphores), std::move(on_finished));
}

bool KelvarOutputDevice::ScopedPaint::Wait(int num_semaphores,
                                           const ZkxBackendSemaphore wait_semaphores[],
                                           bool delete_semaphores_after_wait) {
  return device_->Wait(surface_, num_semaphores, wait_semaphores, delete_semaphores_after_wait);
}

bool KelvarOutputDevice::ScopedPaint::Draw(const kv_sp<const KvDeferredDisplayList>& list) {
  return device_->Draw(surface_, list);
}

KelvarOutputDevice::SwapInfo::SwapInfo(uint64_t swap_id, BufferPresentedCallback feedback)
    : feedback(std::move(feedback)) {
  // The id is the key under which a skipped frame is later found, and the start time is taken when
  // the swap is queued.
  params.swap_response.swap_id = swap_id;
  params.swap_response.timings.swap_start = base::TimeTicks::Now();
}
KelvarOutputDevice::SwapInfo::SwapInfo(SwapInfo&&) = default;
KelvarOutputDevice::SwapInfo& KelvarOutputDevice::SwapInfo::operator=(SwapInfo&&) = default;
KelvarOutputDevice::SwapInfo::~SwapInfo() = default;

KelvarOutputDevice::KelvarOutputDevice(
    ZkxDirectContext* context,
    gpu::MemoryTracker* memory_tracker,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback)
    : context_(context),
      did_swap_buffer_complete_callback_(std::move(did_swap_buffer_complete_callback)),
      memory_type_tracker_(memory_tracker),
      latency_tracker_(std::make_unique<ui::LatencyTracker>()) {
  // Without a thread pool, or with the feature off, the runner stays null and FinishSwapBuffers
  // reports latency on its own thread.
  if (base::ThreadPoolInstance::Get() &&
      base::FeatureList::IsEnabled(kAsyncGpuLatencyReporting)) {
    // A sequenced runner keeps the reports in swap order and lets the destructor queue the
    // tracker's deletion behind them.
    latency_tracker_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
        {base::TaskPriority::USER_VISIBLE});
  }
  // Without a context the two limits keep their default values.
  if (context_) {
    capabilities_.max_render_target_size = context_->maxRenderTargetSize();
    capabilities_.max_texture_size = context_->maxTextureSize();
  }
}

KelvarOutputDevice::~KelvarOutputDevice() {
  // The tracker goes on the sequence its reports run on, after them (or
  // with the task, should the sequence never run it).
  if (latency_tracker_runner_) {
    latency_tracker_runner_->PostTask(
        FROM_HERE,
        base::BindOnce([](std::unique_ptr<ui::LatencyTracker>) {}, std::move(latency_tracker_)));
  }
}

std::unique_ptr<KelvarOutputDevice::ScopedPaint> KelvarOutputDevice::BeginScopedPaint() {
  std::vector<ZkxBackendSemaphore> end_semaphores;
  KvSurface* surface = BeginPaint(&end_semaphores);
  // No surface means that no paint has begun, so no ScopedPaint is made and EndPaint is not
  // called.
  if (!surface)
    return nullptr;
  return std::make_unique<ScopedPaint>(std::move(end_semaphores), this, surface);
}

// Runs the callback as soon as the work is submitted, also when there is no context. Only with
// sync_cpu has the GPU finished by then. Unlike the closure given to Flush, the callback must not
// be null.
void KelvarOutputDevice::Submit(bool sync_cpu, base::OnceClosure callback) {
  if (context_)
    context_->submit(sync_cpu ? ZkxSyncCpu::kYes : ZkxSyncCpu::kNo);
  std::move(callback).Run();
}

bool KelvarOutputDevice::EnsureMinNumberOfBuffers(int n) {
  return false;
}

bool KelvarOutputDevice::SetDrawRectangle(const gfx::Rect& draw_rectangle) {
  return false;
}

bool KelvarOutputDevice::IsPrimaryPlaneOverlay() const {
  return false;
}

// Queues the skipped frame as a swap and completes it at once if it is the only one pending.
// Otherwise the frame is parked under its id until the swaps before it are done. For example, with
// swap 5 pending the skip becomes swap 6 and the queue holds two, so the frame is stored under 6;
// finishing 5 brings 6 to the front and completes it.
void KelvarOutputDevice::SwapBuffersSkipped(BufferPresentedCallback feedback,
                                            OutputSurfaceFrame frame) {
  StartSwapBuffers(std::move(feedback));
  if (pending_swaps_.size() == 1) {
    // Copied out first, because the call below takes the size by reference while the frame is
    // moved away.
    const gfx::Size size = frame.size;
    FinishSwapBuffers(gfx::SwapCompletionResult(gfx::SwapResult::SKIPPED), size,
                      std::move(frame));
    return;
  }
  skipped_frames_.emplace(swap_id_, std::move(frame));
}

void KelvarOutputDevice::SetColorTypeOf8BitFormats(KvColorType color_type) {
  // All four formats get the same colour type, whatever their channel order; the table is indexed
  // by the format's numeric value.
  for (gfx::BufferFormat format : {gfx::BufferFormat::RGBX_8888, gfx::BufferFormat::RGBA_8888,
                                   gfx::BufferFormat::BGRX_8888, gfx::BufferFormat::BGRA_8888}) {
    capabilities_.color_type_by_format[static_cast<size_t>(format)] = color_type;
  }
}

// These times wait here for the next StartSwapBuffers, which copies them into its swap and clears
// them. A second call before that replaces the first.
void KelvarOutputDevice::SetDrawTimings(base::TimeTicks submitted, base::TimeTicks started) {
  scheduled_draw_ = submitted;
  gpu_started_draw_ = started;
}

void KelvarOutputDevice::SetDependencyTimings(base::TimeTicks task_ready) {
  gpu_task_ready_ = task_ready;
}

KvCanvas* KelvarOutputDevice::GetCanvas(KvSurface* surface) {
  return surface->getCanvas();
}

ZkxSemaphoresSubmitted KelvarOutputDevice::Flush(KvSurface* surface,
                                                 std::vector<ZkxBackendSemaphore> end_semaphores,
                                                 base::OnceClosure on_finished) {
  ZkxFlushInfo info;
  // The info points into end_semaphores, which stays alive until this function returns and so
  // throughout the flush.
  info.fNumSemaphores = end_semaphores.size();
  info.fSignalSemaphores = end_semaphores.data();
  // The library carries only a plain pointer, so the closure moves to the heap and RunFinished
  // becomes its owner. Without a closure no finished callback is set.
  if (on_finished) {
    info.fFinishedProc = &RunFinished;
    info.fFinishedContext = new base::OnceClosure(std::move(on_finished));
  }
  return surface->flush(info, nullptr);
}

bool KelvarOutputDevice::Wait(KvSurface* surface,
                              int num_semaphores,
                              const ZkxBackendSemaphore wait_semaphores[],
                              bool delete_semaphores_after_wait) {
  return surface->wait(num_semaphores, wait_semaphores, delete_semaphores_after_wait);
}

bool KelvarOutputDevice::Draw(KvSurface* surface, const kv_sp<const KvDeferredDisplayList>& list) {
  return surface->draw(list, 0, 0);
}

void KelvarOutputDevice::StartSwapBuffers(BufferPresentedCallback feedback) {
  // Raised before use, so that afterwards swap_id_ names the swap just queued; SwapBuffersSkipped
  // relies on this when it parks a frame.
  ++swap_id_;
  SwapInfo& info = pending_swaps_.emplace_back(swap_id_, std::move(feedback));
  gfx::SwapTimings& timings = info.params.swap_response.timings;
  timings.scheduled_draw = scheduled_draw_;
  timings.gpu_started_draw = gpu_started_draw_;
  timings.gpu_task_ready = gpu_task_ready_;
  // Cleared once used, so a swap that was given no times of its own reports null times instead of
  // those of the swap before it.
  scheduled_draw_ = base::TimeTicks();
  gpu_started_draw_ = base::TimeTicks();
  gpu_task_ready_ = base::TimeTicks();
}

// Completes the oldest pending swap. No id is passed, so results must arrive in the order the
// swaps were started, or they would be credited to the wrong one.
void KelvarOutputDevice::FinishSwapBuffers(gfx::SwapCompletionResult result,
                                           const gfx::Size& size,
                                           OutputSurfaceFrame frame,
                                           const std::optional<gfx::Rect>& damage_area,
                                           std::vector<gpu::Mailbox> released_overlays,
                                           const gpu::Mailbox& primary_plane_mailbox) {
  CHECK(!pending_swaps_.empty()) << "a swap completes that never started";
  gfx::GpuFenceHandle release_fence = std::move(result.release_fence);
  // Refers to the entry in the queue, so it must not be used after pop_front() below.
  SwapInfo& info = pending_swaps_.front();
  info.params.swap_response.result = result.swap_result;
  info.params.swap_response.timings.swap_end = base::TimeTicks::Now();
  info.params.frame_buffer_damage_area = damage_area;
  info.params.primary_plane_mailbox = primary_plane_mailbox;
  info.params.released_overlays = std::move(released_overlays);

  did_swap_buffer_complete_callback_.Run(info.params, size, std::move(release_fence));
  // Feedback is optional. Any result other than ACK, SKIPPED included, is reported as a failure;
  // the time given is the swap's start, with a zero interval.
  if (info.feedback) {
    const uint32_t flags = result.swap_result == gfx::SwapResult::ACK
                               ? 0u
                               : static_cast<uint32_t>(gfx::PresentationFeedback::kFailure);
    std::move(info.feedback)
        .Run(gfx::PresentationFeedback(info.params.swap_response.timings.swap_start,
                                       base::TimeDelta(), flags));
  }

  // Traced first, since both branches below move the latency records out of the frame.
  ui::LatencyInfo::TraceLatencyInfoFlowStep(frame.latency_info, kFinishSwapBuffersFlowStep);
  // The task gets its own copy of the swap response, because the queue entry may be gone by the
  // time it runs.
  if (latency_tracker_runner_) {
    // The tracker outlives every task posted here: it is deleted on the same
    // sequence after them.
    latency_tracker_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&ReportLatency, base::Unretained(latency_tracker_.get()),
                       std::move(frame.latency_info), frame.top_controls_visible_height_changed,
                       info.params.swap_response));
  } else {
    ReportLatency(latency_tracker_.get(), std::move(frame.latency_info),
                  frame.top_controls_visible_height_changed, info.params.swap_response);
  }
  pending_swaps_.pop_front();

  // A skipped swap that waited behind the one just completed completes now.
  if (pending_swaps_.empty())
    return;
  // A front swap with no parked frame is still under way and waits for its own FinishSwapBuffers
  // call.
  auto it = skipped_frames_.find(pending_swaps_.front().params.swap_response.swap_id);
  if (it == skipped_frames_.end())
    return;
  // Taken out of the map before the nested call, which may look up and erase further entries
  // itself.
  OutputSurfaceFrame skipped = std::move(it->second);
  skipped_frames_.erase(it);
  const gfx::Size skipped_size = skipped.size;
  // The nested call clears a whole run of skips. If 5 has just finished while 6 and 7 are parked,
  // completing 6 brings 7 to the front and completes it too; the run ends at an empty queue or a
  // swap that was not skipped.
  FinishSwapBuffers(gfx::SwapCompletionResult(gfx::SwapResult::SKIPPED), skipped_size,
                    std::move(skipped));
}

}  // namespace zell
