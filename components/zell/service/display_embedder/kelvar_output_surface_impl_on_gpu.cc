/*
 * Draws the display compositor's frames on the GPU thread and hands them to an output device,
 * which presents them in a window or offscreen. Create builds the object and Initialize picks a
 * device for Vulkan, WebGPU or GL. In a frame, paint calls replay recorded display lists into the
 * root or into render pass images, and a swap then submits the work and runs PostSubmit, which
 * ends image accesses, returns fences and presents. Paints leave state for that swap: tracked
 * image contexts, open write accesses, end states, queued fences and a failed-paint flag. Any
 * failure that loses the context goes through MarkContextLost, after which paints and swaps do
 * nothing but release what waits for them.
 */
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/system/sys_info.h"
#include "base/task/sequenced_task_runner.h"
#include "base/timer/elapsed_timer.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display_embedder/kelvar_output_device_dcomp.h"
#include "components/zell/service/display_embedder/kelvar_output_device_gl.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/kelvar_output_device_pellis.h"
#include "components/zell/service/display_embedder/kelvar_output_device_presenter.h"
#include "components/zell/service/display_embedder/kelvar_output_device_webview.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu_internal.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/egl/gl_fence.h"
#include "gpu/gl/progress_reporter.h"
#include "gpu/gpu_preferences.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "gpu/zkx_shader_cache.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_yuv_color_space.h"
#include "kelvar/core/kv_yuva_info.h"
#include "kelvar/ext/rgba_to_yuva.h"
#include "kelvar/gpu/zkx_backend_semaphore.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "libyuv/planar_functions.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

using on_gpu_internal::OnFlushSubmitted;
using on_gpu_internal::ScopedShaderCacheUse;
using on_gpu_internal::SurfaceOver;

namespace on_gpu_internal {

// Stores the flush result through the context pointer, which must point at a bool that is still
// alive when the call comes. FinishPaintRenderPass passes a local one.
void OnFlushSubmitted(void* context, bool success) {
  *static_cast<bool*>(context) = success;
}

// Wraps the access's pixels without copying them, so drawing lands directly in the shared image.
// The access must therefore outlive the surface. A null access is allowed and gives a null
// surface, which lets callers check both failures at once.
kv_sp<KvSurface> SurfaceOver(gpu::KelvarImageRepresentation::ScopedWriteAccess* access) {
  KvBitmap* pixels = access ? access->bitmap() : nullptr;
  if (!pixels || !pixels->getPixels())
    return nullptr;
  return KvSurface::MakeRasterDirect(pixels->info(), pixels->getPixels(), pixels->rowBytes());
}

}  // namespace on_gpu_internal

namespace {

// MakeCurrent hands this to DidLoseContext to say where the loss was noticed.
constexpr char kMakeCurrentUrl[] = "ostrel://gpu/KelvarOutputSurfaceImplOnGpu::MakeCurrent";

// A paint that is not drawn still releases what waits for it: the
// resources it read and the release fence of what it wrote.
void ReleasePaintNotDrawn(base::OnceClosure on_finished,
                          KelvarOutputSurfaceImplOnGpu::ReleaseFenceCallback release_fence_cb) {
  // Either callback may be null, and each is run at most once because running it consumes it.
  if (on_finished)
    std::move(on_finished).Run();
  // The empty handle tells the receiver that there is no fence to wait for.
  if (release_fence_cb)
    std::move(release_fence_cb).Run(gfx::GpuFenceHandle());
}

// The colour an overdraw count is shown in: none, then blue, green, pink
// and red for four draws and more, all translucent.
KvColor OverdrawColor(unsigned count) {
  // Indexed by draw count, so the order of the entries matters: a count of 2 picks the third
  // entry, green.
  constexpr KvColor kColors[] = {KvColorSetARGB(0, 0, 0, 0), KvColorSetARGB(96, 0, 0, 255),
                                 KvColorSetARGB(96, 0, 255, 0), KvColorSetARGB(96, 255, 0, 255),
                                 KvColorSetARGB(128, 255, 0, 0)};
  // Counts past the table share its last entry: a count of 7 becomes min(7, 4) = 4, which is red.
  return kColors[std::min<size_t>(count, std::size(kColors) - 1)];
}

// Low-end devices show the display in 16-bit colour.
bool PreferRGB565ResourcesForDisplay() {
  return base::SysInfo::IsLowEndDevice();
}

// The browser's delegated-ink points, handed to whatever draws the trail.
class InkPointForwarder : public gfx::wirram::DelegatedInkPointRenderer {
 public:
  // At least one of surface and presenter must be set, because the methods below use the presenter
  // unchecked when there is no surface.
  InkPointForwarder(scoped_refptr<gl::GLSurface> surface,
                    scoped_refptr<gl::Presenter> presenter,
                    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending)
      : surface_(std::move(surface)),
        presenter_(std::move(presenter)),
        receiver_(this, std::move(pending)) {}

  void StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) override {
    if (surface_)
      surface_->StoreDelegatedInkPoint(point);
    else
      presenter_->StoreDelegatedInkPoint(point);
  }
  void ResetPrediction() override {
    if (surface_)
      surface_->ResetDelegatedInkPrediction();
    else
      presenter_->ResetDelegatedInkPrediction();
  }

 private:
  // Holding references keeps the drawing target alive as long as points may still arrive, even
  // after the owner has dropped its own.
  const scoped_refptr<gl::GLSurface> surface_;
  const scoped_refptr<gl::Presenter> presenter_;
  // Declared last so that it is destroyed first: no message can be dispatched to this object once
  // the targets above start to go.
  wirra::Receiver<gfx::wirram::DelegatedInkPointRenderer> receiver_;
};

}  // namespace

// static
std::unique_ptr<KelvarOutputSurfaceImplOnGpu> KelvarOutputSurfaceImplOnGpu::Create(
    KelvarOutputSurfaceDependency* dependency,
    const RendererSettings& renderer_settings,
    gpu::SequenceId sequence_id,
    gpu::DisplayCompositorMemoryAndTaskControllerOnGpu* shared_gpu_deps,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback,
    BufferPresentedCallback buffer_presented_callback,
    ContextLostCallback context_lost_callback,
    ScheduleGpuTaskCallback schedule_gpu_task,
    GpuVSyncCallback gpu_vsync_callback,
    AddChildWindowToBrowserCallback add_child_window_to_browser_callback) {
  // Without a shared context there is nothing to draw with, so creation fails with null, as it
  // does for the failures below.
  scoped_refptr<gpu::SharedContextState> context_state = dependency->GetSharedContextState();
  if (!context_state)
    return nullptr;
  // GL has to be current before the object exists, since Initialize and the devices it makes work
  // on this context.
  if (!context_state->MakeCurrent(/*needs_gl=*/true)) {
    LOG(ERROR) << "Failed to make current during initialization.";
    return nullptr;
  }
  context_state->set_need_context_state_reset(true);
  auto gpu_half = std::make_unique<KelvarOutputSurfaceImplOnGpu>(
      dependency, renderer_settings, sequence_id, shared_gpu_deps,
      std::move(did_swap_buffer_complete_callback), std::move(buffer_presented_callback),
      std::move(context_lost_callback), std::move(schedule_gpu_task),
      std::move(gpu_vsync_callback), std::move(add_child_window_to_browser_callback));
  // On failure the half-built object is destroyed here. The destructor copes with that: it checks
  // for a context, and for whether the observer was ever added.
  if (!gpu_half->Initialize())
    return nullptr;
  return gpu_half;
}

