/*
 * Turns the tree of surfaces shown on a display into one flat list of render passes. Aggregate
 * first prewalks the tree for damage and per-pass flags, then walks it again to copy:
 * CopyQuadsToPass hands each surface quad with a valid primary id to HandleSurfaceQuad, and
 * EmitSurfaceContent comes back to CopyQuadsToPass for the embedded frame. A pass joins the list
 * only once its quads are copied, so embedded passes come before the pass that draws them and the
 * root is last. Resolved frames are cached between aggregations, while the output pointers and
 * walk counters live for one Aggregate call and are cleared by ResetAfterAggregate.
 */
#include "components/zell/service/display/surface_aggregator.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "base/auto_reset.h"
#include "base/check.h"
#include "base/containers/contains.h"
#include "base/metrics/histogram_macros.h"
#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/timer/elapsed_timer.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/debugger/zell_debugger.h"
#include "components/zell/service/display/aggregated_frame.h"
#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/display/surface_aggregator_internal.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_allocation_group.h"
#include "components/zell/service/surfaces/surface_client.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "gfx/color_space.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/rrect_f.h"
#include "gfx/geometry/size_f.h"
#include "gfx/overlay_transform_utils.h"
#include "lamc/base/math_util.h"
#include "ui/latency/latency_info.h"
#include "zell_common/display/filter_damage.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/quads/aggregated_render_pass_draw_quad.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common/quads/compositor_render_pass_draw_quad.h"
#include "zell_common/quads/draw_quad.h"
#include "zell_common/quads/shared_quad_state.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/surface_draw_quad.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell {

using aggregator_internal::MapEnclosed;
using aggregator_internal::SaneScale;
using aggregator_internal::ScaleToSurfaceQuad;

namespace {

// Opacities this close to 1 count as opaque for merging.
constexpr float kOpacityEpsilon = 0.001f;
// How many quads ahead the copy asks for source quads.
constexpr size_t kQuadPrefetchDistance = 24;
// The most quads copied in one batch.
constexpr size_t kMaxQuadRun = 16;

// The tolerance works on both sides of 1 and includes its limit: 0.9995 is off by 0.0005 and
// merges, 0.998 is off by 0.002 and does not. A merged surface loses its embedder's opacity, so a
// wider tolerance would become visible.
bool IsOpaqueEnoughToMerge(float opacity) {
  return std::abs(opacity - 1.0f) <= kOpacityEpsilon;
}

// Texture coordinates start at the pass's own corner, not at its place in the target: an output
// rect at (10, 20) of 300x200 gives (0, 0, 300, 200). Negative sizes become 0.
gfx::RectF TexCoordRect(const gfx::Rect& output_rect) {
  return gfx::RectF(0, 0, std::max(0, output_rect.width()), std::max(0, output_rect.height()));
}

// All four components must be zero. A colour with alpha 0 but some red left does not count as
// transparent here.
bool IsTransparent(const KvColor4f& color) {
  return color.fR == 0 && color.fG == 0 && color.fB == 0 && color.fA == 0;
}

// Source frames are mostly out of the cache when many surfaces are drawn:
// asks for the quad a few ahead of |at|, its first and its last line (for
// the common classes, up to a solid colour quad's size; addresses as
// integers, since the last line may lie past a smaller quad). Inlined into
// the loop, not a lambda: the compiler takes a lambda that only prefetches
// for one without effect and drops its calls.
[[gnu::always_inline]] inline void PrefetchQuadAhead(const QuadList::ConstIterator& begin,
                                                     size_t count,
                                                     size_t at) {
  // Keeps the iterator inside the list. With 30 quads, position 5 asks for quad 29, the last one,
  // and from position 6 on nothing is asked for.
  if (at + kQuadPrefetchDistance >= count)
    return;
  const uintptr_t ahead =
      reinterpret_cast<uintptr_t>(*(begin + static_cast<ptrdiff_t>(at + kQuadPrefetchDistance)));
  __builtin_prefetch(reinterpret_cast<const void*>(ahead));
  __builtin_prefetch(reinterpret_cast<const void*>(ahead + sizeof(SolidColorDrawQuad) - 1));
}

// The clip of an embedded frame's root pass merged into its embedder's pass:
// the quad's visible rect in the target, cut to the quad's and the target's
// clips.
gfx::Rect MergedClipRect(const SurfaceDrawQuad& surface_quad,
                         const gfx::Transform& target_transform,
                         const std::optional<gfx::Rect>& clip_rect) {
  // Each clip is applied in the space it is given in. The quad's own clip belongs to the
  // embedder's target, so it is intersected before `target_transform` maps the rect; `clip_rect`
  // is already in the destination pass, so it is intersected afterwards. Swapping the two steps
  // would cut with a rect from the wrong space.
  const SharedQuadState* source_sqs = surface_quad.shared_quad_state;
  gfx::Rect merged_clip = lamc::MathUtil::MapEnclosingClippedRect(
      source_sqs->quad_to_target_transform, surface_quad.visible_rect);
  if (source_sqs->clip_rect)
    merged_clip.Intersect(*source_sqs->clip_rect);
  merged_clip = lamc::MathUtil::MapEnclosingClippedRect(target_transform, merged_clip);
  if (clip_rect)
    merged_clip.Intersect(*clip_rect);
  return merged_clip;
}

// The root damage in the space of quads drawn by `quad_to_root`, against
// which the copy culls them; not valid when the transform has no inverse.
void SetCullingRect(const gfx::Transform& quad_to_root,
                    const gfx::Rect& root_damage,
                    gfx::Rect* culling_rect,
                    bool* culling_rect_valid) {
  // When there is no inverse, for instance for a scale of 0, `culling_rect` keeps its old value.
  // Readers must therefore test the valid flag first, and they then cull nothing.
  gfx::Transform root_to_quad;
  *culling_rect_valid = quad_to_root.GetInverse(&root_to_quad);
  if (*culling_rect_valid)
    *culling_rect = lamc::MathUtil::ProjectEnclosingClippedRect(root_to_quad, root_damage);
}

// Gives the copies of source quads [begin, end), which start at `dest_begin`
// in `dest`, their remapped resources. A quad without resources has nothing
// to remap (its copy already holds the same), so its resolved data is not
// read.
void RemapRunResources(const QuadList::ConstIterator& source_begin,
                       const std::vector<ResolvedQuadData>& quad_data,
                       size_t begin,
                       size_t end,
                       size_t dest_begin,
                       QuadList& dest) {
  // `quad_data` runs parallel to the source list, while the copies start at `dest_begin`. With
  // begin 40 and dest_begin 7, source quad 42 has its data at index 42 and its copy at index 9.
  for (size_t i = begin; i < end; ++i) {
    if ((*(source_begin + static_cast<ptrdiff_t>(i)))->resources.count != 0)
      dest.ElementAt(dest_begin + (i - begin))->resources = quad_data[i].remapped_resources;
  }
}

// An empty pass with room for a copy of the resolved pass's states and
// quads: the quads' own bytes, not their count in the largest class.
std::unique_ptr<AggregatedRenderPass> MakeCopyPass(const ResolvedPassData& resolved_pass) {
  const CompositorRenderPass& source = resolved_pass.render_pass();
  // The room made covers this pass's own states and quads. Content merged in from embedded
  // surfaces is appended on top of that, so the lists can still grow.
  auto pass = std::make_unique<AggregatedRenderPass>(source.shared_quad_state_list.size(),
                                                     source.quad_list.size());
  pass->quad_list.ReserveBytes(resolved_pass.quad_bytes());
  return pass;
}

}  // namespace

SurfaceAggregator::PrewalkResult::PrewalkResult() = default;
SurfaceAggregator::PrewalkResult::~PrewalkResult() = default;

SurfaceAggregator::AggregationStatistics::AggregationStatistics() = default;

SurfaceAggregator::SurfaceAggregator(SurfaceManager* manager,
                                     DisplayResourceProvider* provider,
                                     bool skip_undamaged_quads,
                                     bool collect_surface_damage_rects,
                                     ExtraPassForReadbackOption readback_pass_option)
    : manager_(manager),
      provider_(provider),
      skip_undamaged_quads_(skip_undamaged_quads),
      collect_surface_damage_rects_(collect_surface_damage_rects),
      readback_pass_option_(readback_pass_option) {
  DCHECK(manager_);
  DCHECK(provider_);
  // Registration lasts until the destructor, which calls the manager again, so the manager must
  // still be alive then.
  manager_->AddObserver(this);
}

SurfaceAggregator::~SurfaceAggregator() {
  // Unregisters first, so that no notification arrives while the cached frames are being dropped.
  manager_->RemoveObserver(this);
  contained_surfaces_.clear();
  contained_frame_sinks_.clear();
  ProcessAddedAndRemovedSurfaces();
}

// static
gfx::Rect SurfaceAggregator::ScaleRectToEnclosing(const gfx::Rect& rect,
                                                  float x_scale,
                                                  float y_scale) {
  // An unscaled rect is returned untouched and skips the floating point and saturation steps.
  if (x_scale == 1.0f && y_scale == 1.0f)
    return rect;
  // The low edges round down and the high edges round up, so the result covers the whole scaled
  // rect. For x 3, width 5 and scale 0.5 the edges 1.5 and 4 become 1 and 4, a width of 3. Doubles
  // hold each int exactly, which floats do not.
  const double left = std::floor(static_cast<double>(rect.x()) * x_scale);
  const double top = std::floor(static_cast<double>(rect.y()) * y_scale);
  // An empty side stays empty. Without this case, x 3 with width 0 at scale 0.5 would round 1.5
  // both down to 1 and up to 2, and gain a width of 1.
  const double right =
      rect.width() != 0 ? std::ceil(static_cast<double>(rect.right()) * x_scale) : left;
  const double bottom =
      rect.height() != 0 ? std::ceil(static_cast<double>(rect.bottom()) * y_scale) : top;
  // Edges beyond the int range stick to its ends, and the subtraction below saturates as well:
  // edges at both ends of the range give the largest int as width rather than an overflow.
  const int l = base::saturated_cast<int>(left);
  const int t = base::saturated_cast<int>(top);
  const int r = base::saturated_cast<int>(right);
  const int b = base::saturated_cast<int>(bottom);
  return gfx::Rect(l, t, base::ClampSub(r, l), base::ClampSub(b, t));
}

