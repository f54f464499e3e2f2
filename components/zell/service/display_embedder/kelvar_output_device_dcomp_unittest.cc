// The DirectComposition device: the root surface shows what the software
// renderer draws, overlays become layers in schedule order with their
// images held for reading until the next present, and reshapes that keep
// failing end the process.

#include "components/zell/service/display_embedder/kelvar_output_device_dcomp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/kelvar_renderer.h"
#include "components/zell/service/display/test/pixel_test_utils.h"
#include "components/zell/service/display/test/render_pass_test_utils.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"
#include "components/zell/service/display_embedder/test/window_dependency.h"
#include "components/zell/service/display_embedder/test/window_output_surface_harness.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_representation_factory.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {
namespace {

constexpr gpu::SurfaceHandle kWindow = 7;

// A dependency whose window is drawn through `surface`.
std::unique_ptr<KelvarOutputSurfaceDependency> WindowOver(
    TestGpuServiceHolder* gpu,
    scoped_refptr<gl::DirectCompositionSurface> surface) {
  auto dependency = std::make_unique<WindowDependency>(gpu->CreateDependency(), kWindow);
  // The factory hands out the bound surface on each call, so the test's own reference sees what
  // the output surface presents.
  dependency->set_gl_surface_factory(base::BindRepeating(
      [](scoped_refptr<gl::DirectCompositionSurface> surface) -> scoped_refptr<gl::GLSurface> {
        return surface;
      },
      std::move(surface)));
  return dependency;
}

// DrawBoth renders one frame through the window's output surface and through the software renderer
// and returns the software pixels, which serve as the reference.
TEST(KelvarOutputDeviceDCompSurfaceTest, FramesReachTheRootSurfaceAsTheSoftwareRendererDrawsThem) {
  base::test::TaskEnvironment task_environment;
  TestGpuServiceHolder gpu;
  auto surface = base::MakeRefCounted<gl::DirectCompositionSurface>(kWindow);
  WindowOutputSurfaceHarness harness(WindowOver(&gpu, surface));
  ASSERT_TRUE(harness.output_surface());
  const OutputSurface::Capabilities& caps = harness.output_surface()->capabilities();
  EXPECT_TRUE(caps.dcomp_layers_capable);
  EXPECT_EQ(caps.surface_origin, gpu::SurfaceOrigin::kTopLeft);

  const gfx::Size size(40, 30);
  const KvPixmap software =
      harness.DrawBoth([&](AggregatedRenderPassList* p) { BuildDeviceTestFrame(p, size); }, size);
  // An empty GPU task: work queued ahead of it, the present included, is done before the root is
  // read.
  harness.RunOnGpu(base::DoNothing());
  const KvBitmap shown = surface->presented_root();
  ASSERT_EQ(gfx::Size(shown.width(), shown.height()), size);
  // The two rasterizers may round differently, so a difference of 2 still counts as equal, but not
  // one pixel may lie further apart.
  EXPECT_EQ(CountPixelsApart(
                size, [&](int x, int y) { return shown.getColor(x, y); },
                [&](int x, int y) { return software.getColor(x, y); }, /*tolerance=*/2),
            0);
  // A fixed color as well, since two images that are blank in the same way would pass the
  // comparison.
  EXPECT_EQ(shown.getColor(1, 0), KV_ColorBLUE);
  ASSERT_EQ(harness.acks().size(), 1u);
  EXPECT_EQ(harness.acks()[0].result, gfx::SwapResult::ACK);

  // Forwarded to the surface.
  harness.RunOnGpu(base::BindOnce([](KelvarOutputSurfaceImplOnGpu* gpu_half) {
    gpu_half->SetEnableDCLayers(true);
  }));
  EXPECT_TRUE(surface->dc_layers_enabled());
}

// Delegated ink on the platform: the browser's points reach the surface
// through the output surface, and the trail the frame's metadata starts is
// drawn over that frame only, inside its presentation area.
TEST(KelvarOutputDeviceDCompSurfaceTest, TheInkTrailIsDrawnOverTheFrameItCameWith) {
  base::test::TaskEnvironment task_environment;
  TestGpuServiceHolder gpu;
  auto surface = base::MakeRefCounted<gl::DirectCompositionSurface>(kWindow);
  surface->set_supports_delegated_ink(true);
  WindowOutputSurfaceHarness harness(WindowOver(&gpu, surface));
  ASSERT_TRUE(harness.output_surface());
  ASSERT_TRUE(harness.output_surface()->capabilities().platform_ink_capable);

  wirra::Remote<gfx::wirram::DelegatedInkPointRenderer> ink;
  harness.output_surface()->InitDelegatedInkPointRendererReceiver(
      ink.BindNewPipeAndPassReceiver());
  harness.RunOnGpu(base::DoNothing());
  // Far enough from the null time that the point one second earlier still has a valid, non-null
  // timestamp.
  const base::TimeTicks start = base::TimeTicks() + base::Seconds(5);
  // One point from before the trail's start, which is not drawn.
  ink->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(gfx::PointF(4, 4), start - base::Seconds(1)));
  ink->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(gfx::PointF(20, 24), start + base::Milliseconds(8)));
  ink->StoreDelegatedInkPoint(gfx::DelegatedInkPoint(gfx::PointF(36, 24), start + base::Milliseconds(16)));
  // Waits until the points sent above have been handled, so the frame drawn below finds them in
  // place.
  ink.FlushForTesting();

  const gfx::Size size(40, 30);
  const KvColor background = KvColorSetARGB(255, 40, 60, 80);
  auto frame = [&](AggregatedRenderPassList* passes) {
    AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(size));
    root->has_transparent_background = false;
    AddSolidColorQuad(root, gfx::Rect(size), background);
  };
  // The trail starts at (4, 24) with a width of 3 and runs through x = 20 to x = 36. The
  // presentation area ends at x = 30, so the second segment is cut: x = 25 is painted and x = 33
  // is not.
  harness.renderer()->SetDelegatedInkMetadata(std::make_unique<gfx::DelegatedInkMetadata>(
      gfx::PointF(4, 24), /*diameter=*/3, /*color=*/0xFFFFFFFFu, start,
      gfx::RectF(0, 0, 30, 30), start, /*is_hovering=*/false));
  harness.DrawBoth(frame, size);
  harness.RunOnGpu(base::DoNothing());
  KvBitmap shown = surface->presented_root();
  ASSERT_EQ(shown.width(), size.width());
  EXPECT_EQ(shown.getColor(4, 24), KV_ColorWHITE);
  EXPECT_EQ(shown.getColor(12, 24), KV_ColorWHITE);
  EXPECT_EQ(shown.getColor(25, 24), KV_ColorWHITE);
  EXPECT_EQ(shown.getColor(33, 24), background) << "outside the presentation area";
  // (4, 10) lies on the straight line from the early point (4, 4) to the start (4, 24) and would
  // be white if that point were joined in.
  EXPECT_EQ(shown.getColor(4, 10), background) << "the point from before the start";
  // Four pixels above the line's center, well beyond the 1.5 pixels the trail reaches to each
  // side.
  EXPECT_EQ(shown.getColor(12, 20), background);

  // The next frame has no metadata: no trail.
  harness.DrawBoth(frame, size);
  harness.RunOnGpu(base::DoNothing());
  shown = surface->presented_root();
  EXPECT_EQ(shown.getColor(12, 24), background);
  EXPECT_EQ(surface->present_count(), 2);
}

