#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_AGGREGATED_FRAME_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_AGGREGATED_FRAME_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/zell/service/service_export.h"
#include "gfx/content_color_usage.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/geometry/rect.h"
#include "ui/latency/latency_info.h"
#include "zell_common/quads/aggregated_render_pass.h"

namespace base::trace_event {
class TracedValue;
}  // namespace base::trace_event

namespace zell {

// The result of aggregating a display's surfaces: the render passes in draw
// order (root last) and the frame-wide facts the display needs. Movable
// only; destroying it destroys its passes.
class ZELL_SERVICE_EXPORT AggregatedFrame {
 public:
  AggregatedFrame();
  AggregatedFrame(AggregatedFrame&& other);
  AggregatedFrame& operator=(AggregatedFrame&& other);
  AggregatedFrame(const AggregatedFrame&) = delete;
  AggregatedFrame& operator=(const AggregatedFrame&) = delete;
  ~AggregatedFrame();

  // Writes "has_copy_requests" and "video_capture_enabled"; with verbose
  // logging of level 3 for this file or the trace category
  // "disabled-by-default-zell.quads" on, also "render_passes", one
  // dictionary per pass.
  void AsValueInto(base::trace_event::TracedValue* value) const;
  // AsValueInto as formatted JSON.
  std::string ToString() const;

  // The root frame's top-controls visible height.
  std::optional<float> top_controls_visible_height;
  std::vector<ui::LatencyInfo> latency_info;
  gfx::ContentColorUsage content_color_usage = gfx::ContentColorUsage::kSRGB;
  bool has_copy_requests = false;
  bool video_capture_enabled = false;
  bool page_fullscreen_mode = false;
  // Surface damage rects; a shared quad state's overlay damage index
  // points into it.
  std::vector<gfx::Rect> surface_damage_rect_list;
  std::unique_ptr<gfx::DelegatedInkMetadata> delegated_ink_metadata;
  AggregatedRenderPassList render_pass_list;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_AGGREGATED_FRAME_H_