// static
bool SurfaceAggregator::CanPotentiallyMergePass(const SurfaceDrawQuad& quad) {
  // Needed for a merge but not enough for one. EmitSurfaceContent repeats these two tests and also
  // looks at copy requests, axis alignment, reflection and masks, which depend on the frame that
  // is embedded.
  return quad.allow_merge && IsOpaqueEnoughToMerge(quad.shared_quad_state->opacity);
}

// Limits the total number of steps in an aggregation, where the depth limit alone would not help:
// if each surface of a chain embeds the next one twice, 20 levels already make about a million
// visits. Aggregate sets the count to zero once, before the prewalk.
bool SurfaceAggregator::TakeWalkStep() {
  if (walk_steps_ >= kMaxWalkSteps)
    return false;
  ++walk_steps_;
  return true;
}

// The flag stops cycles: if A embeds B and B embeds A, the inner A is refused because it is still
// being walked. The count limits how deep the walk, and with it the recursion, can go. Embedding
// one surface twice side by side is fine, since it is left before it is entered again.
bool SurfaceAggregator::CanEnterSurface(const ResolvedFrameData& resolved_frame) const {
  return !resolved_frame.in_walk() && surfaces_in_walk_ < kMaxSurfaceDepth;
}

// Repeated calls count once, so `surfaces_in_walk_` stays equal to the number of frames flagged as
// in the walk. A surface that is entered must be left again, or its later embeddings in this
// aggregation are refused.
void SurfaceAggregator::EnterSurface(ResolvedFrameData& resolved_frame) {
  if (resolved_frame.in_walk())
    return;
  resolved_frame.set_in_walk(true);
  ++surfaces_in_walk_;
}

// Lowers the count only for a frame that was entered, so a surplus call cannot take it below the
// surfaces still being walked.
void SurfaceAggregator::LeaveSurface(ResolvedFrameData& resolved_frame) {
  if (!resolved_frame.in_walk())
    return;
  resolved_frame.set_in_walk(false);
  --surfaces_in_walk_;
}

bool SurfaceAggregator::IsRootSurface(const Surface* surface) const {
  return surface->surface_id() == root_surface_id_;
}

// Returns an empty frame when the surface has no usable frame or when nothing was copied. The
// prewalk has to finish before the copy starts, because copying reads `root_damage_rect_` and the
// flags on the passes. The call must not be nested, as the walk state is kept in members.
AggregatedFrame SurfaceAggregator::Aggregate(const SurfaceId& surface_id,
                                             base::TimeTicks expected_display_time,
                                             gfx::OverlayTransform display_transform,
                                             const gfx::Rect& target_damage,
                                             int64_t display_trace_id) {
  DCHECK(!is_aggregating_);
  is_aggregating_ = true;
  walk_steps_ = 0;
  root_surface_id_ = surface_id;
  // Has to exist before the first lookup below, since GetResolvedFrame adds the time it spends
  // resolving a frame to it.
  statistics_.emplace();
  base::ElapsedTimer prewalk_timer;

  // Because `is_aggregating_` is already set, this lookup also marks the root frame as used and
  // brings it up to date.
  ResolvedFrameData* resolved_frame = GetResolvedFrame(surface_id);
  if (!resolved_frame || !resolved_frame->is_valid()) {
    // Leaves before anything was drawn. Cached frames are not pruned and the record of the
    // previous aggregation stays as it was, so the next successful one compares against the last
    // that succeeded.
    ResetAfterAggregate();
    statistics_.reset();
    return {};
  }

  Surface* surface = resolved_frame->surface();
  // Called for its side effect: it records the root surface among the contained surfaces. The
  // answer is not needed here.
  CheckFrameSinksChanged(*resolved_frame);
  display_trace_id_ = display_trace_id;
  expected_display_time_ = expected_display_time;
  const CompositorFrame& root_surface_frame = surface->GetActiveOrInterpolatedFrame();

  TRACE_EVENT_WITH_FLOW2("zell,benchmark", "Graphics.Pipeline",
                         TRACE_ID_GLOBAL(root_surface_frame.metadata.begin_frame_ack.trace_id),
                         TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step",
                         "SurfaceAggregation", "display_trace", display_trace_id_);

  AggregatedFrame frame;
  frame.top_controls_visible_height = root_surface_frame.metadata.top_controls_visible_height;
  // Both pointers aim into the local frame and let the walk append without passing it along. They
  // hold until ResetAfterAggregate sets them to null, and the walk must not run outside that span.
  dest_pass_list_ = &frame.render_pass_list;
  surface_damage_rect_list_ = &frame.surface_damage_rect_list;

  const gfx::Rect& root_output_rect = resolved_frame->GetOutputRect();
  root_surface_transform_ = gfx::OverlayTransformToTransform(
      display_transform, gfx::SizeF(static_cast<float>(std::max(0, root_output_rect.width())),
                                    static_cast<float>(std::max(0, root_output_rect.height()))));

  // The lists of frame sinks the last aggregation met keep their storage.
  for (auto it = damage_ranges_.begin(); it != damage_ranges_.end();) {
    // A list that is still empty was not filled since the last clearing, so its sink goes. A sink
    // met in one aggregation is cleared at the start of the second and, if not met there, erased
    // at the start of the third.
    if (it->second.empty()) {
      it = damage_ranges_.erase(it);
    } else {
      it->second.clear();
      ++it;
    }
  }
  // No surface quad leads to the root surface, so it is marked as drawn here. CopyQuadsToPass
  // records damage entries for quads only in passes with this flag.
  resolved_frame->GetRootRenderPassData().aggregation().will_draw = true;

  PrewalkResult prewalk_result;
  const gfx::Rect surfaces_damage =
      PrewalkSurface(*resolved_frame, /*parent_pass=*/nullptr, gfx::Rect(), prewalk_result);
  statistics_->prewalk_time = prewalk_timer.Elapsed();

  // The damage of the surfaces and the damage asked for by the caller are joined for culling and
  // for limiting the passes. `surfaces_damage` is kept apart because the final root pass is cut to
  // it further down.
  root_damage_rect_ = surfaces_damage;
  root_damage_rect_.Union(target_damage);
  const bool color_usage_changed = prewalk_result.content_color_usage != root_content_color_usage_;
  // Copied passes carry the colour usage, so a change affects every pixel. The damage then becomes
  // the whole output, moved to the origin and mapped by the display transform, and partial damage
  // no longer counts.
  if (color_usage_changed) {
    root_damage_rect_ = MapEnclosed(root_surface_transform_, gfx::Rect(root_output_rect.size()));
    root_content_color_usage_ = prewalk_result.content_color_usage;
  }

  if (prewalk_result.frame_sinks_changed)
    manager_->AggregatedFrameSinksChanged();

  frame.content_color_usage = prewalk_result.content_color_usage;
  // Must be read before ResetAfterAggregate clears the flag. Requests that this aggregator does
  // not claim are not reported.
  frame.has_copy_requests = has_copy_requests_ && claim_copy_requests_;
  frame.video_capture_enabled = prewalk_result.video_capture_enabled;
  frame.page_fullscreen_mode = prewalk_result.fullscreen_surface;

  base::ElapsedTimer copy_timer;
  // Runs ahead of the root surface, so that passes added here come before it and the last entry of
  // the list is still the display's root pass.
  CopyUndrawnSurfaces(prewalk_result);
  // Flags the root surface as being walked, so a descendant that embeds it again is refused by
  // CanEnterSurface instead of recursing.
  EnterSurface(*resolved_frame);
  CopyPasses(*resolved_frame);
  LeaveSurface(*resolved_frame);
  statistics_->copy_time = copy_timer.Elapsed();

  // Also ends the statistics, so it comes after both times have been stored, and nothing may be
  // added to them from here on.
  RecordStatHistograms();

  if (dest_pass_list_->empty()) {
    ResetAfterAggregate();
    return {};
  }

  // Cuts the damage of the root pass to what the surfaces changed. This is left out when the
  // colour usage changed, when the last frame carried delegated ink, or when the root pass needs
  // its whole damage. It has to happen before the two calls below, because the passes they add
  // take over this rect.
  const AggregationPassData& root_pass_data = resolved_frame->GetRootRenderPassData().aggregation();
  if (!color_usage_changed && !last_frame_had_delegated_ink_ &&
      !root_pass_data.inside_cached_pass && !root_pass_data.inside_copy_request_pass &&
      !root_pass_data.inside_pixel_moving_filter_pass) {
    dest_pass_list_->back()->damage_rect.Intersect(surfaces_damage);
  }

  // Both calls wrap whatever pass is last in the list. With both active, the colour conversion
  // pass draws the root and the readback pass draws the colour conversion pass, so the order
  // decides what each one sees.
  AddColorConversionPass();
  AddRootReadbackPass();

  // Prunes by the marks set during this aggregation, so it must come before ResetAfterAggregate
  // resets the frames. The contained sets are copied here for the same reason: the reset empties
  // them.
  ProcessAddedAndRemovedSurfaces();
  previous_contained_surfaces_ =
      base::flat_set<SurfaceId>(contained_surfaces_.begin(), contained_surfaces_.end());
  previous_contained_frame_sinks_ = base::flat_map<FrameSinkId, LocalSurfaceId>(
      contained_frame_sinks_.begin(), contained_frame_sinks_.end());

  ResetAfterAggregate();

  // Every reached surface hands its latency records to the frame, in id
  // order, until the list fails verification (more than 100 entries).
  for (const SurfaceId& id : previous_contained_surfaces_) {
    Surface* contained = manager_->GetSurfaceForId(id);
    if (!contained || !contained->allocation_group())
      continue;
    contained->allocation_group()->TakeAggregatedLatencyInfoUpTo(contained, &frame.latency_info);
    if (!ui::LatencyInfo::Verify(frame.latency_info, "SurfaceAggregator::Aggregate"))
      break;
  }

  // Noted before the move below, which leaves the pointer null. The next aggregation uses it to
  // decide whether the root damage may be narrowed.
  last_frame_had_delegated_ink_ = !!delegated_ink_metadata_;
  frame.delegated_ink_metadata = std::move(delegated_ink_metadata_);

  // Comes last, so the annotator gets the frame with its passes, latency records and ink metadata
  // in place.
  if (frame_annotator_)
    frame_annotator_->AnnotateFrame(&frame);

  return frame;
}

// Outside an aggregation this returns the cached entry as it stands, without bringing it up to
// date. An entry created by this call has not been resolved yet, so callers should check that it
// is valid.
const ResolvedFrameData* SurfaceAggregator::GetLatestFrameData(const SurfaceId& surface_id) {
  return GetResolvedFrame(surface_id);
}

