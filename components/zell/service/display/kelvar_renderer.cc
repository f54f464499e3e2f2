// KelvarRenderer: construction, render pass backings, binding and ending
// paints, the resource fences, the swap, overlays and delegated ink.

#include "components/zell/service/display/kelvar_renderer.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/task/bind_post_task.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/kelvar_output_surface.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display/renderer_utils.h"
#include "components/zell/service/display/resource_fence.h"
#include "components/zell/service/display_embedder/buffer_queue.h"
#include "ui/base/ui_base_features.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

// Signalled from the posted end-of-paint callback once the GPU finished
// the paint that used the fence's resources.
class KelvarFrameCompletionFence : public ResourceFence {
 public:
  explicit KelvarFrameCompletionFence(DisplayResourceProvider* provider)
      : ResourceFence(provider) {}

  bool IsSignaled() override { return passed_; }
  gfx::GpuFenceHandle GetReleaseFenceHandle() const override { return gfx::GpuFenceHandle(); }

  void Signal() {
    passed_ = true;
    FencePassed();
  }

 private:
  // Private because the fence is reference counted. The callback bound in EndPaint holds a
  // reference, which keeps the fence alive until the paint is reported finished.
  ~KelvarFrameCompletionFence() override = default;
  bool passed_ = false;
};

// Signalled with the release fence of the image the paint wrote.
class KelvarFrameReleaseFence : public ResourceFence {
 public:
  explicit KelvarFrameReleaseFence(DisplayResourceProvider* provider) : ResourceFence(provider) {}

  // An empty handle counts as signalled too: what matters is that SetReleaseFenceAndSignal ran,
  // not whether the handle holds a fence.
  bool IsSignaled() override { return release_fence_.has_value(); }
  gfx::GpuFenceHandle GetReleaseFenceHandle() const override {
    // Clones because the handle owns its descriptor and the fence may be asked more than once.
    // Before the signal the answer is an empty handle.
    return release_fence_ ? release_fence_->Clone() : gfx::GpuFenceHandle();
  }

  void SetReleaseFenceAndSignal(gfx::GpuFenceHandle fence) {
    release_fence_ = std::move(fence);
    FencePassed();
  }

 private:
  ~KelvarFrameReleaseFence() override = default;
  std::optional<gfx::GpuFenceHandle> release_fence_;
};

// Shared-image usage of a render pass backing (display read and raster
// write), and the mipmap bit.
constexpr uint32_t kPassBackingUsage = 24;
constexpr uint32_t kPassBackingMipmapUsage = 8192;

}  // namespace

KelvarRenderer::KelvarRenderer(const RendererSettings* settings,
                               const DebugRendererSettings* debug_settings,
                               OutputSurface* output_surface,
                               DisplayResourceProviderKelvar* resource_provider,
                               OverlayProcessorInterface* overlay_processor,
                               KelvarOutputSurface* kelvar_output_surface)
    : DirectRenderer(settings,
                     debug_settings,
                     output_surface,
                     resource_provider,
                     overlay_processor),
      kelvar_output_surface_(kelvar_output_surface),
      resource_provider_kelvar_(resource_provider),
      overlay_locks_(resource_provider),
      raw_draw_enabled_(features::IsUsingRawDraw()) {
  CHECK(kelvar_output_surface_);
  external_use_locks_.emplace(resource_provider_kelvar_, kelvar_output_surface_);
  // Resources used by a paint attach to the fences the provider currently holds, so both must be
  // in place before the first paint. EndPaint swaps in new ones after use.
  frame_completion_fence_ = base::MakeRefCounted<KelvarFrameCompletionFence>(resource_provider);
  frame_release_fence_ = base::MakeRefCounted<KelvarFrameReleaseFence>(resource_provider);
  resource_provider_kelvar_->set_current_gpu_commands_completed_fence(frame_completion_fence_);
  resource_provider_kelvar_->set_current_release_fence(frame_release_fence_);
  const OutputSurface::Capabilities& capabilities = output_surface_->capabilities();
  if (capabilities.renderer_allocates_root_backing) {
    // On-demand allocation starts the queue with 0 buffers. The clamp matters for the cast: a
    // count of -1 would otherwise become a huge size_t.
    const size_t buffer_count = capabilities.buffers_allocated_on_demand
                                    ? 0
                                    : static_cast<size_t>(std::max(capabilities.buffer_count, 0));
    buffer_queue_ = std::make_unique<BufferQueue>(
        kelvar_output_surface_, output_surface_->GetSurfaceHandle(), buffer_count);
  }
}

