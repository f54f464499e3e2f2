// The WebGPU device: frames drawn through the GPU output surface reach the
// child window as the software renderer draws them; failed reshapes and
// presents are reported, never painted into or acknowledged as shown.

#include "components/zell/service/display_embedder/kelvar_output_device_pellis.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency_impl.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/fake_native_window_system.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/display_embedder/test/window_dependency.h"
#include "components/zell/service/display_embedder/test/window_output_surface_harness.h"
#include "components/zell/service/gl/gpu_service_impl.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "webgpu/pellis/native/d3d12_backend.h"
#include "zell_common/gpu/pellis_context_provider.h"

namespace zell {
namespace {

// The parent handle shows up again in the recorded v-sync call, while presented frames are looked
// up under the child's handle.
constexpr gpu::SurfaceHandle kParentWindow = 7;
// The fake's first child window.
constexpr gpu::SurfaceHandle kChildWindow = 1000;

// Reads one pixel of a presented frame as a colour. Rows are tightly packed with 4 bytes per
// pixel: in a frame 8 wide, pixel (7, 5) starts at byte (5 * 8 + 7) * 4 = 188.
KvColor PresentedColor(const pellis::native::d3d12::PresentedFrame& frame, int x, int y) {
  const uint8_t* p = frame.rgba.data() + (static_cast<size_t>(y) * frame.width + x) * 4;
  // Bytes are stored red, green, blue, alpha, while the call takes alpha first.
  return KvColorSetARGB(p[3], p[0], p[1], p[2]);
}

// Runs the device behind the complete output surface, with a GPU side of its own and a fake window
// system. Harnesses are locals of the tests, so they are gone before the members they use.
class KelvarOutputDevicePellisSurfaceTest : public testing::Test {
 protected:
  // Every test's first child window has the same handle, so its frames are dropped here; otherwise
  // the next test would find them and its present count would be off.
  void TearDown() override { pellis::native::d3d12::ForgetWindow(kChildWindow); }

  // Builds the window, backend choice and provider that the GPU side picks its device by. The
  // provider is passed as a plain pointer and stays owned by the fixture.
  std::unique_ptr<WindowDependency> MakeDependency(gpu::SurfaceHandle window,
                                                   gpu::GrContextType type) {
    auto dependency = std::make_unique<WindowDependency>(gpu_.CreateDependency(), window);
    gpu::GpuPreferences preferences;
    preferences.gr_context_type = type;
    dependency->set_gpu_preferences(preferences);
    dependency->set_pellis_context_provider(provider_.get());
    return dependency;
  }

