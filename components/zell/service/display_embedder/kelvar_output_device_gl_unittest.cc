/*
 * Exercises the GL output device and its WebView variant from construction to swap. The fixture
 * sets up one of two contexts: an in-process one paired with a scripted fake surface, where the
 * test sets the answers and the moment a swap completes, or a real one current on a native window
 * whose pixels can be read back. Devices report finished swaps into a log held by the fixture,
 * which tests compare with the swaps they asked for. A test picks its context before it makes a
 * device or a characterization, and reshapes before it paints.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_gl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display_embedder/kelvar_output_device_webview.h"
#include "components/zell/service/display_embedder/test/fake_gl_surface.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/image_transport_surface.h"
#include "gpu/egl/native_window.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace zell {
namespace {

// One finished swap as the device reported it: the swap's id, its result and the size passed along
// with it.
struct Completion {
  uint64_t id;
  gfx::SwapResult result;
  gfx::Size size;
};

class KelvarOutputDeviceGLTest : public testing::Test {
 protected:
  // A shared context without real GL (its 2D-library context is in process).
  void UseFakeContext() {
    // Built without a share group, surface or GL context, so what is drawn stays in process and
    // tests read it from a texture's store.
    context_state_ = base::MakeRefCounted<gpu::SharedContextState>();
    ASSERT_TRUE(context_state_->InitializeZkxContext());
  }

  // A real GL ES context current on a window's GL surface.
  void UseWindow() {
    gl::GLDisplay* display = gl::init::InitializeGLOneOff();
    ASSERT_TRUE(display);
    window_ = gpu::NativeWindow::Create();
    window_surface_ = gpu::ImageTransportSurface::CreateNativeGLSurface(display, nullptr, window_,
                                                                        gl::GLSurfaceFormat());
    ASSERT_TRUE(window_surface_);
    auto share_group = base::MakeRefCounted<gl::GLShareGroup>();
    scoped_refptr<gl::GLContext> context =
        gl::init::CreateGLContext(share_group.get(), window_surface_.get(), gl::GLContextAttribs());
    ASSERT_TRUE(context);
    context_state_ = base::MakeRefCounted<gpu::SharedContextState>(
        std::move(share_group), gl::init::CreateOffscreenGLSurface(display, gfx::Size()),
        std::move(context), false, gpu::SharedContextState::ContextLostCallback());
    // The window's surface is made current, not the empty offscreen one the state was built with,
    // and this comes first because the 2D context set up next needs a current GL context.
    ASSERT_TRUE(context_state_->MakeCurrent(window_surface_.get(), /*needs_gl=*/true));
    ASSERT_TRUE(context_state_->InitializeZkxContext());
    // A GL interface shows that the context really runs on GL; without it the pixel checks on the
    // window would prove nothing.
    ASSERT_TRUE(context_state_->zkx_context()->glInterface());
  }

  // The context is current on the window's surface, so it is released before the window under it
  // is destroyed. Tests on the fake context leave the handle null and skip both steps.
  void TearDown() override {
    if (window_ != gpu::kNullSurfaceHandle) {
      context_state_->ReleaseCurrent();
      gpu::NativeWindow::Destroy(window_);
    }
  }

  // The callback holds a plain pointer to the fixture's log, so a device must not outlive the
  // fixture; the tests keep theirs as locals. Entries are appended in the order in which
  // completions arrive.
  KelvarOutputDevice::DidSwapBufferCompleteCallback OnComplete() {
    return base::BindRepeating(
        [](std::vector<Completion>* log, gpu::SwapBuffersCompleteParams params,
           const gfx::Size& size, gfx::GpuFenceHandle) {
          log->push_back({params.swap_response.swap_id, params.swap_response.result, size});
        },
        &completions_);
  }

  // Workarounds reach the device through the feature info, so they have to be final before this
  // call. The context comes from the fixture, which means UseFakeContext or UseWindow must have
  // run.
  std::unique_ptr<KelvarOutputDeviceGL> MakeDevice(
      scoped_refptr<gl::GLSurface> surface,
      const gpu::GpuDriverBugWorkarounds& workarounds = {}) {
    return std::make_unique<KelvarOutputDeviceGL>(
        context_state_.get(), std::move(surface),
        base::MakeRefCounted<gpu::gles2::FeatureInfo>(workarounds), memory_tracker_.get(),
        OnComplete());
  }

  // Describes a single-sampled, bottom-left RGBA surface that is GL's framebuffer 0 and cannot be
  // used as a texture, which fits a device that draws to the default framebuffer. The 2D context
  // is asked for it, so one must exist.
  KvSurfaceCharacterization Characterization(int width, int height) {
    return context_state_->zkx_context()->threadSafeProxy()->createCharacterization(
        1 << 20, KvImageInfo::Make(width, height, kRGBA_8888_KvColorType, kPremul_KvAlphaType),
        ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), 1, kBottomLeft_ZkxSurfaceOrigin,
        KvSurfaceProps(0, kUnknown_KvPixelGeometry), false, /*will_use_gl_fbo0=*/true,
        /*is_textureable=*/false);
  }

  // Paints `rect` in `color` through the device's paint scope and flushes.
  static void Paint(KelvarOutputDevice* device, const KvRect& rect, KvColor color) {
    // The scope lasts until the end of this function, so the paint is over by the time the caller
    // swaps or starts the next one.
    std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device->BeginScopedPaint();
    ASSERT_TRUE(paint);
    KvPaint fill;
    fill.setColor(color);
    // Source mode replaces what is there instead of blending, so the pixel read later is exactly
    // the colour given.
    fill.setBlendMode(KvBlendMode::kSrc);
    paint->GetCanvas()->drawRect(rect, fill);
    paint->Flush({}, base::OnceClosure());
  }

  // Row 0 is the window's top row, and the value reads as red, green, blue, alpha from the high
  // byte down: opaque blue is 0x0000FFFF and opaque red 0xFF0000FF.
  uint32_t WindowPixel(int x, int y) {
    return gpu::NativeWindow::FromHandle(window_)->GetPixel(x, y);
  }

  // Mock time moves only when a test forwards it, which lets the reshape test place failures
  // exactly 999 ms or 1 s apart.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  scoped_refptr<gpu::SharedContextState> context_state_;
  scoped_refptr<gpu::MemoryTracker> memory_tracker_ = base::MakeRefCounted<gpu::MemoryTracker>();
  // Stays null on the fake context; TearDown goes by this to tell whether there is a window to
  // destroy.
  gpu::SurfaceHandle window_ = gpu::kNullSurfaceHandle;
  scoped_refptr<gl::GLSurface> window_surface_;
  std::vector<Completion> completions_;
};