// The device alone on the test thread, on a mock clock.
class KelvarOutputDeviceDCompTest : public testing::Test {
 protected:
  struct Completion {
    gfx::SwapResult result;
    gfx::Size size;
  };

  KelvarOutputDeviceDCompTest() {
    // The failure time outlives a device, so a failure left by an earlier test in this process
    // could otherwise pair with one made here and end the process.
    KelvarOutputDeviceDCompGLSurface::ResetReshapeFailureTimeForTesting();
    CHECK(context_state_->InitializeZkxContext());
    // The device gets plain pointers to the factory, the memory tracker and `completions_`, so
    // these must outlive it.
    device_ = std::make_unique<KelvarOutputDeviceDCompGLSurface>(
        nullptr, &factory_, context_state_, surface_, memory_tracker_.get(),
        base::BindRepeating(
            [](std::vector<Completion>* out, gpu::SwapBuffersCompleteParams params,
               const gfx::Size& size, gfx::GpuFenceHandle) {
              out->push_back({params.swap_response.result, size});
            },
            &completions_));
  }

  ~KelvarOutputDeviceDCompTest() override {
    // Destroyed while the members it points to are still there, and before the failure time is
    // cleared for the next test.
    device_.reset();
    KelvarOutputDeviceDCompGLSurface::ResetReshapeFailureTimeForTesting();
  }

