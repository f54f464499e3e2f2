// The GPU output surface through the GPU service: on the GPU main thread,
// or on the compositor GPU thread with that thread's own shared context.

#include "components/zell/service/display_embedder/kelvar_output_surface_dependency_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "base/functional/bind.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/bind.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display_compositor_memory_and_task_controller.h"
#include "components/zell/service/display/display_resource_provider_kelvar.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/output_surface_client.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display/test/software_reference_renderer.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/gl/compositor_gpu_thread.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "gfx/display_color_spaces.h"
#include "gpu/gpu_features.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_image_info.h"
#include "zell_common/gpu/context_lost_observer.h"
#include "zell_common/resources/shared_bitmap.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {
namespace {

// Side of the square frame in pixels. Scene's numbers depend on it: its scaled quad ends exactly
// at row 48, so a smaller value would clip it.
constexpr int kSize = 48;

// Ignores every callback. The tests need no swap acknowledgement because they read the pixels
// straight from the device with Display::Read.
class NullClient : public OutputSurfaceClient {
 public:
  void DidReceiveSwapBuffersAck(const gpu::SwapBuffersCompleteParams&, gfx::GpuFenceHandle) override {}
  void DidReceiveCALayerParams(const gfx::CALayerParams&) override {}
  void DidSwapWithSize(const gfx::Size&) override {}
  void DidReceivePresentationFeedback(const gfx::PresentationFeedback&) override {}
  void DidReceiveReleasedOverlays(const std::vector<gpu::Mailbox>&) override {}
  void AddChildWindowToBrowser(gpu::SurfaceHandle) override {}
};

// The count is a plain int without a lock; the test reads it after RunUntilIdle has run the tasks
// posted to its own thread.
class CountingObserver : public ContextLostObserver {
 public:
  void OnContextLost() override { ++losses; }
  int losses = 0;
};

// Notes the thread it is destroyed on.
class ThreadNotingSurface : public gl::GLSurface {
 public:
  explicit ThreadNotingSurface(std::atomic<base::PlatformThreadId>* destroyed_on)
      : destroyed_on_(destroyed_on) {}
  gl::GLDisplay* GetGLDisplay() const override { return nullptr; }
  void* GetHandle() const override { return nullptr; }
  gfx::Size GetSize() const override { return gfx::Size(); }
  bool IsOffscreen() const override { return true; }
  const gl::GLSurfaceFormat& GetFormat() const override { return format_; }
  gpu::SurfaceHandle GetSurfaceHandle() const override { return gpu::kNullSurfaceHandle; }
  bool Resize(const gfx::Size&) override { return true; }

 private:
  // Private, so the surface ends through the release of its last reference and not by a direct
  // delete. The result goes to an atomic owned by the test, which has to outlive the surface,
  // because this may run on the GPU thread while the test reads on its own.
  ~ThreadNotingSurface() override { *destroyed_on_ = base::PlatformThread::CurrentId(); }
  std::atomic<base::PlatformThreadId>* const destroyed_on_;
  gl::GLSurfaceFormat format_;
};

// Quads are listed front to back: the one added first is drawn on top. The blue strip covers rows
// 0 to 5 and shows although the full-size background is added after it.
void Scene(AggregatedRenderPassList* passes) {
  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
  root->has_transparent_background = false;
  // Scaling by 2 turns the 12x20 rect at (4, 4) into x 8 to 32 and y 8 to 48. At half opacity over
  // (30, 60, 90) the red mixes to about (143, 30, 45), so the scene exercises both transform and
  // blending.
  AddSolidColorQuad(root, gfx::Rect(4, 4, 12, 20), KV_ColorRED, gfx::Transform::MakeScale(2),
                    0.5f);
  AddSolidColorQuad(root, gfx::Rect(0, 0, kSize, 6), KV_ColorBLUE);
  // Opaque and as large as the frame, which keeps the root pass's claim of having no transparent
  // background true.
  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KvColorSetARGB(255, 30, 60, 90));
}

