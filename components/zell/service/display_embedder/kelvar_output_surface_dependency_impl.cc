/*
 * Gives a display's output surface its GPU-side objects by asking the GPU service.
 * GetGpuTaskRunner, GetSharedContextState and GetVulkanContextProvider test
 * compositor_gpu_thread() in the same way, so the runner, the context and the Vulkan provider
 * belong to one thread; a change to that choice has to be made in all three. Surface and presenter
 * creation build on the context getter, while caching, sequences and delayed tasks build on the
 * runner getter. The object's own state is the service pointer, the surface handle and the runner
 * of the constructing thread, set once in the constructor.
 */
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/zell/service/gl/compositor_gpu_thread.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/image_transport_surface.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "gpu/scheduler_sequence.h"

namespace zell {
namespace {

// Takes a reference on the GPU thread and hands back a runner that gives
// it up there, whichever thread lets the runner go.
template <typename T>
base::ScopedClosureRunner CacheOnGpuThread(scoped_refptr<base::SingleThreadTaskRunner> runner,
                                           T* object,
                                           const base::Location& location) {
  // An empty ScopedClosureRunner does nothing when it is dropped, so callers may pass a null
  // object and treat the result like any other.
  if (!runner || !object)
    return base::ScopedClosureRunner();
  // A heap slot shared by the two tasks: the first fills it, the second frees it. It is passed as
  // a raw pointer because neither the first task nor this function owns it once the closure below
  // exists.
  auto* holder = new scoped_refptr<T>();
  // The reference is taken here, on the calling thread, so the object stays alive even if the
  // caller drops its own before the task runs. The task then moves it into the slot, which leaves
  // no reference behind in the task.
  runner->PostTask(location, base::BindOnce(
                                 [](scoped_refptr<T>* holder, scoped_refptr<T> object) {
                                   *holder = std::move(object);
                                 },
                                 holder, scoped_refptr<T>(object)));
  // Runs once, either at RunAndReset or when the runner is destroyed, on whichever thread that
  // happens; hence the second hop to the GPU thread inside.
  return base::ScopedClosureRunner(base::BindOnce(
      [](scoped_refptr<base::SingleThreadTaskRunner> runner, scoped_refptr<T>* holder) {
        // Posted to the same single-thread runner as the fill, so it runs after it even when the
        // caller lets go at once. The body is empty because destroying the unique_ptr parameter
        // deletes the slot and with it the reference.
        runner->PostTask(FROM_HERE,
                         base::BindOnce([](std::unique_ptr<scoped_refptr<T>> holder) {},
                                        std::unique_ptr<scoped_refptr<T>>(holder)));
      },
      runner, holder));
}

}  // namespace

// Must run on a thread that has a default task runner, since that runner is stored and later
// returned by GetClientTaskRunner. The service is not owned.
KelvarOutputSurfaceDependencyImpl::KelvarOutputSurfaceDependencyImpl(
    GpuServiceImpl* gpu_service,
    gpu::SurfaceHandle surface_handle)
    : gpu_service_(gpu_service),
      surface_handle_(surface_handle),
      client_task_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()) {}

KelvarOutputSurfaceDependencyImpl::~KelvarOutputSurfaceDependencyImpl() = default;

scoped_refptr<base::SingleThreadTaskRunner> KelvarOutputSurfaceDependencyImpl::GetGpuTaskRunner() {
  if (CompositorGpuThread* thread = gpu_service_->compositor_gpu_thread())
    return thread->task_runner();
  return gpu_service_->main_runner();
}

// The scheduler is the service's, but the runner may be the compositor GPU thread's, so the
// sequence's tasks run on the thread whose shared context GetSharedContextState returns.
std::unique_ptr<gpu::SingleTaskSequence> KelvarOutputSurfaceDependencyImpl::CreateSequence() {
  return std::make_unique<gpu::SchedulerSequence>(gpu_service_->GetGpuScheduler(),
                                                  GetGpuTaskRunner(), /*high_priority=*/false);
}

gpu::SharedImageManager* KelvarOutputSurfaceDependencyImpl::GetSharedImageManager() {
  return gpu_service_->shared_image_manager();
}

gpu::SyncPointManager* KelvarOutputSurfaceDependencyImpl::GetSyncPointManager() {
  return gpu_service_->sync_point_manager();
}

const gpu::GpuDriverBugWorkarounds&
KelvarOutputSurfaceDependencyImpl::GetGpuDriverBugWorkarounds() {
  return gpu_service_->gpu_driver_bug_workarounds();
}

// Callers have to allow for null: the creators below then pass a null display, and the cleanup
// call does nothing.
scoped_refptr<gpu::SharedContextState> KelvarOutputSurfaceDependencyImpl::GetSharedContextState() {
  if (CompositorGpuThread* thread = gpu_service_->compositor_gpu_thread())
    return thread->GetSharedContextState();
  return gpu_service_->GetContextState();
}

const gpu::GpuPreferences& KelvarOutputSurfaceDependencyImpl::GetGpuPreferences() const {
  return gpu_service_->gpu_preferences();
}

const gpu::GpuFeatureInfo& KelvarOutputSurfaceDependencyImpl::GetGpuFeatureInfo() {
  return gpu_service_->gpu_feature_info();
}

