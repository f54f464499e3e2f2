/*
 * Reads a submitted frame's metadata, and the deadline, transition directive and capture bounds
 * records nested in it, back from the wire. The metadata reader is the entry point: its reads lead
 * into the other readers here and into those of ids, acks and latency records, and one refusal
 * anywhere fails the whole. The metadata and shared element readers fill the caller's object as
 * they go, so it must be discarded after a false result; the others assign it whole at the end.
 */
#include "services/zell/public/cpp/compositing/compositor_frame_metadata_wirram_traits.h"

#include <cmath>
#include <memory>

#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"
#include "services/zell/public/wirram/compositing/compositor_frame_metadata.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_transition_directive.wirram.h"
#include "services/zell/public/wirram/compositing/frame_deadline.wirram.h"
#include "services/zell/public/wirram/compositing/region_capture_bounds.wirram.h"

namespace wirra {

namespace {

// An empty list counts as valid.
bool AllValid(const std::vector<zell::SurfaceRange>& ranges) {
  for (const zell::SurfaceRange& range : ranges) {
    if (!range.IsValid())
      return false;
  }
  return true;
}

}  // namespace

// static
bool StructTraits<zell::wirram::FrameDeadlineDataView, zell::FrameDeadline>::Read(
    zell::wirram::FrameDeadlineDataView data,
    zell::FrameDeadline* out) {
  // FrameDeadline is built in one go, so its parts are read into locals first.
  base::TimeTicks frame_start_time;
  base::TimeDelta frame_interval;
  if (!data.ReadFrameStartTime(&frame_start_time) || !data.ReadFrameInterval(&frame_interval))
    return false;
  *out = zell::FrameDeadline(frame_start_time, data.deadline_in_frames(), frame_interval,
                             data.use_default_lower_bound_deadline());
  return true;
}

// static
bool StructTraits<zell::wirram::CompositorFrameTransitionDirectiveSharedElementDataView,
                  zell::CompositorFrameTransitionDirective::SharedElement>::
    Read(zell::wirram::CompositorFrameTransitionDirectiveSharedElementDataView data, E* out) {
  return data.ReadRenderPassId(&out->render_pass_id) &&
         data.ReadViewTransitionElementResourceId(&out->view_transition_element_resource_id);
}

// static
bool StructTraits<zell::wirram::CompositorFrameTransitionDirectiveDataView,
                  zell::CompositorFrameTransitionDirective>::
    Read(zell::wirram::CompositorFrameTransitionDirectiveDataView data, D* out) {
  // Absent on the wire stands for the empty token, which value_or restores below.
  std::optional<base::UnguessableToken> navigation_id;
  if (!data.ReadNavigationId(&navigation_id))
    return false;
  // As an unsigned number a negative value becomes a very large one, so the single upper bound
  // test covers both ends and the cast to D::Type below stays in range.
  const uint32_t type = static_cast<uint32_t>(data.type());
  if (type > static_cast<uint32_t>(D::Type::kMaxValue))
    return false;
  std::vector<D::SharedElement> shared_elements;
  if (!data.ReadSharedElements(&shared_elements))
    return false;
  *out = D(navigation_id.value_or(base::UnguessableToken()), data.sequence_id(),
           static_cast<D::Type>(type), std::move(shared_elements));
  return true;
}

// static
bool StructTraits<zell::wirram::RegionCaptureBoundsDataView, zell::RegionCaptureBounds>::Read(
    zell::wirram::RegionCaptureBoundsDataView data,
    zell::RegionCaptureBounds* out) {
  ArrayDataView<zell::wirram::CropIdAndBoundsDataView> entries;
  data.GetBoundsDataView(&entries);
  zell::RegionCaptureBounds::Map bounds;
  for (size_t i = 0; i < entries.size(); ++i) {
    zell::wirram::CropIdAndBoundsDataView entry = entries[i];
    base::Token crop_id;
    gfx::Rect rect;
    // A null element must be caught before its fields are read.
    if (entry.is_null() || !entry.ReadCropId(&crop_id) || !entry.ReadBounds(&rect))
      return false;
    // try_emplace leaves an existing entry alone: for one crop id sent with width 10 and then
    // width 20, width 10 stays and the read still succeeds.
    bounds.try_emplace(crop_id, rect);
  }
  *out = zell::RegionCaptureBounds(std::move(bounds));
  return true;
}

// static
bool StructTraits<zell::wirram::CompositorFrameMetadataDataView, zell::CompositorFrameMetadata>::
    Read(zell::wirram::CompositorFrameMetadataDataView data, M* out) {
  // NaN and infinities are refused too: the factor reaches every renderer's
  // geometry.
  if (!(data.device_scale_factor() > 0) || !std::isfinite(data.device_scale_factor())) {
    // 0, -1 and NaN fail the comparison with 0; positive infinity passes it and is caught by
    // isfinite. Of this method's own tests only this one records a text in the crash key.
    zell::SetDeserializationCrashKeyString("Invalid device scale factor");
    return false;
  }
  out->device_scale_factor = data.device_scale_factor();
  if (!data.ReadRootScrollOffset(&out->root_scroll_offset))
    return false;
  out->page_scale_factor = data.page_scale_factor();
  if (!data.ReadScrollableViewportSize(&out->scrollable_viewport_size))
    return false;
  if (data.frame_token() == 0)
    return false;
  out->frame_token = data.frame_token();
  if (!data.ReadContentColorUsage(&out->content_color_usage) ||
      !data.ReadRootBackgroundColor(&out->root_background_color)) {
    return false;
  }
  out->may_contain_video = data.may_contain_video();
  out->may_throttle_if_undrawn_frames = data.may_throttle_if_undrawn_frames();
  out->has_shared_element_resources = data.has_shared_element_resources();
  out->is_resourceless_software_draw_with_scroll_or_animation =
      data.is_resourceless_software_draw_with_scroll_or_animation();
  out->send_frame_token_to_embedder = data.send_frame_token_to_embedder();
  out->min_page_scale_factor = data.min_page_scale_factor();
  // The wire carries a flag and a plain number in place of an optional. The flag alone decides;
  // when it is false the number is ignored and any earlier value in |out| is cleared.
  if (data.top_controls_visible_height_set())
    out->top_controls_visible_height = data.top_controls_visible_height();
  else
    out->top_controls_visible_height.reset();

  if (!data.ReadPreferredFrameInterval(&out->preferred_frame_interval))
    return false;
  // An absent interval and one of zero both pass.
  if (out->preferred_frame_interval && out->preferred_frame_interval->is_negative())
    return false;

  if (!data.ReadLatencyInfo(&out->latency_info))
    return false;
  if (!data.ReadReferencedSurfaces(&out->referenced_surfaces) ||
      !AllValid(out->referenced_surfaces)) {
    return false;
  }
  // The ack's own rule applies here: sequence number 0 refuses the whole metadata and leaves its
  // text in the crash key.
  if (!data.ReadDeadline(&out->deadline) ||
      !data.ReadActivationDependencies(&out->activation_dependencies) ||
      !data.ReadBeginFrameAck(&out->begin_frame_ack)) {
    return false;
  }

  // Tested unsigned, so -1 turns into 4294967295 and is refused. This must come before the cast to
  // the enum.
  if (static_cast<uint32_t>(data.display_transform_hint()) >
      static_cast<uint32_t>(gfx::OVERLAY_TRANSFORM_LAST)) {
    return false;
  }
  out->display_transform_hint = static_cast<gfx::OverlayTransform>(data.display_transform_hint());

  std::optional<gfx::DelegatedInkMetadata> ink;
  if (!data.ReadDelegatedInkMetadata(&ink))
    return false;
  // Memory holds a pointer where the wire has an optional; an absent record sets the pointer to
  // null.
  out->delegated_ink_metadata = ink ? std::make_unique<gfx::DelegatedInkMetadata>(*ink) : nullptr;

  return data.ReadTransitionDirectives(&out->transition_directives) &&
         data.ReadCaptureBounds(&out->capture_bounds);
}

}  // namespace wirra
