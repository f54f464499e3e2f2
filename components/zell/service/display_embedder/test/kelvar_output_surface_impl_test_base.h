#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_KELVAR_OUTPUT_SURFACE_IMPL_TEST_BASE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_KELVAR_OUTPUT_SURFACE_IMPL_TEST_BASE_H_

#include <gtest/gtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/bind_post_task.h"
#include "base/test/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/system/sys_info.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "components/zell/service/display_embedder/image_context_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/software_output_surface.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/fake_gl_surface.h"
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/display_embedder/test/yuv_test_images.h"
#include "gfx/display_color_spaces.h"
#include "gpu/gl/gl_image.h"
#include "gpu/mailbox_manager.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"
#include "gpu/texture_store.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "lamc/paint/paint_op_buffer.h"
#include "libyuv/convert_argb.h"
#include "ui/base/ui_base_features.h"
#include "ui/latency/latency_info.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"
#include "zell_common/gpu/context_lost_observer.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"

namespace zell {

// The GPU output surface end to end over the test GPU service: the GPU
// renderer records, the queue carries the frame to the GPU thread, the GPU
// half replays it onto the offscreen device; the software renderer draws
// the same scenes for comparison.

constexpr int kSize = 64;
// Per channel, in 8-bit levels (as between the renderers elsewhere).
constexpr int kTolerance = 2;

using SceneBuilder = std::function<void(AggregatedRenderPassList*)>;

// A system-memory request of `selection` whose result goes to `results`.
std::unique_ptr<CopyOutputRequest> CollectingRequest(
    CopyOutputRequest::ResultFormat format,
    const gfx::Rect& selection,
    std::vector<std::unique_ptr<CopyOutputResult>>* results,
    CopyOutputRequest::ResultDestination destination =
        CopyOutputRequest::ResultDestination::kSystemMemory);

class KelvarOutputSurfaceImplTest : public testing::Test {
 protected:
  KelvarOutputSurfaceImplTest() { CreateOutputSurface(); }

  // A new output surface and renderer, over the GPU service's preferences
  // as they are now.
  void RecreateOutputSurface() {
    gpu_renderer_.reset();
    output_surface_.reset();
    controller_.reset();
    CreateOutputSurface();
  }

  void CreateOutputSurface() {
    controller_ =
        std::make_unique<DisplayCompositorMemoryAndTaskController>(gpu_.CreateDependency());
    std::unique_ptr<KelvarOutputSurface> surface =
        KelvarOutputSurfaceImpl::Create(controller_.get(), settings_, &debug_settings_);
    output_surface_.reset(static_cast<KelvarOutputSurfaceImpl*>(surface.release()));
    output_surface_->BindToClient(&client_);
    gpu_renderer_ =
        std::make_unique<KelvarRenderer>(&settings_, &debug_settings_, output_surface_.get(),
                                         &gpu_provider_, nullptr, output_surface_.get());
    gpu_renderer_->Initialize();
    gpu_renderer_->SetVisible(true);
  }

  ~KelvarOutputSurfaceImplTest() override {
    gpu_renderer_.reset();
    output_surface_.reset();
    controller_.reset();
  }

  // Runs `task` on the GPU thread after everything queued so far.
  void RunAfterQueuedGpuWork(base::OnceClosure task) {
    base::WaitableEvent done;
    output_surface_->ScheduleGpuTaskForTesting(
        base::BindOnce(
            [](base::OnceClosure task, base::WaitableEvent* done) {
              std::move(task).Run();
              done->Signal();
            },
            std::move(task), &done),
        {});
    done.Wait();
  }

  // The offscreen device's back buffer as stored, read on the GPU thread
  // after everything queued so far.
  KvBitmap ReadBackbuffer() {
    KvBitmap copy;
    RunOnGpuHalf(output_surface_.get(),
                 base::BindOnce(
                     [](KvBitmap* copy, KelvarOutputSurfaceImplOnGpu* gpu_half) {
                       auto* device =
                           static_cast<KelvarOutputDeviceOffscreen*>(gpu_half->device_for_testing());
                       KvBitmap store = device->backbuffer_for_testing();
                       if (copy->tryAllocPixels(store.info()))
                         store.readPixels(copy->pixmap(), 0, 0);
                     },
                     &copy));
    return copy;
  }

