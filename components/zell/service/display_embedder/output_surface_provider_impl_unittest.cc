#include "components/zell/service/display_embedder/output_surface_provider_impl.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/output_surface.h"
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

}  // namespace
}  // namespace zell
