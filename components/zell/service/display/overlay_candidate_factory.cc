/*
 * Turns quads of one render pass into candidates for hardware planes, or gives the reason a quad
 * cannot become one. FromDrawQuad makes the checks common to the quad kinds and dispatches; quads
 * with a resource, solid colours and render passes meet again in FromDrawQuadResource, while video
 * holes take their own shorter path. PlaceDisplayRect must settle the transform and display rect
 * first, because damage and clipping are derived from them. A delegated context admits more quad
 * kinds and looser opacity than a direct one. The last two methods weigh a finished candidate
 * against a range of other quads.
 */
#include "components/zell/service/display/overlay_candidate_factory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/containers/flat_set.h"
#include "base/hash/hash.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "gfx/geometry/rect_conversions.h"
#include "gfx/overlay_transform_utils.h"
#include "lamc/base/math_util.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"
#include "zell_common/quads/tile_draw_quad.h"
#include "zell_common/quads/video_hole_draw_quad.h"

namespace zell {

namespace {

constexpr float kEpsilon = OverlayCandidate::kEpsilon;
// Extents at or below this count as 0.
constexpr float kTinyExtent = 9.536743e-7f;

// Corners do not count here because the candidate reports them apart, in has_mask_filter and
// rounded_corners; a rounded but otherwise solid quad is still flagged opaque.
bool IsOpaqueIgnoringCorners(const DrawQuad* quad) {
  const SharedQuadState* state = quad->shared_quad_state;
  return !quad->ShouldDrawWithBlending() && state->opacity >= 1.0f &&
         state->blend_mode == KvBlendMode::kSrcOver;
}

bool IsSupportedFormat(gfx::BufferFormat format) {
  switch (format) {
    case gfx::BufferFormat::BGR_565:
    case gfx::BufferFormat::RGBX_8888:
    case gfx::BufferFormat::RGBA_8888:
    case gfx::BufferFormat::BGRX_8888:
    case gfx::BufferFormat::BGRA_8888:
    case gfx::BufferFormat::YUV_420_BIPLANAR:
    case gfx::BufferFormat::P010:
      return true;
    default:
      return false;
  }
}

// Rounds outward, so a quad that covers only part of a pixel is taken to cover all of it.
gfx::Rect TargetRect(const DrawQuad* quad) {
  return gfx::ToEnclosingRect(lamc::MathUtil::MapClippedRect(
      quad->shared_quad_state->quad_to_target_transform, gfx::RectF(quad->rect)));
}

gfx::RectF VisibleRectInTargetSpace(const DrawQuad* quad) {
  return lamc::MathUtil::MapClippedRect(quad->shared_quad_state->quad_to_target_transform,
                                        gfx::RectF(quad->visible_rect));
}

}  // namespace

OverlayCandidateFactory::OverlayCandidateFactory(
    const AggregatedRenderPass* render_pass,
    DisplayResourceProvider* resource_provider,
    const std::vector<gfx::Rect>* surface_damage_rect_list,
    const KvM44* output_color_matrix,
    const gfx::RectF& primary_rect,
    bool is_delegated_context,
    bool supports_clip_rect,
    bool supports_arbitrary_transform)
    : render_pass_(render_pass),
      resource_provider_(resource_provider),
      surface_damage_rect_list_(surface_damage_rect_list),
      output_color_matrix_(output_color_matrix),
      primary_rect_(primary_rect),
      is_delegated_context_(is_delegated_context),
      supports_clip_rect_(supports_clip_rect),
      supports_arbitrary_transform_(supports_arbitrary_transform) {
  // Collects the damage rects that belong to some shared quad state. What no state claims is
  // united into one rect, which GetDamageRect later uses for quads without an index of their own.
  // An index past the end of the list is harmless here, as it never matches an i below.
  base::flat_set<size_t> assigned;
  for (const SharedQuadState* state : render_pass_->shared_quad_state_list) {
    if (state->damage_list_index)
      assigned.insert(*state->damage_list_index);
  }
  for (size_t i = 0; i < surface_damage_rect_list_->size(); ++i) {
    if (!assigned.contains(i))
      unassigned_surface_damage_.Union((*surface_damage_rect_list_)[i]);
  }
}

// Expects a freshly constructed candidate: fields that a path does not set, such as uv_rect for a
// solid colour, keep their defaults, and a leftover rpdq or colour would not be cleared. After a
// rejection the candidate may be partly filled, so the status has to be checked first.
OverlayCandidateFactory::CandidateStatus OverlayCandidateFactory::FromDrawQuad(
    const DrawQuad* quad,
    OverlayCandidate& candidate) const {
  const SharedQuadState* state = quad->shared_quad_state;
  // Any matrix other than a default-constructed one rejects the quad, whatever its kind.
  if (!(*output_color_matrix_ == KvM44()))
    return CandidateStatus::kRejectColorMatrix;
  // A delegated context takes partial opacity and passes it on in candidate.opacity; a direct one
  // accepts nothing but full opacity.
  if (!is_delegated_context_ && std::fabs(state->opacity - 1.0f) >= kEpsilon)
    return CandidateStatus::kRejectOpacity;
  candidate.opacity = state->opacity;
  candidate.rounded_corners = state->mask_filter_info.rounded_corner_bounds();
  if (state->blend_mode != KvBlendMode::kSrc && state->blend_mode != KvBlendMode::kSrcOver)
    return CandidateStatus::kRejectBlending;
  candidate.requires_overlay = OverlayCandidate::RequiresOverlay(quad);
  // -1 marks a quad with no damage entry of its own.
  candidate.overlay_damage_index =
      state->damage_list_index ? static_cast<int>(*state->damage_list_index) : -1;

  switch (quad->material) {
    case DrawQuad::Material::kAggregatedRenderPass:
      if (!is_delegated_context_)
        break;
      // Must be set before the call below, which leaves a candidate with rpdq out of the software
      // crop.
      candidate.rpdq = AggregatedRenderPassDrawQuad::MaterialCast(quad);
      return FromDrawQuadResource(quad, kInvalidResourceId, false, candidate);
    case DrawQuad::Material::kSolidColor: {
      if (!is_delegated_context_)
        break;
      const CandidateStatus status =
          FromDrawQuadResource(quad, kInvalidResourceId, false, candidate);
      // The colour is filled in even when the status above is a rejection.
      candidate.color = SolidColorDrawQuad::MaterialCast(quad)->color;
      candidate.is_solid_color = true;
      return status;
    }
    case DrawQuad::Material::kTextureContent:
      return FromTextureQuad(TextureDrawQuad::MaterialCast(quad), candidate);
    case DrawQuad::Material::kTiledContent: {
      if (!is_delegated_context_)
        break;
      const TileDrawQuad* tile = TileDrawQuad::MaterialCast(quad);
      if (tile->nearest_neighbor)
        return CandidateStatus::kRejectNearestFilter;
      const ResourceId id = tile->resource_id();
      const gfx::Size size = resource_provider_->GetResourceBackedSize(id);
      // Turns a texel coordinate into a fraction of the resource: 128 of 256 gives 0.5. An empty
      // resource gives 0 instead of a division by zero, and values too small to matter are
      // flattened to 0.
      auto ratio = [](float value, int extent) {
        if (extent <= 0)
          return 0.0f;
        const float r = value / static_cast<float>(extent);
        return std::fabs(r) <= kTinyExtent ? 0.0f : r;
      };
      // The uv rect has to be in place before FromDrawQuadResource, which uses it to map the
      // damage and to crop.
      candidate.uv_rect = gfx::RectF(ratio(tile->tex_coord_rect.x(), size.width()),
                                     ratio(tile->tex_coord_rect.y(), size.height()),
                                     ratio(tile->tex_coord_rect.width(), size.width()),
                                     ratio(tile->tex_coord_rect.height(), size.height()));
      return FromDrawQuadResource(quad, id, false, candidate);
    }
    case DrawQuad::Material::kVideoHole:
      return FromVideoHoleQuad(VideoHoleDrawQuad::MaterialCast(quad), candidate);
    default:
      break;
  }
  return CandidateStatus::kRejectQuadKind;
}

OverlayCandidateFactory::CandidateStatus OverlayCandidateFactory::FromTextureQuad(
    const TextureDrawQuad* quad,
    OverlayCandidate& candidate) const {
  if (!is_delegated_context_ && quad->overlay_priority_hint == OverlayPriority::kLow)
    return CandidateStatus::kRejectLowPriority;
  if (quad->nearest_neighbor)
    return CandidateStatus::kRejectNearestFilter;
  if (is_delegated_context_) {
    candidate.color = quad->background_color;
  } else {
    // Outside a delegated context the background colour is not passed on, so only backgrounds that
    // can be left out are let through: fully transparent, or black under a quad that is plainly
    // opaque.
    const KvColor4f& background = quad->background_color;
    const bool transparent = background == KvColors::kTransparent;
    const bool opaque_black = background == KvColors::kBlack && OverlayCandidate::IsPlainlyOpaque(quad);
    if (!transparent && !opaque_black)
      return CandidateStatus::kRejectBlending;
  }
  // Set before the shared path for the same reason as for tiles: damage and cropping both read it.
  candidate.uv_rect = gfx::BoundingRect(quad->uv_top_left, quad->uv_bottom_right);
  const CandidateStatus status =
      FromDrawQuadResource(quad, quad->resource_id(), quad->y_flipped, candidate);
  if (status != CandidateStatus::kAccepted)
    return status;
  // Has to follow FromDrawQuadResource, which supplies the format, clip rect, display rect and
  // resource size used here.
  if (!is_delegated_context_ && candidate.requires_overlay)
    HandleClipAndSubsampling(candidate);
  // Without a declared resource size the hint keeps the value the candidate came with, kNone by
  // default.
  if (!quad->resource_size_in_pixels.IsEmpty()) {
    candidate.priority_hint = quad->is_video_frame ? gfx::OverlayPriorityHint::kVideo
                                                   : gfx::OverlayPriorityHint::kRegular;
  }
  // The mailbox is only known once the shared path has succeeded, so this check comes last.
  if (!candidate.mailbox.IsSharedImage())
    return CandidateStatus::kRejectNotSharedImage;
  return CandidateStatus::kAccepted;
}

// Leaves display_rect in one of two spaces. With arbitrary transforms it stays the quad's own rect
// and the matrix travels with the candidate; otherwise the matrix is reduced to an overlay
// transform and the rect is mapped to target space. Later steps tell the two apart by the type
// held in candidate.transform.
OverlayCandidateFactory::CandidateStatus OverlayCandidateFactory::PlaceDisplayRect(
    const DrawQuad* quad,
    bool y_flipped,
    OverlayCandidate& candidate) const {
  const gfx::Transform& transform = quad->shared_quad_state->quad_to_target_transform;
  candidate.display_rect = gfx::RectF(quad->rect);
  if (supports_arbitrary_transform_) {
    gfx::Transform full = transform;
    if (y_flipped) {
      // PreConcat makes the flip act on quad coordinates before the mapping to target space; for a
      // height of 100 it sends y = 0 to 100 and y = 100 to 0.
      full.PreConcat(gfx::OverlayTransformToTransform(gfx::OVERLAY_TRANSFORM_FLIP_VERTICAL,
                                                      candidate.display_rect.size()));
    }
    candidate.transform = full;
    return CandidateStatus::kAccepted;
  }
  std::optional<gfx::OverlayTransform> overlay =
      OverlayCandidate::GetOverlayTransform(transform, y_flipped);
  if (!overlay) {
    // A direct context gets one general reason; the finer sorting below is only for delegated
    // ones.
    if (!is_delegated_context_)
      return CandidateStatus::kRejectNotAxisAligned;
    if (transform.HasPerspective() || !transform.IsFlat())
      return CandidateStatus::kRejectTransform3d;
    const gfx::Vector3dF x_axis = transform.MapVector(gfx::Vector3dF(1, 0, 0));
    const gfx::Vector3dF y_axis = transform.MapVector(gfx::Vector3dF(0, 1, 0));
    // The mapped axes of a pure rotation stay perpendicular, so their dot product is near 0. Axes
    // (1, 0) and (0.5, 1) give 0.5 and count as shear, while a 45 degree turn gives 0 and is
    // reported as rotation.
    if (std::fabs(x_axis.x() * y_axis.x() + x_axis.y() * y_axis.y()) > 1e-4f)
      return CandidateStatus::kRejectTransformShear;
    return CandidateStatus::kRejectTransformRotation;
  }
  candidate.transform = *overlay;
  // Scale and translation survive only in this mapped rect, since the overlay transform holds
  // nothing but flips and quarter turns.
  candidate.display_rect = transform.MapRect(candidate.display_rect);
  return CandidateStatus::kAccepted;
}

// Common path for quads with or without a resource. kInvalidResourceId means there is none, in
// which case the format, colour space and mailbox are left as they came.
OverlayCandidateFactory::CandidateStatus OverlayCandidateFactory::FromDrawQuadResource(
    const DrawQuad* quad,
    ResourceId resource_id,
    bool y_flipped,
    OverlayCandidate& candidate) const {
  const bool has_resource = resource_id != kInvalidResourceId;
  // The provider is asked about the resource only when there is one; solid colours and render
  // passes skip this test.
  if (has_resource && !resource_provider_->IsOverlayCandidate(resource_id))
    return CandidateStatus::kRejectNotOverlayResource;
  if (quad->visible_rect.IsEmpty())
    return CandidateStatus::kRejectEmptyRect;
  if (has_resource) {
    candidate.format = resource_provider_->GetBufferFormat(resource_id);
    candidate.color_space = resource_provider_->GetOverlayColorSpace(resource_id);
    candidate.hdr_metadata = resource_provider_->GetHDRMetadata(resource_id);
    if (!IsSupportedFormat(candidate.format))
      return CandidateStatus::kRejectBufferFormat;
  }
  // Nothing below may move ahead of this call: the fallback size, the damage and the crop all
  // start from the display rect it sets.
  const CandidateStatus placed = PlaceDisplayRect(quad, y_flipped, candidate);
  if (placed != CandidateStatus::kAccepted)
    return placed;
  const SharedQuadState* state = quad->shared_quad_state;
  candidate.clip_rect = state->clip_rect;
  candidate.is_opaque = IsOpaqueIgnoringCorners(quad);
  candidate.has_mask_filter = !state->mask_filter_info.rounded_corner_bounds().IsEmpty();
  if (has_resource) {
    candidate.resource_size_in_pixels = resource_provider_->GetResourceBackedSize(resource_id);
  } else {
    // Without a resource the display rect stands in for the buffer size, truncated to whole
    // pixels: 100.7 by 50.2 gives 100 by 50. Negative extents become 0.
    candidate.resource_size_in_pixels =
        gfx::Size(static_cast<int>(std::max(0.0f, candidate.display_rect.width())),
                  static_cast<int>(std::max(0.0f, candidate.display_rect.height())));
  }
  // Needs the resource size and uv rect set above, and must run before the crop below: it maps the
  // whole quad rect onto the uv rect, and a uv rect already cut down would put the damage in the
  // wrong place.
  AssignDamage(quad, candidate);
  candidate.resource_id = resource_id;
  if (has_resource)
    candidate.mailbox = resource_provider_->GetMailbox(resource_id);

  if (is_delegated_context_ && !candidate.rpdq && !supports_clip_rect_) {
    // The plane cannot be clipped by the hardware: crop it here.
    gfx::RectF clip = OverlayCandidate::DisplayRectInTargetSpace(candidate);
    if (candidate.clip_rect)
      clip.Intersect(gfx::RectF(*candidate.clip_rect));
    // The visible rect is mapped and intersected only when it differs from the full rect, as
    // otherwise it would not narrow the clip.
    if (quad->visible_rect != quad->rect)
      clip.Intersect(VisibleRectInTargetSpace(quad));
    clip.Intersect(primary_rect_);
    // With an overlay transform this trims the display rect and uv rect together, so the remaining
    // part keeps its scale. A clip that misses the plane leaves an empty display rect, rejected
    // just below.
    OverlayCandidate::ApplyClip(candidate, clip);
    if (candidate.display_rect.IsEmpty())
      return CandidateStatus::kRejectEmptyRect;
    candidate.clip_rect.reset();
  }

  // 24 bytes: the quad rect and the frame sink id of the resource's surface.
  uint32_t key[6] = {static_cast<uint32_t>(quad->rect.x()), static_cast<uint32_t>(quad->rect.y()),
                     static_cast<uint32_t>(quad->rect.width()),
                     static_cast<uint32_t>(quad->rect.height()), 0, 0};
  // Without a resource both ids stay 0, so such quads are told apart by their rects alone.
  if (has_resource) {
    const FrameSinkId& sink = resource_provider_->GetSurfaceId(resource_id).frame_sink_id();
    key[4] = sink.client_id();
    key[5] = sink.sink_id();
  }
  // The resource id is not part of the key, so a surface that swaps buffers from frame to frame
  // keeps its tracking id as long as its quad rect stays the same. Two quads with equal rects from
  // the same sink share an id.
  candidate.tracking_id = static_cast<uint32_t>(
      base::FastHash(base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key), sizeof(key))));
  return CandidateStatus::kAccepted;
}

