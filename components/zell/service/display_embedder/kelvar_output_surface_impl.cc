/*
 * Records a display's drawing as deferred display lists and promise images on the client's thread,
 * and has a GPU half replay them on the GPU thread. After a first Reshape, a frame is a series of
 * paints, each opened by a Begin call and closed by EndPaint, then a real or skipped swap. Most
 * methods only append a closure to one batch along with its sync tokens and context needs;
 * FlushGpuTasks sends the batch and can wait for it. Results come back through callbacks bound to
 * a weak pointer, which update the damage state and pass the news to the client.
 */
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/synchronization/waitable_event.h"
#include "base/system/sys_info.h"
#include "base/task/sequenced_task_runner.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display_embedder/image_context_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "gpu/context_url.h"
#include "gpu/gpu_preferences.h"
#include "gpu/gpu_task_scheduler_helper.h"
#include "gpu/vulkan/vulkan_context_provider.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_util.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_promise_image_texture.h"
#include "kelvar/core/kv_surface_props.h"
#include "kelvar/core/kv_yuv_color_space.h"
#include "ui/base/ui_base_features.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

// The GL target for render pass textures, and for any texture whose given target is 0.
constexpr uint32_t kGLTexture2D = 0x0DE1;

// The 2D library's plane layout of a multi-plane format.
KvYUVAInfo::PlaneConfig ToKvPlaneConfig(SharedImageFormat::PlaneConfig config) {
  // Plane order is part of the layout: kY_V_U has V ahead of U, so the planes handed over with it
  // must come in that order too. A value that matches no case ends as kUnknown.
  switch (config) {
    case SharedImageFormat::PlaneConfig::kY_V_U:
      return KvYUVAInfo::PlaneConfig::kY_V_U;
    case SharedImageFormat::PlaneConfig::kY_UV:
      return KvYUVAInfo::PlaneConfig::kY_UV;
    case SharedImageFormat::PlaneConfig::kY_UV_A:
      return KvYUVAInfo::PlaneConfig::kY_UV_A;
  }
  return KvYUVAInfo::PlaneConfig::kUnknown;
}

// The YUV matrix and range of `color_space` at `bit_depth`; BT.601
// limited range when it names none the library has.
KvYUVColorSpace ToKvYUVColorSpace(const gfx::ColorSpace& color_space, int bit_depth) {
  // A range ID other than FULL counts as limited, an unset one included. BT709 with FULL gives
  // kRec709_Full at 8 bits and kRec709_10bit_Full at 10.
  const bool full = color_space.GetRangeID() == gfx::ColorSpace::RangeID::FULL;
  switch (color_space.GetMatrixID()) {
    case gfx::ColorSpace::MatrixID::BT709:
      if (bit_depth > 8)
        return full ? kRec709_10bit_Full_KvYUVColorSpace : kRec709_10bit_Limited_KvYUVColorSpace;
      return full ? kRec709_Full_KvYUVColorSpace : kRec709_Limited_KvYUVColorSpace;
    case gfx::ColorSpace::MatrixID::BT470BG:
    case gfx::ColorSpace::MatrixID::SMPTE170M:
      if (bit_depth > 8)
        return full ? kRec601_10bit_Full_KvYUVColorSpace : kRec601_10bit_Limited_KvYUVColorSpace;
      return full ? kJPEG_Full_KvYUVColorSpace : kRec601_Limited_KvYUVColorSpace;
    case gfx::ColorSpace::MatrixID::BT2020_NCL:
      // BT.2020 alone is split three ways: up to 8 bits, exactly 10, and the rest as 12, so a
      // depth of 16 takes the 12-bit entry. The matrices above treat every depth over 8 as 10-bit.
      if (bit_depth <= 8)
        return full ? kBT2020_8bit_Full_KvYUVColorSpace : kBT2020_8bit_Limited_KvYUVColorSpace;
      if (bit_depth == 10)
        return full ? kBT2020_10bit_Full_KvYUVColorSpace : kBT2020_10bit_Limited_KvYUVColorSpace;
      return full ? kBT2020_12bit_Full_KvYUVColorSpace : kBT2020_12bit_Limited_KvYUVColorSpace;
    // The channels hold RGB already, so there is no matrix to apply, and neither range nor depth
    // matters.
    case gfx::ColorSpace::MatrixID::RGB:
    case gfx::ColorSpace::MatrixID::GBR:
      return kIdentity_KvYUVColorSpace;
    default:
      // The range is not consulted here: a FULL space with an unlisted matrix still gets a limited
      // entry.
      return bit_depth > 8 ? kRec601_10bit_Limited_KvYUVColorSpace
                           : kRec601_Limited_KvYUVColorSpace;
  }
}

// The root's sample count: multisampled only under raw draw with MSAA,
// with fewer samples on a low-end device or a dense display.
int RootSampleCount(bool raw_draw_msaa, bool low_end_device, float device_scale_factor) {
  // With MSAA on and an ordinary device, a scale of 1.5 gives 8 samples and a scale of exactly 2
  // gives 4. The result is an upper bound, which CreateKvSurfaceCharacterization lowers to what
  // the GPU context supports for the colour type.
  if (!raw_draw_msaa)
    return 1;
  if (low_end_device)
    return 4;
  return device_scale_factor < 2.f ? 8 : 4;
}

// The colour type one plane's texture holds: its channels as colour
// channels, at the format's channel depth.
KvColorType PlaneColorType(SharedImageFormat format, int plane_index) {
  // A single-plane format takes its type from the resource format and ignores plane_index. For a
  // k8 format laid out as kY_UV, plane 0 has one channel and becomes kAlpha_8, while plane 1 has
  // two and becomes kR8G8_unorm.
  if (format.is_single_plane())
    return ResourceFormatToClosestKvColorType(/*gpu_compositing=*/true, format.resource_format());
  const bool one_channel = format.NumChannelsInPlane(plane_index) == 1;
  if (format.channel_format() == SharedImageFormat::ChannelFormat::k8)
    return one_channel ? kAlpha_8_KvColorType : kR8G8_unorm_KvColorType;
  if (format.channel_format() == SharedImageFormat::ChannelFormat::k16F)
    return one_channel ? kA16_float_KvColorType : kR16G16_float_KvColorType;
  // Channel formats other than k8 and k16F are held in 16-bit normalized channels.
  return one_channel ? kA16_unorm_KvColorType : kR16G16_unorm_KvColorType;
}

// Takes over the plane contexts: they reach ImageContextImpl::Release through the library or, for
// a rejected layout, through the loop below. Three planes given with the two-plane kY_UV are such
// a mismatch. Callers must not release the planes again when they get null.
kv_sp<KvImage> MakePromiseYUVA(const KvYUVAInfo& info,
                               kv_sp<KvColorSpace> color_space,
                               std::vector<KvPromiseImageTextureContext> planes) {
  // An invalid layout has no plane count to release by: release here.
  if (!info.isValid() || info.numPlanes() != static_cast<int>(planes.size())) {
    for (KvPromiseImageTextureContext plane : planes)
      ImageContextImpl::Release(plane);
    return nullptr;
  }
  // The planes go in as a bare array without a length, so the count has to agree with the layout
  // before this call.
  return KvImage::MakePromiseYUVATexture(info, std::move(color_space), &ImageContextImpl::Fulfil,
                                         &ImageContextImpl::Release, planes.data());
}