// One display: its dependency, task controller, output surface and GPU
// renderer, made and destroyed on the test's thread.
struct Display {
  // Builds in order of dependence: the surface uses the controller, and the renderer uses the
  // surface and the provider through raw pointers. If the surface can't be made, the constructor
  // stops with output_surface and renderer null, so tests check output_surface before using the
  // rest.
  Display(GpuServiceImpl* service, const RendererSettings* settings,
          const DebugRendererSettings* debug_settings) {
    controller = std::make_unique<DisplayCompositorMemoryAndTaskController>(
        std::make_unique<KelvarOutputSurfaceDependencyImpl>(service, gpu::kNullSurfaceHandle));
    std::unique_ptr<KelvarOutputSurface> created =
        KelvarOutputSurfaceImpl::Create(controller.get(), *settings, debug_settings);
    // Create returns the base type, while the tests need the testing hooks of the implementation.
    // A null result stays null through the release and the cast, so the check below still works.
    output_surface.reset(static_cast<KelvarOutputSurfaceImpl*>(created.release()));
    if (!output_surface)
      return;
    output_surface->BindToClient(&client);
    output_surface->AddContextLostObserver(&observer);
    renderer = std::make_unique<KelvarRenderer>(settings, debug_settings, output_surface.get(),
                                                &provider, nullptr, output_surface.get());
    renderer->Initialize();
    renderer->SetVisible(true);
  }
  // Tears down in the reverse order of construction. The observer has to be removed after the
  // renderer is gone but while the surface still exists; the null check covers a display whose
  // surface was never made.
  ~Display() {
    renderer.reset();
    if (output_surface)
      output_surface->RemoveContextLostObserver(&observer);
    output_surface.reset();
    controller.reset();
  }

  // Reads the device's back buffer on the GPU thread, noting that thread.
  KvBitmap Read(base::PlatformThreadId* gpu_thread) {
    // The task below writes through pointers to this local and to the event, so the function must
    // not return before the task is finished; the Wait guarantees that.
    KvBitmap copy;
    base::WaitableEvent done;
    output_surface->ScheduleGpuTaskForTesting(
        base::BindOnce(
            [](KelvarOutputSurfaceImpl* surface, KvBitmap* copy, base::PlatformThreadId* thread,
               base::WaitableEvent* done) {
              *thread = base::PlatformThread::CurrentId();
              auto* device = static_cast<KelvarOutputDeviceOffscreen*>(
                  surface->gpu_half_for_testing()->device_for_testing());
              KvBitmap store = device->backbuffer_for_testing();
              // Copies the pixels into storage of their own, so the result can be used on the
              // test's thread while the device goes on drawing. If allocation fails the copy stays
              // empty with width 0, which callers test for.
              if (copy->tryAllocPixels(store.info()))
                store.readPixels(copy->pixmap(), 0, 0);
              // Has to be the last step: once signalled, Read may return and the pointers to its
              // locals are no longer valid.
              done->Signal();
            },
            output_surface.get(), &copy, gpu_thread, &done),
        {});
    done.Wait();
    return copy;
  }

  // The client and the observer are declared ahead of the surface that holds pointers to them, and
  // so are destroyed after it.
  NullClient client;
  CountingObserver observer;
  std::unique_ptr<DisplayCompositorMemoryAndTaskController> controller;
  std::unique_ptr<KelvarOutputSurfaceImpl> output_surface;
  DisplayResourceProviderKelvar provider;
  std::unique_ptr<KelvarRenderer> renderer;
};

