#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_CANDIDATE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_CANDIDATE_H_

#include <stdint.h>

#include <optional>
#include <variant>

#include "components/zell/service/service_export.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/transform.h"
#include "gfx/hdr_metadata.h"
#include "gfx/overlay_priority_hint.h"
#include "gfx/overlay_transform.h"
#include "gpu/mailbox.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "zell_common/quads/quad_list.h"
#include "zell_common/resources/resource_id.h"

namespace zell {

class AggregatedRenderPassDrawQuad;
class DrawQuad;

// One quad of the root pass described as a plane the display hardware
// could show on its own.
class ZELL_SERVICE_EXPORT OverlayCandidate {
 public:
  enum class CandidateStatus {
    kAccepted = 0,
    kRejectNotOverlayResource = 1,
    kRejectNotAxisAligned = 2,
    kRejectTransform3d = 3,
    kRejectTransformShear = 4,
    kRejectTransformRotation = 5,
    kRejectColorMatrix = 6,
    kRejectOpacity = 7,
    kRejectBlending = 8,
    kRejectQuadKind = 9,
    kRejectEmptyRect = 10,
    kRejectBufferFormat = 11,
    kRejectNearestFilter = 12,
    kRejectLowPriority = 13,
    kRejectNotSharedImage = 14,
  };

  // Comparisons of opacities with 0 and 1 use this tolerance (2^-23).
  static constexpr float kEpsilon = 1.1920929e-7f;

  OverlayCandidate();
  OverlayCandidate(const OverlayCandidate& other);
  OverlayCandidate& operator=(const OverlayCandidate& other);
  ~OverlayCandidate();

  // Fully transparent: the state's opacity is 0, or a solid colour that
  // blends has no alpha left.
  static bool IsInvisibleQuad(const DrawQuad* quad);
  // Drawn opaque as it stands: no blending, full opacity, source-over and no
  // rounded corners.
  static bool IsPlainlyOpaque(const DrawQuad* quad);
  // Some visible quad of [first, end) covers part of the candidate.
  static bool IsOccluded(const OverlayCandidate& candidate,
                         QuadList::ConstIterator first,
                         QuadList::ConstIterator end);
  static gfx::RectF DisplayRectInTargetSpace(const OverlayCandidate& candidate);
  // Crops a candidate with an overlay transform to `clip_rect` (target
  // space), cutting its uv rect in proportion.
  static void ApplyClip(OverlayCandidate& candidate, const gfx::RectF& clip_rect);
  // Video holes, and textures whose priority is required.
  static bool RequiresOverlay(const DrawQuad* quad);
  // The overlay transform a 2D-axis-preserving matrix amounts to, or none.
  static std::optional<gfx::OverlayTransform> GetOverlayTransform(const gfx::Transform& transform,
                                                                  bool y_flipped);

  std::variant<gfx::OverlayTransform, gfx::Transform> transform = gfx::OVERLAY_TRANSFORM_NONE;
  gfx::BufferFormat format = gfx::BufferFormat::RGBA_8888;
  gfx::ColorSpace color_space;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  gfx::Size resource_size_in_pixels;
  gfx::RectF display_rect;
  gfx::RectF uv_rect = gfx::RectF(0, 0, 1, 1);
  std::optional<gfx::Rect> clip_rect;
  bool is_opaque = false;
  bool has_mask_filter = false;
  ResourceId resource_id = kInvalidResourceId;
  gpu::Mailbox mailbox;
  float damage_area_estimate = 0.0f;
  gfx::RectF damage_rect;
  int overlay_damage_index = -1;
  bool requires_overlay = false;
  std::optional<KvColor4f> color;
  bool is_solid_color = false;
  const AggregatedRenderPassDrawQuad* rpdq = nullptr;
  kv_sp<KvDeferredDisplayList> ddl;
  float opacity = 1.0f;
  gfx::OverlayPriorityHint priority_hint = gfx::OverlayPriorityHint::kNone;
  gfx::RRectF rounded_corners;
  uint32_t tracking_id = 0;
};

// Follows the damage of one candidate over frames and models the power
// gained by promoting it.
class ZELL_SERVICE_EXPORT OverlayCandidateTemporalTracker {
 public:
  struct Config {
    float damage_rate_threshold = 0.3f;
    int max_num_frames_avg = 10;
  };

  void AddRecord(uint64_t curr_frame,
                 float damage_area_ratio,
                 ResourceId resource_id,
                 const Config& config,
                 bool force_resource_update = false);
  // The absent flag, which is set again: a frame without a record leaves
  // it set.
  bool IsAbsent();
  bool IsActivelyChanging(uint64_t curr_frame, const Config& config) const;
  uint64_t LastChangeFrameCount(uint64_t curr_frame) const;
  int GetModeledPowerGain(uint64_t curr_frame, const Config& config, int display_area);
  float MeanFrameRatioRate(const Config& config) const { return ratio_rate_; }
  void Reset() { sample_count_ = 0; }

 private:
  void CategorizeDamageRatioRate(uint64_t curr_frame, const Config& config);

  ResourceId prev_resource_id_ = kInvalidResourceId;
  float ratio_rate_category_ = 0.0f;
  bool absent_ = false;
  uint64_t frame_last_change_ = 0;
  float ratio_rate_ = 0.0f;
  int sample_count_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OVERLAY_CANDIDATE_H_
