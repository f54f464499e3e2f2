#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/time/time.h"
#include "components/zell/service/display/resolved_frame_data.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "gfx/content_color_usage.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/display_color_spaces.h"
#include "gfx/geometry/mask_filter_info.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "gfx/overlay_transform.h"
#include "kelvar/core/kv_blend_mode.h"
#include "kelvar/core/kv_color.h"
#include "zell_common/quads/aggregated_render_pass.h"
#include "zell_common/quads/aggregated_render_pass_id.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/local_surface_id.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/surfaces/surface_range.h"

namespace zell {

class AggregatedFrame;
class CompositorRenderPass;
class CompositorRenderPassDrawQuad;
class CopyOutputRequest;
class DisplayResourceProvider;
class DrawQuad;
class SharedQuadState;
class Surface;
class SurfaceDrawQuad;
class SurfaceManager;

// The rounded-corner mask, in destination space, under which an embedded
// surface is copied, with whether it may be drawn the cheap way.
struct ZELL_SERVICE_EXPORT MaskFilterInfoExt {
  MaskFilterInfoExt() = default;
  MaskFilterInfoExt(const gfx::MaskFilterInfo& mask_filter_info, bool is_fast_rounded_corner)
      : mask_filter_info(mask_filter_info), is_fast_rounded_corner(is_fast_rounded_corner) {}

  gfx::MaskFilterInfo mask_filter_info;
  bool is_fast_rounded_corner = false;
};

// Flattens the tree of surfaces under a display's root surface into one
// aggregated frame: the passes of every drawn surface with their ids and
// resources remapped into the display's id spaces, embedded surfaces merged
// into their parent pass where possible, the damage of the display, the
// surface damage rect list, latency records and the flags the renderer and
// the display read. Runs on the display compositor thread only.
//
// Client frames are untrusted: embedded surfaces' passes are limited in size,
// cycles end at the repeated surface, nesting deeper than kMaxSurfaceDepth
// surfaces or kMaxPassDepth passes contributes nothing, and the walks are
// bounded (kMaxWalkSteps, kMaxPassWalksPerSurface), so no tree can make it
// recurse without bound or take time exponential in its size.
class ZELL_SERVICE_EXPORT SurfaceAggregator : public SurfaceObserver {
 public:
  // Whether the aggregator adds a pass on top of the root for reading back
  // what lies behind backdrop filters.
  enum class ExtraPassForReadbackOption : int32_t {
    kNone = 0,
    // When a pass drawn into the root pass has backdrop filters.
    kAdded = 1,
    // In every frame.
    kAddedForTests = 2,
  };

  // Called once for every non-empty aggregated frame, after everything else.
  class FrameAnnotator {
   public:
    virtual ~FrameAnnotator() = default;
    virtual void AnnotateFrame(AggregatedFrame* frame) = 0;
  };

  static constexpr base::TimeDelta kHistogramMinTime = base::Microseconds(5);
  static constexpr base::TimeDelta kHistogramMaxTime = base::Microseconds(10000);
  static constexpr int kHistogramTimeBuckets = 50;

  // The largest pass side of an embedded surface when the display sets no
  // limit of its own.
  static constexpr int kDefaultMaxRenderTargetSize = 16384;
  // Surfaces nested deeper than this (counting the root) contribute nothing.
  static constexpr size_t kMaxSurfaceDepth = 64;
  // The most surface visits (prewalks and copies, with repetition) of one
  // aggregation; beyond them content is left out.
  static constexpr size_t kMaxWalkSteps = 1 << 16;
  // The most pass visits of one frame's prewalk (passes drawn by several
  // passes count each time) and the deepest nesting of passes, across
  // surfaces, that the prewalk follows.
  static constexpr size_t kMaxPassWalksPerSurface = 1 << 14;
  static constexpr size_t kMaxPassDepth = 512;

  SurfaceAggregator(
      SurfaceManager* manager,
      DisplayResourceProvider* provider,
      bool skip_undamaged_quads,
      bool collect_surface_damage_rects,
      ExtraPassForReadbackOption readback_pass_option = ExtraPassForReadbackOption::kNone);
  SurfaceAggregator(const SurfaceAggregator&) = delete;
  SurfaceAggregator& operator=(const SurfaceAggregator&) = delete;
  ~SurfaceAggregator() override;

  // An empty frame (no passes) when the root surface is unknown, has no
  // active frame, its frame is invalid or nothing could be drawn.
  AggregatedFrame Aggregate(const SurfaceId& surface_id,
                            base::TimeTicks expected_display_time,
                            gfx::OverlayTransform display_transform,
                            const gfx::Rect& target_damage = gfx::Rect(),
                            int64_t display_trace_id = -1);