KelvarRenderer::~KelvarRenderer() = default;

bool KelvarRenderer::CanPartialSwap() {
  return output_surface_->capabilities().supports_partial_present;
}

bool KelvarRenderer::FlippedFramebuffer() const {
  return false;
}

void KelvarRenderer::GenerateMipmap() {}

void KelvarRenderer::EnsureScissorTestEnabled() {
  scissor_enabled_ = true;
}

void KelvarRenderer::EnsureScissorTestDisabled() {
  scissor_enabled_ = false;
}

// The scissor is plain state in this class. Setting a rectangle also enables it, and ClearCanvas
// turns it into a clip.
void KelvarRenderer::SetScissorTestRect(const gfx::Rect& scissor_rect) {
  scissor_enabled_ = true;
  scissor_rect_ = scissor_rect;
}

void KelvarRenderer::DidChangeVisibility() {
  if (visible())
    output_surface_->EnsureBackbuffer();
  else
    output_surface_->DiscardBackbuffer();
}

void KelvarRenderer::Reshape(const OutputSurface::ReshapeParams& reshape_params) {
  if (buffer_queue_) {
    buffer_queue_->Reshape(reshape_params.size, reshape_params.color_space, reshape_params.format);
  }
  output_surface_->Reshape(reshape_params);
}

void KelvarRenderer::EnsureMinNumberOfBuffers(int n) {
  if (buffer_queue_) {
    buffer_queue_->EnsureMinNumberOfBuffers(static_cast<size_t>(std::max(n, 0)));
    return;
  }
  if (kelvar_output_surface_->EnsureMinNumberOfBuffers(n))
    ReallocatedFrameBuffers();
}

gfx::Rect KelvarRenderer::GetCurrentFramebufferDamage() const {
  if (buffer_queue_)
    return buffer_queue_->CurrentBufferDamage();
  return output_surface_->GetCurrentFramebufferDamage();
}

gpu::Mailbox KelvarRenderer::GetPrimaryPlaneOverlayTestingMailbox() {
  if (buffer_queue_)
    return buffer_queue_->GetLastSwappedBuffer();
  return output_surface_->GetOverlayMailbox();
}

bool KelvarRenderer::IsRenderPassResourceAllocated(
    const AggregatedRenderPassId& render_pass_id) const {
  return pass_backings_.contains(render_pass_id);
}

gfx::Size KelvarRenderer::GetRenderPassBackingPixelSize(
    const AggregatedRenderPassId& render_pass_id) {
  auto it = pass_backings_.find(render_pass_id);
  // The pass must have a backing already. The size can exceed what the pass asked for, since
  // larger backings are kept for reuse.
  CHECK(it != pass_backings_.end());
  return it->second.size;
}

bool KelvarRenderer::IsRootPass() const {
  return current_frame()->current_render_pass == current_frame()->root_render_pass;
}

kv_sp<KvColorSpace> KelvarRenderer::PassKvColorSpace(const gfx::ColorSpace& color_space) const {
  return color_space.ToKvColorSpace(CurrentFrameSDRWhiteLevel());
}

