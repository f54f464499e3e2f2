#include "components/zell/service/display_embedder/software_window_system_win.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/test/mock_log.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "components/zell/service/display_embedder/output_device_backing.h"
#include "components/zell/service/display_embedder/software_output_device_win.h"
#include "components/zell/service/display_embedder/software_output_surface.h"
#include "components/zell/service/display_embedder/test/output_surface_test_util.h"
#include "gpu/gl/win/native_window_system_win.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_paint.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/ext/platform_canvas.h"
#include "wirra/public/cpp/bindings/receiver.h"

// These tests make real windows: under wine they need an X display, which
// scripts/wine-x-run.sh gives them, in a virtual desktop whose mode has a
// refresh rate.
namespace zell {
namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;

// The canvas's pixels as the window would show them (0x00RRGGBB).
std::vector<uint32_t> CanvasPixels(KvCanvas* canvas) {
  std::vector<uint32_t> pixels;
  KvPixmap pixmap;
  if (!canvas->peekPixels(&pixmap))
    return pixels;
  for (int y = 0; y < pixmap.height(); ++y) {
    for (int x = 0; x < pixmap.width(); ++x)
      pixels.push_back(pixmap.getColor(x, y) & kRgb);
  }
  return pixels;
}

// A top-level window with no background of its own, so that only what a
// device copies shows in it.
class TestWindow {
 public:
  TestWindow(int x, int y, const gfx::Size& size, DWORD ex_style = 0)
      : size_(size),
        hwnd_(gl::CreateNativeWindow(ex_style, WS_POPUP | WS_VISIBLE,
                                     {x, y, x + size.width(), y + size.height()}, nullptr)) {}
  ~TestWindow() { Destroy(); }

  void Destroy() {
    if (hwnd_)
      DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  HWND hwnd() const { return hwnd_; }
  gpu::SurfaceHandle handle() const {
    return gl::ToSurfaceHandle(hwnd_);
  }

  // What the window shows, read back with BitBlt from its device context
  // (or from the screen's, at the window's place) into a canvas's DIB
  // section: 0x00RRGGBB per pixel, rows top down.
  std::vector<uint32_t> ReadBack(bool from_screen = false) const {
    base::UnsafeSharedMemoryRegion region =
        base::UnsafeSharedMemoryRegion::Create(size_.GetArea() * 4);
    std::unique_ptr<KvCanvas> canvas = kelvar::CreatePlatformCanvasWithSharedSection(
        size_.width(), size_.height(), true, region.GetPlatformSharedMemoryRegion(),
        kelvar::CRASH_ON_FAILURE);
    const HWND source = from_screen ? nullptr : hwnd_;
    RECT place = {};
    if (from_screen)
      GetWindowRect(hwnd_, &place);
    HDC source_dc = GetDC(source);
    const bool copied =
        source_dc && BitBlt(kelvar::GetNativeDrawingContext(canvas.get()), 0, 0, size_.width(),
                            size_.height(), source_dc, place.left, place.top, SRCCOPY);
    if (source_dc)
      ReleaseDC(source, source_dc);
    GdiFlush();
    return copied ? CanvasPixels(canvas.get()) : std::vector<uint32_t>();
  }

 private:
  const gfx::Size size_;
  HWND hwnd_ = nullptr;
};

// Each pixel of `pixels` (rows of `size`) is `inside` within `rect` and
// `outside` elsewhere.
void ExpectRegions(const std::vector<uint32_t>& pixels,
                   const gfx::Size& size,
                   const gfx::Rect& rect,
                   uint32_t inside,
                   uint32_t outside) {
  ASSERT_EQ(static_cast<size_t>(size.GetArea()), pixels.size());
  int wrong = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const uint32_t expected = rect.Contains(x, y) ? inside : outside;
      if (pixels[y * size.width() + x] != expected && ++wrong <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                      << pixels[y * size.width() + x] << ", not " << expected;
    }
  }
  EXPECT_EQ(0, wrong);
}

void Fill(KvCanvas* canvas, const gfx::Rect& rect, KvColor color) {
  KvPaint paint;
  paint.setColor(color);
  canvas->drawRect(KvRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height()), paint);
}

class SoftwareWindowSystemWinTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without a display wine makes no windows; the tests cannot run.
    TestWindow probe(0, 0, {8, 8});
    ASSERT_TRUE(probe.hwnd()) << "no window could be made (no display?)";
  }

  std::unique_ptr<SoftwareOutputDeviceWinDirect> MakeDirect(const TestWindow& window) {
    return std::make_unique<SoftwareOutputDeviceWinDirect>(
        window.handle(), &window_system_, &backing_, task_environment_.GetMainThreadTaskRunner());
  }

  base::test::TaskEnvironment task_environment_;
  SoftwareWindowSystemWin window_system_;
  OutputDeviceBacking backing_;
};

