#ifndef ZELL_COMMON_FRAME_TIMING_FRAME_TIMING_DETAILS_H_
#define ZELL_COMMON_FRAME_TIMING_FRAME_TIMING_DETAILS_H_

#include "base/containers/flat_map.h"
#include "base/time/time.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"

namespace zell {

// When the service received a frame, began drawing it and swapped it, and
// how it was presented; sent to the client with a later begin frame.
struct FrameTimingDetails {
  friend bool operator==(const FrameTimingDetails&, const FrameTimingDetails&) = default;

  base::TimeTicks received_compositor_frame_timestamp;
  base::TimeTicks draw_start_timestamp;
  gfx::SwapTimings swap_timings;
  gfx::PresentationFeedback presentation_feedback;
};

// Timing details by the frame token of the frame they describe.
using FrameTimingDetailsMap = base::flat_map<uint32_t, FrameTimingDetails>;

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_TIMING_FRAME_TIMING_DETAILS_H_
