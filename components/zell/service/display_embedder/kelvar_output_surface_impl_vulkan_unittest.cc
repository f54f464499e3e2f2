// The GPU output surface on the Vulkan device, end to end on Mesa's
// software Vulkan driver: the presented images, read back from the swap
// chain, must equal the software renderer's pixels.

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/bind_post_task.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "components/zell/service/display_embedder/kelvar_output_device_vulkan.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"
#include "components/zell/service/display_embedder/test/presented_image.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/display_embedder/test/yuv_test_images.h"
#include "gfx/display_color_spaces.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/vulkan/vulkan_device_queue.h"
#include "gpu/vulkan/vulkan_implementation.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"
#include "gpu/vulkan/vulkan_surface.h"
#include "gpu/vulkan/vulkan_swap_chain.h"
#include "base/unguessable_token.h"
#include "gpu/shared_image_manager.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common/display/renderer_settings.h"
#include "zell_common/gpu/context_lost_observer.h"

namespace zell {
namespace {

// The two handles differ so that the child-window test can tell which one reached the client: the
// dependency reports kWindow, and the test implementation passes kChildWindow along with it when
// it builds a surface with a child.
constexpr gpu::SurfaceHandle kWindow = 0x51;
constexpr gpu::SurfaceHandle kChildWindow = 0x52;
// Per channel, in 8-bit levels (as between the renderers elsewhere).
constexpr int kTolerance = 2;

// Mesa's driver cannot export semaphores; these modes stand in for drivers
// that can (or that fail to export one they made).
enum class SemaphoreExport { kDriver, kWorks, kFails };

// Defers to the real implementation except where a test asks for something else. Both fields are
// read at the time of each call, so Start() sets them before it makes the context provider and the
// output surface.
class TestVulkanImplementation : public gpu::VulkanImplementation {
 public:
  bool child_window = false;
  SemaphoreExport semaphore_export = SemaphoreExport::kDriver;

  std::unique_ptr<gpu::VulkanSurface> CreateViewSurface(gpu::SurfaceHandle window) override {
    if (!child_window)
      return VulkanImplementation::CreateViewSurface(window);
    return std::make_unique<gpu::VulkanSurface>(window, kChildWindow);
  }
  VkSemaphore CreateExternalSemaphore(VkDevice device) override {
    // kWorks and kFails share the path below: no export structure is chained to the create info,
    // so the driver is asked for an ordinary semaphore only. The two modes part later, in
    // GetSemaphoreHandle().
    if (semaphore_export == SemaphoreExport::kDriver)
      return VulkanImplementation::CreateExternalSemaphore(device);
    VkSemaphoreCreateInfo info{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    VkSemaphore semaphore = VK_NULL_HANDLE;
    vkCreateSemaphore(device, &info, nullptr, &semaphore);
    return semaphore;
  }
  gfx::ScopedNativeHandle GetSemaphoreHandle(VkDevice device, VkSemaphore semaphore) override {
    // For kWorks the handle is a real one but has no tie to the semaphore. That is enough here,
    // because the tests look only at whether a fence is null and do not wait on it. kFails goes on
    // to the base class, which is then asked to export a semaphore made without export
    // information; the release fence test expects an empty fence from that.
    if (semaphore_export == SemaphoreExport::kWorks)
#if defined(_WIN32)
      return gfx::ScopedNativeHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
#else
      return gfx::ScopedNativeHandle(open("/dev/null", O_RDONLY | O_CLOEXEC));
#endif
    return VulkanImplementation::GetSemaphoreHandle(device, semaphore);
  }
};

// The defaults describe an ordinary window drawn with Vulkan, so a test names only what differs.
// The first two fields steer VulkanDependency; the other two are copied into
// TestVulkanImplementation by Start().
struct Config {
  bool offscreen = false;
  bool disable_vulkan_surface = false;
  bool child_window = false;
  SemaphoreExport semaphore_export = SemaphoreExport::kDriver;
};

// The holder's dependency, for a window drawn with Vulkan.
class VulkanDependency : public KelvarOutputSurfaceDependency {
 public:
  // The preferences are copied from the holder before Vulkan is chosen, so the change stays with
  // this dependency and the holder keeps its own values. Most other calls are forwarded to the
  // dependency the holder made.
  VulkanDependency(TestGpuServiceHolder* holder, VulkanContextProvider* provider, Config config)
      : base_(holder->CreateDependency()), provider_(provider), config_(config) {
    preferences_ = holder->gpu_preferences();
    preferences_.gr_context_type = gpu::GrContextType::kVulkan;
    preferences_.disable_vulkan_surface = config.disable_vulkan_surface;
  }

  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override {
    return base_->CreateSequence();
  }
  gpu::SharedImageManager* GetSharedImageManager() override {
    return base_->GetSharedImageManager();
  }
  gpu::SyncPointManager* GetSyncPointManager() override { return base_->GetSyncPointManager(); }
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override {
    return base_->GetGpuDriverBugWorkarounds();
  }
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override {
    return base_->GetSharedContextState();
  }
  const gpu::GpuPreferences& GetGpuPreferences() const override { return preferences_; }
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override { return base_->GetGpuFeatureInfo(); }
  gpu::MailboxManager* GetMailboxManager() override { return nullptr; }
  gpu::ImageFactory* GetGpuImageFactory() override { return nullptr; }
  bool IsOffscreen() override { return config_.offscreen; }
  // Must agree with IsOffscreen(): an offscreen configuration has no window, so it reports the
  // null handle.
  gpu::SurfaceHandle GetSurfaceHandle() override {
    return config_.offscreen ? gpu::kNullSurfaceHandle : kWindow;
  }
  void ScheduleZkxContextCleanup() override {}
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override {
    return base_->GetClientTaskRunner();
  }
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& url) override {
    base_->DidLoseContext(reason, url);
  }
  bool IsUsingCompositorGpuThread() override { return false; }
  VulkanContextProvider* GetVulkanContextProvider() override { return provider_; }

