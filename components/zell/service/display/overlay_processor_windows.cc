/*
 * Runs the DirectComposition layer processor on each frame's root pass and switches the output
 * surface's layer mode to match. Layers go on with the first frame that yields an overlay and off
 * only after a run of frames without one, so a short gap does not toggle the mode. Each switch
 * damages the whole root, since the frame's own damage covers only what changed in its content.
 */
#include "components/zell/service/display/overlay_processor_windows.h"

#include <utility>

#include "base/check.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/output_surface.h"

namespace zell {

OverlayProcessorWin::OverlayProcessorWin(
    OutputSurface* output_surface,
    std::unique_ptr<DCLayerOverlayProcessor> dc_layer_overlay_processor)
    : output_surface_(output_surface),
      dc_layer_overlay_processor_(std::move(dc_layer_overlay_processor)) {}

OverlayProcessorWin::~OverlayProcessorWin() = default;

bool OverlayProcessorWin::IsOverlaySupported() const {
  return true;
}

gfx::Rect OverlayProcessorWin::GetPreviousFrameOverlaysBoundingRect() const {
  return gfx::Rect();
}

gfx::Rect OverlayProcessorWin::GetAndResetOverlayDamage() {
  // Always empty: this processor reports changes in damage through damage_rect in
  // ProcessForOverlays().
  return gfx::Rect();
}

bool OverlayProcessorWin::NeedsSurfaceDamageRectList() const {
  return true;
}

void OverlayProcessorWin::SetIsVideoCaptureEnabled(bool enabled) {
  // Only stored; it takes effect at the next ProcessForOverlays(), so set it before that call.
  is_video_capture_enabled_ = enabled;
}

void OverlayProcessorWin::SetIsPageFullscreen(bool enabled) {
  is_page_fullscreen_mode_ = enabled;
}

void OverlayProcessorWin::ProcessForOverlays(
    DisplayResourceProvider* resource_provider,
    AggregatedRenderPassList* render_passes,
    const KvM44& output_color_matrix,
    const FilterOperationsMap& render_pass_filters,
    const FilterOperationsMap& render_pass_backdrop_filters,
    std::vector<gfx::Rect> surface_damage_rect_list,
    OutputSurfaceOverlayPlane* output_surface_plane,
    DCLayerOverlayList* overlays,
    gfx::Rect* damage_rect,
    std::vector<gfx::Rect>* content_bounds) {
  TRACE_EVENT0("zell", "OverlayProcessorWin::ProcessForOverlays");
  // A frame without passes leaves the damage alone and does not count towards switching layers
  // off.
  if (render_passes->empty())
    return;

  // The colour-conversion pass the aggregator adds draws the real root.
  auto root = render_passes->end() - 1;
  // The size check keeps the iterator in range: with a single pass, stepping back would go before
  // the start of the list.
  if ((*root)->performs_color_conversion && render_passes->size() >= 2)
    --root;
  AggregatedRenderPass* root_render_pass = root->get();

  // Must run before the mode switch below, which reads the overlays it produced and may overwrite
  // the damage it was given.
  dc_layer_overlay_processor_->Process(
      resource_provider, gfx::RectF(root_render_pass->output_rect), render_pass_filters,
      render_pass_backdrop_filters, root_render_pass, damage_rect,
      std::move(surface_damage_rect_list), overlays, is_video_capture_enabled_,
      is_page_fullscreen_mode_);

  if (!overlays->empty()) {
    frames_since_last_dc_layers_ = 0;
    if (!using_dc_layers_) {
      using_dc_layers_ = true;
      output_surface_->SetEnableDCLayers(true);
      *damage_rect = root_render_pass->output_rect;
    }
    return;
  }
  // Capped: the count only matters up to the switch-off threshold.
  if (frames_since_last_dc_layers_ < kFramesWithoutLayersBeforeOff)
    ++frames_since_last_dc_layers_;
  // using_dc_layers_ stays true while the count climbs and turns false here, so the surface is
  // told once and not on every later idle frame.
  if (frames_since_last_dc_layers_ >= kFramesWithoutLayersBeforeOff && using_dc_layers_) {
    using_dc_layers_ = false;
    output_surface_->SetEnableDCLayers(false);
    *damage_rect = root_render_pass->output_rect;
  }
}

}  // namespace zell
