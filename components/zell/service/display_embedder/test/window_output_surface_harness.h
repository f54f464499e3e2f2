#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_WINDOW_OUTPUT_SURFACE_HARNESS_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_WINDOW_OUTPUT_SURFACE_HARNESS_H_

#include <functional>
#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_surface_characterization.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "zell_common/display/renderer_settings.h"

namespace zell {

class KelvarOutputSurfaceImplOnGpu;

// Builds the frame a test draws (passes of an aggregated frame).
using FrameBuilder = std::function<void(AggregatedRenderPassList*)>;

// A GPU output surface over a given dependency, with the GPU renderer
// drawing into it and the software renderer drawing the same frames for
// comparison. Made and used on the display thread of a task environment.
class WindowOutputSurfaceHarness {
 public:
  explicit WindowOutputSurfaceHarness(std::unique_ptr<KelvarOutputSurfaceDependency> dependency);
  WindowOutputSurfaceHarness(const WindowOutputSurfaceHarness&) = delete;
  WindowOutputSurfaceHarness& operator=(const WindowOutputSurfaceHarness&) = delete;
  ~WindowOutputSurfaceHarness();

  // Null when the output surface could not be made.
  KelvarOutputSurfaceImpl* output_surface() const { return output_surface_.get(); }
  KelvarRenderer* renderer() const { return renderer_.get(); }

  // Draws and swaps `build`'s frame through the GPU renderer, and the same
  // frame through the software renderer, whose pixels it answers.
  KvPixmap DrawBoth(const FrameBuilder& build, const gfx::Size& size);
  // Runs `task` on the GPU thread after everything queued, then the replies.
  void RunOnGpu(base::OnceCallback<void(KelvarOutputSurfaceImplOnGpu*)> task);

  // What the output surface told its client.
  const std::vector<gfx::SwapResponse>& acks() const { return client_.acks; }
  const std::vector<gfx::PresentationFeedback>& feedbacks() const { return client_.feedbacks; }
  const std::vector<gpu::SurfaceHandle>& child_windows() const { return client_.child_windows; }

 private:
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  // Outlives the output surface bound to it.
  RecordingOutputSurfaceClient client_;
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> controller_;
  std::unique_ptr<KelvarOutputSurfaceImpl> output_surface_;
  DisplayResourceProviderKelvar provider_;
  std::unique_ptr<KelvarRenderer> renderer_;
  SoftwareReferenceRenderer software_{&settings_, &debug_settings_};
};

// A top-left RGBA_8888 characterization of `size` on `context`, as the
// display half makes for a device's root.
KvSurfaceCharacterization MakeRGBACharacterization(ZkxDirectContext* context,
                                                   const gfx::Size& size);

// Solid quads, a translucent one and a render pass quad at half opacity
// over an opaque background: what the device tests draw.
void BuildDeviceTestFrame(AggregatedRenderPassList* passes, const gfx::Size& size);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_WINDOW_OUTPUT_SURFACE_HARNESS_H_
