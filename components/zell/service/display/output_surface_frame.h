#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_FRAME_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_FRAME_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "components/zell/service/service_export.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "ui/latency/latency_info.h"

namespace zell {

// What a renderer hands to OutputSurface::SwapBuffers. Movable only.
class ZELL_SERVICE_EXPORT OutputSurfaceFrame {
 public:
  OutputSurfaceFrame();
  OutputSurfaceFrame(OutputSurfaceFrame&& other);
  OutputSurfaceFrame& operator=(OutputSurfaceFrame&& other);
  OutputSurfaceFrame(const OutputSurfaceFrame&) = delete;
  OutputSurfaceFrame& operator=(const OutputSurfaceFrame&) = delete;
  ~OutputSurfaceFrame();

  // The device viewport size of the frame (the GPU renderer sets it).
  gfx::Size size;
  // With partial swap, the part of the buffer to present; an empty rect
  // asks for an empty swap.
  std::optional<gfx::Rect> sub_buffer_rect;
  std::vector<gfx::Rect> content_bounds;
  // Moved from the renderer's swap frame data.
  std::vector<ui::LatencyInfo> latency_info;
  // The deadline the display prefers, from its draw-and-swap parameters.
  std::optional<int64_t> preferred_deadline_id;
  bool top_controls_visible_height_changed = false;
  // The child sequence number of the display's root surface; -1 for none.
  int64_t sequence_number = -1;
  std::unique_ptr<gfx::DelegatedInkMetadata> delegated_ink_metadata;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_OUTPUT_SURFACE_FRAME_H_