// A video hole has no resource to query, so only placement, opacity, corners and damage are filled
// in here.
OverlayCandidateFactory::CandidateStatus OverlayCandidateFactory::FromVideoHoleQuad(
    const VideoHoleDrawQuad* quad,
    OverlayCandidate& candidate) const {
  const CandidateStatus placed = PlaceDisplayRect(quad, false, candidate);
  if (placed != CandidateStatus::kAccepted)
    return placed;
  candidate.is_opaque = IsOpaqueIgnoringCorners(quad);
  candidate.has_mask_filter =
      !quad->shared_quad_state->mask_filter_info.rounded_corner_bounds().IsEmpty();
  AssignDamage(quad, candidate);
  // The id comes from the plane's token and not from the rect, so a hole that moves or changes
  // size keeps its tracking id.
  uint64_t token[2] = {quad->overlay_plane_id.GetHighForSerialization(),
                       quad->overlay_plane_id.GetLowForSerialization()};
  candidate.tracking_id = static_cast<uint32_t>(base::FastHash(
      base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(token), sizeof(token))));
  return CandidateStatus::kAccepted;
}

// Replaces the clip rect of a 4:2:0 candidate by an equivalent crop: uv rect and display rect are
// cut, and the clip is then dropped. Other formats, and candidates without a clip, pass through
// unchanged.
void OverlayCandidateFactory::HandleClipAndSubsampling(OverlayCandidate& candidate) const {
  if (!candidate.clip_rect || (candidate.format != gfx::BufferFormat::YUV_420_BIPLANAR &&
                               candidate.format != gfx::BufferFormat::P010)) {
    return;
  }
  gfx::RectF clip(*candidate.clip_rect);
  // The clip is also limited to the primary rect and snapped to whole pixels; an empty primary
  // rect means there is no such limit.
  if (!primary_rect_.IsEmpty())
    clip = gfx::RectF(gfx::ToNearestRect(gfx::IntersectRects(clip, primary_rect_)));
  const gfx::RectF& display = candidate.display_rect;
  if (display.width() > 0 && display.height() > 0) {
    // The clip is in display orientation; a flipped or rotated plane crops
    // the matching part of its buffer.
    const gfx::OverlayTransform* overlay =
        std::get_if<gfx::OverlayTransform>(&candidate.transform);
    const gfx::Transform orientation =
        overlay ? gfx::OverlayTransformToTransform(*overlay, gfx::SizeF(1, 1)) : gfx::Transform();
    gfx::RectF uv = orientation.MapRect(candidate.uv_rect);
    // uv units per display pixel. These rest on the display rect as it was before clipping, so
    // that rect may only be cut after the uv rect is done.
    const float x_scale = uv.width() / display.width();
    const float y_scale = uv.height() / display.height();
    const gfx::RectF clipped_uv(uv.x() + (clip.x() - display.x()) * x_scale,
                                uv.y() + (clip.y() - display.y()) * y_scale,
                                clip.width() * x_scale, clip.height() * y_scale);
    // The clip may reach past the plane, which would push the computed uv outside the original;
    // the intersection keeps the crop within the part of the buffer the quad used.
    uv.Intersect(clipped_uv);
    const std::optional<gfx::RectF> back = orientation.InverseMapRect(uv);
    candidate.uv_rect = back ? *back : uv;
  }
  candidate.display_rect.Intersect(clip);
  candidate.clip_rect.reset();
  // The plane is placed on whole pixels, and this rounding comes after the uv crop, which used the
  // exact edges.
  candidate.display_rect = gfx::RectF(gfx::ToRoundedRect(candidate.display_rect));

  // 4:2:0 planes: the crop starts and ends on even pixels of the resource.
  const gfx::Size& size = candidate.resource_size_in_pixels;
  // The divisions below need a non-zero extent in both directions.
  if (size.IsEmpty())
    return;
  // Rounds to a pixel, then clears the lowest bit to step down to an even one: 0.33 of 100 pixels
  // is 33, becomes 32 and returns as 0.32.
  auto even_origin = [](float uv, int extent) {
    const int pixels = static_cast<int>(std::round(uv * static_cast<float>(extent)));
    return static_cast<float>(pixels & ~1) / static_cast<float>(extent);
  };
  // Rounds down to an even count as well: 51 of 100 pixels becomes 50. A single pixel cannot form
  // an even extent and gives 0.
  auto even_extent = [](float uv, int extent) {
    if (uv <= kTinyExtent)
      return 0.0f;
    const int pixels = static_cast<int>(std::round(uv * static_cast<float>(extent)));
    return pixels > 1 ? static_cast<float>(pixels & ~1) / static_cast<float>(extent) : 0.0f;
  };
  candidate.uv_rect = gfx::RectF(even_origin(candidate.uv_rect.x(), size.width()),
                                 even_origin(candidate.uv_rect.y(), size.height()),
                                 even_extent(candidate.uv_rect.width(), size.width()),
                                 even_extent(candidate.uv_rect.height(), size.height()));
}

