#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DC_LAYER_OVERLAY_PROCESSOR_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DC_LAYER_OVERLAY_PROCESSOR_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/containers/flat_map.h"
#include "components/zell/service/display/dc_layer_overlay.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/quads/aggregated_render_pass.h"

namespace zell {

class DisplayResourceProvider;
struct DebugRendererSettings;

// Why a quad did or did not become a layer (recorded in histograms).
enum DCLayerResult {
  kDCLayerSuccess = 0,
  kDCLayerUnsupportedQuad = 1,
  kDCLayerBlendMode = 2,
  kDCLayerNotCandidate = 3,
  kDCLayerComplexTransform = 5,
  kDCLayerTransparent = 6,
  kDCLayerTooManyOverlays = 8,
  kDCLayerBackdropFilters = 11,
  kDCLayerCopyRequests = 12,
  kDCLayerVideoCapture = 13,
  kDCLayerOutputHdr = 14,
  kDCLayerNotDamaged = 15,
  kDCLayerVideoMoving = 16,
  kDCLayerHdrDisabled = 17,
  kDCLayerHdrMetadataMissing = 18,
};

// The platform's overlay capabilities: DirectComposition, DXGI and Media
// Foundation on Windows. Elsewhere the default reports none.
class ZELL_SERVICE_EXPORT DCLayerPlatform {
 public:
  // Told when the overlay capabilities change.
  class Observer {
   public:
    virtual void OnOverlayCapsChanged() = 0;

   protected:
    virtual ~Observer() = default;
  };

  // The 10-bit RGB format (DXGI_FORMAT_R10G10B10A2_UNORM).
  static constexpr uint32_t kFormatR10G10B10A2 = 24;

  // The process-wide platform; tests may replace it.
  static DCLayerPlatform* Get();
  // Returns the previous one; nullptr restores the default.
  static DCLayerPlatform* SetForTesting(DCLayerPlatform* platform);

  virtual ~DCLayerPlatform() = default;
  virtual bool OverlaysSupported() = 0;
  // Some monitor has HDR turned on.
  virtual bool SystemHDREnabled() = 0;
  virtual uint32_t GetOverlaySupportFlags(uint32_t dxgi_format) = 0;
  virtual bool SupportMediaFoundationClearPlayback() = 0;
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
};

// Decides per frame which video and texture quads of the root pass become
// DirectComposition layers, and adjusts the pass and the damage to match.
class ZELL_SERVICE_EXPORT DCLayerOverlayProcessor : public DCLayerPlatform::Observer {
 public:
  using FilterOperationsMap = base::flat_map<AggregatedRenderPassId, const lamc::FilterOperations*>;

  DCLayerOverlayProcessor(const DebugRendererSettings* debug_settings,
                          int allowed_yuv_overlay_count,
                          bool skip_initialization_for_testing = false);
  DCLayerOverlayProcessor(const DCLayerOverlayProcessor&) = delete;
  DCLayerOverlayProcessor& operator=(const DCLayerOverlayProcessor&) = delete;
  virtual ~DCLayerOverlayProcessor();

  void OnOverlayCapsChanged() override;

  virtual void Process(DisplayResourceProvider* resource_provider,
                       const gfx::RectF& display_rect,
                       const FilterOperationsMap& render_pass_filters,
                       const FilterOperationsMap& render_pass_backdrop_filters,
                       AggregatedRenderPass* root_render_pass,
                       gfx::Rect* damage_rect,
                       std::vector<gfx::Rect> surface_damage_rect_list,
                       DCLayerOverlayList* dc_layer_overlays,
                       bool is_video_capture_enabled,
                       bool is_page_fullscreen_mode);

  void UpdateHasHwOverlaySupport();
  void UpdateSystemHDRStatus();
  void ClearOverlayState();
  // The union of last frame's layer rects.
  gfx::Rect PreviousFrameOverlayDamageContribution() const;

 private:
  struct OverlayRect {
    gfx::Rect rect;
    bool is_overlay = true;
    friend bool operator==(const OverlayRect&, const OverlayRect&) = default;
  };

  bool ShouldSkipOverlay(AggregatedRenderPass* root_render_pass, bool is_video_capture_enabled);
  void RemoveClearVideoQuadCandidatesIfMoving(const QuadList* quad_list,
                                              std::vector<size_t>* candidates);
  // Returns whether the quad was removed from the pass.
  bool UpdateDCLayerOverlays(const gfx::RectF& display_rect,
                             AggregatedRenderPass* root_render_pass,
                             size_t quad_index,
                             const gfx::Rect& quad_rect,
                             bool is_overlay,
                             gfx::Rect* damage_rect,
                             DCLayerOverlayList* dc_layer_overlays,
                             bool is_page_fullscreen_mode);
  void ProcessForOverlay(const gfx::RectF& display_rect,
                         AggregatedRenderPass* root_render_pass,
                         size_t quad_index);
  void ProcessForUnderlay(const gfx::RectF& display_rect,
                          AggregatedRenderPass* root_render_pass,
                          const gfx::Rect& quad_rect,
                          size_t quad_index,
                          int layer_index,
                          gfx::Rect* damage_rect,
                          DCLayerOverlay* dc_layer);
  void UpdateRootDamageRect(const gfx::RectF& display_rect, gfx::Rect* damage_rect);
  void InsertDebugBorderDrawQuad(const DCLayerOverlayList* dc_layer_overlays,
                                 AggregatedRenderPass* root_render_pass,
                                 const gfx::RectF& display_rect,
                                 gfx::Rect* damage_rect);
  bool IsPreviousFrameUnderlayRect(const gfx::Rect& quad_rect, size_t index) const;
  void RemoveOverlayDamageRect(const DrawQuad* quad);

  bool has_hw_overlay_support_ = false;
  bool system_hdr_enabled_ = false;
  int allowed_yuv_overlay_count_ = 1;
  int processed_yuv_overlay_count_ = 0;
  uint64_t frames_since_last_qualified_multi_overlays_ = 0;
  const DebugRendererSettings* debug_settings_;
  bool previous_frame_underlay_is_opaque_ = true;
  bool has_mf_clear_playback_support_ = false;
  gfx::RectF previous_display_rect_;
  std::vector<size_t> damages_to_be_removed_;
  std::vector<OverlayRect> previous_frame_overlay_rects_;
  std::vector<OverlayRect> current_frame_overlay_rects_;
  std::vector<gfx::Rect> surface_damage_rect_list_;
  std::vector<gfx::Rect> previous_frame_video_rects_;
  int frames_with_unchanged_video_rects_ = 0;
  bool no_undamaged_overlay_promotion_ = false;
  bool registered_ = false;
};

namespace internal {
// What DCLayerPlatform::Get answers in place of the platform (null: the
// platform); set by DCLayerPlatform::SetForTesting. Not exported.
DCLayerPlatform*& DCLayerPlatformOverride();
}  // namespace internal

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DC_LAYER_OVERLAY_PROCESSOR_H_
