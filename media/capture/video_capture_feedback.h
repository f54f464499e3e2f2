#ifndef MEDIA_CAPTURE_VIDEO_CAPTURE_FEEDBACK_H_
#define MEDIA_CAPTURE_VIDEO_CAPTURE_FEEDBACK_H_

#include <limits>
#include <optional>
#include <vector>

#include "gfx/geometry/size.h"

namespace media {

// What a consumer of captured frames reports back about one frame: how
// busy it is and what it can take.
struct VideoCaptureFeedback {
  VideoCaptureFeedback() = default;
  VideoCaptureFeedback(double resource_utilization,
                       float max_framerate_fps = std::numeric_limits<float>::infinity(),
                       int max_pixels = std::numeric_limits<int>::max())
      : resource_utilization(resource_utilization),
        max_framerate_fps(max_framerate_fps),
        max_pixels(max_pixels) {}

  friend bool operator==(const VideoCaptureFeedback&, const VideoCaptureFeedback&) = default;

  // Above 1.0 means the consumer is overloaded; negative means unknown.
  double resource_utilization = -1.0;
  float max_framerate_fps = std::numeric_limits<float>::infinity();
  int max_pixels = std::numeric_limits<int>::max();
  bool require_mapped_frame = false;
  std::vector<gfx::Size> mapped_sizes;
  std::optional<int> frame_id;
};

}  // namespace media

#endif  // MEDIA_CAPTURE_VIDEO_CAPTURE_FEEDBACK_H_