// The batch of closures one flush sends to the GPU thread.
void RunGpuTasks(std::vector<base::OnceClosure> tasks,
                 KelvarOutputSurfaceImpl::SyncMode mode,
                 base::WaitableEvent* event,
                 KelvarOutputSurfaceImplOnGpu* gpu_half,
                 bool make_current,
                 bool need_framebuffer,
                 base::TimeTicks flush_time) {
  // Reaching this point shows that the batch's sync tokens have been released, which is all a
  // kWaitUntilStarted caller needs. The event lives on that caller's stack, so in this mode it
  // must not be touched after the signal.
  if (mode == KelvarOutputSurfaceImpl::SyncMode::kWaitUntilStarted)
    event->Signal();
  // A crash while the display's GPU work runs is reported as the renderer's.
  static const base::NoDestructor<std::string> kActiveUrl("ostrel://gpu/KelvarRenderer");
  gpu::ContextUrl::SetActiveUrl(*kActiveUrl);
  // The pointer was read when the batch was sent, not when it runs, so it is null for the batch in
  // which Initialize creates the GPU half.
  if (gpu_half) {
    if (!flush_time.is_null())
      gpu_half->SetDrawTimings(flush_time);
    // One call serves the whole batch and has to precede the first task, because tasks are queued
    // on the understanding that the context is already current.
    if (make_current)
      gpu_half->MakeCurrent(need_framebuffer);
  }
  for (base::OnceClosure& task : tasks)
    std::move(task).Run();
  // This must stay the last step: once signalled, the waiting thread may destroy what the tasks
  // point at, such as the local result in Initialize.
  if (mode == KelvarOutputSurfaceImpl::SyncMode::kWaitUntilDone)
    event->Signal();
}

}  // namespace

// static
std::unique_ptr<KelvarOutputSurface> KelvarOutputSurfaceImpl::Create(
    DisplayCompositorMemoryAndTaskController* controller,
    const RendererSettings& renderer_settings,
    const DebugRendererSettings* debug_settings) {
  auto output_surface =
      std::make_unique<KelvarOutputSurfaceImpl>(controller, renderer_settings, debug_settings);
  // On failure the surface is destroyed on return, and its destructor still sends a last batch to
  // the GPU thread and waits for it.
  if (!output_surface->Initialize())
    return nullptr;
  return output_surface;
}

// Only copies settings and pointers; the GPU half does not exist until Initialize has succeeded.
// The controller must not be null, since its dependency is read even for the base class argument.
KelvarOutputSurfaceImpl::KelvarOutputSurfaceImpl(
    DisplayCompositorMemoryAndTaskController* controller,
    const RendererSettings& renderer_settings,
    const DebugRendererSettings* debug_settings)
    : KelvarOutputSurface(controller->dependency()->GetGpuPreferences().enable_vulkan
                              ? OutputSurface::kVulkan
                              : OutputSurface::kOpenGL),
      dependency_(controller->dependency()),
      renderer_settings_(renderer_settings),
      controller_(controller),
      gpu_task_scheduler_(controller->gpu_task_scheduler()),
      raw_draw_(features::IsUsingRawDraw()),
      raw_draw_msaa_(features::IsRawDrawUsingMSAA()) {
  // The factory's presence is what turns raw draw on in MakePromiseKvImage. Without a shared image
  // manager it stays null, and images take the promise path.
  if (raw_draw_ && dependency_->GetSharedImageManager()) {
    raw_draw_factory_ = std::make_unique<gpu::SharedImageRepresentationFactory>(
        dependency_->GetSharedImageManager(), nullptr);
  }
}

KelvarOutputSurfaceImpl::~KelvarOutputSurfaceImpl() {
  // An open paint goes first because for the root it holds a pointer to root_recorder_, which is
  // destroyed below.
  current_paint_.reset();
  raw_draw_factory_.reset();
  root_recorder_.reset();
  if (!pass_image_contexts_.empty()) {
    // The ids are copied out because RemoveRenderPassResource erases from the map that this loop
    // walks.
    std::vector<AggregatedRenderPassId> ids;
    for (const auto& [id, context] : pass_image_contexts_)
      ids.push_back(id);
    RemoveRenderPassResource(std::move(ids));
  }
  // The GPU half goes on its own thread, before anything here.
  EnqueueGpuTask(base::BindOnce([](std::unique_ptr<KelvarOutputSurfaceImplOnGpu>) {},
                                std::move(gpu_half_)),
                 {}, false, false);
  // Queued closures hold raw pointers to the GPU half, so the destructor waits until the batch has
  // run, the release of the GPU half included.
  FlushGpuTasks(SyncMode::kWaitUntilDone);
  // Callbacks already posted with the weak pointer do nothing from here on.
  weak_ptr_factory_.InvalidateWeakPtrs();
}

bool KelvarOutputSurfaceImpl::Initialize() {
  // This has to be set before the task is queued, since InitializeOnGpuThread binds it into the
  // callbacks it gives the GPU half.
  weak_ptr_ = weak_ptr_factory_.GetWeakPtr();
  bool result = false;
  // The task gets raw pointers to this object and to a local, and it writes members from the GPU
  // thread. That holds only because the flush below blocks this thread until the task is done.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImpl::InitializeOnGpuThread,
                                base::Unretained(this), &result),
                 {}, false, false);
  FlushGpuTasks(SyncMode::kWaitUntilDone);
  if (!result)
    return false;
  // A partial swap onto buffers that keep their contents leaves in the next
  // buffer whatever changed since it was last drawn: that damage is tracked
  // here, and a swap changes more than the frame's damage.
  if (capabilities_.buffer_content_preserved && capabilities_.supports_partial_present) {
    capabilities_.swap_damage_only = false;
    // At most one of the two damage sources is used. The device's report arrives with a swap's
    // completion, so it can describe the next buffer only when no second swap is pending;
    // otherwise a history over the buffers is kept, unless the renderer allocates them itself.
    if (capabilities_.pending_swap_params.max_pending_swaps == 1 &&
        capabilities_.device_reports_damage_area) {
      damage_from_device_ = true;
      // The rectangle is empty only until the first Reshape, which marks the whole surface as
      // damaged.
      current_buffer_damage_ = gfx::Rect();
    } else if (!capabilities_.renderer_allocates_root_backing) {
      // A negative count is raised to 0 before the cast, as -1 would turn into a huge unsigned
      // number.
      damage_history_.emplace(static_cast<size_t>(std::max(capabilities_.buffer_count, 0)));
    }
  }
  return true;
}

