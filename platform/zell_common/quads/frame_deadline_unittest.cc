/*
 * Checks when a deadline counts as zero, how frames become wall time, and what equality and the
 * text form cover. Times are whole microseconds, so the expected values are exact.
 */
#include "zell_common/quads/frame_deadline.h"

#include <gtest/gtest.h>

#include <limits>

namespace zell {
namespace {

// Turns a microsecond count into a time measured from the null TimeTicks.
base::TimeTicks Us(int64_t us) {
  return base::TimeTicks() + base::Microseconds(us);
}

TEST(FrameDeadlineTest, ZeroDeadline) {
  EXPECT_TRUE(FrameDeadline().IsZero());
  EXPECT_EQ(FrameDeadline::MakeZero(), FrameDeadline());
  EXPECT_EQ(FrameDeadline().frame_interval(), BeginFrameArgs::DefaultInterval());
  // The start time and the interval play no part: zero frames without the flag is zero even at 5
  // us.
  EXPECT_TRUE(FrameDeadline(Us(5), 0, base::Microseconds(10), false).IsZero());
  // A frame that asks for the default lower bound still waits.
  EXPECT_FALSE(FrameDeadline(Us(5), 0, base::Microseconds(10), true).IsZero());
  EXPECT_FALSE(FrameDeadline(Us(5), 1, base::Microseconds(10), false).IsZero());
}

TEST(FrameDeadlineTest, WallTime) {
  // The largest frame count that fits, used for both the far and the saturating case.
  constexpr uint32_t kNoDeadline = std::numeric_limits<uint32_t>::max();
  const base::TimeDelta interval = base::Microseconds(16666);
  // With a 16666 us interval, 3 frames from 1000 us end at 50998 us. The largest count still fits
  // in 64 bits at that interval, but not at FiniteMax(), where the result has to stop at Max().
  struct Case {
    const char* what;
    FrameDeadline deadline;
    std::optional<uint32_t> default_frames;
    base::TimeTicks expected;
  } cases[] = {
      {"own frames", FrameDeadline(Us(1000), 3, interval, false), std::nullopt,
       Us(1000 + 3 * 16666)},
      {"default ignored without the flag", FrameDeadline(Us(1000), 3, interval, false),
       10u, Us(1000 + 3 * 16666)},
      {"default raises", FrameDeadline(Us(1000), 3, interval, true), 10u,
       Us(1000 + 10 * 16666)},
      {"default never lowers", FrameDeadline(Us(1000), 12, interval, true), 10u,
       Us(1000 + 12 * 16666)},
      {"flag without a default", FrameDeadline(Us(1000), 3, interval, true),
       std::nullopt, Us(1000 + 3 * 16666)},
      {"zero", FrameDeadline(Us(1000), 0, interval, false), std::nullopt, Us(1000)},
      {"no deadline is far but finite",
       FrameDeadline(Us(0), kNoDeadline, interval, false), std::nullopt,
       Us(int64_t{kNoDeadline} * 16666)},
      {"saturates",
       FrameDeadline(Us(0), kNoDeadline, base::TimeDelta::FiniteMax(), false),
       std::nullopt, base::TimeTicks::Max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.deadline.ToWallTime(c.default_frames), c.expected) << c.what;
  }
}

TEST(FrameDeadlineTest, EqualityAndText) {
  const FrameDeadline a(Us(10), 2, base::Microseconds(100), true);
  EXPECT_EQ(a, FrameDeadline(Us(10), 2, base::Microseconds(100), true));
  // Each inequality changes one field, so it fails if that field is left out of the comparison.
  EXPECT_NE(a, FrameDeadline(Us(10), 2, base::Microseconds(100), false));
  EXPECT_NE(a, FrameDeadline(Us(11), 2, base::Microseconds(100), true));
  EXPECT_EQ(a.ToString(),
            "FrameDeadline(start: 10, frames: 2, interval: 100, lower bound: true)");
}

}  // namespace
}  // namespace zell
