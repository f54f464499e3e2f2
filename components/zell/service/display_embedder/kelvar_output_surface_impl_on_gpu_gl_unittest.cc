/*
 * These tests run the GPU half of the output surface on the GPU thread of a service holder and
 * judge it by window pixels, histograms, loss counts and the log of a fake GL surface. The base
 * fixture owns the window, holder, dependency, controller and GPU half; a test calls Create first,
 * as DrawFrame uses the GPU half without a null check. DrawFrame then takes a frame through
 * make-current, reshape, paint and swap in one GPU task. A derived fixture keeps that path but
 * puts a fake surface under it. Counts fed by callbacks are read after the task environment has
 * been drained.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/system/sys_info.h"
#include "base/test/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display_embedder/kelvar_output_device_gl.h"
#include "components/zell/service/display_embedder/kelvar_output_device_offscreen.h"
#include "components/zell/service/display_embedder/kelvar_output_device_presenter.h"
#include "components/zell/service/display_embedder/kelvar_output_device_webview.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/fake_gl_surface.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/display_embedder/test/window_output_surface_harness.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gpu/egl/image_transport_surface.h"
#include "gpu/egl/native_window.h"
#include "gpu/gl/progress_reporter.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {
namespace {

class NullPresenter : public gl::Presenter {
 public:
  gpu::SurfaceHandle GetSurfaceHandle() const override { return gpu::kNullSurfaceHandle; }
  bool Resize(const gfx::Size& size) override { return true; }
  // The callback is dropped without being run, so no presentation feedback comes from this
  // presenter.
  void Present(PresentationCallback callback) override {}

 private:
  ~NullPresenter() override = default;
};

// The GPU half made on the GPU thread of a holder over real GL, for a
// window of its own.
class KelvarOutputSurfaceImplOnGpuGLTest : public testing::Test {
 protected:
  // The holder is made before the window, and the destructor takes them down in the same order.
  explicit KelvarOutputSurfaceImplOnGpuGLTest(bool use_gl = true)
      : holder_(std::make_unique<TestGpuServiceHolder>(use_gl)) {
    window_ = gpu::NativeWindow::Create();
  }
  // The GPU objects go while the holder can still run tasks on its GPU thread, then the holder,
  // and the window last, as a surface made for it may refer to it until then.
  ~KelvarOutputSurfaceImplOnGpuGLTest() override {
    Destroy();
    holder_.reset();
    gpu::NativeWindow::Destroy(window_);
  }

  // The plain options for a display on the fixture's window; tests add a presenter, a surface or
  // the external stencil to the result.
  TestGpuServiceHolder::DependencyOptions Window() {
    TestGpuServiceHolder::DependencyOptions options;
    options.window = window_;
    return options;
  }

  // True when the GPU half was made.
  bool Create(const TestGpuServiceHolder::DependencyOptions& options) {
    // Whatever an earlier call made goes first, so a test can call this in a loop without leaving
    // a sequence behind in the scheduler.
    Destroy();
    // The GPU half gets the dependency as a raw pointer, so the fixture keeps it until Destroy has
    // reset the GPU half.
    dependency_ = holder_->CreateDependency(options);
    bool made = false;
    // The lambda captures locals by reference and `made` is read straight after, which relies on
    // RunOnGpuThread returning only once the task has run.
    holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
      sequence_ = holder_->scheduler()->CreateSequence(gpu::SchedulingPriority::kNormal,
                                                       holder_->gpu_task_runner());
      controller_ = std::make_unique<gpu::DisplayCompositorMemoryAndTaskControllerOnGpu>(
          holder_->context_state(), nullptr, nullptr, holder_->shared_image_manager(),
          holder_->sync_point_manager(), holder_->gpu_preferences(), holder_->workarounds(),
          holder_->gpu_feature_info());
      // Of all the callbacks just the context loss does anything: it counts. Swap completions,
      // feedback and the others are swallowed, so a test must look for those results elsewhere.
      gpu_half_ = KelvarOutputSurfaceImplOnGpu::Create(
          dependency_.get(), RendererSettings(), sequence_, controller_.get(),
          base::BindRepeating([](gpu::SwapBuffersCompleteParams, const gfx::Size&,
                                 gfx::GpuFenceHandle) {}),
          base::BindRepeating([](const gfx::PresentationFeedback&) {}),
          base::BindLambdaForTesting([this] { ++context_lost_calls_; }),
          base::BindRepeating([](base::OnceClosure, std::vector<gpu::SyncToken>) {}),
          base::BindRepeating([](base::TimeTicks, base::TimeDelta) {}),
          base::BindRepeating([](gpu::SurfaceHandle) {}));
      // Null means that no device could be made for the options, as for a window that does not
      // exist.
      made = !!gpu_half_;
    }));
    return made;
  }

  // Can be called again with nothing made: the pointers are null by then and the cleared sequence
  // id is skipped.
  void Destroy() {
    if (!holder_)
      return;
    holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
      // The GPU half goes before the controller and the sequence because it was created with both
      // and may use them up to its end.
      gpu_half_.reset();
      controller_.reset();
      if (sequence_)
        holder_->scheduler()->DestroySequence(sequence_);
      // An empty id marks that there is no sequence, which keeps the next call from destroying
      // this one twice.
      sequence_ = gpu::SequenceId();
    }));
    dependency_.reset();
  }

  // Reshapes to `size`, paints it all in `color` and swaps a frame of
  // `sequence_number` (after `before_swap`), on the GPU thread as the
  // display half's tasks do; false when the context could not be made
  // current for it.
  bool DrawFrame(const gfx::Size& size,
                 KvColor color,
                 int64_t sequence_number = -1,
                 base::OnceClosure before_swap = base::OnceClosure()) {
    bool current = false;
    holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
      // A lost context ends the frame here, before anything is reshaped, painted or swapped, so
      // the window keeps its last picture.
      current = gpu_half_->MakeCurrent(/*need_framebuffer=*/true);
      if (!current)
        return;
      // The same characterization serves the reshape and the recorder, since a deferred display
      // list can be drawn only to a surface that matches the one it was recorded for.
      const KvSurfaceCharacterization characterization =
          gpu_half_->GetZkxContextThreadSafeProxy()->createCharacterization(
              1 << 20,
              KvImageInfo::Make(size.width(), size.height(), kRGBA_8888_KvColorType,
                                kPremul_KvAlphaType),
              ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), 1, kBottomLeft_ZkxSurfaceOrigin,
              KvSurfaceProps(0, kUnknown_KvPixelGeometry), false, /*will_use_gl_fbo0=*/true,
              /*is_textureable=*/false);
      gpu_half_->Reshape(characterization, gfx::ColorSpace::CreateSRGB(), 1.f,
                         gfx::OVERLAY_TRANSFORM_NONE);
      KvDeferredDisplayListRecorder recorder(characterization);
      // The source mode replaces what is there instead of blending, so a pixel read later depends
      // on `color` alone.
      recorder.getCanvas()->drawColor(color, KvBlendMode::kSrc);
      gpu_half_->FinishPaintCurrentFrame(recorder.detach(), nullptr, {}, {}, base::OnceClosure(),
                                         base::NullCallback(), std::nullopt);
      OutputSurfaceFrame frame;
      frame.size = size;
      frame.sequence_number = sequence_number;
      // The hook runs after the paint and before the swap. A context abandoned here is therefore
      // met by the swap, not by the make-current at the top.
      if (before_swap)
        std::move(before_swap).Run();
      gpu_half_->SwapBuffers(std::move(frame));
    }));
    // True says that the context was current at the start, not that the swap worked: a frame whose
    // swap fails still returns true.
    return current;
  }

  // The value has red in the top byte and alpha in the lowest: opaque blue reads 0x0000FFFF and
  // opaque red 0xFF0000FF.
  uint32_t WindowPixel(int x, int y) {
    return gpu::NativeWindow::FromHandle(window_)->GetPixel(x, y);
  }

  // Declared first, so it exists before the holder and outlives it.
  base::test::TaskEnvironment task_environment_;
  gpu::SurfaceHandle window_ = gpu::kNullSurfaceHandle;
  std::unique_ptr<TestGpuServiceHolder> holder_;
  std::unique_ptr<KelvarOutputSurfaceDependency> dependency_;
  gpu::SequenceId sequence_;
  std::unique_ptr<gpu::DisplayCompositorMemoryAndTaskControllerOnGpu> controller_;
  std::unique_ptr<KelvarOutputSurfaceImplOnGpu> gpu_half_;
  // Create does not reset this, so it adds up over all GPU halves of a test unless the test sets
  // it to 0 itself.
  int context_lost_calls_ = 0;
};