// Drops backings that no longer fit the coming frame; AllocateRenderPassResourceIfNeeded then
// creates the missing ones. The pass list must not be empty, as its last entry is taken as the
// root.
void KelvarRenderer::UpdateRenderPassTextures(
    const AggregatedRenderPassList& render_passes_in_draw_order,
    const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>& requirements) {
  // With a buffer queue the root draws into the queue's buffer, every other
  // pass into a shared image of its own. An id that moved between the root
  // and a child loses the backing it had: a child would draw into a window
  // buffer, and the root's entry would drop the child's image unreleased.
  const AggregatedRenderPassId root_id = render_passes_in_draw_order.back()->id;
  std::vector<AggregatedRenderPassId> passes_to_delete;
  for (const auto& [id, backing] : pass_backings_) {
    auto it = requirements.find(id);
    // Being required is not enough, the root flag must match too: with a queue, a former child
    // that is now the root has root_buffer false where true is needed, and is dropped.
    bool keep = it != requirements.end() && backing.root_buffer == (buffer_queue_ && id == root_id);
    if (keep) {
      const RenderPassRequirements& required = it->second;
      // Larger is fine, smaller is not: a 256x256 backing serves 200x100 but not 300x100. Unneeded
      // mipmaps are tolerated, missing ones are not, and format and colour space must match
      // exactly.
      keep = backing.size.width() >= required.size.width() &&
             backing.size.height() >= required.size.height() &&
             !(required.generate_mipmap && !backing.mipmapped) &&
             backing.format == required.format && backing.color_space == required.color_space;
    }
    if (!keep)
      passes_to_delete.push_back(id);
  }
  for (AggregatedRenderPassId id : passes_to_delete) {
    auto it = pass_backings_.find(id);
    // The queue owns the window buffers; destroying one here would pull it from under the queue.
    if (!it->second.root_buffer)
      kelvar_output_surface_->DestroySharedImage(it->second.mailbox);
    pass_backings_.erase(it);
  }
  if (!passes_to_delete.empty())
    kelvar_output_surface_->RemoveRenderPassResource(std::move(passes_to_delete));
}

void KelvarRenderer::AllocateRenderPassResourceIfNeeded(
    const AggregatedRenderPassId& render_pass_id,
    const RenderPassRequirements& requirements) {
  if (render_pass_id == current_frame()->root_render_pass->id) {
    // The base asks for the root only when this renderer owns the window
    // buffers. The backing names the queue's buffer to draw into now.
    if (!buffer_queue_)
      return;
    const std::optional<OutputSurface::ReshapeParams>& params = reshape_params();
    // Refreshed on each call for the root, because the queue's current buffer can change between
    // frames and a stale mailbox would aim the root at the wrong one.
    PassBacking& backing = pass_backings_[render_pass_id];
    backing.root_buffer = true;
    backing.mailbox = buffer_queue_->GetCurrentBuffer();
    backing.mipmapped = false;
    // Before the first Reshape there are no parameters, and the backing falls back to an empty
    // size and the default format and colour space.
    backing.size = params ? params->size : gfx::Size();
    backing.format =
        GetResourceFormat(params ? params->format : OutputSurface::ReshapeParams().format);
    backing.color_space = params ? params->color_space : gfx::ColorSpace();
    return;
  }
  // An existing backing is reused without checking it, which relies on UpdateRenderPassTextures
  // having removed unsuitable ones first.
  if (pass_backings_.contains(render_pass_id))
    return;
  uint32_t usage = kPassBackingUsage;
  // The two constants share no bits, so a mipmapped backing gets 24 + 8192 = 8216.
  if (requirements.generate_mipmap)
    usage |= kPassBackingMipmapUsage;
  gpu::Mailbox mailbox = kelvar_output_surface_->CreateSharedImage(
      requirements.format, requirements.size, requirements.color_space, usage,
      gpu::kNullSurfaceHandle);
  pass_backings_.emplace(render_pass_id,
                         PassBacking{requirements.size, requirements.generate_mipmap,
                                     requirements.color_space, requirements.format, mailbox,
                                     /*root_buffer=*/false});
}

void KelvarRenderer::BindFramebufferToOutputSurface() {
  active_canvas_ = kelvar_output_surface_->BeginPaintCurrentFrame();
  // Drawing goes to the overdraw canvas from here on; the paint begun above is still the one
  // EndPaint closes.
  if (debug_settings_->show_overdraw_feedback)
    active_canvas_ = kelvar_output_surface_->RecordOverdrawForCurrentPaint();
}

void KelvarRenderer::BindFramebufferToTexture(const AggregatedRenderPassId render_pass_id) {
  auto it = pass_backings_.find(render_pass_id);
  CHECK(it != pass_backings_.end());
  const PassBacking& backing = it->second;
  // Doubles as the is_overlay argument and has to agree with the flag FinishDrawingQuadList gives
  // EndPaint for the same paint.
  const bool is_root = render_pass_id == current_frame()->root_render_pass->id;
  active_canvas_ = kelvar_output_surface_->BeginPaintRenderPass(
      render_pass_id, backing.size, backing.format, backing.mipmapped,
      PassKvColorSpace(backing.color_space), is_root, backing.mailbox);
  if (is_root && debug_settings_->show_overdraw_feedback)
    active_canvas_ = kelvar_output_surface_->RecordOverdrawForCurrentPaint();
}

