#ifndef GFX_PRESENTATION_FEEDBACK_H_
#define GFX_PRESENTATION_FEEDBACK_H_

#include <stdint.h>

#include "base/time/time.h"

namespace gfx {

// When and how a frame reached the screen.
struct PresentationFeedback {
  enum Flags : uint32_t {
    // The time stamp comes from the display's v-sync.
    kVSync = 1 << 0,
    // The time stamp comes from a hardware clock.
    kHWClock = 1 << 1,
    // The display hardware signalled the completion of the presentation.
    kHWCompletion = 1 << 2,
    // Presented without copying (directly scanned out).
    kZeroCopy = 1 << 3,
    // The frame was not presented.
    kFailure = 1 << 4,
  };

  PresentationFeedback() = default;
  PresentationFeedback(base::TimeTicks timestamp, base::TimeDelta interval, uint32_t flags)
      : timestamp(timestamp), interval(interval), flags(flags) {}

  // Feedback for a frame that was not presented: stamped now, zero interval,
  // kFailure alone.
  static PresentationFeedback Failure() {
    return PresentationFeedback(base::TimeTicks::Now(), base::TimeDelta(), kFailure);
  }

  bool failed() const { return (flags & kFailure) != 0; }

  // When the frame was presented (or the failure was noticed).
  base::TimeTicks timestamp;
  // The display's refresh interval; zero when unknown.
  base::TimeDelta interval;
  uint32_t flags = 0;
  // When the buffer became available to the display, when the GPU finished
  // rendering into it, when the display latched it, and when the GPU's
  // writes were done. Null when unknown.
  base::TimeTicks available_timestamp;
  base::TimeTicks ready_timestamp;
  base::TimeTicks latch_timestamp;
  base::TimeTicks writes_done_timestamp;

  friend bool operator==(const PresentationFeedback&, const PresentationFeedback&) = default;
};

}  // namespace gfx

#endif  // GFX_PRESENTATION_FEEDBACK_H_