// Runs on the GPU thread while Initialize blocks the other one, so it writes members without a
// lock. The values it copies out of the GPU half let later calls be answered without another trip
// to the GPU thread.
void KelvarOutputSurfaceImpl::InitializeOnGpuThread(bool* result) {
  auto vsync_relay = base::BindRepeating(
      [](scoped_refptr<base::SingleThreadTaskRunner> runner,
         base::WeakPtr<KelvarOutputSurfaceImpl> self, base::TimeTicks timebase,
         base::TimeDelta interval) {
        // The relay moves to the client's thread before it looks at self, so the weak pointer is
        // tested there, at the moment the posted call runs.
        runner->PostTask(FROM_HERE, base::BindOnce(&KelvarOutputSurfaceImpl::OnGpuVSync, self,
                                                   timebase, interval));
      },
      dependency_->GetClientTaskRunner(), weak_ptr_);
  gpu::GpuTaskSchedulerHelper* scheduler = gpu_task_scheduler_;
  gpu_half_ = KelvarOutputSurfaceImplOnGpu::Create(
      dependency_, renderer_settings_, scheduler->GetSequenceId(),
      controller_->controller_on_gpu(),
      base::BindRepeating(&KelvarOutputSurfaceImpl::DidSwapBuffersComplete, weak_ptr_),
      base::BindRepeating(&KelvarOutputSurfaceImpl::BufferPresented, weak_ptr_),
      base::BindOnce(&KelvarOutputSurfaceImpl::ContextLost, weak_ptr_),
      base::BindRepeating(&KelvarOutputSurfaceImpl::ScheduleOrRetainGpuTask, weak_ptr_),
      std::move(vsync_relay),
      base::BindRepeating(&KelvarOutputSurfaceImpl::AddChildWindowToBrowser, weak_ptr_));
  // The members below keep their earlier values on failure, and Create then discards the whole
  // object.
  if (!gpu_half_) {
    *result = false;
    return;
  }
  capabilities_ = gpu_half_->capabilities();
  is_displayed_as_overlay_ = gpu_half_->IsDisplayedAsOverlay();
  gr_context_thread_safe_ = gpu_half_->GetZkxContextThreadSafeProxy();
  max_resource_cache_bytes_ = gpu_half_->max_resource_cache_bytes();
  *result = true;
}

gpu::SurfaceHandle KelvarOutputSurfaceImpl::GetSurfaceHandle() const {
  return dependency_->GetSurfaceHandle();
}

void KelvarOutputSurfaceImpl::BindToClient(OutputSurfaceClient* client) {
  // The client may still be unset when a callback arrives, so the callbacks that use it test it
  // first.
  client_ = client;
}

void KelvarOutputSurfaceImpl::EnsureBackbuffer() {
  // This goes straight to the scheduler and not into the batch, so it needs no flush and can reach
  // the GPU thread ahead of tasks still held in gpu_tasks_. The raw pointer stays good because the
  // destructor gives up the GPU half only through a task on the same scheduler.
  gpu_task_scheduler_->ScheduleOrRetainGpuTask(
      base::BindOnce(&KelvarOutputSurfaceImplOnGpu::EnsureBackbuffer,
                     base::Unretained(gpu_half_.get())),
      {});
}

void KelvarOutputSurfaceImpl::DiscardBackbuffer() {
  gpu_task_scheduler_->ScheduleOrRetainGpuTask(
      base::BindOnce(&KelvarOutputSurfaceImplOnGpu::DiscardBackbuffer,
                     base::Unretained(gpu_half_.get())),
      {});
}

void KelvarOutputSurfaceImpl::SetDrawRectangle(const gfx::Rect& draw_rectangle) {
  // The first rectangle of a frame wins, and later ones are dropped until Reshape or SwapBuffers
  // clears the flag. EndPaint hands the rectangle to the GPU half with the root's display list and
  // then forgets it.
  if (has_set_draw_rectangle_for_frame_)
    return;
  has_set_draw_rectangle_for_frame_ = true;
  draw_rectangle_ = draw_rectangle;
}

void KelvarOutputSurfaceImpl::SetEnableDCLayers(bool enable) {
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SetEnableDCLayers,
                                base::Unretained(gpu_half_.get()), enable),
                 {}, true, false);
}

bool KelvarOutputSurfaceImpl::IsDisplayedAsOverlayPlane() const {
  return is_displayed_as_overlay_;
}

gpu::Mailbox KelvarOutputSurfaceImpl::GetOverlayMailbox() const {
  // This is the primary plane of the last swap reported complete; a swap still pending does not
  // show here.
  return last_swapped_mailbox_;
}

void KelvarOutputSurfaceImpl::Reshape(const ReshapeParams& params) {
  has_set_draw_rectangle_for_frame_ = false;
  // The order of steps matters: the characterization reads sample_count_, and the root recorder
  // built at the end reads the characterization.
  sample_count_ = RootSampleCount(raw_draw_ && raw_draw_msaa_, base::SysInfo::IsLowEndDevice(),
                                  params.device_scale_factor);
  kv_sp<KvColorSpace> color_space = params.color_space.ToKvColorSpace(params.sdr_white_level);
  const KvColorType color_type =
      capabilities_.color_type_by_format[static_cast<size_t>(params.format)];
  characterization_ = CreateKvSurfaceCharacterization(params.size, color_type, params.alpha_type,
                                                      /*mipmap=*/false, std::move(color_space),
                                                      /*is_root=*/true);
  // The GPU half gets the very characterization that the recorder is built from. A deferred
  // display list can only be replayed on a surface compatible with the one it was recorded for.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::Reshape,
                                base::Unretained(gpu_half_.get()), characterization_,
                                params.color_space, params.device_scale_factor,
                                GetDisplayTransform()),
                 {}, true, !dependency_->IsOffscreen());
  // Sent at once, but not waited for: the new size applies here while the GPU thread may still be
  // reshaping.
  FlushGpuTasks(SyncMode::kFlushOnly);
  size_ = params.size;
  format_ = params.format;
  // Contents drawn before the reshape no longer count, so the whole new area is marked stale.
  // size_ must already hold the new size at this point.
  if (damage_from_device_)
    current_buffer_damage_ = gfx::Rect(size_);
  else if (damage_history_)
    damage_history_->FrameBuffersChanged(size_);
  RecreateRootRecorder();
}

// Tells the renderer which part of the next buffer is out of date beyond the frame's own damage.
// On an 800x600 surface, a completed swap that reported no area gives 0,0 800x600. With neither
// source in use the answer is an empty rectangle.
gfx::Rect KelvarOutputSurfaceImpl::GetCurrentFramebufferDamage() const {
  if (damage_from_device_) {
    // A swap whose result carried no damage leaves the whole buffer stale.
    return current_buffer_damage_.value_or(gfx::Rect(size_));
  }
  if (damage_history_)
    return damage_history_->GetCurrentFrameBufferDamage();
  return gfx::Rect();
}

void KelvarOutputSurfaceImpl::RecreateRootRecorder() {
  // EndPaint detaches the display list from the recorder, so a new one is needed for each frame's
  // root, after a skipped swap too. Replacing it destroys the old recorder, to which an open root
  // paint would still point, so this must not run between BeginPaintCurrentFrame and EndPaint.
  root_recorder_.emplace(characterization_);
  // The canvas exists before the first paint asks for it.
  root_recorder_->getCanvas();
}

