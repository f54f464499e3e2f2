/*
 * Defines the special members of the swap limits out of line and folds the base limit and the
 * optional ones into one maximum.
 */
#include "components/zell/service/display/pending_swap_params.h"

#include <algorithm>

namespace zell {

PendingSwapParams::PendingSwapParams(int32_t max_pending_swaps)
    : max_pending_swaps(max_pending_swaps) {}
PendingSwapParams::PendingSwapParams(const PendingSwapParams&) = default;
PendingSwapParams::PendingSwapParams(PendingSwapParams&&) = default;
PendingSwapParams& PendingSwapParams::operator=(const PendingSwapParams&) = default;
PendingSwapParams& PendingSwapParams::operator=(PendingSwapParams&&) = default;
PendingSwapParams::~PendingSwapParams() = default;

int32_t PendingSwapParams::GetMax() const {
  int32_t result = max_pending_swaps;
  // An absent limit is skipped, not counted as zero: with 2, no 90 Hz limit and 3, the result goes
  // from 2 to 3.
  if (max_pending_swaps_90hz)
    result = std::max(result, *max_pending_swaps_90hz);
  if (max_pending_swaps_120hz)
    result = std::max(result, *max_pending_swaps_120hz);
  return result;
}

}  // namespace zell
