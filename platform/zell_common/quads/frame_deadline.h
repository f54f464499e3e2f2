#ifndef ZELL_COMMON_QUADS_FRAME_DEADLINE_H_
#define ZELL_COMMON_QUADS_FRAME_DEADLINE_H_

#include <stdint.h>

#include <iosfwd>
#include <optional>
#include <string>

#include "base/time/time.h"
#include "zell_common/frame_sinks/begin_frame_args.h"

namespace zell {

// How many frames the embedder of a surface lets the service wait for the
// surface's frame dependencies before it activates without them.
inline constexpr uint32_t kDefaultActivationDeadlineInFrames = 4;

// The deadline a compositor frame gives its activation dependencies:
// |deadline_in_frames| intervals after |frame_start_time|. With
// |use_default_lower_bound_deadline| the service's default deadline is a
// lower bound of the frame count.
class FrameDeadline {
 public:
  // The zero deadline: activate at once.
  static FrameDeadline MakeZero() { return FrameDeadline(); }

  // The zero deadline, with the default interval.
  FrameDeadline() = default;
  FrameDeadline(base::TimeTicks frame_start_time,
                uint32_t deadline_in_frames,
                base::TimeDelta frame_interval,
                bool use_default_lower_bound_deadline)
      : frame_start_time_(frame_start_time),
        deadline_in_frames_(deadline_in_frames),
        frame_interval_(frame_interval),
        use_default_lower_bound_deadline_(use_default_lower_bound_deadline) {}

  // frame_start_time + frames * frame_interval, saturating, where frames is
  // deadline_in_frames, raised to |default_deadline_in_frames| when the
  // frame asks for the default lower bound and a default is given.
  base::TimeTicks ToWallTime(
      std::optional<uint32_t> default_deadline_in_frames = std::nullopt) const;

  // No frames to wait and no default lower bound: nothing to wait for.
  bool IsZero() const {
    return deadline_in_frames_ == 0 && !use_default_lower_bound_deadline_;
  }

  base::TimeTicks frame_start_time() const { return frame_start_time_; }
  uint32_t deadline_in_frames() const { return deadline_in_frames_; }
  base::TimeDelta frame_interval() const { return frame_interval_; }
  bool use_default_lower_bound_deadline() const {
    return use_default_lower_bound_deadline_;
  }

  // "FrameDeadline(start: <us>, frames: <n>, interval: <us>, lower bound:
  // <true|false>)", times in microseconds.
  std::string ToString() const;

  friend bool operator==(const FrameDeadline&, const FrameDeadline&) = default;

 private:
  base::TimeTicks frame_start_time_;
  uint32_t deadline_in_frames_ = 0;
  base::TimeDelta frame_interval_ = BeginFrameArgs::DefaultInterval();
  bool use_default_lower_bound_deadline_ = false;
};

std::ostream& operator<<(std::ostream& out, const FrameDeadline& deadline);

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_FRAME_DEADLINE_H_