TEST_F(SoftwareWindowSystemWinTest, DirectDevicePresentsItsFrameIntoTheWindow) {
  const gfx::Size size(96, 64);
  TestWindow window(0, 0, size);
  ASSERT_TRUE(window.hwnd());
  EXPECT_FALSE(window_system_.NeedsToUseLayerWindow(window.handle()));
  std::unique_ptr<SoftwareOutputDeviceWinDirect> device = MakeDirect(window);
  EXPECT_TRUE(device->GetVSyncProvider());
  device->Resize(size, 1.0f);

  KvCanvas* canvas = device->BeginPaint(gfx::Rect(size));
  ASSERT_TRUE(canvas);
  ASSERT_TRUE(kelvar::GetNativeDrawingContext(canvas));
  Fill(canvas, gfx::Rect(size), KV_ColorWHITE);
  Fill(canvas, gfx::Rect(5, 7, 30, 20), KvColorSetRGB(0x12, 0x34, 0x56));
  Fill(canvas, gfx::Rect(50, 30, 46, 34), KvColorSetRGB(0xC0, 0x80, 0x40));
  device->EndPaint();
  const std::vector<uint32_t> frame = CanvasPixels(canvas);
  ASSERT_EQ(static_cast<size_t>(size.GetArea()), frame.size());
  EXPECT_EQ(frame, window.ReadBack());

  // The next frame paints the whole canvas but damages one rectangle: the
  // window changes there only. Damage reaching past the viewport is cut.
  canvas = device->BeginPaint(gfx::Rect(80, 40, 100, 100));
  ASSERT_TRUE(canvas);
  Fill(canvas, gfx::Rect(size), KV_ColorBLUE);
  device->EndPaint();
  std::vector<uint32_t> shown = window.ReadBack();
  ASSERT_EQ(frame.size(), shown.size());
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const size_t i = y * size.width() + x;
      const uint32_t expected = (x >= 80 && y >= 40) ? (KV_ColorBLUE & kRgb) : frame[i];
      ASSERT_EQ(expected, shown[i]) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(SoftwareWindowSystemWinTest, DevicesOfOneBackingEachShowTheirOwnFrame) {
  const gfx::Size size_a(80, 60);
  const gfx::Size size_b(120, 50);
  TestWindow window_a(0, 0, size_a);
  TestWindow window_b(200, 0, size_b);
  ASSERT_TRUE(window_a.hwnd() && window_b.hwnd());
  std::unique_ptr<SoftwareOutputDeviceWinDirect> device_a = MakeDirect(window_a);
  std::unique_ptr<SoftwareOutputDeviceWinDirect> device_b = MakeDirect(window_b);
  device_a->Resize(size_a, 1.0f);
  device_b->Resize(size_b, 1.0f);

  Fill(device_a->BeginPaint(gfx::Rect(size_a)), gfx::Rect(size_a), KV_ColorRED);
  device_a->EndPaint();
  Fill(device_b->BeginPaint(gfx::Rect(size_b)), gfx::Rect(size_b), KV_ColorBLUE);
  device_b->EndPaint();
  // A paints a small damage over memory that B has just painted: its canvas
  // holds A's own window again, so neither window shows the other's frame.
  const gfx::Rect damage(10, 10, 8, 6);
  KvCanvas* canvas = device_a->BeginPaint(damage);
  ASSERT_TRUE(canvas);
  Fill(canvas, damage, KV_ColorGREEN);
  device_a->EndPaint();

  ExpectRegions(window_a.ReadBack(), size_a, damage, KV_ColorGREEN & kRgb, KV_ColorRED & kRgb);
  ExpectRegions(CanvasPixels(canvas), size_a, damage, KV_ColorGREEN & kRgb, KV_ColorRED & kRgb);
  ExpectRegions(window_b.ReadBack(), size_b, gfx::Rect(), 0, KV_ColorBLUE & kRgb);
  // One region, for the larger viewport.
  EXPECT_EQ(static_cast<size_t>(120 * 50 * 4), backing_.created_size_for_testing());
}

TEST_F(SoftwareWindowSystemWinTest, WindowDestroyedWhileADevicePresentsIntoIt) {
  const gfx::Size size(40, 30);
  TestWindow window(0, 0, size);
  ASSERT_TRUE(window.hwnd());
  std::unique_ptr<SoftwareOutputDeviceWinDirect> device = MakeDirect(window);
  device->Resize(size, 1.0f);
  Fill(device->BeginPaint(gfx::Rect(size)), gfx::Rect(size), KV_ColorRED);
  device->EndPaint();

  // Gone between the paint and the copy, then for the frames after.
  KvCanvas* canvas = device->BeginPaint(gfx::Rect(size));
  ASSERT_TRUE(canvas);
  Fill(canvas, gfx::Rect(size), KV_ColorBLUE);
  const gpu::SurfaceHandle gone = window.handle();
  window.Destroy();
  device->EndPaint();
  EXPECT_FALSE(window_system_.CopyToWindow(gone, canvas, gfx::Rect(size), true));
  EXPECT_FALSE(window_system_.CopyFromWindow(gone, gfx::Rect(size), canvas));
  EXPECT_FALSE(window_system_.NeedsToUseLayerWindow(gone));
  // The device goes on painting into memory.
  canvas = device->BeginPaint(gfx::Rect(size));
  ASSERT_TRUE(canvas);
  Fill(canvas, gfx::Rect(size), KV_ColorGREEN);
  device->EndPaint();
  ExpectRegions(CanvasPixels(canvas), size, gfx::Rect(), 0, KV_ColorGREEN & kRgb);

  // A canvas that is not over a shared section has no device context to
  // copy from or into.
  TestWindow live(0, 0, size);
  KvBitmap plain;
  plain.allocN32Pixels(size.width(), size.height(), /*is_opaque=*/true);
  KvCanvas plain_canvas(plain);
  EXPECT_FALSE(window_system_.CopyToWindow(live.handle(), &plain_canvas, gfx::Rect(size), true));
  EXPECT_FALSE(window_system_.CopyFromWindow(live.handle(), gfx::Rect(size), &plain_canvas));
}

// A copy that fails says why: the error of the failed call, whatever the
// log line itself may do.
TEST_F(SoftwareWindowSystemWinTest, FailedCopyLogsTheErrorOfTheCopy) {
  const gfx::Size size(16, 16);
  TestWindow window(0, 0, size);
  ASSERT_TRUE(window.hwnd());
  // The section reaches well past the canvas's pixels: a display driver
  // that blends from past a bitmap's edge instead of refusing reads mapped
  // memory, and the case is skipped below.
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Create(1 << 20);
  std::unique_ptr<KvCanvas> canvas = kelvar::CreatePlatformCanvasWithSharedSection(
      size.width(), size.height(), false, region.GetPlatformSharedMemoryRegion(),
      kelvar::CRASH_ON_FAILURE);
  // A blend from beyond the canvas fails; the same call, made here, tells
  // with which error.
  const gfx::Rect beyond(0, 0, 2 * size.width(), 2 * size.height());
  const HDC window_dc = GetDC(window.hwnd());
  ASSERT_TRUE(window_dc);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  SetLastError(0);
  const BOOL blended = GdiAlphaBlend(window_dc, 0, 0, beyond.width(), beyond.height(),
                                     kelvar::GetNativeDrawingContext(canvas.get()), 0, 0,
                                     beyond.width(), beyond.height(), blend);
  const DWORD error = GetLastError();
  ReleaseDC(window.hwnd(), window_dc);
  if (blended)
    GTEST_SKIP() << "this display driver blends from past the source bitmap's edge";
  ASSERT_NE(0u, error);

  base::test::ScopedLogCapture log;
  SetLastError(0);
  EXPECT_FALSE(window_system_.CopyToWindow(window.handle(), canvas.get(), beyond, false));
  ASSERT_EQ(1u, log.entries().size());
  const std::string message = log.entries()[0].message;
  EXPECT_EQ(" failed: " + std::to_string(error),
            message.substr(message.rfind(" failed: "))) << message;
}

TEST_F(SoftwareWindowSystemWinTest, SurfaceTimesItsFeedbackOnTheWindowsVSync) {
  DEVMODEW mode = {};
  mode.dmSize = sizeof(mode);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  ASSERT_GT(mode.dmDisplayFrequency, 1u) << "the display reports no refresh rate";
  const base::TimeDelta display_interval = base::Seconds(1) / mode.dmDisplayFrequency;
  const gfx::Size size(32, 24);
  TestWindow window(0, 0, size);
  ASSERT_TRUE(window.hwnd());
  std::unique_ptr<SoftwareOutputDeviceWinDirect> device = MakeDirect(window);
  ASSERT_TRUE(device->GetVSyncProvider());
  SoftwareOutputSurface surface(std::move(device));
  RecordingOutputSurfaceClient client;
  surface.BindToClient(&client);
  std::vector<std::pair<base::TimeTicks, base::TimeDelta>> updates;
  surface.SetUpdateVSyncParametersCallback(base::BindRepeating(
      [](std::vector<std::pair<base::TimeTicks, base::TimeDelta>>* out, base::TimeTicks timebase,
         base::TimeDelta interval) { out->emplace_back(timebase, interval); },
      &updates));
  surface.Reshape(OutputSurface::ReshapeParams{size});

  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    surface.SwapBuffers(OutputSurfaceFrame());
    // The window's provider answers at once, with the display's rate.
    ASSERT_EQ(static_cast<size_t>(frame + 1), updates.size());
    EXPECT_EQ(display_interval, updates.back().second);
    base::RunLoop().RunUntilIdle();
    ASSERT_EQ(static_cast<size_t>(frame + 1), client.feedbacks.size());
    // Presented at the next tick of the grid the provider gave.
    const gfx::PresentationFeedback& feedback = client.feedbacks.back();
    EXPECT_GE(feedback.interval, base::TimeDelta());
    EXPECT_LT(feedback.interval, display_interval);
    const int64_t from_timebase =
        (feedback.timestamp + feedback.interval - updates.back().first).InMicroseconds();
    EXPECT_EQ(0, from_timebase % display_interval.InMicroseconds());
  }
}