// Each row gives the display's options and the one device class they must lead to; kNone means
// that creation has to fail.
TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, ChoosesTheDeviceForTheDisplay) {
  enum class Device { kNone, kOffscreen, kWebView, kGL, kPresenter };
  struct Case {
    const char* name;
    bool window;
    bool external_stencil;
    bool presenter;
    bool window_exists;
    Device device;
  };
  const Case cases[] = {
      {"offscreen", false, false, false, true, Device::kOffscreen},
      {"window", true, false, false, true, Device::kGL},
      {"external stencil", true, true, false, true, Device::kWebView},
      // A presenter is the window's device; no GL surface is made for it.
      {"presenter", true, false, true, true, Device::kPresenter},
      {"no window surface", true, false, false, false, Device::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGpuServiceHolder::DependencyOptions options;
    // The second handle is not one the fixture created, so there is no window to make a surface
    // for.
    if (c.window)
      options.window = c.window_exists ? window_ : gpu::SurfaceHandle(42);
    options.needs_external_stencil = c.external_stencil;
    if (c.presenter)
      options.presenter = base::MakeRefCounted<NullPresenter>();
    const bool made = Create(options);
    ASSERT_EQ(made, c.device != Device::kNone);
    // With no GPU half there is nothing to look into, and the lines below would use a null
    // pointer.
    if (!made)
      continue;
    KelvarOutputDevice* device = gpu_half_->device_for_testing();
    ASSERT_TRUE(device);
    // Every class is compared with the expectation both ways, so a row fails when the right device
    // is missing and also when another one is there.
    EXPECT_EQ(!!dynamic_cast<KelvarOutputDeviceOffscreen*>(device), c.device == Device::kOffscreen);
    EXPECT_EQ(!!dynamic_cast<KelvarOutputDeviceWebView*>(device), c.device == Device::kWebView);
    EXPECT_EQ(!!dynamic_cast<KelvarOutputDeviceGL*>(device), c.device == Device::kGL);
    EXPECT_EQ(!!dynamic_cast<KelvarOutputDevicePresenter*>(device),
              c.device == Device::kPresenter);
    EXPECT_EQ(gpu_half_->IsDisplayedAsOverlay(), c.device == Device::kPresenter);
    if (c.device == Device::kPresenter) {
      EXPECT_FALSE(gpu_half_->gl_surface_for_testing());
      continue;
    }
    ASSERT_TRUE(gpu_half_->gl_surface_for_testing());
    // A display without a window still has a GL surface, but an offscreen one.
    EXPECT_EQ(gpu_half_->gl_surface_for_testing()->IsOffscreen(), !c.window);
  }
}

TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, FramesArePresentedOnTheWindow) {
  ASSERT_TRUE(Create(Window()));
  EXPECT_TRUE(gpu_half_->capabilities().draws_to_default_framebuffer);
  ASSERT_TRUE(DrawFrame(gfx::Size(16, 12), KV_ColorBLUE));
  // Opposite corners of the 16 by 12 frame show that the colour covers the whole size, not just a
  // part of it.
  EXPECT_EQ(WindowPixel(0, 0), 0x0000FFFFu);
  EXPECT_EQ(WindowPixel(15, 11), 0x0000FFFFu);
  ASSERT_TRUE(DrawFrame(gfx::Size(16, 12), KV_ColorRED));
  EXPECT_EQ(WindowPixel(8, 6), 0xFF0000FFu);
  // One presentation for each of the two swaps: neither was dropped or doubled.
  EXPECT_EQ(gpu::NativeWindow::FromHandle(window_)->presentation_count(), 2);
}

TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, AFailedMakeCurrentLosesTheContextOnce) {
  base::HistogramTester histograms;
  ASSERT_TRUE(Create(Window()));
  holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
    // The failure is set on the shared context state, so the GPU half has to find it out through
    // its own make-current.
    holder_->context_state()->set_make_current_fails_for_testing(true);
    EXPECT_FALSE(gpu_half_->MakeCurrent(/*need_framebuffer=*/true));
    EXPECT_TRUE(gpu_half_->context_is_lost());
    // A second loss with another reason must change nothing: the histogram stays at one sample and
    // the first reported error stays the failed make-current.
    gpu_half_->MarkContextLost(CONTEXT_LOST_SWAP_FAILED);
    EXPECT_FALSE(gpu_half_->MakeCurrent(/*need_framebuffer=*/false));
  }));
  task_environment_.RunUntilIdle();
  histograms.ExpectTotalCount("GPU.ContextLost.DisplayCompositor", 1);
  EXPECT_EQ(context_lost_calls_, 1);
  ASSERT_FALSE(holder_->lost_contexts().empty());
  EXPECT_EQ(holder_->lost_contexts()[0], gpu::error::kMakeCurrentFailed);
}

TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, ContextLossMidFrameRecreatesAndDrawsAgain) {
  ASSERT_TRUE(Create(Window()));
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorBLUE));
  // The context goes while a frame is under way: nothing more is shown.
  holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
    // The loss starts in the shared context state, not in the GPU half, which must still hear of
    // it and pass it on once.
    holder_->context_state()->MarkContextLost(gpu::error::kUnknown);
  }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(context_lost_calls_, 1);
  // DrawFrame stops at make-current, so the window still shows the blue of the first frame and no
  // red.
  EXPECT_FALSE(DrawFrame(gfx::Size(8, 8), KV_ColorRED));
  EXPECT_EQ(WindowPixel(4, 4), 0x0000FFFFu);

  // The display makes its output surface again over a new shared context.
  Destroy();
  // The old GPU half and controller were built on the lost state, so they are destroyed before it
  // is replaced.
  holder_->ReplaceLostContextState();
  ASSERT_TRUE(Create(Window()));
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorGREEN));
  EXPECT_EQ(WindowPixel(4, 4), 0x00FF00FFu);
}