// Runs a GpuServiceImpl on real threads, with the test's own thread acting as the display
// compositor thread. The bool parameter tells whether the service should have a compositor GPU
// thread.
class KelvarOutputSurfaceDependencyImplTest : public testing::TestWithParam<bool> {
 protected:
  // The feature is set before any thread starts and before the service is made, so the service
  // sees one fixed value for its whole life.
  KelvarOutputSurfaceDependencyImplTest() {
    if (UsesCompositorGpuThread())
      features_.InitAndEnableFeature(features::kEnableDrDc);
    else
      features_.InitAndDisableFeature(features::kEnableDrDc);
    EXPECT_TRUE(main_thread_.Start());
    EXPECT_TRUE(io_thread_.Start());
    // Made on the GpuMain thread so that this becomes the service's main thread, the one
    // ExpectedGpuThread names when there is no compositor GPU thread.
    RunOnMain(base::BindOnce(
        [](KelvarOutputSurfaceDependencyImplTest* test) {
          test->service_ = std::make_unique<GpuServiceImpl>(
              gpu::GPUInfo(), nullptr, test->io_thread_.task_runner(), gpu::GpuFeatureInfo(),
              gpu::GpuPreferences(), std::nullopt, std::nullopt, gfx::GpuExtraInfo(),
              GpuServiceImpl::ExitCallback());
          test->service_->InitializeWithHost({}, nullptr);
        },
        this));
  }

  ~KelvarOutputSurfaceDependencyImplTest() override {
    // Moves the service into the task so that it is destroyed on the thread it was made on.
    // RunOnMain waits for this, so both threads are still running while the service shuts down and
    // stop only afterwards.
    RunOnMain(base::BindOnce([](std::unique_ptr<GpuServiceImpl>) {}, std::move(service_)));
    main_thread_.Stop();
    io_thread_.Stop();
  }

  bool UsesCompositorGpuThread() const { return GetParam(); }

