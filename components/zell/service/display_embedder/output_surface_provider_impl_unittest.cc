#include "components/zell/service/display_embedder/output_surface_provider_impl.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/output_surface.h"
#include "base/run_loop.h"
#include "components/zell/service/display/software_output_device.h"
#include "components/zell/service/display_embedder/software_output_device_win.h"
#include "components/zell/service/display_embedder/test/fake_software_window_system.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "gpu/shared_context_state.h"

namespace zell {
namespace {

// Dependencies over a test GPU service when it has one, else none.
class FakeGpuBranch : public OutputSurfaceProviderImpl::GpuBranch {
 public:
  explicit FakeGpuBranch(TestGpuServiceHolder* gpu = nullptr) : gpu_(gpu) {}

  std::unique_ptr<DisplayCompositorMemoryAndTaskController> CreateGpuDependency(
      gpu::SurfaceHandle) override {
    ++dependencies;
    if (!gpu_)
      return nullptr;
    return std::make_unique<DisplayCompositorMemoryAndTaskController>(gpu_->CreateDependency());
  }
  void DisableGpuCompositing() override { ++disabled; }

  TestGpuServiceHolder* const gpu_;

  int dependencies = 0;
  int disabled = 0;
};

TEST(OutputSurfaceProviderImplTest, SoftwareAlwaysWorksGpuFailureDisablesGpuCompositing) {
  base::test::TaskEnvironment task_environment;
  FakeGpuBranch gpu;
  OutputSurfaceProviderImpl provider(&gpu, /*headless=*/true);
  const RendererSettings settings;
  const DebugRendererSettings debug;

  // Software: no dependency, a software output surface with a device.
  EXPECT_FALSE(provider.CreateGpuDependency(false, gpu::kNullSurfaceHandle));
  EXPECT_EQ(0, gpu.dependencies);
  std::unique_ptr<OutputSurface> software =
      provider.CreateOutputSurface(gpu::kNullSurfaceHandle, false, nullptr, nullptr, settings,
                                   &debug);
  ASSERT_TRUE(software);
  EXPECT_EQ(OutputSurface::Type::kSoftware, software->type());
  EXPECT_TRUE(software->software_device());

  // GPU: the branch is asked; a surface it cannot make turns GPU
  // compositing off once and gives none.
  provider.CreateGpuDependency(true, gpu::kNullSurfaceHandle);
  EXPECT_EQ(1, gpu.dependencies);
  EXPECT_FALSE(provider.CreateOutputSurface(gpu::kNullSurfaceHandle, true, nullptr, nullptr,
                                            settings, &debug));
  EXPECT_EQ(1, gpu.disabled);

  // Without a GPU branch, GPU requests give nothing.
  OutputSurfaceProviderImpl software_only(/*headless=*/true);
  EXPECT_FALSE(software_only.CreateGpuDependency(true, gpu::kNullSurfaceHandle));
  EXPECT_FALSE(software_only.CreateOutputSurface(gpu::kNullSurfaceHandle, true, nullptr, nullptr,
                                                 settings, &debug));
}

TEST(OutputSurfaceProviderImplTest, GpuCompositingMakesTheGpuOutputSurface) {
  base::test::TaskEnvironment task_environment;
  TestGpuServiceHolder gpu_service;
  FakeGpuBranch gpu(&gpu_service);
  OutputSurfaceProviderImpl provider(&gpu, /*headless=*/false);
  const RendererSettings settings;
  const DebugRendererSettings debug;

  std::unique_ptr<DisplayCompositorMemoryAndTaskController> dependency =
      provider.CreateGpuDependency(true, gpu::kNullSurfaceHandle);
  ASSERT_TRUE(dependency);
  std::unique_ptr<OutputSurface> surface = provider.CreateOutputSurface(
      gpu::kNullSurfaceHandle, true, nullptr, dependency.get(), settings, &debug);
  ASSERT_TRUE(surface);
  EXPECT_EQ(OutputSurface::Type::kOpenGL, surface->type());
  EXPECT_TRUE(surface->AsKelvarOutputSurface());
  EXPECT_FALSE(surface->capabilities().draws_to_default_framebuffer);
  surface.reset();
  EXPECT_EQ(0, gpu.disabled);

  // A lost context: the GPU output surface cannot be initialized.
  gpu_service.context_state()->MarkContextLost();
  EXPECT_FALSE(provider.CreateOutputSurface(gpu::kNullSurfaceHandle, true, nullptr,
                                            dependency.get(), settings, &debug));
  EXPECT_EQ(1, gpu.disabled);
}

// Which software device each kind of display gets.
TEST(OutputSurfaceProviderImplTest, SoftwareDeviceDecisions) {
  base::test::TaskEnvironment task_environment;
  const RendererSettings settings;
  const DebugRendererSettings debug;
  FakeSoftwareWindowSystem windows;
  windows.AddWindow(1, {300, 200});
  windows.AddWindow(2, {100, 100});
  windows.AddWindow(3, {50, 50}, /*layered=*/true);
  FakeLayeredWindowBrowser browser;

  auto device_of = [&](OutputSurfaceProviderImpl& provider, gpu::SurfaceHandle window) {
    EXPECT_FALSE(provider.CreateGpuDependency(false, window));
    std::unique_ptr<OutputSurface> surface =
        provider.CreateOutputSurface(window, false, &browser, nullptr, settings, &debug);
    EXPECT_TRUE(surface);
    return surface;
  };

  // Headless: the in-memory device; no window, backing or browser is asked.
  OutputSurfaceProviderImpl headless(/*headless=*/true);
  headless.SetWindowSystem(&windows);
  std::unique_ptr<OutputSurface> memory = device_of(headless, 3);
  EXPECT_FALSE(dynamic_cast<SoftwareOutputDeviceWinBase*>(memory->software_device()));
  EXPECT_EQ(0, windows.vsync_providers_made);
  EXPECT_EQ(0, browser.updaters_asked);

  // Windows: direct devices share the provider's backing; a layered window
  // gets the proxy after one updater request to the browser.
  OutputSurfaceProviderImpl provider(/*headless=*/false);
  provider.SetWindowSystem(&windows);
  std::unique_ptr<OutputSurface> first = device_of(provider, 1);
  std::unique_ptr<OutputSurface> second = device_of(provider, 2);
  EXPECT_TRUE(dynamic_cast<SoftwareOutputDeviceWinDirect*>(first->software_device()));
  EXPECT_TRUE(dynamic_cast<SoftwareOutputDeviceWinDirect*>(second->software_device()));
  first->software_device()->Resize({300, 200}, 1.f);
  second->software_device()->Resize({100, 100}, 1.f);
  ASSERT_TRUE(second->software_device()->BeginPaint(gfx::Rect(0, 0, 10, 10)));
  EXPECT_EQ(300u * 200 * 4, provider.output_device_backing()->created_size_for_testing());

  std::unique_ptr<OutputSurface> layered = device_of(provider, 3);
  EXPECT_TRUE(dynamic_cast<SoftwareOutputDeviceWinProxy*>(layered->software_device()));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, browser.updaters_asked);
  EXPECT_EQ(3, windows.vsync_providers_made);
}

}  // namespace
}  // namespace zell
