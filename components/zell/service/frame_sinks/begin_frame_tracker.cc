/*
 * Adds one for a begin frame sent; an ack of the last one sent zeroes the count, another ack takes
 * off one, stopping at zero.
 */
#include "components/zell/service/frame_sinks/begin_frame_tracker.h"

namespace zell {

void BeginFrameTracker::SentBeginFrame(const BeginFrameArgs& args) {
  ++outstanding_begin_frames_;
  last_sent_begin_frame_id_ = args.frame_id;
}

void BeginFrameTracker::ReceivedAck(const BeginFrameAck& ack) {
  if (MatchesLastSent(ack))
    outstanding_begin_frames_ = 0;
  else if (outstanding_begin_frames_ > 0)
    --outstanding_begin_frames_;
}

}  // namespace zell