// Returns null only when nothing is cached and the surface is missing or has no active frame. A
// cached entry whose frame has gone is returned in its invalid state, so a non-null result alone
// does not mean that there is something to draw.
ResolvedFrameData* SurfaceAggregator::GetResolvedFrame(const SurfaceId& surface_id) {
  auto it = resolved_frames_.find(surface_id);
  if (it == resolved_frames_.end()) {
    Surface* surface = manager_->GetSurfaceForId(surface_id);
    if (!surface || !surface->HasActiveFrame())
      return nullptr;
    // A surface that replaces another starts from the frame index recorded for its predecessor, if
    // that one is still cached. Otherwise it starts from 0.
    uint64_t previous_frame_index = 0;
    const SurfaceId& previous_id = surface->previous_frame_surface_id();
    if (previous_id != surface_id) {
      auto previous = resolved_frames_.find(previous_id);
      if (previous != resolved_frames_.end())
        previous_frame_index = previous->second.previous_frame_index();
    }
    // The entry is built in place inside the map. ResolvedRange keeps pointers to such entries, so
    // they must not change address while they are cached.
    it = resolved_frames_
             .emplace(std::piecewise_construct, std::forward_as_tuple(surface_id),
                      std::forward_as_tuple(provider_, surface, previous_frame_index))
             .first;
  }

  ResolvedFrameData& resolved_frame = it->second;
  // A frame is brought up to date at most once per aggregation. Later lookups return it unchanged,
  // so the prewalk and the copy work from the same resolved data.
  if (!is_aggregating_ || resolved_frame.WasUsedInAggregation())
    return &resolved_frame;
  resolved_frame.MarkAsUsedInAggregation();

  Surface* surface = resolved_frame.surface();
  if (!surface->HasActiveFrame()) {
    // The frame went away since it was resolved: nothing of it is drawn.
    if (resolved_frame.is_valid() || resolved_frame.frame_index() != 0)
      resolved_frame.SetInvalid();
    return &resolved_frame;
  }
  // A new entry is both invalid and at index 0. An entry that is invalid at another index is not
  // processed again just for that; it takes a new active frame or animation damage. With 7
  // recorded, active frame 7 is left alone and active frame 8 is resolved.
  const bool never_resolved = !resolved_frame.is_valid() && resolved_frame.frame_index() == 0;
  if (never_resolved || surface->HasSurfaceAnimationDamage() ||
      resolved_frame.previous_frame_index() != surface->GetActiveFrameIndex()) {
    base::ElapsedTimer timer;
    ProcessResolvedFrame(resolved_frame);
    // TimeDelta sums saturate.
    statistics_->declare_resources_time += timer.Elapsed();
  }
  return &resolved_frame;
}

// Remembers in two stages: first which surface the range stands for, then the resolved frame of
// that surface. Both are kept until ResetAfterAggregate, so a range that is embedded many times
// asks the manager only once in an aggregation.
ResolvedFrameData* SurfaceAggregator::GetResolvedFrame(const SurfaceRange& range) {
  auto [it, inserted] = resolved_surface_ranges_.try_emplace(range);
  ResolvedRange& resolved = it->second;
  // A range without a surface stores an invalid id. That answer is remembered too, and later
  // lookups return null without another search.
  if (!resolved.current) {
    Surface* surface = manager_->GetLatestInFlightSurface(range);
    resolved.surface_id = surface ? surface->surface_id() : SurfaceId();
    resolved.current = true;
  }
  if (resolved.frame)
    return resolved.frame;
  const SurfaceId surface_id = resolved.surface_id;
  if (!surface_id.is_valid())
    return nullptr;
  // Found again, a frame of this aggregation is returned as it is.
  ResolvedFrameData* frame = GetResolvedFrame(surface_id);
  // Outside an aggregation the pointer is not kept. Otherwise the next aggregation would return it
  // from the check above, and the frame would be neither marked as used nor brought up to date.
  if (is_aggregating_)
    resolved.frame = frame;
  return frame;
}

// A client that has gone is skipped and the frame is resolved all the same. Referencing comes
// first, so the client has been told of the frame's resources by the time the frame is resolved.
void SurfaceAggregator::ProcessResolvedFrame(ResolvedFrameData& resolved_frame) {
  Surface* surface = resolved_frame.surface();
  const CompositorFrame& frame = surface->GetActiveOrInterpolatedFrame();
  if (base::WeakPtr<SurfaceClient> client = surface->client())
    client->RefResources(frame.resource_list);
  resolved_frame.UpdateForActiveFrame(render_pass_id_generator_);
}

// Tells whether the frame sink was absent from the previous aggregation. The first call for a
// frame records its surface and stores the answer in the frame; later calls only read it back.
bool SurfaceAggregator::CheckFrameSinksChanged(ResolvedFrameData& resolved_frame) {
  // A surface met again (embedded more than once) is recorded already.
  std::optional<bool>& changed = resolved_frame.frame_sink_changed();
  if (changed)
    return *changed;
  const SurfaceId& surface_id = resolved_frame.surface_id();
  contained_surfaces_.insert(surface_id);
  // Creates an entry with a default id for a sink met for the first time. The result depends on
  // the previous aggregation alone, so a second surface of a new sink is reported as changed as
  // well.
  LocalSurfaceId& stored = contained_frame_sinks_[surface_id.frame_sink_id()];
  changed = !previous_contained_frame_sinks_.contains(surface_id.frame_sink_id());
  // When several surfaces of one sink are drawn, the entry ends up with the greatest local id,
  // whatever order they are met in.
  if (stored < surface_id.local_surface_id())
    stored = surface_id.local_surface_id();
  return *changed;
}

void SurfaceAggregator::DebugLogSurface(const Surface* surface, bool will_draw) {
  if (!ZellDebugger::IsEnabled())
    return;
  static ZellDebugger::StaticSource source("aggregator.surface.log",
                                           "components/zell/service/display/surface_aggregator",
                                           __LINE__, "DebugLogSurface");
  if (!source.active)
    return;
  ZellDebugger::GetInstance()->AddLogMessage(
      base::StringPrintf("D%d - %s, %s draws=%s", static_cast<int>(surfaces_in_walk_),
                         surface->surface_id().ToString().c_str(),
                         surface->size_in_pixels().ToString().c_str(),
                         will_draw ? "true" : "false"),
      &source, ZellDebugger::DrawOption());
}

// Copies the passes of a surface as passes of their own, with nothing merged into an embedder.
// EmitSurfaceContent is the counterpart for surfaces reached through a quad.
void SurfaceAggregator::CopyPasses(ResolvedFrameData& resolved_frame) {
  Surface* surface = resolved_frame.surface();
  if (!surface->HasActiveFrame())
    return;
  const CompositorFrame& frame = surface->GetActiveOrInterpolatedFrame();

  // Claimed requests leave the surface here, even if the check below then finds the resolved frame
  // invalid.
  CopyRequestsMap copy_requests;
  if (claim_copy_requests_)
    surface->TakeCopyOutputRequests(&copy_requests);

  if (!resolved_frame.is_valid())
    return;

  ++statistics_->copied_surface_count;
  // The display transform applies to the display's root surface alone; a different surface copied
  // through here gets the identity.
  const gfx::Transform root_transform =
      IsRootSurface(surface) ? root_surface_transform_ : gfx::Transform();

  // PreConcat applies its argument first, so a point goes from the root pass to the surface's root
  // target and from there to the display.
  if (frame.metadata.delegated_ink_metadata) {
    gfx::Transform to_display = root_transform;
    to_display.PreConcat(
        resolved_frame.GetRootRenderPassData().render_pass().transform_to_root_target);
    TransformAndStoreDelegatedInkMetadata(to_display, frame.metadata.delegated_ink_metadata.get());
  }

  bool root_transform_applied = true;
  for (ResolvedPassData& resolved_pass : resolved_frame.GetResolvedPasses()) {
    const CompositorRenderPass& source = resolved_pass.render_pass();
    const AggregationPassData& pass_data = resolved_pass.aggregation();
    auto copy_pass = MakeCopyPass(resolved_pass);
    // Has to come before the choice below, which depends on whether this copy received any
    // requests.
    MoveCopyRequestsForPass(copy_requests, source.id, copy_pass.get());

    // A root pass that is read back keeps its own orientation, so the requests get the
    // untransformed content and AddDisplayTransformPass adds the transform in an extra pass. With
    // an identity transform there is no difference, and the extra pass is spared.
    const bool apply_root_transform =
        resolved_pass.is_root() &&
        (copy_pass->copy_requests.empty() || root_transform.IsIdentity());
    if (resolved_pass.is_root())
      root_transform_applied = apply_root_transform;
    // The display transform enters in one of two places. If it is applied to the root pass, its
    // quads and output rect are mapped and a 1080x1920 output turned by 90 degrees becomes
    // 1920x1080. Otherwise the rect stays and the transform goes into `transform_to_root_target`.
    // Doing both would apply it twice.
    gfx::Rect output_rect = source.output_rect;
    gfx::Transform transform_to_root_target = source.transform_to_root_target;
    if (apply_root_transform) {
      output_rect = MapEnclosed(root_transform, source.output_rect);
    } else {
      transform_to_root_target = root_transform;
      transform_to_root_target.PreConcat(source.transform_to_root_target);
    }

    // The output rect is passed a second time as the damage rect: a copy starts out fully damaged,
    // and LimitDamageToDisplayDamage narrows it afterwards.
    copy_pass->SetAll(resolved_pass.remapped_id(), output_rect, output_rect,
                      transform_to_root_target, source.filters, source.backdrop_filters,
                      source.backdrop_filter_bounds, root_content_color_usage_,
                      source.has_transparent_background, source.cache_render_pass,
                      pass_data.has_contributing_damage, source.generate_mipmap);

    // The entry for the surface's own damage goes in before its root quads are copied, because
    // FindQuadWithOverlayDamage takes the last entry of the list for it.
    if (collect_surface_damage_rects_ && resolved_pass.is_root()) {
      AddSurfaceDamageToDamageList(gfx::Rect(), root_transform, std::nullopt,
                                   copy_pass->transform_to_root_target, &resolved_frame);
    }

    CopyQuadsToPass(resolved_frame, resolved_pass, copy_pass.get(),
                    frame.metadata.device_scale_factor,
                    apply_root_transform ? root_transform : gfx::Transform(), std::nullopt,
                    std::nullopt, surface, MaskFilterInfoExt());

    LimitDamageToDisplayDamage(pass_data, copy_pass.get());

    // Only added now, after the quads: copying them may have pushed passes of embedded surfaces
    // that this pass draws, and those have to come earlier in the list.
    dest_pass_list_->push_back(std::move(copy_pass));
  }

  if (!root_transform_applied)
    AddDisplayTransformPass();
}

