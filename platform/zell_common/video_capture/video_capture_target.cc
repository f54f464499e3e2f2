/*
 * Prints a capture target: the frame sink id, then the subtree or crop id if the variant holds
 * one; std::monostate adds nothing.
 */
#include "zell_common/video_capture/video_capture_target.h"

namespace zell {

std::string VideoCaptureTarget::ToString() const {
  std::string result = "VideoCaptureTarget(" + frame_sink_id.ToString();
  if (const auto* subtree = std::get_if<SubtreeCaptureId>(&sub_target))
    result += ", subtree " + subtree->ToString();
  else if (const auto* crop_id = std::get_if<base::Token>(&sub_target))
    result += ", crop " + crop_id->ToString();
  return result + ")";
}

}  // namespace zell
