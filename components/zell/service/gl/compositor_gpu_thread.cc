/*
 * Runs a separate GPU thread for the compositor and keeps the GL context state that belongs to it.
 * Create optionally builds a Vulkan provider, starts the thread and hands it out only if Init
 * completed on it. The context state is made on demand by GetSharedContextState, reused until it
 * is marked lost, and then replaced. It is touched only on this thread, so calls from other
 * threads post tasks through a weak pointer that CleanUp invalidates. CleanUp also drops the
 * context state, before the thread ends.
 */
#include "components/zell/service/gl/compositor_gpu_thread.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "gpu/egl/gl_init.h"
#include "gpu/gpu_features.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"

namespace zell {

std::unique_ptr<CompositorGpuThread> CompositorGpuThread::Create(
    gpu::GpuChannelManager* channel_manager,
    gl::GLDisplay* display,
    bool enable_watchdog) {
  // Without a Vulkan implementation and queue, the overload below makes no Vulkan provider.
  return Create(channel_manager, nullptr, nullptr, display, enable_watchdog);
}

// static
std::unique_ptr<CompositorGpuThread> CompositorGpuThread::Create(
    gpu::GpuChannelManager* channel_manager,
    gpu::VulkanImplementation* vulkan_implementation,
    gpu::VulkanDeviceQueue* device_queue,
    gl::GLDisplay* display,
    bool enable_watchdog) {
  if (!features::IsDrDcEnabled() || channel_manager->gpu_driver_bug_workarounds().disable_drdc)
    return nullptr;
  scoped_refptr<VulkanContextProvider> vulkan_context_provider;
  if (vulkan_implementation && device_queue) {
    // The new queue object wraps the instance, device, queue and allocator handles of the one
    // passed in; it creates no second Vulkan device.
    auto compositor_queue =
        std::make_unique<gpu::VulkanDeviceQueue>(device_queue->GetVulkanInstance());
    // A queue that could not be set up gives no provider: the thread then
    // draws without Vulkan.
    if (compositor_queue->InitializeForCompositorGpuThread(
            device_queue->GetVulkanPhysicalDevice(), device_queue->GetVulkanDevice(),
            device_queue->GetVulkanQueue(), device_queue->GetVulkanQueueIndex(),
            device_queue->enabled_extensions(), device_queue->enabled_device_features(),
            device_queue->memory_allocator())) {
      vulkan_context_provider = VulkanInProcessContextProvider::CreateForCompositorGpuThread(
          vulkan_implementation, std::move(compositor_queue),
          channel_manager->gpu_preferences().vulkan_sync_cpu_memory_limit, base::Seconds(15));
    } else {
      LOG(ERROR) << "Failed to initialize the compositor GPU thread's Vulkan device queue.";
    }
  }
  std::unique_ptr<CompositorGpuThread> thread(new CompositorGpuThread(
      channel_manager, display, enable_watchdog, std::move(vulkan_context_provider)));
  base::Thread::Options options;
  options.thread_type = base::ThreadType::kDisplayCritical;
  // The wait blocks the caller until Init has returned, which is what makes reading
  // init_succeeded_ below valid. Returning null destroys the thread object, and its destructor
  // stops a thread that did start.
  if (!thread->StartWithOptions(std::move(options)) || !thread->WaitUntilThreadStarted())
    return nullptr;
  // The thread's Init ran before it counted as started.
  if (!thread->init_succeeded_)
    return nullptr;
  return thread;
}

CompositorGpuThread::CompositorGpuThread(
    gpu::GpuChannelManager* channel_manager,
    gl::GLDisplay* display,
    bool enable_watchdog,
    scoped_refptr<VulkanContextProvider> vulkan_context_provider)
    : base::Thread("CompositorGpuThread"),
      vulkan_context_provider_(std::move(vulkan_context_provider)),
      channel_manager_(channel_manager),
      enable_watchdog_(enable_watchdog),
      display_(display) {}

// Stop has to be called here, not left to the base class: it joins the thread, and CleanUp runs on
// that thread and needs this class's members and override still in place.
CompositorGpuThread::~CompositorGpuThread() {
  Stop();
}

void CompositorGpuThread::Init() {
  // Weak pointers must be checked and invalidated on one sequence, so the factory is made here and
  // not in the constructor. Other threads copy weak_ptr_ and never touch the factory.
  weak_ptr_factory_ = std::make_unique<base::WeakPtrFactory<CompositorGpuThread>>(this);
  weak_ptr_ = weak_ptr_factory_->GetWeakPtr();
  if (enable_watchdog_) {
    // Watches this thread as the main thread's watchdog watches that one:
    // the same clock, timeout and response to a hang.
    gpu::GpuWatchdogThread* main_watchdog = channel_manager_->watchdog();
    watchdog_ = gpu::GpuWatchdogThread::Create(
        channel_manager_->gpu_preferences().watchdog_starts_backgrounded, "GpuWatchdog_Compositor",
        main_watchdog ? main_watchdog->clock() : nullptr,
        main_watchdog ? main_watchdog->timeout() : gpu::GpuWatchdogThread::kDefaultTimeout,
        main_watchdog ? main_watchdog->on_timeout() : gpu::GpuWatchdogThread::TimeoutCallback());
    // Leaves init_succeeded_ false, so a watchdog that was asked for but could not be made causes
    // Create to return null.
    if (!watchdog_)
      return;
    watchdog_->AddWatchedThread(base::SingleThreadTaskRunner::GetCurrentDefault());
    watchdog_->OnInitComplete();
  }
  // The unretained pointer holds because CleanUp destroys the listener on this thread while the
  // object still exists.
  memory_pressure_listener_ = std::make_unique<base::MemoryPressureListener>(
      FROM_HERE, base::BindRepeating(&CompositorGpuThread::HandleMemoryPressure,
                                     base::Unretained(this)));
  init_succeeded_ = true;
}

// The context and everything bound to this thread go with the thread.
void CompositorGpuThread::CleanUp() {
  // CleanUp also runs after an Init that returned early, so the listener, the context state and
  // the watchdog may each be null here. The listener goes first, so that no memory pressure call
  // follows the loss of the context.
  memory_pressure_listener_ = nullptr;
  DropSharedContextState();
  weak_ptr_factory_ = nullptr;
  if (watchdog_)
    watchdog_->OnGpuProcessTearDown();
}

void CompositorGpuThread::HandleMemoryPressure(
    base::MemoryPressureListener::MemoryPressureLevel level) {
  if (shared_context_state_ && shared_context_state_->MakeCurrent(/*needs_gl=*/true))
    shared_context_state_->PurgeMemory(level);
}

scoped_refptr<gpu::SharedContextState> CompositorGpuThread::GetSharedContextState() {
  DCHECK(task_runner()->RunsTasksInCurrentSequence());
  if (shared_context_state_ && !shared_context_state_->context_lost())
    return shared_context_state_;
  // A lost state is let go before its successor is built. If a step below fails, the member stays
  // null and the next call tries again from the start.
  DropSharedContextState();

  gl::GLDisplay* display = display_ ? display_ : gl::init::InitializeGLOneOff();
  // A fresh share group for each state: the new context does not join the group of an earlier one.
  auto share_group = base::MakeRefCounted<gl::GLShareGroup>();
  scoped_refptr<gl::GLSurface> surface = gl::init::CreateOffscreenGLSurface(display, gfx::Size());
  if (!surface) {
    LOG(ERROR) << "Failed to create shared context";
    return nullptr;
  }
  gl::GLContextAttribs attribs;
  attribs.client_major_es_version = features::UseGles2ForOopR() ? 2 : 3;
  attribs.can_skip_validation = !features::IsSLANTValidationEnabled();
  attribs.global_texture_share_group = false;
  attribs.global_semaphore_share_group = false;
  attribs.angle_context_virtualization_group_number = 1;
  scoped_refptr<gl::GLContext> context =
      gl::init::CreateGLContext(share_group.get(), surface.get(), attribs);
  // The retry makes sense only if version 3 was requested; with UseGles2ForOopR the first attempt
  // already asked for version 2.
  if (!context && !features::UseGles2ForOopR()) {
    LOG(ERROR) << "Failed to create GLES3 context, fallback to GLES2.";
    attribs.client_major_es_version = 2;
    attribs.client_minor_es_version = 0;
    context = gl::init::CreateGLContext(share_group.get(), surface.get(), attribs);
  }
  if (!context) {
    LOG(ERROR) << "Failed to create shared context";
    return nullptr;
  }
  // GL calls act on the current context, so this must come before InitializeGL.
  if (!context->MakeCurrent(surface.get())) {
    LOG(ERROR) << "Failed to make context current";
    return nullptr;
  }
  auto memory_tracker = base::MakeRefCounted<gpu::MemoryTracker>(
      gpu::CommandBufferId(), gpu::GpuPeakMemoryAllocationSource::SHARED_CONTEXT_STATE);
  auto state = base::MakeRefCounted<gpu::SharedContextState>(
      std::move(share_group), std::move(surface), std::move(context),
      /*use_virtualized_gl_contexts=*/false, channel_manager_->GetContextLostCallback(),
      memory_tracker, /*created_on_compositor_gpu_thread=*/true);
  if (!state->InitializeGL()) {
    LOG(ERROR) << "Failed to initialize GL for SharedContextState";
    return nullptr;
  }
  // Unlike the failures above, this one is only logged, and the state is still kept and returned.
  if (!state->InitializeZkxContext(channel_manager_->shader_cache()))
    LOG(ERROR) << "Failed to Initialize GrContext for SharedContextState";
  // This thread's GPU memory counts in the channel manager's peaks.
  memory_tracker->AddObserver(this);
  // Stored only once no failure return is left, so callers never find a half-built state. The
  // observer was added just as late, and DropSharedContextState removes it again.
  shared_context_state_ = std::move(state);
  return shared_context_state_;
}

void CompositorGpuThread::DropSharedContextState() {
  if (!shared_context_state_)
    return;
  // Undoes the AddObserver call made when the state was built. Callers may still hold references
  // to the state, so its tracker can outlive this release.
  if (gpu::MemoryTracker* tracker = shared_context_state_->memory_tracker())
    tracker->RemoveObserver(this);
  shared_context_state_->ReleaseCurrent();
  shared_context_state_ = nullptr;
}

void CompositorGpuThread::OnMemoryAllocatedChange(gpu::CommandBufferId id,
                                                  uint64_t old_size,
                                                  uint64_t new_size,
                                                  gpu::GpuPeakMemoryAllocationSource source) {
  channel_manager_->GetOnMemoryAllocatedChangeCallback().Run(id, old_size, new_size, source);
}

void CompositorGpuThread::OnBackgrounded() {
  if (watchdog_)
    watchdog_->OnBackgrounded();
  // The purge needs the context, which belongs to this thread, so it is posted; once CleanUp has
  // invalidated the weak pointer, the task does nothing.
  task_runner()->PostTask(FROM_HERE,
                          base::BindOnce(&CompositorGpuThread::PurgeOnBackgrounded, weak_ptr_));
}

void CompositorGpuThread::OnForegrounded() {
  if (watchdog_)
    watchdog_->OnForegrounded();
}

void CompositorGpuThread::PurgeOnBackgrounded() {
  if (shared_context_state_)
    shared_context_state_->PurgeMemory(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
}

void CompositorGpuThread::LoseContext() {
  if (!task_runner()->RunsTasksInCurrentSequence()) {
    task_runner()->PostTask(FROM_HERE,
                            base::BindOnce(&CompositorGpuThread::LoseContextOnThread, weak_ptr_));
    return;
  }
  LoseContextOnThread();
}

// Only marks the state as lost. It stays in place until the next GetSharedContextState call sees
// the mark and builds a new one, or until CleanUp.
void CompositorGpuThread::LoseContextOnThread() {
  if (shared_context_state_)
    shared_context_state_->MarkContextLost(gpu::error::kUnknown);
}

void CompositorGpuThread::OnBackgroundCleanup() {
  LoseContext();
}

}  // namespace zell