void SurfaceAggregator::LimitDamageToDisplayDamage(const AggregationPassData& pass_data,
                                                   AggregatedRenderPass* pass) const {
  // Cached passes, passes read back and passes under filters that move
  // pixels keep their whole damage.
  gfx::Transform root_to_pass;
  if (pass_data.inside_cached_pass || pass_data.inside_copy_request_pass ||
      pass_data.inside_pixel_moving_filter_pass ||
      !pass->transform_to_root_target.GetInverse(&root_to_pass)) {
    return;
  }
  // Takes the display's damage back into the pass's space. For a pass moved by (100, 50), root
  // damage of 10x10 at (120, 60) becomes 10x10 at (20, 10), and the pass keeps the part of it
  // inside its current damage rect.
  pass->damage_rect.Intersect(
      lamc::MathUtil::ProjectEnclosingClippedRect(root_to_pass, root_damage_rect_));
}

// There are three outcomes. Without a surface in the range the default colour is drawn. With an
// older surface than the primary one, that content is drawn and the area it leaves open may be
// filled. With the primary surface, only its content is drawn. `clip_rect` and `surface_clip` are
// in the space of `dest_pass`, `dest_root_target_clip_rect` in that of the display root.
void SurfaceAggregator::HandleSurfaceQuad(
    const CompositorRenderPass& source_pass,
    const SurfaceDrawQuad& surface_quad,
    float parent_device_scale_factor,
    const gfx::Transform& target_transform,
    const std::optional<gfx::Rect>& clip_rect,
    const gfx::Rect& surface_clip,
    const std::optional<gfx::Rect>& dest_root_target_clip_rect,
    AggregatedRenderPass* dest_pass,
    CullingState& culling,
    const MaskFilterInfoExt& mask_filter_info) {
  const SurfaceId& primary_surface_id = surface_quad.surface_range.end();
  ResolvedFrameData* resolved_frame = GetResolvedFrame(surface_quad.surface_range);

  std::optional<gfx::Rect> embedded_root_clip;
  if (collect_surface_damage_rects_) {
    const SharedQuadState* sqs = surface_quad.shared_quad_state;
    gfx::Rect area = lamc::MathUtil::MapEnclosingClippedRect(sqs->quad_to_target_transform,
                                                             surface_quad.visible_rect);
    if (sqs->clip_rect)
      area.Intersect(*sqs->clip_rect);
    area.Intersect(source_pass.output_rect);
    // When the wanted surface is not the one shown, the whole visible area of the quad is listed
    // as damage, in addition to what the fallback's content may add.
    if (!resolved_frame || resolved_frame->surface_id() != primary_surface_id) {
      AddSurfaceDamageToDamageList(area, target_transform, dest_root_target_clip_rect,
                                   dest_pass->transform_to_root_target, nullptr);
    }
    // The quad's area in root space, cut to the clip inherited from outside. It is handed down, so
    // with each level of embedding the clip can only shrink, and nested damage entries stay within
    // the quads that lead to them.
    gfx::Transform to_root = dest_pass->transform_to_root_target;
    to_root.PreConcat(target_transform);
    gfx::Rect root_clip = lamc::MathUtil::MapEnclosingClippedRect(to_root, area);
    if (dest_root_target_clip_rect)
      root_clip.Intersect(*dest_root_target_clip_rect);
    embedded_root_clip = root_clip;
  }

  if (!resolved_frame) {
    EmitDefaultBackgroundColorQuad(surface_quad, target_transform, clip_rect, dest_pass,
                                   mask_filter_info);
    return;
  }

  // Only an older surface that is not stretched can leave part of the quad open. For an empty pass
  // list there is no size to compare with.
  if (resolved_frame->surface_id() != primary_surface_id &&
      !surface_quad.stretch_content_to_fill_bounds && resolved_frame->surface()->HasActiveFrame()) {
    const CompositorFrame& fallback_frame =
        resolved_frame->surface()->GetActiveOrInterpolatedFrame();
    if (!fallback_frame.render_pass_list.empty()) {
      // Brings the fallback's size into the embedder's pixels. For an embedder at scale 2 and a
      // fallback at scale 1, a ratio of 2 turns 400x300 into 800x600, which leaves 200 pixels open
      // at the right of a quad of 1000x600.
      const float scale =
          SaneScale(parent_device_scale_factor / fallback_frame.metadata.device_scale_factor);
      gfx::Rect fallback_rect = ScaleRectToEnclosing(
          gfx::Rect(fallback_frame.render_pass_list.back()->output_rect.size()), scale, scale);
      fallback_rect.Intersect(surface_quad.visible_rect);
      EmitGutterQuadsIfNecessary(surface_quad.visible_rect, fallback_rect,
                                 surface_quad.shared_quad_state, target_transform, surface_clip,
                                 fallback_frame.metadata.root_background_color, dest_pass,
                                 mask_filter_info);
    }
  }

  // `surface_clip` goes in rather than `clip_rect`, so embedded content is also cut to the output
  // rect of the pass holding the quad. Otherwise merged content could show outside that pass.
  EmitSurfaceContent(*resolved_frame, parent_device_scale_factor, surface_quad, target_transform,
                     surface_clip, embedded_root_clip, dest_pass, culling, mask_filter_info);
}

// Adds the embedded frame either by merging its root pass's quads straight into `dest_pass`, or by
// copying that pass and drawing it with one quad. The other passes of the frame are copied on
// their own either way.
void SurfaceAggregator::EmitSurfaceContent(
    ResolvedFrameData& resolved_frame,
    float parent_device_scale_factor,
    const SurfaceDrawQuad& surface_quad,
    const gfx::Transform& target_transform,
    const std::optional<gfx::Rect>& clip_rect,
    const std::optional<gfx::Rect>& dest_root_target_clip_rect,
    AggregatedRenderPass* dest_pass,
    CullingState& culling,
    const MaskFilterInfoExt& mask_filter_info) {
  Surface* surface = resolved_frame.surface();
  // For a cycle, too deep a nesting or a surface without a frame, the embedding is left out and
  // the rest of the pass goes on.
  if (!CanEnterSurface(resolved_frame) || !surface->HasActiveFrame())
    return;
  if (!TakeWalkStep())
    return;

  ++statistics_->copied_surface_count;
  const CompositorFrame& frame = surface->GetActiveOrInterpolatedFrame();
  const SharedQuadState* source_sqs = surface_quad.shared_quad_state;

  float x_scale;
  float y_scale;
  ScaleToSurfaceQuad(
      surface_quad,
      frame.render_pass_list.empty() ? gfx::Size()
                                     : frame.render_pass_list.back()->output_rect.size(),
      parent_device_scale_factor / frame.metadata.device_scale_factor, &x_scale, &y_scale);
  // The scale is applied before the quad's own transform, so it takes the frame's pixels to the
  // quad's units. The unscaled transform is still the right one for rects given in those units,
  // such as the quad's visible rect.
  gfx::Transform scaled_quad_to_target_transform = source_sqs->quad_to_target_transform;
  scaled_quad_to_target_transform.Scale(x_scale, y_scale);

  TRACE_EVENT_WITH_FLOW2("zell,benchmark", "Graphics.Pipeline",
                         TRACE_ID_GLOBAL(frame.metadata.begin_frame_ack.trace_id),
                         TRACE_EVENT_FLAG_FLOW_IN | TRACE_EVENT_FLAG_FLOW_OUT, "step",
                         "SurfaceAggregation", "display_trace", display_trace_id_);

  // Leaves the whole embedding out if none of its visible rect is damaged. This happens before
  // copy requests are taken, so they stay with the surface. The caller's culling rect is
  // overwritten with one in this quad's space, and CopyQuadsToPass computes it again for the next
  // ordinary quad.
  if (culling.enabled) {
    gfx::Transform quad_to_root = dest_pass->transform_to_root_target;
    quad_to_root.PreConcat(target_transform);
    quad_to_root.PreConcat(source_sqs->quad_to_target_transform);
    SetCullingRect(quad_to_root, root_damage_rect_, &culling.rect, &culling.rect_valid);
    if (culling.rect_valid && !culling.rect.Intersects(surface_quad.visible_rect))
      return;
  }

  CopyRequestsMap copy_requests;
  if (claim_copy_requests_)
    surface->TakeCopyOutputRequests(&copy_requests);

  if (!resolved_frame.is_valid())
    return;

  // LeaveSurface at the end undoes this. An early return added in between would leave the surface
  // flagged and block its later embeddings.
  EnterSurface(resolved_frame);

  // Takes the content of the embedded frame into `dest_pass`: first through scale and quad
  // transform, then through the target transform.
  gfx::Transform combined_transform = target_transform;
  combined_transform.PreConcat(scaled_quad_to_target_transform);

  const ResolvedPassData& root_pass_data = resolved_frame.GetRootRenderPassData();
  const bool scaled_reflection =
      surface_quad.is_reflection && !scaled_quad_to_target_transform.IsIdentityOrTranslation();
  // Merging gives up the intermediate pass, so it is allowed only where nothing depends on that
  // pass. A request on any pass of the frame prevents it, and so does a rotation that is not axis
  // aligned, since the clip that takes the place of the pass's edges is an upright rect.
  const bool merge_pass = surface_quad.allow_merge && !scaled_reflection &&
                          IsOpaqueEnoughToMerge(source_sqs->opacity) && copy_requests.empty() &&
                          combined_transform.Preserves2dAxisAlignment() &&
                          CanMergeMaskFilter(mask_filter_info, root_pass_data.render_pass());

  const gfx::Rect merged_clip =
      merge_pass ? MergedClipRect(surface_quad, target_transform, clip_rect) : gfx::Rect();

  // Comes before the copying below, so the surface's entry stands ahead of those of the surfaces
  // nested in it. The empty rect is only a placeholder, since the damage comes from the resolved
  // frame.
  if (collect_surface_damage_rects_ && resolved_frame.WillDraw()) {
    AddSurfaceDamageToDamageList(gfx::Rect(), combined_transform, dest_root_target_clip_rect,
                                 dest_pass->transform_to_root_target, &resolved_frame);
  }

  if (frame.metadata.delegated_ink_metadata) {
    gfx::Transform to_root = dest_pass->transform_to_root_target;
    to_root.PreConcat(combined_transform);
    TransformAndStoreDelegatedInkMetadata(to_root, frame.metadata.delegated_ink_metadata.get());
  }

  // The root pass merges into |dest_pass|, or is copied with the others.
  CopyEmbeddedPasses(resolved_frame, merge_pass ? 1 : 0, frame.metadata.device_scale_factor,
                     combined_transform, copy_requests, dest_root_target_clip_rect, dest_pass);

  ResolvedPassData& root_pass = resolved_frame.GetRootRenderPassData();
  const gfx::Rect& root_output_rect = root_pass.render_pass().output_rect;
  if (merge_pass) {
    CopyQuadsToPass(resolved_frame, root_pass, dest_pass, frame.metadata.device_scale_factor,
                    combined_transform, merged_clip, dest_root_target_clip_rect, surface,
                    mask_filter_info);
  } else {
    // The shared state uses the scaled transform, so rects in quad units must be divided by the
    // scale first. At scale 2 a visible width of 800 becomes 400 pixels of the frame, and the
    // transform brings it back to 800.
    const float inverse_x = 1.0f / x_scale;
    const float inverse_y = 1.0f / y_scale;
    SharedQuadState* shared_quad_state = CopySharedQuadState(
        source_sqs, scaled_quad_to_target_transform, target_transform,
        ScaleRectToEnclosing(source_sqs->quad_layer_rect, inverse_x, inverse_y),
        ScaleRectToEnclosing(source_sqs->visible_quad_layer_rect, inverse_x, inverse_y), clip_rect,
        mask_filter_info, dest_pass);
    gfx::Rect visible_rect = ScaleRectToEnclosing(surface_quad.visible_rect, inverse_x, inverse_y);
    // Keeps the quad from showing area outside the pass it draws. The intersection may be empty,
    // and then no quad is made.
    visible_rect.Intersect(root_output_rect);
    if (!visible_rect.IsEmpty()) {
      auto* quad = dest_pass->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
      quad->SetNew(shared_quad_state, root_output_rect, visible_rect, root_pass.remapped_id(),
                   kInvalidResourceId, gfx::RectF(), gfx::Size(), gfx::Vector2dF(), gfx::PointF(),
                   TexCoordRect(root_output_rect),
                   /*force_anti_aliasing_off=*/false, /*backdrop_filter_quality=*/1.0f);
    } else {
      // Only the copy just made goes (an earlier embedding of the same
      // surface still draws its own), and not when it carries copy requests,
      // which are then still served.
      const AggregatedRenderPassId root_id = root_pass.remapped_id();
      auto last = std::find_if(dest_pass_list_->rbegin(), dest_pass_list_->rend(),
                               [root_id](const std::unique_ptr<AggregatedRenderPass>& pass) {
                                 return pass->id == root_id;
                               });
      // A reverse iterator's base lies one past its element, hence the step before erasing. In a
      // list of five, a match at index 3 has base 4, and the next reverse iterator has base 3, the
      // element itself.
      if (last != dest_pass_list_->rend() && (*last)->copy_requests.empty())
        dest_pass_list_->erase(std::next(last).base());
    }
  }

  LeaveSurface(resolved_frame);
  surface->DidAggregate();
}

