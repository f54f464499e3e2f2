/*
 * Finds what opaque content hides and trims the quads behind it. RemoveOverdrawQuads first
 * collects the areas of passes whose backdrop filters move pixels, then walks each eligible pass
 * from its first quad, the frontmost, to its last. The walk keeps one occlusion region in target
 * space: OccludingRect supplies its rects, ReduceComplexity bounds their number, and
 * MaybeSplitQuad cuts up quads that stay partly visible. Occluders are rounded inward and the
 * quads tested against them outward, so rounding leaves too much visible rather than too little.
 * Quads that share a state must be neighbours, because a change of the state pointer drives the
 * updates.
 */
#include "components/zell/service/display/overdraw_removal.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/containers/flat_map.h"
#include "base/numerics/checked_math.h"
#include "gfx/geometry/rect_conversions.h"
#include "gfx/geometry/rrect_f.h"
#include "lamc/base/math_util.h"
#include "lamc/base/region.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"

namespace zell {

namespace {

// An area that overflows int counts as the largest possible. A 50000x50000 rect has 2.5 billion
// pixels, above the int maximum of about 2.147 billion, so ReduceComplexity prefers to drop
// smaller rects.
uint64_t AreaOrMax(const gfx::Rect& rect) {
  base::CheckedNumeric<int> area = rect.size().GetCheckedArea();
  return area.IsValid() ? static_cast<uint64_t>(area.ValueOrDie())
                        : std::numeric_limits<uint64_t>::max();
}

// The rect a shared quad state occludes, or an empty rect when it occludes
// nothing.
gfx::Rect OccludingRect(const SharedQuadState& state) {
  // Anything translucent lets the content behind it show through, so it hides nothing.
  if (state.opacity != 1.0f || !state.are_contents_opaque)
    return gfx::Rect();
  // With opaque content these two modes replace the target's pixels; other modes may mix in what
  // lies behind.
  if (state.blend_mode != KvBlendMode::kSrc && state.blend_mode != KvBlendMode::kSrcOver)
    return gfx::Rect();
  // A rect turned by 45 degrees no longer fills an axis-aligned rect, which is the only shape the
  // occlusion region can hold.
  if (!state.quad_to_target_transform.NonDegeneratePreserves2dAxisAlignment())
    return gfx::Rect();
  // Rounds inward: an edge at 0.5 becomes 1, so a pixel that is covered only in part does not
  // count as hidden.
  gfx::Rect rect = lamc::MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(
      state.quad_to_target_transform, state.visible_quad_layer_rect);
  // The corner bounds and the clip rect below are intersected without a transform, so both must
  // already be in target space.
  const gfx::RRectF& bounds = state.mask_filter_info.rounded_corner_bounds();
  const gfx::RRectF::Type type = bounds.GetType();
  if (type != gfx::RRectF::Type::kEmpty && type != gfx::RRectF::Type::kRect) {
    using Corner = gfx::RRectF::Corner;
    auto radius = [&bounds](Corner corner) { return bounds.GetCornerRadii(corner).x(); };
    // Insetting both sides by 0.3 of the radius clears a circular corner, since the arc's midpoint
    // lies about 0.293 of the radius from each side. For radius 10 the inner corner is at (3, 3),
    // about 9.9 from the arc's centre at (10, 10), hence inside it.
    const float top = 0.3f * std::max(radius(Corner::kUpperLeft), radius(Corner::kUpperRight));
    const float left = 0.3f * std::max(radius(Corner::kUpperLeft), radius(Corner::kLowerLeft));
    const float bottom =
        0.3f * std::max(radius(Corner::kLowerRight), radius(Corner::kLowerLeft));
    const float right =
        0.3f * std::max(radius(Corner::kUpperRight), radius(Corner::kLowerRight));
    gfx::RectF inner = bounds.rect();
    inner.Inset(gfx::InsetsF::TLBR(top, left, bottom, right));
    rect.Intersect(gfx::ToEnclosedRect(inner));
  }
  if (state.clip_rect)
    rect.Intersect(*state.clip_rect);
  return rect;
}

// Drops the smallest rects until the region has at most `limit` of them. Giving up occlusion costs
// some extra drawing but cannot hide a visible pixel.
void ReduceComplexity(lamc::Region* occlusion, int32_t limit) {
  while (occlusion->GetRegionComplexity() > limit) {
    gfx::Rect smallest;
    uint64_t smallest_area = std::numeric_limits<uint64_t>::max();
    bool found = false;
    for (gfx::Rect rect : *occlusion) {
      const uint64_t area = AreaOrMax(rect);
      // `found` is needed because an overflowing area equals the starting value and is never below
      // it. Without the flag, a region of such rects would leave `smallest` empty, subtract
      // nothing and loop forever.
      if (!found || area < smallest_area) {
        smallest = rect;
        smallest_area = area;
        found = true;
      }
    }
    occlusion->Subtract(smallest);
  }
}

// Splits the quad at `index` into the fragments of `visible`; returns the
// number of quads now standing in its place (1 when it was not split).
size_t MaybeSplitQuad(QuadList* quads,
                      size_t index,
                      const lamc::Region& visible,
                      const OverdrawRemovalParams& params,
                      std::vector<gfx::Rect>* fragments) {
  DrawQuad* quad = quads->ElementAt(index);
  fragments->clear();
  for (gfx::Rect rect : visible) {
    // Joining neighbours that share an edge keeps the fragment count, and so the number of extra
    // quads, low.
    auto shares = std::find_if(fragments->begin(), fragments->end(),
                               [&rect](const gfx::Rect& f) { return f.SharesEdgeWith(rect); });
    if (shares != fragments->end()) {
      shares->Union(rect);
    } else {
      fragments->push_back(rect);
      // Reaching the limit already gives up. A hole in the middle of a quad leaves four rects
      // (above, left, right, below), so with the default limit of 4 the quad stays whole.
      if (static_cast<int64_t>(fragments->size()) >= params.quad_fragment_limit)
        return 1;
    }
  }
  // Quads of these materials stay whole whatever the saving; the caller has already shrunk them to
  // the visible bounds.
  switch (quad->material) {
    case DrawQuad::Material::kDebugBorder:
    case DrawQuad::Material::kTextureContent:
    case DrawQuad::Material::kYuvVideoContent:
    case DrawQuad::Material::kVideoHole:
      return 1;
    default:
      break;
  }
  // A single fragment equals the bounds that the caller has already set, so a split would gain
  // nothing.
  if (fragments->size() < 2)
    return 1;

  base::CheckedNumeric<int> fragment_area = 0;
  for (const gfx::Rect& fragment : *fragments)
    fragment_area += fragment.size().GetCheckedArea();
  if (!fragment_area.IsValid())
    return 1;
  // The caller has set visible_rect to the bounds of what remains, so the saving is measured
  // against those bounds. If their area overflows int, the saving is not tested and the split goes
  // ahead.
  base::CheckedNumeric<int> visible_area = quad->visible_rect.size().GetCheckedArea();
  if (visible_area.IsValid()) {
    base::CheckedNumeric<int> saved = visible_area - fragment_area;
    if (!saved.IsValid())
      return 1;
    // The scale applies to both axes, hence twice. A 400x400 quad with an L of 70000 pixels left
    // saves 90000 at scale 1, well above the default minimum of 16384.
    const float saved_pixels = static_cast<float>(saved.ValueOrDie()) *
                               params.device_scale_factor * params.device_scale_factor;
    // Written as a negation so that a saving equal to the minimum, or a NaN, also keeps the quad
    // whole.
    if (!(saved_pixels > static_cast<float>(params.min_saved_split_area)))
      return 1;
  }

  const size_t count = fragments->size();
  auto at = quads->begin() + static_cast<ptrdiff_t>(index);
  // The copies go in before the original, which makes `count` neighbours starting at `index`. Each
  // then takes one fragment, and the caller steps over them all.
  quads->InsertCopyBeforeDrawQuad(at, count - 1);
  for (size_t i = 0; i < count; ++i)
    quads->ElementAt(index + i)->visible_rect = (*fragments)[i];
  return count;
}

void RemoveOverdrawFromPass(AggregatedRenderPass* pass,
                            const base::flat_map<AggregatedRenderPassId, gfx::Rect>& moving_rects,
                            const OverdrawRemovalParams& params,
                            std::vector<gfx::Rect>* scratch) {
  lamc::Region occlusion;
  lamc::Region backdrop_filter_region;
  // `intersects` and the two quad-space areas below are cached for this state and recomputed only
  // when the state changes. For the first state they stay at their initial values, as nothing lies
  // in front of it.
  const SharedQuadState* current = nullptr;
  bool intersects = false;
  lamc::Region occlusion_in_quad_space;
  gfx::Rect backdrop_filter_rect_in_quad_space;

  QuadList& quads = pass->quad_list;
  size_t index = 0;
  while (index < quads.size()) {
    DrawQuad* quad = quads.ElementAt(index);
    // Render pass quads neither occlude nor get culled here. Their filter area is recorded on
    // reaching them, so it affects only quads further back.
    if (quad->material == DrawQuad::Material::kAggregatedRenderPass) {
      auto it = moving_rects.find(AggregatedRenderPassDrawQuad::MaterialCast(quad)->render_pass_id);
      if (it != moving_rects.end())
        backdrop_filter_region.Union(it->second);
      ++index;
      continue;
    }
    const SharedQuadState* state = quad->shared_quad_state;
    if (state->sorting_context_id != 0) {
      ++index;
      continue;
    }
    if (!current) {
      current = state;
    } else if (state != current) {
      // A state's occluder is added only once the next state begins, so quads of one state never
      // hide each other.
      const gfx::Rect occluder = OccludingRect(*current);
      if (!occluder.IsEmpty()) {
        occlusion.Union(occluder);
        ReduceComplexity(&occlusion, params.occluder_complexity_limit);
      }
      current = state;
      const gfx::Transform& transform = state->quad_to_target_transform;
      // Rounds outward, so that the quads' whole footprint is compared with the occlusion.
      const gfx::Rect target_rect =
          lamc::MathUtil::MapEnclosingClippedRect(transform, state->visible_quad_layer_rect);
      intersects = occlusion.Intersects(target_rect);
      occlusion_in_quad_space.Clear();
      backdrop_filter_rect_in_quad_space = gfx::Rect();
      // Other transforms, such as a rotation, leave the quad-space region empty. Their quads are
      // tested in target space further down and are either culled or left whole.
      if (intersects && transform.IsPositiveScaleOrTranslation()) {
        const gfx::Transform inverse = transform.GetCheckedInverse();
        for (gfx::Rect rect : occlusion) {
          if (rect.Intersects(target_rect)) {
            occlusion_in_quad_space.Union(
                lamc::MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(inverse, rect));
          }
        }
        if (backdrop_filter_region.bounds().Intersects(target_rect)) {
          for (gfx::Rect rect : backdrop_filter_region) {
            backdrop_filter_rect_in_quad_space.Union(
                lamc::MathUtil::MapEnclosedRectWith2dAxisAlignedTransform(inverse, rect));
          }
        }
      }
    }

    size_t advance = 1;
    if (intersects) {
      // Only the size is cleared: the quad stays in the list, so the indexes of later quads hold.
      if (occlusion_in_quad_space.Contains(quad->visible_rect)) {
        quad->visible_rect.set_size(gfx::Size());
      } else if (occlusion_in_quad_space.Intersects(quad->visible_rect)) {
        lamc::Region visible(quad->visible_rect);
        visible.Subtract(occlusion_in_quad_space);
        // Shrinking to the bounds comes first and stands even if no split follows.
        quad->visible_rect = visible.bounds();
        // A remainder that touches a pixel-moving backdrop filter's area is not split, though it
        // has still been shrunk.
        if (!params.disable_splitting_quads &&
            !visible.Intersects(backdrop_filter_rect_in_quad_space)) {
          advance = MaybeSplitQuad(&quads, index, visible, params, scratch);
        }
      } else if (occlusion_in_quad_space.IsEmpty() &&
                 occlusion.Contains(lamc::MathUtil::MapEnclosingClippedRect(
                     state->quad_to_target_transform, quad->visible_rect))) {
        quad->visible_rect.set_size(gfx::Size());
      }
    }
    index += advance;
  }
}

}  // namespace

void RemoveOverdrawQuads(AggregatedRenderPassList* render_passes,
                         const OverdrawRemovalParams& params,
                         std::vector<gfx::Rect>* quad_split_scratch) {
  if (render_passes->empty())
    return;
  // Gathered over the whole list before any pass is trimmed, so the lookup does not depend on
  // where the filtered pass stands.
  std::vector<std::pair<AggregatedRenderPassId, gfx::Rect>> moving;
  for (const auto& pass : *render_passes) {
    if (!pass->backdrop_filters.IsEmpty() && pass->backdrop_filters.HasFilterThatMovesPixels()) {
      moving.emplace_back(pass->id, lamc::MathUtil::MapEnclosingClippedRect(
                                        pass->transform_to_root_target, pass->output_rect));
    }
  }
  const base::flat_map<AggregatedRenderPassId, gfx::Rect> moving_rects(std::move(moving));
  for (auto& pass : *render_passes) {
    // A lone quad has nothing to hide and nothing to hide it. An empty pass is not skipped, but
    // its loop ends at once.
    if (!pass->filters.IsEmpty() || !pass->backdrop_filters.IsEmpty() ||
        pass->quad_list.size() == 1) {
      continue;
    }
    RemoveOverdrawFromPass(pass.get(), moving_rects, params, quad_split_scratch);
  }
}

}  // namespace zell
