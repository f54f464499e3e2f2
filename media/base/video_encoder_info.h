#ifndef MEDIA_BASE_VIDEO_ENCODER_INFO_H_
#define MEDIA_BASE_VIDEO_ENCODER_INFO_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/geometry/size.h"

namespace media {

// The bitrate limits an encoder applies at one frame size.
struct ResolutionBitrateLimit {
  gfx::Size frame_size;
  int32_t min_start_bitrate_bps = 0;
  int32_t min_bitrate_bps = 0;
  int32_t max_bitrate_bps = 0;
  friend bool operator==(const ResolutionBitrateLimit&, const ResolutionBitrateLimit&) = default;
};

// What an encoder tells its client about itself.
struct VideoEncoderInfo {
  static constexpr size_t kMaxSpatialLayers = 5;

  std::string implementation_name;
  bool supports_native_handle = true;
  bool has_trusted_rate_controller = false;
  bool is_hardware_accelerated = true;
  bool supports_simulcast = false;
  bool reports_average_qp = true;
  uint32_t requested_resolution_alignment = 1;
  bool apply_alignment_to_all_simulcast_layers = false;
  // Per spatial layer: the fraction of the frame rate each temporal layer
  // adds, out of 255.
  std::array<std::vector<uint8_t>, kMaxSpatialLayers> fps_allocation;
  std::vector<ResolutionBitrateLimit> resolution_bitrate_limits;
  friend bool operator==(const VideoEncoderInfo&, const VideoEncoderInfo&) = default;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_ENCODER_INFO_H_
