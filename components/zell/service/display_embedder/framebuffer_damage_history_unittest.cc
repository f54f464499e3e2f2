#include "components/zell/service/display_embedder/framebuffer_damage_history.h"

#include <gtest/gtest.h>

namespace zell {
namespace {

const gfx::Size kSize(100, 80);
const gfx::Rect kFull(kSize);

// Three rotating buffers: each is drawn again three swaps after it was
// last drawn, so it lacks the damage of the two swaps in between.
TEST(FramebufferDamageHistoryTest, TheNextBufferLacksTheSwapsSinceItWasDrawn) {
  FramebufferDamageHistory history(3);
  history.FrameBuffersChanged(kSize);
  const gfx::Rect a(0, 0, 10, 10), b(20, 20, 5, 5), c(50, 0, 10, 40), d(90, 70, 10, 10);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), kFull);
  history.FrameSwapped(a);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), kFull);
  history.FrameSwapped(b);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), kFull);
  history.FrameSwapped(c);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), gfx::UnionRects(b, c));
  history.FrameSwapped(d);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), gfx::UnionRects(c, d));

  // A skipped swap's damage joins the latest swap's.
  const gfx::Rect skipped(0, 60, 5, 5);
  history.SkippedSwapWithDamage(skipped);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), gfx::UnionRects(c, gfx::UnionRects(d, skipped)));

  // New buffers (a reshape, more buffers, recreated buffers) start over.
  history.FrameBuffersChanged(gfx::Size(40, 40));
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), gfx::Rect(40, 40));
  history.SkippedSwapWithDamage(skipped);
  history.FrameSwapped(a);
  history.FrameSwapped(b);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), gfx::Rect(40, 40));
  history.FrameSwapped(c);
  EXPECT_EQ(history.GetCurrentFrameBufferDamage(), gfx::UnionRects(b, c));
}

}  // namespace
}  // namespace zell