// Only stores what the GPU half needs and binds its callbacks. Whatever can fail is left to
// Initialize, which Create calls straight after.
KelvarOutputSurfaceImplOnGpu::KelvarOutputSurfaceImplOnGpu(
    KelvarOutputSurfaceDependency* dependency,
    const RendererSettings& renderer_settings,
    gpu::SequenceId sequence_id,
    gpu::DisplayCompositorMemoryAndTaskControllerOnGpu* shared_gpu_deps,
    DidSwapBufferCompleteCallback did_swap_buffer_complete_callback,
    BufferPresentedCallback buffer_presented_callback,
    ContextLostCallback context_lost_callback,
    ScheduleGpuTaskCallback schedule_gpu_task,
    GpuVSyncCallback gpu_vsync_callback,
    AddChildWindowToBrowserCallback add_child_window_to_browser_callback)
    : dependency_(dependency),
      shared_gpu_deps_(shared_gpu_deps),
      sync_point_client_state_(dependency->GetSyncPointManager()->CreateSyncPointClientState(
          gpu::CommandBufferNamespace::kZellOutputSurface,
          gpu::NextInProcessCommandBufferId(),
          sequence_id)),
      renderer_settings_(renderer_settings),
      did_swap_buffer_complete_callback_(std::move(did_swap_buffer_complete_callback)),
      context_lost_callback_(std::move(context_lost_callback)),
      schedule_gpu_task_(std::move(schedule_gpu_task)),
      gpu_vsync_callback_(std::move(gpu_vsync_callback)),
      add_child_window_to_browser_callback_(std::move(add_child_window_to_browser_callback)),
      pellis_context_provider_(dependency->GetPellisContextProvider()),
      feature_info_(base::MakeRefCounted<gpu::gles2::FeatureInfo>(
          dependency->GetGpuDriverBugWorkarounds())),
      gpu_preferences_(dependency->GetGpuPreferences()) {
  // One weak pointer serves all callbacks bound here and in GetDidSwapBuffersCompleteCallback. The
  // destructor invalidates it, which turns calls that come late into no-ops.
  weak_ptr_ = weak_ptr_factory_.GetWeakPtr();
  // Presentation feedback reaches the display thread only while this lives.
  buffer_presented_callback_ = base::BindRepeating(
      [](base::WeakPtr<KelvarOutputSurfaceImplOnGpu> self, BufferPresentedCallback callback,
         const gfx::PresentationFeedback& feedback) {
        // The callback is bound again for each feedback, as every presented frame reports through
        // the same repeating callback.
        if (self)
          self->PostTaskToClientThread(base::BindOnce(callback, feedback));
      },
      weak_ptr_, std::move(buffer_presented_callback));
}

// Tears down in dependency order: stop hearing of context loss, make the context current, drop the
// users of the device, then the device, then the images, and flush what that queued. The window's
// surface goes last, after the context has let go of it.
KelvarOutputSurfaceImplOnGpu::~KelvarOutputSurfaceImplOnGpu() {
  bool has_context = false;
  if (context_state_) {
    // A GPU half whose initialisation failed never observed the context.
    if (observing_context_)
      context_state_->RemoveContextLostObserver(this);
    observing_context_ = false;
    // The observer is gone by now, so a failure that marks the shared context lost does not call
    // back into this object. No framebuffer is asked for, since nothing more is drawn to the
    // window.
    has_context = MakeCurrent(/*need_framebuffer=*/false);
  }
  ink_point_forwarder_.reset();
  DropReleaseFencesForVulkan();
  // The paint scope came from the device's BeginScopedPaint, so it has to end before the device is
  // destroyed on the next line.
  scoped_output_device_paint_.reset();
  device_.reset();
  ZkxDirectContext* zkx_context = context_state_ ? context_state_->zkx_context() : nullptr;
  // Contexts still open end their reads when they are destroyed.
  promise_image_access_tracker_.TakeAll();
  DestroyRenderPassImages();
  // Texture results' images are not destroyed here: each stays registered
  // until its consumer releases it.
  if (has_context && zkx_context) {
    // Destroying the device and images can leave GPU work and Vulkan cleanup pending. The flush
    // carries that cleanup, and the synchronous submit waits for the GPU to finish, so nothing
    // still refers to these resources when the rest is torn down.
    const ScopedShaderCacheUse shader_cache_use(dependency_->GetZkxShaderCache());
    ZkxFlushInfo flush_info;
    gpu::AddVulkanCleanupTaskForKelvarFlush(vulkan_context_provider_, &flush_info);
    zkx_context->flush(flush_info);
    zkx_context->submit(ZkxSyncCpu::kYes);
  }
  sync_point_client_state_->Destroy();
  // Readbacks that outlive this object must not reach back into a context it no longer holds.
  // MarkContextLost detaches them in the same way.
  async_read_result_lock_->DetachAll();
  weak_ptr_factory_.InvalidateWeakPtrs();
  presenter_ = nullptr;
  // Last: the context lets go of the window's surface before it goes.
  if (has_context) {
    if (gl_surface_)
      context_state_->ReleaseCurrent(gl_surface_.get());
    else
      context_state_->ReleaseCurrent();
  }
  gl_surface_ = nullptr;
}

// Must succeed before any other call is made, because most methods use device_ without checking
// it. The backend is chosen once here and stays fixed for the object's life.
bool KelvarOutputSurfaceImplOnGpu::Initialize() {
  context_state_ = dependency_->GetSharedContextState();
  if (!context_state_ || !context_state_->zkx_context())
    return false;
  vulkan_context_provider_ = dependency_->GetVulkanContextProvider();
  // A Vulkan provider alone is not enough: the preferences must ask for Vulkan too. This flag
  // later decides whether release fences are queued until the submit or made at once.
  is_using_vulkan_ = vulkan_context_provider_ &&
                     dependency_->GetGpuPreferences().gr_context_type == gpu::GrContextType::kVulkan;
  // The Vulkan and WebGPU paths come before GL when their context
  // providers exist and the preferences ask for them.
  if (is_using_vulkan_) {
    if (!InitializeForVulkan())
      return false;
  } else if (pellis_context_provider_ &&
             dependency_->GetGpuPreferences().gr_context_type == gpu::GrContextType::kPellis) {
    if (!InitializeForWebGPU())
      return false;
  } else if (!InitializeForGL()) {
    return false;
  }
  max_resource_cache_bytes_ = context_state_->zkx_context()->getResourceCacheLimit();
  // Registered last, so a failed initialisation leaves no observer behind. The flag records it for
  // the destructor, which removes the observer only if it was added.
  context_state_->AddContextLostObserver(this);
  observing_context_ = true;
  return true;
}