  // GetResolvedFrame of the id: during an aggregation, with its side effects.
  const ResolvedFrameData* GetLatestFrameData(const SurfaceId& surface_id);

  void SetFullDamageForSurface(const SurfaceId& surface_id);
  void SetDisplayColorSpaces(const gfx::DisplayColorSpaces& color_spaces);
  // The largest side of an embedded surface's pass; 0 or below:
  // kDefaultMaxRenderTargetSize.
  void SetMaxRenderTargetSize(int max_size);
  // Whether damage of the surface damages the display: when it took part in
  // the last aggregation, or lies in a range a prewalked frame referenced.
  bool NotifySurfaceDamageAndCheckForDisplayDamage(const SurfaceId& surface_id);

  void SetFrameAnnotator(std::unique_ptr<FrameAnnotator> frame_annotator);
  void DestroyFrameAnnotator();
  bool HasFrameAnnotator() const { return !!frame_annotator_; }

  // Whether copy output requests are taken from the surfaces (true by
  // default; the display clears it when it skips drawing).
  void set_claim_copy_requests(bool claim) { claim_copy_requests_ = claim; }

  // The surfaces, and per frame sink the largest local surface id, that the
  // last non-empty aggregation reached.
  const base::flat_set<SurfaceId>& previous_contained_surfaces() const {
    return previous_contained_surfaces_;
  }
  const base::flat_map<FrameSinkId, LocalSurfaceId>& previous_contained_frame_sinks() const {
    return previous_contained_frame_sinks_;
  }

  // SurfaceObserver:
  void OnSurfaceDestroyed(const SurfaceId& surface_id) override;

  // Drops every resolved frame the aggregation in progress did not use.
  void ProcessAddedAndRemovedSurfaces();

  // Rounds each edge outward after scaling; saturates. Unchanged when both
  // factors are exactly 1.
  static gfx::Rect ScaleRectToEnclosing(const gfx::Rect& rect, float x_scale, float y_scale);
  // The quad allows merging and its opacity is within 0.001 of 1.
  static bool CanPotentiallyMergePass(const SurfaceDrawQuad& quad);

 private:
  struct ZELL_SERVICE_EXPORT PrewalkResult {
    PrewalkResult();
    ~PrewalkResult();

    base::flat_set<SurfaceId> undrawn_surfaces;
    bool video_capture_enabled = false;
    bool frame_sinks_changed = false;
    bool fullscreen_surface = false;
    gfx::ContentColorUsage content_color_usage = gfx::ContentColorUsage::kSRGB;
  };

  struct ZELL_SERVICE_EXPORT AggregationStatistics {
    AggregationStatistics();

    uint32_t prewalked_surface_count = 0;
    uint32_t copied_surface_count = 0;
    base::TimeDelta prewalk_time;
    base::TimeDelta copy_time;
    base::TimeDelta declare_resources_time;
  };

  // The culling state handed down the copy walk.
  struct CullingState {
    bool enabled = false;
    gfx::Rect rect;
    bool rect_valid = false;
  };

  using CopyRequestsMap = std::multimap<CompositorRenderPassId, std::unique_ptr<CopyOutputRequest>>;

  ResolvedFrameData* GetResolvedFrame(const SurfaceId& surface_id);
  ResolvedFrameData* GetResolvedFrame(const SurfaceRange& range);
  void ProcessResolvedFrame(ResolvedFrameData& resolved_frame);
  // Records the surface and its frame sink in the aggregation in progress;
  // true when the sink was not in the last one.
  bool CheckFrameSinksChanged(ResolvedFrameData& resolved_frame);
  void DebugLogSurface(const Surface* surface, bool will_draw);
  bool IsRootSurface(const Surface* surface) const;

  gfx::Rect PrewalkSurface(ResolvedFrameData& resolved_frame,
                           ResolvedPassData* parent_pass,
                           const gfx::Rect& damage_from_parent,
                           PrewalkResult& result);
  gfx::Rect PrewalkRenderPass(ResolvedFrameData& resolved_frame,
                              ResolvedPassData& resolved_pass,
                              const gfx::Rect& damage_from_parent,
                              const gfx::Transform& transform_to_root_pass,
                              ResolvedPassData* parent_pass,
                              PrewalkResult& result);
  void CopyUndrawnSurfaces(PrewalkResult& result);