// Each row scripts a surface and gives the capabilities expected of it. The second row's surface
// can post sub-buffers, yet the workaround turns partial present off. Pending swaps are one less
// than the buffers: 2 buffers allow 1, 3 allow 2.
TEST_F(KelvarOutputDeviceGLTest, CapabilitiesFollowTheSurfaceAndTheWorkarounds) {
  UseFakeContext();
  struct Case {
    bool post_sub_buffer;
    bool post_sub_buffer_workaround;
    int buffer_count;
    gl::GLSurfaceFormat format;
    bool partial_present;
    int max_pending_swaps;
    KvColorType color_type;
  };
  // The default format is expected to map to RGBA_8888, so the first two rows vary other things
  // without touching the colour type.
  const gl::GLSurfaceFormat rgba;
  const gl::GLSurfaceFormat rgb565{5, 6, 5, 0, 0, 0};
  const gl::GLSurfaceFormat rgb888{8, 8, 8, 0, 0, 0};
  const Case cases[] = {
      {true, false, 2, rgba, true, 1, kRGBA_8888_KvColorType},
      {true, true, 3, rgba, false, 2, kRGBA_8888_KvColorType},
      {false, false, 2, rgb565, false, 1, kRGB_565_KvColorType},
      {false, false, 2, rgb888, false, 1, kRGB_888x_KvColorType},
  };
  for (const Case& c : cases) {
    // The answers are filled in before the device is made, because the capabilities are checked
    // straight after construction, with no Reshape in between.
    auto surface = base::MakeRefCounted<FakeGLSurface>(gpu::SurfaceHandle(1));
    surface->answers().post_sub_buffer = c.post_sub_buffer;
    surface->answers().buffer_count = c.buffer_count;
    surface->answers().format = c.format;
    gpu::GpuDriverBugWorkarounds workarounds;
    workarounds.disable_post_sub_buffers_for_onscreen_surfaces = c.post_sub_buffer_workaround;
    std::unique_ptr<KelvarOutputDeviceGL> device = MakeDevice(surface, workarounds);
    const OutputSurface::Capabilities& caps = device->capabilities();
    EXPECT_TRUE(caps.draws_to_default_framebuffer);
    EXPECT_EQ(caps.supports_partial_present, c.partial_present);
    EXPECT_EQ(caps.pending_swap_params.max_pending_swaps, c.max_pending_swaps);
    // Both 8-bit formats take the colour type of the surface, even BGRX; the half-float entry
    // checked after the loop keeps its own type whatever the surface is.
    for (gfx::BufferFormat format : {gfx::BufferFormat::RGBA_8888, gfx::BufferFormat::BGRX_8888})
      EXPECT_EQ(caps.color_type_by_format[static_cast<size_t>(format)], c.color_type);
    EXPECT_EQ(caps.color_type_by_format[static_cast<size_t>(gfx::BufferFormat::RGBA_F16)],
              kRGBA_F16_KvColorType);
  }
}

