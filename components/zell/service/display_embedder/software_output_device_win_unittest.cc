/*
 * Exercises the shared backing alone and then both Windows devices, built through
 * CreateSoftwareOutputDeviceWin over a fake window system. The backing tests check region sizes
 * and canvas releases against registered clients whose viewport changes under them. The device
 * tests follow a frame from Resize through BeginPaint and EndPaint to the pixels the fake window
 * or the fake browser ends up with. For layered windows, messages and swap acknowledgements need
 * the run loop to spin before their effects can be checked.
 */
#include "components/zell/service/display_embedder/software_output_device_win.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display_embedder/output_device_backing.h"
#include "components/zell/service/display_embedder/test/fake_software_window_system.h"
#include "kelvar/core/kv_canvas.h"

namespace zell {
namespace {

constexpr gpu::SurfaceHandle kWindowA = 1;
constexpr gpu::SurfaceHandle kWindowB = 2;

// A client whose viewport the test edits in place. GetViewportPixelSize returns a reference to the
// member, so a new size is there for the backing at once, but the tests still call ClientResized
// to make it act on the change. The counter tells how often the canvas had to be given up.
class SizedClient : public OutputDeviceBacking::Client {
 public:
  explicit SizedClient(gfx::Size size) : size(size) {}
  const gfx::Size& GetViewportPixelSize() const override { return size; }
  void ReleaseCanvas() override { ++released; }
  gfx::Size size;
  int released = 0;
};

TEST(OutputDeviceBackingTest, RegionIsSizedForTheLargestCountedViewport) {
  OutputDeviceBacking backing;
  SizedClient small({800, 600});
  SizedClient large({1920, 1080});
  backing.RegisterClient(&small);
  backing.RegisterClient(&large);
  // The region is asked for with the small viewport but sized by the largest registered one: 1920
  // x 1080 x 4 = 8294400 bytes, against 1920000 for 800 x 600.
  const base::UnsafeSharedMemoryRegion* region = backing.GetSharedMemoryRegion(small.size);
  ASSERT_TRUE(region);
  EXPECT_EQ(1920u * 1080 * 4, region->GetSize());

  // Same byte count: nothing changes.
  large.size = {1080, 1920};
  backing.ClientResized();
  EXPECT_EQ(0, small.released);
  EXPECT_EQ(region, backing.GetSharedMemoryRegion(small.size));

  // The largest shrinks: every canvas goes, the next region is smaller.
  large.size = {800, 600};
  backing.ClientResized();
  EXPECT_EQ(1, small.released);
  EXPECT_EQ(1, large.released);
  // Dropping the old region leaves a created size of 0; the new one is made on the next request,
  // not by the resize itself.
  EXPECT_EQ(0u, backing.created_size_for_testing());
  EXPECT_EQ(1920000u, backing.GetSharedMemoryRegion(small.size)->GetSize());

  // A client registered twice is removed whole.
  backing.RegisterClient(&large);
  backing.UnregisterClient(&large);
  large.size = {4000, 4000};
  // Were one of the two registrations left, 4000 x 4000 x 4 = 64000000 bytes would now exceed the
  // 1920000 in place and force the region out.
  backing.ClientResized();
  EXPECT_EQ(1920000u, backing.created_size_for_testing());
}

// The largest viewport served is 16384 x 8192 x 4 = 536870912 bytes. One more row adds 16384 x 4 =
// 65536 bytes and is refused.
TEST(OutputDeviceBackingTest, LimitOfAViewport) {
  struct Case {
    gfx::Size size;
    std::optional<size_t> bytes;
    bool served;
  } cases[] = {
      {{16384, 8192}, size_t{536870912}, true},
      {{16384, 8193}, size_t{536936448}, false},
      {{0, 10}, std::nullopt, false},
      {{10, 0}, std::nullopt, false},
      {{-4, 4}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.ToString());
    // The byte size and the limit are separate checks: a viewport over the limit still has a size,
    // while one with a zero or negative side has none.
    EXPECT_EQ(c.bytes, ViewportByteSize(c.size));
    OutputDeviceBacking backing;
    SizedClient client(c.size);
    backing.RegisterClient(&client);
    const base::UnsafeSharedMemoryRegion* region = backing.GetSharedMemoryRegion(c.size);
    EXPECT_EQ(c.served, region != nullptr);
    if (region) {
      // Reading the optional is fine here because the one case that is served also has a byte
      // count.
      EXPECT_EQ(*c.bytes, region->GetSize());
    }
    backing.UnregisterClient(&client);
  }
  // A viewport above the limit is not counted: with nothing else the
  // region has one byte.
  OutputDeviceBacking backing;
  SizedClient huge({16384, 8193});
  SizedClient tiny({1, 1});
  backing.RegisterClient(&huge);
  backing.RegisterClient(&tiny);
  ASSERT_TRUE(backing.GetSharedMemoryRegion(tiny.size));
  // The 4 bytes are the tiny client's 1 x 1 x 4, so the huge client neither sets the size nor
  // blocks the others.
  EXPECT_EQ(4u, backing.created_size_for_testing());
  backing.UnregisterClient(&tiny);
  backing.UnregisterClient(&huge);
}

// Devices are locals of the test bodies, so they go before the fixture's members. That keeps the
// rule that the backing and the window system outlive the device.
class SoftwareOutputDeviceWinTest : public testing::Test {
 protected:
  std::unique_ptr<SoftwareOutputDevice> MakeDevice(gpu::SurfaceHandle window,
                                                   wirram::DisplayClient* client = nullptr) {
    // A null client is enough for windows that are not layered, since the factory then never looks
    // at it.
    return CreateSoftwareOutputDeviceWin(window, &backing_, client, &windows_,
                                         task_environment_.GetMainThreadTaskRunner());
  }