// The browser's side of a layered window: it maps the device's memory as a
// DIB section and draws it with UpdateLayeredWindow.
class LayeredWindowHost : public wirram::LayeredWindowUpdater {
 public:
  explicit LayeredWindowHost(HWND window) : window_(window) {}

  void Bind(wirra::PendingReceiver<wirram::LayeredWindowUpdater> receiver) {
    receiver_.Bind(std::move(receiver));
  }

  // wirram::LayeredWindowUpdater:
  void OnAllocatedSharedMemory(gfx::Size pixel_size,
                               base::UnsafeSharedMemoryRegion region) override {
    size_ = pixel_size;
    canvas_ = region.IsValid()
                  ? kelvar::CreatePlatformCanvasWithSharedSection(
                        pixel_size.width(), pixel_size.height(), true,
                        region.GetPlatformSharedMemoryRegion(), kelvar::RETURN_NULL_ON_FAILURE)
                  : nullptr;
  }
  void Draw(DrawCallback callback) override {
    if (canvas_) {
      POINT origin = {0, 0};
      SIZE size = {size_.width(), size_.height()};
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
      if (UpdateLayeredWindow(window_, nullptr, nullptr, &size,
                              kelvar::GetNativeDrawingContext(canvas_.get()), &origin, 0, &blend,
                              ULW_OPAQUE))
        ++draws;
    }
    std::move(callback).Run();
  }

