#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_RESOLVED_FRAME_DATA_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_RESOLVED_FRAME_DATA_H_

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "zell_common/quads/aggregated_render_pass_id.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

class CompositorRenderPass;
class DisplayResourceProvider;
class ResolvedPassData;
class Surface;

// `quad` as the quad class T when its material is T's, else null.
template <typename T>
const T* QuadAs(const DrawQuad* quad) {
  return quad->material == T::kMaterial ? T::MaterialCast(quad) : nullptr;
}

// The damage rect a texture or video quad carries of its own; empty for every
// other quad.
ZELL_SERVICE_EXPORT std::optional<gfx::Rect> GetQuadDamageRect(const DrawQuad* quad);

// The resources of one quad, rewritten to the display's ids.
struct ZELL_SERVICE_EXPORT ResolvedQuadData {
  explicit ResolvedQuadData(const DrawQuad& quad);

  DrawQuad::Resources remapped_resources;
};

// What is fixed for a pass of the surface's current frame.
struct ZELL_SERVICE_EXPORT FixedPassData {
  FixedPassData();
  FixedPassData(FixedPassData&&);
  FixedPassData& operator=(FixedPassData&&);
  FixedPassData(const FixedPassData&) = delete;
  FixedPassData& operator=(const FixedPassData&) = delete;
  ~FixedPassData();

  // Inside the surface's active frame.
  const CompositorRenderPass* render_pass = nullptr;
  // The quads that can add damage, visited by the prewalk: surface quads,
  // render pass quads and, in a pass with per-quad damage, texture and video
  // quads carrying a damage rect. In quad-list order.
  std::vector<const DrawQuad*> prewalk_quads;
  AggregatedRenderPassId remapped_id;
  bool is_root = false;
  // One per quad, in quad-list order.
  std::vector<ResolvedQuadData> draw_quads;
  // The bytes the pass's quads take in a quad list: what a copy reserves.
  size_t quad_bytes = 0;
};

// What one aggregation learns about a pass; cleared after each aggregation.
struct ZELL_SERVICE_EXPORT AggregationPassData {
  AggregationPassData();
  AggregationPassData(AggregationPassData&&);
  AggregationPassData& operator=(AggregationPassData&&);
  AggregationPassData(const AggregationPassData&) = delete;
  AggregationPassData& operator=(const AggregationPassData&) = delete;
  ~AggregationPassData();

  void Reset();

  // The passes this pass draws (the root passes of embedded surfaces
  // included).
  base::flat_set<ResolvedPassData*> embedded_passes;
  bool inside_copy_request_pass = false;
  bool inside_pixel_moving_filter_pass = false;
  bool inside_cached_pass = false;
  bool has_contributing_damage = false;
  bool will_draw = false;
};

class ZELL_SERVICE_EXPORT ResolvedPassData {
 public:
  explicit ResolvedPassData(FixedPassData fixed_data);
  ResolvedPassData(ResolvedPassData&&);
  ResolvedPassData& operator=(ResolvedPassData&&);
  ~ResolvedPassData();

  const CompositorRenderPass& render_pass() const { return *fixed_.render_pass; }
  AggregatedRenderPassId remapped_id() const { return fixed_.remapped_id; }
  bool is_root() const { return fixed_.is_root; }
  const std::vector<const DrawQuad*>& prewalk_quads() const { return fixed_.prewalk_quads; }
  const std::vector<ResolvedQuadData>& draw_quads() const { return fixed_.draw_quads; }
  size_t quad_bytes() const { return fixed_.quad_bytes; }

  AggregationPassData& aggregation() { return aggregation_; }
  const AggregationPassData& aggregation() const { return aggregation_; }

 private:
  FixedPassData fixed_;
  AggregationPassData aggregation_;
};