 private:
  const std::unique_ptr<KelvarOutputSurfaceDependency> base_;
  // Not owned. The fixture keeps the reference, and its destructor drops it only after Stop() has
  // destroyed the controller that owns this dependency.
  VulkanContextProvider* const provider_;
  const Config config_;
  gpu::GpuPreferences preferences_;
};

// Counts the calls instead of setting a flag, so a loss reported twice shows up as 2 where the
// tests expect 1.
class CountingObserver : public ContextLostObserver {
 public:
  void OnContextLost() override { ++losses; }
  int losses = 0;
};

// Builds the shared test picture. Quads added earlier lie on top, which is why the background that
// fills the whole root comes last. The child pass is added before the root that draws it. For size
// 64 the blue band covers rows 58 to 63, so a sample at (2, 61) must be blue.
void Scene(int size, AggregatedRenderPassList* passes) {
  // Left half yellow, right half cyan: a mirrored pass or swapped colour channels would change the
  // pixels and not cancel out.
  AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(20, 20));
  AddSolidColorQuad(child, gfx::Rect(0, 0, 10, 20), KvColorSetARGB(255, 255, 255, 0));
  AddSolidColorQuad(child, gfx::Rect(10, 0, 10, 20), KvColorSetARGB(255, 0, 255, 255));
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(size, size));
  root->has_transparent_background = false;
  AddRenderPassQuad(root, gfx::Rect(20, 20), 2, gfx::Transform::MakeTranslation(6, 9));
  // The list hands out its states as const, hence the cast. back() is the state of the render pass
  // quad just added, so this has to come before the next quad is added. The child then blends with
  // what lies under it at 75 percent.
  const_cast<SharedQuadState*>(root->shared_quad_state_list.back())->opacity = 0.75f;
  // The scale turns the rectangle (3, 3, 12, 7) into (6, 6, 24, 14) on the target. It overlaps the
  // child pass, which starts at (6, 9), so two translucent layers blend over the background there.
  AddSolidColorQuad(root, gfx::Rect(3, 3, 12, 7), KV_ColorRED, gfx::Transform::MakeScale(2),
                    0.5f);
  AddSolidColorQuad(root, gfx::Rect(0, size - 6, size, 6), KV_ColorBLUE);
  AddSolidColorQuad(root, gfx::Rect(size, size), KvColorSetARGB(255, 30, 60, 90));
}

class KelvarOutputSurfaceImplVulkanTest : public testing::Test {
 protected:
  ~KelvarOutputSurfaceImplVulkanTest() override {
    // The output surface and controller go first, while the provider they were given still exists.
    // The provider's reference is then dropped on the GPU thread, the same thread on which Start()
    // created it.
    Stop();
    gpu_.RunOnGpuThread(base::BindOnce(
        [](scoped_refptr<VulkanInProcessContextProvider>* provider) { *provider = nullptr; },
        &provider_));
  }

  // Tears down in the reverse order of Start(), since the renderer holds a raw pointer to the
  // output surface, which in turn was created from the controller. Resetting an empty pointer does
  // nothing, so this may be called before the first Start(), after a failed one, or twice in a
  // row.
  void Stop() {
    gpu_renderer_.reset();
    output_surface_.reset();
    controller_.reset();
  }