KvSurfaceCharacterization KelvarOutputSurfaceImpl::CreateKvSurfaceCharacterization(
    const gfx::Size& surface_size,
    KvColorType color_type,
    KvAlphaType alpha_type,
    bool mipmap,
    kv_sp<KvColorSpace> color_space,
    bool is_root) {
  // Once ContextLost has dropped the proxy, the result is a default characterization.
  // BeginPaintRenderPass tests for an invalid one and returns null.
  if (!gr_context_thread_safe_)
    return KvSurfaceCharacterization();
  const KvSurfaceProps props(0, kUnknown_KvPixelGeometry);
  // The wanted count is cut to the limit for this colour type: 8 wanted with a limit of 4 gives 4.
  const int sample_count =
      std::min(gr_context_thread_safe_->maxSurfaceSampleCountForColorType(color_type),
               sample_count_);
  const ZkxBackendFormat format =
      gr_context_thread_safe_->defaultBackendFormat(color_type, ZkxRenderable::kYes);
  const KvImageInfo info = KvImageInfo::Make(surface_size.width(), surface_size.height(),
                                             color_type, alpha_type, std::move(color_space));
  // Passes other than the root are drawn later as images, so they must be textureable. They use a
  // top-left origin whatever the root's may be.
  if (!is_root) {
    return gr_context_thread_safe_->createCharacterization(
        max_resource_cache_bytes_, info, format, sample_count, kTopLeft_ZkxSurfaceOrigin, props,
        mipmap, /*will_use_gl_fbo0=*/false, /*is_textureable=*/true);
  }
  // GL's default framebuffer belongs to the window system: it is described with one sample and
  // cannot be sampled as a texture. A root recorded into a Vulkan secondary command buffer is not
  // textureable either, but it keeps its sample count.
  const bool fbo0 = capabilities_.draws_to_default_framebuffer;
  const ZkxSurfaceOrigin origin = capabilities_.surface_origin == gpu::SurfaceOrigin::kBottomLeft
                                      ? kBottomLeft_ZkxSurfaceOrigin
                                      : kTopLeft_ZkxSurfaceOrigin;
  KvSurfaceCharacterization characterization = gr_context_thread_safe_->createCharacterization(
      max_resource_cache_bytes_, info, format, fbo0 ? 1 : sample_count, origin, props, mipmap,
      fbo0, /*is_textureable=*/!fbo0 && !capabilities_.vulkan_secondary_command_buffer,
      ZkxProtected::kNo, /*vk_rt_supports_input_attachment=*/false,
      capabilities_.vulkan_secondary_command_buffer);
  // An invalid result is logged and still returned, so the caller has to check it if it matters.
  if (!characterization.isValid()) {
    LOG(ERROR) << "\n  surface_size=" << surface_size.ToString() << "\n  format=" << color_type
               << "\n  color_type=" << color_type
               << "\n  backend_format.isValid()=" << format.isValid()
               << "\n  sample_count=" << sample_count
               << "\n  surface_origin=" << static_cast<int>(origin) << "\n  willGlFBO0=" << fbo0;
  }
  return characterization;
}

KvCanvas* KelvarOutputSurfaceImpl::BeginPaintCurrentFrame() {
  CHECK(root_recorder_) << "a reshape comes before the first paint";
  // The paint's mailbox is left unset here, and a zero mailbox is how EndPaint recognizes the
  // root.
  current_paint_.emplace();
  current_paint_->recorder = &*root_recorder_;
  return root_recorder_->getCanvas();
}

KvCanvas* KelvarOutputSurfaceImpl::BeginPaintRenderPass(AggregatedRenderPassId id,
                                                        const gfx::Size& size,
                                                        ResourceFormat format,
                                                        bool mipmap,
                                                        kv_sp<KvColorSpace> color_space,
                                                        bool is_overlay,
                                                        const gpu::Mailbox& mailbox) {
  const KvColorType color_type =
      ResourceFormatToClosestKvColorType(/*gpu_compositing=*/true, format);
  // When this comes back invalid, the method returns null without opening a paint, so EndPaint
  // must not follow. A pass also needs a nonzero mailbox, because EndPaint would take a zero one
  // for the root.
  KvSurfaceCharacterization characterization = CreateKvSurfaceCharacterization(
      size, color_type, kPremul_KvAlphaType, mipmap, std::move(color_space), /*is_root=*/false);
  if (!characterization.isValid())
    return nullptr;
  // The next use of the pass draws what is painted now.
  if (!is_overlay) {
    // The entry itself stays in the map with its mailbox. Only the image is dropped, which makes
    // MakePromiseKvImageFromRenderPass build a new promise at the next use.
    auto it = pass_image_contexts_.find(id);
    if (it != pass_image_contexts_.end())
      it->second->SetImage(nullptr, {});
  }
  current_paint_.emplace();
  // The recorder lives inside current_paint_ and the plain pointer refers to it, so the canvas
  // returned here is gone once the paint is reset.
  current_paint_->own_recorder.emplace(characterization);
  current_paint_->recorder = &*current_paint_->own_recorder;
  current_paint_->mailbox = mailbox;
  return current_paint_->recorder->getCanvas();
}

KvCanvas* KelvarOutputSurfaceImpl::RecordOverdrawForCurrentPaint() {
  // Returns a canvas that repeats each draw on the paint's own canvas and on a second one that
  // collects overdraw. The second surface takes its size from the root's last Reshape, even when
  // another pass is being painted.
  CHECK(current_paint_) << "overdraw is recorded during a paint";
  const int width = std::max(characterization_.width(), 0);
  const int height = std::max(characterization_.height(), 0);
  nway_canvas_.emplace(width, height);
  nway_canvas_->addCanvas(current_paint_->recorder->getCanvas());
  KvSurfaceCharacterization characterization = CreateKvSurfaceCharacterization(
      gfx::Size(width, height), characterization_.colorType(), characterization_.alphaType(),
      /*mipmap=*/false, characterization_.refColorSpace(), /*is_root=*/false);
  // Without a valid overdraw surface, the returned canvas feeds the paint alone and drawing goes
  // on as usual.
  if (characterization.isValid()) {
    overdraw_surface_recorder_.emplace(characterization);
    overdraw_canvas_.emplace(overdraw_surface_recorder_->getCanvas());
    nway_canvas_->addCanvas(&*overdraw_canvas_);
  }
  return &*nway_canvas_;
}

void KelvarOutputSurfaceImpl::EndPaint(
    base::OnceClosure on_finished,
    base::OnceCallback<void(gfx::GpuFenceHandle)> return_release_fence_cb,
    bool is_overlay) {
  // Closes the paint that a Begin call opened: its recording is detached and queued with the
  // images and tokens collected since. Nothing is sent to the GPU thread until a later flush.
  CHECK(current_paint_) << "EndPaint without a paint";
  kv_sp<KvDeferredDisplayList> ddl = current_paint_->recorder->detach();
  kv_sp<KvDeferredDisplayList> overdraw_ddl;
  if (overdraw_surface_recorder_) {
    // The overdraw canvas wraps the recorder's canvas, so it is destroyed before the recorder.
    overdraw_ddl = overdraw_surface_recorder_->detach();
    overdraw_canvas_.reset();
    overdraw_surface_recorder_.reset();
    nway_canvas_.reset();
  }
  // A zero mailbox means the root, which needs the framebuffer and takes the draw rectangle. Other
  // passes go to the shared image that their mailbox names.
  if (current_paint_->mailbox.IsZero()) {
    // The swap methods read this to decide whether the frame counts in the damage history.
    root_painted_since_swap_ = true;
    EnqueueGpuTask(
        base::BindOnce(&KelvarOutputSurfaceImplOnGpu::FinishPaintCurrentFrame,
                       base::Unretained(gpu_half_.get()), std::move(ddl), std::move(overdraw_ddl),
                       std::move(images_in_current_paint_), resource_sync_tokens_,
                       std::move(on_finished), std::move(return_release_fence_cb), draw_rectangle_),
        std::move(resource_sync_tokens_), true, true);
    draw_rectangle_.reset();
  } else {
    EnqueueGpuTask(
        base::BindOnce(&KelvarOutputSurfaceImplOnGpu::FinishPaintRenderPass,
                       base::Unretained(gpu_half_.get()), current_paint_->mailbox, std::move(ddl),
                       std::move(overdraw_ddl), std::move(images_in_current_paint_),
                       resource_sync_tokens_, std::move(on_finished),
                       std::move(return_release_fence_cb), is_overlay),
        std::move(resource_sync_tokens_), true, false);
  }
  // A moved-from vector has no guaranteed contents, so both lists are emptied explicitly before
  // the next paint fills them.
  resource_sync_tokens_.clear();
  images_in_current_paint_.clear();
  current_paint_.reset();
}

