/*
 * Checks on a plain device when its surface is kept, replaced or missing, and that a swap is
 * acknowledged only once the task loop runs. Each test sets up a task environment first, because
 * the device's default constructor needs a current task runner.
 */
#include "components/zell/service/display/software_output_device.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/zell/service/display/output_surface_frame.h"
#include "kelvar/core/kv_pixmap.h"

namespace zell {
namespace {

TEST(SoftwareOutputDeviceTest, ResizeKeepsTheSurfaceForTheSameSize) {
  base::test::TaskEnvironment task_environment;
  SoftwareOutputDevice device;
  EXPECT_FALSE(device.BeginPaint(gfx::Rect(10, 10)));

  device.Resize(gfx::Size(20, 10), 1.f);
  KvCanvas* canvas = device.BeginPaint(gfx::Rect(5, 5));
  ASSERT_TRUE(canvas);
  canvas->clear(KvColorSetARGB(255, 1, 2, 3));
  device.EndPaint();
  KvSurface* surface = device.surface();
  // Only the scale factor differs, so the surface must stay the same.
  device.Resize(gfx::Size(20, 10), 2.f);
  EXPECT_EQ(device.surface(), surface);
  KvPixmap pixmap;
  ASSERT_TRUE(surface->peekPixels(&pixmap));
  // The last pixel of the 20x10 surface lies outside the 5x5 damage, so its colour shows that the
  // canvas is not clipped to the damage.
  EXPECT_EQ(pixmap.getColor(19, 9), KvColorSetARGB(255, 1, 2, 3));
  EXPECT_TRUE(pixmap.info().isOpaque());
  EXPECT_EQ(device.damage_rect(), gfx::Rect(5, 5));

  device.Resize(gfx::Size(), 1.f);
  EXPECT_FALSE(device.BeginPaint(gfx::Rect(1, 1)));
  EXPECT_EQ(device.MaxFramesPending(), 1);
  EXPECT_FALSE(device.SupportsOverridePlatformSize());
  EXPECT_FALSE(device.GetVSyncProvider());
}

TEST(SoftwareOutputDeviceTest, SwapIsAcknowledgedLaterWithTheSizeAtSwapTime) {
  base::test::TaskEnvironment task_environment;
  SoftwareOutputDevice device;
  device.Resize(gfx::Size(30, 20), 1.f);
  gfx::Size acked;
  int acks = 0;
  device.OnSwapBuffers(base::BindOnce(
                           [](gfx::Size* out, int* count, const gfx::Size& size) {
                             *out = size;
                             ++*count;
                           },
                           &acked, &acks),
                       OutputSurfaceFrame());
  EXPECT_EQ(acks, 0);
  // Resizing while the task is pending tells the size at the swap apart from the current one.
  device.Resize(gfx::Size(50, 50), 1.f);
  task_environment.RunUntilIdle();
  EXPECT_EQ(acks, 1);
  EXPECT_EQ(acked, gfx::Size(30, 20));
}

}  // namespace
}  // namespace zell