  // Makes the output surface; false when the GPU half could not be made.
  bool Start(Config config = {}) {
    EXPECT_TRUE(implementation_.InitializeVulkanInstance());
    implementation_.child_window = config.child_window;
    implementation_.semaphore_export = config.semaphore_export;
    // The provider is made on the GPU thread and written straight into provider_, which is read
    // right afterwards, so RunOnGpuThread() has to have run the task by the time it returns. When
    // a test starts again, the assignment also releases the previous provider on that thread.
    gpu_.RunOnGpuThread(base::BindOnce(
        [](gpu::VulkanImplementation* implementation,
           scoped_refptr<VulkanInProcessContextProvider>* provider) {
          *provider = VulkanInProcessContextProvider::Create(implementation, 0, 0, nullptr,
                                                             base::Seconds(15));
        },
        &implementation_, &provider_));
    EXPECT_TRUE(provider_);
    controller_ = std::make_unique<DisplayCompositorMemoryAndTaskController>(
        std::make_unique<VulkanDependency>(&gpu_, provider_.get(), config));
    std::unique_ptr<KelvarOutputSurface> surface =
        KelvarOutputSurfaceImpl::Create(controller_.get(), settings_, &debug_settings_);
    // On failure controller_ and provider_ stay set while output_surface_ and gpu_renderer_ are
    // null, so a caller must not draw. The next Stop() clears the controller.
    if (!surface)
      return false;
    // Kept as the concrete type, because the tests reach the GPU half through it. Ownership moves
    // from one pointer to the other without a gap in which anything could return early.
    output_surface_.reset(static_cast<KelvarOutputSurfaceImpl*>(surface.release()));
    // client_ belongs to the fixture and is bound again on each start. What it recorded is not
    // cleared by Stop(), so a test that restarts has to clear the lists it counts.
    output_surface_->BindToClient(&client_);
    // The output surface is passed twice because the renderer takes it in two roles, as two
    // separate parameters. The renderer does not own it.
    gpu_renderer_ =
        std::make_unique<KelvarRenderer>(&settings_, &debug_settings_, output_surface_.get(),
                                         &gpu_provider_, nullptr, output_surface_.get());
    gpu_renderer_->Initialize();
    gpu_renderer_->SetVisible(true);
    return true;
  }

  // Runs `task` with the GPU half on the GPU thread after everything
  // queued so far.
  void OnGpuHalf(base::OnceCallback<void(KelvarOutputSurfaceImplOnGpu*)> task) {
    RunOnGpuHalf(output_surface_.get(), std::move(task));
  }

  // The cast is unchecked, so call this only after a start that made the Vulkan device. The test
  // that also covers the offscreen device uses dynamic_cast instead.
  static KelvarOutputDeviceVulkan* VulkanDevice(KelvarOutputSurfaceImplOnGpu* gpu_half) {
    return static_cast<KelvarOutputDeviceVulkan*>(gpu_half->device_for_testing());
  }

  KvBitmap ReadPresented() { return ReadPresentedVulkanImage(output_surface_.get()); }

  void DrawGpu(int size) {
    DrawGpu(size, [size](AggregatedRenderPassList* passes) { Scene(size, passes); });
  }

  // Draws and swaps one square frame. The pass list is built afresh for each call, and nothing
  // here waits for the GPU thread: a caller that needs the result reads the image back or uses
  // OnGpuHalf().
  void DrawGpu(int size, const std::function<void(AggregatedRenderPassList*)>& build) {
    AggregatedRenderPassList passes;
    build(&passes);
    gpu_renderer_->DrawFrame(&passes, 1.f, gfx::Size(size, size), gfx::DisplayColorSpaces(), {});
    gpu_renderer_->SwapBuffers(DirectRenderer::SwapFrameData());
  }

  // Pixels of the presented frame further than the tolerance from the
  // software renderer's drawing of the same scene.
  int DrawBothAndCountMismatches(int size) {
    return DrawBothAndCountMismatches(
        size, [size](AggregatedRenderPassList* passes) { Scene(size, passes); });
  }

  // Calls `build` twice, first for the GPU renderer and then for the software one, each time with
  // an empty list. A `build` that keeps state can thus tell the two calls apart, as the
  // multi-plane test does.
  int DrawBothAndCountMismatches(int size,
                                 const std::function<void(AggregatedRenderPassList*)>& build) {
    DrawGpu(size, build);
    AggregatedRenderPassList passes;
    build(&passes);
    software_.Draw(&passes, gfx::Size(size, size));
    const KvBitmap presented = ReadPresented();
    EXPECT_EQ(size, presented.width());
    KvPixmap software;
    EXPECT_TRUE(software_.PeekPixels(&software));
    // A presented image of the wrong width cannot be compared pixel by pixel. The value -1 can
    // never equal the 0 that callers expect, so they fail as well.
    if (presented.width() != size)
      return -1;
    return CountPixelsApart(
        gfx::Size(size, size), [&](int x, int y) { return presented.getColor(x, y); },
        [&](int x, int y) { return software.getColor(x, y); }, kTolerance);
  }