  // Blocks until the task has run. Then() signals after the task returns, and the wait keeps the
  // event on this stack alive, which is what makes Unretained valid. Calling it from the GpuMain
  // thread itself would deadlock.
  void RunOnMain(base::OnceClosure task) {
    base::WaitableEvent done;
    main_thread_.task_runner()->PostTask(
        FROM_HERE,
        std::move(task).Then(base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
    done.Wait();
  }

  // Also checks that the feature had its effect; otherwise both parameter values could quietly
  // test the same thread.
  base::PlatformThreadId ExpectedGpuThread() {
    CompositorGpuThread* thread = service_->compositor_gpu_thread();
    EXPECT_EQ(thread != nullptr, UsesCompositorGpuThread());
    return thread ? thread->GetThreadId() : main_thread_.GetThreadId();
  }

  // Draws the scene on `display` and on the software renderer; the pixels
  // that differ.
  int DrawAndCompare(Display& display, base::PlatformThreadId* gpu_thread) {
    // Returns 0 when the frames match and -1 when there is nothing to compare, so a caller
    // expecting 0 fails in both bad cases. The scene is built once for each renderer because both
    // take the list by non-const pointer and may change it.
    AggregatedRenderPassList passes;
    Scene(&passes);
    display.renderer->DrawFrame(&passes, 1.f, gfx::Size(kSize, kSize), gfx::DisplayColorSpaces(),
                                {});
    display.renderer->SwapBuffers(DirectRenderer::SwapFrameData());
    AggregatedRenderPassList software_passes;
    Scene(&software_passes);
    software_.Draw(&software_passes, gfx::Size(kSize, kSize));
    // Read after SwapBuffers, and on the GPU thread, so that the frame just submitted is what the
    // copy holds.
    const KvBitmap gpu = display.Read(gpu_thread);
    KvPixmap software;
    if (gpu.width() != kSize || !software_.PeekPixels(&software))
      return -1;
    // Two renderers may round blended colors differently; a difference of up to 2 does not count.
    return CountPixelsApart(
        gfx::Size(kSize, kSize), [&](int x, int y) { return gpu.getColor(x, y); },
        [&](int x, int y) { return software.getColor(x, y); }, /*tolerance=*/2);
  }

  // Declared first and so destroyed last, after the threads and the service that may look at the
  // feature.
  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  base::Thread main_thread_{"GpuMain"};
  base::Thread io_thread_{"GpuIO"};
  std::unique_ptr<GpuServiceImpl> service_;
  RendererSettings settings_;
  DebugRendererSettings debug_settings_;
  // Takes the addresses of the two settings members, so it has to be declared after them.
  SoftwareReferenceRenderer software_{&settings_, &debug_settings_};
};

TEST_P(KelvarOutputSurfaceDependencyImplTest, ALostContextIsReplacedForTheNextDisplay) {
  const base::PlatformThreadId expected_thread = ExpectedGpuThread();
  auto display = std::make_unique<Display>(service_.get(), &settings_, &debug_settings_);
  ASSERT_TRUE(display->output_surface);
  base::PlatformThreadId gpu_thread = base::kInvalidThreadId;
  EXPECT_EQ(DrawAndCompare(*display, &gpu_thread), 0);
  EXPECT_EQ(gpu_thread, expected_thread);

  // Every context is lost between recording a frame and its swap.
  AggregatedRenderPassList passes;
  Scene(&passes);
  display->renderer->DrawFrame(&passes, 1.f, gfx::Size(kSize, kSize), gfx::DisplayColorSpaces(),
                               {});
  // RunOnMain returns when the loss is complete, so the swap that follows surely meets lost
  // contexts. The frame was recorded while they were still good.
  RunOnMain(base::BindOnce(&GpuServiceImpl::LoseAllContexts, base::Unretained(service_.get())));
  display->renderer->SwapBuffers(DirectRenderer::SwapFrameData());
  // The pixels are ignored; the call serves to wait until the GPU thread has got past the swap.
  // RunUntilIdle then delivers what was posted back to this thread, and only after both can the
  // count be relied on. The observer must hear of the loss once, not once for each failed step.
  display->Read(&gpu_thread);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(display->observer.losses, 1);

  // The display makes a new output surface: a new shared context is made
  // on the same GPU thread, and the frames are right again.
  display.reset();
  display = std::make_unique<Display>(service_.get(), &settings_, &debug_settings_);
  ASSERT_TRUE(display->output_surface);
  EXPECT_EQ(DrawAndCompare(*display, &gpu_thread), 0);
  EXPECT_EQ(gpu_thread, expected_thread);
  // (2, 2) lies in the blue strip of rows 0 to 5. Checking a known color shows that the match
  // above was not between two blank frames.
  EXPECT_EQ(display->Read(&gpu_thread).getColor(2, 2), KV_ColorBLUE);
}

TEST_P(KelvarOutputSurfaceDependencyImplTest, EverythingComesFromTheGpuThreadInUse) {
  // Made directly on the test's thread, without a display around it, so the client runner must
  // turn out to be this thread's own.
  KelvarOutputSurfaceDependencyImpl dependency(service_.get(), gpu::kNullSurfaceHandle);
  EXPECT_TRUE(dependency.IsOffscreen());
  EXPECT_EQ(dependency.IsUsingCompositorGpuThread(), UsesCompositorGpuThread());
  EXPECT_FALSE(dependency.NeedsSupportForExternalStencil());
  EXPECT_EQ(dependency.GetClientTaskRunner(), task_environment_.GetMainThreadTaskRunner());
  const base::PlatformThreadId expected_thread = ExpectedGpuThread();
  scoped_refptr<base::SingleThreadTaskRunner> gpu_runner = dependency.GetGpuTaskRunner();

  // On the GPU thread: the shared context is that thread's, an offscreen
  // GL surface has size zero, and a delayed task runs there 2 ms later at
  // the earliest.
  base::WaitableEvent done;
  // These locals are captured by reference in tasks on the GPU thread; the wait on `done` keeps
  // them alive and makes the results visible here.
  scoped_refptr<gl::GLSurface> surface;
  base::TimeTicks posted;
  base::TimeTicks ran;
  base::PlatformThreadId ran_on = base::kInvalidThreadId;
  gpu_runner->PostTask(
      FROM_HERE, base::BindLambdaForTesting([&] {
        scoped_refptr<gpu::SharedContextState> state = dependency.GetSharedContextState();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->created_on_compositor_gpu_thread(), UsesCompositorGpuThread());
        // Either thread's context keeps its shaders in the service's cache.
        EXPECT_TRUE(dependency.GetZkxShaderCache());
        EXPECT_EQ(state->shader_cache(), dependency.GetZkxShaderCache());
        surface = dependency.CreateGLSurface(nullptr, gl::GLSurfaceFormat());
        EXPECT_FALSE(dependency.CreatePresenter(nullptr, gl::GLSurfaceFormat()))
            << "no presenter without a window";
        // Taken before the task is scheduled. Taken afterwards, it could fall later than the start
        // of the delay, and the measured time could come out under 2 ms.
        posted = base::TimeTicks::Now();
        // Signals from the inner task, which runs last, so one wait covers both the outer task and
        // the delayed one.
        dependency.ScheduleDelayedGPUTaskFromGPUThread(base::BindLambdaForTesting([&] {
          ran = base::TimeTicks::Now();
          ran_on = base::PlatformThread::CurrentId();
          done.Signal();
        }));
      }));
  done.Wait();
  ASSERT_TRUE(surface);
  EXPECT_TRUE(surface->IsOffscreen());
  EXPECT_EQ(surface->GetSize(), gfx::Size());
  EXPECT_EQ(ran_on, expected_thread);
  EXPECT_GE(ran - posted, base::Milliseconds(2));

  // A cached surface is let go on the GPU thread, whoever drops the runner.
  std::atomic<base::PlatformThreadId> destroyed_on{base::kInvalidThreadId};
  // Starts with the test's single reference. CacheGLSurface adds its own during the call, so
  // clearing `noted` leaves the cache as the last holder, and the destructor runs where the cache
  // lets go.
  auto noted = base::MakeRefCounted<ThreadNotingSurface>(&destroyed_on);
  base::ScopedClosureRunner cached = dependency.CacheGLSurface(noted.get());
  noted = nullptr;
  cached.RunAndReset();
  base::WaitableEvent flushed;
  // Queued behind the fill and release tasks on the same runner, so once it has run the surface is
  // gone. Without it the read below could still find the invalid id.
  gpu_runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                                 base::Unretained(&flushed)));
  flushed.Wait();
  EXPECT_EQ(destroyed_on.load(), expected_thread);
}