  void CopyPasses(ResolvedFrameData& resolved_frame);
  // Cuts a copied pass's damage to the display damage, where it may.
  void LimitDamageToDisplayDamage(const AggregationPassData& pass_data,
                                  AggregatedRenderPass* pass) const;
  // `surface_clip`: the source pass's output rect in the target, cut to
  // `clip_rect`.
  void HandleSurfaceQuad(const CompositorRenderPass& source_pass,
                         const SurfaceDrawQuad& surface_quad,
                         float parent_device_scale_factor,
                         const gfx::Transform& target_transform,
                         const std::optional<gfx::Rect>& clip_rect,
                         const gfx::Rect& surface_clip,
                         const std::optional<gfx::Rect>& dest_root_target_clip_rect,
                         AggregatedRenderPass* dest_pass,
                         CullingState& culling,
                         const MaskFilterInfoExt& mask_filter_info);
  void EmitSurfaceContent(ResolvedFrameData& resolved_frame,
                          float parent_device_scale_factor,
                          const SurfaceDrawQuad& surface_quad,
                          const gfx::Transform& target_transform,
                          const std::optional<gfx::Rect>& clip_rect,
                          const std::optional<gfx::Rect>& dest_root_target_clip_rect,
                          AggregatedRenderPass* dest_pass,
                          CullingState& culling,
                          const MaskFilterInfoExt& mask_filter_info);
  // Copies the render passes of an embedded surface, all but the last
  // |passes_to_leave|, into the frame's pass list, placed by
  // |combined_transform| within |dest_pass|; hands them their copy requests.
  void CopyEmbeddedPasses(ResolvedFrameData& resolved_frame,
                          size_t passes_to_leave,
                          float device_scale_factor,
                          const gfx::Transform& combined_transform,
                          CopyRequestsMap& copy_requests,
                          const std::optional<gfx::Rect>& dest_root_target_clip_rect,
                          const AggregatedRenderPass* dest_pass);
  void CopyQuadsToPass(ResolvedFrameData& resolved_frame,
                       ResolvedPassData& resolved_pass,
                       AggregatedRenderPass* dest_pass,
                       float device_scale_factor,
                       const gfx::Transform& target_transform,
                       const std::optional<gfx::Rect>& clip_rect,
                       const std::optional<gfx::Rect>& dest_root_target_clip_rect,
                       const Surface* surface,
                       const MaskFilterInfoExt& mask_filter_info);
  void EmitDefaultBackgroundColorQuad(const SurfaceDrawQuad& surface_quad,
                                      const gfx::Transform& target_transform,
                                      const std::optional<gfx::Rect>& clip_rect,
                                      AggregatedRenderPass* dest_pass,
                                      const MaskFilterInfoExt& mask_filter_info);
  void EmitGutterQuadsIfNecessary(const gfx::Rect& primary_rect,
                                  const gfx::Rect& fallback_rect,
                                  const SharedQuadState* primary_shared_quad_state,
                                  const gfx::Transform& target_transform,
                                  const std::optional<gfx::Rect>& clip_rect,
                                  KvColor4f background_color,
                                  AggregatedRenderPass* dest_pass,
                                  const MaskFilterInfoExt& mask_filter_info);
  SharedQuadState* CopySharedQuadState(const SharedQuadState* source_sqs,
                                       const gfx::Transform& quad_to_target_transform,
                                       const gfx::Transform& target_transform,
                                       const gfx::Rect& quad_layer_rect,
                                       const gfx::Rect& visible_quad_layer_rect,
                                       const std::optional<gfx::Rect>& clip_rect,
                                       const MaskFilterInfoExt& mask_filter_info,
                                       AggregatedRenderPass* dest_pass);
  static bool CanMergeMaskFilter(const MaskFilterInfoExt& mask_filter_info,
                                 const CompositorRenderPass& root_pass);

  void AddDisplayTransformPass();
  void AddColorConversionPass();
  void AddRootReadbackPass();
  void AddRenderPassHelper(AggregatedRenderPassId render_pass_id,
                           const gfx::Rect& render_pass_output_rect,
                           const gfx::Rect& render_pass_damage_rect,
                           gfx::ContentColorUsage pass_color_usage,
                           bool pass_has_transparent_background,
                           bool pass_is_color_conversion_pass,
                           const gfx::Transform& quad_state_to_target_transform,
                           bool quad_state_contents_opaque,
                           KvBlendMode quad_state_blend_mode,
                           AggregatedRenderPassId quad_pass_id);
  void MarkAndPropagateCopyRequestPasses(ResolvedPassData& resolved_pass);
  void MoveCopyRequestsForPass(CopyRequestsMap& copy_requests,
                               CompositorRenderPassId source_id,
                               AggregatedRenderPass* dest_pass);
  void AddSurfaceDamageToDamageList(const gfx::Rect& default_damage_rect,
                                    const gfx::Transform& parent_target_transform,
                                    const std::optional<gfx::Rect>& dest_root_target_clip_rect,
                                    const gfx::Transform& dest_transform_to_root_target,
                                    const ResolvedFrameData* resolved_frame);
  void AddRenderPassFilterDamageToDamageList(
      const ResolvedFrameData& resolved_frame,
      const CompositorRenderPassDrawQuad& render_pass_quad,
      const gfx::Transform& parent_target_transform,
      const std::optional<gfx::Rect>& dest_root_target_clip_rect,
      const gfx::Transform& dest_transform_to_root_target);
  const DrawQuad* FindQuadWithOverlayDamage(const CompositorRenderPass& source_pass,
                                            const Surface* surface,
                                            size_t* overlay_damage_index);
  void TransformAndStoreDelegatedInkMetadata(const gfx::Transform& parent_quad_to_root_target,
                                             const gfx::DelegatedInkMetadata* metadata);