// Damage in target space. A quad with an index gets the rect listed for its surface, uncut by the
// display rect; one without gets the part of its display rect that lies in the unclaimed damage.
gfx::RectF OverlayCandidateFactory::GetDamageRect(const DrawQuad* quad,
                                                  const OverlayCandidate& candidate) const {
  const std::optional<size_t>& index = quad->shared_quad_state->damage_list_index;
  if (index) {
    // A client-derived index beyond the list gives no damage.
    if (*index >= surface_damage_rect_list_->size())
      return gfx::RectF();
    return gfx::RectF((*surface_damage_rect_list_)[*index]);
  }
  gfx::RectF damage = OverlayCandidate::DisplayRectInTargetSpace(candidate);
  damage.Intersect(gfx::RectF(unassigned_surface_damage_));
  return damage;
}

// Records the damaged area in target space and carries the damage rect over into pixels of the
// resource. The steps go from target space to quad space, then to a fraction of the quad, to uv
// and finally to pixels.
void OverlayCandidateFactory::AssignDamage(const DrawQuad* quad,
                                           OverlayCandidate& candidate) const {
  const gfx::RectF damage = GetDamageRect(quad, candidate);
  candidate.damage_area_estimate = damage.size().GetArea();
  const gfx::Transform& transform = quad->shared_quad_state->quad_to_target_transform;
  std::optional<gfx::RectF> in_quad = transform.InverseMapRect(damage);
  if (!in_quad) {
    // A matrix that cannot be inverted gives no way back to the quad, so the whole resource is
    // marked as damaged.
    candidate.damage_rect = gfx::RectF(gfx::SizeF(candidate.resource_size_in_pixels));
    return;
  }
  gfx::RectF rect = *in_quad;
  // With an identity matrix, a quad at (10, 10) of 64 by 32 and damage (10, 10) of 32 by 16 give
  // the fraction (0, 0, 0.5, 0.5). A uv rect (0.5, 0, 0.5, 1) turns that into (0.5, 0, 0.25, 0.5),
  // and a 200 by 100 resource into (100, 0, 50, 50).
  rect.Offset(-static_cast<float>(quad->rect.x()), -static_cast<float>(quad->rect.y()));
  // A quad with no width or height would divide by zero, so its scaling is skipped.
  if (quad->rect.width() != 0 && quad->rect.height() != 0)
    rect.Scale(1.0f / quad->rect.width(), 1.0f / quad->rect.height());
  if (!candidate.uv_rect.IsEmpty()) {
    // Scale before offset: the other order would scale the uv origin as well.
    rect.Scale(candidate.uv_rect.width(), candidate.uv_rect.height());
    rect.Offset(candidate.uv_rect.x(), candidate.uv_rect.y());
  }
  rect.Scale(candidate.resource_size_in_pixels.width(), candidate.resource_size_in_pixels.height());
  candidate.damage_rect = rect;
}