TEST_F(KelvarOutputDeviceGLTest, AsynchronousSwapsCompleteWhenTheSurfaceDoesAndNotAfterTheDevice) {
  UseFakeContext();
  auto surface = base::MakeRefCounted<FakeGLSurface>(gpu::SurfaceHandle(1));
  // Swaps now stay pending in the fake until RunPendingSwaps, so the test decides when they
  // complete.
  surface->answers().async_swap = true;
  std::unique_ptr<KelvarOutputDeviceGL> device = MakeDevice(surface);
  device->SwapBuffers(base::DoNothing(), OutputSurfaceFrame());
  device->SwapBuffers(base::DoNothing(), OutputSurfaceFrame());
  // Two swaps are under way and neither may be reported before the surface says so.
  EXPECT_TRUE(completions_.empty());
  surface->RunPendingSwaps();
  ASSERT_EQ(completions_.size(), 2u);
  // Ids start at 1 and completions keep the order of the swaps.
  EXPECT_EQ(completions_[0].id, 1u);
  EXPECT_EQ(completions_[1].id, 2u);

  device->SwapBuffers(base::DoNothing(), OutputSurfaceFrame());
  // The test's own reference keeps the surface alive with a swap still pending. When that swap
  // completes, its callback must not reach the destroyed device, so the log stays at two entries.
  device.reset();
  surface->RunPendingSwaps();
  EXPECT_EQ(completions_.size(), 2u);
}

