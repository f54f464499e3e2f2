// The aggregator's first walk: from the root surface down, every pass that
// will be drawn, the damage each contributes to its parent, the surfaces it
// reaches and those that only copy requests need, before any quad is copied.

#include "components/zell/service/display/surface_aggregator.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/auto_reset.h"
#include "base/check.h"
#include "components/zell/service/display/resolved_frame_data.h"
#include "components/zell/service/display/surface_aggregator_internal.h"
#include "components/zell/service/surfaces/surface.h"
#include "lamc/base/math_util.h"
#include "zell_common/display/filter_damage.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {

using aggregator_internal::MapEnclosed;
using aggregator_internal::ScaleToSurfaceQuad;

namespace {

// A surface quad this close (on every edge) to the root pass's output rect
// makes the frame fullscreen.
constexpr int kFullscreenTolerance = 8;
// Damage mapped into a pass ignores errors this small.
constexpr float kDamageMappingError = 0.001f;

// Compares the four edges, not origin and size, so the sizes may differ by twice the tolerance:
// with 8, a rect that sticks out by 8 on both sides is 16 wider and still matches.
bool ApproximatelyEqual(const gfx::Rect& a, const gfx::Rect& b, int tolerance) {
  return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
         std::abs(a.right() - b.right()) <= tolerance &&
         std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// The quad's rect in its target, cut to its clip.
gfx::Rect ClippedQuadRectangle(const DrawQuad& quad) {
  gfx::Rect rect = lamc::MathUtil::MapEnclosingClippedRect(
      quad.shared_quad_state->quad_to_target_transform, quad.rect);
  // The clip is in target space, so it can only be applied once the quad has been mapped there.
  if (quad.shared_quad_state->clip_rect)
    rect.Intersect(*quad.shared_quad_state->clip_rect);
  return rect;
}

// What a pass takes from the pass that embeds it (none for a frame's root
// pass): drawing, and being inside a cached or a pixel-moving filter pass.
void InheritPassFlags(const CompositorRenderPass& render_pass,
                      const AggregationPassData* parent_data,
                      AggregationPassData& pass_data) {
  const bool moves_pixels = render_pass.filters.HasFilterThatMovesPixels();
  // An embedded surface's root pass does get the embedding pass's data here; null is left for the
  // surface a walk starts from and for those reached only by reference. In that case will_draw
  // stays as it was found.
  if (!parent_data) {
    if (render_pass.cache_render_pass)
      pass_data.inside_cached_pass = true;
    if (moves_pixels)
      pass_data.inside_pixel_moving_filter_pass = true;
    return;
  }
  // Flags are raised here and not lowered, so a pass drawn by several parents ends up with what
  // any of them passes on.
  if (parent_data->will_draw)
    pass_data.will_draw = true;
  if (render_pass.cache_render_pass || parent_data->inside_cached_pass)
    pass_data.inside_cached_pass = true;
  if (moves_pixels || parent_data->inside_pixel_moving_filter_pass)
    pass_data.inside_pixel_moving_filter_pass = true;
}

// `parent_damage` in the embedded surface's space, through the inverse of
// the quad's transform and the surface's scale.
gfx::Rect DamageInChildSurface(const gfx::Transform& quad_to_target,
                               float x_scale,
                               float y_scale,
                               const gfx::Rect& parent_damage) {
  // Checked before the inverse, so that a flattened quad with no damage around it does not fall
  // into the branch that reports everything.
  if (parent_damage.IsEmpty())
    return gfx::Rect();
  gfx::Transform to_child;
  // Starting at half the minimum keeps the right edge within int: -1073741824 + 2147483647 =
  // 1073741823.
  if (!quad_to_target.GetInverse(&to_child)) {
    // Nothing can be said about where the damage lands: all of it.
    return gfx::Rect(std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2,
                     std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
  }
  // Runs after the inverse, taking quad space to content pixels: at a scale of 2, damage 100 wide
  // in the quad is 50 wide in the content. ScaleToSurfaceQuad rules out a division by 0.
  to_child.PostScale(1.0f / x_scale, 1.0f / y_scale);
  return lamc::MathUtil::ProjectEnclosingClippedRect(to_child, parent_damage);
}

}  // namespace

// Returns the surface's damage in the space of its root pass (for the root surface, after the root
// transform). An empty rect also stands for a surface that could not be entered, ran out of walk
// steps or has no valid frame, so callers cannot tell these from an unchanged one.
gfx::Rect SurfaceAggregator::PrewalkSurface(ResolvedFrameData& resolved_frame,
                                            ResolvedPassData* parent_pass,
                                            const gfx::Rect& damage_from_parent,
                                            PrewalkResult& result) {
  Surface* surface = resolved_frame.surface();
  // The order matters: a surface that may not be entered uses up no walk step.
  if (!CanEnterSurface(resolved_frame) || !TakeWalkStep())
    return gfx::Rect();
  // Done before the validity check, so a change is noted even when the frame turns out to be
  // unusable.
  if (CheckFrameSinksChanged(resolved_frame))
    result.frame_sinks_changed = true;
  if (!resolved_frame.is_valid())
    return gfx::Rect();

  DebugLogSurface(surface, resolved_frame.WillDraw());
  ++statistics_->prewalked_surface_count;

  ResolvedPassData& root_pass = resolved_frame.GetRootRenderPassData();
  if (parent_pass)
    parent_pass->aggregation().embedded_passes.insert(&root_pass);

  gfx::Rect damage = resolved_frame.GetSurfaceDamage();

  EnterSurface(resolved_frame);
  // The transform is the identity because the root pass is where the transforms to the root start.
  // Handing on parent_pass lets the embedding pass's flags reach this surface.
  damage.Union(PrewalkRenderPass(resolved_frame, root_pass, damage_from_parent, gfx::Transform(),
                                 parent_pass, result));

  if (parent_pass && root_pass.aggregation().has_contributing_damage)
    parent_pass->aggregation().has_contributing_damage = true;

  if (!damage.IsEmpty()) {
    gfx::Rect damage_to_report = damage;
    // The caller gets the damage in the transformed space, while the surface is told in its own.
    // The second mapping starts from the already mapped rect, so the report is that rect brought
    // back.
    if (IsRootSurface(surface)) {
      damage = MapEnclosed(root_surface_transform_, damage);
      damage_to_report = MapEnclosed(root_surface_transform_.InverseOrIdentity(), damage);
    }
    surface->NotifyAggregatedDamage(damage_to_report, expected_display_time_);
  }

  // Comes before the loop below looks for copy requests in the passes, so that requests taken here
  // can still count in this walk.
  surface->TakeCopyOutputRequestsFromClient();
  if (surface->IsVideoCaptureOnFromClient())
    result.video_capture_enabled = true;

  // Asked only after the passes were walked, since InheritPassFlags may have set will_draw on the
  // way.
  if (root_pass.aggregation().will_draw)
    surface->OnWillBeDrawn();

  const CompositorFrame& frame = surface->GetActiveOrInterpolatedFrame();
  for (const SurfaceRange& range : frame.metadata.referenced_surfaces) {
    // A range is filed under the frame sink of its end and, if that differs, of its start too, so
    // it can be found from either.
    damage_ranges_[range.end().frame_sink_id()].push_back(range);
    if (range.HasDifferentFrameSinkIds())
      damage_ranges_[range.start()->frame_sink_id()].push_back(range);
  }

  // Copied (prewalking may resolve other surfaces, not this one) onto the
  // stack the nested prewalks share; they leave it as they found it.
  const size_t first_referenced = prewalk_referenced_.size();
  prewalk_referenced_.insert(prewalk_referenced_.end(),
                             surface->active_referenced_surfaces().begin(),
                             surface->active_referenced_surfaces().end());
  const size_t end_referenced = prewalk_referenced_.size();
  for (size_t i = first_referenced; i < end_referenced; ++i) {
    // Copied by value, and reached by index, because the nested walk below may grow this vector
    // and move its storage.
    const SurfaceId id = prewalk_referenced_[i];
    if (contained_surfaces_.contains(id))
      continue;
    result.undrawn_surfaces.insert(id);
    // Walked without a parent and with the returned damage dropped: such a surface adds no damage
    // and inherits no flags, but its own references, copy requests and colour usage still count.
    if (ResolvedFrameData* undrawn = GetResolvedFrame(id))
      PrewalkSurface(*undrawn, /*parent_pass=*/nullptr, gfx::Rect(), result);
  }
  prewalk_referenced_.resize(first_referenced);

  // Left until the walk has filled embedded_passes, the links from each pass to those it draws.
  for (ResolvedPassData& resolved_pass : resolved_frame.GetResolvedPasses()) {
    if (resolved_pass.render_pass().HasCopyOutputRequests()) {
      has_copy_requests_ = true;
      MarkAndPropagateCopyRequestPasses(resolved_pass);
    }
  }

  LeaveSurface(resolved_frame);
  result.content_color_usage =
      std::max(result.content_color_usage, frame.metadata.content_color_usage);
  return damage;
}

// Returns the damage in this pass's own space, cut to its output rect. damage_from_parent is
// damage beneath an embedded surface, so passes nested inside a frame are given none.
gfx::Rect SurfaceAggregator::PrewalkRenderPass(ResolvedFrameData& resolved_frame,
                                               ResolvedPassData& resolved_pass,
                                               const gfx::Rect& damage_from_parent,
                                               const gfx::Transform& transform_to_root_pass,
                                               ResolvedPassData* parent_pass,
                                               PrewalkResult& result) {
  // Passes may share passes: each frame gets a budget of its own, so that
  // one client's frame cannot cut the walk of the others short.
  size_t& pass_walks = resolved_frame.pass_walks();
  // The depth limit bounds the recursion, the budget the repeats: if each of 10 passes draws the
  // one before it twice, the first would be walked 2^9 = 512 times. A pass over either limit adds
  // no damage.
  if (pass_walk_depth_ >= kMaxPassDepth || pass_walks >= kMaxPassWalksPerSurface)
    return gfx::Rect();
  ++pass_walks;
  base::AutoReset<size_t> depth(&pass_walk_depth_, pass_walk_depth_ + 1);
  const CompositorRenderPass& render_pass = resolved_pass.render_pass();
  AggregationPassData& pass_data = resolved_pass.aggregation();

  if (render_pass.backdrop_filters.HasFilterThatMovesPixels())
    has_pixel_moving_backdrop_filter_ = true;

  const bool moves_pixels = render_pass.filters.HasFilterThatMovesPixels();
  // Has to precede the loop, because the children read these flags from this pass as they are
  // walked.
  InheritPassFlags(render_pass, parent_pass ? &parent_pass->aggregation() : nullptr, pass_data);

  // The frame keeps this flag for as long as it is active, so without the second test an unchanged
  // frame would report the damage again at each aggregation.
  if (render_pass.has_damage_from_contributing_content &&
      !resolved_frame.IsSameFrameAsLastAggregation()) {
    pass_data.has_contributing_damage = true;
  }

  gfx::Rect surface_damage = resolved_frame.GetSurfaceDamage();
  gfx::Transform root_pass_to_pass;
  if (!surface_damage.IsEmpty() && transform_to_root_pass.GetInverse(&root_pass_to_pass))
    surface_damage = lamc::MathUtil::ProjectEnclosingClippedRect(root_pass_to_pass, surface_damage);

  const float device_scale_factor = resolved_frame.surface()->device_scale_factor();
  gfx::Rect damage;
  const std::vector<const DrawQuad*>& quads = resolved_pass.prewalk_quads();
  // Goes from the back to the front, so that at each quad `damage` holds just what lies beneath
  // it; the intersection tests below depend on that.
  for (auto it = quads.rbegin(); it != quads.rend(); ++it) {
    const DrawQuad* quad = *it;
    const SharedQuadState* sqs = quad->shared_quad_state;
    gfx::Rect content_damage;
    gfx::Rect pass_space_damage;

    if (const auto* rpdq = QuadAs<CompositorRenderPassDrawQuad>(quad)) {
      ResolvedPassData* child = resolved_frame.GetRenderPassDataById(rpdq->render_pass_id);
      // Validation lets render pass quads name only earlier passes.
      CHECK(child);
      const CompositorRenderPass& child_pass = child->render_pass();
      const gfx::Rect area =
          lamc::MathUtil::MapEnclosingClippedRect(sqs->quad_to_target_transform, quad->rect);
      const bool hits_damage = area.Intersects(damage);
      const bool hits_parent = area.Intersects(damage_from_parent);
      const bool hits_surface = area.Intersects(surface_damage);
      if (hits_damage || hits_parent || hits_surface) {
        // The quad belongs to the client's frame, which the surface keeps for
        // the display to annotate.
        const_cast<CompositorRenderPassDrawQuad*>(rpdq)->intersects_damage_under = true;
        // A backdrop filter that moves pixels spreads damage under the quad over its whole area.
        // With an area of (0, 0, 100, 100), no damage yet and parent damage of (90, 90, 20, 20),
        // the union becomes (0, 0, 110, 110).
        if (child_pass.backdrop_filters.HasFilterThatMovesPixels()) {
          damage.Union(area);
          if (hits_parent)
            damage.Union(damage_from_parent);
          if (hits_surface)
            damage.Union(surface_damage);
        }
      }
      // Tested apart from the block above, since the filter draws beyond the quad and the expanded
      // rect can touch damage that the plain area misses.
      if (child_pass.filters.HasFilterThatMovesPixels()) {
        const gfx::Rect expanded =
            GetExpandedRectWithPixelMovingForegroundFilter(*rpdq, child_pass.filters);
        if (expanded.Intersects(damage) || expanded.Intersects(damage_from_parent) ||
            expanded.Intersects(surface_damage)) {
          damage.Union(expanded);
        }
      }
      pass_data.embedded_passes.insert(child);
      gfx::Transform child_to_root = transform_to_root_pass;
      // The quad's transform is applied first and the way to the root pass after it, so the child
      // can bring the surface's damage into its own space.
      child_to_root.PreConcat(sqs->quad_to_target_transform);
      content_damage = PrewalkRenderPass(resolved_frame, *child, gfx::Rect(), child_to_root,
                                         &resolved_pass, result);
      if (child->aggregation().has_contributing_damage)
        pass_data.has_contributing_damage = true;
    } else if (const auto* surface_quad = QuadAs<SurfaceDrawQuad>(quad)) {
      ResolvedFrameData* child_frame = GetResolvedFrame(surface_quad->surface_range);
      if (!child_frame) {
        // With no surface to show, the whole quad counts as damaged in each aggregation.
        content_damage = quad->rect;
      } else {
        // A surface other than the range's end is standing in, so the whole quad is damaged
        // whatever that surface reports.
        if (child_frame->surface_id() != surface_quad->surface_range.end())
          content_damage = quad->rect;
        float x_scale;
        float y_scale;
        const Surface* child_surface = child_frame->surface();
        // The ratio is parent over child: a parent at 2 with a child at 1 gives 2, so 10 damaged
        // content pixels cover 20 units of the quad.
        ScaleToSurfaceQuad(*surface_quad, child_surface->size_in_pixels(),
                           device_scale_factor / child_surface->device_scale_factor(), &x_scale,
                           &y_scale);
        gfx::Rect damage_to_child;
        // Only quads that may be merged into this pass are told what is damaged around them; for
        // the others the rect stays empty.
        if (CanPotentiallyMergePass(*surface_quad)) {
          gfx::Rect parent_damage = damage;
          parent_damage.Union(damage_from_parent);
          parent_damage.Union(surface_damage);
          damage_to_child =
              DamageInChildSurface(sqs->quad_to_target_transform, x_scale, y_scale, parent_damage);
        }
        const gfx::Rect child_damage =
            PrewalkSurface(*child_frame, &resolved_pass, damage_to_child, result);
        content_damage.Union(ScaleRectToEnclosing(child_damage, x_scale, y_scale));

        if (!content_damage.IsEmpty())
          pass_data.has_contributing_damage = true;
        // Having no parent is not enough, as surfaces reached by reference have none either; hence
        // the test for the root surface.
        if (!parent_pass && resolved_pass.is_root() && !result.fullscreen_surface &&
            IsRootSurface(resolved_frame.surface()) &&
            ApproximatelyEqual(ClippedQuadRectangle(*quad), render_pass.output_rect,
                               kFullscreenTolerance)) {
          result.fullscreen_surface = true;
        }
      }
    } else if (resolved_frame.IsNextFrameSinceLastAggregation()) {
      // Used only when the frame directly follows the one aggregated last. The rect is already in
      // pass space, so it skips the mapping below and is cut by the clip alone.
      pass_space_damage = GetQuadDamageRect(quad).value_or(gfx::Rect());
    }

    content_damage.Intersect(quad->visible_rect);
    if (!content_damage.IsEmpty()) {
      // Without the tolerance a rounding error would add a row or column of pixels: a right edge
      // at 100.0004 would be enclosed by 101 and not 100.
      pass_space_damage = lamc::MathUtil::MapEnclosingClippedRectIgnoringError(
          sqs->quad_to_target_transform, content_damage, kDamageMappingError);
    }
    if (!pass_space_damage.IsEmpty()) {
      if (sqs->clip_rect)
        pass_space_damage.Intersect(*sqs->clip_rect);
      damage.Union(pass_space_damage);
    }
  }

  if (!damage.IsEmpty()) {
    // The pass's own filter can carry a damaged pixel elsewhere, so damage to part of the pass
    // becomes damage to all of it.
    if (moves_pixels)
      damage.Union(render_pass.output_rect);
    damage.Intersect(render_pass.output_rect);
  }
  return damage;
}

// Works through the undrawn surfaces as a growing list: one without copy requests is replaced by
// the surfaces it references, one with requests has its passes copied and leaves the set.
void SurfaceAggregator::CopyUndrawnSurfaces(PrewalkResult& result) {
  // A separate list, because the set changes during the loop. The index and the copied id stay
  // valid when push_back moves the storage.
  std::vector<SurfaceId> surfaces(result.undrawn_surfaces.begin(), result.undrawn_surfaces.end());
  for (size_t i = 0; i < surfaces.size(); ++i) {
    const SurfaceId surface_id = surfaces[i];
    ResolvedFrameData* resolved_frame = GetResolvedFrame(surface_id);
    if (!resolved_frame)
      continue;
    Surface* surface = resolved_frame->surface();
    if (!surface->HasCopyOutputRequests()) {
      for (const SurfaceId& child : surface->active_referenced_surfaces()) {
        // A child already in the set is not queued again, so surfaces that reference each other do
        // not keep the list growing.
        if (!result.undrawn_surfaces.contains(child)) {
          result.undrawn_surfaces.insert(child);
          surfaces.push_back(child);
        }
      }
    } else if (TakeWalkStep()) {
      // Reached only with a walk step to spend; without one the surface stays in undrawn_surfaces
      // and is not copied.
      result.undrawn_surfaces.erase(surface_id);
      EnterSurface(*resolved_frame);
      CopyPasses(*resolved_frame);
      LeaveSurface(*resolved_frame);
    }
  }
}

}  // namespace zell
