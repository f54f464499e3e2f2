// The GPU service with Vulkan: its context provider, the compositor GPU
// thread's own provider over a second device queue, and a window's frames
// presented through the Vulkan device on the GPU thread in use.

#include <gtest/gtest.h>

#include <memory>

#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/test/presented_image.h"
#include "components/zell/service/gl/compositor_gpu_thread.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "gfx/display_color_spaces.h"
#include "gpu/gpu_features.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"

namespace zell {
namespace {

constexpr gpu::SurfaceHandle kWindow = 0x77;
constexpr int kSize = 40;

class NoClient : public OutputSurfaceClient {
 public:
  void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams& params,
                                gfx::GpuFenceHandle) override {
    results.push_back(params.swap_response.result);
  }
  void DidReceiveCALayerParams(const gfx::CALayerParams&) override {}
  void DidSwapWithSize(const gfx::Size&) override {}
  void DidReceivePresentationFeedback(const gfx::PresentationFeedback&) override {}
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>&) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle) override {}
  std::vector<gfx::SwapResult> results;
};

void Scene(AggregatedRenderPassList* passes) {
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
  root->has_transparent_background = false;
  AddSolidColorQuad(root, gfx::Rect(2, 3, 9, 14), KV_ColorGREEN, gfx::Transform::MakeScale(2),
                    0.6f);
  AddSolidColorQuad(root, gfx::Rect(kSize - 5, 0, 5, kSize), KV_ColorRED);
  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KvColorSetARGB(255, 90, 10, 120));
}

// Parameter: whether the compositor GPU thread runs.
class GpuServiceVulkanTest : public testing::TestWithParam<bool> {
 protected:
  GpuServiceVulkanTest() {
    if (GetParam())
      features_.InitAndEnableFeature(features::kEnableDrDc);
    else
      features_.InitAndDisableFeature(features::kEnableDrDc);
    EXPECT_TRUE(implementation_.InitializeVulkanInstance());
    EXPECT_TRUE(main_thread_.Start());
    EXPECT_TRUE(io_thread_.Start());
    RunOnMain(base::BindOnce(
        [](GpuServiceVulkanTest* test) {
          gpu::GpuPreferences preferences;
          preferences.gr_context_type = gpu::GrContextType::kVulkan;
          test->service_ = std::make_unique<GpuServiceImpl>(
              gpu::GPUInfo(), nullptr, test->io_thread_.task_runner(), gpu::GpuFeatureInfo(),
              preferences, std::nullopt, std::nullopt, gfx::GpuExtraInfo(),
              &test->implementation_, GpuServiceImpl::ExitCallback());
          test->service_->InitializeWithHost({}, nullptr);
        },
        this));
  }

  ~GpuServiceVulkanTest() override {
    RunOnMain(base::BindOnce([](std::unique_ptr<GpuServiceImpl>) {}, std::move(service_)));
    main_thread_.Stop();
    io_thread_.Stop();
  }

