/*
 * Rebuilds three media value types from views of wire records. Each Read returns false as soon as
 * a field is refused and writes to the output only once nothing can fail any more, so a caller
 * never sees a half-filled value. The matching accessors for the write direction are in the
 * header, and the two sides must change together.
 */
#include "media/wirra/wirram/media_types_wirram_traits.h"

#include "media/wirra/wirram/media_types.wirram.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"

namespace wirra {

// The rotation is the only field that can be refused, so the output is written directly after it,
// without a local copy.
bool StructTraits<media::wirram::VideoTransformationDataView, media::VideoTransformation>::Read(
    media::wirram::VideoTransformationDataView data,
    media::VideoTransformation* out) {
  media::wirram::VideoRotation rotation;
  if (!data.ReadRotation(&rotation))
    return false;
  // The wire counts quarter turns and the library counts degrees: 3 becomes 270. The accessor in
  // the header divides by the same 90.
  out->rotation = static_cast<media::VideoRotation>(static_cast<int32_t>(rotation) * 90);
  out->mirrored = data.mirrored();
  return true;
}

bool StructTraits<media::wirram::VideoColorSpaceDataView, media::VideoColorSpace>::Read(
    media::wirram::VideoColorSpaceDataView data,
    media::VideoColorSpace* out) {
  // The chain below stops at the first refused id, which may leave this local partly filled; it is
  // then discarded.
  media::VideoColorSpace value;
  if (!data.ReadPrimaries(&value.primaries) || !data.ReadTransfer(&value.transfer) ||
      !data.ReadMatrix(&value.matrix) || !data.ReadRange(&value.range)) {
    return false;
  }
  *out = value;
  return true;
}

bool StructTraits<media::wirram::VideoFrameMetadataDataView, media::VideoFrameMetadata>::Read(
    media::wirram::VideoFrameMetadataDataView data,
    media::VideoFrameMetadata* out) {
  // M is the alias declared in the traits struct. Starting from a default value matters, because
  // absent optionals are simply not assigned below.
  M m;
  m.allow_overlay = data.allow_overlay();
  // The number is meaningful only when its flag is set. An absent counter is written as 0, so
  // reading it without the test would turn absent into a present 0.
  if (data.has_capture_counter())
    m.capture_counter = data.capture_counter();
  m.crop_version = data.crop_version();
  m.copy_required = data.copy_required();
  m.end_of_stream = data.end_of_stream();
  if (data.has_frame_rate())
    m.frame_rate = data.frame_rate();
  m.interactive_content = data.interactive_content();
  m.read_lock_fences_enabled = data.read_lock_fences_enabled();
  m.texture_owner = data.texture_owner();
  m.wants_promotion_hint = data.wants_promotion_hint();
  m.hw_protected = data.hw_protected();
  m.is_webgpu_compatible = data.is_webgpu_compatible();
  m.power_efficient = data.power_efficient();
  m.texture_origin_is_top_left = data.texture_origin_is_top_left();
  if (data.has_device_scale_factor())
    m.device_scale_factor = data.device_scale_factor();
  if (data.has_page_scale_factor())
    m.page_scale_factor = data.page_scale_factor();
  if (data.has_root_scroll_offset_x())
    m.root_scroll_offset_x = data.root_scroll_offset_x();
  if (data.has_root_scroll_offset_y())
    m.root_scroll_offset_y = data.root_scroll_offset_y();
  if (data.has_top_controls_visible_height())
    m.top_controls_visible_height = data.top_controls_visible_height();
  if (data.has_rtp_timestamp())
    m.rtp_timestamp = data.rtp_timestamp();
  // These fields have readers that can fail, unlike the plain values above. Any one refusal
  // rejects the whole metadata.
  if (!data.ReadCaptureBeginTime(&m.capture_begin_time) ||
      !data.ReadCaptureEndTime(&m.capture_end_time) ||
      !data.ReadCaptureUpdateRect(&m.capture_update_rect) ||
      !data.ReadSourceSize(&m.source_size) ||
      !data.ReadRegionCaptureRect(&m.region_capture_rect) ||
      !data.ReadFrameDuration(&m.frame_duration) || !data.ReadReferenceTime(&m.reference_time) ||
      !data.ReadTransformation(&m.transformation) ||
      !data.ReadOverlayPlaneId(&m.overlay_plane_id) ||
      !data.ReadDecodeBeginTime(&m.decode_begin_time) ||
      !data.ReadDecodeEndTime(&m.decode_end_time) ||
      !data.ReadProcessingTime(&m.processing_time) || !data.ReadReceiveTime(&m.receive_time) ||
      !data.ReadWallclockFrameDuration(&m.wallclock_frame_duration)) {
    return false;
  }
  *out = m;
  return true;
}

}  // namespace wirra
