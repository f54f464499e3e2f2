/*
 * Defines the contract between a display's renderer and the code that moves quads into separate
 * planes, along with a stub that does nothing. A processor comes from the static factory, takes
 * hints through the setters, and is then given the frame's passes and damage, which it may change
 * in place while it fills the overlay list. What a processor must answer is pure virtual, while
 * the notifications and hints have empty defaults, so an implementation overrides only those it
 * needs. The output surface's own plane is described by a nested struct that travels through the
 * same calls.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_PROCESSOR_INTERFACE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_PROCESSOR_INTERFACE_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "components/zell/service/display/dc_layer_overlay.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/service_export.h"
#include "gfx/buffer_types.h"
#include "gfx/ca_layer_result.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/overlay_priority_hint.h"
#include "gfx/overlay_transform.h"
#include "gpu/mailbox.h"
#include "gpu/surface_handle.h"
#include "kelvar/core/kv_m44.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/quads/aggregated_render_pass.h"

namespace gpu {
class SharedImageInterface;
}

namespace zell {

// A forward declaration is enough, as this header uses the class only through pointers.
class DisplayCompositorMemoryAndTaskController;
class DisplayResourceProvider;

// What the display and its renderer know of overlay processing: each frame
// the renderer hands it the root passes, and it may move quads into
// separate planes and adjust the frame's damage.
class ZELL_SERVICE_EXPORT OverlayProcessorInterface {
 public:
  using FilterOperationsMap = base::flat_map<AggregatedRenderPassId, const lamc::FilterOperations*>;

  // The output surface's own plane when it is presented as an overlay.
  struct ZELL_SERVICE_EXPORT OutputSurfaceOverlayPlane {
    OutputSurfaceOverlayPlane();
    // Declaring the copy operations and the destructor suppresses the implicit moves, so std::move
    // on a plane makes a copy.
    OutputSurfaceOverlayPlane(const OutputSurfaceOverlayPlane&);
    OutputSurfaceOverlayPlane& operator=(const OutputSurfaceOverlayPlane&);
    ~OutputSurfaceOverlayPlane();

    gfx::OverlayTransform transform = gfx::OVERLAY_TRANSFORM_NONE;
    // In viewport pixels, starting at the origin when filled by ProcessOutputSurfaceAsOverlay().
    gfx::RectF display_rect;
    // A fraction of resource_size, not pixels: (0, 0, 1, 1) shows the whole buffer, and smaller
    // extents show its top left part.
    gfx::RectF uv_rect;
    gfx::Size resource_size;
    gfx::BufferFormat format = gfx::BufferFormat::BGRA_8888;
    gfx::ColorSpace color_space;
    bool enable_blending = false;
    float opacity = 1.0f;
    gpu::Mailbox mailbox;
    gfx::OverlayPriorityHint priority_hint = gfx::OverlayPriorityHint::kNone;
    gfx::RRectF rounded_corners;
    // std::nullopt means that no damage was given, which is not the same as an empty rect.
    std::optional<gfx::Rect> damage_rect;
  };

  // DirectComposition layers with a surface handle and layer support; the
  // stub otherwise.
  static std::unique_ptr<OverlayProcessorInterface> CreateOverlayProcessor(
      OutputSurface* output_surface,
      gpu::SurfaceHandle surface_handle,
      const OutputSurface::Capabilities& capabilities,
      DisplayCompositorMemoryAndTaskController* display_controller,
      gpu::SharedImageInterface* shared_image_interface,
      const RendererSettings& renderer_settings,
      const DebugRendererSettings* debug_settings);

  // Fills the plane from its arguments alone and keeps nothing. viewport_size sets the display
  // rect, and its ratio to primary_plane_size sets the uv rect, so a plane larger than the
  // viewport is shown in part, not scaled down.
  static OutputSurfaceOverlayPlane ProcessOutputSurfaceAsOverlay(
      const gfx::Size& viewport_size,
      const gfx::Size& primary_plane_size,
      gfx::BufferFormat buffer_format,
      const gfx::ColorSpace& color_space,
      bool has_alpha,
      float opacity,
      const gpu::Mailbox& mailbox);

  // has_occluding_surface_damage is read only for underlays; for an overlay it makes no
  // difference.
  static void RecordOverlayDamageRectHistograms(bool is_overlay,
                                                bool has_occluding_surface_damage,
                                                bool zero_damage_rect);

  virtual bool DisableSplittingQuads() const;
  // Virtual because CreateOverlayProcessor() hands out the derived processors as pointers to this
  // class, and they are deleted through it.
  virtual ~OverlayProcessorInterface() = default;
  virtual bool IsOverlaySupported() const = 0;
  virtual gfx::Rect GetPreviousFrameOverlaysBoundingRect() const = 0;
  // Not const, unlike the getter above: by its contract, reading the damage also clears it, so a
  // second call in the same frame cannot be expected to repeat the answer.
  virtual gfx::Rect GetAndResetOverlayDamage() = 0;
  // Tells the caller whether surface_damage_rect_list is wanted in ProcessForOverlays(). A
  // processor that reads the list has to return true here.
  virtual bool NeedsSurfaceDamageRectList() const = 0;
  // render_passes, overlays, damage_rect and content_bounds are passed as pointers so that the
  // processor can change them in place. The damage list is passed by value, so a caller that is
  // done with it can move it in and the processor can move it on.
  virtual void ProcessForOverlays(DisplayResourceProvider* resource_provider,
                                  AggregatedRenderPassList* render_passes,
                                  const KvM44& output_color_matrix,
                                  const FilterOperationsMap& render_pass_filters,
                                  const FilterOperationsMap& render_pass_backdrop_filters,
                                  std::vector<gfx::Rect> surface_damage_rect_list,
                                  OutputSurfaceOverlayPlane* output_surface_plane,
                                  DCLayerOverlayList* overlays,
                                  gfx::Rect* damage_rect,
                                  std::vector<gfx::Rect>* content_bounds) = 0;
  // Takes a pointer to the optional, so an implementation can drop the plane altogether as well as
  // edit it.
  virtual void AdjustOutputSurfacePlane(
      std::optional<OutputSurfaceOverlayPlane>* output_surface_plane) = 0;
  // From here to SetIsPageFullscreen() the defaults do nothing. An override whose signature drifts
  // from these would silently leave the empty version in use, so mark it override.
  virtual void OnCandidatesDrawn(DCLayerOverlayList* overlays) {}
  virtual void ScheduleOverlays(DisplayResourceProvider* resource_provider) {}
  virtual void OverlayPresentationComplete() {}
  virtual void SetDisplayTransformHint(gfx::OverlayTransform transform) {}
  virtual void SetViewportSize(const gfx::Size& size) {}
  virtual void SetFrameSequenceNumber(uint64_t frame_sequence_number) {}
  virtual void SetIsVideoCaptureEnabled(bool enabled) {}
  virtual void SetIsPageFullscreen(bool enabled) {}
  // Not pure: a processor that does not deal in CALayers inherits the success value.
  virtual gfx::CALayerResult GetCALayerErrorCode() const;
};

// Supports no overlays.
class ZELL_SERVICE_EXPORT OverlayProcessorStub : public OverlayProcessorInterface {
 public:
  OverlayProcessorStub() = default;
  ~OverlayProcessorStub() override = default;

  bool IsOverlaySupported() const override;
  gfx::Rect GetPreviousFrameOverlaysBoundingRect() const override;
  gfx::Rect GetAndResetOverlayDamage() override;
  bool NeedsSurfaceDamageRectList() const override;
  // Leaves the passes, the overlay list and the damage as they came in, so the renderer draws the
  // frame in full.
  void ProcessForOverlays(DisplayResourceProvider* resource_provider,
                          AggregatedRenderPassList* render_passes,
                          const KvM44& output_color_matrix,
                          const FilterOperationsMap& render_pass_filters,
                          const FilterOperationsMap& render_pass_backdrop_filters,
                          std::vector<gfx::Rect> surface_damage_rect_list,
                          OutputSurfaceOverlayPlane* output_surface_plane,
                          DCLayerOverlayList* overlays,
                          gfx::Rect* damage_rect,
                          std::vector<gfx::Rect>* content_bounds) override {}
  // Keeps the plane as it is, so the output surface is still presented.
  void AdjustOutputSurfacePlane(
      std::optional<OutputSurfaceOverlayPlane>* output_surface_plane) override {}
  gfx::CALayerResult GetCALayerErrorCode() const override;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_PROCESSOR_INTERFACE_H_