// Copies the frame's passes without the last `passes_to_leave`. The root pass is the last one, so
// leaving out 1 lets the caller merge it. The frame must have at least that many passes, as the
// subtraction is unsigned.
void SurfaceAggregator::CopyEmbeddedPasses(
    ResolvedFrameData& resolved_frame,
    size_t passes_to_leave,
    float device_scale_factor,
    const gfx::Transform& combined_transform,
    CopyRequestsMap& copy_requests,
    const std::optional<gfx::Rect>& dest_root_target_clip_rect,
    const AggregatedRenderPass* dest_pass) {
  const Surface* surface = resolved_frame.surface();
  std::vector<ResolvedPassData>& resolved_passes = resolved_frame.GetResolvedPasses();
  const size_t passes_to_copy = resolved_passes.size() - passes_to_leave;
  for (size_t i = 0; i < passes_to_copy; ++i) {
    ResolvedPassData& resolved_pass = resolved_passes[i];
    const CompositorRenderPass& source = resolved_pass.render_pass();
    const AggregationPassData& pass_data = resolved_pass.aggregation();

    // Client passes are limited even when the display sets no limit: a pass
    // of any size would be a backing of that size in the renderer.
    const int max_size =
        max_render_target_size_ > 0 ? max_render_target_size_ : kDefaultMaxRenderTargetSize;
    gfx::Rect output_rect = source.output_rect;
    // Only the size is cut and the origin stays, so an oversized pass loses its right and bottom
    // parts. A display limit of 0 or less falls back to the default.
    output_rect.set_width(std::min(output_rect.width(), max_size));
    output_rect.set_height(std::min(output_rect.height(), max_size));

    auto copy_pass = MakeCopyPass(resolved_pass);
    copy_pass->SetAll(resolved_pass.remapped_id(), output_rect, output_rect,
                      source.transform_to_root_target, source.filters, source.backdrop_filters,
                      source.backdrop_filter_bounds, root_content_color_usage_,
                      source.has_transparent_background, source.cache_render_pass,
                      pass_data.has_contributing_damage, source.generate_mipmap);
    MoveCopyRequestsForPass(copy_requests, source.id, copy_pass.get());
    // PostConcat applies its argument last: a point goes from the pass to its surface's root,
    // through the embedding quad into `dest_pass`, and from there to the display root.
    // LimitDamageToDisplayDamage inverts the result.
    copy_pass->transform_to_root_target.PostConcat(combined_transform);
    copy_pass->transform_to_root_target.PostConcat(dest_pass->transform_to_root_target);

    // The quads keep the space of their own pass, so target transform, clip and mask are neutral
    // here. Those of the embedding act where the frame's root pass is merged or drawn.
    CopyQuadsToPass(resolved_frame, resolved_pass, copy_pass.get(), device_scale_factor,
                    gfx::Transform(), std::nullopt, dest_root_target_clip_rect, surface,
                    MaskFilterInfoExt());

    LimitDamageToDisplayDamage(pass_data, copy_pass.get());

    // Lands ahead of `dest_pass`, which is not pushed until its own quads are finished.
    dest_pass_list_->push_back(std::move(copy_pass));
  }
}