// Shared images are found through the shared image manager; there is no
// separate mailbox manager here.
gpu::MailboxManager* KelvarOutputSurfaceDependencyImpl::GetMailboxManager() {
  return nullptr;
}

gpu::ImageFactory* KelvarOutputSurfaceDependencyImpl::GetGpuImageFactory() {
  return gpu_service_->gpu_image_factory();
}

bool KelvarOutputSurfaceDependencyImpl::IsOffscreen() {
  return surface_handle_ == gpu::kNullSurfaceHandle;
}

gpu::SurfaceHandle KelvarOutputSurfaceDependencyImpl::GetSurfaceHandle() {
  return surface_handle_;
}

// The surface handle is passed on without an IsOffscreen() check; for a null handle the unit test
// expects a null presenter back.
scoped_refptr<gl::Presenter> KelvarOutputSurfaceDependencyImpl::CreatePresenter(
    base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
    const gl::GLSurfaceFormat& format) {
  scoped_refptr<gpu::SharedContextState> state = GetSharedContextState();
  gl::GLDisplay* display = state ? state->display() : nullptr;
  return gpu::ImageTransportSurface::CreatePresenter(display, std::move(delegate), surface_handle_,
                                                     format);
}

scoped_refptr<gl::GLSurface> KelvarOutputSurfaceDependencyImpl::CreateGLSurface(
    base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
    const gl::GLSurfaceFormat& format) {
  scoped_refptr<gpu::SharedContextState> state = GetSharedContextState();
  gl::GLDisplay* display = state ? state->display() : nullptr;
  state = nullptr;
  // The null handle decides the kind of surface. The offscreen one starts with an empty size, and
  // the delegate goes unused on this path.
  if (IsOffscreen())
    return gl::init::CreateOffscreenGLSurfaceWithFormat(display, gfx::Size(), format);
  return gpu::ImageTransportSurface::CreateNativeGLSurface(display, std::move(delegate),
                                                           surface_handle_, format);
}

// The caller needs its own reference only until this returns, as the cached one has been taken by
// then.
base::ScopedClosureRunner KelvarOutputSurfaceDependencyImpl::CacheGLSurface(
    gl::GLSurface* surface) {
  return CacheOnGpuThread(GetGpuTaskRunner(), surface, FROM_HERE);
}

base::ScopedClosureRunner KelvarOutputSurfaceDependencyImpl::CachePresenter(
    gl::Presenter* presenter) {
  return CacheOnGpuThread(GetGpuTaskRunner(), presenter, FROM_HERE);
}

void KelvarOutputSurfaceDependencyImpl::ScheduleZkxContextCleanup() {
  if (scoped_refptr<gpu::SharedContextState> state = GetSharedContextState())
    state->ScheduleZkxContextCleanup();
}

scoped_refptr<base::SingleThreadTaskRunner>
KelvarOutputSurfaceDependencyImpl::GetClientTaskRunner() {
  return client_task_runner_;
}

// The 2 ms are a lower bound, since the task still queues behind other work on that thread.
// Without a runner the task is destroyed unrun.
void KelvarOutputSurfaceDependencyImpl::ScheduleDelayedGPUTaskFromGPUThread(
    base::OnceClosure task) {
  if (scoped_refptr<base::SingleThreadTaskRunner> runner = GetGpuTaskRunner())
    runner->PostDelayedTask(FROM_HERE, std::move(task), base::Milliseconds(2));
}

void KelvarOutputSurfaceDependencyImpl::DidLoseContext(gpu::error::ContextLostReason reason,
                                                       const std::string& active_url) {
  gpu_service_->DidLoseContext(/*offscreen=*/false, reason, active_url);
}

base::TimeDelta KelvarOutputSurfaceDependencyImpl::GetGpuBlockedTimeSinceLastSwap() {
  return gpu_service_->GetGpuScheduler()->TakeTotalBlockingTime();
}

// The web-view device is never used in this system.
bool KelvarOutputSurfaceDependencyImpl::NeedsSupportForExternalStencil() {
  return false;
}

// There is no choice by thread here: contexts on either GPU thread use the one cache of the
// channel manager. Null when the service has no channel manager.
gpu::raster::ZkxShaderCache* KelvarOutputSurfaceDependencyImpl::GetZkxShaderCache() {
  gpu::GpuChannelManager* manager = gpu_service_->gpu_channel_manager();
  return manager ? manager->shader_cache() : nullptr;
}

PellisContextProvider* KelvarOutputSurfaceDependencyImpl::GetPellisContextProvider() {
  return gpu_service_->pellis_context_provider();
}

bool KelvarOutputSurfaceDependencyImpl::IsUsingCompositorGpuThread() {
  return gpu_service_->compositor_gpu_thread() != nullptr;
}

// Makes the same choice as GetGpuTaskRunner, so Vulkan work gets the provider of the thread it
// runs on.
VulkanContextProvider* KelvarOutputSurfaceDependencyImpl::GetVulkanContextProvider() {
  if (CompositorGpuThread* thread = gpu_service_->compositor_gpu_thread())
    return thread->vulkan_context_provider();
  return gpu_service_->vulkan_context_provider();
}

}  // namespace zell