void KelvarRenderer::PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                                           const gfx::Rect& render_pass_scissor) {
  switch (initialization_mode) {
    case SurfaceInitializationMode::kPreserve:
      EnsureScissorTestDisabled();
      return;
    case SurfaceInitializationMode::kScissoredClear:
      SetScissorTestRect(render_pass_scissor);
      break;
    case SurfaceInitializationMode::kFullSurfaceClear:
      EnsureScissorTestDisabled();
      break;
  }
  if (current_frame()->current_render_pass->has_transparent_background)
    ClearCanvas(KvColors::kTransparent);
}

void KelvarRenderer::ClearCanvas(const KvColor4f& color) {
  if (!active_canvas_)
    return;
  if (!scissor_enabled_) {
    // kSrc replaces the pixels. Blending a transparent colour over them would leave them
    // unchanged.
    active_canvas_->drawColor(color, KvBlendMode::kSrc);
    return;
  }
  // The save and restore pair confines the scissor clip to this clear; without it later draws
  // would stay clipped.
  const int save_count = active_canvas_->save();
  active_canvas_->clipRect(RectToKvRect(scissor_rect_), KvClipOp::kIntersect, false);
  active_canvas_->drawColor(color, KvBlendMode::kSrc);
  active_canvas_->restoreToCount(save_count);
}

void KelvarRenderer::ClearFramebuffer() {
  if (current_frame()->current_render_pass->has_transparent_background)
    ClearCanvas(KvColors::kTransparent);
}

void KelvarRenderer::BeginDrawingFrame() {
  TRACE_EVENT0("zell", "KelvarRenderer::BeginDrawingFrame");
}

void KelvarRenderer::FinishDrawingQuadList() {
  TRACE_EVENT0("zell", "KelvarRenderer::FinishDrawingQuadList");
  if (!active_canvas_)
    return;
  // Batched quads have to reach the canvas before the ink trail, which is drawn on top of them,
  // and before the canvas is let go.
  if (!batch_entries_.empty())
    FlushBatchedQuads();
  const bool is_root = IsRootPass();
  if (is_root)
    DrawDelegatedInkTrail();
  // The canvas is valid until EndPaint, so the pointer is cleared first.
  active_canvas_ = nullptr;
  // A root painted into the queue's buffer is ended as an overlay; child passes and a root painted
  // straight to the surface are not.
  EndPaint(/*is_overlay=*/is_root && buffer_queue_);
  // The root pass keeps its locks until the swap.
  if (!is_root)
    FlushOutputSurface();
}

// Ends the open paint and hands over a callback for each fence that is in use. A used fence is
// replaced right away; otherwise resources of the next paint would hang on a fence that this paint
// signals too early for them. An unused fence stays current and its callback is left null.
void KelvarRenderer::EndPaint(bool is_overlay) {
  base::OnceClosure on_finished;
  base::OnceCallback<void(gfx::GpuFenceHandle)> on_release;
  if (frame_completion_fence_->is_set()) {
    auto* fence = static_cast<KelvarFrameCompletionFence*>(frame_completion_fence_.get());
    // Wherever the callback is run, the signal is posted back to the current sequence. It holds
    // its own reference, as the renderer drops its one below.
    on_finished = base::BindPostTaskToCurrentDefault(base::BindOnce(
        &KelvarFrameCompletionFence::Signal, scoped_refptr<KelvarFrameCompletionFence>(fence)));
    frame_completion_fence_ =
        base::MakeRefCounted<KelvarFrameCompletionFence>(resource_provider_kelvar_);
    resource_provider_kelvar_->set_current_gpu_commands_completed_fence(frame_completion_fence_);
  }
  if (frame_release_fence_->is_set()) {
    auto* fence = static_cast<KelvarFrameReleaseFence*>(frame_release_fence_.get());
    on_release = base::BindPostTaskToCurrentDefault(
        base::BindOnce(&KelvarFrameReleaseFence::SetReleaseFenceAndSignal,
                       scoped_refptr<KelvarFrameReleaseFence>(fence)));
    frame_release_fence_ = base::MakeRefCounted<KelvarFrameReleaseFence>(resource_provider_kelvar_);
    resource_provider_kelvar_->set_current_release_fence(frame_release_fence_);
  }
  kelvar_output_surface_->EndPaint(std::move(on_finished), std::move(on_release), is_overlay);
}

