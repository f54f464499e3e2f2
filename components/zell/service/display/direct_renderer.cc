/*
 * Turns a list of render passes into one drawn frame. DrawFrame gathers the damage, settles which
 * passes need textures, runs overlay processing, reshapes the output surface if its parameters
 * changed, and then draws the root pass after the passes that precede it. For each pass,
 * UseRenderPass picks the target and InitializeViewport stores the rectangles that later
 * draw-to-window conversions rely on, so neither may be skipped or moved after scissoring. The
 * methods share current_frame_ and several maps keyed by pass id, which hold data for a single
 * frame and are reset when it ends. Initialize must run before SetVisible.
 */
#include "components/zell/service/display/direct_renderer.h"

#include <stddef.h>

#include <cmath>
#include <limits>
#include <utility>

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/numerics/checked_math.h"
#include "base/numerics/clamped_math.h"
#include "base/timer/elapsed_timer.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/bsp_tree.h"
#include "components/zell/service/display/delegated_ink_point_renderer_base.h"
#include "components/zell/service/display/delegated_ink_point_renderer_kelvar.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/draw_polygon.h"
#include "components/zell/service/display/overlay_candidate.h"
#include "gfx/geometry/transform_util.h"
#include "lamc/base/math_util.h"
#include "media/base/video_util.h"
#include "zell_common/display/filter_damage.h"
#include "zell_common/features.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"