TEST_F(KelvarOutputDeviceGLTest, PresentsThroughTheWindowAndPartialSwapKeepsTheRest) {
  UseWindow();
  std::unique_ptr<KelvarOutputDeviceGL> device = MakeDevice(window_surface_);
  EXPECT_TRUE(device->capabilities().supports_partial_present);
  EXPECT_EQ(device->capabilities().surface_origin, gpu::SurfaceOrigin::kBottomLeft);
  ASSERT_TRUE(device->Reshape(Characterization(8, 6), gfx::ColorSpace::CreateSRGB(), 1.f,
                              gfx::OVERLAY_TRANSFORM_NONE));
  // Works out to 384 bytes: 8 x 6 pixels, 4 bytes each, times 2 buffers.
  EXPECT_EQ(memory_tracker_->GetSize(), 8u * 6 * 4 * 2) << "two buffers of 8x6 RGBA";

  Paint(device.get(), KvRect::MakeWH(8, 6), KV_ColorRED);
  // Canvas coordinates start at the top left, so the blue quarter covers columns 0 to 3 of rows 0
  // to 2. Both paints come before the swap and land in the same frame.
  Paint(device.get(), KvRect::MakeXYWH(0, 0, 4, 3), KV_ColorBLUE);
  device->SwapBuffers(base::DoNothing(), OutputSurfaceFrame());
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].result, gfx::SwapResult::ACK);
  EXPECT_EQ(completions_[0].size, gfx::Size(8, 6));
  // The blue corner shows up at the window's top left and the red one at the opposite end, so the
  // bottom-left origin has not turned the picture upside down.
  EXPECT_EQ(WindowPixel(0, 0), 0x0000FFFFu);
  EXPECT_EQ(WindowPixel(7, 5), 0xFF0000FFu);

  // Everything green, but only the lower right quarter posted (GL's lower
  // left corner is the window's bottom row).
  Paint(device.get(), KvRect::MakeWH(8, 6), KV_ColorGREEN);
  // The rectangle counts rows from the bottom: GL rows 0 to 2 of a 6-row window are window rows 5
  // to 3, so columns 4 to 7 of rows 3 to 5 turn green.
  device->PostSubBuffer(gfx::Rect(4, 0, 4, 3), base::DoNothing(), OutputSurfaceFrame());
  ASSERT_EQ(completions_.size(), 2u);
  EXPECT_EQ(completions_[1].result, gfx::SwapResult::ACK);
  EXPECT_EQ(WindowPixel(7, 5), 0x00FF00FFu);
  // The inner corner of the posted quarter; together with (3, 5), one column to its left, it pins
  // down the edge of the damage.
  EXPECT_EQ(WindowPixel(4, 3), 0x00FF00FFu);
  EXPECT_EQ(WindowPixel(3, 5), 0xFF0000FFu) << "outside the damage: the last frame";
  EXPECT_EQ(WindowPixel(0, 0), 0x0000FFFFu) << "outside the damage: the last frame";

  // Destroying the device has to give back the 384 bytes counted at Reshape, or the tracker would
  // stay above zero.
  device.reset();
  EXPECT_EQ(memory_tracker_->GetSize(), 0u);
}