// Walks the source quads in order and appends their counterparts to `dest_pass`. Shared-element
// quads are dropped, surface quads are replaced by what they embed, pass quads get a remapped id,
// and the others are copied in batches. `dest_pass` may already hold content of the embedder when
// a surface is merged, so source and destination positions differ.
void SurfaceAggregator::CopyQuadsToPass(ResolvedFrameData& resolved_frame,
                                        ResolvedPassData& resolved_pass,
                                        AggregatedRenderPass* dest_pass,
                                        float device_scale_factor,
                                        const gfx::Transform& target_transform,
                                        const std::optional<gfx::Rect>& clip_rect,
                                        const std::optional<gfx::Rect>& dest_root_target_clip_rect,
                                        const Surface* surface,
                                        const MaskFilterInfoExt& mask_filter_info) {
  const CompositorRenderPass& source_pass = resolved_pass.render_pass();
  const AggregationPassData& pass_data = resolved_pass.aggregation();
  const std::vector<ResolvedQuadData>& quad_data = resolved_pass.draw_quads();

  CullingState culling;
  // Culling leaves out quads outside the display's damage, which is wrong wherever pixels are
  // needed beyond it: for readbacks, for cached passes and for filters that fetch pixels from
  // elsewhere. Two of the flags cover the whole aggregation, the others just this pass.
  culling.enabled = skip_undamaged_quads_ && !has_copy_requests_ &&
                    !has_pixel_moving_backdrop_filter_ && !pass_data.inside_cached_pass &&
                    !pass_data.inside_pixel_moving_filter_pass;

  size_t overlay_damage_index = 0;
  const DrawQuad* quad_with_overlay_damage = nullptr;
  // Looked up before any quad is copied, while the last damage entry is still that of this
  // surface. Nested surfaces add further entries later.
  if (collect_surface_damage_rects_ && pass_data.will_draw) {
    quad_with_overlay_damage =
        FindQuadWithOverlayDamage(source_pass, surface, &overlay_damage_index);
  }

  // A mask from the embedder takes the place of the quad's own, since a state holds only one.
  // CanMergeMaskFilter has made sure that nothing is lost by this. Otherwise the quad's mask is
  // mapped along with the quad.
  auto mask_for = [&](const SharedQuadState* sqs) {
    if (!mask_filter_info.mask_filter_info.IsEmpty())
      return mask_filter_info;
    gfx::MaskFilterInfo mask = sqs->mask_filter_info;
    mask.ApplyTransform(target_transform);
    return MaskFilterInfoExt(mask, sqs->is_fast_rounded_corner);
  };

  // States are told apart by address: quads in a row that point to the same source state share one
  // copy in the destination.
  const SharedQuadState* last_copied_source_sqs = nullptr;
  SharedQuadState* dest_sqs = nullptr;
  const QuadList& source_quads = source_pass.quad_list;
  const size_t quad_count = source_quads.size();
  const QuadList::ConstIterator quads_begin = source_quads.begin();
  auto quad_at = [&](size_t at) { return *(quads_begin + static_cast<ptrdiff_t>(at)); };
  auto culled = [&](const DrawQuad* quad) {
    return culling.enabled && culling.rect_valid && !culling.rect.Intersects(quad->visible_rect);
  };
  // Whether the quad at |at| is copied as it is, with the state of the quad
  // before it: the same source state, not left out by culling, and not a
  // quad the walk handles itself.
  auto continues_run = [&](size_t at) {
    const DrawQuad* quad = quad_at(at);
    return quad->shared_quad_state == last_copied_source_sqs &&
           quad->material != DrawQuad::Material::kSharedElement &&
           quad->material != DrawQuad::Material::kSurfaceContent &&
           quad->material != DrawQuad::Material::kCompositorRenderPass &&
           !culled(quad);
  };

  // Where the pass's embedded surfaces are clipped: the same for all of them.
  std::optional<gfx::Rect> surface_clip;

  size_t index = 0;
  while (index < quad_count) {
    PrefetchQuadAhead(quads_begin, quad_count, index);
    const DrawQuad* quad = quad_at(index);
    if (quad->material == DrawQuad::Material::kSharedElement) {
      ++index;
      continue;
    }

    if (const auto* surface_quad = QuadAs<SurfaceDrawQuad>(quad)) {
      // Embedded content adds states of its own and overwrites the culling rect. Forgetting the
      // last state makes the next quad set up both again, even if it has the same state as the
      // quad before the surface.
      last_copied_source_sqs = nullptr;
      ++index;
      // Without a valid primary id the quad draws nothing, not even the default background colour.
      if (!surface_quad->surface_range.end().is_valid())
        continue;
      if (!surface_clip) {
        surface_clip =
            lamc::MathUtil::MapEnclosingClippedRect(target_transform, source_pass.output_rect);
        if (clip_rect)
          surface_clip->Intersect(*clip_rect);
      }
      HandleSurfaceQuad(source_pass, *surface_quad, device_scale_factor, target_transform,
                        clip_rect, *surface_clip, dest_root_target_clip_rect, dest_pass, culling,
                        mask_for(quad->shared_quad_state));
      continue;
    }

    if (quad->shared_quad_state != last_copied_source_sqs) {
      const SharedQuadState* source_sqs = quad->shared_quad_state;
      dest_sqs =
          CopySharedQuadState(source_sqs, source_sqs->quad_to_target_transform, target_transform,
                              source_sqs->quad_layer_rect, source_sqs->visible_quad_layer_rect,
                              clip_rect, mask_for(source_sqs), dest_pass);
      last_copied_source_sqs = source_sqs;

      // Only the first quad of a state is looked at, as the index is stored in the state. It is
      // taken before the entry is added: with three entries in the list, non-empty damage gets
      // index 3 and becomes the fourth.
      const std::optional<gfx::Rect> quad_damage = GetQuadDamageRect(quad);
      if (collect_surface_damage_rects_ && source_pass.has_per_quad_damage &&
          quad_damage.has_value() && pass_data.will_draw) {
        dest_sqs->damage_list_index = surface_damage_rect_list_->size();
        AddSurfaceDamageToDamageList(*quad_damage, target_transform, dest_root_target_clip_rect,
                                     dest_pass->transform_to_root_target, nullptr);
      } else if (quad == quad_with_overlay_damage) {
        dest_sqs->damage_list_index = overlay_damage_index;
      }

      // The culling rect is in the space of the quads, so it holds for one state only and is
      // computed anew with each state copied.
      if (culling.enabled) {
        gfx::Transform quad_to_root = dest_pass->transform_to_root_target;
        quad_to_root.PreConcat(dest_sqs->quad_to_target_transform);
        SetCullingRect(quad_to_root, root_damage_rect_, &culling.rect, &culling.rect_valid);
      }
    }

    // Tested after the state is copied, because the culling rect depends on it. A state can
    // therefore end up without quads.
    if (culled(quad)) {
      ++index;
      continue;
    }

    if (const auto* rpdq = QuadAs<CompositorRenderPassDrawQuad>(quad)) {
      // Pass ids are unique only within a client's frame, so the quad must point to the remapped
      // id under which the pass is copied. A quad naming a pass that the frame does not have stops
      // the process.
      const ResolvedPassData* child = resolved_frame.GetRenderPassDataById(rpdq->render_pass_id);
      CHECK(child);
      DrawQuad* dest_quad =
          dest_pass->CopyFromAndAppendRenderPassDrawQuad(rpdq, child->remapped_id());
      if (collect_surface_damage_rects_ && pass_data.will_draw) {
        AddRenderPassFilterDamageToDamageList(resolved_frame, *rpdq, target_transform,
                                              dest_root_target_clip_rect,
                                              dest_pass->transform_to_root_target);
      }
      if (quad->resources.count != 0)
        dest_quad->resources = quad_data[index].remapped_resources;
      ++index;
      continue;
    }

    // The quad and those after it that are copied as they are, with the
    // same state, go in one batch: `dest_sqs` is the pass's last state (a
    // surface quad, whose content adds states, ends the run and makes the
    // next quad copy its state again). The run is short enough for the
    // quads it looked at to still be in the cache when they are copied.
    const size_t run_begin = index;
    bool run_has_resources = quad->resources.count != 0;
    // Leaves `index` one past the batch. Starting at quad 10, a full batch takes quads 10 to 25
    // and the loop ends at 26. The first quad was checked by the code above and needs no second
    // test.
    for (++index; index < quad_count && index - run_begin < kMaxQuadRun && continues_run(index);
         ++index) {
      PrefetchQuadAhead(quads_begin, quad_count, index);
      run_has_resources |= quad_at(index)->resources.count != 0;
    }
    // The position of the first copy, read before the append moves the end of the list.
    const size_t dest_begin = dest_pass->quad_list.size();
    dest_pass->quad_list.AppendCopiesOf(source_quads, run_begin, index, dest_sqs);
    if (run_has_resources)
      RemapRunResources(quads_begin, quad_data, run_begin, index, dest_begin, dest_pass->quad_list);
  }
}

// Fills the same rects, with the same transform, clip and mask as the surface quad, so the colour
// covers what the missing surface would have covered.
void SurfaceAggregator::EmitDefaultBackgroundColorQuad(const SurfaceDrawQuad& surface_quad,
                                                       const gfx::Transform& target_transform,
                                                       const std::optional<gfx::Rect>& clip_rect,
                                                       AggregatedRenderPass* dest_pass,
                                                       const MaskFilterInfoExt& mask_filter_info) {
  TRACE_EVENT1("zell", "SurfaceAggregator::EmitDefaultBackgroundColorQuad", "surface_range",
               surface_quad.surface_range.ToString());
  const SharedQuadState* source_sqs = surface_quad.shared_quad_state;
  SharedQuadState* shared_quad_state =
      CopySharedQuadState(source_sqs, source_sqs->quad_to_target_transform, target_transform,
                          source_sqs->quad_layer_rect, source_sqs->visible_quad_layer_rect,
                          clip_rect, mask_filter_info, dest_pass);
  auto* solid = dest_pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
  solid->SetNew(shared_quad_state, surface_quad.rect, surface_quad.visible_rect,
                surface_quad.default_background_color, /*anti_aliasing_off=*/false);
}

// Fills what the fallback leaves open with at most two strips. For a primary rect of 1000x800 and
// a fallback of 800x600 at the origin, the right strip is 200x800 at (800, 0) and the bottom one
// 800x200 at (0, 600). The bottom strip has the fallback's width, so the corner is not drawn
// twice.
void SurfaceAggregator::EmitGutterQuadsIfNecessary(const gfx::Rect& primary_rect,
                                                   const gfx::Rect& fallback_rect,
                                                   const SharedQuadState* primary_shared_quad_state,
                                                   const gfx::Transform& target_transform,
                                                   const std::optional<gfx::Rect>& clip_rect,
                                                   KvColor4f background_color,
                                                   AggregatedRenderPass* dest_pass,
                                                   const MaskFilterInfoExt& mask_filter_info) {
  if (IsTransparent(background_color))
    return;

  // Each strip gets its own state, because the layer rects stored in the state are those of the
  // strip.
  auto emit = [&](const gfx::Rect& gutter) {
    SharedQuadState* shared_quad_state = CopySharedQuadState(
        primary_shared_quad_state, primary_shared_quad_state->quad_to_target_transform,
        target_transform, gutter, gutter, clip_rect, mask_filter_info, dest_pass);
    auto* solid = dest_pass->CreateAndAppendDrawQuad<SolidColorDrawQuad>();
    solid->SetNew(shared_quad_state, gutter, gutter, background_color,
                  /*anti_aliasing_off=*/false);
  };

  if (fallback_rect.width() < primary_rect.width()) {
    emit(gfx::Rect(
        fallback_rect.right(), primary_rect.y(),
        std::max(0, static_cast<int>(base::ClampSub(primary_rect.width(), fallback_rect.width()))),
        std::max(0, primary_rect.height())));
  }
  if (fallback_rect.height() < primary_rect.height()) {
    emit(gfx::Rect(primary_rect.x(), fallback_rect.bottom(), std::max(0, fallback_rect.width()),
                   std::max(0, static_cast<int>(base::ClampSub(primary_rect.height(),
                                                               fallback_rect.height())))));
  }
}

// Carries a state over into `dest_pass`. The caller gives the quad transform and layer rects
// separately, since for embedded content they are rescaled, while blend mode, opacity and sorting
// are taken from the source.
SharedQuadState* SurfaceAggregator::CopySharedQuadState(
    const SharedQuadState* source_sqs,
    const gfx::Transform& quad_to_target_transform,
    const gfx::Transform& target_transform,
    const gfx::Rect& quad_layer_rect,
    const gfx::Rect& visible_quad_layer_rect,
    const std::optional<gfx::Rect>& clip_rect,
    const MaskFilterInfoExt& mask_filter_info,
    AggregatedRenderPass* dest_pass) {
  SharedQuadState* copy = dest_pass->CreateAndAppendSharedQuadState();
  // `clip_rect` is already in the destination's space, but the source's clip has to be mapped
  // before the two are intersected. No clip at all leaves the quads unclipped, which is different
  // from an empty rect, which hides them.
  std::optional<gfx::Rect> new_clip = clip_rect;
  if (source_sqs->clip_rect) {
    const gfx::Rect mapped =
        lamc::MathUtil::MapEnclosingClippedRect(target_transform, *source_sqs->clip_rect);
    if (new_clip)
      new_clip->Intersect(mapped);
    else
      new_clip = mapped;
  }
  gfx::Transform transform = quad_to_target_transform;
  transform.PostConcat(target_transform);
  copy->SetAll(transform, quad_layer_rect, visible_quad_layer_rect,
               mask_filter_info.mask_filter_info, new_clip, source_sqs->are_contents_opaque,
               source_sqs->opacity, source_sqs->blend_mode, source_sqs->sorting_context_id,
               mask_filter_info.is_fast_rounded_corner);
  return copy;
}

// static
bool SurfaceAggregator::CanMergeMaskFilter(const MaskFilterInfoExt& mask_filter_info,
                                           const CompositorRenderPass& root_pass) {
  // Without a mask on the embedder there is nothing to combine. Rounded bounds can be passed on to
  // the quads only as fast rounded corners, and a plain rect always can. In both cases the
  // embedded root pass must have no masks itself, since the embedder's would replace them.
  const gfx::RRectF& bounds = mask_filter_info.mask_filter_info.rounded_corner_bounds();
  if (bounds.IsEmpty())
    return true;
  if (bounds.GetType() != gfx::RRectF::Type::kRect && !mask_filter_info.is_fast_rounded_corner)
    return false;
  for (const SharedQuadState* sqs : root_pass.shared_quad_state_list) {
    if (!sqs->mask_filter_info.rounded_corner_bounds().IsEmpty())
      return false;
  }
  return true;
}