// Estimates how much of the candidate's damage stays uncovered by the quads in [first, end), in
// target pixels.
float OverlayCandidateFactory::EstimateVisibleDamage(const DrawQuad* quad,
                                                     const OverlayCandidate& candidate,
                                                     QuadList::ConstIterator first,
                                                     QuadList::ConstIterator end) const {
  const gfx::Rect damage = gfx::ToEnclosingRect(GetDamageRect(quad, candidate));
  float area = static_cast<float>(damage.size().Area64());
  for (auto it = first; it != end; ++it) {
    const DrawQuad* above = *it;
    // Only a quad that hides everything behind it may reduce the damage; blended or rounded quads
    // leave the estimate as it is.
    if (!OverlayCandidate::IsPlainlyOpaque(above) || OverlayCandidate::IsInvisibleQuad(above))
      continue;
    const gfx::Rect overlap = gfx::IntersectRects(TargetRect(above), damage);
    area -= static_cast<float>(overlap.size().Area64());
  }
  // Each quad is subtracted on its own, so area shared by two of them counts twice. Damage of
  // 10000 under two quads that each cover the same 6000 comes to -2000, which is raised to 0.
  return std::max(0.0f, area);
}

// True if a render pass quad in the range that touches the candidate has a backdrop filter. Such a
// filter reads the pixels behind it, which would be missing once the candidate sits on a plane of
// its own.
bool OverlayCandidateFactory::IsOccludedByFilteredQuad(
    const OverlayCandidate& candidate,
    QuadList::ConstIterator first,
    QuadList::ConstIterator end,
    const base::flat_map<AggregatedRenderPassId, const lamc::FilterOperations*>&
        render_pass_backdrop_filters) const {
  const gfx::RectF display = OverlayCandidate::DisplayRectInTargetSpace(candidate);
  for (auto it = first; it != end; ++it) {
    const DrawQuad* quad = *it;
    if (quad->material != DrawQuad::Material::kAggregatedRenderPass)
      continue;
    if (!gfx::RectF(TargetRect(quad)).Intersects(display))
      continue;
    // Only the presence of the pass id in the map counts; the filters themselves are not examined.
    if (render_pass_backdrop_filters.contains(
            AggregatedRenderPassDrawQuad::MaterialCast(quad)->render_pass_id)) {
      return true;
    }
  }
  return false;
}

}  // namespace zell