  base::test::TaskEnvironment task_environment_;
  FakeNativeWindowSystem windows_;
  TestGpuServiceHolder gpu_;
  // Declared last and so destroyed first among the members, which is early enough because the
  // harness holding its pointer is already gone.
  std::unique_ptr<PellisContextProvider> provider_ = PellisContextProvider::Create();
};

TEST_F(KelvarOutputDevicePellisSurfaceTest, FramesReachTheChildWindowAsTheSoftwareRendererDrawsThem) {
  ASSERT_TRUE(provider_);
  WindowOutputSurfaceHarness harness(MakeDependency(kParentWindow, gpu::GrContextType::kPellis));
  ASSERT_TRUE(harness.output_surface());
  EXPECT_EQ(harness.output_surface()->capabilities().surface_origin, gpu::SurfaceOrigin::kTopLeft);
  EXPECT_FALSE(harness.output_surface()->capabilities().supports_partial_present);

  // Two sizes: the second frame re-creates the swap chain at its size.
  for (const gfx::Size size : {gfx::Size(48, 32), gfx::Size(40, 44)}) {
    SCOPED_TRACE(size.ToString());
    // Draws the same passes through both renderers and returns the software picture as the
    // reference.
    const KvPixmap software =
        harness.DrawBoth([&](AggregatedRenderPassList* p) { BuildDeviceTestFrame(p, size); }, size);
    // An empty task that waits for the GPU thread to catch up, so the frame read next has been
    // presented.
    harness.RunOnGpu(base::DoNothing());
    const std::optional<pellis::native::d3d12::PresentedFrame> shown =
        pellis::native::d3d12::GetPresentedFrame(kChildWindow);
    // Stops here if nothing was presented, since the frame is dereferenced below.
    ASSERT_TRUE(shown);
    ASSERT_EQ(gfx::Size(shown->width, shown->height), size);
    // Compares every pixel. The tolerance of 2 allows for rounding differences between the
    // renderers, and no pixel may be further apart than that.
    EXPECT_EQ(CountPixelsApart(
                  size, [&](int x, int y) { return PresentedColor(*shown, x, y); },
                  [&](int x, int y) { return software.getColor(x, y); }, /*tolerance=*/2),
              0);
    // Not two blank frames: the blue band at the top.
    EXPECT_EQ(PresentedColor(*shown, 1, 0), KV_ColorBLUE);
  }
  // One present per size: the count belongs to the window, so it carries on across the swap chain
  // that the second size replaced.
  EXPECT_EQ(pellis::native::d3d12::GetPresentedFrame(kChildWindow)->present_count, 2u);
  // The child window was made in the display's window and told to the host.
  EXPECT_EQ(windows_.children(), (std::map<gpu::SurfaceHandle, gpu::SurfaceHandle>{
                                     {kChildWindow, kParentWindow}}));
  EXPECT_EQ(harness.child_windows(), std::vector<gpu::SurfaceHandle>{kChildWindow});
  ASSERT_EQ(harness.acks().size(), 2u);
  // The second entry belongs to the frame after the resize, so the new swap chain was presented
  // successfully too.
  EXPECT_EQ(harness.acks()[1].result, gfx::SwapResult::ACK);
  ASSERT_EQ(harness.feedbacks().size(), 2u);
  EXPECT_FALSE(harness.feedbacks()[1].failed());
}

// On the WebGPU device, promise images name their planes' textures in
// WebGPU formats.
TEST_F(KelvarOutputDevicePellisSurfaceTest, PromiseImagesNameTheirTexturesInWebGPUFormats) {
  ASSERT_TRUE(provider_);
  WindowOutputSurfaceHarness harness(MakeDependency(kParentWindow, gpu::GrContextType::kPellis));
  ASSERT_TRUE(harness.output_surface());
  // Two planes, so two textures are expected: luma with one 8-bit channel, then both chroma values
  // interleaved in two.
  const SharedImageFormat nv12 = SharedImageFormat::MultiPlane(
      SharedImageFormat::PlaneConfig::kY_UV, SharedImageFormat::Subsampling::k420,
      SharedImageFormat::ChannelFormat::k8);
  struct Case {
    SharedImageFormat format;
    std::vector<WGPUTextureFormat> planes;
  } cases[] = {
      {SharedImageFormat::SinglePlane(RGBA_8888), {WGPUTextureFormat_RGBA8Unorm}},
      {SharedImageFormat::SinglePlane(BGRA_8888), {WGPUTextureFormat_BGRA8Unorm}},
      {nv12, {WGPUTextureFormat_R8Unorm, WGPUTextureFormat_RG8Unorm}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.ToString());
    std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
    // The mailbox is freshly generated and names no image that was created, as only the formats
    // chosen for the promise image are looked at.
    contexts.push_back(harness.output_surface()->CreateImageContext(
        gpu::MailboxHolder(gpu::Mailbox::GenerateForSharedImage(), gpu::SyncToken(), 0x0DE1),
        gfx::Size(8, 8), c.format, false, std::nullopt, nullptr, false));
    // Fills in both the image and the plane formats of the context, which are read below.
    harness.output_surface()->MakePromiseKvImage(contexts[0].get(), gfx::ColorSpace());
    ASSERT_TRUE(contexts[0]->image());
    std::vector<WGPUTextureFormat> planes;
    for (const ZkxBackendFormat& format : contexts[0]->backend_formats()) {
      EXPECT_EQ(format.backend(), ZkxBackendApi::kPellis);
      // Starts as undefined, so a format that cannot be converted also fails the comparison with
      // the expected planes.
      WGPUTextureFormat plane = WGPUTextureFormat_Undefined;
      EXPECT_TRUE(format.asPellisFormat(&plane));
      planes.push_back(plane);
    }
    // Compares number and order of the planes as well, so swapped luma and chroma would be
    // noticed.
    EXPECT_EQ(planes, c.planes);
    // The contexts move back to the output surface, which made them, instead of being destroyed by
    // the test.
    harness.output_surface()->ReleaseImageContexts(std::move(contexts));
  }
  // Lets the GPU thread work through what the releases posted before the harness is torn down.
  harness.RunOnGpu(base::DoNothing());
}

// Which device the GPU side makes, by backend, provider and window.
TEST_F(KelvarOutputDevicePellisSurfaceTest, TheWebGPUDeviceNeedsTheBackendAProviderAndAWindow) {
  // One row per setup, with the expected origin and whether the WebGPU device is used. The second
  // and fourth rows differ only in the provider: without it the origin turns from bottom-left to
  // top-left.
  struct Case {
    const char* name;
    gpu::SurfaceHandle window;
    gpu::GrContextType type;
    bool with_provider;
    bool pellis_device;
    gpu::SurfaceOrigin origin;
  } cases[] = {
      {"WebGPU, window", kParentWindow, gpu::GrContextType::kPellis, true, true,
       gpu::SurfaceOrigin::kTopLeft},
      {"WebGPU, offscreen", gpu::kNullSurfaceHandle, gpu::GrContextType::kPellis, true, false,
       gpu::SurfaceOrigin::kBottomLeft},
      {"GL backend", gpu::kNullSurfaceHandle, gpu::GrContextType::kGL, true, false,
       gpu::SurfaceOrigin::kTopLeft},
      {"no provider", gpu::kNullSurfaceHandle, gpu::GrContextType::kPellis, false, false,
       gpu::SurfaceOrigin::kTopLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<WindowDependency> dependency = MakeDependency(c.window, c.type);
    // MakeDependency sets the provider each time, so it is taken away again here, before the
    // harness takes the dependency over.
    if (!c.with_provider)
      dependency->set_pellis_context_provider(nullptr);
    WindowOutputSurfaceHarness harness(std::move(dependency));
    ASSERT_TRUE(harness.output_surface());
    EXPECT_EQ(harness.output_surface()->capabilities().surface_origin, c.origin);
    bool is_pellis = false;
    // The device belongs to the GPU side, so its type is looked up there. The flag is a local
    // written through a pointer and read right after, which works because RunOnGpu returns once
    // the task has run.
    harness.RunOnGpu(base::BindOnce(
        [](bool* is_pellis, KelvarOutputSurfaceImplOnGpu* gpu_half) {
          *is_pellis =
              dynamic_cast<KelvarOutputDevicePellis*>(gpu_half->device_for_testing()) != nullptr;
        },
        &is_pellis));
    EXPECT_EQ(is_pellis, c.pellis_device);
  }
}

// The device alone, on a mock clock.
class KelvarOutputDevicePellisTest : public testing::Test {
 protected:
  // What the device reported for one swap; the size is kept because failed swaps report one too.
  struct Swap {
    gfx::SwapResult result;
    gfx::Size size;
  };

  // The callback writes to `swaps_` through a plain pointer and the device uses `provider_`
  // without owning it, so neither may go away before the device does.
  std::unique_ptr<KelvarOutputDevicePellis> MakeDevice() {
    return std::make_unique<KelvarOutputDevicePellis>(
        provider_.get(), kParentWindow, gpu::SurfaceOrigin::kTopLeft, memory_tracker_.get(),
        base::BindRepeating(
            [](std::vector<Swap>* swaps, gpu::SwapBuffersCompleteParams params,
               const gfx::Size& size, gfx::GpuFenceHandle) {
              swaps->push_back({params.swap_response.result, size});
            },
            &swaps_));
  }

  // The characterization comes from the provider's own 2D context, the one the device draws with.
  bool Reshape(KelvarOutputDevice* device, const gfx::Size& size) {
    return device->Reshape(MakeRGBACharacterization(provider_->GetZkxContext(), size),
                           gfx::ColorSpace::CreateSRGB(), 1.f, gfx::OVERLAY_TRANSFORM_NONE);
  }

  // Paints `color` (when a paint can begin) and swaps; the feedback.
  gfx::PresentationFeedback PaintAndSwap(KelvarOutputDevice* device, KvColor color, bool* painted) {
    // Null after a failed Reshape; the swap still goes ahead, so that its failure can be observed.
    std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device->BeginScopedPaint();
    *painted = paint != nullptr;
    if (paint)
      paint->GetCanvas()->clear(color);
    // Ends the paint, which flushes the drawing. It has to happen before the swap, or the present
    // would not include the colour.
    paint.reset();
    gfx::PresentationFeedback feedback;
    OutputSurfaceFrame frame;
    // The callback writes to a local, which is fine because this device runs the feedback before
    // SwapBuffers returns.
    device->SwapBuffers(
        base::BindOnce([](gfx::PresentationFeedback* out,
                          const gfx::PresentationFeedback& in) { *out = in; },
                       &feedback),
        std::move(frame));
    return feedback;
  }

  void TearDown() override { pellis::native::d3d12::ForgetWindow(kChildWindow); }

  // With mock time the clock stands still between calls, so timestamps can be compared for
  // equality.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeNativeWindowSystem windows_;
  std::unique_ptr<PellisContextProvider> provider_ = PellisContextProvider::Create();
  scoped_refptr<gpu::MemoryTracker> memory_tracker_ = base::MakeRefCounted<gpu::MemoryTracker>();
  std::vector<Swap> swaps_;
};

// The device gives no surface to paint after a failed reshape, and a
// present that never reached the window is reported as failed.
TEST_F(KelvarOutputDevicePellisTest, FailedReshapesAndPresentsAreReportedAsFailures) {
  // Each row breaks a different step and lists what Reshape, the paint and the swap must then
  // report. The last row shows that a successful Reshape and paint do not imply a successful
  // present.
  struct Case {
    const char* name;
    bool lose_device;
    bool refuse_child_window;
    bool reshaped;
    bool painted;
    gfx::SwapResult result;
  } cases[] = {
      {"presented", false, false, true, true, gfx::SwapResult::ACK},
      // The swap chain cannot be made: nothing to paint or present.
      {"device lost", true, false, false, false, gfx::SwapResult::FAILED},
      // The swap chain paints, but its window does not show the frame.
      {"no child window", false, true, true, true, gfx::SwapResult::FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new provider per row, because one row destroys its WebGPU device. The previous output
    // device is already gone at this point, so nothing still points to the old provider.
    provider_ = PellisContextProvider::Create();
    ASSERT_TRUE(provider_);
    // Set before the device is made, because its constructor is where the child window is created.
    windows_.set_refuse_child_windows(c.refuse_child_window);
    swaps_.clear();
    std::unique_ptr<KelvarOutputDevicePellis> device = MakeDevice();
    // Destroyed after construction and before Reshape, so the first thing to meet the lost device
    // is the creation of the swap chain.
    if (c.lose_device)
      wgpuDeviceDestroy(provider_->GetDevice().Get());
    EXPECT_EQ(Reshape(device.get(), gfx::Size(8, 6)), c.reshaped);
    bool painted = false;
    const gfx::PresentationFeedback feedback = PaintAndSwap(device.get(), KV_ColorRED, &painted);
    EXPECT_EQ(painted, c.painted);
    // Exactly one completion, also for a swap with nothing to present; without it the caller would
    // keep waiting for the frame.
    ASSERT_EQ(swaps_.size(), 1u);
    EXPECT_EQ(swaps_[0].result, c.result);
    // The requested size is reported even when Reshape failed, since it is recorded before the
    // swap chain is tried.
    EXPECT_EQ(swaps_[0].size, gfx::Size(8, 6));
    // Feedback and completion have to tell the same story: failed feedback exactly when the swap
    // was not acknowledged.
    EXPECT_EQ(feedback.failed(), c.result != gfx::SwapResult::ACK);
    if (c.result == gfx::SwapResult::ACK) {
      // The last pixel of the 8 x 6 frame, so the colour reached the far corner and not just the
      // origin.
      EXPECT_EQ(PresentedColor(*pellis::native::d3d12::GetPresentedFrame(kChildWindow), 7, 5),
                KV_ColorRED);
    }
    // Destroyed inside the loop, so that its child window can be checked and the provider replaced
    // in the next turn.
    device.reset();
    // The child window goes with the device.
    EXPECT_TRUE(windows_.children().empty());
  }
}

TEST_F(KelvarOutputDevicePellisTest, FeedbackIsSnappedToTheWindowsVSync) {
  std::unique_ptr<KelvarOutputDevicePellis> device = MakeDevice();
  // Needed first: without a swap chain the feedback would be a failure and carry no timing.
  ASSERT_TRUE(Reshape(device.get(), gfx::Size(4, 4)));
  bool painted = false;

  // Unknown v-sync: now, no interval, no flags.
  const base::TimeTicks now = base::TimeTicks::Now();
  // No v-sync has been set on the fake yet, so the device falls back to the time of the present.
  gfx::PresentationFeedback feedback = PaintAndSwap(device.get(), KV_ColorRED, &painted);
  EXPECT_EQ(feedback.timestamp, now);
  EXPECT_TRUE(feedback.interval.is_zero());
  EXPECT_EQ(feedback.flags, 0u);

  // Ticks at now - 3 ms + k * 16 ms: the next one is 13 ms away.
  const base::TimeDelta interval = base::Milliseconds(16);
  // Takes effect without a new device or Reshape, as the v-sync data is asked for at each present.
  windows_.set_vsync(std::make_pair(now - base::Milliseconds(3), interval));
  feedback = PaintAndSwap(device.get(), KV_ColorRED, &painted);
  // Ticks fall at -3, 13 and 29 ms relative to `now`, and the clock has not moved, so the first
  // one not in the past is at 13 ms.
  EXPECT_EQ(feedback.timestamp, now + base::Milliseconds(13));
  EXPECT_EQ(feedback.interval, interval);
  EXPECT_EQ(feedback.flags, gfx::PresentationFeedback::kVSync | gfx::PresentationFeedback::kHWClock);
  // The parent window's monitor is asked, not the child's.
  EXPECT_EQ(windows_.calls().back(), "GetVSyncParameters(7)");
}

// The dependency hands out the GPU service's WebGPU provider, which the
// service makes only for the WebGPU backend.
TEST(KelvarOutputSurfaceDependencyPellisTest, TheServiceMakesAProviderOnlyForTheWebGPUBackend) {
  base::test::TaskEnvironment task_environment;
  base::Thread io_thread("GpuIO");
  // The service below is given this thread's task runner, so the thread has to be running before
  // it is made.
  ASSERT_TRUE(io_thread.Start());
  for (const gpu::GrContextType type : {gpu::GrContextType::kPellis, gpu::GrContextType::kGL,
                                        gpu::GrContextType::kVulkan}) {
    gpu::GpuPreferences preferences;
    preferences.gr_context_type = type;
    // One service per backend, since the preferences passed here decide whether it makes a
    // provider.
    GpuServiceImpl service(gpu::GPUInfo(), nullptr, io_thread.task_runner(), gpu::GpuFeatureInfo(),
                           preferences, std::nullopt, std::nullopt, gfx::GpuExtraInfo(),
                           GpuServiceImpl::ExitCallback());
    // Holds a plain pointer to the service; declared after it, it is destroyed first.
    KelvarOutputSurfaceDependencyImpl dependency(&service, kParentWindow);
    EXPECT_EQ(dependency.GetPellisContextProvider() != nullptr,
              type == gpu::GrContextType::kPellis);
    // The dependency passes on the service's own provider instead of making another; for the other
    // backends both sides are null.
    EXPECT_EQ(dependency.GetPellisContextProvider(), service.pellis_context_provider());
  }
  // Stopped after the loop, when each service that used its task runner has been destroyed.
  io_thread.Stop();
}

}  // namespace
}  // namespace zell
