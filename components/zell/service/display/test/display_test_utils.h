#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_DISPLAY_TEST_UTILS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_DISPLAY_TEST_UTILS_H_

#include <stdint.h>

#include <vector>

#include "components/zell/service/display/display_client.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_color.h"
#include "zell_common/frame_sinks/begin_frame_source.h"
#include "zell_common_frame/compositor_frame.h"

// Pieces of display tests.
namespace zell {

// One root pass of `size` filled with `color`.
CompositorFrame SolidFrame(const gfx::Size& size, KvColor4f color, uint32_t frame_token);

// Records what the display tells its client: lost surfaces, each frame's
// draw decision, draws, and the root pass damage of every frame it draws.
class RecordingDisplayClient : public DisplayClient {
 public:
  void DisplayOutputSurfaceLost() override;
  void DisplayWillDrawAndSwap(bool will_draw_and_swap,
                              AggregatedRenderPassList* render_passes) override;
  void DisplayDidDrawAndSwap() override;
  void DisplayDidReceiveCALayerParams(const gfx::CALayerParams&) override {}
  void DisplayDidCompleteSwapWithSize(const gfx::Size&) override {}
  void DisplayAddChildWindowToBrowser(gpu::SurfaceHandle) override {}
  void SetWideColorEnabled(bool) override {}
  void SetPreferredFrameInterval(base::TimeDelta) override {}
  base::TimeDelta GetPreferredFrameIntervalForFrameSinkId(
      const FrameSinkId&,
      wirram::CompositorFrameSinkType*) override;

  int lost = 0;
  int did_draw = 0;
  std::vector<bool> will_draw;
  std::vector<gfx::Rect> root_damage;
};

// A begin-frame source client that ignores the source's needs.
class NullBeginFrameSourceClient : public ExternalBeginFrameSourceClient {
 public:
  void OnNeedsBeginFrames(bool) override {}
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_DISPLAY_TEST_UTILS_H_