void KelvarRenderer::FinishDrawingFrame() {
  TRACE_EVENT0("zell", "KelvarRenderer::FinishDrawingFrame");
  active_canvas_ = nullptr;
  // Kept for SwapBuffers or SwapBuffersSkipped, which reset it once consumed.
  pending_swap_rect_ = current_frame()->root_damage_rect;
  if (current_frame()->output_surface_plane && !buffer_queue_)
    kelvar_output_surface_->ScheduleOutputSurfaceAsOverlay(*current_frame()->output_surface_plane);
  // Runs for frames without overlays as well, since the overlay locks need to see each frame
  // begin.
  ScheduleOverlays();
  ++frame_count_;
}

// Sends the queued work and releases the external-use locks with the resulting token, so that
// later users can wait for the GPU work that still reads those resources. Unlocking before Flush
// would leave no token covering that work.
void KelvarRenderer::FlushOutputSurface() {
  gpu::SyncToken sync_token = kelvar_output_surface_->Flush();
  CHECK(external_use_locks_);
  external_use_locks_->UnlockResources(sync_token);
}

gfx::Rect KelvarRenderer::ReshapeRect() const {
  const auto& params = reshape_params();
  return params ? gfx::Rect(params->size) : gfx::Rect();
}

void KelvarRenderer::SwapBuffers(SwapFrameData swap_frame_data) {
  TRACE_EVENT0("zell,benchmark", "KelvarRenderer::SwapBuffers");
  OutputSurfaceFrame output_frame;
  output_frame.latency_info = std::move(swap_frame_data.latency_info);
  output_frame.top_controls_visible_height_changed =
      swap_frame_data.top_controls_visible_height_changed;
  output_frame.sequence_number = swap_frame_data.seq;
  output_frame.preferred_deadline_id = swap_frame_data.preferred_deadline_id;
  output_frame.size = device_viewport_size();
  // Damage is clipped to the surface: 900x700 at the origin of an 800x600 surface becomes 800x600.
  if (use_partial_swap()) {
    pending_swap_rect_.Intersect(ReshapeRect());
    output_frame.sub_buffer_rect = pending_swap_rect_;
  } else if (pending_swap_rect_.IsEmpty() && allow_empty_swap()) {
    // An unset rectangle stands for the full surface, so an empty swap has to be stated with an
    // explicit empty rectangle.
    output_frame.sub_buffer_rect = gfx::Rect();
  }
  // With an ink renderer the trail was drawn in FinishDrawingQuadList; without one the metadata
  // travels with the frame.
  if (ink_handler_ && !ink_handler_->GetInkRenderer())
    output_frame.delegated_ink_metadata = ink_handler_->TakeDelegatedInkMetadata();
  // Has to come before the output surface's swap, which moves output_frame and with it
  // sub_buffer_rect.
  if (buffer_queue_)
    buffer_queue_->SwapBuffers(output_frame.sub_buffer_rect.value_or(ReshapeRect()));
  output_surface_->SwapBuffers(std::move(output_frame));
  pending_swap_rect_ = gfx::Rect();
  // Comes last so that the token also covers the swap, and the root pass's locks are released with
  // it.
  FlushOutputSurface();
}

void KelvarRenderer::SwapBuffersSkipped() {
  gfx::Rect root_pass_damage = ReshapeRect();
  if (use_partial_swap())
    root_pass_damage.Intersect(pending_swap_rect_);
  overlay_locks_.SwapSkipped();
  kelvar_output_surface_->SwapBuffersSkipped(root_pass_damage);
  if (buffer_queue_)
    buffer_queue_->SwapBuffersSkipped(root_pass_damage);
  pending_swap_rect_ = gfx::Rect();
  // A skipped frame may still have recorded paints and locked resources, so it is flushed like a
  // swapped one.
  FlushOutputSurface();
}