namespace zell {

namespace {

// Rounds `value` up to a multiple of `multiple` (a power of two) without
// overflowing: values too large to round stay as they are.
int RoundUpToMultiple(int value, int multiple) {
  // Empty and negative sizes become 0 here, so the division below sees positive values only.
  if (value <= 0)
    return 0;
  if (value > std::numeric_limits<int>::max() - (multiple - 1))
    return value;
  // With a multiple of 64, 65 gives (65 + 63) / 64 = 2 and so 128, while 64 gives 127 / 64 = 1 and
  // stays 64.
  return ((value + multiple - 1) / multiple) * multiple;
}

// The 32-bit area of `size`, or none when it overflows.
std::optional<int> Area(const gfx::Size& size) {
  // A size such as 65536 x 65536 does not fit in an int. Callers then fall back to the plain root
  // damage instead of computing with a wrapped number.
  base::CheckedNumeric<int> area = size.width();
  area *= size.height();
  if (!area.IsValid())
    return std::nullopt;
  return area.ValueOrDie();
}

// Truncates, so 1 pixel of 1000 reports 0 percent. An empty display, or a result beyond int range,
// reports the largest int. The product is formed in 64 bits because an int area times 100 can
// exceed 32 bits.
int Percentage(int64_t area, int display_area) {
  if (display_area <= 0)
    return std::numeric_limits<int>::max();
  int64_t percentage = area * 100 / display_area;
  return static_cast<int>(std::min<int64_t>(percentage, std::numeric_limits<int>::max()));
}

bool FloatsEqual(float a, float b) {
  // NaN compares unequal, as a field that changed.
  return a == b;
}

bool ReshapeParamsEqual(const OutputSurface::ReshapeParams& a,
                        const OutputSurface::ReshapeParams& b) {
  // Any difference makes DrawFrame reshape the surface. A NaN scale factor or white level differs
  // even from itself, so it forces a reshape and a redraw on each such frame.
  return a.size == b.size && FloatsEqual(a.device_scale_factor, b.device_scale_factor) &&
         a.color_space == b.color_space && FloatsEqual(a.sdr_white_level, b.sdr_white_level) &&
         a.format == b.format && a.alpha_type == b.alpha_type;
}

// The tolerance is absolute, about 0.00024, and does not grow with the magnitude of the values.
bool NearlyEqual(float value, float target) {
  return std::fabs(value - target) <= 1.0f / 4096.0f;
}

}  // namespace

DirectRenderer::DrawingFrame::DrawingFrame() = default;
DirectRenderer::DrawingFrame::DrawingFrame(const DrawingFrame&) = default;
DirectRenderer::DrawingFrame& DirectRenderer::DrawingFrame::operator=(const DrawingFrame&) =
    default;
DirectRenderer::DrawingFrame::~DrawingFrame() = default;

DirectRenderer::SwapFrameData::SwapFrameData() = default;
DirectRenderer::SwapFrameData::SwapFrameData(SwapFrameData&&) = default;
DirectRenderer::SwapFrameData& DirectRenderer::SwapFrameData::operator=(SwapFrameData&&) = default;
DirectRenderer::SwapFrameData::~SwapFrameData() = default;

// `overlay_processor` may be null, and each use below tests for that, but the settings and the
// output surface must exist. The feature flag is read once here, so the skipping policy is fixed
// for the renderer's lifetime.
DirectRenderer::DirectRenderer(const RendererSettings* settings,
                               const DebugRendererSettings* debug_settings,
                               OutputSurface* output_surface,
                               DisplayResourceProvider* resource_provider,
                               OverlayProcessorInterface* overlay_processor)
    : settings_(settings),
      debug_settings_(debug_settings),
      output_surface_(output_surface),
      resource_provider_(resource_provider),
      overlay_processor_(overlay_processor),
      allow_undamaged_nonroot_render_pass_to_skip_(
          base::FeatureList::IsEnabled(features::kAllowUndamagedNonrootRenderPassToSkip)) {}

DirectRenderer::~DirectRenderer() = default;

void DirectRenderer::Initialize() {
  // Partial swap needs both the setting and the backend's consent. It also implies that empty
  // swaps are allowed, which lets DrawFrame leave out the root pass when nothing is damaged.
  use_partial_swap_ = settings_->partial_swap_enabled && CanPartialSwap();
  allow_empty_swap_ = use_partial_swap_ || output_surface_->capabilities().supports_empty_swap;
  initialized_ = true;
}

void DirectRenderer::SetVisible(bool visible) {
  DCHECK(initialized_);
  // Repeating the current state returns early, so DidChangeVisibility runs only on a real
  // transition.
  if (visible_ == visible)
    return;
  visible_ = visible;
  DidChangeVisibility();
}

// Joins the area that is stale in the current buffer with the area overlays covered in the
// previous frame.
gfx::Rect DirectRenderer::GetTargetDamageBoundingRect() const {
  gfx::Rect bounding_rect = GetCurrentFramebufferDamage();
  if (overlay_processor_)
    bounding_rect.Union(overlay_processor_->GetPreviousFrameOverlaysBoundingRect());
  return bounding_rect;
}

void DirectRenderer::ReallocatedFrameBuffers() {
  // Only a flag is set here. The next DrawFrame consumes it, calls Reshape even if the parameters
  // are unchanged, and treats the whole viewport as damaged.
  next_frame_needs_full_frame_redraw_ = true;
}

DelegatedInkPointRendererBase* DirectRenderer::GetDelegatedInkPointRenderer(
    bool create_if_necessary) {
  // The answer is null whatever the argument, so callers must cope with having no ink renderer, as
  // DrawFrame and GetDelegatedInkTrailDamageRect do.
  return nullptr;
}

void DirectRenderer::SetDelegatedInkPointRendererKelvarForTest(
    std::unique_ptr<DelegatedInkPointRendererKelvar> renderer) {}

gfx::Rect DirectRenderer::GetDelegatedInkTrailDamageRect() {
  // Passing false keeps a mere damage query from creating a renderer; without one the damage is
  // empty.
  DelegatedInkPointRendererBase* ink = GetDelegatedInkPointRenderer(/*create_if_necessary=*/false);
  return ink ? ink->GetDamageRect() : gfx::Rect();
}

gfx::Rect DirectRenderer::GetCurrentFramebufferDamage() const {
  return output_surface_->GetCurrentFramebufferDamage();
}

void DirectRenderer::Reshape(const OutputSurface::ReshapeParams& reshape_params) {
  output_surface_->Reshape(reshape_params);
}

gpu::Mailbox DirectRenderer::GetPrimaryPlaneOverlayTestingMailbox() {
  return gpu::Mailbox();
}

const DrawQuad* DirectRenderer::CanPassBeDrawnDirectly(const AggregatedRenderPass* pass) {
  // Null means the pass has no single quad that can stand in for it, so
  // DecideRenderPassAllocationsForFrame plans a texture for it.
  return nullptr;
}

// static
bool DirectRenderer::IsScaleWithIntegerTranslation(const KvMatrix& matrix) {
  // Adding 0.5 and flooring finds the nearest integer, for negative values too. A translation of
  // 2.9999 is compared with 3 and accepted, while 2.5 is compared with 3 and rejected.
  auto near_integer = [](float value) { return NearlyEqual(value, std::floor(value + 0.5f)); };
  // The two scale entries are not tested, so any scale passes. Skew or perspective beyond the
  // tolerance makes the result false.
  return near_integer(matrix.get(KvMatrix::kMTransX)) &&
         near_integer(matrix.get(KvMatrix::kMTransY)) &&
         NearlyEqual(matrix.get(KvMatrix::kMSkewX), 0) &&
         NearlyEqual(matrix.get(KvMatrix::kMSkewY), 0) &&
         NearlyEqual(matrix.get(KvMatrix::kMPersp0), 0) &&
         NearlyEqual(matrix.get(KvMatrix::kMPersp1), 0) &&
         NearlyEqual(matrix.get(KvMatrix::kMPersp2), 1);
}

// static
gfx::RectF DirectRenderer::QuadVertexRect() {
  // A unit square centred on the origin. QuadRectTransform relies on this centring when it moves
  // to the middle of a quad before scaling.
  return gfx::RectF(-0.5f, -0.5f, 1.f, 1.f);
}

// static
void DirectRenderer::QuadRectTransform(gfx::Transform* quad_rect_transform,
                                       const gfx::Transform& quad_transform,
                                       const gfx::RectF& quad_rect) {
  *quad_rect_transform = quad_transform;
  // Translate comes before Scale because the later call acts on the points first. For a quad at
  // (10, 20) sized 100 x 50, the corner (-0.5, -0.5) scales to (-50, -25) and then moves by (60,
  // 45) to (10, 20).
  quad_rect_transform->Translate(quad_rect.x() + quad_rect.width() / 2.f,
                                 quad_rect.y() + quad_rect.height() / 2.f);
  quad_rect_transform->Scale(quad_rect.width(), quad_rect.height());
}

void DirectRenderer::DrawFrame(AggregatedRenderPassList* render_passes_in_draw_order,
                               float device_scale_factor,
                               const gfx::Size& device_viewport_size,
                               const gfx::DisplayColorSpaces& display_color_spaces,
                               std::vector<gfx::Rect> surface_damage_rect_list) {
  TRACE_EVENT0("zell,benchmark", "DirectRenderer::DrawFrame");
  CHECK(!render_passes_in_draw_order->empty());
  UMA_HISTOGRAM_COUNTS_1M("Renderer4.renderPassCount",
                          static_cast<int>(std::min<size_t>(render_passes_in_draw_order->size(),
                                                            std::numeric_limits<int>::max())));

  // The list must be in draw order with the root last; the CHECK above keeps back() valid.
  AggregatedRenderPass* root_render_pass = render_passes_in_draw_order->back().get();

  current_frame_valid_ = true;
  // Starting from a fresh frame drops the previous frame's overlay list, output plane and damage,
  // none of which may carry over.
  current_frame_ = DrawingFrame();
  current_frame()->render_passes_in_draw_order = render_passes_in_draw_order;
  current_frame()->root_render_pass = root_render_pass;

  const gfx::Rect device_viewport_rect(device_viewport_size);
  // Works on a copy, leaving the pass's own damage_rect as it was. ComputeScissorRectForRenderPass
  // later compares the two to find out whether overlays or ink enlarged the damage.
  gfx::Rect root_damage = root_render_pass->damage_rect;
  if (overlay_processor_)
    root_damage.Union(overlay_processor_->GetAndResetOverlayDamage());
  if (DelegatedInkPointRendererBase* ink =
          GetDelegatedInkPointRenderer(/*create_if_necessary=*/false)) {
    // The path is finalized before its damage is read, so that the rectangle describes the trail
    // about to be drawn.
    ink->FinalizePathForDraw();
    gfx::Rect ink_damage = ink->GetDamageRect();
    ink_damage.Intersect(device_viewport_rect);
    root_damage.Union(ink_damage);
  }
  root_damage.Intersect(device_viewport_rect);
  current_frame()->root_damage_rect = root_damage;
  current_frame()->device_viewport_size = device_viewport_size;
  current_frame()->display_color_spaces = display_color_spaces;

  // Has to follow the assignments above, because choosing texture formats reads the root pass and
  // the display color spaces from the current frame.
  DecideRenderPassAllocationsForFrame(*render_passes_in_draw_order);

  output_surface_->SetNeedsMeasureNextDrawLatency();
  BeginDrawingFrame();

  // The filter maps store pointers into the passes themselves, so they are meaningful only while
  // this frame's passes exist.
  for (const auto& pass : *render_passes_in_draw_order) {
    if (!pass->filters.IsEmpty()) {
      render_pass_filters_[pass->id] = &pass->filters;
      if (pass->filters.HasFilterThatMovesPixels())
        has_pixel_moving_foreground_filters_ = true;
    }
    if (!pass->backdrop_filters.IsEmpty()) {
      render_pass_backdrop_filters_[pass->id] = &pass->backdrop_filters;
      render_pass_backdrop_filter_bounds_[pass->id] = pass->backdrop_filter_bounds;
      if (pass->backdrop_filters.HasFilterThatMovesPixels()) {
        // Mapped to root target space so that the rectangle can be compared directly with the root
        // damage. Only backdrop filters that move pixels need this, since their output depends on
        // neighbouring pixels.
        backdrop_filter_output_rects_[pass->id] = lamc::MathUtil::MapEnclosingClippedRect(
            pass->transform_to_root_target, pass->output_rect);
      }
    }
  }

  bool frame_has_alpha = root_render_pass->has_transparent_background;
  gfx::ColorSpace frame_color_space = RootRenderPassColorSpace();
  gfx::BufferFormat frame_buffer_format =
      current_frame()->display_color_spaces.GetOutputBufferFormat(
          root_render_pass->content_color_usage, frame_has_alpha);
  gfx::Size surface_resource_size = CalculateSizeForOutputSurface(device_viewport_size);

  if (overlay_processor_) {
    overlay_processor_->SetDisplayTransformHint(output_surface_->GetDisplayTransform());
    overlay_processor_->SetViewportSize(device_viewport_size);

    // Stays null when the output surface is not shown as an overlay plane. Otherwise it points
    // into the current frame, so changes made during overlay processing are seen by the code
    // below.
    OverlayProcessorInterface::OutputSurfaceOverlayPlane* primary_plane = nullptr;
    if (output_surface_->IsDisplayedAsOverlayPlane()) {
      current_frame()->output_surface_plane =
          OverlayProcessorInterface::ProcessOutputSurfaceAsOverlay(
              device_viewport_size, surface_resource_size, frame_buffer_format, frame_color_space,
              frame_has_alpha, 1.0f, GetPrimaryPlaneOverlayTestingMailbox());
      primary_plane = &current_frame()->output_surface_plane.value();
    }

    base::ElapsedTimer overlay_processing_timer;
    // Receives pointers to the overlay list, the root damage and the root content bounds and may
    // change them. Code after this call must read current_frame()->root_damage_rect, not the local
    // root_damage, and must not use the moved-from surface damage list.
    overlay_processor_->ProcessForOverlays(
        resource_provider_, render_passes_in_draw_order, output_surface_->color_matrix(),
        render_pass_filters_, render_pass_backdrop_filters_, std::move(surface_damage_rect_list),
        primary_plane, &current_frame()->overlay_list, &current_frame()->root_damage_rect,
        &current_frame()->root_content_bounds);
    UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES("Compositing.DirectRenderer.OverlayProcessingUs",
                                            overlay_processing_timer.Elapsed(),
                                            base::Microseconds(5), base::Milliseconds(10), 50);

    if (current_frame()->output_surface_plane) {
      // Blending on the output plane can add alpha to the frame but never remove it. Writing the
      // result back keeps the root pass in agreement with the alpha type chosen for the reshape.
      frame_has_alpha |= current_frame()->output_surface_plane->enable_blending;
      root_render_pass->has_transparent_background = frame_has_alpha;
    }
    overlay_processor_->AdjustOutputSurfacePlane(&current_frame()->output_surface_plane);
  }

  skipped_render_pass_ids_.clear();
  OutputSurface::ReshapeParams reshape_params;
  reshape_params.size = surface_resource_size;
  reshape_params.device_scale_factor = device_scale_factor;
  reshape_params.color_space = frame_color_space;
  reshape_params.sdr_white_level = CurrentFrameSDRWhiteLevel();
  reshape_params.format = frame_buffer_format;
  reshape_params.alpha_type = frame_has_alpha ? kPremul_KvAlphaType : kOpaque_KvAlphaType;
  const gfx::OverlayTransform display_transform = output_surface_->GetDisplayTransform();
  bool frame_reshaped = false;
  // Four things lead to a reshape: an explicit redraw request, the first frame, a changed
  // parameter, or a changed display transform. The transform is compared separately because it is
  // not part of ReshapeParams.
  if (next_frame_needs_full_frame_redraw_ || !reshape_params_ ||
      !ReshapeParamsEqual(*reshape_params_, reshape_params) ||
      reshape_display_transform_ != display_transform) {
    next_frame_needs_full_frame_redraw_ = false;
    // Remembered for the next comparison, and also used by CalculateSizeForOutputSurface as the
    // present surface size.
    reshape_params_ = reshape_params;
    reshape_display_transform_ = display_transform;
    Reshape(reshape_params);
    frame_reshaped = true;
  }

  // Passes ahead of the root are drawn first, since later passes may sample their textures.
  for (const auto& pass : *render_passes_in_draw_order) {
    if (pass.get() == root_render_pass)
      break;
    DrawRenderPassAndExecuteCopyRequests(pass.get());
  }

  // Decided only after overlay processing, which may have changed the damage. A reshape rules out
  // skipping because the buffer's earlier content can no longer be relied on.
  const bool skip_drawing_root_render_pass =
      current_frame()->root_damage_rect.IsEmpty() && allow_empty_swap_ && !frame_reshaped;
  // With partial swap, a 10 x 10 damage stays 10 x 10 unless the surface was reshaped. Without it,
  // any frame that draws the root covers the whole viewport, while a skipped root keeps its empty
  // damage.
  if (use_partial_swap_) {
    if (frame_reshaped)
      current_frame()->root_damage_rect = device_viewport_rect;
  } else if (!skip_drawing_root_render_pass) {
    current_frame()->root_damage_rect = device_viewport_rect;
  }

  if (!skip_drawing_root_render_pass)
    DrawRenderPassAndExecuteCopyRequests(root_render_pass);

  if (overlay_processor_)
    overlay_processor_->OnCandidatesDrawn(&current_frame()->overlay_list);
  FinishDrawingFrame();
  if (overlay_processor_)
    overlay_processor_->ScheduleOverlays(resource_provider_);

  const size_t bypassed = render_pass_bypass_quads_.size();
  // Leaves out the root and the bypassed passes. With 4 passes of which 1 is bypassed, 2 remain,
  // and the histogram records true only if both were skipped.
  const size_t non_root = render_passes_in_draw_order->size() - bypassed - 1;
  if (non_root != 0) {
    UMA_HISTOGRAM_BOOLEAN("Compositing.DirectRenderer.SkipAllNonRootRenderPassesPerFrame",
                          skipped_render_pass_ids_.size() == non_root);
  }

  // These pointers are cleared before the passes are destroyed below, so the current frame does
  // not keep references to freed passes.
  current_frame()->render_passes_in_draw_order = nullptr;
  current_frame()->root_render_pass = nullptr;
  current_frame()->current_render_pass = nullptr;
  // Empties the caller's list from the back, which destroys the root pass first.
  while (!render_passes_in_draw_order->empty())
    render_passes_in_draw_order->pop_back();
  render_pass_bypass_quads_.clear();
  render_pass_filters_.clear();
  render_pass_backdrop_filters_.clear();
  render_pass_backdrop_filter_bounds_.clear();
  backdrop_filter_output_rects_.clear();
  has_pixel_moving_foreground_filters_ = false;
  current_frame_valid_ = false;
}

void DirectRenderer::DecideRenderPassAllocationsForFrame(
    const AggregatedRenderPassList& render_passes_in_draw_order) {
  const AggregatedRenderPass* root_render_pass = render_passes_in_draw_order.back().get();
  base::flat_map<AggregatedRenderPassId, RenderPassRequirements> render_passes_in_frame;
  for (const auto& pass : render_passes_in_draw_order) {
    // The root is never bypassed, and neither is a pass with copy requests, because a copy needs
    // drawn pixels to read from.
    if (pass.get() != root_render_pass && pass->copy_requests.empty()) {
      if (const DrawQuad* quad = CanPassBeDrawnDirectly(pass.get())) {
        render_pass_bypass_quads_[pass->id] = quad;
        continue;
      }
    }
    RenderPassRequirements requirements;
    // The root uses its exact output size; other passes may get a rounded-up size from
    // CalculateTextureSizeForRenderPass.
    requirements.size = pass.get() == root_render_pass
                            ? pass->output_rect.size()
                            : CalculateTextureSizeForRenderPass(pass.get());
    requirements.generate_mipmap = pass->generate_mipmap;
    requirements.color_space = RenderPassColorSpace(pass.get());
    requirements.format = GetColorSpaceResourceFormat(requirements.color_space);
    render_passes_in_frame[pass->id] = requirements;
  }
  UMA_HISTOGRAM_COUNTS_1000("Compositing.Display.FlattenedRenderPassCount",
                            static_cast<int>(std::min<size_t>(render_passes_in_draw_order.size() -
                                                                  render_pass_bypass_quads_.size(),
                                                              std::numeric_limits<int>::max())));
  // Bypassed passes appear in the first argument but have no entry in the second, which is how
  // they go without a texture.
  UpdateRenderPassTextures(render_passes_in_draw_order, render_passes_in_frame);
}

void DirectRenderer::DrawRenderPassAndExecuteCopyRequests(AggregatedRenderPass* render_pass) {
  // A bypassed pass was given no texture and is represented by its quad wherever it is used.
  if (render_pass_bypass_quads_.contains(render_pass->id))
    return;

  // The factor is the number of times the pass is drawn: 1 is normal, more adds load, and 0 draws
  // nothing.
  for (int i = 0; i < settings_->slow_down_compositing_scale_factor; ++i)
    DrawRenderPass(render_pass);

  // The iterator advances in two ways: past a request that stays in the list, or through erase
  // when the request is handed over.
  for (auto it = render_pass->copy_requests.begin(); it != render_pass->copy_requests.end();) {
    CopyOutputRequest* request = it->get();
    gfx::Rect output_rect = render_pass->output_rect;
    if (request->has_area())
      output_rect.Intersect(request->area());

    copy_output::RenderPassGeometry geometry;
    // Result bounds start at the origin, not at the pass's position. An area of 100 x 50 scaled
    // from 2 to 1 gives 50 x 25.
    geometry.result_bounds = request->is_scaled() ? copy_output::ComputeResultRect(
                                                        gfx::Rect(output_rect.size()),
                                                        request->scale_from(), request->scale_to())
                                                  : gfx::Rect(output_rect.size());
    if (request->result_format() != CopyOutputRequest::ResultFormat::RGBA)
      geometry.result_bounds = media::MinimallyShrinkRectForI420(geometry.result_bounds);

    geometry.result_selection = geometry.result_bounds;
    if (request->has_result_selection())
      geometry.result_selection.Intersect(request->result_selection());
    // With nothing selected there is nothing to copy. The request stays with the pass and is
    // destroyed along with it at the end of the frame.
    if (geometry.result_selection.IsEmpty()) {
      ++it;
      continue;
    }

    geometry.sampling_bounds = MoveFromDrawToWindowSpace(output_rect);
    gfx::Rect selection_in_draw = geometry.result_selection;
    // The selection is relative to the result's origin, so it is shifted by the pass's origin
    // before conversion. For an unscaled copy, a selection at (5, 5) in a pass at (10, 20) starts
    // at (15, 25) in draw space.
    selection_in_draw.Offset(output_rect.OffsetFromOrigin());
    geometry.readback_offset = MoveFromDrawToWindowSpace(selection_in_draw).OffsetFromOrigin();

    // Ownership leaves the list before the copy starts, and erase returns the next position, so
    // the loop never touches the emptied entry.
    std::unique_ptr<CopyOutputRequest> owned = std::move(*it);
    it = render_pass->copy_requests.erase(it);
    CopyDrawnRenderPass(geometry, std::move(owned));
  }
}

bool DirectRenderer::CanSkipRenderPass(const AggregatedRenderPass* render_pass) const {
  // Skipping means reusing the texture drawn in an earlier frame. The root is excluded here;
  // DrawFrame decides separately whether to draw it.
  if (render_pass == current_frame()->root_render_pass)
    return false;
  // A pass marked for caching may be skipped even with the feature off; other passes need the
  // feature.
  if (!render_pass->cache_render_pass && !allow_undamaged_nonroot_render_pass_to_skip_)
    return false;
  if (render_pass->has_damage_from_contributing_content)
    return false;
  if (!render_pass->copy_requests.empty())
    return false;
  // Being undamaged is not enough: without an allocated texture there is no earlier result to
  // reuse.
  return IsRenderPassResourceAllocated(render_pass->id);
}

void DirectRenderer::DrawRenderPass(const AggregatedRenderPass* render_pass) {
  TRACE_EVENT0("zell", "DirectRenderer::DrawRenderPass");
  const bool is_root = render_pass == current_frame()->root_render_pass;
  if (!is_root) {
    const bool skip = CanSkipRenderPass(render_pass);
    UMA_HISTOGRAM_BOOLEAN("Compositing.DirectRenderer.SkipNonRootRenderPass", skip);
    if (skip) {
      // Stored by id, so a pass skipped several times because of the slow-down factor still counts
      // once in DrawFrame's comparison.
      skipped_render_pass_ids_.insert(render_pass->id);
      return;
    }
  }

  // Must come before any of the rectangle code below, which depends on the current pass and the
  // viewport set up here.
  UseRenderPass(render_pass);
  // Without a texture nothing has been bound for this pass, so drawing on would hit the wrong
  // target.
  if (!is_root && !IsRenderPassResourceAllocated(render_pass->id))
    return;

  const gfx::Rect surface_rect_in_draw_space = OutputSurfaceRectInDrawSpace();
  gfx::Rect render_pass_scissor_in_draw_space = surface_rect_in_draw_space;
  if (use_partial_swap_)
    render_pass_scissor_in_draw_space.Intersect(ComputeScissorRectForRenderPass(render_pass));

  // If the scissor covers the whole surface, no quad can fall outside it, so the per-quad skip
  // test below is not needed.
  const bool is_scissor_clipped =
      !render_pass_scissor_in_draw_space.Contains(surface_rect_in_draw_space);
  // A root pass on a surface with dcomp layers keeps the scissor even when it is not clipped,
  // because UseRenderPass limits such a surface to a draw rectangle.
  const bool render_pass_requires_scissor =
      is_scissor_clipped || (is_root && output_surface_->capabilities().dcomp_layers_capable);

  // The clear stays inside the scissor when one is required, since pixels outside it must survive
  // from earlier drawing. The root is left uncleared if the settings say so.
  SurfaceInitializationMode mode;
  if (is_root && !settings_->should_clear_root_render_pass)
    mode = kPreserve;
  else
    mode = render_pass_requires_scissor ? kScissoredClear : kFullSurfaceClear;
  PrepareSurfaceForPass(mode, MoveFromDrawToWindowSpace(render_pass_scissor_in_draw_space));
  if (is_root)
    last_root_render_pass_scissor_rect_ = render_pass_scissor_in_draw_space;

  base::circular_deque<std::unique_ptr<DrawPolygon>> poly_list;
  int next_polygon_id = 0;
  int last_sorting_context_id = 0;
  const QuadList& quad_list = render_pass->quad_list;
  // The list runs from front to back, so reverse iteration paints the rearmost quad first.
  for (auto it = quad_list.rbegin(); it != quad_list.rend(); ++it) {
    const DrawQuad& quad = **it;
    if (is_scissor_clipped && ShouldSkipQuad(quad, render_pass_scissor_in_draw_space))
      continue;

    // Polygons of one 3D sorting context must be drawn before a quad from another, or the paint
    // order between contexts would break.
    if (last_sorting_context_id != quad.shared_quad_state->sorting_context_id) {
      last_sorting_context_id = quad.shared_quad_state->sorting_context_id;
      FlushPolygons(&poly_list, render_pass_scissor_in_draw_space, render_pass_requires_scissor);
    }

    // Quads in a nonzero context are only collected here, as their order depends on depth. Context
    // 0 means no 3D sorting, and those quads are drawn at once.
    if (quad.shared_quad_state->sorting_context_id != 0) {
      // A polygon whose plane has no normal (degenerate transform) is dropped.
      auto polygon = std::make_unique<DrawPolygon>(
          &quad, gfx::RectF(quad.visible_rect),
          quad.shared_quad_state->quad_to_target_transform, next_polygon_id++);
      if (polygon->normal().LengthSquared() > 0.0)
        poly_list.push_back(std::move(polygon));
      continue;
    }

    SetScissorStateForQuad(quad, render_pass_scissor_in_draw_space, render_pass_requires_scissor);
    if (OverlayCandidate::RequiresOverlay(&quad)) {
      // Content that may only be shown as an overlay is never drawn.
      SolidColorDrawQuad black;
      black.SetAll(quad.shared_quad_state, quad.rect, quad.rect, /*needs_blending=*/false,
                   KvColors::kBlack, /*anti_aliasing_off=*/true);
      DoDrawQuad(&black, nullptr);
    } else {
      DoDrawQuad(&quad, nullptr);
    }
  }
  // The last group has no following quad to trigger its flush, so it is drawn here.
  FlushPolygons(&poly_list, render_pass_scissor_in_draw_space, render_pass_requires_scissor);
  FinishDrawingQuadList();

  // Mipmaps are derived from the finished image, so they wait until all quads are drawn.
  if (render_pass->generate_mipmap)
    GenerateMipmap();
}

void DirectRenderer::FlushPolygons(base::circular_deque<std::unique_ptr<DrawPolygon>>* poly_list,
                                   const gfx::Rect& render_pass_scissor,
                                   bool use_render_pass_scissor) {
  if (poly_list->empty())
    return;
  // The tree splits polygons that cross each other, so the pieces can be visited in a consistent
  // back-to-front order. Traversal calls the handler, which leads back to DoDrawPolygon.
  BspTree bsp_tree(poly_list);
  BspWalkActionDrawPolygon action_handler(this, render_pass_scissor, use_render_pass_scissor);
  bsp_tree.TraverseWithActionHandler(&action_handler);
  poly_list->clear();
}

void DirectRenderer::DoDrawPolygon(const DrawPolygon& poly,
                                   const gfx::Rect& render_pass_scissor,
                                   bool use_render_pass_scissor) {
  SetScissorStateForQuad(*poly.original_ref(), render_pass_scissor, use_render_pass_scissor);
  // An uncut polygon still has the shape of its quad and is drawn whole. A cut one is divided into
  // four-sided pieces, each drawn with the same source quad but limited to its own region.
  if (!poly.is_split()) {
    DoDrawQuad(poly.original_ref(), nullptr);
    return;
  }
  std::vector<gfx::QuadF> quads;
  poly.ToQuads2D(&quads);
  for (const gfx::QuadF& piece : quads)
    DoDrawQuad(poly.original_ref(), &piece);
}

BspWalkActionDrawPolygon::BspWalkActionDrawPolygon(DirectRenderer* renderer,
                                                   const gfx::Rect& render_pass_scissor,
                                                   bool using_scissor_as_optimization)
    : renderer_(renderer),
      render_pass_scissor_(render_pass_scissor),
      using_scissor_as_optimization_(using_scissor_as_optimization) {}

void BspWalkActionDrawPolygon::operator()(DrawPolygon* item) {
  gfx::Transform inverse_transform;
  // A transform without an inverse gives no way back to layer space, so the polygon is left out.
  if (!item->original_ref()->shared_quad_state->quad_to_target_transform.GetInverse(
          &inverse_transform)) {
    return;
  }
  // Sorting took place in target space, but the quad's own transform is applied again when it is
  // drawn. Returning to layer space first keeps it from being applied twice.
  item->TransformToLayerSpace(inverse_transform);
  renderer_->DoDrawPolygon(*item, render_pass_scissor_, using_scissor_as_optimization_);
}

bool DirectRenderer::ShouldSkipQuad(const DrawQuad& quad,
                                    const gfx::Rect& render_pass_scissor) const {
  if (render_pass_scissor.IsEmpty())
    return true;
  // The mapped rectangle is rounded outward, so a quad that touches the scissor by a fraction of a
  // pixel is still drawn.
  gfx::Rect target_rect = lamc::MathUtil::MapEnclosingClippedRect(
      quad.shared_quad_state->quad_to_target_transform, quad.visible_rect);
  if (quad.shared_quad_state->clip_rect)
    target_rect.Intersect(*quad.shared_quad_state->clip_rect);
  target_rect.Intersect(render_pass_scissor);
  return target_rect.IsEmpty();
}

void DirectRenderer::SetScissorStateForQuad(const DrawQuad& quad,
                                            const gfx::Rect& render_pass_scissor,
                                            bool use_render_pass_scissor) {
  const std::optional<gfx::Rect>& clip_rect = quad.shared_quad_state->clip_rect;
  // When both limits apply, the overlap is used. It can be empty, in which case the quad draws
  // nothing.
  if (use_render_pass_scissor) {
    gfx::Rect quad_scissor_rect = render_pass_scissor;
    if (clip_rect)
      quad_scissor_rect.Intersect(*clip_rect);
    SetScissorTestRectInDrawSpace(quad_scissor_rect);
    return;
  }
  if (clip_rect) {
    SetScissorTestRectInDrawSpace(*clip_rect);
    return;
  }
  // The scissor state persists between quads, so a quad with no limit has to switch off what the
  // previous one set.
  EnsureScissorTestDisabled();
}

void DirectRenderer::SetScissorTestRectInDrawSpace(const gfx::Rect& draw_space_rect) {
  SetScissorTestRect(MoveFromDrawToWindowSpace(draw_space_rect));
}

void DirectRenderer::UseRenderPass(const AggregatedRenderPass* render_pass) {
  // Assigned first because the color space and surface rectangle helpers look up the current pass.
  current_frame()->current_render_pass = render_pass;
  const bool is_root = render_pass == current_frame()->root_render_pass;
  // Here the output surface supplies the root's buffer, so no texture is allocated. Otherwise the
  // root takes the texture path below, like other passes.
  if (is_root && !output_surface_->capabilities().renderer_allocates_root_backing) {
    BindFramebufferToOutputSurface();
    if (output_surface_->capabilities().dcomp_layers_capable)
      output_surface_->SetDrawRectangle(current_frame()->root_damage_rect);
    InitializeViewport(current_frame(), render_pass->output_rect,
                       gfx::Rect(current_frame()->device_viewport_size),
                       current_frame()->device_viewport_size);
    return;
  }

  RenderPassRequirements requirements;
  requirements.size =
      is_root ? render_pass->output_rect.size() : CalculateTextureSizeForRenderPass(render_pass);
  requirements.color_space = is_root ? RootRenderPassColorSpace() : CurrentRenderPassColorSpace();
  requirements.generate_mipmap = render_pass->generate_mipmap;
  requirements.format = GetColorSpaceResourceFormat(requirements.color_space);
  AllocateRenderPassResourceIfNeeded(render_pass->id, requirements);
  // Allocation can fail. Leaving before the bind lets DrawRenderPass make the same check and give
  // up on the pass.
  if (!IsRenderPassResourceAllocated(render_pass->id))
    return;
  BindFramebufferToTexture(render_pass->id);
  // The backing may be larger than the output rectangle because of size rounding, so both are
  // passed: one as the viewport, the other for flipping.
  InitializeViewport(current_frame(), render_pass->output_rect,
                     gfx::Rect(render_pass->output_rect.size()),
                     GetRenderPassBackingPixelSize(render_pass->id));
}

void DirectRenderer::InitializeViewport(DrawingFrame* frame,
                                        const gfx::Rect& draw_rect,
                                        const gfx::Rect& viewport_rect,
                                        const gfx::Size& surface_size) {
  // A flipped framebuffer has its origin at the bottom, so the projection swaps top and bottom and
  // the window rectangle is measured from the lower edge. With a surface height of 1024 and a
  // viewport ending at 600, y becomes 424.
  const bool flipped = FlippedFramebuffer();
  gfx::AxisTransform2d projection =
      flipped ? gfx::OrthoProjectionTransform(draw_rect.x(), draw_rect.right(), draw_rect.bottom(),
                                              draw_rect.y())
              : gfx::OrthoProjectionTransform(draw_rect.x(), draw_rect.right(), draw_rect.y(),
                                              draw_rect.bottom());
  gfx::Rect window_rect = viewport_rect;
  if (flipped)
    window_rect.set_y(base::ClampSub(surface_size.height(), viewport_rect.bottom()));
  gfx::AxisTransform2d window = gfx::WindowTransform(window_rect.x(), window_rect.y(),
                                                     window_rect.width(), window_rect.height());
  gfx::AxisTransform2d target_to_device = projection;
  // The projection is applied first and the window mapping second; the other order would scale by
  // the window before normalizing.
  target_to_device.PostConcat(window);
  frame->target_to_device_transform = target_to_device;

  // Cached for MoveFromDrawToWindowSpace and DeviceViewportRectInDrawSpace, whose results are
  // valid only until the next pass replaces these values.
  current_draw_rect_ = draw_rect;
  current_viewport_rect_ = viewport_rect;
  current_surface_size_ = surface_size;
  current_window_space_viewport_ = window_rect;
}

gfx::Rect DirectRenderer::MoveFromDrawToWindowSpace(const gfx::Rect& draw_rect) const {
  gfx::Rect window_rect = draw_rect;
  // For a draw rectangle at (10, 20) and a viewport at the origin, a 20 x 10 rectangle at (15, 30)
  // moves to (5, 10). If the framebuffer is flipped and 128 high, its bottom edge of 20 turns y
  // into 108.
  window_rect.Offset(-current_draw_rect_.OffsetFromOrigin());
  window_rect.Offset(current_viewport_rect_.OffsetFromOrigin());
  if (FlippedFramebuffer())
    window_rect.set_y(base::ClampSub(current_surface_size_.height(), window_rect.bottom()));
  return window_rect;
}

gfx::Rect DirectRenderer::DeviceViewportRectInDrawSpace() const {
  gfx::Rect device_viewport_rect(current_frame()->device_viewport_size);
  // Applies the two offsets of MoveFromDrawToWindowSpace in reverse, without the flip.
  device_viewport_rect.Offset(-current_viewport_rect_.OffsetFromOrigin());
  device_viewport_rect.Offset(current_draw_rect_.OffsetFromOrigin());
  return device_viewport_rect;
}

gfx::Rect DirectRenderer::OutputSurfaceRectInDrawSpace() const {
  // The root may have to cover the entire device viewport, while other passes are bounded by their
  // own output rectangle.
  if (current_frame()->current_render_pass == current_frame()->root_render_pass)
    return DeviceViewportRectInDrawSpace();
  return current_frame()->current_render_pass->output_rect;
}

gfx::Rect DirectRenderer::ComputeScissorRectForRenderPass(
    const AggregatedRenderPass* render_pass) const {
  const AggregatedRenderPass* root_render_pass = current_frame()->root_render_pass;
  const gfx::Rect root_damage_rect = current_frame()->root_damage_rect;
  const gfx::Rect frame_buffer_damage = GetCurrentFramebufferDamage();

  if (render_pass == root_render_pass) {
    const std::optional<int> display_area = Area(current_frame()->device_viewport_size);
    const std::optional<int> root_damage_area = Area(root_damage_rect.size());
    // If either area overflows, percentages are meaningless, so the damage is returned unexpanded
    // and no histogram is recorded.
    if (!display_area || !root_damage_area)
      return root_damage_rect;

    const std::optional<int> frame_buffer_damage_area = Area(frame_buffer_damage.size());
    UMA_HISTOGRAM_EXACT_LINEAR("Compositing.DirectRenderer.PartialSwap.FrameBufferDamage",
                               frame_buffer_damage_area
                                   ? Percentage(*frame_buffer_damage_area, *display_area)
                                   : std::numeric_limits<int>::max(),
                               101);
    UMA_HISTOGRAM_EXACT_LINEAR("Compositing.DirectRenderer.PartialSwap.RootDamage",
                               Percentage(*root_damage_area, *display_area), 101);

    gfx::Rect damage = root_damage_rect;
    // The buffer about to be drawn may hold an older frame, so the parts that are stale in it must
    // be repainted along with this frame's changes.
    damage.Union(frame_buffer_damage);

    // A filter such as a blur spreads a changed pixel over its surroundings, so redrawing only the
    // damaged part would leave a visible seam. Once damage touches such a filter's output, the
    // whole output is included.
    if ((!backdrop_filter_output_rects_.empty() || has_pixel_moving_foreground_filters_) &&
        !damage.IsEmpty()) {
      for (const DrawQuad* quad : root_render_pass->quad_list) {
        if (quad->material != DrawQuad::Material::kAggregatedRenderPass)
          continue;
        const auto* pass_quad = AggregatedRenderPassDrawQuad::MaterialCast(quad);
        auto output_it = backdrop_filter_output_rects_.find(pass_quad->render_pass_id);
        if (output_it != backdrop_filter_output_rects_.end() &&
            output_it->second.Intersects(damage)) {
          // Damage grows inside the loop, so quads later in the list are tested against the
          // enlarged rectangle.
          damage.Union(output_it->second);
        }
        auto filter_it = render_pass_filters_.find(pass_quad->render_pass_id);
        if (filter_it != render_pass_filters_.end() &&
            filter_it->second->HasFilterThatMovesPixels()) {
          gfx::Rect expanded =
              GetExpandedRectWithPixelMovingForegroundFilter(*pass_quad, *filter_it->second);
          if (expanded.Intersects(damage))
            damage.Union(expanded);
        }
      }
    }

    const std::optional<int> total_area = Area(damage.size());
    if (!total_area)
      return root_damage_rect;
    UMA_HISTOGRAM_EXACT_LINEAR("Compositing.DirectRenderer.PartialSwap.TotalDamage",
                               Percentage(*total_area, *display_area), 101);
    UMA_HISTOGRAM_EXACT_LINEAR(
        "Compositing.DirectRenderer.PartialSwap.ExtraDamage",
        Percentage(static_cast<int64_t>(*total_area) - *root_damage_area, *display_area), 101);
    return damage;
  }

  // Overlays or ink may have enlarged the root damage beyond what the passes were told about.
  // Their own damage is then incomplete, so the pass is redrawn in full.
  if (!root_render_pass->damage_rect.Contains(root_damage_rect))
    return render_pass->output_rect;

  gfx::Rect damage = render_pass->damage_rect;
  // Stale buffer areas are known in root space and are mapped back into the pass. A transform that
  // cannot be inverted leaves only the pass's own damage.
  if (!frame_buffer_damage.IsEmpty() && render_pass->transform_to_root_target.IsInvertible()) {
    gfx::Transform inverse = render_pass->transform_to_root_target.GetCheckedInverse();
    damage.Union(lamc::MathUtil::MapEnclosingClippedRect(inverse, frame_buffer_damage));
  }
  return damage;
}

const lamc::FilterOperations* DirectRenderer::FiltersForPass(
    AggregatedRenderPassId render_pass_id) const {
  // Null means the pass has no filters. A returned pointer refers to the pass itself and must not
  // be kept beyond the frame.
  auto it = render_pass_filters_.find(render_pass_id);
  return it == render_pass_filters_.end() ? nullptr : it->second;
}

const lamc::FilterOperations* DirectRenderer::BackdropFiltersForPass(
    AggregatedRenderPassId render_pass_id) const {
  auto it = render_pass_backdrop_filters_.find(render_pass_id);
  return it == render_pass_backdrop_filters_.end() ? nullptr : it->second;
}

const std::optional<gfx::RRectF> DirectRenderer::BackdropFilterBoundsForPass(
    AggregatedRenderPassId render_pass_id) const {
  auto it = render_pass_backdrop_filter_bounds_.find(render_pass_id);
  // An empty result covers both a pass without backdrop filters and one whose filters have no
  // bounds.
  return it == render_pass_backdrop_filter_bounds_.end() ? std::optional<gfx::RRectF>()
                                                         : it->second;
}

float DirectRenderer::CurrentFrameSDRWhiteLevel() const {
  return current_frame()->display_color_spaces.GetSDRMaxLuminanceNits();
}

gfx::ColorSpace DirectRenderer::RenderPassColorSpace(
    const AggregatedRenderPass* render_pass) const {
  const gfx::DisplayColorSpaces& spaces = current_frame()->display_color_spaces;
  // The root goes straight to the display and uses its output color space; other passes use the
  // compositing space, to be converted when they are drawn into their target.
  if (render_pass == current_frame()->root_render_pass) {
    return spaces.GetOutputColorSpace(render_pass->content_color_usage,
                                      render_pass->has_transparent_background);
  }
  return spaces.GetCompositingColorSpace(render_pass->has_transparent_background,
                                         render_pass->content_color_usage);
}

gfx::ColorSpace DirectRenderer::RootRenderPassColorSpace() const {
  return RenderPassColorSpace(current_frame()->root_render_pass);
}

gfx::ColorSpace DirectRenderer::CurrentRenderPassColorSpace() const {
  return RenderPassColorSpace(current_frame()->current_render_pass);
}

// static
ResourceFormat DirectRenderer::GetColorSpaceResourceFormat(const gfx::ColorSpace& color_space) {
  // HDR values can exceed 1.0, which 8-bit channels cannot hold, so they get half-float channels
  // at twice the memory per pixel.
  return color_space.IsHDR() ? RGBA_F16 : BGRA_8888;
}

gfx::Size DirectRenderer::CalculateTextureSizeForRenderPass(
    const AggregatedRenderPass* render_pass) const {
  int width = render_pass->output_rect.width();
  int height = render_pass->output_rect.height();
  if (!settings_->dont_round_texture_sizes_for_pixel_tests) {
    constexpr int kMultiple = 64;
    // Rounding lets small size changes map to the same texture size: 100 x 130 becomes 128 x 192,
    // and so does 120 x 140.
    width = RoundUpToMultiple(width, kMultiple);
    height = RoundUpToMultiple(height, kMultiple);
  }
  return gfx::Size(std::max(width, 0), std::max(height, 0));
}

gfx::Size DirectRenderer::CalculateSizeForOutputSurface(const gfx::Size& requested_viewport_size) {
  const gfx::Size current_surface_size = reshape_params_ ? reshape_params_->size : gfx::Size();
  const OutputSurface::Capabilities& capabilities = output_surface_->capabilities();
  // The exact size is used if the surface already has it, if the surface cannot be larger than the
  // viewport, or if pixel tests need exact dimensions. An unshaped surface counts as empty.
  if (current_surface_size == requested_viewport_size || !capabilities.supports_oversized_surface ||
      settings_->dont_round_texture_sizes_for_pixel_tests) {
    device_viewport_size_ = requested_viewport_size;
    return requested_viewport_size;
  }

  const base::TimeTicks now = base::TimeTicks::Now();
  // Once the viewport has held the same size for about a second, resizing is taken to be over and
  // the spare area is dropped.
  if (requested_viewport_size == device_viewport_size_ &&
      (now - last_viewport_resize_time_) > base::Microseconds(999999)) {
    return requested_viewport_size;
  }

  constexpr int kMultiple = 256;
  auto enlarge = [](int requested) {
    // At least 255 pixels more, rounded up to a multiple of 256.
    if (requested > std::numeric_limits<int>::max() - 2 * kMultiple)
      return std::numeric_limits<int>::max();
    return RoundUpToMultiple(requested + kMultiple - 1, kMultiple);
  };
  int width = current_surface_size.width();
  int height = current_surface_size.height();
  // Each dimension grows only if it is too small. From 1000 x 800, a request for 1100 x 700 gives
  // 1100 + 255 = 1355, rounded up to 1536, and keeps the height of 800, so further resizing needs
  // fewer reallocations.
  if (width < requested_viewport_size.width())
    width = enlarge(requested_viewport_size.width());
  if (height < requested_viewport_size.height())
    height = enlarge(requested_viewport_size.height());

  // The timer restarts only when the request differs from the previous one. This must come before
  // device_viewport_size_ is overwritten below, or a change would go unnoticed.
  if (requested_viewport_size != device_viewport_size_)
    last_viewport_resize_time_ = now;

  const int max_dimension = capabilities.max_surface_dimension;
  if (width > max_dimension) {
    // Losing only spare area to the limit is harmless; an error is logged when even the requested
    // width does not fit.
    if (max_dimension < requested_viewport_size.width())
      LOG(ERROR) << "Reduced surface width from " << width << " to " << max_dimension;
    width = max_dimension;
  }
  if (height > max_dimension) {
    if (max_dimension < requested_viewport_size.height())
      LOG(ERROR) << "Reduced surface height from " << height << " to " << max_dimension;
    height = max_dimension;
  }

  device_viewport_size_ = requested_viewport_size;
  return gfx::Size(std::max(width, 0), std::max(height, 0));
}

bool DirectRenderer::ShouldApplyRoundedCorner(const DrawQuad* quad) const {
  const gfx::RRectF& bounds = quad->shared_quad_state->mask_filter_info.rounded_corner_bounds();
  // Bounds that are empty or have square corners clip nothing that needs rounding.
  if (bounds.IsEmpty() || bounds.GetType() == gfx::RRectF::Type::kRect)
    return false;

  // The quad is brought into target space, where the corner bounds are compared with it.
  const gfx::RectF target_quad = lamc::MathUtil::MapClippedRect(
      quad->shared_quad_state->quad_to_target_transform, gfx::RectF(quad->visible_rect));
  const gfx::RectF& rect = bounds.rect();
  const gfx::RRectF::Corner corners[] = {
      gfx::RRectF::Corner::kUpperLeft, gfx::RRectF::Corner::kUpperRight,
      gfx::RRectF::Corner::kLowerRight, gfx::RRectF::Corner::kLowerLeft};
  // Only the boxes spanned by the corner radii matter. With 100 x 100 bounds and a radius of 10, a
  // quad from (20, 20) to (80, 80) meets none of them and needs no rounding, while one reaching
  // (95, 5) does. A corner with zero radius has an empty box and never matches.
  for (gfx::RRectF::Corner corner : corners) {
    const gfx::Vector2dF radii = bounds.GetCornerRadii(corner);
    float x = rect.x();
    float y = rect.y();
    if (corner == gfx::RRectF::Corner::kUpperRight || corner == gfx::RRectF::Corner::kLowerRight)
      x = rect.right() - radii.x();
    if (corner == gfx::RRectF::Corner::kLowerRight || corner == gfx::RRectF::Corner::kLowerLeft)
      y = rect.bottom() - radii.y();
    if (gfx::RectF(x, y, radii.x(), radii.y()).Intersects(target_quad))
      return true;
  }
  return false;
}

bool DirectRenderer::ShouldApplyGradientMask(const DrawQuad* quad) const {
  const gfx::MaskFilterInfo& info = quad->shared_quad_state->mask_filter_info;
  // A gradient alone is not enough: the mask applies only when the bounds are nonempty, though
  // their corners may be square.
  return !info.rounded_corner_bounds().IsEmpty() && info.HasGradientMask();
}

}  // namespace zell