  // Paints `color` over `damage` of the device's frame.
  static void Paint(SoftwareOutputDevice* device, const gfx::Rect& damage, KvColor color) {
    // A null canvas ends this helper before EndPaint, so tests that expect no canvas call
    // BeginPaint and EndPaint themselves.
    KvCanvas* canvas = device->BeginPaint(damage);
    ASSERT_TRUE(canvas);
    KvPaint paint;
    paint.setColor(color);
    canvas->drawRect(KvRect::MakeXYWH(damage.x(), damage.y(), damage.width(), damage.height()),
                     paint);
    device->EndPaint();
  }

  base::test::TaskEnvironment task_environment_;
  FakeSoftwareWindowSystem windows_;
  OutputDeviceBacking backing_;
};

TEST_F(SoftwareOutputDeviceWinTest, DirectDeviceCopiesTheClippedDamageIntoItsWindow) {
  windows_.AddWindow(kWindowA, {40, 30});
  std::unique_ptr<SoftwareOutputDevice> device = MakeDevice(kWindowA);
  // The provider is made with the device, before any Resize.
  EXPECT_EQ(1, windows_.vsync_providers_made);
  EXPECT_TRUE(device->GetVSyncProvider());
  device->Resize({40, 30}, 1.f);

  Paint(device.get(), gfx::Rect(30, 20, 20, 20), KV_ColorRED);
  ASSERT_EQ(1u, windows_.window(kWindowA).copies.size());
  // The damage reaches to (50, 40), but the viewport ends at (40, 30), which leaves 10 x 10 pixels
  // from (30, 20).
  EXPECT_EQ(gfx::Rect(30, 20, 10, 10), windows_.window(kWindowA).copies[0]);
  EXPECT_EQ(KV_ColorRED, windows_.PixelAt(kWindowA, 35, 25));
  EXPECT_EQ(KV_ColorBLACK, windows_.PixelAt(kWindowA, 5, 5));

  // Damage wholly outside the viewport copies nothing.
  device->BeginPaint(gfx::Rect(50, 50, 5, 5));
  // EndPaint must still be called and must cope with a clipped damage that is empty, because
  // EndPaintDelegated is promised a rect that never is.
  device->EndPaint();
  EXPECT_EQ(1u, windows_.window(kWindowA).copies.size());

  // Without a device context the frame is painted but not shown.
  windows_.window(kWindowA).has_device_context = false;
  Paint(device.get(), gfx::Rect(0, 0, 10, 10), KV_ColorBLUE);
  // The blue frame covered this pixel, so it staying black shows that the copy failed without
  // stopping the paint.
  EXPECT_EQ(KV_ColorBLACK, windows_.PixelAt(kWindowA, 5, 5));
}

TEST_F(SoftwareOutputDeviceWinTest, DirectDevicesShareOneRegionWithoutShowingEachOther) {
  windows_.AddWindow(kWindowA, {20, 20});
  windows_.AddWindow(kWindowB, {20, 20});
  std::unique_ptr<SoftwareOutputDevice> a = MakeDevice(kWindowA);
  std::unique_ptr<SoftwareOutputDevice> b = MakeDevice(kWindowB);
  a->Resize({20, 20}, 1.f);
  b->Resize({20, 20}, 1.f);

  Paint(a.get(), gfx::Rect(0, 0, 20, 20), KV_ColorRED);
  Paint(b.get(), gfx::Rect(0, 0, 20, 20), KV_ColorBLUE);
  // One region of 1600 bytes serves both devices, not one each.
  EXPECT_EQ(backing_.created_size_for_testing(), 20u * 20 * 4);

  // A partial frame of A: outside its damage the canvas holds A's own
  // window again, never B's pixels.
  KvCanvas* canvas = a->BeginPaint(gfx::Rect(0, 0, 5, 5));
  ASSERT_TRUE(canvas);
  KvBitmap whole;
  whole.allocPixels(KvImageInfo::MakeN32(20, 20, kOpaque_KvAlphaType));
  ASSERT_TRUE(canvas->readPixels(whole, 0, 0));
  // The pixel lies outside the 5 x 5 damage. B painted the shared memory last, so it would read
  // blue here had the canvas not been filled again from window A.
  EXPECT_EQ(KV_ColorRED, whole.getColor(15, 15));
  a->EndPaint();
  EXPECT_EQ(KV_ColorBLUE, windows_.PixelAt(kWindowB, 15, 15));
  EXPECT_EQ(KV_ColorRED, windows_.PixelAt(kWindowA, 15, 15));
}

TEST_F(SoftwareOutputDeviceWinTest, ViewportAboveTheLimitGetsNoCanvas) {
  windows_.AddWindow(kWindowA, {1, 1});
  std::unique_ptr<SoftwareOutputDevice> device = MakeDevice(kWindowA);
  // One row over the limit; the viewport comes from Resize alone, whatever the size of the window.
  device->Resize({16384, 8193}, 1.f);
  EXPECT_FALSE(device->BeginPaint(gfx::Rect(0, 0, 10, 10)));
  // EndPaint has to be harmless after a BeginPaint that gave no canvas.
  device->EndPaint();
  EXPECT_TRUE(windows_.window(kWindowA).copies.empty());
}

TEST_F(SoftwareOutputDeviceWinTest, ProxyAcknowledgesASwapOnlyAfterTheBrowserDrew) {
  windows_.AddWindow(kWindowA, {8, 8}, /*layered=*/true);
  FakeLayeredWindowBrowser browser;
  std::unique_ptr<SoftwareOutputDevice> device = MakeDevice(kWindowA, &browser);
  EXPECT_EQ(1, browser.updaters_asked);
  device->Resize({8, 6}, 1.f);
  // The new size and memory reach the browser over a pipe, so nothing is mapped there until the
  // loop has run.
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(browser.mapping.IsValid());
  EXPECT_EQ(gfx::Size(8, 6), browser.size);
  EXPECT_EQ(8u * 6 * 4, browser.mapping.size());

  std::vector<gfx::Size> acks;
  auto ack = [&acks](const gfx::Size& size) { acks.push_back(size); };

  // No draw outstanding: the acknowledgement is posted at once.
  device->OnSwapBuffers(base::BindOnce(ack), OutputSurfaceFrame());
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, acks.size());

