#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_BEGIN_FRAME_TRACKER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_BEGIN_FRAME_TRACKER_H_

#include <stdint.h>

#include "components/zell/service/service_export.h"
#include "zell_common/frame_sinks/begin_frame_args.h"

namespace zell {

// Counts the begin frames sent to a client and not acknowledged. An
// acknowledgement of the last one sent clears the count.
class ZELL_SERVICE_EXPORT BeginFrameTracker {
 public:
  static constexpr int32_t kLimitThrottle = 10;
  static constexpr int32_t kLimitStop = 100;

  void SentBeginFrame(const BeginFrameArgs& args);
  void ReceivedAck(const BeginFrameAck& ack);
  // 10 to 99 outstanding.
  bool ShouldThrottleBeginFrame() const {
    return outstanding_begin_frames_ >= kLimitThrottle && outstanding_begin_frames_ < kLimitStop;
  }
  // 100 or more outstanding.
  bool ShouldStopBeginFrame() const { return outstanding_begin_frames_ >= kLimitStop; }
  int32_t outstanding_begin_frames() const { return outstanding_begin_frames_; }

 private:
  bool MatchesLastSent(const BeginFrameAck& ack) const {
    return ack.frame_id == last_sent_begin_frame_id_;
  }

  int32_t outstanding_begin_frames_ = 0;
  BeginFrameId last_sent_begin_frame_id_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_BEGIN_FRAME_TRACKER_H_
