/*
 * Defines the defaulted special members of the swap report out of line. They work member by
 * member, so a copy duplicates the released overlay list while a move takes it over.
 */
#include "gpu/swap_buffers_complete_params.h"

namespace gpu {

SwapBuffersCompleteParams::SwapBuffersCompleteParams() = default;
SwapBuffersCompleteParams::SwapBuffersCompleteParams(SwapBuffersCompleteParams&&) = default;
SwapBuffersCompleteParams::SwapBuffersCompleteParams(const SwapBuffersCompleteParams&) = default;
SwapBuffersCompleteParams& SwapBuffersCompleteParams::operator=(SwapBuffersCompleteParams&&) =
    default;
SwapBuffersCompleteParams& SwapBuffersCompleteParams::operator=(const SwapBuffersCompleteParams&) =
    default;
SwapBuffersCompleteParams::~SwapBuffersCompleteParams() = default;

}  // namespace gpu
