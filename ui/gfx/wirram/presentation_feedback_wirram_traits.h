#ifndef UI_GFX_WIRRAM_PRESENTATION_FEEDBACK_WIRRAM_TRAITS_H_
#define UI_GFX_WIRRAM_PRESENTATION_FEEDBACK_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/time/time.h"
#include "gfx/presentation_feedback.h"
#include "gfx/swap_result.h"
#include "ui/gfx/wirram/presentation_feedback.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Flags travel unchanged; a refused time point refuses the record.
template <>
struct StructTraits<gfx::wirram::PresentationFeedbackDataView, gfx::PresentationFeedback> {
  static base::TimeTicks timestamp(const gfx::PresentationFeedback& f) { return f.timestamp; }
  static base::TimeDelta interval(const gfx::PresentationFeedback& f) { return f.interval; }
  static uint32_t flags(const gfx::PresentationFeedback& f) { return f.flags; }
  static base::TimeTicks available_timestamp(const gfx::PresentationFeedback& f) {
    return f.available_timestamp;
  }
  static base::TimeTicks ready_timestamp(const gfx::PresentationFeedback& f) {
    return f.ready_timestamp;
  }
  static base::TimeTicks latch_timestamp(const gfx::PresentationFeedback& f) {
    return f.latch_timestamp;
  }
  static base::TimeTicks writes_done_timestamp(const gfx::PresentationFeedback& f) {
    return f.writes_done_timestamp;
  }
  static bool Read(gfx::wirram::PresentationFeedbackDataView data, gfx::PresentationFeedback* out) {
    out->flags = data.flags();
    return data.ReadTimestamp(&out->timestamp) && data.ReadInterval(&out->interval) &&
           data.ReadAvailableTimestamp(&out->available_timestamp) &&
           data.ReadReadyTimestamp(&out->ready_timestamp) &&
           data.ReadLatchTimestamp(&out->latch_timestamp) &&
           data.ReadWritesDoneTimestamp(&out->writes_done_timestamp);
  }
};

// Only the swap's start and end travel.
template <>
struct StructTraits<gfx::wirram::SwapTimingsDataView, gfx::SwapTimings> {
  static base::TimeTicks swap_start(const gfx::SwapTimings& t) { return t.swap_start; }
  static base::TimeTicks swap_end(const gfx::SwapTimings& t) { return t.swap_end; }
  static bool Read(gfx::wirram::SwapTimingsDataView data, gfx::SwapTimings* out) {
    return data.ReadSwapStart(&out->swap_start) && data.ReadSwapEnd(&out->swap_end);
  }
};

}  // namespace wirra

#endif  // UI_GFX_WIRRAM_PRESENTATION_FEEDBACK_WIRRAM_TRAITS_H_