// A size the surface cannot take is refused and reported as a failed
// reshape, however often it comes (the display makes its output surface
// again after each loss): the process goes on.
TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, ASizeTheSurfaceCannotTakeIsRefused) {
  base::HistogramTester histograms;
  // The second round shows that a loss through one reshape leaves the holder able to serve a new
  // GPU half, which then fails in the same way.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Create(Window()));
    holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
      // What the display half makes of a size beyond the largest target.
      gpu_half_->Reshape(KvSurfaceCharacterization(), gfx::ColorSpace::CreateSRGB(), 1.f,
                         gfx::OVERLAY_TRANSFORM_NONE);
    }));
    task_environment_.RunUntilIdle();
    Destroy();
    holder_->ReplaceLostContextState();
  }
  // Both samples must have the same reason, one from each round.
  histograms.ExpectUniqueSample("GPU.ContextLost.DisplayCompositor", CONTEXT_LOST_RESHAPE_FAILED,
                                2);
  EXPECT_EQ(context_lost_calls_, 2);
}

// On a low-end device a display without alpha asks for a 16-bit surface.
TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, LowEndDevicesAskForRGB565Surfaces) {
  for (bool low_end : {false, true}) {
    SCOPED_TRACE(low_end);
    // Set before Create, because the surface's format is settled when the surface is made.
    base::SysInfo::SetIsLowEndDeviceForTesting(low_end);
    ASSERT_TRUE(Create(Window()));
    const gl::GLSurfaceFormat& format = gpu_half_->gl_surface_for_testing()->GetFormat();
    // RGB565 has 6 bits of green and no alpha, against 8 and 8 in the usual format.
    EXPECT_EQ(format.green_bits, low_end ? 6 : 8);
    EXPECT_EQ(format.alpha_bits, low_end ? 0 : 8);
    ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorBLUE));
    // Full blue survives 16-bit storage: the largest 5-bit value, 31, expands to 255 again, so one
    // expected pixel fits both formats.
    EXPECT_EQ(WindowPixel(4, 4), 0x0000FFFFu);
  }
  // The override is global to the process and would otherwise reach tests that run later.
  base::SysInfo::SetIsLowEndDeviceForTesting(std::nullopt);
}