std::unique_ptr<ExternalUseClient::ImageContext> KelvarOutputSurfaceImpl::CreateImageContext(
    const gpu::MailboxHolder& holder,
    const gfx::Size& size,
    SharedImageFormat format,
    bool maybe_concurrent_reads,
    const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info,
    kv_sp<KvColorSpace> color_space,
    bool raw_draw_is_possible) {
  // No promise image is made yet; MakePromiseKvImage does that when the resource is first drawn.
  // Unlike the contexts for render passes, these keep their read access and are marked as client
  // resources.
  return std::make_unique<ImageContextImpl>(
      holder, size, format, maybe_concurrent_reads, ycbcr_info, std::move(color_space),
      /*keep_read_access=*/true, raw_draw_is_possible, /*for_client_resource=*/true);
}

gpu::SyncToken KelvarOutputSurfaceImpl::ReleaseImageContexts(
    std::vector<std::unique_ptr<ImageContext>> image_contexts) {
  // With nothing to release there is nothing to wait for, so the token is empty and no flush
  // happens. Otherwise the token's release is queued behind the destruction, so a released token
  // means that the contexts are gone.
  if (image_contexts.empty())
    return gpu::SyncToken();
  // Image contexts are destroyed on the GPU thread, after the work that
  // used them.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::ReleaseImageContexts,
                                base::Unretained(gpu_half_.get()), std::move(image_contexts)),
                 {}, true, false);
  return Flush();
}

void KelvarOutputSurfaceImpl::MakePromiseKvImage(ExternalUseClient::ImageContext* image_context,
                                                 const gfx::ColorSpace& yuv_color_space) {
  // Prepares an image for the current paint in one of three ways: raw draw access, the promise
  // image it already has, or a new one. The context is listed for the paint in all three cases.
  TRACE_EVENT0("zell", "KelvarOutputSurfaceImpl::MakePromiseKvImage");
  auto* context = static_cast<ImageContextImpl*>(image_context);
  // Every context a paint uses is opened for its replay.
  images_in_current_paint_.push_back(context);
  if (raw_draw_factory_) {
    // The raster client's operations are read here, on the display thread:
    // first the GPU thread must have passed the point they were recorded by.
    const gpu::SyncToken& token = context->mailbox_holder().sync_token;
    // A token already released costs no wait. Otherwise it joins the batch's dependencies and this
    // thread sleeps until the batch starts, which cannot happen before the release. This works
    // with no task queued too, since only kFlushOnly skips an empty batch.
    if (token.HasData() && !dependency_->GetSyncPointManager()->IsSyncTokenReleased(token)) {
      gpu_task_sync_tokens_.push_back(token);
      FlushGpuTasks(SyncMode::kWaitUntilStarted);
      context->clear_sync_token();
    }
    // A refusal is not an error: the image then takes the promise path below.
    if (context->BeginRawDrawAccess(raw_draw_factory_.get()))
      return;
  }
  // A context's promise image is made once; its sync token was waited for
  // then.
  if (context->image())
    return;
  // With the context proxy gone no image is made, yet the token is still handed on below.
  if (gr_context_thread_safe_) {
    const SharedImageFormat format = context->format();
    const uint32_t target = context->mailbox_holder().texture_target;
    const KvISize size = KvISize::Make(context->size().width(), context->size().height());
    if (format.is_single_plane()) {
      const ZkxBackendFormat backend_format =
          GetZkxBackendFormatForTexture(format, 0, target, context->ycbcr_info());
      kv_sp<KvImage> image = KvImage::MakePromiseTexture(
          gr_context_thread_safe_, backend_format, size, ZkxMipmapped::kNo, context->origin(),
          PlaneColorType(format, 0), context->alpha_type(), context->color_space(),
          &ImageContextImpl::Fulfil, &ImageContextImpl::Release,
          new ImageContextImpl::PromisePlaneRef{context, 0});
      if (image)
        context->SetImage(std::move(image), {backend_format});
    } else {
      // The YUV matrix of the colour space at the format's bit depth; the
      // library's BT.601 limited range (1) when it names none.
      const KvYUVAInfo info(
          size, ToKvPlaneConfig(format.plane_config()), KvYUVAInfo::Subsampling::k420,
          ToKvYUVColorSpace(yuv_color_space, format.ChannelBitDepth()), kTopLeft_KvEncodedOrigin,
          KvYUVAInfo::Siting::kCentered, KvYUVAInfo::Siting::kCentered);
      std::vector<ZkxBackendFormat> formats;
      std::vector<KvPromiseImageTextureContext> planes;
      // Each plane gets its own reference to the one shared context, told apart by the plane
      // index. For a k8 kY_UV image, plane 0 is described as one alpha channel and plane 1 as two
      // channels.
      for (int plane = 0; plane < format.NumberOfPlanes(); ++plane) {
        formats.push_back(
            GetZkxBackendFormatForTexture(format, plane, target, context->ycbcr_info()));
        planes.push_back(new ImageContextImpl::PromisePlaneRef{context, plane});
      }
      kv_sp<KvImage> image = MakePromiseYUVA(info, context->color_space(), std::move(planes));
      if (image)
        context->SetImage(std::move(image), std::move(formats));
    }
  }
  // The paint waits for the token; later frames need not.
  if (context->mailbox_holder().sync_token.HasData()) {
    // EndPaint makes these tokens dependencies of the batch. Clearing the context's copy keeps the
    // same token from being waited for again.
    resource_sync_tokens_.push_back(context->mailbox_holder().sync_token);
    context->clear_sync_token();
  }
}

