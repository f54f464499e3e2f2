#ifndef MEDIA_BASE_VIDEO_FRAME_METADATA_H_
#define MEDIA_BASE_VIDEO_FRAME_METADATA_H_

#include <cstdint>
#include <optional>

#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "media/base/media_export.h"
#include "media/base/video_transformation.h"

namespace media {

// Facts that travel with a frame. Optional members tell an unknown value
// from a zero one.
struct MEDIA_EXPORT VideoFrameMetadata {
  VideoFrameMetadata();
  VideoFrameMetadata(const VideoFrameMetadata&);
  VideoFrameMetadata& operator=(const VideoFrameMetadata&);
  ~VideoFrameMetadata();

  // Copies every optional member that `source` holds, and every plain member
  // whose value in `source` differs from a default-constructed record: a
  // default value never overwrites.
  void MergeMetadataFrom(const VideoFrameMetadata& source);
  // Resets the members that describe a texture: is_webgpu_compatible,
  // texture_origin_is_top_left and read_lock_fences_enabled.
  void ClearTextureFrameMedatada();

  bool allow_overlay = false;
  std::optional<base::TimeTicks> capture_begin_time;
  std::optional<base::TimeTicks> capture_end_time;
  std::optional<int32_t> capture_counter;
  std::optional<gfx::Rect> capture_update_rect;
  std::optional<gfx::Size> source_size;
  std::optional<gfx::Rect> region_capture_rect;
  uint32_t crop_version = 0;
  bool copy_required = false;
  bool end_of_stream = false;
  std::optional<base::TimeDelta> frame_duration;
  std::optional<double> frame_rate;
  bool interactive_content = false;
  std::optional<base::TimeTicks> reference_time;
  bool read_lock_fences_enabled = false;
  std::optional<VideoTransformation> transformation;
  bool texture_owner = false;
  bool wants_promotion_hint = false;
  // The pixels may only be shown on a protected output path.
  bool hw_protected = false;
  bool is_webgpu_compatible = false;
  std::optional<base::UnguessableToken> overlay_plane_id;
  bool power_efficient = false;
  bool texture_origin_is_top_left = true;
  std::optional<double> device_scale_factor;
  std::optional<double> page_scale_factor;
  std::optional<double> root_scroll_offset_x;
  std::optional<double> root_scroll_offset_y;
  std::optional<double> top_controls_visible_height;
  std::optional<base::TimeTicks> decode_begin_time;
  std::optional<base::TimeTicks> decode_end_time;
  std::optional<base::TimeDelta> processing_time;
  std::optional<double> rtp_timestamp;
  std::optional<base::TimeTicks> receive_time;
  std::optional<base::TimeDelta> wallclock_frame_duration;
  // How many frames a compositor may hold this frame back.
  std::optional<int32_t> maximum_composition_delay_in_frames;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_METADATA_H_