  // Returns false if the surface refuses the resize. A second refusal less than a second of mock
  // time later ends the process instead of returning.
  bool Reshape(const gfx::Size& size) {
    return device_->Reshape(MakeRGBACharacterization(context_state_->zkx_context(), size),
                            gfx::ColorSpace::CreateSRGB(), 1.f, gfx::OVERLAY_TRANSFORM_NONE);
  }

  // A 4x4 shared image of `color`; with `write` false it was never
  // written, so it cannot be read.
  gpu::Mailbox MakeImage(KvColor color, uint32_t usage, bool write = true) {
    const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    gpu::SharedImageInfo info;
    info.size = gfx::Size(4, 4);
    info.usage = usage;
    CHECK(images_.Register(mailbox, info));
    if (write) {
      auto access = factory_.ProduceKelvar(mailbox)->BeginScopedWriteAccess();
      CHECK(access);
      access->bitmap()->eraseColor(color);
    }
    return mailbox;
  }

  // A writer is refused while an overlay read is open.
  bool IsReadHeld(const gpu::Mailbox& mailbox) {
    // The trial access is a temporary that ends with the statement, so asking does not itself
    // leave the image held.
    return factory_.ProduceKelvar(mailbox)->BeginScopedWriteAccess() == nullptr;
  }

  void Swap(const gfx::Size& frame_size = gfx::Size(1, 1)) {
    OutputSurfaceFrame frame;
    frame.size = frame_size;
    device_->SwapBuffers(base::DoNothing(), std::move(frame));
  }

  // Declared first, so the mock clock is in place before the other members are made and stays
  // until they are gone.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  gpu::SharedImageManager images_;
  gpu::SharedImageRepresentationFactory factory_{&images_, nullptr};
  scoped_refptr<gpu::SharedContextState> context_state_ =
      base::MakeRefCounted<gpu::SharedContextState>();
  scoped_refptr<gl::DirectCompositionSurface> surface_ =
      base::MakeRefCounted<gl::DirectCompositionSurface>(kWindow);
  scoped_refptr<gpu::MemoryTracker> memory_tracker_ = base::MakeRefCounted<gpu::MemoryTracker>();
  std::vector<Completion> completions_;
  std::unique_ptr<KelvarOutputDeviceDCompGLSurface> device_;
};

// Shows the whole 4x4 image in `quad`, which is also the clip. An empty `plane1` means a single
// image. The color space is linear, unlike the sRGB root, so a test can tell that an image got the
// overlay's own.
DCLayerOverlay Overlay(const gpu::Mailbox& plane0, int z_order, const gfx::Rect& quad,
                       const gpu::Mailbox& plane1 = gpu::Mailbox()) {
  DCLayerOverlay overlay;
  overlay.mailbox[0] = plane0;
  overlay.mailbox[1] = plane1;
  overlay.z_order = z_order;
  overlay.quad_rect = quad;
  overlay.content_rect = gfx::Rect(4, 4);
  overlay.clip_rect = quad;
  overlay.color_space = gfx::ColorSpace::CreateSRGBLinear();
  return overlay;
}

