#include "lamc/paint/paint_op_buffer.h"

#include <gtest/gtest.h>
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/core/kv_surface.h"

namespace lamc {
namespace {

KvColor PixelAt(KvSurface* surface, int x, int y) {
  KvBitmap bitmap;
  bitmap.allocN32Pixels(1, 1);
  EXPECT_TRUE(surface->readPixels(bitmap, x, y));
  return bitmap.getColor(0, 0);
}

// The buffer replays its recordings under the canvas's matrix and clip,
// any number of times; each recording stands alone.
TEST(PaintOpBufferTest, PlaysBackRecordingsUnderTheCanvasState) {
  PaintOpBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  KvCanvas* canvas = buffer.StartRecording();
  KvPaint red;
  red.setColor(KV_ColorRED);
  canvas->drawRect(KvRect::MakeWH(10, 10), red);
  canvas->translate(100, 100);  // must not reach the next recording
  buffer.FinishRecording();
  buffer.StartRecording();
  buffer.FinishRecording();  // an empty recording adds nothing
  KvPaint green;
  green.setColor(KV_ColorGREEN);
  buffer.StartRecording()->drawRect(KvRect::MakeLTRB(10, 0, 20, 10), green);
  buffer.FinishRecording();
  EXPECT_EQ(buffer.size(), 3u);

  for (int round = 0; round < 2; ++round) {
    kv_sp<KvSurface> surface = KvSurface::MakeRasterN32Premul(40, 20);
    surface->getCanvas()->clear(KV_ColorTRANSPARENT);
    surface->getCanvas()->translate(5, 5);
    surface->getCanvas()->clipRect(KvRect::MakeLTRB(0, 0, 18, 10));
    buffer.Playback(surface->getCanvas(), PlaybackParams());
    EXPECT_EQ(PixelAt(surface.get(), 6, 6), KV_ColorRED);
    EXPECT_EQ(PixelAt(surface.get(), 16, 6), KV_ColorGREEN);
    // Clipped by the caller's clip.
    EXPECT_EQ(PixelAt(surface.get(), 24, 6), KV_ColorTRANSPARENT);
    EXPECT_EQ(PixelAt(surface.get(), 2, 2), KV_ColorTRANSPARENT);
    // The canvas state is restored.
    EXPECT_EQ(surface->getCanvas()->getSaveCount(), 1);
  }
}

TEST(PaintOpBufferDeathTest, MisuseIsFatal) {
  PaintOpBuffer buffer;
  EXPECT_DEATH(buffer.FinishRecording(), "without StartRecording");
  buffer.StartRecording();
  EXPECT_DEATH(buffer.StartRecording(), "while a recording is open");
  kv_sp<KvSurface> surface = KvSurface::MakeRasterN32Premul(4, 4);
  EXPECT_DEATH(buffer.Playback(surface->getCanvas(), PlaybackParams()), "still recording");
}

}  // namespace
}  // namespace lamc
