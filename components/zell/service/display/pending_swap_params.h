#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_PENDING_SWAP_PARAMS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_PENDING_SWAP_PARAMS_H_

#include <stdint.h>

#include <optional>

#include "components/zell/service/service_export.h"

namespace zell {

// How many swaps an output surface lets be pending at once; the display
// scheduler picks one of the limits by the begin-frame interval.
struct ZELL_SERVICE_EXPORT PendingSwapParams {
  explicit PendingSwapParams(int32_t max_pending_swaps);
  PendingSwapParams(const PendingSwapParams&);
  PendingSwapParams(PendingSwapParams&&);
  PendingSwapParams& operator=(const PendingSwapParams&);
  PendingSwapParams& operator=(PendingSwapParams&&);
  ~PendingSwapParams();

  // The largest of `max_pending_swaps` and the optional limits present.
  int32_t GetMax() const;

  friend bool operator==(const PendingSwapParams&, const PendingSwapParams&) = default;

  int32_t max_pending_swaps;
  // The limits for begin-frame intervals of about 90 Hz and 120 Hz.
  std::optional<int32_t> max_pending_swaps_90hz;
  std::optional<int32_t> max_pending_swaps_120hz;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_PENDING_SWAP_PARAMS_H_