TEST_F(KelvarOutputDeviceDCompTest, OverlaysAreLayersInOrderReadUntilTheNextPresent) {
  ASSERT_TRUE(Reshape(gfx::Size(16, 16)));
  // `not_scanout` lacks just the scanout bit and `unwritten` has both, so each of the two is
  // turned away for a single reason.
  constexpr uint32_t kScanout = gpu::kSharedImageUsageScanout | gpu::kSharedImageUsageDisplayRead;
  const gpu::Mailbox video = MakeImage(KV_ColorRED, kScanout);
  const gpu::Mailbox y = MakeImage(KV_ColorGREEN, kScanout);
  const gpu::Mailbox uv = MakeImage(KV_ColorBLUE, kScanout);
  const gpu::Mailbox not_scanout = MakeImage(KV_ColorWHITE, gpu::kSharedImageUsageDisplayRead);
  const gpu::Mailbox unwritten = MakeImage(KV_ColorWHITE, kScanout, /*write=*/false);

  // Frame 1: two layers shown; the two images that cannot be are left out.
  std::vector<DCLayerOverlay> overlays;
  overlays.push_back(Overlay(video, 1, gfx::Rect(0, 0, 8, 8)));
  overlays.push_back(Overlay(not_scanout, 2, gfx::Rect(1, 1, 2, 2)));
  overlays.push_back(Overlay(y, -1, gfx::Rect(8, 8, 8, 8), uv));
  overlays.push_back(Overlay(unwritten, 3, gfx::Rect(2, 2, 2, 2)));
  device_->ScheduleOverlays(std::move(overlays));
  // Reads open when the overlays are scheduled, ahead of the swap, and cover both planes of the
  // two-plane overlay.
  EXPECT_TRUE(IsReadHeld(video));
  EXPECT_TRUE(IsReadHeld(y));
  EXPECT_TRUE(IsReadHeld(uv));
  Swap();
  std::vector<ui::DCRendererLayerParams> layers = surface_->presented_layers();
  // Schedule order is kept: the layer with z_order 1 comes before the one with -1, and the skipped
  // overlays leave no gaps.
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].z_order, 1);
  EXPECT_EQ(layers[0].quad_rect, gfx::Rect(0, 0, 8, 8));
  EXPECT_EQ(layers[0].clip_rect, gfx::Rect(0, 0, 8, 8));
  ASSERT_TRUE(layers[0].images[0]);
  EXPECT_FALSE(layers[0].images[1]);
  EXPECT_EQ(layers[0].images[0]->pixels().getColor(0, 0), KV_ColorRED);
  EXPECT_EQ(layers[0].images[0]->color_space(), gfx::ColorSpace::CreateSRGBLinear());
  EXPECT_EQ(layers[1].z_order, -1);
  ASSERT_TRUE(layers[1].images[1]);
  EXPECT_EQ(layers[1].images[1]->pixels().getColor(0, 0), KV_ColorBLUE);
  // The present ends every read, but the representations stay.
  EXPECT_FALSE(IsReadHeld(video));
  EXPECT_FALSE(IsReadHeld(uv));
  // The device lists its cache in mailbox order, while generated mailboxes come in no set order,
  // hence the sort. Equality also shows that neither of the rejected images stayed in the cache.
  std::vector<gpu::Mailbox> cached = {video, y, uv};
  std::sort(cached.begin(), cached.end());
  EXPECT_EQ(device_->overlay_mailboxes_for_testing(), cached);

  // Frame 2: only the video; the planes lose their representations at its
  // present, the video gets a fresh read.
  overlays.clear();
  // Pushed after the clear because the vector had been moved from and its contents were
  // unspecified.
  overlays.push_back(Overlay(video, 1, gfx::Rect(0, 0, 8, 8)));
  device_->ScheduleOverlays(std::move(overlays));
  EXPECT_TRUE(IsReadHeld(video));
  // `y` is still cached from frame 1, but being cached alone opens no read.
  EXPECT_FALSE(IsReadHeld(y));
  Swap();
  EXPECT_EQ(surface_->presented_layers().size(), 1u);
  EXPECT_EQ(device_->overlay_mailboxes_for_testing(), std::vector<gpu::Mailbox>{video});

  // Frame 3: no overlays.
  Swap();
  // The swap came without a ScheduleOverlays call, and the last frame's overlay is not shown
  // again.
  EXPECT_TRUE(surface_->presented_layers().empty());
  EXPECT_TRUE(device_->overlay_mailboxes_for_testing().empty());
  EXPECT_FALSE(IsReadHeld(video));
  EXPECT_EQ(completions_.size(), 3u);
}