  // Members are destroyed in reverse order, so the order here matters: the settings come before
  // the renderers that keep pointers to them, gpu_provider_ comes before gpu_renderer_, and the
  // task environment outlives everything else.
  base::test::TaskEnvironment task_environment_;
  TestGpuServiceHolder gpu_;
  TestVulkanImplementation implementation_;
  scoped_refptr<VulkanInProcessContextProvider> provider_;
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  RecordingOutputSurfaceClient client_;
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> controller_;
  std::unique_ptr<KelvarOutputSurfaceImpl> output_surface_;
  DisplayResourceProviderKelvar gpu_provider_;
  std::unique_ptr<KelvarRenderer> gpu_renderer_;
  SoftwareReferenceRenderer software_{&settings_, &debug_settings_};
};

// Each size is drawn twice, so that presenting again from an existing swap chain is covered as
// well as the first frame after it is made.
TEST_F(KelvarOutputSurfaceImplVulkanTest, PresentedFramesEqualTheSoftwareRenderersAcrossAResize) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(gpu::SurfaceOrigin::kTopLeft, output_surface_->capabilities().surface_origin);
  EXPECT_EQ(0, DrawBothAndCountMismatches(64));
  // Not two empty images: the blue band at the bottom was presented.
  EXPECT_EQ(KV_ColorBLUE, ReadPresented().getColor(2, 61));
  EXPECT_EQ(0, DrawBothAndCountMismatches(64));
  uint64_t generation = 0;
  // The swap chain belongs to the GPU half, so its generation is read there and brought back
  // through the pointer, to be compared after the resize.
  OnGpuHalf(base::BindOnce(
      [](uint64_t* generation, KelvarOutputSurfaceImplOnGpu* gpu_half) {
        *generation = VulkanDevice(gpu_half)->vulkan_surface_for_testing()->swap_chain_generation();
      },
      &generation));

  // A new size recreates the swap chain; the frames stay right.
  EXPECT_EQ(0, DrawBothAndCountMismatches(40));
  EXPECT_EQ(0, DrawBothAndCountMismatches(40));
  OnGpuHalf(base::BindOnce(
      [](uint64_t before, KelvarOutputSurfaceImplOnGpu* gpu_half) {
        gpu::VulkanSurface* surface = VulkanDevice(gpu_half)->vulkan_surface_for_testing();
        // Exactly one more: the first frame at 40 recreates the swap chain and the second, at the
        // same size, must reuse it.
        EXPECT_EQ(before + 1, surface->swap_chain_generation());
        EXPECT_EQ(gfx::Size(40, 40), surface->swap_chain()->size());
      },
      generation));
  // Acknowledgements arrive as tasks on this thread, so they have to run before they are counted.
  // Four are due, two for each size; reading the image back adds none.
  task_environment_.RunUntilIdle();
  ASSERT_EQ(4u, client_.acks.size());
  for (const gfx::SwapResponse& ack : client_.acks)
    EXPECT_EQ(gfx::SwapResult::ACK, ack.result);
  ASSERT_EQ(4u, client_.feedbacks.size());
  EXPECT_FALSE(client_.feedbacks.back().failed());
  EXPECT_TRUE(client_.child_windows.empty());
}

// With partial swap, each frame redraws only its damage into a swap-chain
// image that last held an older frame: what changed since then is the
// device's reported damage, and must be redrawn too.
TEST_F(KelvarOutputSurfaceImplVulkanTest, PartialSwapsRedrawWhatTheReusedImageLacks) {
  constexpr int kSize = 64;
  // Set before Start(), which creates and initializes the renderer with these settings.
  settings_.partial_swap_enabled = true;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(gpu_renderer_->use_partial_swap());
  EXPECT_FALSE(output_surface_->capabilities().swap_damage_only);
  // The square moves 5 right and 3 down with each frame: frame 0 is (0, 2, 12, 9) and frame 1 is
  // (5, 5, 12, 9). Frame 9 ends at row 38, above the blue band that starts at row 58.
  auto square = [](int frame) { return gfx::Rect(5 * frame, 3 * frame + 2, 12, 9); };
  int partial_frames = 0;
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    // Read before the frame is drawn, as it describes the image about to be drawn into. Damage
    // that covers the whole frame means nothing in that image can be kept, so such a frame does
    // not count as partial. Up to five of the ten frames may be whole ones.
    const gfx::Rect damage = output_surface_->GetCurrentFramebufferDamage();
    if (!damage.Contains(gfx::Rect(kSize, kSize)))
      ++partial_frames;
    EXPECT_EQ(0, DrawBothAndCountMismatches(kSize, [&](AggregatedRenderPassList* passes) {
                AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
                root->has_transparent_background = false;
                // The first frame damages everything. Later ones report only where the square was
                // and where it is now; for frame 1 that is the union (0, 2, 17, 12). Older
                // leftovers in a reused image are deliberately left to the output surface's own
                // damage, and if they were missed, stale squares would show up as mismatches.
                root->damage_rect = frame == 0 ? gfx::Rect(kSize, kSize)
                                               : gfx::UnionRects(square(frame - 1), square(frame));
                AddSolidColorQuad(root, square(frame), KvColorSetARGB(255, 200, 40, 40));
                AddSolidColorQuad(root, gfx::Rect(0, kSize - 6, kSize, 6), KV_ColorBLUE);
                AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KvColorSetARGB(255, 30, 60, 90));
              }));
    // The acknowledgement brings the next image's damage.
    task_environment_.RunUntilIdle();
  }
  // The frames after the swap chain's first ones drew less than the whole.
  EXPECT_GE(partial_frames, 5);
  EXPECT_EQ(10u, client_.acks.size());
}

