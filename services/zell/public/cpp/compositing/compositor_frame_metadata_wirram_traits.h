/*
 * Describes to the serializer how compositor frame metadata and the records inside it appear on
 * the wire. Writing calls the static getters, which mostly hand out members or references to them,
 * but in a few places reshape a value: an optional becomes a flag and a number, a pointer becomes
 * an optional, an empty token becomes absent. Read undoes those changes and enforces the limits,
 * so a sender can write metadata that the receiver refuses. References returned here stay valid
 * only while the source object is alive and unchanged.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_METADATA_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_METADATA_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/containers/span.h"
#include "base/time/time.h"
#include "base/token.h"
#include "base/unguessable_token.h"
#include "gfx/content_color_usage.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size_f.h"
#include "gfx/overlay_transform.h"
#include "kelvar/core/kv_color.h"
#include "services/zell/public/cpp/compositing/begin_frame_args_wirram_traits.h"
#include "services/zell/public/cpp/compositing/compositor_render_pass_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/surface_id_wirram_traits.h"
#include "services/zell/public/wirram/compositing/compositor_frame_metadata.wirram-shared.h"
#include "services/zell/public/wirram/compositing/compositor_frame_transition_directive.wirram-shared.h"
#include "services/zell/public/wirram/compositing/frame_deadline.wirram-shared.h"
#include "services/zell/public/wirram/compositing/region_capture_bounds.wirram-shared.h"
#include "ui/gfx/wirram/delegated_ink_wirram_traits.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/latency/latency_info.h"
#include "ui/latency/wirram/latency_info_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/base/token_wirram_traits.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/quads/frame_deadline.h"
#include "zell_common/video_capture/region_capture_bounds.h"
#include "zell_common/view_transitions/compositor_frame_transition_directive.h"
#include "zell_common_frame/compositor_frame_metadata.h"

namespace wirra {

// Adds no check of its own.
template <>
struct StructTraits<zell::wirram::FrameDeadlineDataView, zell::FrameDeadline> {
  static base::TimeTicks frame_start_time(const zell::FrameDeadline& d) {
    return d.frame_start_time();
  }
  static uint32_t deadline_in_frames(const zell::FrameDeadline& d) {
    return d.deadline_in_frames();
  }
  static base::TimeDelta frame_interval(const zell::FrameDeadline& d) { return d.frame_interval(); }
  static bool use_default_lower_bound_deadline(const zell::FrameDeadline& d) {
    return d.use_default_lower_bound_deadline();
  }
  static bool Read(zell::wirram::FrameDeadlineDataView data, zell::FrameDeadline* out);
};

// Pairs a render pass id with a view transition resource id. It has no rule of its own: it is
// refused when either nested id is.
template <>
struct StructTraits<zell::wirram::CompositorFrameTransitionDirectiveSharedElementDataView,
                    zell::CompositorFrameTransitionDirective::SharedElement> {
  using E = zell::CompositorFrameTransitionDirective::SharedElement;
  static zell::CompositorRenderPassId render_pass_id(const E& e) { return e.render_pass_id; }
  static zell::ViewTransitionElementResourceId view_transition_element_resource_id(const E& e) {
    return e.view_transition_element_resource_id;
  }
  static bool Read(zell::wirram::CompositorFrameTransitionDirectiveSharedElementDataView data,
                   E* out);
};

// The navigation id is written only when it is not the empty token; a
// directive is refused only when its token is.
template <>
struct StructTraits<zell::wirram::CompositorFrameTransitionDirectiveDataView,
                    zell::CompositorFrameTransitionDirective> {
  using D = zell::CompositorFrameTransitionDirective;
  // Returns an optional by value because the empty token has to appear as absent. Read turns
  // absence back into the empty token, so the round trip keeps it.
  static std::optional<base::UnguessableToken> navigation_id(const D& d) {
    if (d.navigation_id().is_empty())
      return std::nullopt;
    return d.navigation_id();
  }
  static uint32_t sequence_id(const D& d) { return d.sequence_id(); }
  // Converted by number alone, so both enums must give the same meaning to the same number. Read
  // casts back the same way after testing against kMaxValue; adding a value to one enum needs the
  // other changed as well.
  static zell::wirram::CompositorFrameTransitionDirectiveType type(const D& d) {
    return static_cast<zell::wirram::CompositorFrameTransitionDirectiveType>(d.type());
  }
  static const std::vector<D::SharedElement>& shared_elements(const D& d) {
    return d.shared_elements();
  }
  static bool Read(zell::wirram::CompositorFrameTransitionDirectiveDataView data, D* out);
};

// One crop id and its bounds, as the bounds map holds them.
template <>
struct StructTraits<zell::wirram::CropIdAndBoundsDataView, std::pair<base::Token, gfx::Rect>> {
  // There is no Read here: the reader of RegionCaptureBounds takes each entry apart through its
  // data view instead.
  static const base::Token& crop_id(const std::pair<base::Token, gfx::Rect>& e) { return e.first; }
  static const gfx::Rect& bounds(const std::pair<base::Token, gfx::Rect>& e) { return e.second; }
};

// Of two entries with one crop id the first stays.
template <>
struct StructTraits<zell::wirram::RegionCaptureBoundsDataView, zell::RegionCaptureBounds> {
  // Exposes the map's entries as a span without copying, which relies on the map storing them
  // contiguously. The span must not outlive |b| or any change to its map.
  static base::span<const std::pair<base::Token, gfx::Rect>> bounds(
      const zell::RegionCaptureBounds& b) {
    // An empty map has no first element, so taking an address through begin() would be invalid.
    if (b.bounds().empty())
      return {};
    return base::span<const std::pair<base::Token, gfx::Rect>>(&*b.bounds().begin(),
                                                               b.bounds().size());
  }
  // Entries are collected in a local map, so a null or unreadable one refuses the record without
  // changing |out|.
  static bool Read(zell::wirram::RegionCaptureBoundsDataView data, zell::RegionCaptureBounds* out);
};

// The reading rules of a submitted frame's metadata: a device scale factor
// that is not a positive finite number ("Invalid device scale factor"), a zero frame token,
// a negative preferred interval, a display transform hint above 6, invalid
// surface ranges and ids refuse it.
template <>
struct StructTraits<zell::wirram::CompositorFrameMetadataDataView, zell::CompositorFrameMetadata> {
  using M = zell::CompositorFrameMetadata;
  static float device_scale_factor(const M& m) { return m.device_scale_factor; }
  static const gfx::PointF& root_scroll_offset(const M& m) { return m.root_scroll_offset; }
  static float page_scale_factor(const M& m) { return m.page_scale_factor; }
  static const gfx::SizeF& scrollable_viewport_size(const M& m) {
    return m.scrollable_viewport_size;
  }
  static gfx::ContentColorUsage content_color_usage(const M& m) { return m.content_color_usage; }
  static bool may_contain_video(const M& m) { return m.may_contain_video; }
  static bool may_throttle_if_undrawn_frames(const M& m) {
    return m.may_throttle_if_undrawn_frames;
  }
  static bool is_resourceless_software_draw_with_scroll_or_animation(const M& m) {
    return m.is_resourceless_software_draw_with_scroll_or_animation;
  }
  static const KvColor4f& root_background_color(const M& m) { return m.root_background_color; }
  static const std::vector<ui::LatencyInfo>& latency_info(const M& m) { return m.latency_info; }
  static const std::vector<zell::SurfaceRange>& referenced_surfaces(const M& m) {
    return m.referenced_surfaces;
  }
  static const zell::FrameDeadline& deadline(const M& m) { return m.deadline; }
  static const std::vector<zell::SurfaceId>& activation_dependencies(const M& m) {
    return m.activation_dependencies;
  }
  // An ack that still has sequence number 0 makes the receiver refuse the metadata around it.
  static const zell::BeginFrameAck& begin_frame_ack(const M& m) { return m.begin_frame_ack; }
  // 0 is written as it is but refused on reading, so a sender must set a token first.
  static uint32_t frame_token(const M& m) { return m.frame_token; }
  static bool send_frame_token_to_embedder(const M& m) { return m.send_frame_token_to_embedder; }
  // First half of an optional number split over two fields. 56 is sent as true and 56, an unset
  // height as false and 0, and a height that is really 0 as true and 0.
  static bool top_controls_visible_height_set(const M& m) {
    return m.top_controls_visible_height.has_value();
  }
  static float top_controls_visible_height(const M& m) {
    return m.top_controls_visible_height.value_or(0.0f);
  }
  static float min_page_scale_factor(const M& m) { return m.min_page_scale_factor; }
  // Absent stays absent on the wire, so no flag is needed as for the height above. A negative
  // interval is written but refused by Read.
  static const std::optional<base::TimeDelta>& preferred_frame_interval(const M& m) {
    return m.preferred_frame_interval;
  }
  // Values 1 to 6 as they are, anything else as 0.
  static gfx::OverlayTransform display_transform_hint(const M& m) {
    // Keeps a hint that Read would refuse from being sent: 7 becomes OVERLAY_TRANSFORM_INVALID
    // instead of costing the receiver the whole metadata.
    const int hint = static_cast<int>(m.display_transform_hint);
    return hint >= 1 && hint <= 6 ? m.display_transform_hint : gfx::OVERLAY_TRANSFORM_INVALID;
  }
  // Copies the pointed-to record into an optional; a null pointer becomes nullopt. Read allocates
  // a new object on the other side, so ownership is not shared.
  static std::optional<gfx::DelegatedInkMetadata> delegated_ink_metadata(const M& m) {
    if (!m.delegated_ink_metadata)
      return std::nullopt;
    return *m.delegated_ink_metadata;
  }
  static const std::vector<zell::CompositorFrameTransitionDirective>& transition_directives(
      const M& m) {
    return m.transition_directives;
  }
  static const zell::RegionCaptureBounds& capture_bounds(const M& m) { return m.capture_bounds; }
  static bool has_shared_element_resources(const M& m) { return m.has_shared_element_resources; }

  // Fields are stored into |out| while reading, so after false it may hold a mix of old and new
  // values and must not be used.
  static bool Read(zell::wirram::CompositorFrameMetadataDataView data, M* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_METADATA_WIRRAM_TRAITS_H_