// Puts a new pass behind the current last one, with a single quad that draws it at full size.
// `quad_pass_id` must be the id of that last pass, because the quad's rects are taken from it. The
// new pass becomes the root, so a later call wraps this one.
void SurfaceAggregator::AddRenderPassHelper(AggregatedRenderPassId render_pass_id,
                                            const gfx::Rect& render_pass_output_rect,
                                            const gfx::Rect& render_pass_damage_rect,
                                            gfx::ContentColorUsage pass_color_usage,
                                            bool pass_has_transparent_background,
                                            bool pass_is_color_conversion_pass,
                                            const gfx::Transform& quad_state_to_target_transform,
                                            bool quad_state_contents_opaque,
                                            KvBlendMode quad_state_blend_mode,
                                            AggregatedRenderPassId quad_pass_id) {
  const gfx::Rect current_output_rect = dest_pass_list_->back()->output_rect;
  auto render_pass = std::make_unique<AggregatedRenderPass>(1, 1);
  render_pass->SetAll(render_pass_id, render_pass_output_rect, render_pass_damage_rect,
                      gfx::Transform(), lamc::FilterOperations(), lamc::FilterOperations(),
                      gfx::RRectF(), pass_color_usage, pass_has_transparent_background,
                      /*cache=*/false, /*damage_from_contributing_content=*/false,
                      /*mipmap=*/false);
  render_pass->performs_color_conversion = pass_is_color_conversion_pass;

  SharedQuadState* shared_quad_state = render_pass->CreateAndAppendSharedQuadState();
  shared_quad_state->SetAll(quad_state_to_target_transform, current_output_rect,
                            current_output_rect, gfx::MaskFilterInfo(), std::nullopt,
                            quad_state_contents_opaque, /*opacity_f=*/1.0f, quad_state_blend_mode,
                            /*sorting_context=*/0,
                            /*fast_rounded_corner=*/false);
  auto* quad = render_pass->CreateAndAppendDrawQuad<AggregatedRenderPassDrawQuad>();
  quad->SetNew(shared_quad_state, current_output_rect, current_output_rect, quad_pass_id,
               kInvalidResourceId, gfx::RectF(), gfx::Size(), gfx::Vector2dF(), gfx::PointF(),
               gfx::RectF(current_output_rect.x(), current_output_rect.y(),
                          std::max(0, current_output_rect.width()),
                          std::max(0, current_output_rect.height())),
               /*force_anti_aliasing_off=*/false, /*backdrop_filter_quality=*/1.0f);
  dest_pass_list_->push_back(std::move(render_pass));
}

void SurfaceAggregator::AddDisplayTransformPass() {
  if (dest_pass_list_->empty())
    return;
  const AggregatedRenderPass* root = dest_pass_list_->back().get();
  // The id is made on first use and then kept, so the pass has the same id in later aggregations.
  if (display_transform_pass_id_.is_null())
    display_transform_pass_id_ = render_pass_id_generator_.GenerateNextId();

  // One state that is not opaque is enough to make the whole quad count as not opaque. A pass
  // without states counts as opaque.
  bool all_opaque = true;
  for (const SharedQuadState* sqs : root->shared_quad_state_list)
    all_opaque &= sqs->are_contents_opaque;

  const gfx::Rect output_rect = MapEnclosed(root_surface_transform_, root->output_rect);
  const gfx::Rect damage_rect = MapEnclosed(root_surface_transform_, root->damage_rect);
  AddRenderPassHelper(display_transform_pass_id_, output_rect, damage_rect,
                      root->content_color_usage, root->has_transparent_background,
                      /*pass_is_color_conversion_pass=*/false, root_surface_transform_, all_opaque,
                      KvBlendMode::kSrcOver, root->id);
}

void SurfaceAggregator::AddColorConversionPass() {
  if (dest_pass_list_->empty())
    return;
  AggregatedRenderPass* root = dest_pass_list_->back().get();
  const gfx::ColorSpace output_color_space = display_color_spaces_.GetOutputColorSpace(
      root->content_color_usage, root->has_transparent_background);
  const bool needs_conversion = !output_color_space.IsSuitableForBlending();
  // Turning the pass on or off changes which pass is the root, so the whole output is damaged in
  // both directions. It must be set before the early return, which is taken when the pass goes
  // away, and before the helper copies the rect.
  if (needs_conversion != last_frame_had_color_conversion_pass_)
    root->damage_rect = root->output_rect;
  last_frame_had_color_conversion_pass_ = needs_conversion;
  if (!needs_conversion)
    return;

  if (color_conversion_pass_id_.is_null())
    color_conversion_pass_id_ = render_pass_id_generator_.GenerateNextId();
  // The blend mode kSrc replaces the target's pixels, so the converted root is written as it is,
  // including its alpha.
  AddRenderPassHelper(color_conversion_pass_id_, root->output_rect, root->damage_rect,
                      root_content_color_usage_, root->has_transparent_background,
                      /*pass_is_color_conversion_pass=*/true, gfx::Transform(),
                      /*quad_state_contents_opaque=*/false, KvBlendMode::kSrc, root->id);
}

void SurfaceAggregator::AddRootReadbackPass() {
  if (readback_pass_option_ == ExtraPassForReadbackOption::kNone || dest_pass_list_->empty())
    return;
  AggregatedRenderPass* root = dest_pass_list_->back().get();

  // Outside tests the pass is added only if the root itself draws a pass with backdrop filters,
  // since these need the pixels already drawn behind them. Filters further down the tree read from
  // another pass and do not count.
  bool wanted = readback_pass_option_ == ExtraPassForReadbackOption::kAddedForTests;
  if (!wanted) {
    // Collects the ids first, because the quads hold only an id and the filters are found on the
    // pass.
    base::flat_set<AggregatedRenderPassId> drawn_by_root;
    for (const DrawQuad* quad : root->quad_list) {
      if (const auto* rpdq = QuadAs<AggregatedRenderPassDrawQuad>(quad))
        drawn_by_root.insert(rpdq->render_pass_id);
    }
    for (const auto& pass : *dest_pass_list_) {
      if (drawn_by_root.contains(pass->id) && !pass->backdrop_filters.IsEmpty()) {
        wanted = true;
        break;
      }
    }
  }

  // As with colour conversion, a change in either direction damages the whole output, which is why
  // this comes before the early return.
  if (wanted != last_frame_had_readback_pass_)
    root->damage_rect = root->output_rect;
  last_frame_had_readback_pass_ = wanted;
  if (!wanted)
    return;

  if (readback_pass_id_.is_null())
    readback_pass_id_ = render_pass_id_generator_.GenerateNextId();
  // Saved before it is overwritten: the old root becomes an intermediate pass and is flagged as
  // transparent, while the new root takes over the original value.
  const bool root_had_transparent_background = root->has_transparent_background;
  root->has_transparent_background = true;
  AddRenderPassHelper(readback_pass_id_, root->output_rect, root->damage_rect,
                      root_content_color_usage_, root_had_transparent_background,
                      /*pass_is_color_conversion_pass=*/false, gfx::Transform(),
                      /*quad_state_contents_opaque=*/false, KvBlendMode::kSrcOver, root->id);
}

// Marks a pass and everything it embeds, directly or through other passes, as needed for a
// readback. These passes then keep their whole damage in LimitDamageToDisplayDamage.
void SurfaceAggregator::MarkAndPropagateCopyRequestPasses(ResolvedPassData& resolved_pass) {
  // Iterative: pass trees from clients may be deep.
  std::vector<ResolvedPassData*> pending = {&resolved_pass};
  while (!pending.empty()) {
    ResolvedPassData* pass = pending.back();
    pending.pop_back();
    // The flag also serves as the visited mark, so a pass embedded by several others is expanded
    // once. A pass that carries it must therefore already have had its children handled.
    if (pass->aggregation().inside_copy_request_pass)
      continue;
    pass->aggregation().inside_copy_request_pass = true;
    for (ResolvedPassData* child : pass->aggregation().embedded_passes)
      pending.push_back(child);
  }
}

// Hands over the requests of one source pass and erases the emptied entries, so each request goes
// to a single copy.
void SurfaceAggregator::MoveCopyRequestsForPass(CopyRequestsMap& copy_requests,
                                                CompositorRenderPassId source_id,
                                                AggregatedRenderPass* dest_pass) {
  auto [begin, end] = copy_requests.equal_range(source_id);
  for (auto it = begin; it != end; ++it)
    dest_pass->copy_requests.push_back(std::move(it->second));
  copy_requests.erase(begin, end);
}

// Appends a damage rect in root space. With a resolved frame the rect comes from that frame and
// `default_damage_rect` is ignored: its whole output if its root pass needs full damage, otherwise
// its surface damage.
void SurfaceAggregator::AddSurfaceDamageToDamageList(
    const gfx::Rect& default_damage_rect,
    const gfx::Transform& parent_target_transform,
    const std::optional<gfx::Rect>& dest_root_target_clip_rect,
    const gfx::Transform& dest_transform_to_root_target,
    const ResolvedFrameData* resolved_frame) {
  gfx::Rect damage_rect = default_damage_rect;
  if (resolved_frame) {
    const AggregationPassData& root = resolved_frame->GetRootRenderPassData().aggregation();
    if (root.inside_cached_pass || root.inside_copy_request_pass ||
        root.inside_pixel_moving_filter_pass) {
      damage_rect = resolved_frame->GetOutputRect();
    } else {
      damage_rect = resolved_frame->GetSurfaceDamage();
    }
  }

  // Undamaged surfaces get no entry, so the last one may belong to another surface. The flag lets
  // FindQuadWithOverlayDamage notice this.
  if (damage_rect.IsEmpty()) {
    last_damage_entry_skipped_ = true;
    return;
  }
  last_damage_entry_skipped_ = false;

  // The emptiness test is done before this mapping, so damage that the clip cuts away completely
  // still gets an entry.
  gfx::Transform to_root = dest_transform_to_root_target;
  to_root.PreConcat(parent_target_transform);
  gfx::Rect root_damage = lamc::MathUtil::MapEnclosingClippedRect(to_root, damage_rect);
  if (dest_root_target_clip_rect)
    root_damage.Intersect(*dest_root_target_clip_rect);
  surface_damage_rect_list_->push_back(root_damage);
}