// One way for a submit to fail. `name` becomes the suffix of the test's name, so it may hold only
// characters that are valid there, and `losses` is the number of context losses expected.
struct SubmitFailure {
  const char* name;
  VkResult failure;
  bool before_paint;  // else between the paint and the swap
  int losses;
};

class KelvarOutputSurfaceImplVulkanFailureTest
    : public KelvarOutputSurfaceImplVulkanTest,
      public testing::WithParamInterface<SubmitFailure> {};

// A lost device loses the context once, whether it is found when the next
// image is acquired or when the frame's upload is submitted; another
// failure of the upload fails that swap only.
TEST_P(KelvarOutputSurfaceImplVulkanFailureTest, FailsTheSwapAndALostDeviceLosesTheContext) {
  const SubmitFailure& c = GetParam();
  ASSERT_TRUE(Start());
  CountingObserver observer;
  output_surface_->AddContextLostObserver(&observer);
  // A good frame first: it gives the first acknowledgement, so the counts further down start from
  // one.
  EXPECT_EQ(0, DrawBothAndCountMismatches(32));
  // The failure is set by a task for the GPU thread, queued behind the work already sent there.
  // Where inject() is called therefore decides which submit meets it.
  auto inject = [&] {
    OnGpuHalf(base::BindOnce(
        [](VulkanInProcessContextProvider* provider, VkResult failure,
           KelvarOutputSurfaceImplOnGpu*) {
          provider->GetDeviceQueue()->SetSubmitResultForTesting(failure);
        },
        base::Unretained(provider_.get()), c.failure));
  };
  if (c.before_paint)
    inject();
  // Painting is done by hand from here on, not through the renderer, so that the failure can be
  // placed between the paint and the swap.
  ASSERT_TRUE(output_surface_->BeginPaintCurrentFrame());
  output_surface_->EndPaint(base::OnceClosure(), base::OnceCallback<void(gfx::GpuFenceHandle)>(),
                            /*is_overlay=*/false);
  // Sends the paint to the GPU half before the failure is injected. Without it the paint could
  // still be waiting on this side and meet the failure too early.
  output_surface_->Flush();
  if (!c.before_paint)
    inject();
  OutputSurfaceFrame frame;
  frame.size = gfx::Size(32, 32);
  output_surface_->SwapBuffers(std::move(frame));
  // An empty task serves as a barrier: once it has run, the swap queued before it is over on the
  // GPU thread. Running this thread until idle then delivers the acknowledgements and loss notices
  // posted back to it.
  OnGpuHalf(base::DoNothing());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(c.losses, observer.losses);
  if (c.before_paint) {
    // The paint found no image: nothing more was swapped.
    EXPECT_EQ(1u, client_.acks.size());
  } else {
    // The first acknowledgement belongs to the good frame, the second to the failed swap, which is
    // still answered.
    ASSERT_EQ(2u, client_.acks.size());
    EXPECT_EQ(gfx::SwapResult::FAILED, client_.acks[1].result);
  }
  // Only the out-of-memory case gets here. Its failure must not stick: a third acknowledgement,
  // this time a success, follows the good frame and the failed one.
  if (!c.losses) {
    // The next frame is presented again.
    EXPECT_EQ(0, DrawBothAndCountMismatches(32));
    task_environment_.RunUntilIdle();
    ASSERT_EQ(3u, client_.acks.size());
    EXPECT_EQ(gfx::SwapResult::ACK, client_.acks[2].result);
  }
  // The observer lives on the stack of this test, while the output surface lasts until the fixture
  // is destroyed.
  output_surface_->RemoveContextLostObserver(&observer);
}

