#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_CANDIDATE_FACTORY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_CANDIDATE_FACTORY_H_

#include <vector>

#include "base/containers/flat_map.h"
#include "components/zell/service/display/overlay_candidate.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "kelvar/core/kv_m44.h"
#include "lamc/paint/filter_operations.h"
#include "zell_common/quads/aggregated_render_pass.h"

namespace zell {

class DisplayResourceProvider;
class TextureDrawQuad;
class VideoHoleDrawQuad;

// Builds overlay candidates from the quads of one render pass and says, by
// status, why a quad cannot become one. Out-of-range overlay damage indices
// give no damage.
class ZELL_SERVICE_EXPORT OverlayCandidateFactory {
 public:
  using CandidateStatus = OverlayCandidate::CandidateStatus;

  // All pointers are not owned and outlive the factory.
  OverlayCandidateFactory(const AggregatedRenderPass* render_pass,
                          DisplayResourceProvider* resource_provider,
                          const std::vector<gfx::Rect>* surface_damage_rect_list,
                          const KvM44* output_color_matrix,
                          const gfx::RectF& primary_rect,
                          bool is_delegated_context,
                          bool supports_clip_rect,
                          bool supports_arbitrary_transform);

  CandidateStatus FromDrawQuad(const DrawQuad* quad, OverlayCandidate& candidate) const;
  // The candidate's damage less what plainly opaque quads of [first, end)
  // cover; never below 0.
  float EstimateVisibleDamage(const DrawQuad* quad,
                              const OverlayCandidate& candidate,
                              QuadList::ConstIterator first,
                              QuadList::ConstIterator end) const;
  bool IsOccludedByFilteredQuad(
      const OverlayCandidate& candidate,
      QuadList::ConstIterator first,
      QuadList::ConstIterator end,
      const base::flat_map<AggregatedRenderPassId, const lamc::FilterOperations*>&
          render_pass_backdrop_filters) const;

 private:
  CandidateStatus FromDrawQuadResource(const DrawQuad* quad,
                                       ResourceId resource_id,
                                       bool y_flipped,
                                       OverlayCandidate& candidate) const;
  CandidateStatus FromTextureQuad(const TextureDrawQuad* quad, OverlayCandidate& candidate) const;
  CandidateStatus FromVideoHoleQuad(const VideoHoleDrawQuad* quad,
                                    OverlayCandidate& candidate) const;
  // Places the display rect: the full transform, or the overlay transform
  // with the rect mapped to target space.
  CandidateStatus PlaceDisplayRect(const DrawQuad* quad,
                                   bool y_flipped,
                                   OverlayCandidate& candidate) const;
  // Crops a two-plane YUV candidate to its clip on even pixels.
  void HandleClipAndSubsampling(OverlayCandidate& candidate) const;
  gfx::RectF GetDamageRect(const DrawQuad* quad, const OverlayCandidate& candidate) const;
  void AssignDamage(const DrawQuad* quad, OverlayCandidate& candidate) const;

  const AggregatedRenderPass* const render_pass_;
  DisplayResourceProvider* const resource_provider_;
  const std::vector<gfx::Rect>* const surface_damage_rect_list_;
  const KvM44* const output_color_matrix_;
  const gfx::RectF primary_rect_;
  const bool is_delegated_context_;
  const bool supports_clip_rect_;
  const bool supports_arbitrary_transform_;
  gfx::Rect unassigned_surface_damage_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_CANDIDATE_FACTORY_H_