kv_sp<KvImage> KelvarOutputSurfaceImpl::MakePromiseKvImageFromYUV(
    const std::vector<ExternalUseClient::ImageContext*>& contexts,
    kv_sp<KvColorSpace> image_color_space,
    KvYUVAInfo::PlaneConfig plane_config,
    KvYUVAInfo::Subsampling subsampling) {
  CHECK(!contexts.empty() && contexts.size() <= static_cast<size_t>(KvYUVAInfo::kMaxPlanes))
      << "one to four planes";
  // Joins separate single-plane contexts into one image, whereas MakePromiseKvImage finds all
  // planes in one context. The first context's size becomes the size of the whole image, so it has
  // to be the full-resolution plane. The identity matrix leaves the sampled values unconverted.
  const gfx::Size& size = contexts[0]->size();
  const KvYUVAInfo info(KvISize::Make(size.width(), size.height()), plane_config, subsampling,
                        kIdentity_KvYUVColorSpace, kTopLeft_KvEncodedOrigin,
                        KvYUVAInfo::Siting::kCentered, KvYUVAInfo::Siting::kCentered);
  std::vector<KvPromiseImageTextureContext> planes;
  for (ExternalUseClient::ImageContext* image_context : contexts) {
    auto* context = static_cast<ImageContextImpl*>(image_context);
    const ZkxBackendFormat format = GetZkxBackendFormatForTexture(
        context->format(), 0, context->mailbox_holder().texture_target, std::nullopt);
    // Each context records only its format; the image belongs to the planes together and is
    // returned to the caller.
    context->SetImage(nullptr, {format});
    if (context->mailbox_holder().sync_token.HasData()) {
      resource_sync_tokens_.push_back(context->mailbox_holder().sync_token);
      context->clear_sync_token();
    }
    images_in_current_paint_.push_back(context);
    planes.push_back(new ImageContextImpl::PromisePlaneRef{context, 0});
  }
  // The references were allocated above and no image will take them over, so they are released by
  // hand.
  if (!gr_context_thread_safe_) {
    for (KvPromiseImageTextureContext plane : planes)
      ImageContextImpl::Release(plane);
    return nullptr;
  }
  // The number of contexts has to equal the plane count of plane_config; two contexts with a
  // three-plane layout give null.
  return MakePromiseYUVA(info, std::move(image_color_space), std::move(planes));
}

kv_sp<KvImage> KelvarOutputSurfaceImpl::MakePromiseKvImageFromRenderPass(
    AggregatedRenderPassId id,
    const gfx::Size& size,
    ResourceFormat format,
    bool mipmap,
    kv_sp<KvColorSpace> color_space,
    const gpu::Mailbox& mailbox) {
  // An unknown id creates an empty slot, which is filled just below. The context keeps the mailbox
  // of its first use until RemoveRenderPassResource drops the id.
  std::unique_ptr<ImageContextImpl>& context = pass_image_contexts_[id];
  if (!context) {
    context = std::make_unique<ImageContextImpl>(
        gpu::MailboxHolder(mailbox, gpu::SyncToken(), 0), size,
        SharedImageFormat::SinglePlane(format), /*concurrent_reads_possible=*/false, std::nullopt,
        color_space, /*keep_read_access=*/false, /*raw_draw_allowed=*/false,
        /*for_client_resource=*/false);
  }
  // The image is missing at first use and after BeginPaintRenderPass has cleared it. In between
  // the same promise is reused, so drawing a pass twice in one paint makes only one.
  if (!context->image() && gr_context_thread_safe_) {
    const ZkxBackendFormat backend_format =
        GetZkxBackendFormatForTexture(context->format(), 0, kGLTexture2D, std::nullopt);
    kv_sp<KvImage> image = KvImage::MakePromiseTexture(
        gr_context_thread_safe_, backend_format, KvISize::Make(size.width(), size.height()),
        mipmap ? ZkxMipmapped::kYes : ZkxMipmapped::kNo, context->origin(),
        ResourceFormatToClosestKvColorType(/*gpu_compositing=*/true, format), context->alpha_type(),
        std::move(color_space), &ImageContextImpl::Fulfil, &ImageContextImpl::Release,
        new ImageContextImpl::PromisePlaneRef{context.get(), 0});
    if (image)
      context->SetImage(std::move(image), {backend_format});
  }
  // A context without an image is not listed for the paint, but it stays in the map, so a later
  // call can try again.
  if (!context->image())
    return nullptr;
  images_in_current_paint_.push_back(context.get());
  return context->image();
}

void KelvarOutputSurfaceImpl::RemoveRenderPassResource(std::vector<AggregatedRenderPassId> ids) {
  std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
  // Ids without an entry are skipped, so a pass that was never drawn as an image, or an id listed
  // twice, does no harm.
  for (AggregatedRenderPassId id : ids) {
    auto it = pass_image_contexts_.find(id);
    if (it == pass_image_contexts_.end())
      continue;
    // The promise image is let go on this thread, while the context itself travels to the GPU
    // thread.
    it->second->SetImage(nullptr, {});
    contexts.push_back(std::move(it->second));
    pass_image_contexts_.erase(it);
  }
  if (contexts.empty())
    return;
  // Destroyed on the GPU thread after the work queued before; no flush.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::ReleaseImageContexts,
                                base::Unretained(gpu_half_.get()), std::move(contexts)),
                 {}, true, false);
}

ZkxBackendFormat KelvarOutputSurfaceImpl::GetZkxBackendFormatForTexture(
    SharedImageFormat format,
    int plane_index,
    uint32_t gl_texture_target,
    const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info) const {
  // Each backend names the plane's texture in its own formats; the
  // texture holds the plane's colour type on every one.
  const KvColorType color_type = PlaneColorType(format, plane_index);
  // The plane's colour type is settled first and then translated for the active context. The
  // two-channel plane of a k8 kY_UV image is kR8G8_unorm in each case and only its native format
  // name differs.
  switch (dependency_->GetGpuPreferences().gr_context_type) {
    case gpu::GrContextType::kVulkan: {
      const uint32_t vk_format = ZkxColorTypeToVkFormat(color_type);
      if (!ycbcr_info)
        return ZkxBackendFormat::MakeVk(vk_format);
      VulkanContextProvider* provider = dependency_->GetVulkanContextProvider();
      gpu::VulkanDeviceQueue* queue = provider ? provider->GetDeviceQueue() : nullptr;
      const ZkxVkYcbcrConversionInfo conversion = gpu::CreateZkxVkYcbcrConversionInfo(
          queue ? queue->GetVulkanPhysicalDevice() : VK_NULL_HANDLE, VK_IMAGE_TILING_OPTIMAL,
          *ycbcr_info);
      if (!conversion.isValid()) {
        // The planes are still read one by one, as without the conversion.
        LOG(ERROR) << "The Vulkan device cannot sample YCbCr format " << ycbcr_info->image_format
                   << "; the image is read plane by plane.";
      }
      return ZkxBackendFormat::MakeVk(vk_format, conversion);
    }
    case gpu::GrContextType::kPellis:
      return ZkxBackendFormat::MakePellis(ZkxColorTypeToPellisFormat(color_type));
    case gpu::GrContextType::kGL:
      break;
  }
  // GL is the one backend here that also needs a texture target; 0 means that none was given.
  return ZkxBackendFormat::MakeGL(ZkxColorTypeToGLFormat(color_type),
                                  gl_texture_target ? gl_texture_target : kGLTexture2D);
}

