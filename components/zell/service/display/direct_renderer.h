#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DIRECT_RENDERER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DIRECT_RENDERER_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/circular_deque.h"
#include "base/containers/flat_set.h"
#include "base/time/time.h"
#include "components/zell/service/display/bsp_walk_action.h"
#include "components/zell/service/display/dc_layer_overlay.h"
#include "components/zell/service/display/output_surface.h"
#include "components/zell/service/display/overlay_processor_interface.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/display_color_spaces.h"
#include "gfx/geometry/axis_transform2d.h"
#include "gfx/geometry/quad_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/transform.h"
#include "gfx/gpu_fence_handle.h"
#include "gfx/overlay_transform.h"
#include "gpu/mailbox.h"
#include "gpu/swap_buffers_complete_params.h"
#include "kelvar/core/kv_matrix.h"
#include "lamc/paint/filter_operations.h"
#include "ui/latency/latency_info.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_util.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/resources/resource_format.h"

namespace zell {

class DelegatedInkPointRendererBase;
class DelegatedInkPointRendererKelvar;
class DisplayResourceProvider;
class DrawPolygon;

// The abstract base of the display's renderers. It owns everything that does
// not depend on how pixels are made: which passes get a backing and at which
// size, reshaping the output surface, damage and scissor rects (partial
// swap), skipping passes whose cached backing is still valid, the
// back-to-front walk of each pass's quads, the copy requests of each pass
// right after it is drawn, and the per-pass filter tables the subclasses read
// while drawing. Everything that touches pixels is a virtual operation of the
// subclasses. Display compositor thread only.
class ZELL_SERVICE_EXPORT DirectRenderer {
 public:
  // The state of the frame being drawn; valid only inside DrawFrame.
  struct ZELL_SERVICE_EXPORT DrawingFrame {
    DrawingFrame();
    DrawingFrame(const DrawingFrame&);
    DrawingFrame& operator=(const DrawingFrame&);
    ~DrawingFrame();

    const AggregatedRenderPassList* render_passes_in_draw_order = nullptr;
    const AggregatedRenderPass* root_render_pass = nullptr;
    const AggregatedRenderPass* current_render_pass = nullptr;

    // In root target space.
    gfx::Rect root_damage_rect;
    std::vector<gfx::Rect> root_content_bounds;
    gfx::Size device_viewport_size;
    gfx::DisplayColorSpaces display_color_spaces;

    gfx::AxisTransform2d target_to_device_transform;

    // The overlays chosen for this frame.
    DCLayerOverlayList overlay_list;
    // Present when the output surface itself is the primary overlay plane.
    std::optional<OverlayProcessorInterface::OutputSurfaceOverlayPlane> output_surface_plane;
  };

  // What the display passes to SwapBuffers. Movable only.
  struct ZELL_SERVICE_EXPORT SwapFrameData {
    SwapFrameData();
    SwapFrameData(SwapFrameData&&);
    SwapFrameData& operator=(SwapFrameData&&);
    SwapFrameData(const SwapFrameData&) = delete;
    SwapFrameData& operator=(const SwapFrameData&) = delete;
    ~SwapFrameData();

    // Moved in by the display.
    std::vector<ui::LatencyInfo> latency_info;
    // The child sequence number of the display's root surface.
    int64_t seq = -1;
    bool top_controls_visible_height_changed = false;
    // From the display's draw-and-swap parameters.
    std::optional<int64_t> preferred_deadline_id;
  };

  // What a pass backing needs.
  struct ZELL_SERVICE_EXPORT RenderPassRequirements {
    friend bool operator==(const RenderPassRequirements&, const RenderPassRequirements&) = default;

    gfx::Size size;
    bool generate_mipmap = false;
    ResourceFormat format = RGBA_8888;
    gfx::ColorSpace color_space;
  };

  enum SurfaceInitializationMode {
    // Keep what is in the target.
    kPreserve = 0,
    // Clear only inside the scissor.
    kScissoredClear = 1,
    kFullSurfaceClear = 2,
  };

  // All arguments are not owned and outlive the renderer; `overlay_processor`
  // may be null.
  DirectRenderer(const RendererSettings* settings,
                 const DebugRendererSettings* debug_settings,
                 OutputSurface* output_surface,
                 DisplayResourceProvider* resource_provider,
                 OverlayProcessorInterface* overlay_processor);
  DirectRenderer(const DirectRenderer&) = delete;
  DirectRenderer& operator=(const DirectRenderer&) = delete;
  virtual ~DirectRenderer();

