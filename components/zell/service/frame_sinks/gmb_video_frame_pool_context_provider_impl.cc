/*
 * Serves frame pool contexts that take buffers from the in-process buffer manager and shared
 * images from an interface set up on the GPU main thread. Building a context queues its set-up on
 * a scheduler sequence and blocks until that task ends. Destruction drops the interface, queues
 * the unregistering in the same blocking way and frees the sequence last. A loss reported by the
 * shared context state travels back through a callback that posts to the sequence the context was
 * created on.
 */
#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider_impl.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_interface_in_process.h"
#include "gpu/surface_handle.h"

namespace zell {
namespace {

// Signals |event| when destroyed: when the GPU task it is bound to has run,
// or when the task is dropped unrun, so the waiting thread never hangs on a
// task that will not run.
class ScopedSignal {
 public:
  // |event| is not owned and must outlive this object; RunOnGpuAndWait keeps it on the waiting
  // stack frame.
  explicit ScopedSignal(base::WaitableEvent* event) : event_(event) {}
  ScopedSignal(const ScopedSignal&) = delete;
  ScopedSignal& operator=(const ScopedSignal&) = delete;
  ~ScopedSignal() { event_->Signal(); }

 private:
  base::WaitableEvent* const event_;
};

// InitializeOnGpu and DestroyOnGpu touch the members from the GPU main thread. They need no lock
// because the creator's thread is blocked in RunOnGpuAndWait meanwhile.
class GmbVideoFramePoolContext : public media::RenderableGpuMemoryBufferVideoFramePool::Context,
                                 public gpu::SharedContextState::ContextLostObserver {
 public:
  // Must run on a sequence that has a default task runner: the loss callback is tied to that
  // runner here, so whichever thread later runs it, the owner hears of the loss as a posted task,
  // never from inside this constructor.
  GmbVideoFramePoolContext(GpuServiceImpl* gpu_service,
                           InProcessGpuMemoryBufferManager* gpu_memory_buffer_manager,
                           base::OnceClosure context_lost_callback)
      : gpu_service_(gpu_service),
        gpu_memory_buffer_manager_(gpu_memory_buffer_manager),
        context_lost_callback_(base::BindPostTask(base::SequencedTaskRunner::GetCurrentDefault(),
                                                  std::move(context_lost_callback),
                                                  FROM_HERE)) {
    // Made before the set-up task, which is scheduled on this sequence and also hands it to the
    // shared image interface.
    scheduler_sequence_ = std::make_unique<gpu::SchedulerSequence>(
        gpu_service_->GetGpuScheduler(), gpu_service_->main_runner(),
        /*high_priority=*/true);

    RunOnGpuAndWait(&GmbVideoFramePoolContext::InitializeOnGpu);

    // Without a usable shared context the owner is told at once, so it
    // drops this context rather than using one that cannot make images.
    if (!initialized_ && context_lost_callback_)
      std::move(context_lost_callback_).Run();
  }

  GmbVideoFramePoolContext(const GmbVideoFramePoolContext&) = delete;
  GmbVideoFramePoolContext& operator=(const GmbVideoFramePoolContext&) = delete;

  ~GmbVideoFramePoolContext() override {
    // The interface was built with a raw pointer to scheduler_sequence_, so it has to go before
    // the sequence does.
    shared_image_interface_.reset();
    // Null when InitializeOnGpu found no usable state; no observer was registered then, so the GPU
    // round trip is skipped.
    if (context_state_) {
      RunOnGpuAndWait(&GmbVideoFramePoolContext::DestroyOnGpu);
      // The task was dropped unrun: unregister here, so the context state
      // keeps no pointer to this.
      if (context_state_) {
        context_state_->RemoveContextLostObserver(this);
        context_state_.reset();
      }
    }
    // Last, because RunOnGpuAndWait above still schedules on it.
    scheduler_sequence_.reset();
  }

  // media::RenderableGpuMemoryBufferVideoFramePool::Context:
  std::unique_ptr<gfx::GpuMemoryBuffer> MakeGpuMemoryBuffer(const gfx::Size& size,
                                                            gfx::BufferFormat format,
                                                            gfx::BufferUsage usage) override {
    // Does not depend on initialized_, so a context whose set-up failed can still hand out
    // buffers.
    return gpu_memory_buffer_manager_->CreateGpuMemoryBuffer(size, format, usage,
                                                             gpu::kNullSurfaceHandle,
                                                             /*shutdown_event=*/nullptr);
  }

  // An image over the plane that |format| names (FramePoolImagePlane), in the
  // buffer's own memory.
  void MakeSharedImage(gfx::GpuMemoryBuffer* buffer,
                       gfx::BufferFormat format,
                       const gfx::ColorSpace& color_space,
                       gpu::SurfaceOrigin surface_origin,
                       KvAlphaType alpha_type,
                       uint32_t usage,
                       gpu::Mailbox& mailbox,
                       gpu::SyncToken& sync_token) override {
    // Cleared first, so that each early return below leaves a zero mailbox and an empty token,
    // even if the caller passed in old values.
    mailbox = gpu::Mailbox();
    sync_token = gpu::SyncToken();
    if (!shared_image_interface_ || !buffer)
      return;
    const std::optional<gfx::BufferPlane> plane = FramePoolImagePlane(buffer->GetFormat(), format);
    if (!plane)
      return;
    // For a YUV_420_BIPLANAR buffer, R_8 gives Y and RG_88 gives UV, so both take the plane call,
    // while RGBA_8888 has already returned above. An RGBA_8888 buffer gives DEFAULT and is wrapped
    // whole, whatever |format| says.
    mailbox = *plane == gfx::BufferPlane::DEFAULT
                  ? shared_image_interface_->CreateSharedImage(buffer, color_space,
                                                               surface_origin, alpha_type, usage)
                  : shared_image_interface_->CreateSharedImageOverPlane(
                        buffer, *plane, color_space, surface_origin, alpha_type, usage);
    if (mailbox.IsZero())
      return;
    // Generated after the creation call, so the token covers the new image; a failed creation
    // returns before this and yields no token.
    sync_token = shared_image_interface_->GenUnverifiedSyncToken();
  }

  void ReleaseSharedImage(const gpu::SyncToken& sync_token,
                          const gpu::Mailbox& mailbox) override {
    // Null after a failed set-up, when no image can have been made here; the release is then
    // ignored.
    if (shared_image_interface_)
      shared_image_interface_->DestroySharedImage(sync_token, mailbox);
  }

  // gpu::SharedContextState::ContextLostObserver:
  void OnContextLost() override {
    // Running the callback consumes it, so a second loss finds it null and the owner is told only
    // once.
    if (context_lost_callback_)
      std::move(context_lost_callback_).Run();
  }

 private:
  using GpuTask = void (GmbVideoFramePoolContext::*)(std::unique_ptr<ScopedSignal>);

  // Runs |task| on the context's sequence (on the GPU main thread) and blocks
  // until it has run or was dropped unrun.
  void RunOnGpuAndWait(GpuTask task) {
    // The event and the unretained |this| stay valid for the task because this frame does not
    // return before the signal is destroyed.
    base::WaitableEvent event;
    // The empty token list means the task waits on no sync token, only on its turn in the
    // sequence.
    scheduler_sequence_->ScheduleTask(
        base::BindOnce(task, base::Unretained(this), std::make_unique<ScopedSignal>(&event)),
        std::vector<gpu::SyncToken>());
    event.Wait();
  }

  // |signal| is never used by name: it is destroyed when the task ends, which wakes the
  // constructor on the early return as well as on success.
  void InitializeOnGpu(std::unique_ptr<ScopedSignal> signal) {
    scoped_refptr<gpu::SharedContextState> context_state = gpu_service_->GetContextState();
    // A state that is already lost is treated like a missing one. All three results stay unset,
    // and the constructor then reports the loss itself.
    if (!context_state || context_state->context_lost())
      return;
    context_state_ = std::move(context_state);
    context_state_->AddContextLostObserver(this);
    shared_image_interface_ = std::make_unique<gpu::SharedImageInterfaceInProcess>(
        scheduler_sequence_.get(), gpu_service_->sync_point_manager(),
        gpu_service_->shared_image_manager());
    initialized_ = true;
  }

  // Leaves context_state_ null, which is how the destructor can tell that this task ran and was
  // not dropped.
  void DestroyOnGpu(std::unique_ptr<ScopedSignal> signal) {
    context_state_->RemoveContextLostObserver(this);
    context_state_.reset();
  }

  GpuServiceImpl* const gpu_service_;
  InProcessGpuMemoryBufferManager* const gpu_memory_buffer_manager_;
  base::OnceClosure context_lost_callback_;
  // Written on the GPU thread and read by the constructor after its wait. While it is false no
  // observer is registered, so the constructor and OnContextLost cannot both reach for the
  // callback.
  bool initialized_ = false;
  std::unique_ptr<gpu::SchedulerSequence> scheduler_sequence_;
  // Non-null exactly while this object is registered as its observer, apart from the moments
  // between the paired calls.
  scoped_refptr<gpu::SharedContextState> context_state_;
  std::unique_ptr<gpu::SharedImageInterfaceInProcess> shared_image_interface_;
};

}  // namespace

GmbVideoFramePoolContextProviderImpl::GmbVideoFramePoolContextProviderImpl(
    GpuServiceImpl* gpu_service,
    InProcessGpuMemoryBufferManager* gpu_memory_buffer_manager)
    : gpu_service_(gpu_service), gpu_memory_buffer_manager_(gpu_memory_buffer_manager) {}

GmbVideoFramePoolContextProviderImpl::~GmbVideoFramePoolContextProviderImpl() = default;

// Never returns null: a context whose set-up failed is returned too, with its loss callback
// already posted.
std::unique_ptr<media::RenderableGpuMemoryBufferVideoFramePool::Context>
GmbVideoFramePoolContextProviderImpl::CreateContext(base::OnceClosure context_lost_callback) {
  return std::make_unique<GmbVideoFramePoolContext>(gpu_service_, gpu_memory_buffer_manager_,
                                                    std::move(context_lost_callback));
}

}  // namespace zell
