#include "zell_common/frame_sinks/copy_output_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace zell::copy_output {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(CopyOutputUtilTest, ComputeResultRect) {
  struct Case {
    gfx::Rect area;
    gfx::Vector2d from;
    gfx::Vector2d to;
    gfx::Rect expected;
  } cases[] = {
      // Identity keeps the rect as is, also at the int edges.
      {{1, 2, 3, 4}, {5, 5}, {5, 5}, {1, 2, 3, 4}},
      {{kMax - 1, 0, 1, 1}, {3, 3}, {3, 3}, {kMax - 1, 0, 1, 1}},
      // Exact integer scaling.
      {{0, 0, 100, 50}, {2, 2}, {1, 1}, {0, 0, 50, 25}},
      {{10, 20, 30, 40}, {1, 1}, {2, 3}, {20, 60, 60, 120}},
      // Fractions: origin rounds down, far edge up.
      {{1, 1, 1, 1}, {3, 3}, {2, 2}, {0, 0, 2, 2}},
      {{5, 0, 5, 3}, {3, 2}, {1, 1}, {1, 0, 3, 2}},
      // Negative origins round towards -infinity.
      {{-3, -1, 2, 1}, {2, 2}, {1, 1}, {-2, -1, 2, 1}},
      {{-1, -1, 1, 1}, {3, 3}, {1, 1}, {-1, -1, 1, 1}},
      // Independent axes.
      {{0, 0, 1920, 1080}, {1920, 1080}, {1280, 720}, {0, 0, 1280, 720}},
      // Empty areas stay empty at the scaled origin.
      {{1, 1, 0, 0}, {3, 3}, {2, 2}, {0, 0, 0, 0}},
      {{4, 4, 0, 7}, {1, 1}, {2, 2}, {8, 8, 0, 0}},
      // Large scales clamp at the int range instead of overflowing; a span
      // wholly below it becomes empty.
      {{0, 0, kMax, kMax}, {1, 1}, {kMax, kMax}, {0, 0, kMax, kMax}},
      {{kMax - 1, 0, 1, 1}, {1, 1}, {2, 1}, {kMax, 0, 0, 1}},
      {{kMin, kMin, 10, 10}, {1, 1}, {kMax, kMax}, {kMin, kMin, 0, 0}},
      {{-10, 0, 20, 1}, {1, 1}, {kMax, 1}, {kMin, 0, kMax, 1}},
      // Large denominators shrink to at least one covering pixel.
      {{0, 0, 1, 1}, {kMax, kMax}, {1, 1}, {0, 0, 1, 1}},
      {{kMax - 10, kMin, 10, 10}, {kMax, kMax}, {1, 1}, {0, -2, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.ToString() + " " + c.from.ToString() + " -> " + c.to.ToString());
    const gfx::Rect result = ComputeResultRect(c.area, c.from, c.to);
    EXPECT_EQ(result, c.expected);
    // The result never reaches past the int range.
    EXPECT_LE(static_cast<int64_t>(result.x()) + result.width(), kMax);
    EXPECT_LE(static_cast<int64_t>(result.y()) + result.height(), kMax);
  }
}

// Mapping a selection back into the source with the inverse scales covers
// the source pixels the selection was made from.
TEST(CopyOutputUtilTest, InverseMappingCoversSource) {
  const gfx::Vector2d from(7, 5);
  const gfx::Vector2d to(3, 4);
  for (int x = -4; x < 12; ++x) {
    for (int w = 1; w < 9; ++w) {
      const gfx::Rect source(x, x, w, w);
      const gfx::Rect scaled = ComputeResultRect(source, from, to);
      const gfx::Rect back = ComputeResultRect(scaled, to, from);
      EXPECT_TRUE(back.Contains(source)) << source.ToString() << " " << back.ToString();
    }
  }
}

TEST(CopyOutputUtilDeathTest, NonPositiveScalesAreRefused) {
  EXPECT_DEATH(ComputeResultRect(gfx::Rect(1, 1), gfx::Vector2d(0, 1), gfx::Vector2d(1, 1)), "");
  EXPECT_DEATH(ComputeResultRect(gfx::Rect(1, 1), gfx::Vector2d(1, 1), gfx::Vector2d(1, -1)), "");
}

}  // namespace
}  // namespace zell::copy_output