// A swap presents the whole root surface; its completion carries the
// surface's answer and the root's size, not the frame's.
TEST_F(KelvarOutputDeviceDCompTest, ASwapPresentsTheWholeRootAndReportsItsResult) {
  ASSERT_TRUE(Reshape(gfx::Size(12, 10)));
  std::unique_ptr<KelvarOutputDevice::ScopedPaint> paint = device_->BeginScopedPaint();
  ASSERT_TRUE(paint);
  paint->GetCanvas()->clear(KV_ColorGREEN);
  paint.reset();
  Swap(gfx::Size(3, 3));
  // (11, 9) is the last pixel of the 12x10 root and lies outside the 3x3 frame size, so the
  // present was not cut down to the frame.
  EXPECT_EQ(surface_->presented_root().getColor(11, 9), KV_ColorGREEN);

  // A failed present must still complete: both completions arrive, while present_count stays at 1
  // because it leaves the failure out.
  surface_->set_present_result(gfx::SwapResult::FAILED);
  Swap(gfx::Size(3, 3));
  ASSERT_EQ(completions_.size(), 2u);
  EXPECT_EQ(completions_[0].result, gfx::SwapResult::ACK);
  EXPECT_EQ(completions_[0].size, gfx::Size(12, 10));
  EXPECT_EQ(completions_[1].result, gfx::SwapResult::FAILED);
  EXPECT_EQ(surface_->present_count(), 1);
  // Two buffers of 12x10 RGBA.
  EXPECT_EQ(memory_tracker_->GetSize(), 2u * 12 * 10 * 4);
}

TEST_F(KelvarOutputDeviceDCompTest, ReshapeFailuresOneSecondApartAreSurvived) {
  // A first, successful reshape gives the failing ones an old root to keep.
  ASSERT_TRUE(Reshape(gfx::Size(8, 8)));
  surface_->set_resize_fails(true);
  EXPECT_FALSE(Reshape(gfx::Size(9, 9)));
  // Exactly one second is just long enough; the next test uses 999,999 microseconds, the longest
  // gap that still ends the process.
  task_environment_.AdvanceClock(base::Seconds(1));
  EXPECT_FALSE(Reshape(gfx::Size(9, 9)));
  // A failed resize keeps the old root.
  EXPECT_EQ(surface_->GetSize(), gfx::Size(8, 8));
  EXPECT_TRUE(device_->BeginScopedPaint());
}

TEST_F(KelvarOutputDeviceDCompTest, ASecondReshapeFailureWithinASecondEndsTheProcess) {
  // The threadsafe style starts the test over in a child process, so the first failure and the
  // clock advance happen there too before the fatal call.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  surface_->set_resize_fails(true);
  EXPECT_FALSE(Reshape(gfx::Size(9, 9)));
  task_environment_.AdvanceClock(base::Microseconds(999'999));
  // Runs in the child, which must die with "false" in its output, the text of the failed check.
  EXPECT_DEATH(Reshape(gfx::Size(9, 9)), "false");
}

TEST(KelvarOutputDeviceDCompFactoryTest, OnlyASurfaceWithDCLayersGetsTheDevice) {
  gpu::SharedImageManager images;
  gpu::SharedImageRepresentationFactory factory(&images, nullptr);
  auto context_state = base::MakeRefCounted<gpu::SharedContextState>();
  ASSERT_TRUE(context_state->InitializeZkxContext());
  auto supported = base::MakeRefCounted<gl::DirectCompositionSurface>(kWindow);
  auto unsupported = base::MakeRefCounted<gl::DirectCompositionSurface>(kWindow);
  unsupported->set_supports_dc_layers(false);
  struct Case {
    const char* name;
    gl::GLSurface* surface;
    bool made;
  } cases[] = {
      {"DirectComposition", supported.get(), true},
      {"without DC layers", unsupported.get(), false},
      {"no surface", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device is asked for nothing but its capabilities, so a null memory tracker and an empty
    // completion are enough. A missing surface must yield null rather than a crash.
    std::unique_ptr<KelvarOutputDevice> device = CreateKelvarOutputDeviceDCompIfSupported(
        nullptr, &factory, context_state, c.surface, nullptr, base::DoNothing());
    EXPECT_EQ(device != nullptr, c.made);
    if (device) {
      EXPECT_TRUE(device->capabilities().dcomp_layers_capable);
      EXPECT_TRUE(device->capabilities().supports_partial_present);
      EXPECT_EQ(device->capabilities().pending_swap_params.max_pending_swaps, 1);
    }
  }
}

}  // namespace
}  // namespace zell