// Through the window's presenter, each frame reaches the window as the
// software renderer draws it.
TEST_F(KelvarOutputSurfaceImplOnGpuGLTest, FramesPresentThroughThePresenter) {
  TestGpuServiceHolder::DependencyOptions options = Window();
  options.presenter = gpu::ImageTransportSurface::CreateWindowPresenter(window_);
  ASSERT_TRUE(options.presenter);
  // The harness makes its own GPU half from this dependency, so the fixture's Create is not used.
  // As a local it is gone before the fixture takes down the holder and the window.
  WindowOutputSurfaceHarness harness(holder_->CreateDependency(options));
  ASSERT_TRUE(harness.output_surface());
  EXPECT_TRUE(harness.output_surface()->IsDisplayedAsOverlayPlane());
  const gfx::Size size(40, 30);
  for (int frame = 0; frame < 2; ++frame) {
    const KvPixmap software = harness.DrawBoth(
        [&](AggregatedRenderPassList* passes) { BuildDeviceTestFrame(passes, size); }, size);
    // The empty task serves as a wait: GPU work queued before it is done by the time the window is
    // read.
    harness.RunOnGpu(base::DoNothing());
    EXPECT_EQ(CountPixelsApart(
                  size,
                  [&](int x, int y) {
                    const uint32_t rgba = WindowPixel(x, y);
                    // Reorders the window's RGBA bytes into the ARGB arguments: 0xFF0000FF gives
                    // alpha 0xFF, red 0xFF, green 0 and blue 0.
                    return KvColorSetARGB(rgba & 0xFF, rgba >> 24, (rgba >> 16) & 0xFF,
                                          (rgba >> 8) & 0xFF);
                  },
                  [&](int x, int y) { return software.getColor(x, y); }, /*tolerance=*/2),
              0);
  }
  EXPECT_EQ(gpu::NativeWindow::FromHandle(window_)->presentation_count(), 2);
  // One acknowledgement for each frame, so index 1 is that of the second.
  ASSERT_EQ(harness.acks().size(), 2u);
  EXPECT_EQ(harness.acks()[1].result, gfx::SwapResult::ACK);
}

// The count has no lock; the test reads it after DrawFrame has returned, when the GPU task is
// over.
class CountingProgressReporter : public gl::ProgressReporter {
 public:
  void ReportProgress() override { ++reports; }
  int reports = 0;
};

// The GPU half over a window's GL surface that logs what it is given, on
// the in-process GPU context: the surface draws into a texture's
// framebuffer, through the device that draws where the surface says.
class KelvarOutputSurfaceImplOnGpuSwapTest : public KelvarOutputSurfaceImplOnGpuGLTest {
 protected:
  KelvarOutputSurfaceImplOnGpuSwapTest() : KelvarOutputSurfaceImplOnGpuGLTest(/*use_gl=*/false) {}

  bool CreateOverFakeSurface() {
    holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
      // The texture is made on the first call and kept, so a test that calls this in a loop goes
      // on drawing into the same one.
      if (texture_.isValid())
        return;
      // Tests of this fixture draw 8 by 8 frames to match this size.
      texture_ = holder_->context_state()->zkx_context()->createBackendTexture(
          8, 8, kRGBA_8888_KvColorType, ZkxMipmapped::kNo, ZkxRenderable::kYes);
      ZkxGLTextureInfo info;
      if (texture_.getGLTextureInfo(&info))
        surface_->answers().framebuffer = info.fID;
    }));
    TestGpuServiceHolder::DependencyOptions options = Window();
    options.window_surface = surface_;
    // The external stencil is what selects the WebView device, and the cast below makes the call
    // fail if another device was chosen.
    options.needs_external_stencil = true;
    return Create(options) &&
           dynamic_cast<KelvarOutputDeviceWebView*>(gpu_half_->device_for_testing());
  }

  // One surface serves every GPU half of a test, so its log keeps growing across calls of Create.
  // The base constructor has already set `window_` when this is initialized.
  const scoped_refptr<FakeGLSurface> surface_ = base::MakeRefCounted<FakeGLSurface>(window_);
  ZkxBackendTexture texture_;
};

