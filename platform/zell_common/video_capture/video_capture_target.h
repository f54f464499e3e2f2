#ifndef ZELL_COMMON_VIDEO_CAPTURE_VIDEO_CAPTURE_TARGET_H_
#define ZELL_COMMON_VIDEO_CAPTURE_VIDEO_CAPTURE_TARGET_H_

#include <string>
#include <variant>

#include "base/token.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/subtree_capture_id.h"

namespace zell {

// What part of a frame sink a capturer records: all of it (no sub-target),
// the subtree of one render pass (a subtree capture id), or the region a
// frame names with a crop id (a token).
using VideoCaptureSubTarget = std::variant<std::monostate, SubtreeCaptureId, base::Token>;

inline bool IsEntireTabCapture(const VideoCaptureSubTarget& sub_target) {
  return std::holds_alternative<std::monostate>(sub_target);
}
inline bool IsSubtreeCapture(const VideoCaptureSubTarget& sub_target) {
  return std::holds_alternative<SubtreeCaptureId>(sub_target);
}
inline bool IsRegionCapture(const VideoCaptureSubTarget& sub_target) {
  return std::holds_alternative<base::Token>(sub_target);
}

struct VideoCaptureTarget {
  VideoCaptureTarget() = default;
  explicit VideoCaptureTarget(const FrameSinkId& frame_sink_id)
      : frame_sink_id(frame_sink_id) {}
  VideoCaptureTarget(const FrameSinkId& frame_sink_id,
                     const VideoCaptureSubTarget& sub_target)
      : frame_sink_id(frame_sink_id), sub_target(sub_target) {}

  // "VideoCaptureTarget(<frame sink id>[, subtree <id>| crop <token>])".
  std::string ToString() const;

  friend bool operator==(const VideoCaptureTarget&, const VideoCaptureTarget&) = default;

  FrameSinkId frame_sink_id;
  VideoCaptureSubTarget sub_target;
};

}  // namespace zell

#endif  // ZELL_COMMON_VIDEO_CAPTURE_VIDEO_CAPTURE_TARGET_H_