// Chooses between an offscreen device, a presenter and a GL surface, in that order. On screen
// exactly one of presenter_ and gl_surface_ is set, and other methods rely on this when they
// forward a call to whichever exists.
bool KelvarOutputSurfaceImplOnGpu::InitializeForGL() {
  gl::GLSurfaceFormat format;
  // The format takes 5 + 6 + 5 = 16 bits and leaves none for alpha, so it is used only when the
  // renderer does not need an alpha channel.
  if (PreferRGB565ResourcesForDisplay() && !renderer_settings_.requires_alpha_channel)
    format = gl::GLSurfaceFormat{.red_bits = 5, .green_bits = 6, .blue_bits = 5, .alpha_bits = 0};
  // Offscreen output has no window, hence the null delegate in place of the weak pointer, and the
  // window's surface need not be made current.
  if (dependency_->IsOffscreen()) {
    gl_surface_ = dependency_->CreateGLSurface(nullptr, format);
    if (!gl_surface_)
      return false;
    device_ = CreateOffscreenDevice(gpu::SurfaceOrigin::kTopLeft);
    return true;
  }

  // A presenter is preferred; a GL surface is created only if the platform offers none.
  presenter_ = dependency_->CreatePresenter(weak_ptr_, format);
  if (!presenter_) {
    gl_surface_ = dependency_->CreateGLSurface(weak_ptr_, format);
    if (!gl_surface_)
      return false;
  }

  // With a presenter gl_surface_ is null, so this takes the surfaceless branch of MakeCurrent in
  // spite of asking for a framebuffer.
  if (!MakeCurrent(/*need_framebuffer=*/true)) {
    // MakeCurrent has already marked the context lost. Clearing the three members makes the
    // destructor skip its context work.
    presenter_ = nullptr;
    gl_surface_ = nullptr;
    context_state_ = nullptr;
    LOG(ERROR) << "Failed to make current during initialization.";
    return false;
  }

  gpu::MemoryTracker* memory_tracker = shared_gpu_deps_->memory_tracker();
  // A presenter shows the root as the window's primary plane: none of the
  // GL surface's devices is made, and the presenter's own presents it.
  if (presenter_) {
    device_ = std::make_unique<KelvarOutputDevicePresenter>(
        context_state_, presenter_, memory_tracker, GetDidSwapBuffersCompleteCallback());
    return true;
  }
  // External stencil support decides first, so DirectComposition is not even tried for such a
  // host.
  if (dependency_->NeedsSupportForExternalStencil()) {
    device_ = std::make_unique<KelvarOutputDeviceWebView>(
        context_state_.get(), gl_surface_, memory_tracker, GetDidSwapBuffersCompleteCallback());
  } else {
    // A window surface that DirectComposition composes gets the
    // DirectComposition device (none for other surfaces).
    device_ = CreateKelvarOutputDeviceDCompIfSupported(
        dependency_->GetMailboxManager(), representation_factory(), context_state_,
        gl_surface_.get(), memory_tracker, GetDidSwapBuffersCompleteCallback());
  }
  // Reached with no device when DirectComposition does not apply; plain GL is then the fallback.
  if (!device_) {
    device_ = std::make_unique<KelvarOutputDeviceGL>(context_state_.get(), gl_surface_,
                                                     feature_info_, memory_tracker,
                                                     GetDidSwapBuffersCompleteCallback());
  }
  return true;
}

// Unlike the GL path this sets neither gl_surface_ nor presenter_, so calls that only forward to
// those do nothing here.
bool KelvarOutputSurfaceImplOnGpu::InitializeForWebGPU() {
  if (dependency_->IsOffscreen()) {
    device_ = CreateOffscreenDevice(gpu::SurfaceOrigin::kBottomLeft);
    return true;
  }
  auto device = std::make_unique<KelvarOutputDevicePellis>(
      pellis_context_provider_, dependency_->GetSurfaceHandle(), gpu::SurfaceOrigin::kTopLeft,
      shared_gpu_deps_->memory_tracker(), GetDidSwapBuffersCompleteCallback());
  // The host hears of the child window even when none could be made.
  if (add_child_window_to_browser_callback_) {
    // The child's handle is read before the device moves into device_, and the host's callback
    // runs on the client thread, not on this one.
    PostTaskToClientThread(
        base::BindOnce(add_child_window_to_browser_callback_, device->GetChildSurfaceHandle()));
  }
  device_ = std::move(device);
  return true;
}

// The origin differs by backend: the GL path asks for top-left and the WebGPU path for
// bottom-left. Partial swaps depend on it, because PostSubmit flips the damage rectangle for a
// bottom-left origin.
std::unique_ptr<KelvarOutputDevice> KelvarOutputSurfaceImplOnGpu::CreateOffscreenDevice(
    gpu::SurfaceOrigin origin) {
  return std::make_unique<KelvarOutputDeviceOffscreen>(
      context_state_, origin, renderer_settings_.requires_alpha_channel,
      shared_gpu_deps_->memory_tracker(), GetDidSwapBuffersCompleteCallback());
}

// Bound to the weak pointer, so a swap that completes after this object is gone is dropped instead
// of reaching freed memory.
KelvarOutputDevice::DidSwapBufferCompleteCallback
KelvarOutputSurfaceImplOnGpu::GetDidSwapBuffersCompleteCallback() {
  return base::BindRepeating(&KelvarOutputSurfaceImplOnGpu::DidSwapBuffersCompleteInternal,
                             weak_ptr_);
}

// The proxy lets another thread record display lists for this context without touching the context
// itself. Null when there is no context.
kv_sp<ZkxContextThreadSafeProxy> KelvarOutputSurfaceImplOnGpu::GetZkxContextThreadSafeProxy() {
  ZkxDirectContext* context = context_state_ ? context_state_->zkx_context() : nullptr;
  return context ? context->threadSafeProxy() : nullptr;
}

// Binds the window's surface only when the caller needs its framebuffer, the backend is GL and the
// surface has a framebuffer of its own. In the other cases the context is made current without a
// surface. A failure marks the context lost, so callers need not do it, except that a missing
// context just returns false.
bool KelvarOutputSurfaceImplOnGpu::MakeCurrent(bool need_framebuffer) {
  if (!context_state_)
    return false;
  if (need_framebuffer && gl_surface_ &&
      gpu_preferences_.gr_context_type == gpu::GrContextType::kGL &&
      !gl_surface_->IsSurfaceless()) {
    // If this fails, the surfaceless branch is not tried as a substitute: the caller needs the
    // framebuffer, so control drops to the failure handling below.
    if (context_state_->MakeCurrent(gl_surface_.get(), /*needs_gl=*/true)) {
      context_state_->set_need_context_state_reset(true);
      return true;
    }
  } else if (context_state_->MakeCurrent(nullptr, /*needs_gl=*/false)) {
    // The context was bound without them, so the surface or presenter is told separately that it
    // is now current.
    if (gl_surface_)
      gl_surface_->OnMakeCurrent(context_state_->context());
    if (presenter_)
      presenter_->OnMakeCurrent(context_state_->context());
    context_state_->set_need_context_state_reset(true);
    return true;
  }
  LOG(ERROR) << "Failed to make current.";
  // The shared context may not have recorded a reason yet, in which case the loss is reported as
  // unknown.
  const gpu::error::ContextLostReason reason =
      context_state_->context_lost_reason().value_or(gpu::error::kUnknown);
  dependency_->DidLoseContext(reason, kMakeCurrentUrl);
  MarkContextLost(GetContextLostReason(gpu::error::kLostContext, reason));
  return false;
}

// The single way into the lost state, and it takes effect once. The flag is set before anything
// else runs, so the nested call from the shared context returns at the top and cannot count the
// loss twice.
void KelvarOutputSurfaceImplOnGpu::MarkContextLost(ContextLostReason reason) {
  // Marking the shared context lost below comes back through OnContextLost.
  if (context_is_lost_)
    return;
  context_is_lost_ = true;
  // Reasons 1 to 19 in 20 buckets.
  base::UmaHistogramExactLinear("GPU.ContextLost.DisplayCompositor", reason, 20);
  async_read_result_lock_->DetachAll();
  if (context_state_)
    context_state_->MarkContextLost(gpu::error::kUnknown);
  // Moving the callback out leaves it null, so the client hears of the loss at most once. It is
  // posted because it belongs to the client thread.
  if (context_lost_callback_)
    PostTaskToClientThread(std::move(context_lost_callback_));
}

void KelvarOutputSurfaceImplOnGpu::SetFrameRate(float frame_rate) {
  if (gl_surface_)
    gl_surface_->SetFrameRate(frame_rate);
  if (presenter_)
    presenter_->SetFrameRate(frame_rate);
}