void KelvarOutputSurfaceImpl::CopyOutput(const copy_output::RenderPassGeometry& geometry,
                                         const gfx::ColorSpace& color_space,
                                         std::unique_ptr<CopyOutputRequest> request,
                                         const gpu::Mailbox& mailbox) {
  // A blit writes into the requester's images once their producer is done.
  if (request->has_blit_request()) {
    for (size_t plane = 0; plane < CopyOutputResult::kMaxPlanes; ++plane) {
      // Each plane slot is looked at, and a slot whose token carries no data adds no dependency.
      const gpu::SyncToken& token = request->blit_request().mailbox(plane).sync_token;
      if (token.HasData())
        resource_sync_tokens_.push_back(token);
    }
  }
  // Tokens collected so far go along with the copy. A zero mailbox stands for the root, as in
  // EndPaint, and copying from the root needs the framebuffer bound.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::CopyOutput,
                                base::Unretained(gpu_half_.get()), geometry, color_space,
                                std::move(request), mailbox),
                 std::move(resource_sync_tokens_), true, mailbox.IsZero());
  resource_sync_tokens_.clear();
}

void KelvarOutputSurfaceImpl::ScheduleOverlays(DCLayerOverlayList overlays,
                                               std::vector<gpu::SyncToken> sync_tokens) {
  // The tokens come from the caller and are kept apart from those of the paints. The task does not
  // ask for a current context.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::ScheduleOverlays,
                                base::Unretained(gpu_half_.get()), std::move(overlays)),
                 std::move(sync_tokens), false, false);
}

void KelvarOutputSurfaceImpl::ScheduleOutputSurfaceAsOverlay(
    const OverlayProcessorInterface::OutputSurfaceOverlayPlane& plane) {
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::ScheduleOutputSurfaceAsOverlay,
                                base::Unretained(gpu_half_.get()), plane),
                 {}, false, false);
}

void KelvarOutputSurfaceImpl::SwapBuffers(OutputSurfaceFrame frame) {
  has_set_draw_rectangle_for_frame_ = false;
  // A swap without a root paint puts nothing new in the buffer, so the history is left alone. A
  // frame without a sub_buffer_rect counts as fully changed: on an 800x600 surface that is 0,0
  // 800x600.
  if (damage_history_ && root_painted_since_swap_)
    damage_history_->FrameSwapped(frame.sub_buffer_rect.value_or(gfx::Rect(size_)));
  root_painted_since_swap_ = false;
  // The swap is only queued here, with any tokens not yet used by a paint; it leaves with the next
  // flush.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SwapBuffers,
                                base::Unretained(gpu_half_.get()), std::move(frame)),
                 std::move(resource_sync_tokens_), true, !dependency_->IsOffscreen());
  resource_sync_tokens_.clear();
  RecreateRootRecorder();
}

void KelvarOutputSurfaceImpl::SwapBuffersSkipped(const gfx::Rect& root_pass_damage) {
  // Damage that was painted but not shown is still recorded, as later frames have to account for
  // it. Without a root paint there is none.
  if (damage_history_ && root_painted_since_swap_)
    damage_history_->SkippedSwapWithDamage(root_pass_damage);
  root_painted_since_swap_ = false;
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SwapBuffersSkipped,
                                base::Unretained(gpu_half_.get())),
                 std::move(resource_sync_tokens_), true, false);
  // From here on the cleanup matches that of a real swap: no tokens are carried over, and the root
  // gets a new recorder because its list may have been detached.
  resource_sync_tokens_.clear();
  RecreateRootRecorder();
}

gpu::SyncToken KelvarOutputSurfaceImpl::Flush() {
  // Each call uses a new, higher release number. If the counter stands at 6, the token waits for
  // 7, and the task queued below releases 7 once the work queued before it has run.
  ++sync_fence_release_;
  gpu::SyncToken token(gpu::CommandBufferNamespace::kZellOutputSurface,
                       gpu_half_->command_buffer_id(), sync_fence_release_);
  // Marked as verified because the batch is sent before this method returns, so a waiter cannot be
  // left with a release that was never submitted.
  token.SetVerifyFlush();
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::ReleaseFenceSync,
                                base::Unretained(gpu_half_.get()), sync_fence_release_),
                 {}, false, false);
  FlushGpuTasks(SyncMode::kFlushOnly);
  return token;
}

bool KelvarOutputSurfaceImpl::EnsureMinNumberOfBuffers(int n) {
  // The minimum only grows. With 3 cached, asking for 2 or 3 returns false and does nothing, while
  // asking for 4 is sent to the GPU thread at once and returns true.
  if (n <= cached_min_buffers_)
    return false;
  cached_min_buffers_ = n;
  if (damage_history_)
    damage_history_->FrameBuffersChanged(size_);
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::EnsureMinNumberOfBuffers,
                                base::Unretained(gpu_half_.get()), n),
                 {}, true, false);
  FlushGpuTasks(SyncMode::kFlushOnly);
  return true;
}

gpu::Mailbox KelvarOutputSurfaceImpl::CreateSharedImage(ResourceFormat format,
                                                        const gfx::Size& size,
                                                        const gfx::ColorSpace& color_space,
                                                        uint32_t usage,
                                                        gpu::SurfaceHandle surface_handle) {
  // The name is made here and returned before the image exists. Tasks queued later may use it,
  // since a batch runs its closures in the order they were queued.
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::CreateSharedImage,
                                base::Unretained(gpu_half_.get()), mailbox, format, size,
                                color_space, usage, surface_handle),
                 {}, true, false);
  return mailbox;
}

void KelvarOutputSurfaceImpl::DestroySharedImage(const gpu::Mailbox& mailbox) {
  // Queued behind earlier tasks, so paints already queued that use the image are replayed before
  // it is destroyed. It waits for the next flush.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::DestroySharedImage,
                                base::Unretained(gpu_half_.get()), mailbox),
                 {}, true, false);
}

void KelvarOutputSurfaceImpl::SetUpdateVSyncParametersCallback(
    UpdateVSyncParametersCallback callback) {
  update_vsync_parameters_callback_ = std::move(callback);
}

void KelvarOutputSurfaceImpl::SetGpuVSyncCallback(GpuVSyncCallback callback) {
  gpu_vsync_callback_ = std::move(callback);
}

void KelvarOutputSurfaceImpl::SetGpuVSyncEnabled(bool enabled) {
  // Sent past the batch, like the back buffer calls, so the change does not have to wait for a
  // frame to be flushed.
  gpu_task_scheduler_->ScheduleOrRetainGpuTask(
      base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SetGpuVSyncEnabled,
                     base::Unretained(gpu_half_.get()), enabled),
      {});
}

void KelvarOutputSurfaceImpl::SetFrameRate(float frame_rate) {
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SetFrameRate,
                                base::Unretained(gpu_half_.get()), frame_rate),
                 {}, false, false);
}

void KelvarOutputSurfaceImpl::InitDelegatedInkPointRendererReceiver(
    wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver) {
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::InitDelegatedInkPointRendererReceiver,
                                base::Unretained(gpu_half_.get()), std::move(pending_receiver)),
                 {}, false, false);
}

base::ScopedClosureRunner KelvarOutputSurfaceImpl::GetCacheBackBufferCb() {
  // The GPU half's surface and presenter are fixed once it is initialized.
  return gpu_half_->GetCacheBackBufferCb();
}

void KelvarOutputSurfaceImpl::SetDisplayTransformHint(gfx::OverlayTransform transform) {
  // Stored only: the GPU half learns of it at the next Reshape, and only if the device applies
  // display transforms.
  display_transform_ = transform;
}