INSTANTIATE_TEST_SUITE_P(
    All,
    KelvarOutputSurfaceImplVulkanFailureTest,
    testing::Values(SubmitFailure{"LostAtAcquire", VK_ERROR_DEVICE_LOST, true, 1},
                    SubmitFailure{"LostAtUpload", VK_ERROR_DEVICE_LOST, false, 1},
                    SubmitFailure{"UploadOutOfMemory", VK_ERROR_OUT_OF_DEVICE_MEMORY, false, 0}),
    [](const testing::TestParamInfo<SubmitFailure>& info) { return info.param.name; });

// Runs all configurations through one fixture, so every round begins with Stop(). `origin` is
// empty where no surface is created and is read only after those cases have been skipped.
TEST_F(KelvarOutputSurfaceImplVulkanTest, TheDeviceFollowsTheWindowAndThePreferences) {
  struct Case {
    const char* name;
    Config config;
    bool created;
    bool vulkan_device;
    std::optional<gpu::SurfaceOrigin> origin;
    size_t child_windows;
  } cases[] = {
      {"offscreen", {.offscreen = true}, true, false, gpu::SurfaceOrigin::kBottomLeft, 0},
      {"no vulkan surface", {.disable_vulkan_surface = true}, false, false, std::nullopt, 0},
      {"window", {}, true, true, gpu::SurfaceOrigin::kTopLeft, 0},
      {"child window", {.child_window = true}, true, true, gpu::SurfaceOrigin::kTopLeft, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stop();
    // The client outlives each round, and a child window noted in an earlier one would spoil the
    // count.
    client_.child_windows.clear();
    ASSERT_EQ(c.created, Start(c.config));
    if (!c.created)
      continue;
    EXPECT_EQ(*c.origin, output_surface_->capabilities().surface_origin);
    bool is_vulkan = false;
    // dynamic_cast gives null for any other kind of device, which becomes false. The answer is
    // written through a pointer to a local, so the task must have run before the local is read.
    OnGpuHalf(base::BindOnce(
        [](bool* is_vulkan, KelvarOutputSurfaceImplOnGpu* gpu_half) {
          *is_vulkan = dynamic_cast<KelvarOutputDeviceVulkan*>(gpu_half->device_for_testing());
        },
        &is_vulkan));
    EXPECT_EQ(c.vulkan_device, is_vulkan);
    // Child windows are reported to the client through this thread's tasks, so let those run
    // before counting.
    task_environment_.RunUntilIdle();
    ASSERT_EQ(c.child_windows, client_.child_windows.size());
    if (c.child_windows) {
      EXPECT_EQ(kChildWindow, client_.child_windows[0]);
    }
  }
}

// Asks for a release fence on two paints, one into a render pass and one into the root, and checks
// that neither is answered until the swap, whether or not a semaphore can be exported.
TEST_F(KelvarOutputSurfaceImplVulkanTest, ReleaseFencesAreAnsweredAfterTheSubmit) {
  struct Case {
    SemaphoreExport semaphore_export;
    bool fence;
  } cases[] = {
      // Mesa's driver cannot make an exportable semaphore: an empty fence.
      {SemaphoreExport::kDriver, false},
      {SemaphoreExport::kFails, false},
      {SemaphoreExport::kWorks, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.semaphore_export));
    Stop();
    ASSERT_TRUE(Start({.semaphore_export = c.semaphore_export}));
    // A whole frame at 16x16 goes through before the paints below, which address the output
    // surface directly.
    DrawGpu(16);
    std::vector<bool> fences;
    auto note_fence = [&] {
      // Posting the callback back to this thread means that `fences` is touched by the test thread
      // alone, wherever the answer is given. Each answer adds one entry, true for a fence that is
      // not null.
      return base::BindPostTaskToCurrentDefault(base::BindOnce(
          [](std::vector<bool>* fences, gfx::GpuFenceHandle fence) {
            fences->push_back(!fence.is_null());
          },
          &fences));
    };
    // A render pass, then the root.
    const gpu::Mailbox pass = output_surface_->CreateSharedImage(
        RGBA_8888, gfx::Size(8, 8), gfx::ColorSpace(), 0, gpu::kNullSurfaceHandle);
    ASSERT_TRUE(output_surface_->BeginPaintRenderPass(AggregatedRenderPassId::FromUnsafeValue(7),
                                                      gfx::Size(8, 8), RGBA_8888, false, nullptr,
                                                      false, pass));
    output_surface_->EndPaint(base::OnceClosure(), note_fence(), /*is_overlay=*/false);
    ASSERT_TRUE(output_surface_->BeginPaintCurrentFrame());
    output_surface_->EndPaint(base::OnceClosure(), note_fence(), /*is_overlay=*/false);
    // Not answered before the frame is submitted.
    OnGpuHalf(base::DoNothing());
    task_environment_.RunUntilIdle();
    // By now the GPU thread has caught up and this thread is idle, so an early answer would have
    // been seen.
    EXPECT_TRUE(fences.empty());
    OutputSurfaceFrame frame;
    frame.size = gfx::Size(16, 16);
    output_surface_->SwapBuffers(std::move(frame));
    OnGpuHalf(base::DoNothing());
    task_environment_.RunUntilIdle();
    // Both paints get an answer, with the same outcome: a semaphore that cannot be exported yields
    // a null fence, but the callback still runs.
    EXPECT_EQ((std::vector<bool>{c.fence, c.fence}), fences);
    output_surface_->DestroySharedImage(pass);
  }
}