  void RunOnMain(base::OnceClosure task) {
    base::WaitableEvent done;
    main_thread_.task_runner()->PostTask(
        FROM_HERE,
        std::move(task).Then(base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
    done.Wait();
  }

  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  gpu::VulkanImplementation implementation_;
  base::Thread main_thread_{"GpuMain"};
  base::Thread io_thread_{"GpuIO"};
  std::unique_ptr<GpuServiceImpl> service_;
};

TEST_P(GpuServiceVulkanTest, AWindowIsPresentedThroughVulkanOnTheGpuThreadInUse) {
  ASSERT_TRUE(service_->vulkan_context_provider());
  CompositorGpuThread* thread = service_->compositor_gpu_thread();
  ASSERT_EQ(GetParam(), thread != nullptr);
  auto dependency = std::make_unique<KelvarOutputSurfaceDependencyImpl>(service_.get(), kWindow);
  VulkanContextProvider* provider = dependency->GetVulkanContextProvider();
  ASSERT_TRUE(provider);
  if (thread) {
    // The thread's own provider: another queue object on the same device.
    EXPECT_EQ(thread->vulkan_context_provider(), provider);
    EXPECT_NE(service_->vulkan_context_provider(), provider);
    EXPECT_EQ(service_->vulkan_context_provider()->GetDeviceQueue()->GetVulkanDevice(),
              provider->GetDeviceQueue()->GetVulkanDevice());
  } else {
    EXPECT_EQ(service_->vulkan_context_provider(), provider);
  }

  RendererSettings settings;
  DebugRendererSettings debug_settings;
  NoClient client;
  auto controller =
      std::make_unique<DisplayCompositorMemoryAndTaskController>(std::move(dependency));
  std::unique_ptr<KelvarOutputSurface> surface =
      KelvarOutputSurfaceImpl::Create(controller.get(), settings, &debug_settings);
  ASSERT_TRUE(surface);
  auto* output_surface = static_cast<KelvarOutputSurfaceImpl*>(surface.get());
  output_surface->BindToClient(&client);
  DisplayResourceProviderKelvar resources;
  auto renderer = std::make_unique<KelvarRenderer>(&settings, &debug_settings, output_surface,
                                                   &resources, nullptr, output_surface);
  renderer->Initialize();
  renderer->SetVisible(true);
  for (int frame = 0; frame < 2; ++frame) {
    AggregatedRenderPassList passes;
    Scene(&passes);
    renderer->DrawFrame(&passes, 1.f, gfx::Size(kSize, kSize), gfx::DisplayColorSpaces(), {});
    renderer->SwapBuffers(DirectRenderer::SwapFrameData());
    const KvBitmap presented = ReadPresentedVulkanImage(output_surface);
    ASSERT_EQ(kSize, presented.width());
    SoftwareReferenceRenderer software(&settings, &debug_settings);
    AggregatedRenderPassList software_passes;
    Scene(&software_passes);
    software.Draw(&software_passes, gfx::Size(kSize, kSize));
    KvPixmap expected;
    ASSERT_TRUE(software.PeekPixels(&expected));
    EXPECT_EQ(0, CountPixelsApart(
                     gfx::Size(kSize, kSize), [&](int x, int y) { return presented.getColor(x, y); },
                     [&](int x, int y) { return expected.getColor(x, y); }, /*tolerance=*/2));
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<gfx::SwapResult>{gfx::SwapResult::ACK, gfx::SwapResult::ACK}),
            client.results);
  renderer.reset();
  surface.reset();
  controller.reset();
}

INSTANTIATE_TEST_SUITE_P(All, GpuServiceVulkanTest, testing::Bool());

// The compositor GPU thread builds its provider only over a device queue
// that could be set up; otherwise it runs without Vulkan.
TEST(CompositorGpuThreadVulkanTest, AQueueThatFailsToInitializeGivesNoProvider) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(features::kEnableDrDc);
  base::test::TaskEnvironment task_environment;
  gpu::VulkanImplementation implementation;
  ASSERT_TRUE(implementation.InitializeVulkanInstance());
  auto service = std::make_unique<GpuServiceImpl>(
      gpu::GPUInfo(), nullptr, task_environment.GetMainThreadTaskRunner(), gpu::GpuFeatureInfo(),
      gpu::GpuPreferences(), std::nullopt, std::nullopt, gfx::GpuExtraInfo(), &implementation,
      GpuServiceImpl::ExitCallback());
  service->InitializeWithHost({}, nullptr);
  gpu::VulkanDeviceQueue* main_queue = service->vulkan_context_provider()->GetDeviceQueue();
  // Never initialised: its handles are null.
  gpu::VulkanDeviceQueue broken(implementation.instance());
  struct Case {
    const char* name;
    gpu::VulkanImplementation* implementation;
    gpu::VulkanDeviceQueue* queue;
    bool provider;
  } cases[] = {
      {"usable queue", &implementation, main_queue, true},
      {"queue that cannot be shared", &implementation, &broken, false},
      {"no queue", &implementation, nullptr, false},
      {"no implementation", nullptr, main_queue, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CompositorGpuThread> thread = CompositorGpuThread::Create(
        service->gpu_channel_manager(), c.implementation, c.queue, nullptr, false);
    ASSERT_TRUE(thread);
    EXPECT_EQ(c.provider, thread->vulkan_context_provider() != nullptr);
    if (c.provider) {
      EXPECT_EQ(VK_SUCCESS, thread->vulkan_context_provider()->GetDeviceQueue()->Submit(
                                nullptr, {}, {}));
    }
  }
  service.reset();
  task_environment.RunUntilIdle();
}

}  // namespace
}  // namespace zell
