#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DC_LAYER_OVERLAY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DC_LAYER_OVERLAY_H_

#include <stdint.h>

#include <optional>

#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "gfx/hdr_metadata.h"
#include "gpu/mailbox.h"
#include "zell_common/resources/resource_id.h"

namespace zell {

// One DirectComposition layer: in front of the main surface (z-order 1, an
// overlay) or behind it (negative z-order, an underlay).
struct ZELL_SERVICE_EXPORT DCLayerOverlay {
  static constexpr int kNumResources = 2;

  DCLayerOverlay();
  DCLayerOverlay(const DCLayerOverlay&);
  DCLayerOverlay& operator=(const DCLayerOverlay&);
  ~DCLayerOverlay();

  // A texture uses the first; a video both planes.
  ResourceId resources[kNumResources] = {kInvalidResourceId, kInvalidResourceId};
  // Filled by the renderer when it schedules the layers.
  gpu::Mailbox mailbox[kNumResources];
  int z_order = 1;
  gfx::Rect content_rect;
  gfx::Rect quad_rect;
  gfx::Transform transform;
  std::optional<gfx::Rect> clip_rect;
  gfx::ColorSpace color_space;
  gfx::HDRMetadata hdr_metadata;
  bool is_video_fullscreen_letterboxing = false;
};

using DCLayerOverlayList = std::vector<DCLayerOverlay>;

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DC_LAYER_OVERLAY_H_
