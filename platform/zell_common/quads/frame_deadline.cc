/*
 * Converts a deadline counted in frames to a point in time and formats it as text, which the
 * stream operator reuses.
 */
#include "zell_common/quads/frame_deadline.h"

#include <algorithm>
#include <ostream>

#include "base/strings/stringprintf.h"

namespace zell {

base::TimeTicks FrameDeadline::ToWallTime(
    std::optional<uint32_t> default_deadline_in_frames) const {
  uint32_t frames = deadline_in_frames_;
  // Both the flag and a value are needed; max() then lets the default raise 3 frames to 10 but
  // never cut 12 down to 10.
  if (use_default_lower_bound_deadline_ && default_deadline_in_frames)
    frames = std::max(frames, *default_deadline_in_frames);
  return frame_start_time_ + frame_interval_ * frames;
}

std::string FrameDeadline::ToString() const {
  return base::StringPrintf(
      "FrameDeadline(start: %lld, frames: %u, interval: %lld, lower bound: "
      "%s)",
      static_cast<long long>(
          frame_start_time_.since_origin().InMicroseconds()),
      deadline_in_frames_,
      static_cast<long long>(frame_interval_.InMicroseconds()),
      use_default_lower_bound_deadline_ ? "true" : "false");
}

std::ostream& operator<<(std::ostream& out, const FrameDeadline& deadline) {
  return out << deadline.ToString();
}

}  // namespace zell