  void RecordStatHistograms();
  void ResetAfterAggregate();
  // Counts one walk step; false once the budget of the aggregation is spent.
  bool TakeWalkStep();
  // Whether the walk may go into the surface: it is not inside it already
  // and not too deep.
  bool CanEnterSurface(const ResolvedFrameData& resolved_frame) const;
  void EnterSurface(ResolvedFrameData& resolved_frame);
  void LeaveSurface(ResolvedFrameData& resolved_frame);

  SurfaceManager* const manager_;
  DisplayResourceProvider* const provider_;
  const bool skip_undamaged_quads_;
  const bool collect_surface_damage_rects_;
  const ExtraPassForReadbackOption readback_pass_option_;

  bool is_aggregating_ = false;
  bool claim_copy_requests_ = true;
  gfx::DisplayColorSpaces display_color_spaces_;
  int max_render_target_size_ = 0;

  AggregatedRenderPassId color_conversion_pass_id_;
  AggregatedRenderPassId readback_pass_id_;
  AggregatedRenderPassId display_transform_pass_id_;

  std::map<SurfaceId, ResolvedFrameData> resolved_frames_;
  // The surfaces the walk is inside, each marked in its resolved frame.
  size_t surfaces_in_walk_ = 0;
  SurfaceId root_surface_id_;
  gfx::Transform root_surface_transform_;
  std::optional<AggregationStatistics> statistics_;

  // Hashed while the walk fills them (surfaces are met in no useful
  // order); sorted once when an aggregation publishes them.
  std::unordered_set<SurfaceId, SurfaceIdHash> contained_surfaces_;
  base::flat_set<SurfaceId> previous_contained_surfaces_;
  std::unordered_map<FrameSinkId, LocalSurfaceId, FrameSinkIdHash> contained_frame_sinks_;
  base::flat_map<FrameSinkId, LocalSurfaceId> previous_contained_frame_sinks_;

  AggregatedRenderPassList* dest_pass_list_ = nullptr;
  std::vector<gfx::Rect>* surface_damage_rect_list_ = nullptr;
  base::TimeTicks expected_display_time_;
  int64_t display_trace_id_ = -1;

  // What a range resolved to; `current` while the aggregation in progress
  // has resolved it, and then `frame` is the surface's resolved frame (null
  // until found, or when the surface has none).
  struct ResolvedRange {
    SurfaceId surface_id;
    ResolvedFrameData* frame = nullptr;
    bool current = false;
  };
  // A tree, not a sorted vector: keyed by what client frames name, so its
  // size is up to the clients (as is that of `damage_ranges_`).
  std::map<SurfaceRange, ResolvedRange> resolved_surface_ranges_;
  gfx::Rect root_damage_rect_;
  gfx::ContentColorUsage root_content_color_usage_ = gfx::ContentColorUsage::kSRGB;
  bool has_copy_requests_ = false;
  bool has_pixel_moving_backdrop_filter_ = false;
  std::map<FrameSinkId, std::vector<SurfaceRange>> damage_ranges_;
  // The surfaces the prewalks in progress have still to visit.
  std::vector<SurfaceId> prewalk_referenced_;

  std::unique_ptr<FrameAnnotator> frame_annotator_;
  std::unique_ptr<gfx::DelegatedInkMetadata> delegated_ink_metadata_;
  bool last_frame_had_color_conversion_pass_ = false;
  bool last_frame_had_readback_pass_ = false;
  bool last_frame_had_delegated_ink_ = false;
  bool last_damage_entry_skipped_ = false;

  size_t walk_steps_ = 0;
  size_t pass_walk_depth_ = 0;

  AggregatedRenderPassId::Generator render_pass_id_generator_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_SURFACE_AGGREGATOR_H_