// Two failed reshapes less than a second apart end the process; a second
// apart they do not. Both run in a child, so no failure time is left here.
TEST_F(KelvarOutputDeviceGLTest, ReshapeFailingTwiceWithinASecondEndsTheProcess) {
  // In this style the child runs the test again from its start instead of going on from a fork,
  // which matters in a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  UseFakeContext();
  auto surface = base::MakeRefCounted<FakeGLSurface>(gpu::SurfaceHandle(1));
  surface->answers().resize_succeeds = false;
  std::unique_ptr<KelvarOutputDeviceGL> device = MakeDevice(surface);
  auto reshape = [&] {
    return device->Reshape(Characterization(4, 4), gfx::ColorSpace(), 1.f,
                           gfx::OVERLAY_TRANSFORM_NONE);
  };
  // Failures fall at 0 s, 1 s and 6 s. The gap of exactly one second is already long enough, so
  // the child reaches exit code 0; code 1 would mean that the first Reshape claimed success.
  EXPECT_EXIT(
      {
        if (reshape())
          std::exit(1);
        task_environment_.FastForwardBy(base::Seconds(1));
        reshape();
        task_environment_.FastForwardBy(base::Seconds(5));
        reshape();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  // At 999 ms the second failure falls inside the second and must end the process. If it did not,
  // the block would run to its end and the death test would fail.
  EXPECT_DEATH(
      {
        reshape();
        task_environment_.FastForwardBy(base::Milliseconds(999));
        reshape();
      },
      "");
}

TEST_F(KelvarOutputDeviceGLTest, WebViewDrawsIntoTheFramebufferTheSurfaceExposes) {
  UseFakeContext();
  ZkxDirectContext* context = context_state_->zkx_context();
  // Two textures play the part of framebuffers; their stores let the test see which of them was
  // drawn into.
  const ZkxBackendTexture first = context->createBackendTexture(
      4, 4, kRGBA_8888_KvColorType, ZkxMipmapped::kNo, ZkxRenderable::kYes);
  const ZkxBackendTexture second = context->createBackendTexture(
      4, 4, kRGBA_8888_KvColorType, ZkxMipmapped::kNo, ZkxRenderable::kYes);
  ZkxGLTextureInfo first_info, second_info;
  ASSERT_TRUE(first.getGLTextureInfo(&first_info) && second.getGLTextureInfo(&second_info));

  auto surface = base::MakeRefCounted<FakeGLSurface>(gpu::SurfaceHandle(1));
  // The surface answers with a texture's GL id as its framebuffer id, so drawing into that
  // framebuffer shows up in the texture's store.
  surface->answers().framebuffer = first_info.fID;
  KelvarOutputDeviceWebView device(context_state_.get(), surface, memory_tracker_.get(),
                                   OnComplete());
  EXPECT_TRUE(device.capabilities().draws_to_default_framebuffer);
  ASSERT_TRUE(device.Reshape(Characterization(4, 4), gfx::ColorSpace(), 1.f,
                             gfx::OVERLAY_TRANSFORM_NONE));

  // The same framebuffer: wrapped once.
  uint32_t wrapped;
  {
    std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device.BeginScopedPaint();
    ASSERT_TRUE(paint);
    // The id is copied out because the paint scope, and the access to the surface through it, ends
    // with this block. An equal id later means the same wrapper was used again.
    wrapped = paint->surface()->uniqueID();
  }
  Paint(&device, KvRect::MakeWH(4, 4), KV_ColorRED);
  // The scope is a temporary that ends with this statement, so no paint is open when the next one
  // begins.
  EXPECT_EQ(device.BeginScopedPaint()->surface()->uniqueID(), wrapped);
  EXPECT_EQ(first.store().getColor(1, 1), KV_ColorRED);

  // Another framebuffer: wrapped anew, and drawn into.
  surface->answers().framebuffer = second_info.fID;
  // The surface's answer changed with no Reshape in between, so the device has to ask for the
  // framebuffer at each paint, not just once.
  EXPECT_NE(device.BeginScopedPaint()->surface()->uniqueID(), wrapped);
  Paint(&device, KvRect::MakeWH(4, 4), KV_ColorBLUE);
  EXPECT_EQ(second.store().getColor(1, 1), KV_ColorBLUE);
  // Still red, so the blue paint went to the second framebuffer alone.
  EXPECT_EQ(first.store().getColor(1, 1), KV_ColorRED);

  device.SwapBuffers(base::DoNothing(), OutputSurfaceFrame());
  // Async swaps were not switched on here, so the completion is in the log as soon as SwapBuffers
  // returns, with the size from Reshape.
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].size, gfx::Size(4, 4));
  EXPECT_EQ(surface->calls().back(), "SwapBuffers");

  // The same device reads the changed answer at its next Reshape and passes the failure on to its
  // caller.
  surface->answers().resize_succeeds = false;
  EXPECT_FALSE(device.Reshape(Characterization(4, 4), gfx::ColorSpace(), 1.f,
                              gfx::OVERLAY_TRANSFORM_NONE));
}

}  // namespace
}  // namespace zell
