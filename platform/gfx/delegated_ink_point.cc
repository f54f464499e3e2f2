/*
 * Matches an input point to ink metadata by time and position, and gives the point its trace id
 * and debug text.
 */
#include "gfx/delegated_ink_point.h"

#include <inttypes.h>

#include <cmath>

#include "base/strings/stringprintf.h"
#include "gfx/delegated_ink_metadata.h"

namespace gfx {

bool DelegatedInkPoint::MatchesDelegatedInkMetadata(const DelegatedInkMetadata* metadata) const {
  // Time stamps must be equal exactly; only the position has a tolerance. At x = 10, a metadata x
  // of 10.008 matches and 10.02 does not.
  if (!metadata || metadata->timestamp() != timestamp_)
    return false;
  return std::fabs(metadata->point().x() - point_.x()) <= kMatchEpsilon &&
         std::fabs(metadata->point().y() - point_.y()) <= kMatchEpsilon;
}

uint64_t DelegatedInkPoint::trace_id() const {
  return static_cast<uint64_t>(timestamp_.since_origin().InMicroseconds()) &
         ~(uint64_t{1} << 63);
}

std::string DelegatedInkPoint::ToString() const {
  return base::StringPrintf("point: %s, timestamp: %" PRId64 ", pointer_id: %d",
                            point_.ToString().c_str(), timestamp_.since_origin().InMicroseconds(),
                            pointer_id_);
}

}  // namespace gfx
