/*
 * Merges one frame's metadata into another member by member, and resets the members tied to a
 * texture. Two local helpers decide for each member whether the source value replaces the
 * target's. A member without a line in the merge list is not copied, so a new member needs one
 * there. Readback merges first and clears afterwards, because the merge can bring texture values
 * in.
 */
#include "media/base/video_frame_metadata.h"

#include "base/no_destructor.h"

namespace media {

VideoFrameMetadata::VideoFrameMetadata() = default;
VideoFrameMetadata::VideoFrameMetadata(const VideoFrameMetadata&) = default;
VideoFrameMetadata& VideoFrameMetadata::operator=(const VideoFrameMetadata&) = default;
VideoFrameMetadata::~VideoFrameMetadata() = default;

namespace {

template <typename T>
void MergeOptional(std::optional<T>& into, const std::optional<T>& from) {
  if (from.has_value())
    into = from;
}

// With crop_version 3 in the target and 0 in the source, the 3 stays.
template <typename T>
void MergePlain(T& into, const T& from, const T& default_value) {
  if (from != default_value)
    into = from;
}

}  // namespace

void VideoFrameMetadata::MergeMetadataFrom(const VideoFrameMetadata& s) {
  // Built on the first call and never destroyed, so the defaults compared against are the class's
  // own member initialisers.
  static const base::NoDestructor<VideoFrameMetadata> kDefault;
  const VideoFrameMetadata& d = *kDefault;
#define NV_PLAIN(m) MergePlain(m, s.m, d.m)
#define NV_OPT(m) MergeOptional(m, s.m)
  NV_PLAIN(allow_overlay);
  NV_OPT(capture_begin_time);
  NV_OPT(capture_end_time);
  NV_OPT(capture_counter);
  NV_OPT(capture_update_rect);
  NV_OPT(source_size);
  NV_OPT(region_capture_rect);
  NV_PLAIN(crop_version);
  NV_PLAIN(copy_required);
  NV_PLAIN(end_of_stream);
  NV_OPT(frame_duration);
  NV_OPT(frame_rate);
  NV_PLAIN(interactive_content);
  NV_OPT(reference_time);
  NV_PLAIN(read_lock_fences_enabled);
  NV_OPT(transformation);
  NV_PLAIN(texture_owner);
  NV_PLAIN(wants_promotion_hint);
  NV_PLAIN(hw_protected);
  NV_PLAIN(is_webgpu_compatible);
  NV_OPT(overlay_plane_id);
  NV_PLAIN(power_efficient);
  NV_PLAIN(texture_origin_is_top_left);
  NV_OPT(device_scale_factor);
  NV_OPT(page_scale_factor);
  NV_OPT(root_scroll_offset_x);
  NV_OPT(root_scroll_offset_y);
  NV_OPT(top_controls_visible_height);
  NV_OPT(decode_begin_time);
  NV_OPT(decode_end_time);
  NV_OPT(processing_time);
  NV_OPT(rtp_timestamp);
  NV_OPT(receive_time);
  NV_OPT(wallclock_frame_duration);
  NV_OPT(maximum_composition_delay_in_frames);
#undef NV_PLAIN
#undef NV_OPT
}

void VideoFrameMetadata::ClearTextureFrameMedatada() {
  is_webgpu_compatible = false;
  // True is the default here, so a false merged from a bottom-left texture is undone.
  texture_origin_is_top_left = true;
  read_lock_fences_enabled = false;
}

}  // namespace media
