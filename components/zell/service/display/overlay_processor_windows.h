/*
 * Puts the overlay interface on top of a layer processor it owns and an output surface it merely
 * points to. A frame enters through ProcessForOverlays with its render passes and damage, and the
 * non-const pointer parameters there let it change the caller's data in place. The layer-mode flag
 * and the frame counter are members because the decision to switch off spans many frames, not one.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_PROCESSOR_WINDOWS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_PROCESSOR_WINDOWS_H_

#include <memory>
#include <optional>
#include <vector>

#include "components/zell/service/display/dc_layer_overlay_processor.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/service_export.h"

namespace zell {

class OutputSurface;

// The overlay processor of a display that presents through DirectComposition:
// runs the layer processor on the root pass each frame and switches the
// output surface's layer mode on when layers appear and off after
// kFramesWithoutLayersBeforeOff frames without any.
class ZELL_SERVICE_EXPORT OverlayProcessorWin : public OverlayProcessorInterface {
 public:
  // Keeps a short gap between layers from toggling the mode: at 60 frames a second the count of 60
  // is about one second.
  static constexpr int kFramesWithoutLayersBeforeOff = 60;

  OverlayProcessorWin(OutputSurface* output_surface,
                      std::unique_ptr<DCLayerOverlayProcessor> dc_layer_overlay_processor);
  OverlayProcessorWin(const OverlayProcessorWin&) = delete;
  OverlayProcessorWin& operator=(const OverlayProcessorWin&) = delete;
  ~OverlayProcessorWin() override;

  bool IsOverlaySupported() const override;
  gfx::Rect GetPreviousFrameOverlaysBoundingRect() const override;
  gfx::Rect GetAndResetOverlayDamage() override;
  bool NeedsSurfaceDamageRectList() const override;
  void ProcessForOverlays(DisplayResourceProvider* resource_provider,
                          AggregatedRenderPassList* render_passes,
                          const KvM44& output_color_matrix,
                          const FilterOperationsMap& render_pass_filters,
                          const FilterOperationsMap& render_pass_backdrop_filters,
                          std::vector<gfx::Rect> surface_damage_rect_list,
                          OutputSurfaceOverlayPlane* output_surface_plane,
                          DCLayerOverlayList* overlays,
                          gfx::Rect* damage_rect,
                          std::vector<gfx::Rect>* content_bounds) override;
  // The empty body leaves the caller's plane, or its absence, exactly as it was passed in.
  void AdjustOutputSurfacePlane(
      std::optional<OutputSurfaceOverlayPlane>* output_surface_plane) override {}
  void SetIsVideoCaptureEnabled(bool enabled) override;
  void SetIsPageFullscreen(bool enabled) override;

  bool using_dc_layers_for_testing() const { return using_dc_layers_; }

 private:
  // Not owned: the output surface has to outlive its use here, and the const pointer ties the
  // processor to one surface for life.
  OutputSurface* const output_surface_;
  bool using_dc_layers_ = false;
  int frames_since_last_dc_layers_ = 0;
  std::unique_ptr<DCLayerOverlayProcessor> dc_layer_overlay_processor_;
  bool is_video_capture_enabled_ = false;
  bool is_page_fullscreen_mode_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_PROCESSOR_WINDOWS_H_