// Whoever asked for a fence may be waiting for the answer, so the callback must run even if the
// paint is never submitted by a swap. Export works in this test, so the null fence comes from the
// missing swap and not from the driver.
TEST_F(KelvarOutputSurfaceImplVulkanTest, AReleaseFenceOfAPaintNeverSwappedIsAnsweredEmpty) {
  ASSERT_TRUE(Start({.semaphore_export = SemaphoreExport::kWorks}));
  DrawGpu(16);
  std::vector<bool> fences;
  ASSERT_TRUE(output_surface_->BeginPaintCurrentFrame());
  output_surface_->EndPaint(base::OnceClosure(),
                            base::BindPostTaskToCurrentDefault(base::BindOnce(
                                [](std::vector<bool>* fences, gfx::GpuFenceHandle fence) {
                                  fences->push_back(!fence.is_null());
                                },
                                &fences)),
                            /*is_overlay=*/false);
  // The paint has to reach the GPU half, and the empty task to follow it there, before Stop()
  // destroys the surface. Otherwise the test might not cover a fence already pending on that side.
  output_surface_->Flush();
  OnGpuHalf(base::DoNothing());
  Stop();
  // The answer was posted to this thread and points at the local vector, so it must run before the
  // test returns.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<bool>{false}, fences);
}

