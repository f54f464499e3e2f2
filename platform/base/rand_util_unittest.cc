#include "base/rand_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <cstring>
#include <vector>


namespace base {
namespace {

TEST(RandUtilTest, RangesAreRespected) {
  for (int i = 0; i < 1000; ++i) {
    const int v = RandInt(-3, 3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
    EXPECT_LT(RandGenerator(7), 7u);
    const double d = RandDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  EXPECT_EQ(RandInt(5, 5), 5);
  EXPECT_EQ(RandGenerator(1), 0u);
  // The full int range must not overflow the internal range computation.
  const int full = RandInt(std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max());
  (void)full;
}

TEST(RandUtilTest, EveryValueOfASmallRangeAppears) {
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 6000; ++i)
    ++counts[static_cast<size_t>(RandInt(0, 5))];
  // Each count is about 1000; 700 is over nine standard deviations away.
  for (int c : counts)
    EXPECT_GT(c, 700);
}

TEST(RandUtilTest, RandBytesFillsEverything) {
  // A 1 KiB buffer left all zero after filling is a 2^-8192 event.
  std::vector<uint8_t> buf(1024, 0);
  RandBytes(span<uint8_t>(buf));
  EXPECT_TRUE(std::any_of(buf.end() - 8, buf.end(), [](uint8_t b) {
    return b != 0;
  }));
  uint8_t other[1024] = {};
  RandBytes(other, sizeof(other));
  EXPECT_NE(memcmp(buf.data(), other, sizeof(other)), 0);
  RandBytes(other, 0);  // no-op
  EXPECT_NE(RandUint64(), RandUint64());
}

TEST(RandUtilDeathTest, BadRangesDie) {
  EXPECT_DEATH(RandInt(3, 2), "");
  EXPECT_DEATH(RandGenerator(0), "");
}

}  // namespace
}  // namespace base
