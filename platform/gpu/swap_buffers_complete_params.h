#ifndef GPU_SWAP_BUFFERS_COMPLETE_PARAMS_H_
#define GPU_SWAP_BUFFERS_COMPLETE_PARAMS_H_

#include <optional>
#include <vector>

#include "gfx/ca_layer_params.h"
#include "gfx/ca_layer_result.h"
#include "gfx/geometry/rect.h"
#include "gfx/swap_result.h"
#include "gpu/mailbox.h"

namespace gpu {

// What the GPU side reports when a swap has completed.
struct SwapBuffersCompleteParams {
  SwapBuffersCompleteParams();
  SwapBuffersCompleteParams(SwapBuffersCompleteParams&&);
  SwapBuffersCompleteParams(const SwapBuffersCompleteParams&);
  SwapBuffersCompleteParams& operator=(SwapBuffersCompleteParams&&);
  SwapBuffersCompleteParams& operator=(const SwapBuffersCompleteParams&);
  ~SwapBuffersCompleteParams();

  // Swap id, result and timings.
  gfx::SwapResponse swap_response;
  // The damaged area of the frame buffer after the swap, when known.
  std::optional<gfx::Rect> frame_buffer_damage_area;
  gfx::CALayerParams ca_layer_params;
  gfx::CALayerResult ca_layer_error_code = gfx::kCALayerSuccess;
  // The image presented as the primary plane, when there is one.
  Mailbox primary_plane_mailbox;
  // Overlay images the display no longer shows, free for reuse.
  std::vector<Mailbox> released_overlays;
};

}  // namespace gpu

#endif  // GPU_SWAP_BUFFERS_COMPLETE_PARAMS_H_