void KelvarOutputSurfaceImplOnGpu::InitDelegatedInkPointRendererReceiver(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) {
  // Neither exists with the WebGPU device. The pending receiver is then dropped and no ink trail
  // is drawn.
  if (!gl_surface_ && !presenter_)
    return;
  // A second call replaces the earlier forwarder and with it the earlier connection. The presenter
  // is passed only when there is no surface, so each point has one target.
  ink_point_forwarder_ = std::make_unique<InkPointForwarder>(
      gl_surface_, gl_surface_ ? nullptr : presenter_, std::move(pending_receiver));
}

void KelvarOutputSurfaceImplOnGpu::PreserveChildSurfaceControls() {
  if (gl_surface_)
    gl_surface_->PreserveChildSurfaceControls();
  if (presenter_)
    presenter_->PreserveChildSurfaceControls();
}

// The runner returned keeps the back buffer cached until it is run or destroyed. With neither a
// surface nor a presenter it is empty and does nothing.
base::ScopedClosureRunner KelvarOutputSurfaceImplOnGpu::GetCacheBackBufferCb() {
  if (gl_surface_)
    return dependency_->CacheGLSurface(gl_surface_.get());
  if (presenter_)
    return dependency_->CachePresenter(presenter_.get());
  return base::ScopedClosureRunner();
}

void KelvarOutputSurfaceImplOnGpu::AddChildWindowToBrowser(gpu::SurfaceHandle child_window) {
  PostTaskToClientThread(base::BindOnce(add_child_window_to_browser_callback_, child_window));
}

base::TimeDelta KelvarOutputSurfaceImplOnGpu::GetGpuBlockedTimeSinceLastSwap() {
  return dependency_->GetGpuBlockedTimeSinceLastSwap();
}

// Also called as a consequence of this object's own MarkContextLost; the flag checked there ends
// that second pass.
void KelvarOutputSurfaceImplOnGpu::OnContextLost() {
  MarkContextLost(CONTEXT_LOST_UNKNOWN);
}

void KelvarOutputSurfaceImplOnGpu::PostTaskToClientThread(base::OnceClosure closure) {
  dependency_->GetClientTaskRunner()->PostTask(FROM_HERE, std::move(closure));
}

// Records a failed flush for crash reports but does not lose the context. The callers set
// paint_failed_since_swap_ themselves, and PostSubmit then completes the frame as skipped.
void KelvarOutputSurfaceImplOnGpu::FailedKelvarFlush(const char* message) {
  // The key is allocated once per process and shared by all instances, so it holds the message of
  // the latest failure.
  static base::debug::CrashKeyString* const kFlushFailed =
      base::debug::AllocateCrashKeyString("kv_flush_failed", base::debug::CrashKeySize::Size64);
  base::debug::SetCrashKeyString(kFlushFailed, message);
  LOG(ERROR) << message;
}

