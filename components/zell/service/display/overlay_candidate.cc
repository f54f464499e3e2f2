/*
 * Answers geometric and visibility questions about quads and plane candidates, and smooths the
 * damage of a candidate over frames. The variant held in a candidate's transform decides what
 * display_rect means: with an overlay transform the rect is already in target space, with a full
 * matrix it still needs mapping, which is why comparisons go through DisplayRectInTargetSpace. The
 * tracker is separate state: AddRecord feeds a running average, which is copied in steps into the
 * category that the power model reads.
 */
#include "components/zell/service/display/overlay_candidate.h"

#include <algorithm>
#include <cmath>

#include "gfx/geometry/rect_conversions.h"
#include "gfx/overlay_transform_utils.h"
#include "lamc/base/math_util.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {

OverlayCandidate::OverlayCandidate() = default;
OverlayCandidate::OverlayCandidate(const OverlayCandidate& other) = default;
OverlayCandidate& OverlayCandidate::operator=(const OverlayCandidate& other) = default;
OverlayCandidate::~OverlayCandidate() = default;

// static
bool OverlayCandidate::IsPlainlyOpaque(const DrawQuad* quad) {
  // Rounded corners rule a quad out here, since what lies behind shows through at the corners.
  const SharedQuadState* state = quad->shared_quad_state;
  return !quad->ShouldDrawWithBlending() && state->opacity >= 1.0f &&
         state->blend_mode == KvBlendMode::kSrcOver &&
         state->mask_filter_info.rounded_corner_bounds().IsEmpty();
}

// static
bool OverlayCandidate::IsInvisibleQuad(const DrawQuad* quad) {
  const float opacity = quad->shared_quad_state->opacity;
  if (std::fabs(opacity) < kEpsilon)
    return true;
  if (quad->material != DrawQuad::Material::kSolidColor || IsPlainlyOpaque(quad))
    return false;
  // Both alphas multiply, so a blended colour with alpha 0 vanishes even at full state opacity,
  // while 0.5 * 0.5 = 0.25 stays visible.
  const float alpha = SolidColorDrawQuad::MaterialCast(quad)->color.fA;
  return std::fabs(opacity * alpha) < kEpsilon;
}

// static
gfx::RectF OverlayCandidate::DisplayRectInTargetSpace(const OverlayCandidate& candidate) {
  if (const gfx::Transform* transform = std::get_if<gfx::Transform>(&candidate.transform))
    return transform->MapRect(candidate.display_rect);
  return candidate.display_rect;
}

// static
bool OverlayCandidate::IsOccluded(const OverlayCandidate& candidate,
                                  QuadList::ConstIterator first,
                                  QuadList::ConstIterator end) {
  // Both sides are rounded to whole pixels, so a sliver of overlap does not count: a quad ending
  // at x = 10.3 rounds to 10 and does not touch a candidate that starts at 10.
  const gfx::Rect display = gfx::ToRoundedRect(DisplayRectInTargetSpace(candidate));
  for (auto it = first; it != end; ++it) {
    const DrawQuad* quad = *it;
    if (IsInvisibleQuad(quad))
      continue;
    const gfx::Rect target = gfx::ToRoundedRect(lamc::MathUtil::MapClippedRect(
        quad->shared_quad_state->quad_to_target_transform, gfx::RectF(quad->rect)));
    if (target.Intersects(display))
      return true;
  }
  return false;
}

// static
void OverlayCandidate::ApplyClip(OverlayCandidate& candidate, const gfx::RectF& clip_rect) {
  // A candidate holding a full matrix is left untouched, because its display rect is not in the
  // space of the clip.
  const gfx::OverlayTransform* overlay = std::get_if<gfx::OverlayTransform>(&candidate.transform);
  if (!overlay || clip_rect.Contains(candidate.display_rect))
    return;
  // The uv rect in display orientation.
  const gfx::Transform orientation =
      gfx::OverlayTransformToTransform(*overlay, gfx::SizeF(1, 1));
  // Once uv is turned to display orientation, its width runs along the display's width, so one
  // scale per axis is enough even for a quarter turn. A display rect 100 wide at x = 0 with uv 0
  // to 1, cropped to x = 25 and width 50, gets uv x 0.25 and width 0.5.
  gfx::RectF uv = orientation.MapRect(candidate.uv_rect);
  const gfx::RectF visible = gfx::IntersectRects(clip_rect, candidate.display_rect);
  const gfx::RectF& display = candidate.display_rect;
  if (display.width() > 0 && display.height() > 0) {
    const float x_scale = uv.width() / display.width();
    const float y_scale = uv.height() / display.height();
    uv = gfx::RectF(uv.x() + (visible.x() - display.x()) * x_scale,
                    uv.y() + (visible.y() - display.y()) * y_scale, visible.width() * x_scale,
                    visible.height() * y_scale);
  }
  // `display` refers to this same field, so the scales and offsets above must be worked out before
  // it is overwritten.
  candidate.display_rect = visible;
  std::optional<gfx::RectF> back = orientation.InverseMapRect(uv);
  candidate.uv_rect = back ? *back : uv;
}

// static
bool OverlayCandidate::RequiresOverlay(const DrawQuad* quad) {
  switch (quad->material) {
    case DrawQuad::Material::kVideoHole:
      return true;
    case DrawQuad::Material::kTextureContent:
      return TextureDrawQuad::MaterialCast(quad)->overlay_priority_hint ==
             OverlayPriority::kRequired;
    default:
      return false;
  }
}