// Filters that move pixels can change more of the display than the damage of the content beneath
// shows, so their area is listed separately. Passes without such filters add nothing.
void SurfaceAggregator::AddRenderPassFilterDamageToDamageList(
    const ResolvedFrameData& resolved_frame,
    const CompositorRenderPassDrawQuad& render_pass_quad,
    const gfx::Transform& parent_target_transform,
    const std::optional<gfx::Rect>& dest_root_target_clip_rect,
    const gfx::Transform& dest_transform_to_root_target) {
  const ResolvedPassData* child =
      resolved_frame.GetRenderPassDataById(render_pass_quad.render_pass_id);
  if (!child)
    return;
  const CompositorRenderPass& pass = child->render_pass();
  const bool filters_move_pixels = pass.filters.HasFilterThatMovesPixels();
  if (!filters_move_pixels && !pass.backdrop_filters.HasFilterThatMovesPixels())
    return;

  const SharedQuadState* sqs = render_pass_quad.shared_quad_state;
  gfx::Rect area;
  // A foreground filter spreads the pass's content outward, so the area has to be expanded. A
  // backdrop filter draws only inside the quad, whose clipped rect is enough. If both are present,
  // the expanded area is used.
  if (filters_move_pixels) {
    area = GetExpandedRectWithPixelMovingForegroundFilter(render_pass_quad, pass.filters);
  } else {
    area = lamc::MathUtil::MapEnclosingClippedRect(sqs->quad_to_target_transform,
                                                   render_pass_quad.rect);
    if (sqs->clip_rect)
      area.Intersect(*sqs->clip_rect);
  }
  gfx::Transform to_root = dest_transform_to_root_target;
  to_root.PreConcat(parent_target_transform);
  area = lamc::MathUtil::MapEnclosingClippedRect(to_root, area);
  if (dest_root_target_clip_rect)
    area.Intersect(*dest_root_target_clip_rect);
  // An area that does not touch the display's damage would only add an entry without effect. The
  // rect is already in root space, hence the identity transforms and the missing clip.
  if (area.Intersects(root_damage_rect_)) {
    AddSurfaceDamageToDamageList(area, gfx::Transform(), std::nullopt, gfx::Transform(), nullptr);
  }
}

// Looks for the one quad to which the damage of the whole surface can be assigned. That works only
// in the surface's root pass, and only if exactly one quad has no damage of its own; with two, it
// would be unclear which of them changed.
const DrawQuad* SurfaceAggregator::FindQuadWithOverlayDamage(
    const CompositorRenderPass& source_pass,
    const Surface* surface,
    size_t* overlay_damage_index) {
  if (surface->HasSurfaceAnimationDamage())
    return nullptr;
  const CompositorFrame& frame = surface->GetActiveOrInterpolatedFrame();
  if (frame.render_pass_list.empty() || frame.render_pass_list.back().get() != &source_pass)
    return nullptr;

  const DrawQuad* target_quad = nullptr;
  size_t count = 0;
  for (const DrawQuad* quad : source_pass.quad_list) {
    if (source_pass.has_per_quad_damage && GetQuadDamageRect(quad).has_value())
      continue;
    if (++count > 1)
      return nullptr;
    target_quad = quad;
  }
  if (count != 1)
    return nullptr;
  // Such quads draw content of other passes or surfaces, whose changes the damage entry of this
  // surface does not describe.
  if (target_quad->material == DrawQuad::Material::kCompositorRenderPass ||
      target_quad->material == DrawQuad::Material::kSurfaceContent) {
    return nullptr;
  }

  // Adds the entry that was skipped as empty, so the index does not point to another surface's
  // damage. With two entries from other surfaces, an empty third is added and index 2 is returned.
  if (last_damage_entry_skipped_) {
    last_damage_entry_skipped_ = false;
    surface_damage_rect_list_->emplace_back();
  }
  if (surface_damage_rect_list_->empty())
    return nullptr;
  *overlay_damage_index = surface_damage_rect_list_->size() - 1;
  return target_quad;
}

void SurfaceAggregator::TransformAndStoreDelegatedInkMetadata(
    const gfx::Transform& parent_quad_to_root_target,
    const gfx::DelegatedInkMetadata* metadata) {
  // Only one ink point is kept per frame, the one with the latest timestamp. If two are equal, the
  // one met later replaces the earlier.
  if (delegated_ink_metadata_ && metadata->timestamp() < delegated_ink_metadata_->timestamp())
    return;
  const gfx::PointF point = parent_quad_to_root_target.MapPoint(metadata->point());
  const gfx::RectF area = parent_quad_to_root_target.MapRect(metadata->presentation_area());
  delegated_ink_metadata_ = std::make_unique<gfx::DelegatedInkMetadata>(
      point, metadata->diameter(), metadata->color(), metadata->timestamp(), area,
      metadata->frame_time(), metadata->is_hovering());
  TRACE_EVENT_INSTANT2("zell", "SurfaceAggregator::TransformAndStoreDelegatedInkMetadata",
                       TRACE_EVENT_SCOPE_THREAD, "original metadata", metadata->ToString(),
                       "transformed metadata", delegated_ink_metadata_->ToString());
}

void SurfaceAggregator::SetFullDamageForSurface(const SurfaceId& surface_id) {
  auto it = resolved_frames_.find(surface_id);
  if (it != resolved_frames_.end())
    it->second.SetFullDamageForNextAggregation();
}

void SurfaceAggregator::SetDisplayColorSpaces(const gfx::DisplayColorSpaces& color_spaces) {
  display_color_spaces_ = color_spaces;
}

// A value of 0 or less means that the display sets no limit. CopyEmbeddedPasses then uses its
// default for embedded passes.
void SurfaceAggregator::SetMaxRenderTargetSize(int max_size) {
  max_render_target_size_ = max_size;
}

// Tells whether damage to this surface can change what the display shows. A cached surface always
// counts. One that is not cached counts if it lies in a recorded range, because it could then be
// the next surface chosen for that range.
bool SurfaceAggregator::NotifySurfaceDamageAndCheckForDisplayDamage(const SurfaceId& surface_id) {
  auto it = resolved_frames_.find(surface_id);
  if (it != resolved_frames_.end()) {
    Surface* surface = it->second.surface();
    // An active frame without resources uses none of those held for the cached one, so they can be
    // released now instead of at the next aggregation.
    if (surface->HasActiveFrame() && surface->GetActiveOrInterpolatedFrame().resource_list.empty())
      it->second.ForceReleaseResource();
    return true;
  }
  auto ranges = damage_ranges_.find(surface_id.frame_sink_id());
  if (ranges == damage_ranges_.end())
    return false;
  for (const SurfaceRange& range : ranges->second) {
    if (range.IsInRangeInclusive(surface_id))
      return true;
  }
  return false;
}

void SurfaceAggregator::SetFrameAnnotator(std::unique_ptr<FrameAnnotator> frame_annotator) {
  frame_annotator_ = std::move(frame_annotator);
}

void SurfaceAggregator::DestroyFrameAnnotator() {
  frame_annotator_.reset();
}

void SurfaceAggregator::OnSurfaceDestroyed(const SurfaceId& surface_id) {
  TRACE_EVENT0("zell", "SurfaceAggregator::SurfaceDestroyed");
  auto it = resolved_frames_.find(surface_id);
  if (it == resolved_frames_.end())
    return;
  // Clears the pointers to the entry before it is erased, since they would otherwise dangle. The
  // range keeps its surface id, and the next lookup goes through the manager again.
  for (auto& [range, resolved] : resolved_surface_ranges_) {
    if (resolved.frame == &it->second)
      resolved.frame = nullptr;
  }
  resolved_frames_.erase(it);
}

// Drops cached frames without a used mark. Called at the end of an aggregation, this limits the
// cache to the surfaces it met.
void SurfaceAggregator::ProcessAddedAndRemovedSurfaces() {
  std::erase_if(resolved_frames_,
                [](const auto& entry) { return !entry.second.WasUsedInAggregation(); });
}

void SurfaceAggregator::RecordStatHistograms() {
  if (!statistics_)
    return;
  UMA_HISTOGRAM_CUSTOM_COUNTS("Compositing.SurfaceAggregator.PrewalkedSurfaceCount",
                              statistics_->prewalked_surface_count, 1, 100, 50);
  UMA_HISTOGRAM_CUSTOM_COUNTS("Compositing.SurfaceAggregator.CopiedSurfaceCount",
                              statistics_->copied_surface_count, 1, 100, 50);
  UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES("Compositing.SurfaceAggregator.PrewalkUs",
                                          statistics_->prewalk_time, kHistogramMinTime,
                                          kHistogramMaxTime, kHistogramTimeBuckets);
  UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES("Compositing.SurfaceAggregator.CopyUs",
                                          statistics_->copy_time, kHistogramMinTime,
                                          kHistogramMaxTime, kHistogramTimeBuckets);
  UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES("Compositing.SurfaceAggregator.DeclareResourcesUs",
                                          statistics_->declare_resources_time, kHistogramMinTime,
                                          kHistogramMaxTime, kHistogramTimeBuckets);
  // Ends the statistics of this aggregation. A further call returns early and records nothing
  // twice.
  statistics_.reset();
}

// Runs on every way out of Aggregate, including the early ones. The cached frames, the generated
// pass ids, the record of the previous aggregation and the flags about the last frame survive it,
// because the next aggregation compares against them.
void SurfaceAggregator::ResetAfterAggregate() {
  is_aggregating_ = false;
  surface_damage_rect_list_ = nullptr;
  dest_pass_list_ = nullptr;
  last_damage_entry_skipped_ = false;
  expected_display_time_ = base::TimeTicks();
  display_trace_id_ = -1;
  has_copy_requests_ = false;
  has_pixel_moving_backdrop_filter_ = false;
  // Ranges the aggregation resolved keep their nodes for the next one, which
  // resolves them again; the others go.
  for (auto it = resolved_surface_ranges_.begin(); it != resolved_surface_ranges_.end();) {
    if (!it->second.current) {
      it = resolved_surface_ranges_.erase(it);
    } else {
      it->second.current = false;
      it->second.frame = nullptr;
      ++it;
    }
  }
  pass_walk_depth_ = 0;
  contained_surfaces_.clear();
  contained_frame_sinks_.clear();
  surfaces_in_walk_ = 0;
  for (auto& [id, resolved_frame] : resolved_frames_)
    resolved_frame.ResetAfterAggregation();
}

}  // namespace zell