  Paint(device.get(), gfx::Rect(0, 0, 8, 6), KV_ColorGREEN);
  // The paint before this left a Draw unanswered, so the device holds this callback instead of
  // posting it.
  device->OnSwapBuffers(base::BindOnce(ack), OutputSurfaceFrame());
  device->Resize({4, 4}, 1.f);  // later sizes do not change the held one
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, acks.size());
  ASSERT_EQ(1u, browser.pending_draws.size());
  // Running the stored callback is the browser's answer to Draw; the loop must run again to carry
  // it back to the device.
  std::move(browser.pending_draws[0]).Run();
  browser.pending_draws.clear();
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(2u, acks.size());
  // The held acknowledgement reports the size at the time of the swap, 8 x 6, although the device
  // is 4 x 4 by now.
  EXPECT_EQ(gfx::Size(8, 6), acks[1]);
  EXPECT_EQ(gfx::Size(4, 4), browser.size);
}

TEST_F(SoftwareOutputDeviceWinTest, ProxyRunsTheHeldAcknowledgementWhenThePipeCloses) {
  windows_.AddWindow(kWindowA, {8, 8}, /*layered=*/true);
  // Held by pointer so that the test can destroy the browser, and with it its end of the pipe,
  // while the device lives on.
  auto browser = std::make_unique<FakeLayeredWindowBrowser>();
  std::unique_ptr<SoftwareOutputDevice> device = MakeDevice(kWindowA, browser.get());
  device->Resize({8, 8}, 1.f);
  base::RunLoop().RunUntilIdle();

  // The painted pixels are in the browser's mapping.
  Paint(device.get(), gfx::Rect(0, 0, 8, 8), KV_ColorGREEN);
  base::RunLoop().RunUntilIdle();
  // The browser has not answered Draw yet, but the memory is shared, so the green pixel is already
  // visible to it.
  EXPECT_EQ(0xFF00FF00u, browser->PixelAt(3, 3));

  int acks = 0;
  device->OnSwapBuffers(base::BindOnce([](int* n, const gfx::Size&) { ++*n; }, &acks),
                        OutputSurfaceFrame());
  browser.reset();  // the browser goes without answering Draw
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, acks);
  // A layered window gets the proxy device, which makes the cast valid. The flag must clear on
  // disconnect, or later swaps would wait for an answer that cannot come.
  EXPECT_FALSE(static_cast<SoftwareOutputDeviceWinProxy*>(device.get())
                   ->waiting_on_draw_ack_for_testing());

  // Later frames send nothing and are acknowledged at once.
  Paint(device.get(), gfx::Rect(0, 0, 8, 8), KV_ColorRED);
  device->OnSwapBuffers(base::BindOnce([](int* n, const gfx::Size&) { ++*n; }, &acks),
                        OutputSurfaceFrame());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(2, acks);
}

}  // namespace
}  // namespace zell