// The aggregation-side view of one surface's active frame: its passes checked
// for consistency, their ids mapped to stable aggregated ids, the quads'
// resources translated to the display's ids, and the bookkeeping that tells
// whether the frame changed since the last aggregation.
class ZELL_SERVICE_EXPORT ResolvedFrameData {
 public:
  ResolvedFrameData(DisplayResourceProvider* resource_provider,
                    Surface* surface,
                    uint64_t previous_frame_index);
  ResolvedFrameData(const ResolvedFrameData&) = delete;
  ResolvedFrameData& operator=(const ResolvedFrameData&) = delete;
  ~ResolvedFrameData();

  // Returns every resource of the current child to the client and starts a
  // new child.
  void ForceReleaseResource();
  void SetFullDamageForNextAggregation();

  // Resolves the surface's active (or interpolated) frame. The frame is
  // invalid (no passes, valid() false) when it has no pass, a quad names a
  // resource the frame did not bring, a render pass quad names a pass that is
  // not earlier in the frame, or two passes share an id.
  void UpdateForActiveFrame(AggregatedRenderPassId::Generator& id_generator);
  void SetInvalid();

  void MarkAsUsedInAggregation() { used_in_aggregation_ = true; }
  // The pass visits the aggregation in progress made in this frame.
  size_t& pass_walks() { return pass_walks_; }
  bool WasUsedInAggregation() const { return used_in_aggregation_; }
  // Whether the walk in progress is inside the surface.
  bool in_walk() const { return in_walk_; }
  void set_in_walk(bool in_walk) { in_walk_ = in_walk; }
  // Whether the surface's frame sink is new to the aggregation in progress,
  // once the aggregator has recorded the surface in it.
  std::optional<bool>& frame_sink_changed() { return frame_sink_changed_; }
  void ResetAfterAggregation();

  // The following require a valid frame.
  bool WillDraw() const;
  ResolvedPassData& GetRootRenderPassData();
  const ResolvedPassData& GetRootRenderPassData() const;
  gfx::Rect GetSurfaceDamage() const;
  const gfx::Rect& GetOutputRect() const;

  // Null for an id that is not one of the frame's passes.
  ResolvedPassData* GetRenderPassDataById(CompositorRenderPassId id);
  const ResolvedPassData* GetRenderPassDataById(CompositorRenderPassId id) const;

  bool IsSameFrameAsLastAggregation() const { return frame_index_ == previous_frame_index_; }
  bool IsNextFrameSinceLastAggregation() const {
    return previous_frame_index_ != 0 && frame_index_ == previous_frame_index_ + 1;
  }

  Surface* surface() const { return surface_; }
  const SurfaceId& surface_id() const { return surface_id_; }
  int child_id() const { return child_id_; }
  bool is_valid() const { return valid_; }
  uint64_t frame_index() const { return frame_index_; }
  uint64_t previous_frame_index() const { return previous_frame_index_; }
  std::vector<ResolvedPassData>& GetResolvedPasses() { return resolved_passes_; }
  const std::vector<ResolvedPassData>& GetResolvedPasses() const { return resolved_passes_; }

 private:
  void RegisterWithResourceProvider();

  DisplayResourceProvider* const resource_provider_;
  const SurfaceId surface_id_;
  Surface* const surface_;
  int child_id_ = 0;
  bool valid_ = false;
  uint64_t frame_index_ = 0;
  std::vector<ResolvedPassData> resolved_passes_;
  // Index into `resolved_passes_`.
  base::flat_map<CompositorRenderPassId, size_t> render_pass_map_;
  // Kept across frames: a pass keeps its aggregated id while it appears in
  // the surface's frames.
  base::flat_map<CompositorRenderPassId, AggregatedRenderPassId> aggregated_id_map_;
  uint64_t previous_frame_index_ = 0;
  bool used_in_aggregation_ = false;
  bool in_walk_ = false;
  std::optional<bool> frame_sink_changed_;
  size_t pass_walks_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_RESOLVED_FRAME_DATA_H_