  // Decides partial swap and empty swap; once, before the first frame.
  void Initialize();
  bool use_partial_swap() const { return use_partial_swap_; }
  bool allow_empty_swap() const { return allow_empty_swap_; }

  void SetVisible(bool visible);
  bool visible() const { return visible_; }

  // Draws one frame. `render_passes_in_draw_order` must not be empty (the
  // root pass is last); on return it is empty (every pass destroyed).
  void DrawFrame(AggregatedRenderPassList* render_passes_in_draw_order,
                 float device_scale_factor,
                 const gfx::Size& device_viewport_size,
                 const gfx::DisplayColorSpaces& display_color_spaces,
                 std::vector<gfx::Rect> surface_damage_rect_list);

  // The framebuffer damage, with the previous frame's overlays when there is
  // an overlay processor.
  gfx::Rect GetTargetDamageBoundingRect() const;

  // Notes that the frame buffers were reallocated: the next frame reshapes.
  void ReallocatedFrameBuffers();

  // Virtual operations with a default.
  virtual void SwapBuffers(SwapFrameData swap_frame_data) = 0;
  virtual void SwapBuffersSkipped() {}
  virtual void SwapBuffersComplete(const gpu::SwapBuffersCompleteParams& params,
                                   gfx::GpuFenceHandle release_fence) {}
  virtual void BuffersPresented() {}
  virtual void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>& released_overlays) {}
  virtual DelegatedInkPointRendererBase* GetDelegatedInkPointRenderer(bool create_if_necessary);
  // The damage of the delegated ink trail of the renderer above (none is
  // created), or an empty rect.
  gfx::Rect GetDelegatedInkTrailDamageRect();
  virtual void SetDelegatedInkMetadata(std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {}
  virtual bool CompositeTimeTracingEnabled() { return false; }
  virtual void AddCompositeTimeTraces(base::TimeTicks ready_timestamp) {}
  virtual gfx::Rect GetCurrentFramebufferDamage() const;
  virtual void Reshape(const OutputSurface::ReshapeParams& reshape_params);
  virtual void EnsureMinNumberOfBuffers(int n) {}
  virtual gpu::Mailbox GetPrimaryPlaneOverlayTestingMailbox();

  // Test hooks.
  // Installs `renderer` as the ink renderer of a renderer that draws the
  // trail; dropped here.
  virtual void SetDelegatedInkPointRendererKelvarForTest(
      std::unique_ptr<DelegatedInkPointRendererKelvar> renderer);
  void SetCurrentFrameForTesting(const DrawingFrame& frame);
  bool HasAllocatedResourcesForTesting(const AggregatedRenderPassId& render_pass_id) const;
  const base::flat_set<AggregatedRenderPassId>& skipped_render_passes_for_testing() const {
    return skipped_render_pass_ids_;
  }
  const std::optional<OutputSurface::ReshapeParams>& reshape_params_for_testing() const {
    return reshape_params_;
  }

  // Whether a 3x3 matrix is a scale with translations within 2^-12 of whole
  // numbers (skews and perspective within 2^-12 of 0, the last entry of 1).
  static bool IsScaleWithIntegerTranslation(const KvMatrix& matrix);

 protected:
  friend class BspWalkActionDrawPolygon;

  // The unit quad (-0.5, -0.5, 1, 1).
  static gfx::RectF QuadVertexRect();
  // `quad_transform` followed by the map of the unit quad onto `quad_rect`.
  static void QuadRectTransform(gfx::Transform* quad_rect_transform,
                                const gfx::Transform& quad_transform,
                                const gfx::RectF& quad_rect);

  // Required operations.
  virtual bool CanPartialSwap() = 0;
  virtual void UpdateRenderPassTextures(
      const AggregatedRenderPassList& render_passes_in_draw_order,
      const base::flat_map<AggregatedRenderPassId, RenderPassRequirements>&
          render_passes_in_frame) = 0;
  virtual void AllocateRenderPassResourceIfNeeded(const AggregatedRenderPassId& render_pass_id,
                                                  const RenderPassRequirements& requirements) = 0;
  virtual bool IsRenderPassResourceAllocated(
      const AggregatedRenderPassId& render_pass_id) const = 0;
  virtual gfx::Size GetRenderPassBackingPixelSize(const AggregatedRenderPassId& render_pass_id) = 0;
  virtual void BindFramebufferToOutputSurface() = 0;
  virtual void BindFramebufferToTexture(const AggregatedRenderPassId render_pass_id) = 0;
  // In window space.
  virtual void SetScissorTestRect(const gfx::Rect& scissor_rect) = 0;
  virtual void PrepareSurfaceForPass(SurfaceInitializationMode initialization_mode,
                                     const gfx::Rect& render_pass_scissor) = 0;
  // `clip_region`, when given, is the part of the quad to draw (a piece of a
  // quad split for 3D sorting).
  virtual void DoDrawQuad(const DrawQuad* quad, const gfx::QuadF* clip_region) = 0;
  virtual void BeginDrawingFrame() = 0;
  virtual void FinishDrawingFrame() = 0;
  // The quad that stands for the pass when it is drawn directly into its
  // parent; null (no bypass) here.
  virtual const DrawQuad* CanPassBeDrawnDirectly(const AggregatedRenderPass* pass);
  virtual void FinishDrawingQuadList() {}
  virtual bool FlippedFramebuffer() const = 0;
  virtual void EnsureScissorTestEnabled() = 0;
  virtual void EnsureScissorTestDisabled() = 0;
  virtual void DidChangeVisibility() = 0;
  virtual void CopyDrawnRenderPass(const copy_output::RenderPassGeometry& geometry,
                                   std::unique_ptr<CopyOutputRequest> request) = 0;
  virtual void GenerateMipmap() = 0;
  virtual void DrawDelegatedInkTrail() {}

  // Helpers for the subclasses, on the current frame.
  gfx::Rect MoveFromDrawToWindowSpace(const gfx::Rect& draw_rect) const;
  gfx::Rect DeviceViewportRectInDrawSpace() const;
  gfx::Rect OutputSurfaceRectInDrawSpace() const;
  const lamc::FilterOperations* FiltersForPass(AggregatedRenderPassId render_pass_id) const;
  const lamc::FilterOperations* BackdropFiltersForPass(AggregatedRenderPassId render_pass_id) const;
  const std::optional<gfx::RRectF> BackdropFilterBoundsForPass(
      AggregatedRenderPassId render_pass_id) const;
  float CurrentFrameSDRWhiteLevel() const;
  gfx::ColorSpace RenderPassColorSpace(const AggregatedRenderPass* render_pass) const;
  gfx::ColorSpace RootRenderPassColorSpace() const;
  gfx::ColorSpace CurrentRenderPassColorSpace() const;
  static ResourceFormat GetColorSpaceResourceFormat(const gfx::ColorSpace& color_space);
  gfx::Size CalculateTextureSizeForRenderPass(const AggregatedRenderPass* render_pass) const;
  gfx::Size CalculateSizeForOutputSurface(const gfx::Size& requested_viewport_size);
  bool ShouldApplyRoundedCorner(const DrawQuad* quad) const;
  bool ShouldApplyGradientMask(const DrawQuad* quad) const;

  // Drawing steps of DrawFrame.
  void DecideRenderPassAllocationsForFrame(
      const AggregatedRenderPassList& render_passes_in_draw_order);
  void DrawRenderPassAndExecuteCopyRequests(AggregatedRenderPass* render_pass);
  void DrawRenderPass(const AggregatedRenderPass* render_pass);
  bool CanSkipRenderPass(const AggregatedRenderPass* render_pass) const;
  void UseRenderPass(const AggregatedRenderPass* render_pass);
  void InitializeViewport(DrawingFrame* frame,
                          const gfx::Rect& draw_rect,
                          const gfx::Rect& viewport_rect,
                          const gfx::Size& surface_size);
  gfx::Rect ComputeScissorRectForRenderPass(const AggregatedRenderPass* render_pass) const;
  bool ShouldSkipQuad(const DrawQuad& quad, const gfx::Rect& render_pass_scissor) const;
  void SetScissorStateForQuad(const DrawQuad& quad,
                              const gfx::Rect& render_pass_scissor,
                              bool use_render_pass_scissor);
  void SetScissorTestRectInDrawSpace(const gfx::Rect& draw_space_rect);
  // Sorts the polygons of one sorting context through a BSP tree and draws
  // them back to front; consumes `poly_list`.
  void FlushPolygons(base::circular_deque<std::unique_ptr<DrawPolygon>>* poly_list,
                     const gfx::Rect& render_pass_scissor,
                     bool use_render_pass_scissor);
  // Draws the source quad of `poly`, in layer space; a split polygon is drawn
  // once per 2D piece.
  void DoDrawPolygon(const DrawPolygon& poly,
                     const gfx::Rect& render_pass_scissor,
                     bool use_render_pass_scissor);

  bool HasCurrentFrame() const { return current_frame_valid_; }
  DrawingFrame* current_frame() {
    DCHECK(current_frame_valid_);
    return &current_frame_;
  }
  const DrawingFrame* current_frame() const {
    DCHECK(current_frame_valid_);
    return &current_frame_;
  }
  const gfx::Rect& current_draw_rect() const { return current_draw_rect_; }
  const gfx::Rect& current_viewport_rect() const { return current_viewport_rect_; }
  const gfx::Size& current_surface_size() const { return current_surface_size_; }
  const gfx::Rect& current_window_space_viewport() const { return current_window_space_viewport_; }
  const gfx::Rect& last_root_render_pass_scissor_rect() const {
    return last_root_render_pass_scissor_rect_;
  }
  const std::optional<OutputSurface::ReshapeParams>& reshape_params() const {
    return reshape_params_;
  }
  // The device viewport size of the last reshape request.
  const gfx::Size& device_viewport_size() const { return device_viewport_size_; }

  const RendererSettings* const settings_;
  const DebugRendererSettings* const debug_settings_;
  OutputSurface* const output_surface_;
  DisplayResourceProvider* const resource_provider_;
  OverlayProcessorInterface* const overlay_processor_;

  // The quad drawn in place of each bypassed pass.
  base::flat_map<AggregatedRenderPassId, const DrawQuad*> render_pass_bypass_quads_;
  base::flat_map<AggregatedRenderPassId, const lamc::FilterOperations*> render_pass_filters_;
  base::flat_map<AggregatedRenderPassId, const lamc::FilterOperations*>
      render_pass_backdrop_filters_;
  base::flat_map<AggregatedRenderPassId, std::optional<gfx::RRectF>>
      render_pass_backdrop_filter_bounds_;
  // In root target space, for passes whose backdrop filters move pixels.
  base::flat_map<AggregatedRenderPassId, gfx::Rect> backdrop_filter_output_rects_;
  bool has_pixel_moving_foreground_filters_ = false;

 private:
  const bool allow_undamaged_nonroot_render_pass_to_skip_;
  bool allow_empty_swap_ = false;
  bool use_partial_swap_ = false;

  base::flat_set<AggregatedRenderPassId> skipped_render_pass_ids_;

  bool visible_ = false;
  bool initialized_ = false;

  gfx::Rect current_draw_rect_;
  gfx::Rect current_viewport_rect_;
  gfx::Size current_surface_size_;
  gfx::Rect current_window_space_viewport_;
  gfx::Rect last_root_render_pass_scissor_rect_;

  DrawingFrame current_frame_;
  bool current_frame_valid_ = false;

  base::TimeTicks last_viewport_resize_time_;
  bool next_frame_needs_full_frame_redraw_ = false;
  std::optional<OutputSurface::ReshapeParams> reshape_params_;
  gfx::Size device_viewport_size_;
  gfx::OverlayTransform reshape_display_transform_ = gfx::OVERLAY_TRANSFORM_INVALID;
};

// Draws each visited polygon with its renderer, in the polygon's layer space.
class ZELL_SERVICE_EXPORT BspWalkActionDrawPolygon : public BspWalkAction {
 public:
  BspWalkActionDrawPolygon(DirectRenderer* renderer,
                           const gfx::Rect& render_pass_scissor,
                           bool using_scissor_as_optimization);
  void operator()(DrawPolygon* item) override;

 private:
  DirectRenderer* const renderer_;
  const gfx::Rect& render_pass_scissor_;
  const bool using_scissor_as_optimization_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DIRECT_RENDERER_H_
