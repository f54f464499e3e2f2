/*
 * Builds the ink metadata value and derives its trace id and debug text from the stored fields.
 * Both express time as microseconds since the TimeTicks origin.
 */
#include "gfx/delegated_ink_metadata.h"

#include <inttypes.h>

#include "base/strings/stringprintf.h"

namespace gfx {

DelegatedInkMetadata::DelegatedInkMetadata(const PointF& point,
                                           double diameter,
                                           uint32_t color,
                                           base::TimeTicks timestamp,
                                           const RectF& presentation_area,
                                           base::TimeTicks frame_time,
                                           bool is_hovering)
    : point_(point),
      diameter_(diameter),
      color_(color),
      timestamp_(timestamp),
      presentation_area_(presentation_area),
      frame_time_(frame_time),
      is_hovering_(is_hovering) {}

// The top bit keeps this id apart from that of an ink point with the same time stamp: at 5
// microseconds this gives 0x8000000000000005, the point gives 5.
uint64_t DelegatedInkMetadata::trace_id() const {
  return static_cast<uint64_t>(timestamp_.since_origin().InMicroseconds()) | (uint64_t{1} << 63);
}

// The colour prints as eight zero-padded hex digits, alpha first.
std::string DelegatedInkMetadata::ToString() const {
  return base::StringPrintf(
      "point: %s, diameter: %g, color: 0x%08X, timestamp: %" PRId64
      ", presentation_area: %s, frame_time: %" PRId64 ", is_hovering: %d",
      point_.ToString().c_str(), diameter_, color_, timestamp_.since_origin().InMicroseconds(),
      presentation_area_.ToString().c_str(), frame_time_.since_origin().InMicroseconds(),
      is_hovering_ ? 1 : 0);
}

}  // namespace gfx