gfx::OverlayTransform KelvarOutputSurfaceImpl::GetDisplayTransform() {
  return capabilities_.applies_display_transform ? display_transform_
                                                 : gfx::OVERLAY_TRANSFORM_NONE;
}

void KelvarOutputSurfaceImpl::SetNeedsSwapSizeNotifications(bool needs_swap_size_notifications) {
  needs_swap_size_notifications_ = needs_swap_size_notifications;
}

void KelvarOutputSurfaceImpl::SetNeedsMeasureNextDrawLatency() {
  // Holds for one batch: FlushGpuTasks takes its timings and clears the flag.
  should_measure_next_post_task_ = true;
}

void KelvarOutputSurfaceImpl::AddContextLostObserver(ContextLostObserver* observer) {
  // Adding the same observer twice has no effect, so it is told of a loss only once.
  if (!context_lost_observers_.HasObserver(observer))
    context_lost_observers_.AddObserver(observer);
}

void KelvarOutputSurfaceImpl::RemoveContextLostObserver(ContextLostObserver* observer) {
  context_lost_observers_.RemoveObserver(observer);
}

void KelvarOutputSurfaceImpl::EnqueueGpuTask(base::OnceClosure task,
                                             std::vector<gpu::SyncToken> sync_tokens,
                                             bool make_current,
                                             bool need_framebuffer) {
  // Tokens and flags are merged for the whole batch. One task that needs the context makes it
  // current for all of them, and one unreleased token holds back each task in the batch, including
  // those queued earlier.
  gpu_tasks_.push_back(std::move(task));
  gpu_task_sync_tokens_.insert(gpu_task_sync_tokens_.end(), sync_tokens.begin(),
                               sync_tokens.end());
  make_current_ |= make_current;
  need_framebuffer_ |= need_framebuffer;
}

void KelvarOutputSurfaceImpl::FlushGpuTasks(SyncMode sync_mode) {
  // An empty batch is still sent in the waiting modes, because the caller may be waiting for sync
  // tokens alone.
  if (gpu_tasks_.empty() && sync_mode == SyncMode::kFlushOnly)
    return;
  std::optional<base::WaitableEvent> event;
  if (sync_mode != SyncMode::kFlushOnly)
    event.emplace(base::WaitableEvent::ResetPolicy::MANUAL,
                  base::WaitableEvent::InitialState::NOT_SIGNALED);
  base::TimeTicks flush_time;
  gpu::Scheduler::ReportingCallback reporting;
  // The time is taken just before the batch is posted, so the GPU half can measure how long the
  // batch waited. Without this request flush_time stays null and RunGpuTasks reports nothing.
  if (should_measure_next_post_task_) {
    flush_time = base::TimeTicks::Now();
    if (gpu_half_) {
      reporting = base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SetDependencyTimings,
                                 base::Unretained(gpu_half_.get()));
    }
  }
  gpu_task_scheduler_->ScheduleGpuTask(
      base::BindOnce(&RunGpuTasks, std::move(gpu_tasks_), sync_mode,
                     event ? &*event : nullptr, gpu_half_.get(), make_current_,
                     need_framebuffer_, flush_time),
      std::move(gpu_task_sync_tokens_), std::move(reporting));
  // The next batch starts from nothing. A flag left set would make the context current for tasks
  // that never asked for it.
  make_current_ = false;
  need_framebuffer_ = false;
  should_measure_next_post_task_ = false;
  gpu_task_sync_tokens_.clear();
  gpu_tasks_.clear();
  // The event is on this stack frame, so returning before the signal would leave the GPU task with
  // a dangling pointer. A waiting flush must not be made on the GPU thread, which would then wait
  // for itself.
  if (event)
    event->Wait();
}

void KelvarOutputSurfaceImpl::DidSwapBuffersComplete(gpu::SwapBuffersCompleteParams params,
                                                     const gfx::Size& pixel_size,
                                                     gfx::GpuFenceHandle release_fence) {
  // The state here is brought up to date before the client hears of the swap, since the client may
  // ask for the damage or start a new frame from within the call.
  last_swapped_mailbox_ = params.primary_plane_mailbox;
  // With the buffers to be recreated, the history of what they held is void.
  if (damage_history_ && params.swap_response.result == gfx::SwapResult::NAK_RECREATE_BUFFERS)
    damage_history_->FrameBuffersChanged(size_);
  // A report without an area leaves the optional empty, which GetCurrentFramebufferDamage reads as
  // the whole buffer.
  if (damage_from_device_)
    current_buffer_damage_ = params.frame_buffer_damage_area;
  if (!client_)
    return;
  if (!params.ca_layer_params.is_empty)
    client_->DidReceiveCALayerParams(params.ca_layer_params);
  client_->DidReceiveSwapBuffersAck(params, std::move(release_fence));
  if (!params.released_overlays.empty())
    client_->DidReceiveReleasedOverlays(params.released_overlays);
  if (needs_swap_size_notifications_)
    client_->DidSwapWithSize(pixel_size);
}

void KelvarOutputSurfaceImpl::BufferPresented(const gfx::PresentationFeedback& feedback) {
  if (client_)
    client_->DidReceivePresentationFeedback(feedback);
  if (!update_vsync_parameters_callback_)
    return;
  const bool vsync = (feedback.flags & gfx::PresentationFeedback::kVSync) != 0;
  // Feedback carrying the vsync flag is always passed on; otherwise only a changed interval is.
  // After an interval of 8333 µs without the flag, the same value again stays silent and 16667 µs
  // is reported.
  if (vsync || feedback.interval != last_presented_interval_) {
    // A zero interval means that the rate is unknown, and 16666 µs, about 60 frames a second, is
    // reported instead. The raw zero is what gets remembered, so a second zero without the flag
    // does not count as a change.
    const base::TimeDelta interval =
        feedback.interval.is_zero() ? base::Microseconds(16666) : feedback.interval;
    update_vsync_parameters_callback_.Run(feedback.timestamp, interval);
    last_presented_interval_ = feedback.interval;
  }
}

void KelvarOutputSurfaceImpl::ContextLost() {
  // The proxy goes before the observers are told, so a paint or promise image that one of them
  // starts already finds no context.
  gr_context_thread_safe_.reset();
  for (ContextLostObserver& observer : context_lost_observers_)
    observer.OnContextLost();
}

// Gives the GPU half a way to schedule its own follow-up work, which goes to the scheduler
// directly and leaves the batch being built here untouched.
void KelvarOutputSurfaceImpl::ScheduleOrRetainGpuTask(base::OnceClosure task,
                                                      std::vector<gpu::SyncToken> sync_tokens) {
  gpu_task_scheduler_->ScheduleOrRetainGpuTask(std::move(task), std::move(sync_tokens));
}

void KelvarOutputSurfaceImpl::OnGpuVSync(base::TimeTicks timebase, base::TimeDelta interval) {
  if (gpu_vsync_callback_)
    gpu_vsync_callback_.Run(timebase, interval);
}

void KelvarOutputSurfaceImpl::AddChildWindowToBrowser(gpu::SurfaceHandle child_window) {
  if (client_)
    client_->AddChildWindowToBrowser(child_window);
}

}  // namespace zell
