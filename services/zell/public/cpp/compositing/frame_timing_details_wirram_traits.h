/*
 * Moves zell::FrameTimingDetails across a wirram interface. Writing takes each field through its
 * static getter, the two times by value and the swap timings and presentation feedback by
 * reference; reading goes through Read, which fills the caller's struct in place.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FRAME_TIMING_DETAILS_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FRAME_TIMING_DETAILS_WIRRAM_TRAITS_H_

#include "base/time/time.h"
#include "services/zell/public/wirram/compositing/frame_timing_details.wirram-shared.h"
#include "ui/gfx/wirram/presentation_feedback_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/frame_timing/frame_timing_details.h"

namespace wirra {

template <>
struct StructTraits<zell::wirram::FrameTimingDetailsDataView, zell::FrameTimingDetails> {
  static base::TimeTicks received_compositor_frame_timestamp(const zell::FrameTimingDetails& d) {
    return d.received_compositor_frame_timestamp;
  }
  static base::TimeTicks draw_start_timestamp(const zell::FrameTimingDetails& d) {
    return d.draw_start_timestamp;
  }
  static const gfx::SwapTimings& swap_timings(const zell::FrameTimingDetails& d) {
    return d.swap_timings;
  }
  static const gfx::PresentationFeedback& presentation_feedback(const zell::FrameTimingDetails& d) {
    return d.presentation_feedback;
  }
  // The && chain stops at the first field that fails to read. On false, out therefore holds the
  // new values of the fields before it, while those after it keep what they had, so a caller must
  // not use out then.
  static bool Read(zell::wirram::FrameTimingDetailsDataView data, zell::FrameTimingDetails* out) {
    return data.ReadReceivedCompositorFrameTimestamp(&out->received_compositor_frame_timestamp) &&
           data.ReadDrawStartTimestamp(&out->draw_start_timestamp) &&
           data.ReadSwapTimings(&out->swap_timings) &&
           data.ReadPresentationFeedback(&out->presentation_feedback);
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FRAME_TIMING_DETAILS_WIRRAM_TRAITS_H_
