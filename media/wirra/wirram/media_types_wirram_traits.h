/*
 * Describes to the bindings how three media value types map onto their wire records. When writing,
 * the static accessors, named after the wire fields, pull each field out of the native object;
 * when reading, Read rebuilds the object from a view of the record. Accessors that return
 * references point into the object being written, so it must stay alive and unchanged while it is
 * serialized. The frame metadata can contain a transformation, so the first traits here also serve
 * the third.
 */
#ifndef MEDIA_WIRRA_WIRRAM_MEDIA_TYPES_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_MEDIA_TYPES_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>

#include "media/base/video_color_space.h"
#include "media/base/video_frame_metadata.h"
#include "media/base/video_transformation.h"
#include "media/wirra/wirram/media_param_traits.h"
#include "media/wirra/wirram/media_types.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

// The media library's small value types. The colour space's four ids are
// read by the legacy traits of their native enums wherever the record
// stands (alone or inside a decoder configuration), so one wire value is
// accepted or refused the same way on every path.
namespace wirra {

template <>
struct StructTraits<media::wirram::VideoTransformationDataView, media::VideoTransformation> {
  // Converts degrees to the wire's count of quarter turns: 0, 90, 180 and 270 become 0, 1, 2 and
  // 3. Read multiplies by 90 again.
  static media::wirram::VideoRotation rotation(const media::VideoTransformation& t) {
    return static_cast<media::wirram::VideoRotation>(static_cast<int32_t>(t.rotation) / 90);
  }
  static bool mirrored(const media::VideoTransformation& t) { return t.mirrored; }
  // Leaves the output unchanged when it returns false.
  static bool Read(media::wirram::VideoTransformationDataView data, media::VideoTransformation* out);
};

template <>
struct StructTraits<media::wirram::VideoColorSpaceDataView, media::VideoColorSpace> {
  // Returns the library's own enum and not a wire enum, so the bindings use the
  // NativeEnumParamTraits specialization for it, which refuses undefined code points on reading.
  static media::VideoColorSpace::PrimaryID primaries(const media::VideoColorSpace& c) {
    return c.primaries;
  }
  static media::VideoColorSpace::TransferID transfer(const media::VideoColorSpace& c) {
    return c.transfer;
  }
  static media::VideoColorSpace::MatrixID matrix(const media::VideoColorSpace& c) { return c.matrix; }
  // Goes through the 0..3 range check, not through a code point lookup like the three ids above.
  static gfx::ColorSpace::RangeID range(const media::VideoColorSpace& c) { return c.range; }
  // Accepts the colour space only if all four ids are accepted; otherwise the output keeps its old
  // value.
  static bool Read(media::wirram::VideoColorSpaceDataView data, media::VideoColorSpace* out);
};

// Each optional member travels as a nullable record or as a has_ flag with
// the value after it.
template <>
struct StructTraits<media::wirram::VideoFrameMetadataDataView, media::VideoFrameMetadata> {
  using M = media::VideoFrameMetadata;
  static bool allow_overlay(const M& m) { return m.allow_overlay; }
  // Returns the optional itself by reference: an empty one is written as a null record, and no
  // copy is made. The other optional times, rectangles and sizes follow the same pattern.
  static const std::optional<base::TimeTicks>& capture_begin_time(const M& m) {
    return m.capture_begin_time;
  }
  static const std::optional<base::TimeTicks>& capture_end_time(const M& m) {
    return m.capture_end_time;
  }
  // The flag and the value are separate wire fields and must be derived from the same member. An
  // empty counter gives false and 0, a counter of zero gives true and 0, so only the flag tells
  // them apart.
  static bool has_capture_counter(const M& m) { return m.capture_counter.has_value(); }
  static int32_t capture_counter(const M& m) { return m.capture_counter.value_or(0); }
  static const std::optional<gfx::Rect>& capture_update_rect(const M& m) {
    return m.capture_update_rect;
  }
  static const std::optional<gfx::Size>& source_size(const M& m) { return m.source_size; }
  static const std::optional<gfx::Rect>& region_capture_rect(const M& m) {
    return m.region_capture_rect;
  }
  // Not optional in the native struct, so it has no flag and 0 is an ordinary value.
  static uint32_t crop_version(const M& m) { return m.crop_version; }
  static bool copy_required(const M& m) { return m.copy_required; }
  static bool end_of_stream(const M& m) { return m.end_of_stream; }
  static const std::optional<base::TimeDelta>& frame_duration(const M& m) {
    return m.frame_duration;
  }
  static bool has_frame_rate(const M& m) { return m.frame_rate.has_value(); }
  // The 0 only fills the slot when there is no frame rate; Read looks at has_frame_rate first and
  // then ignores it.
  static double frame_rate(const M& m) { return m.frame_rate.value_or(0); }
  static bool interactive_content(const M& m) { return m.interactive_content; }
  static const std::optional<base::TimeTicks>& reference_time(const M& m) {
    return m.reference_time;
  }
  static bool read_lock_fences_enabled(const M& m) { return m.read_lock_fences_enabled; }
  // Written through the transformation traits above, so here too the rotation travels as quarter
  // turns.
  static const std::optional<media::VideoTransformation>& transformation(const M& m) {
    return m.transformation;
  }
  static bool texture_owner(const M& m) { return m.texture_owner; }
  static bool wants_promotion_hint(const M& m) { return m.wants_promotion_hint; }
  static bool hw_protected(const M& m) { return m.hw_protected; }
  // A wire field with no native member behind it: it is written as false, and Read does not look
  // at it.
  static bool reserved_22(const M&) { return false; }
  static bool is_webgpu_compatible(const M& m) { return m.is_webgpu_compatible; }
  // An optional token takes the nullable form, like the times, and needs no flag.
  static const std::optional<base::UnguessableToken>& overlay_plane_id(const M& m) {
    return m.overlay_plane_id;
  }
  static bool power_efficient(const M& m) { return m.power_efficient; }
  static bool texture_origin_is_top_left(const M& m) { return m.texture_origin_is_top_left; }
  // From here on the scale factors, scroll offsets and controls height repeat the pattern of flag
  // and value. A new optional number needs both accessors, plus a guarded assignment in Read.
  static bool has_device_scale_factor(const M& m) { return m.device_scale_factor.has_value(); }
  static double device_scale_factor(const M& m) { return m.device_scale_factor.value_or(0); }
  static bool has_page_scale_factor(const M& m) { return m.page_scale_factor.has_value(); }
  static double page_scale_factor(const M& m) { return m.page_scale_factor.value_or(0); }
  static bool has_root_scroll_offset_x(const M& m) { return m.root_scroll_offset_x.has_value(); }
  static double root_scroll_offset_x(const M& m) { return m.root_scroll_offset_x.value_or(0); }
  static bool has_root_scroll_offset_y(const M& m) { return m.root_scroll_offset_y.has_value(); }
  static double root_scroll_offset_y(const M& m) { return m.root_scroll_offset_y.value_or(0); }
  // A height of 0 is distinct from an unknown height, and the flag carries that difference.
  static bool has_top_controls_visible_height(const M& m) {
    return m.top_controls_visible_height.has_value();
  }
  static double top_controls_visible_height(const M& m) {
    return m.top_controls_visible_height.value_or(0);
  }
  static const std::optional<base::TimeTicks>& decode_begin_time(const M& m) {
    return m.decode_begin_time;
  }
  static const std::optional<base::TimeTicks>& decode_end_time(const M& m) {
    return m.decode_end_time;
  }
  static const std::optional<base::TimeDelta>& processing_time(const M& m) {
    return m.processing_time;
  }
  // The timestamp is a double on the wire, with 0 as the filler when absent.
  static bool has_rtp_timestamp(const M& m) { return m.rtp_timestamp.has_value(); }
  static double rtp_timestamp(const M& m) { return m.rtp_timestamp.value_or(0); }
  static const std::optional<base::TimeTicks>& receive_time(const M& m) { return m.receive_time; }
  static const std::optional<base::TimeDelta>& wallclock_frame_duration(const M& m) {
    return m.wallclock_frame_duration;
  }
  // Collects all fields in a local object and assigns the output last. A member that has an
  // accessor above but is not read there would silently arrive with its default value.
  static bool Read(media::wirram::VideoFrameMetadataDataView data, M* out);
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_MEDIA_TYPES_WIRRAM_TRAITS_H_