  void DrawGpu(const SceneBuilder& build) {
    AggregatedRenderPassList passes;
    build(&passes);
    gpu_renderer_->DrawFrame(&passes, 1.f, gfx::Size(kSize, kSize), gfx::DisplayColorSpaces(),
                             {});
    gpu_renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
  }

  // Draws `build` with one request of `selection` per (format, destination)
  // on its root pass; the results once the frame's GPU work ran.
  std::vector<std::unique_ptr<CopyOutputResult>> DrawAndCopy(
      const SceneBuilder& build,
      const gfx::Rect& selection,
      const std::vector<std::pair<CopyOutputRequest::ResultFormat,
                                  CopyOutputRequest::ResultDestination>>& requests) {
    std::vector<std::unique_ptr<CopyOutputResult>> results;
    DrawGpu([&](AggregatedRenderPassList* passes) {
      build(passes);
      for (const auto& [format, destination] : requests) {
        passes->back()->copy_requests.push_back(
            CollectingRequest(format, selection, &results, destination));
      }
    });
    ReadBackbuffer();
    task_environment_.RunUntilIdle();
    return results;
  }

  // Draws `build` with the software renderer; the pixels of `gpu` (a back
  // buffer read before) further than the tolerance from its drawing.
  int CountApartFromSoftware(const KvBitmap& gpu, const SceneBuilder& build) {
    AggregatedRenderPassList software_passes;
    build(&software_passes);
    software_.Draw(&software_passes, gfx::Size(kSize, kSize));
    KvPixmap software;
    EXPECT_TRUE(software_.PeekPixels(&software));
    EXPECT_EQ(gpu.width(), kSize);
    if (gpu.width() != kSize)
      return -1;
    return CountPixelsApart(
        gfx::Size(kSize, kSize), [&](int x, int y) { return gpu.getColor(x, y); },
        [&](int x, int y) { return software.getColor(x, y); }, kTolerance);
  }

  // Draws the scene with both renderers; the pixels that differ by more
  // than the tolerance. `flipped` reads the GPU rows bottom-up.
  int DrawBothAndCountMismatches(const SceneBuilder& build, bool flipped = false) {
    DrawGpu(build);
    AggregatedRenderPassList software_passes;
    build(&software_passes);
    software_.Draw(&software_passes, gfx::Size(kSize, kSize));
    const KvBitmap gpu = ReadBackbuffer();
    EXPECT_EQ(gpu.width(), kSize);
    KvPixmap software;
    EXPECT_TRUE(software_.PeekPixels(&software));
    if (gpu.width() != kSize)
      return 0;
    // The back buffer is RGBA; getColor answers ARGB either way.
    return CountPixelsApart(
        gfx::Size(kSize, kSize),
        [&](int x, int y) { return gpu.getColor(x, flipped ? kSize - 1 - y : y); },
        [&](int x, int y) { return software.getColor(x, y); }, kTolerance);
  }

  base::test::TaskEnvironment task_environment_;
  TestGpuServiceHolder gpu_;
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  RecordingOutputSurfaceClient client_;
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> controller_;
  std::unique_ptr<KelvarOutputSurfaceImpl> output_surface_;
  DisplayResourceProviderKelvar gpu_provider_;
  std::unique_ptr<KelvarRenderer> gpu_renderer_;

  SoftwareReferenceRenderer software_{&settings_, &debug_settings_};
};

// Solid quads, one scaled and translucent, over an opaque background.
void SolidScene(AggregatedRenderPassList* passes);

// Clients whose frame sinks lend resources, and the side of their
// textures.
constexpr uint32_t kClient = 7;
constexpr uint32_t kOtherClient = 8;
constexpr int kTexture = 16;

// A lent resource's frame sink: the client id is what its images are
// checked against.
SurfaceId ClientSurface(uint32_t client_id);

// Registers an image that `client_id` made (none: the GPU process) and
// writes `pixels` into it.
void RegisterImage(gpu::SharedImageManager* images,
                   const gpu::Mailbox& mailbox,
                   std::optional<uint32_t> client_id,
                   uint32_t usage,
                   const KvBitmap& pixels);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_KELVAR_OUTPUT_SURFACE_IMPL_TEST_BASE_H_