void KelvarRenderer::CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                                         std::unique_ptr<CopyOutputRequest> request) {
  TRACE_EVENT0("zell", "KelvarRenderer::CopyDrawnRenderPass");
  // No entry means the pass is a root painted straight to the output surface, which the zero
  // mailbox tells CopyOutput. With a queue the root has an entry, and its buffer's mailbox is
  // passed.
  auto it = pass_backings_.find(current_frame()->current_render_pass->id);
  gpu::Mailbox mailbox = it != pass_backings_.end() ? it->second.mailbox : gpu::Mailbox();
  kelvar_output_surface_->CopyOutput(geometry, CurrentRenderPassColorSpace(), std::move(request),
                                     mailbox);
}

void KelvarRenderer::ScheduleOverlays() {
  // Comes before the empty check so that a frame without overlays is announced too, matching the
  // SwapCompleted, Presented or SwapSkipped call that follows it.
  overlay_locks_.BeginFrame();
  DCLayerOverlayList& overlays = current_frame()->overlay_list;
  if (overlays.empty())
    return;
  std::vector<gpu::SyncToken> sync_tokens;
  for (DCLayerOverlay& overlay : overlays) {
    for (int i = 0; i < DCLayerOverlay::kNumResources; ++i) {
      if (overlay.resources[i] == kInvalidResourceId)
        continue;
      KelvarRendererOverlayLocks::LockedResource locked = overlay_locks_.Lock(overlay.resources[i]);
      // Resources without a token need no wait, so nothing is added for them.
      if (locked.sync_token.HasData())
        sync_tokens.push_back(locked.sync_token);
      overlay.mailbox[i] = locked.mailbox;
    }
  }
  kelvar_output_surface_->ScheduleOverlays(std::move(overlays), std::move(sync_tokens));
  // A moved-from list has no guaranteed contents; clearing leaves the frame's own list empty.
  overlays.clear();
}

void KelvarRenderer::SwapBuffersComplete(const gpu::SwapBuffersCompleteParams& params,
                                         gfx::GpuFenceHandle release_fence) {
  if (buffer_queue_) {
    if (params.swap_response.result == gfx::SwapResult::NAK_RECREATE_BUFFERS)
      buffer_queue_->RecreateBuffers();
    buffer_queue_->SwapBuffersComplete();
  }
  overlay_locks_.SwapCompleted(release_fence);
}

void KelvarRenderer::BuffersPresented() {
  // False is unexpected here, so a report is written without ending the process, at most one per
  // 300 seconds.
  if (!overlay_locks_.Presented())
    base::debug::DumpWithoutCrashing(FROM_HERE, base::Seconds(300));
}

void KelvarRenderer::DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>&) {}

DelegatedInkHandler* KelvarRenderer::GetOrCreateInkHandler() {
  if (!ink_handler_) {
    ink_handler_ =
        std::make_unique<DelegatedInkHandler>(output_surface_->capabilities().platform_ink_capable);
  }
  return ink_handler_.get();
}

// With create_if_necessary false, no handler is created just to answer the query. The result can
// be null even when a handler exists, which is why SwapBuffers and DrawDelegatedInkTrail test it.
DelegatedInkPointRendererBase* KelvarRenderer::GetDelegatedInkPointRenderer(
    bool create_if_necessary) {
  if (!ink_handler_ && !create_if_necessary)
    return nullptr;
  return GetOrCreateInkHandler()->GetInkRenderer();
}

void KelvarRenderer::SetDelegatedInkMetadata(std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {
  GetOrCreateInkHandler()->SetDelegatedInkMetadata(std::move(metadata));
}

void KelvarRenderer::DrawDelegatedInkTrail() {
  if (!ink_handler_ || !active_canvas_)
    return;
  if (DelegatedInkPointRendererKelvar* ink = ink_handler_->GetInkRenderer())
    ink->DrawDelegatedInkTrail(active_canvas_);
}

void KelvarRenderer::SetDelegatedInkPointRendererKelvarForTest(
    std::unique_ptr<DelegatedInkPointRendererKelvar> renderer) {
  // Replaces any handler already in place, so metadata not yet taken from the old one is lost.
  ink_handler_ =
      std::make_unique<DelegatedInkHandler>(output_surface_->capabilities().platform_ink_capable);
  ink_handler_->SetDelegatedInkPointRendererKelvarForTest(std::move(renderer));
}

}  // namespace zell