// Draws the root surface from its recorded list. Every path must consume both callbacks: the early
// exits do so through ReleasePaintNotDrawn, and the later ones hand on_finished to the flush and
// the fence callback to the queue or to its caller.
void KelvarOutputSurfaceImplOnGpu::FinishPaintCurrentFrame(
    kv_sp<KvDeferredDisplayList> ddl,
    kv_sp<KvDeferredDisplayList> overdraw_ddl,
    std::vector<ExternalUseClient::ImageContext*> image_contexts,
    std::vector<gpu::SyncToken> sync_tokens,
    base::OnceClosure on_finished,
    ReleaseFenceCallback return_release_fence_cb,
    std::optional<gfx::Rect> draw_rectangle) {
  TRACE_EVENT0("zell", "KelvarOutputSurfaceImplOnGpu::FinishPaintCurrentFrame");
  const ScopedShaderCacheUse shader_cache_use(dependency_->GetZkxShaderCache());
  if (context_is_lost_) {
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  // A null list means there is no recording to replay. The frame cannot be drawn, and this is
  // handled as a lost context.
  if (!ddl) {
    MarkContextLost(CONTEXT_LOST_UNKNOWN);
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  // The device has to know the rectangle before BeginScopedPaint, as it limits what that paint may
  // touch.
  if (draw_rectangle && !device_->SetDrawRectangle(*draw_rectangle)) {
    MarkContextLost(CONTEXT_LOST_SET_DRAW_RECTANGLE_FAILED);
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  // Kept in a member, not a local, because the paint has to stay open until the swap has submitted
  // its work. PostSubmit closes it.
  scoped_output_device_paint_ = device_->BeginScopedPaint();
  if (!scoped_output_device_paint_) {
    MarkContextLost(CONTEXT_LOST_BEGIN_PAINT_FAILED);
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  dependency_->ScheduleZkxContextCleanup();

  // The first list holds what the GPU waits for before reading the images; the second holds what
  // it signals after the draw, so that later users can wait in turn.
  std::vector<ZkxBackendSemaphore> begin_semaphores;
  std::vector<ZkxBackendSemaphore> end_semaphores;
  BeginPaintAccess(image_contexts, &begin_semaphores, &end_semaphores);
  // The wait must be queued before the draw, or the GPU could sample images that are still being
  // written. The semaphores are not handed over for deletion.
  if (!begin_semaphores.empty()) {
    scoped_output_device_paint_->Wait(static_cast<int>(begin_semaphores.size()),
                                      begin_semaphores.data(),
                                      /*delete_semaphores_after_wait=*/false);
  }
  scoped_output_device_paint_->Draw(ddl);
  // The list may hold resources that the queued work still needs, so it is kept until PostSubmit
  // clears these after the submit.
  destroy_after_swap_.push_back(std::move(ddl));
  // Drawn after the frame's own list so that the overdraw colours lie on top of it.
  if (overdraw_ddl)
    DrawOverdraw(std::move(overdraw_ddl), scoped_output_device_paint_->GetCanvas());
  std::vector<ZkxBackendSemaphore> own = scoped_output_device_paint_->TakeEndPaintSemaphores();
  end_semaphores.insert(end_semaphores.end(), own.begin(), own.end());
  if (return_release_fence_cb && is_using_vulkan_) {
    // The fence is made from a semaphore the paint signals, once submitted.
    const bool created = CreateAndStoreExternalSemaphoreVulkan(&end_semaphores);
    // The new semaphore is the last in the list, hence back(). Moving the callback into the queue
    // leaves it null, so the checks further down skip it and it cannot run twice. PostSubmit
    // returns the queued fences.
    release_fence_queue_.emplace_back(created ? end_semaphores.back() : ZkxBackendSemaphore(),
                                      std::move(return_release_fence_cb));
  }
  // Worked out now because the next statement moves end_semaphores away.
  const bool had_semaphores = !begin_semaphores.empty() || !end_semaphores.empty();
  const ZkxSemaphoresSubmitted submitted =
      scoped_output_device_paint_->Flush(std::move(end_semaphores), std::move(on_finished));
  // The flush's answer is about semaphores only. With none to submit, anything but kYes is no sign
  // of failure, so that case counts as success.
  if (submitted == ZkxSemaphoresSubmitted::kYes || !had_semaphores) {
    if (return_release_fence_cb)
      std::move(return_release_fence_cb).Run(CreateReleaseFenceForGL());
    return;
  }
  if (return_release_fence_cb)
    std::move(return_release_fence_cb).Run(gfx::GpuFenceHandle());
  // The context is kept. The flag makes the next swap complete as skipped instead of showing a
  // frame that was not painted.
  paint_failed_since_swap_ = true;
  FailedKelvarFlush("output_kv_surface()->flush() failed.");
}

// Draws one render pass into its shared image. It follows the root's steps, but writes through an
// image access in place of the device's paint scope, and flushes the context itself.
void KelvarOutputSurfaceImplOnGpu::FinishPaintRenderPass(
    const gpu::Mailbox& mailbox,
    kv_sp<KvDeferredDisplayList> ddl,
    kv_sp<KvDeferredDisplayList> overdraw_ddl,
    std::vector<ExternalUseClient::ImageContext*> image_contexts,
    std::vector<gpu::SyncToken> sync_tokens,
    base::OnceClosure on_finished,
    ReleaseFenceCallback return_release_fence_cb,
    bool scheduled_as_overlay) {
  TRACE_EVENT0("zell", "KelvarOutputSurfaceImplOnGpu::FinishPaintRenderPass");
  const ScopedShaderCacheUse shader_cache_use(dependency_->GetZkxShaderCache());
  if (context_is_lost_) {
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  if (!ddl) {
    MarkContextLost(CONTEXT_LOST_UNKNOWN);
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  // The backing is produced at the first paint. Null means that the mailbox was never created here
  // or that its backing could not be made.
  gpu::KelvarImageRepresentation* representation = GetKelvarRepresentation(mailbox);
  if (!representation) {
    MarkContextLost(CONTEXT_LOST_RESHAPE_FAILED);
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  // A pass painted twice before a swap as an overlay keeps writing through
  // the access it already holds.
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess> own_access;
  // A plain pointer that refers either to an access kept from an earlier paint or to own_access.
  // It stays valid when own_access is moved into the map below, since only the ownership moves.
  gpu::KelvarImageRepresentation::ScopedWriteAccess* access = nullptr;
  auto open = open_write_accesses_.find(mailbox);
  if (open != open_write_accesses_.end()) {
    access = open->second.get();
  } else {
    // Held locally for now, so each failure below ends the access when the method returns.
    own_access = representation->BeginScopedWriteAccess();
    access = own_access.get();
  }
  kv_sp<KvSurface> surface = SurfaceOver(access);
  if (!surface) {
    MarkContextLost(CONTEXT_LOST_UNKNOWN);
    ReleasePaintNotDrawn(std::move(on_finished), std::move(return_release_fence_cb));
    return;
  }
  if (dependency_->IsUsingCompositorGpuThread())
    dependency_->ScheduleZkxContextCleanup();
  // An overlay's image is read by the display and not just by the root draw, so its access stays
  // open until PostSubmit clears the map. For other passes the access ends when this method
  // returns. Stored only after the surface check, so the map never holds a null access.
  if (scheduled_as_overlay && own_access)
    open_write_accesses_.emplace(mailbox, std::move(own_access));

  std::vector<ZkxBackendSemaphore> begin_semaphores;
  std::vector<ZkxBackendSemaphore> end_semaphores;
  BeginPaintAccess(image_contexts, &begin_semaphores, &end_semaphores);
  if (!begin_semaphores.empty()) {
    surface->wait(static_cast<int>(begin_semaphores.size()), begin_semaphores.data(),
                  /*delete_semaphores_after_wait=*/false);
  }
  surface->draw(ddl, 0, 0);
  destroy_after_swap_.push_back(std::move(ddl));
  if (overdraw_ddl)
    DrawOverdraw(std::move(overdraw_ddl), surface->getCanvas());

  ZkxFlushInfo info;
  info.fNumSemaphores = end_semaphores.size();
  // Points into end_semaphores, so the vector must not change between here and the flush.
  info.fSignalSemaphores = end_semaphores.data();
  if (on_finished) {
    // The flush takes a plain function pointer, so the closure travels on the heap as the context.
    // The callback takes ownership back and frees the closure after running it.
    info.fFinishedProc = [](void* context) {
      std::unique_ptr<base::OnceClosure> closure(static_cast<base::OnceClosure*>(context));
      std::move(*closure).Run();
    };
    info.fFinishedContext = new base::OnceClosure(std::move(on_finished));
  }
  // The raster surface draws into the backing's memory; the flush is the
  // context's, so that its failures are seen.
  bool flushed = false;
  info.fSubmittedProc = &OnFlushSubmitted;
  info.fSubmittedContext = &flushed;
  surface->flush();
  const ZkxSemaphoresSubmitted submitted = context_state_->zkx_context()->flush(info);
  const bool had_semaphores = !begin_semaphores.empty() || !end_semaphores.empty();
  // Stricter than for the root: the work must have been submitted, and any semaphores must have
  // gone with it.
  if (flushed && (submitted == ZkxSemaphoresSubmitted::kYes || !had_semaphores)) {
    // Under Vulkan the fence can only come from work that was submitted, so the callback waits in
    // a queue; under GL a fence can be made now.
    if (return_release_fence_cb && is_using_vulkan_)
      QueueRenderPassReleaseFenceForVulkan(std::move(return_release_fence_cb));
    else if (return_release_fence_cb)
      std::move(return_release_fence_cb).Run(CreateReleaseFenceForGL());
    return;
  }
  if (return_release_fence_cb)
    std::move(return_release_fence_cb).Run(gfx::GpuFenceHandle());
  paint_failed_since_swap_ = true;
  FailedKelvarFlush("offscreen.surface()->flush() failed.");
}

// Opens read access to the images a paint uses. The contexts are tracked across all paints of a
// frame, and access begins only for those that Add hands back. PostSubmit ends them together after
// the submit.
void KelvarOutputSurfaceImplOnGpu::BeginPaintAccess(
    const std::vector<ExternalUseClient::ImageContext*>& contexts,
    std::vector<ZkxBackendSemaphore>* begin_semaphores,
    std::vector<ZkxBackendSemaphore>* end_semaphores) {
  std::vector<ImageContextImpl*> impls;
  impls.reserve(contexts.size());
  // Every context handed to this surface was made by its display half.
  for (ExternalUseClient::ImageContext* context : contexts)
    impls.push_back(static_cast<ImageContextImpl*>(context));
  std::vector<ImageContextImpl*> added = promise_image_access_tracker_.Add(impls);
  // Only a preallocation. The extra slot in end_semaphores leaves room for one more semaphore,
  // such as the one for a release fence.
  if (dependency_->GetGpuPreferences().gr_context_type != gpu::GrContextType::kGL) {
    begin_semaphores->reserve(added.size());
    end_semaphores->reserve(added.size() + 1);
  }
  BeginAccessImages(added, begin_semaphores, end_semaphores);
}

void KelvarOutputSurfaceImplOnGpu::BeginAccessImages(
    const std::vector<ImageContextImpl*>& contexts,
    std::vector<ZkxBackendSemaphore>* begin_semaphores,
    std::vector<ZkxBackendSemaphore>* end_semaphores) {
  TRACE_EVENT0("zell", "KelvarOutputSurfaceImplOnGpu::BeginAccessImages");
  const bool gl = dependency_->GetGpuPreferences().gr_context_type == gpu::GrContextType::kGL;
  // Legacy mailboxes name GL textures: only a GL context reads them.
  gpu::MailboxManager* mailbox_manager = gl ? dependency_->GetMailboxManager() : nullptr;
  for (ImageContextImpl* context : contexts) {
    context->BeginAccess(context_state_.get(), representation_factory(), mailbox_manager,
                         begin_semaphores, end_semaphores);
    // Some images must be left in a given state once read. That state is kept here and applied by
    // ResetStateOfImages just before the submit.
    if (std::unique_ptr<kvgpu::MutableTextureState> end_state = context->TakeReadEndState()) {
      auto entry = std::make_pair(context, std::move(end_state));
      // Inserting at the lower bound keeps the list sorted by context and then by state address,
      // so the entries of one context stay next to each other.
      auto it = std::lower_bound(image_end_states_.begin(), image_end_states_.end(), entry,
                                 [](const auto& a, const auto& b) {
                                   return std::pair(a.first, a.second.get()) <
                                          std::pair(b.first, b.second.get());
                                 });
      image_end_states_.insert(it, std::move(entry));
    }
    // Another context may change the parameters of a texture it reads too.
    if (gl && context->concurrent_reads_possible()) {
      for (const ZkxBackendTexture& texture : context->PromiseBackendTextures())
        texture.glTextureParametersModified();
    }
  }
}

// Runs just before the device submits, so that the state changes become part of that submission.
// Applied after it, they would miss the point where the next user takes the images over.
void KelvarOutputSurfaceImplOnGpu::ResetStateOfImages() {
  ZkxDirectContext* zkx_context = context_state_ ? context_state_->zkx_context() : nullptr;
  if (zkx_context) {
    for (const auto& [context, end_state] : image_end_states_) {
      for (const ZkxBackendTexture& texture : context->PromiseBackendTextures())
        zkx_context->setBackendTextureState(texture, *end_state);
    }
  }
  // Cleared even without a context: the entries hold bare context pointers that must not be used
  // in a later frame.
  image_end_states_.clear();
}

// Call only after the work that reads the images has been submitted, since others may write to
// them once access ends.
void KelvarOutputSurfaceImplOnGpu::EndAccessImages(const std::vector<ImageContextImpl*>& contexts) {
  TRACE_EVENT0("zell", "KelvarOutputSurfaceImplOnGpu::EndAccessImages");
  for (ImageContextImpl* context : contexts)
    context->EndAccess();
}

// Made on first use. Without a shared image manager it returns null and tries again on the next
// call, so callers that have not checked the manager must check the result.
gpu::SharedImageRepresentationFactory* KelvarOutputSurfaceImplOnGpu::representation_factory() {
  if (!representation_factory_) {
    gpu::SharedImageManager* images = dependency_->GetSharedImageManager();
    if (!images)
      return nullptr;
    representation_factory_ = std::make_unique<gpu::SharedImageRepresentationFactory>(
        images, shared_gpu_deps_->memory_tracker());
  }
  return representation_factory_.get();
}

// Debug overlay that shows how often each pixel was drawn. The counting list is replayed into a
// CPU surface, each count is turned into a colour, and the result is drawn over the canvas. A
// failure on the way drops the overlay and leaves the frame as it is.
void KelvarOutputSurfaceImplOnGpu::DrawOverdraw(kv_sp<KvDeferredDisplayList> overdraw_ddl,
                                                KvCanvas* canvas) {
  // Counts are alpha levels: the surface keeps alpha whatever the root's.
  const KvSurfaceCharacterization& characterization = overdraw_ddl->characterization();
  kv_sp<KvSurface> surface =
      KvSurface::MakeRaster(KvImageInfo::Make(characterization.width(), characterization.height(),
                                              characterization.colorType(), kPremul_KvAlphaType));
  if (!surface)
    return;
  surface->draw(overdraw_ddl, 0, 0);
  destroy_after_swap_.push_back(std::move(overdraw_ddl));
  // The overdraw canvas adds one alpha level per draw: the counts become
  // the overlay's colours.
  KvBitmap counts;
  // Read back as 32-bit pixels whatever the surface's own type, because the loop below edits whole
  // 32-bit values.
  if (!counts.tryAllocPixels(KvImageInfo::MakeN32Premul(surface->width(), surface->height())) ||
      !surface->readPixels(counts.pixmap(), 0, 0)) {
    return;
  }
  // Alpha is the draw count. A pixel with alpha 2 becomes translucent green, ARGB (96, 0, 255, 0),
  // which is stored premultiplied as (96, 0, 96, 0) to match the bitmap's alpha type.
  for (int y = 0; y < counts.height(); ++y) {
    for (int x = 0; x < counts.width(); ++x) {
      uint32_t* pixel = counts.getAddr32(x, y);
      *pixel = KvPreMultiplyColor(OverdrawColor(KvColorGetA(*pixel)));
    }
  }
  kv_sp<KvImage> image = KvImage::MakeFromBitmap(counts);
  if (image)
    canvas->drawImage(image, 0, 0);
}

// For backends that make the fence right away; the paint must have been flushed first, as the
// fence covers only work issued before it.
gfx::GpuFenceHandle KelvarOutputSurfaceImplOnGpu::CreateReleaseFenceForGL() {
  // Without fences the display can export, the work is done once flushed,
  // which an empty fence says.
  if (!gl::GLFence::IsGpuFenceSupported())
    return gfx::GpuFenceHandle();
  std::unique_ptr<gl::GLFence> fence = gl::GLFence::CreateForGpuFence();
  return fence ? fence->GetGpuFenceHandle() : gfx::GpuFenceHandle();
}

// Registers the image under its mailbox and notes it with a null representation, which
// GetKelvarRepresentation fills in at the first paint.
void KelvarOutputSurfaceImplOnGpu::CreateSharedImage(const gpu::Mailbox& mailbox,
                                                     ResourceFormat format,
                                                     const gfx::Size& size,
                                                     const gfx::ColorSpace& color_space,
                                                     uint32_t usage,
                                                     gpu::SurfaceHandle surface_handle) {
  gpu::SharedImageManager* images = dependency_->GetSharedImageManager();
  if (context_is_lost_ || !images)
    return;
  gpu::SharedImageInfo info;
  // Set only if the conversion succeeds. A format with no buffer equivalent is not registered at
  // all.
  gfx::BufferFormat buffer_format;
  if (!BufferFormatForResourceFormat(format, &buffer_format))
    return;
  info.format = buffer_format;
  info.size = size;
  info.color_space = color_space;
  info.surface_origin = gpu::SurfaceOrigin::kTopLeft;
  info.alpha_type = kPremul_KvAlphaType;
  info.usage = usage;
  // A backing that cannot be made stays unknown: its paint loses the
  // context. An existing entry stays as it is.
  if (images->Register(mailbox, info))
    render_pass_representations_.emplace(mailbox, nullptr);
}

// Makes a one-pixel image that can be stretched over any area, and fills it at once, so no paint
// is needed. Its mailbox goes into a separate set because no representation is kept for it.
void KelvarOutputSurfaceImplOnGpu::CreateSolidColorSharedImage(const gpu::Mailbox& mailbox,
                                                               const KvColor4f& color,
                                                               const gfx::ColorSpace& color_space) {
  gpu::SharedImageManager* images = dependency_->GetSharedImageManager();
  if (!images)
    return;
  gpu::SharedImageInfo info;
  info.format = gfx::BufferFormat::RGBA_8888;
  info.size = gfx::Size(1, 1);
  info.color_space = color_space;
  info.surface_origin = gpu::SurfaceOrigin::kTopLeft;
  info.alpha_type = kPremul_KvAlphaType;
  info.usage = gpu::kSharedImageUsageDisplayRead | gpu::kSharedImageUsageScanout;
  if (!images->Register(mailbox, info))
    return;
  // The image is premultiplied, so each colour channel is scaled by alpha before it becomes a
  // byte: red 1, green 0, blue 0 at alpha 0.4 gives 102, 0, 0, 102.
  const uint8_t rgba[4] = {static_cast<uint8_t>(KvUnitToByte(color.fR * color.fA)),
                           static_cast<uint8_t>(KvUnitToByte(color.fG * color.fA)),
                           static_cast<uint8_t>(KvUnitToByte(color.fB * color.fA)),
                           static_cast<uint8_t>(KvUnitToByte(color.fA))};
  std::unique_ptr<gpu::KelvarImageRepresentation> image =
      representation_factory()->ProduceKelvar(mailbox);
  std::unique_ptr<gpu::KelvarImageRepresentation::ScopedWriteAccess> access =
      image ? image->BeginScopedWriteAccess() : nullptr;
  // The pixel could not be written, so the registration is undone; otherwise the mailbox would
  // name an image without its colour.
  if (!access) {
    images->Unregister(mailbox);
    return;
  }
  // The four bytes are in R, G, B, A order, which is the layout of the RGBA_8888 format set above.
  memcpy(access->bitmap()->getAddr(0, 0), rgba, sizeof(rgba));
  solid_color_images_.insert(mailbox);
}

// Unknown mailboxes are ignored, so destroying an image twice is harmless.
void KelvarOutputSurfaceImplOnGpu::DestroySharedImage(const gpu::Mailbox& mailbox) {
  auto representation = render_pass_representations_.find(mailbox);
  const bool solid = solid_color_images_.erase(mailbox) > 0;
  // Only images made here are destroyed here.
  if (representation == render_pass_representations_.end() && !solid)
    return;
  // The write access came from the representation, so it has to end before the representation is
  // erased. The mailbox is unregistered once neither is left.
  open_write_accesses_.erase(mailbox);
  if (representation != render_pass_representations_.end())
    render_pass_representations_.erase(representation);
  if (gpu::SharedImageManager* images = dependency_->GetSharedImageManager())
    images->Unregister(mailbox);
}

// Returns null for a mailbox that CreateSharedImage did not register. Otherwise the backing is
// produced once and cached; a failed attempt stays null and is tried again on the next call. The
// map keeps ownership, so the pointer is good until the image is destroyed.
gpu::KelvarImageRepresentation* KelvarOutputSurfaceImplOnGpu::GetKelvarRepresentation(
    const gpu::Mailbox& mailbox) {
  auto it = render_pass_representations_.find(mailbox);
  if (it == render_pass_representations_.end())
    return nullptr;
  if (!it->second && representation_factory())
    it->second = representation_factory()->ProduceKelvar(mailbox);
  return it->second.get();
}

// Used at teardown for the images that were never destroyed one by one. Write accesses go first,
// as they depend on the representations cleared below.
void KelvarOutputSurfaceImplOnGpu::DestroyRenderPassImages() {
  open_write_accesses_.clear();
  gpu::SharedImageManager* images = dependency_->GetSharedImageManager();
  for (auto& [mailbox, representation] : render_pass_representations_) {
    if (images)
      images->Unregister(mailbox);
  }
  render_pass_representations_.clear();
  for (const gpu::Mailbox& mailbox : solid_color_images_) {
    if (images)
      images->Unregister(mailbox);
  }
  solid_color_images_.clear();
}

// Takes ownership of the contexts and destroys them on this thread. Before that, each pointer to
// them held here is removed, because the tracker and the end-state list do not own what they point
// to.
void KelvarOutputSurfaceImplOnGpu::ReleaseImageContexts(
    std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts) {
  for (auto& context : contexts) {
    auto* impl = static_cast<ImageContextImpl*>(context.get());
    // A context that goes before the frame that read it was submitted ends
    // its access now.
    if (promise_image_access_tracker_.Contains(impl)) {
      // Removed from the tracker so that PostSubmit does not end the same access a second time
      // through a dead pointer.
      promise_image_access_tracker_.Remove(impl);
      impl->EndAccess();
    }
    // Its textures go with it: nothing is left to put in its end state.
    std::erase_if(image_end_states_, [impl](const auto& entry) { return entry.first == impl; });
    // Told before it is destroyed, so that it can give up its resources without using the lost
    // context.
    if (context_is_lost_)
      context->OnContextLost();
  }
  contexts.clear();
}

void KelvarOutputSurfaceImplOnGpu::Reshape(const KvSurfaceCharacterization& characterization,
                                           const gfx::ColorSpace& color_space,
                                           float device_scale_factor,
                                           gfx::OverlayTransform transform) {
  if (context_is_lost_)
    return;
  // A size the 2D library cannot draw (the display half then has no valid
  // characterization) is refused before the device sees it: it is not one
  // of the device's own failures, which end the process when they repeat.
  if (!characterization.isValid()) {
    LOG(ERROR) << "Reshape refused: the surface cannot take the size.";
    MarkContextLost(CONTEXT_LOST_RESHAPE_FAILED);
    return;
  }
  // PostSubmit uses this size to recognise a full-size frame and to flip damage rectangles, so it
  // has to match the surface the device is about to get.
  size_ = gfx::Size(characterization.width(), characterization.height());
  if (!device_->Reshape(characterization, color_space, device_scale_factor, transform))
    MarkContextLost(CONTEXT_LOST_RESHAPE_FAILED);
}

void KelvarOutputSurfaceImplOnGpu::EnsureMinNumberOfBuffers(int n) {
  if (!device_->EnsureMinNumberOfBuffers(n))
    MarkContextLost(CONTEXT_LOST_ALLOCATE_FRAME_BUFFERS_FAILED);
}

// Held until PostSubmit passes them to the device. A second call before the swap replaces the
// first list instead of adding to it.
void KelvarOutputSurfaceImplOnGpu::ScheduleOverlays(std::vector<DCLayerOverlay> overlays) {
  overlays_ = std::move(overlays);
}

// Like the overlays, this describes the next swap only: PostSubmit resets it, so it has to be set
// again for each frame that needs it.
void KelvarOutputSurfaceImplOnGpu::ScheduleOutputSurfaceAsOverlay(
    OverlayProcessorInterface::OutputSurfaceOverlayPlane plane) {
  output_surface_plane_ = std::move(plane);
}

void KelvarOutputSurfaceImplOnGpu::SwapBuffers(OutputSurfaceFrame frame) {
  SwapBuffersInternal(std::move(frame));
}

// Runs the same submit as a real swap, but without a frame. Painted work still reaches the GPU and
// image accesses still end, while nothing is presented.
void KelvarOutputSurfaceImplOnGpu::SwapBuffersSkipped() {
  SwapBuffersInternal(std::nullopt);
}

// Common to real and skipped swaps: pass on the frame's data, put images into their end states,
// then submit. Everything that must wait for the submission is done in PostSubmit.
void KelvarOutputSurfaceImplOnGpu::SwapBuffersInternal(std::optional<OutputSurfaceFrame> frame) {
  if (context_is_lost_)
    return;
  if (frame) {
    // The frame's data goes to what presents it, and its ink trail starts
    // where its metadata says.
    const gl::FrameData data{frame->sequence_number};
    if (gl_surface_) {
      gl_surface_->SetFrameData(data);
      if (frame->delegated_ink_metadata)
        gl_surface_->SetDelegatedInkTrailStartPoint(std::move(frame->delegated_ink_metadata));
    }
    if (presenter_) {
      presenter_->SetFrameData(data);
      if (frame->delegated_ink_metadata)
        presenter_->SetDelegatedInkTrailStartPoint(std::move(frame->delegated_ink_metadata));
    }
  }
  // Only Vulkan may ask for the CPU to wait for the submitted work; for the other backends the
  // query gets a null provider.
  const bool sync_cpu =
      gpu::ShouldVulkanSyncCpuForKelvarSubmit(is_using_vulkan_ ? vulkan_context_provider_ : nullptr);
  ResetStateOfImages();
  // The device runs the callback on this stack once it submitted.
  gl::ScopedProgressReporter progress(context_state_->progress_reporter());
  device_->Submit(sync_cpu, base::BindOnce(&KelvarOutputSurfaceImplOnGpu::PostSubmit,
                                           base::Unretained(this), std::move(frame)));
}

// Runs right after the submission. The accesses, paint scope and fences are released first,
// whether there is a frame or not, then the frame is presented by the route the device supports,
// and the state of this swap is cleared at the end.
void KelvarOutputSurfaceImplOnGpu::PostSubmit(std::optional<OutputSurfaceFrame> frame) {
  // The order matters: the reads may end only now that the commands using the images have been
  // submitted.
  EndAccessImages(promise_image_access_tracker_.TakeAll());
  scoped_output_device_paint_.reset();
  open_write_accesses_.clear();
  // The queued fences come from semaphores that the submission signals, so they can be handed out
  // from here on and not earlier.
  ReturnReleaseFencesForVulkan();
  // A frame whose paint was not flushed is not shown as if painted: it
  // completes as skipped, and the next frame draws in full.
  const bool paint_failed = std::exchange(paint_failed_since_swap_, false);
  if (frame && paint_failed) {
    device_->SwapBuffersSkipped(buffer_presented_callback_, std::move(*frame));
    // Emptied so that the presenting block below is skipped. The frame was already moved into the
    // device, and a second completion would upset the display's count.
    frame.reset();
  }
  if (frame) {
    const OutputSurface::Capabilities& caps = device_->capabilities();
    bool present = true;
    // Set when a swap reports that the buffers were recreated. Their old content is gone, so a
    // partial update would leave the rest undefined.
    if (waiting_for_full_damage_) {
      // With an 800x600 surface, an 800x100 update is skipped and the wait goes on. A frame of the
      // full size, or one without a rectangle, ends it.
      if (frame->sub_buffer_rect && caps.supports_partial_present &&
          frame->sub_buffer_rect->size() != size_) {
        device_->SwapBuffersSkipped(buffer_presented_callback_, std::move(*frame));
        output_surface_plane_.reset();
        destroy_after_swap_.clear();
        return;
      }
      waiting_for_full_damage_ = false;
    }
    if (frame->sub_buffer_rect && caps.supports_partial_present &&
        caps.surface_origin == gpu::SurfaceOrigin::kBottomLeft) {
      gfx::Rect& rect = *frame->sub_buffer_rect;
      // Turns a top-left y into a bottom-left one: with a height of 600, a rectangle at y 10 and
      // 100 high moves to 600 - 10 - 100 = 490.
      rect.set_y(size_.height() - rect.y() - rect.height());
    }
    // Done after the flip, so the plane and the device get the damage in the same coordinates.
    if (frame->sub_buffer_rect && output_surface_plane_)
      output_surface_plane_->damage_rect = *frame->sub_buffer_rect;
    if (!overlays_.empty()) {
      TRACE_EVENT1("zell", "KelvarOutputDevice->ScheduleOverlays()", "num_overlays",
                   overlays_.size());
      // Times the device call alone. The histogram below counts from 5 microseconds to 16
      // milliseconds.
      const base::ElapsedTimer timer;
      device_->ScheduleOverlays(std::move(overlays_));
      base::UmaHistogramCustomMicrosecondsTimes("Gpu.OutputSurface.ScheduleOverlaysUs",
                                                timer.Elapsed(), base::Microseconds(5),
                                                base::Milliseconds(16), 50);
    }
    device_->SetViewportSize(frame->size);
    device_->SchedulePrimaryPlane(output_surface_plane_);
    // No rectangle means that the whole surface changed, so it is swapped in full. With one,
    // partial presenting is preferred, and committing just the overlay planes is the next choice.
    if (!frame->sub_buffer_rect) {
      device_->SwapBuffers(buffer_presented_callback_, std::move(*frame));
    } else if (caps.supports_partial_present) {
      // Copied out first because the same call moves the frame, and the order in which arguments
      // are evaluated is not fixed.
      const gfx::Rect rect = *frame->sub_buffer_rect;
      device_->PostSubBuffer(rect, buffer_presented_callback_, std::move(*frame));
    } else if (caps.supports_commit_overlay_planes) {
      device_->CommitOverlayPlanes(buffer_presented_callback_, std::move(*frame));
    } else {
      // The frame has not been moved on this path, so it can still be given to SwapBuffersSkipped
      // below.
      present = false;
    }
    // A frame that cannot be presented still completes, as skipped, so the
    // display's pending swaps drain.
    if (!present)
      device_->SwapBuffersSkipped(buffer_presented_callback_, std::move(*frame));
  }
  // Without a frame nothing was swapped: the device hears nothing, and no
  // acknowledgement comes back for a swap the display never counted.
  output_surface_plane_.reset();
  overlays_.clear();
  // The submission has been made, so the recorded lists of this frame's paints can be released.
  destroy_after_swap_.clear();
  context_state_->UpdateKelvarOwnedMemorySize();
}

// The device calls this for every finished swap. It notes what the result means for later frames
// and always passes it on, so that the display can count the swap as done even when it failed.
void KelvarOutputSurfaceImplOnGpu::DidSwapBuffersCompleteInternal(
    gpu::SwapBuffersCompleteParams params,
    const gfx::Size& pixel_size,
    gfx::GpuFenceHandle release_fence) {
  if (params.swap_response.result == gfx::SwapResult::NAK_RECREATE_BUFFERS)
    waiting_for_full_damage_ = true;
  // A failed swap alone does not lose the context; one of these checks must also fail. The shared
  // context is used directly because this class's MakeCurrent would mark the loss itself, with a
  // different reason. It comes first since the reset check needs a current context.
  if (params.swap_response.result == gfx::SwapResult::FAILED &&
      (!context_state_->MakeCurrent(/*needs_gl=*/false) || !context_state_->CheckResetStatus() ||
       IsVulkanDeviceLost())) {
    MarkContextLost(CONTEXT_LOST_SWAP_FAILED);
  }
  // The callback is repeating and stays in place for later swaps, so it is copied into the task
  // and not moved.
  PostTaskToClientThread(base::BindOnce(did_swap_buffer_complete_callback_, std::move(params),
                                        pixel_size, std::move(release_fence)));
}

void KelvarOutputSurfaceImplOnGpu::SetEnableDCLayers(bool enable) {
  if (!context_is_lost_)
    device_->SetEnableDCLayers(enable);
}

void KelvarOutputSurfaceImplOnGpu::SetGpuVSyncEnabled(bool enable) {
  device_->SetGpuVSyncEnabled(enable);
}

void KelvarOutputSurfaceImplOnGpu::EnsureBackbuffer() {
  MakeCurrent(/*need_framebuffer=*/true);
  device_->EnsureBackbuffer();
}

void KelvarOutputSurfaceImplOnGpu::DiscardBackbuffer() {
  MakeCurrent(/*need_framebuffer=*/true);
  device_->DiscardBackbuffer();
}

// The start of drawing is taken as the moment this runs on the GPU thread, so call it when the
// draw begins.
void KelvarOutputSurfaceImplOnGpu::SetDrawTimings(base::TimeTicks submitted) {
  device_->SetDrawTimings(submitted, base::TimeTicks::Now());
}

void KelvarOutputSurfaceImplOnGpu::SetDependencyTimings(base::TimeTicks task_ready) {
  device_->SetDependencyTimings(task_ready);
}

// Lets work that waits for this release count go ahead, so call it only after the work that the
// count stands for.
void KelvarOutputSurfaceImplOnGpu::ReleaseFenceSync(uint64_t release) {
  sync_point_client_state_->ReleaseFenceSync(release);
}

}  // namespace zell