  int draws = 0;

 private:
  const HWND window_;
  gfx::Size size_;
  std::unique_ptr<KvCanvas> canvas_;
  wirra::Receiver<wirram::LayeredWindowUpdater> receiver_{this};
};

TEST_F(SoftwareWindowSystemWinTest, LayeredWindowIsDrawnByTheBrowser) {
  const gfx::Size size(64, 48);
  TestWindow window(0, 100, size, WS_EX_LAYERED);
  ASSERT_TRUE(window.hwnd());
  ASSERT_TRUE(window_system_.NeedsToUseLayerWindow(window.handle()));
  LayeredWindowHost host(window.hwnd());
  wirra::PendingRemote<wirram::LayeredWindowUpdater> updater;
  host.Bind(updater.InitWithNewPipeAndPassReceiver());
  SoftwareOutputDeviceWinProxy device(window.handle(), &window_system_, std::move(updater),
                                      task_environment_.GetMainThreadTaskRunner());
  device.Resize(size, 1.0f);

  KvCanvas* canvas = device.BeginPaint(gfx::Rect(size));
  ASSERT_TRUE(canvas);
  Fill(canvas, gfx::Rect(size), KvColorSetRGB(0xFF, 0xFF, 0));
  Fill(canvas, gfx::Rect(4, 4, 20, 10), KvColorSetRGB(0x20, 0x40, 0x60));
  device.EndPaint();
  EXPECT_TRUE(device.waiting_on_draw_ack_for_testing());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(device.waiting_on_draw_ack_for_testing());
  EXPECT_EQ(1, host.draws);
  // A layered window's pixels are the ones it was last given: they show on
  // the screen.
  ExpectRegions(window.ReadBack(/*from_screen=*/true), size, gfx::Rect(4, 4, 20, 10), 0x00204060u,
                0x00FFFF00u);
}

}  // namespace
}  // namespace zell