// Each frame's data reaches the GL surface before the swap and with it, and
// the submit of each swap reports progress before and after.
TEST_F(KelvarOutputSurfaceImplOnGpuSwapTest, FrameDataAndProgressOfEachSwap) {
  CountingProgressReporter progress;
  holder_->context_state()->set_progress_reporter(&progress);
  ASSERT_TRUE(CreateOverFakeSurface());
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorBLUE, 42));
  // Two reports a swap: 2 after the first frame, 6 after the third.
  EXPECT_EQ(progress.reports, 2);
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorRED));
  // The number does not fit in 32 bits, so a narrowing anywhere on the way to the surface would
  // show.
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorRED, int64_t{1} << 40));
  EXPECT_EQ(progress.reports, 6);
  // The -1 is DrawFrame's default: a frame without a number of its own still hands its value on.
  const std::vector<int64_t> expected = {42, -1, int64_t{1} << 40};
  EXPECT_EQ(surface_->frame_data(), expected);
  EXPECT_EQ(surface_->swap_data(), expected);
  // The reporter is a local of this test while the context state lives on in the holder, so the
  // pointer is taken back.
  holder_->context_state()->set_progress_reporter(nullptr);
}

// After a failed swap the context is lost when it cannot be made current or
// its reset check finds it reset (its 2D context abandoned); a failed swap
// on a usable context loses nothing.
TEST_F(KelvarOutputSurfaceImplOnGpuSwapTest, AFailedSwapLosesTheContextOnlyWhenItWasReset) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    base::HistogramTester histograms;
    // The counter belongs to the fixture, so each round starts it again; the histogram tester is
    // new in each round anyway.
    context_lost_calls_ = 0;
    // The swap fails in both rounds, which leaves the abandoned context as the only difference
    // between them.
    surface_->answers().swap_result = gfx::SwapResult::FAILED;
    ASSERT_TRUE(CreateOverFakeSurface());
    // The surface's log carries over from the round before, so the swap is counted from here.
    const size_t swaps = surface_->swap_data().size();
    ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorBLUE, -1, base::BindLambdaForTesting([&] {
                            if (reset)
                              holder_->context_state()->zkx_context()->abandonContext();
                          })));
    task_environment_.RunUntilIdle();
    // The swap reached the surface in both rounds, so the loss is a result of its failure and not
    // of a skipped frame.
    EXPECT_EQ(surface_->swap_data().size(), swaps + 1);
    EXPECT_EQ(context_lost_calls_, reset ? 1 : 0);
    if (reset) {
      histograms.ExpectUniqueSample("GPU.ContextLost.DisplayCompositor",
                                    CONTEXT_LOST_SWAP_FAILED, 1);
      Destroy();
      holder_->ReplaceLostContextState();
    } else {
      histograms.ExpectTotalCount("GPU.ContextLost.DisplayCompositor", 0);
    }
  }
}

// Overlays scheduled for a frame are timed when handed to the device; a
// frame without overlays records nothing.
TEST_F(KelvarOutputSurfaceImplOnGpuSwapTest, SchedulingOverlaysIsTimed) {
  base::HistogramTester histograms;
  ASSERT_TRUE(CreateOverFakeSurface());
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorBLUE));
  histograms.ExpectTotalCount("Gpu.OutputSurface.ScheduleOverlaysUs", 0);
  holder_->RunOnGpuThread(base::BindLambdaForTesting([&] {
    // Two overlays in one call give one sample: the handover is timed as a whole, not for each
    // overlay.
    std::vector<DCLayerOverlay> overlays(2);
    gpu_half_->ScheduleOverlays(std::move(overlays));
  }));
  ASSERT_TRUE(DrawFrame(gfx::Size(8, 8), KV_ColorBLUE));
  histograms.ExpectTotalCount("Gpu.OutputSurface.ScheduleOverlaysUs", 1);
}

}  // namespace
}  // namespace zell