// static
std::optional<gfx::OverlayTransform> OverlayCandidate::GetOverlayTransform(
    const gfx::Transform& transform,
    bool y_flipped) {
  if (!transform.Preserves2dAxisAlignment())
    return std::nullopt;
  // Only the directions of the mapped unit axes matter here; scale and translation are not part of
  // the result.
  gfx::Vector3dF x_axis = transform.MapVector(gfx::Vector3dF(1, 0, 0));
  gfx::Vector3dF y_axis = transform.MapVector(gfx::Vector3dF(0, 1, 0));
  // With y_flipped an identity matrix gives the axes +x and -y, which is a vertical flip.
  if (y_flipped)
    y_axis.Scale(-1);
  if (std::fabs(x_axis.z()) >= kEpsilon || std::fabs(y_axis.z()) >= kEpsilon)
    return std::nullopt;
  // 0 +x, 1 -x, 2 +y, 3 -y; -1 for anything else.
  auto direction = [](const gfx::Vector3dF& axis) {
    if (std::fabs(axis.y()) < kEpsilon && std::fabs(axis.x()) >= kEpsilon)
      return axis.x() > 0 ? 0 : 1;
    if (std::fabs(axis.x()) < kEpsilon && std::fabs(axis.y()) >= kEpsilon)
      return axis.y() > 0 ? 2 : 3;
    // An axis that collapses to zero length lands here too, so a matrix that scales one axis to 0
    // yields no transform.
    return -1;
  };
  const int x = direction(x_axis);
  const int y = direction(y_axis);
  if (x == 0 && y == 2)
    return gfx::OVERLAY_TRANSFORM_NONE;
  if (x == 1 && y == 2)
    return gfx::OVERLAY_TRANSFORM_FLIP_HORIZONTAL;
  if (x == 0 && y == 3)
    return gfx::OVERLAY_TRANSFORM_FLIP_VERTICAL;
  if (x == 1 && y == 3)
    return gfx::OVERLAY_TRANSFORM_ROTATE_180;
  if (x == 2 && y == 1)
    return gfx::OVERLAY_TRANSFORM_ROTATE_90;
  if (x == 3 && y == 0)
    return gfx::OVERLAY_TRANSFORM_ROTATE_270;
  return std::nullopt;
}

void OverlayCandidateTemporalTracker::AddRecord(uint64_t curr_frame,
                                                float damage_area_ratio,
                                                ResourceId resource_id,
                                                const Config& config,
                                                bool force_resource_update) {
  // Leaving early on a second record for the same frame also keeps `elapsed` from being 0 in the
  // division below.
  if ((resource_id == prev_resource_id_ && !force_resource_update) ||
      curr_frame == frame_last_change_) {
    absent_ = false;
    return;
  }
  const uint64_t elapsed = curr_frame - frame_last_change_;
  frame_last_change_ = curr_frame;
  prev_resource_id_ = resource_id;
  // Running mean of damage per elapsed frame: a ratio of 0.8 after 4 frames adds a sample of 0.2.
  // Once the count has reached max_num_frames_avg, a new sample weighs 1 / (max + 1), so old
  // damage fades gradually. Reset zeroes only the count, which makes the next sample replace the
  // old rate entirely.
  ratio_rate_ = (static_cast<float>(sample_count_) * ratio_rate_ +
                 damage_area_ratio / static_cast<float>(elapsed)) /
                static_cast<float>(sample_count_ + 1);
  sample_count_ = std::min(sample_count_ + 1, config.max_num_frames_avg);
  CategorizeDamageRatioRate(curr_frame, config);
  absent_ = false;
}

void OverlayCandidateTemporalTracker::CategorizeDamageRatioRate(uint64_t curr_frame,
                                                                const Config& config) {
  // Hysteresis keeps the modeled gain from jittering: with 10 frames the step is 0.1, so a
  // category of 0.5 holds at a rate of 0.55 and moves to 0.65 when the rate gets there.
  if (std::fabs(ratio_rate_ - ratio_rate_category_) >=
      1.0f / static_cast<float>(config.max_num_frames_avg)) {
    ratio_rate_category_ = ratio_rate_;
  }
}

bool OverlayCandidateTemporalTracker::IsAbsent() {
  // Reading changes the state: a second call without an AddRecord in between returns true.
  const bool was_absent = absent_;
  absent_ = true;
  return was_absent;
}

bool OverlayCandidateTemporalTracker::IsActivelyChanging(uint64_t curr_frame,
                                                         const Config& config) const {
  return LastChangeFrameCount(curr_frame) < static_cast<uint64_t>(config.max_num_frames_avg);
}

uint64_t OverlayCandidateTemporalTracker::LastChangeFrameCount(uint64_t curr_frame) const {
  // The subtraction is unsigned, so a curr_frame behind the last change would wrap to a huge
  // count.
  return curr_frame - frame_last_change_;
}

int OverlayCandidateTemporalTracker::GetModeledPowerGain(uint64_t curr_frame,
                                                         const Config& config,
                                                         int display_area) {
  // Below the threshold the gain is negative: a category of 0 with a threshold of 0.3 turns an
  // area of 1000 into -300.
  return static_cast<int>(static_cast<float>(display_area) *
                          (ratio_rate_category_ - config.damage_rate_threshold));
}

}  // namespace zell