// A client's texture on the GPU path is the shared image it lent; it draws
// as the same pixels in shared memory do on the software path.
TEST_P(KelvarOutputSurfaceDependencyImplTest, ClientTexturesDrawFromTheirSharedImages) {
  constexpr int kTexture = 16;
  const KvBitmap n32 = QuadrantTexturePixels();
  // The GPU side: a shared image with RGBA contents that the lending client
  // made for the display to read.
  constexpr uint32_t kClient = 7;
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  gpu::SharedImageInfo info;
  info.size = gfx::Size(kTexture, kTexture);
  info.usage = gpu::kSharedImageUsageDisplayRead;
  ASSERT_TRUE(service_->shared_image_manager()->Register(mailbox, info, kClient));
  {
    // The inner scope ends the write access, then the representation, before any display reads the
    // image.
    std::unique_ptr<gpu::KelvarImageRepresentation> image =
        gpu::SharedImageRepresentationFactory(service_->shared_image_manager(), nullptr)
            .ProduceKelvar(mailbox);
    ASSERT_TRUE(image);
    auto access = image->BeginScopedWriteAccess();
    ASSERT_TRUE(access);
    ASSERT_EQ(kRGBA_8888_KvColorType, access->bitmap()->colorType());
    // readPixels writes in the color type of its destination, so the channels are reordered if the
    // source keeps them in another order.
    ASSERT_TRUE(n32.readPixels(access->bitmap()->pixmap(), 0, 0));
  }
  auto display = std::make_unique<Display>(service_.get(), &settings_, &debug_settings_);
  ASSERT_TRUE(display->output_surface);
  // The child's frame sink carries client id 7, the same one the shared image was registered
  // under.
  const int gpu_child = display->provider.CreateChild(
      base::BindRepeating([](std::vector<ReturnedResource>) {}),
      SurfaceId(FrameSinkId(kClient, 1),
                LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(1, 1))));
  // The empty sync token leaves nothing to wait for; the pixels were written above, before the
  // resource is handed over.
  TransferableResource gpu_resource = TransferableResource::MakeGpu(
      mailbox, 0x0DE1, gpu::SyncToken(), info.size, SharedImageFormat::SinglePlane(RGBA_8888),
      false);
  gpu_resource.id = ResourceId::FromUnsafeValue(1);
  display->provider.ReceiveFromChild(gpu_child, {gpu_resource});
  // The id 1 is the child's own numbering. The provider gives the resource an id of its own on
  // receipt, and quads have to use that one. at() fails if the resource was not taken in.
  const ResourceId gpu_id = display->provider.GetChildToParentMap(gpu_child).at(gpu_resource.id);

  // The software side: the same pixels in shared memory.
  const SharedBitmapId bitmap_id = SharedBitmap::GenerateId();
  base::MappedReadOnlyRegion region =
      base::ReadOnlySharedMemoryRegion::Create(kTexture * kTexture * 4);
  // 16 * 16 * 4 = 1024 bytes in one copy, which relies on the bitmap's rows being packed at 64
  // bytes each. Written through the writable mapping; the renderer gets a separate read-only one.
  std::memcpy(region.mapping.memory(), n32.getPixels(), kTexture * kTexture * 4);
  ASSERT_TRUE(software_.bitmap_manager()->ChildAllocatedSharedBitmap(region.region.Map(), bitmap_id,
                                                                     FrameSinkId()));
  const int software_child = software_.resource_provider()->CreateChild(
      base::BindRepeating([](std::vector<ReturnedResource>) {}), SurfaceId());
  TransferableResource software_resource = TransferableResource::MakeSoftware(
      bitmap_id, info.size, SharedImageFormat::SinglePlane(RGBA_8888));
  // The same id as on the GPU side does not clash, since each provider keeps its own map.
  software_resource.id = ResourceId::FromUnsafeValue(1);
  software_.resource_provider()->ReceiveFromChild(software_child, {software_resource});
  const ResourceId software_id =
      software_.resource_provider()->GetChildToParentMap(software_child).at(software_resource.id);

  // The texture id is a parameter because the two providers number their resources separately.
  auto scene = [](AggregatedRenderPassList* passes, ResourceId texture) {
    AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
    root->has_transparent_background = false;
    // The 16-pixel texture fills x and y 8 to 40, so each texel covers 2x2 pixels. Pixel (12, 12),
    // checked at the end, is 4 pixels into the quad and shows texel (2, 2) of the top left
    // quadrant.
    AddTextureQuad(root, gfx::Rect(8, 8, 32, 32), texture);
    AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
  };
  AggregatedRenderPassList gpu_passes, software_passes;
  scene(&gpu_passes, gpu_id);
  scene(&software_passes, software_id);
  display->renderer->DrawFrame(&gpu_passes, 1.f, gfx::Size(kSize, kSize),
                               gfx::DisplayColorSpaces(), {});
  display->renderer->SwapBuffers(DirectRenderer::SwapFrameData());
  software_.Draw(&software_passes, gfx::Size(kSize, kSize));
  base::PlatformThreadId gpu_thread;
  const KvBitmap gpu = display->Read(&gpu_thread);
  KvPixmap software;
  ASSERT_TRUE(software_.PeekPixels(&software));
  // An empty copy has width 0; stopping here keeps the comparison from reading pixels that do not
  // exist.
  ASSERT_EQ(gpu.width(), kSize);
  EXPECT_EQ(CountPixelsApart(
                gfx::Size(kSize, kSize), [&](int x, int y) { return gpu.getColor(x, y); },
                [&](int x, int y) { return software.getColor(x, y); }, /*tolerance=*/2),
            0);
  // Not two white frames.
  EXPECT_EQ(gpu.getColor(12, 12), KV_ColorRED);
  // Both children are closed while their providers still exist; the display's provider goes away
  // with `display` at the end of the test.
  display->provider.DestroyChild(gpu_child);
  software_.resource_provider()->DestroyChild(software_child);
}

INSTANTIATE_TEST_SUITE_P(GpuThreads,
                         KelvarOutputSurfaceDependencyImplTest,
                         testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           // gtest accepts only letters, digits and underscores in these names,
                           // and they must differ between the values.
                           return info.param ? "CompositorGpuThread" : "GpuMainThread";
                         });

}  // namespace
}  // namespace zell
