#include "components/zell/service/display_embedder/output_surface_provider_impl.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/output_surface.h"

namespace zell {
namespace {

class FakeGpuBranch : public OutputSurfaceProviderImpl::GpuBranch {
 public:
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> CreateGpuDependency(
      gpu::SurfaceHandle) override {
    ++dependencies;
    return nullptr;
  }
  std::unique_ptr<OutputSurface> CreateGpuOutputSurface(DisplayCompositorMemoryAndTaskController*,
                                                        const RendererSettings&,
                                                        const DebugRendererSettings*) override {
    return nullptr;
  }
  void DisableGpuCompositing() override { ++disabled; }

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

}  // namespace
}  // namespace zell