// Client images of every multi-plane format draw on the Vulkan device as
// the software renderer draws their decoded samples. Their planes are named
// in Vulkan formats; with YCbCr information the conversion comes along
// where the driver can sample the format through one, and otherwise the
// planes are still read one by one.
TEST_F(KelvarOutputSurfaceImplVulkanTest, MultiPlaneClientImagesDrawAsTheSoftwarePathDraws) {
  constexpr int kSize = 48;
  constexpr uint32_t kClient = 7;
  ASSERT_TRUE(Start());
  DrawGpu(kSize);
  const gfx::Size size(19, 11);
  const int child = gpu_provider_.CreateChild(
      base::BindRepeating([](std::vector<ReturnedResource>) {}),
      SurfaceId(FrameSinkId(kClient, 1),
                LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(1, kClient))));
  // The two-plane 8-bit YCbCr format, BT.709 narrow range, midpoint chroma.
  const gpu::VulkanYCbCrInfo ycbcr(VK_FORMAT_G8_B8R8_2PLANE_420_UNORM, 0,
                                   VK_SAMPLER_YCBCR_MODEL_CONVERSION_YCBCR_709,
                                   VK_SAMPLER_YCBCR_RANGE_ITU_NARROW, VK_CHROMA_LOCATION_MIDPOINT,
                                   VK_CHROMA_LOCATION_MIDPOINT, 0);
  VkFormatProperties properties{};
  vkGetPhysicalDeviceFormatProperties(provider_->GetDeviceQueue()->GetVulkanPhysicalDevice(),
                                      VK_FORMAT_G8_B8R8_2PLANE_420_UNORM, &properties);
  // A conversion is of use only if the format can be sampled at all and with at least one of the
  // two chroma positions, midpoint or cosited. Both conditions are taken from the driver, so the
  // expectations further down fit whichever driver runs the test.
  const bool driver_samples_ycbcr =
      (properties.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT) &&
      (properties.optimalTilingFeatures & (VK_FORMAT_FEATURE_MIDPOINT_CHROMA_SAMPLES_BIT |
                                           VK_FORMAT_FEATURE_COSITED_CHROMA_SAMPLES_BIT));
  uint32_t next_id = 1;
  // Kept for the whole test: the first mailbox is used again for the image contexts, and all are
  // unregistered at the end.
  std::vector<gpu::Mailbox> mailboxes;
  for (const YuvImageCase& c : YuvImageCases()) {
    for (bool with_ycbcr : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (with_ycbcr ? " with YCbCr" : ""));
      // The YCbCr information describes the two-plane 4:2:0 layout only, so other formats are
      // drawn just once, without it.
      if (with_ycbcr && c.buffer_format != gfx::BufferFormat::YUV_420_BIPLANAR)
        continue;
      mailboxes.push_back(gpu::Mailbox::GenerateForSharedImage());
      ASSERT_TRUE(
          RegisterYuvImage(gpu_.shared_image_manager(), mailboxes.back(), kClient, c, size));
      TransferableResource resource = TransferableResource::MakeGpu(
          mailboxes.back(), 0x0DE1, gpu::SyncToken(), size, c.format, false);
      resource.color_space = YuvTestColorSpace();
      if (with_ycbcr)
        resource.ycbcr_info = ycbcr;
      resource.id = ResourceId::FromUnsafeValue(next_id++);
      gpu_provider_.ReceiveFromChild(child, {resource});
      // The provider gives a received resource an id of its own. Quads must use that one, not the
      // id the child chose.
      const ResourceId id = gpu_provider_.GetChildToParentMap(child).at(resource.id);
      // The software renderer gets the already decoded pixels as a bitmap, so the comparison
      // checks the GPU's reading and conversion of the planes.
      const ResourceId software_id = software_.LendBitmap(YuvReferencePixels(c, size));
      ASSERT_TRUE(software_id);
      // Each renderer knows the image by a different id. The flag is set at the end of the first
      // build, so the second one, for the software renderer, picks the bitmap.
      bool software_side = false;
      EXPECT_EQ(0, DrawBothAndCountMismatches(kSize, [&](AggregatedRenderPassList* passes) {
                  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
                  root->has_transparent_background = false;
                  // The GPU renderer draws first, then the software one.
                  AddTextureQuad(root, gfx::Rect(5, 7, 19, 11), software_side ? software_id : id);
                  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
                  software_side = true;
                }));
      // One pixel inside the quad, whose corner is at (5, 7). This is checked separately because
      // the comparison would also pass if both renderers were wrong in the same way.
      EXPECT_NE(KV_ColorWHITE, ReadPresented().getColor(6, 8));
    }
  }
  // The backend formats of an NV12 context, with and without YCbCr
  // information.
  const SharedImageFormat nv12 = YuvImageCases()[0].format;
  for (bool with_ycbcr : {false, true}) {
    SCOPED_TRACE(with_ycbcr);
    std::unique_ptr<ExternalUseClient::ImageContext> context = output_surface_->CreateImageContext(
        gpu::MailboxHolder(mailboxes[0], gpu::SyncToken(), 0x0DE1), size, nv12, false,
        with_ycbcr ? std::optional<gpu::VulkanYCbCrInfo>(ycbcr) : std::nullopt, nullptr, false);
    output_surface_->MakePromiseKvImage(context.get(), YuvTestColorSpace());
    ASSERT_TRUE(context->image());
    ASSERT_EQ(context->backend_formats().size(), 2u);
    // The first plane holds one channel per sample and the second holds two interleaved, so each
    // is read through its own Vulkan format, even when a conversion for the whole image comes
    // along.
    const uint32_t planes[] = {VK_FORMAT_R8_UNORM, VK_FORMAT_R8G8_UNORM};
    for (size_t plane = 0; plane < 2; ++plane) {
      const ZkxBackendFormat& format = context->backend_formats()[plane];
      EXPECT_EQ(format.backend(), ZkxBackendApi::kVulkan);
      uint32_t vk_format = 0;
      EXPECT_TRUE(format.asVkFormat(&vk_format));
      EXPECT_EQ(vk_format, planes[plane]);
      const ZkxVkYcbcrConversionInfo* conversion = format.getVkYcbcrConversionInfo();
      // Needs both the information from the client and a driver that can use it. The round without
      // the information must find no conversion, even on a capable driver.
      ASSERT_EQ(conversion != nullptr, with_ycbcr && driver_samples_ycbcr);
      if (conversion) {
        EXPECT_EQ(conversion->fFormat, static_cast<uint32_t>(VK_FORMAT_G8_B8R8_2PLANE_420_UNORM));
        EXPECT_EQ(conversion->fYcbcrModel,
                  static_cast<uint32_t>(VK_SAMPLER_YCBCR_MODEL_CONVERSION_YCBCR_709));
        EXPECT_EQ(conversion->fYcbcrRange, static_cast<uint32_t>(VK_SAMPLER_YCBCR_RANGE_ITU_NARROW));
        // The conversion must carry the feature bits the driver reported for optimal tiling, the
        // same ones queried at the start of the test.
        EXPECT_EQ(conversion->fFormatFeatures, properties.optimalTilingFeatures);
      }
    }
    // The contexts are handed over in a vector of unique pointers. An initializer list would have
    // to copy them, which unique pointers do not allow, so a lambda builds the vector by moving.
    output_surface_->ReleaseImageContexts([&] {
      std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> list;
      list.push_back(std::move(context));
      return list;
    }());
  }
  ReadPresented();
  // The child's resources name the mailboxes, so the child goes first and the images are
  // unregistered after it.
  gpu_provider_.DestroyChild(child);
  for (const gpu::Mailbox& mailbox : mailboxes)
    gpu_.shared_image_manager()->Unregister(mailbox);
}

}  // namespace
}  // namespace zell
