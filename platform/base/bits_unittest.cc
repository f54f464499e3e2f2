#include "base/bits.h"

#include <gtest/gtest.h>

#include <limits>

namespace base::bits {
namespace {

TEST(BitsTest, PowersAndAlignment) {
  static_assert(IsPowerOfTwo(1) && IsPowerOfTwo(2) && IsPowerOfTwo(uint64_t{1} << 63));
  static_assert(!IsPowerOfTwo(0) && !IsPowerOfTwo(3) && !IsPowerOfTwo(-2));
  static_assert(!IsPowerOfTwo(std::numeric_limits<int>::min()));
  EXPECT_EQ(AlignUp(0u, 8u), 0u);
  EXPECT_EQ(AlignUp(1u, 8u), 8u);
  EXPECT_EQ(AlignUp(8u, 8u), 8u);
  EXPECT_EQ(AlignUp(size_t{4095}, size_t{4096}), 4096u);
  EXPECT_EQ(AlignDown(15u, 8u), 8u);
  EXPECT_EQ(AlignDown(7u, 8u), 0u);
  alignas(16) char buffer[32];
  EXPECT_EQ(AlignUp(buffer + 1, 16), buffer + 16);
  EXPECT_EQ(AlignDown(buffer + 17, 16), buffer + 16);
}

TEST(BitsTest, Logs) {
  const struct {
    uint32_t n;
    int floor;
    int ceiling;
  } kCases[] = {
      {0, -1, -1},        {1, 0, 0},          {2, 1, 1},         {3, 1, 2},
      {4, 2, 2},          {5, 2, 3},          {0x80000000u, 31, 31},
      {0x80000001u, 31, 32}, {0xFFFFFFFFu, 31, 32},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Log2Floor(c.n), c.floor) << c.n;
    EXPECT_EQ(Log2Ceiling(c.n), c.ceiling) << c.n;
  }
  EXPECT_EQ(CountLeadingZeroBits(uint32_t{0}), 32);
  EXPECT_EQ(CountLeadingZeroBits(uint64_t{1}), 63);
  EXPECT_EQ(CountLeadingZeroBits(uint8_t{0x10}), 3);
  EXPECT_EQ(CountTrailingZeroBits(uint32_t{8}), 3);
  EXPECT_EQ(LeftmostBit<uint16_t>(), 0x8000);
}

TEST(BitsDeathTest, BadAlignmentChecks) {
  EXPECT_DEATH(AlignUp(5u, 3u), "");
  EXPECT_DEATH(AlignUp(std::numeric_limits<uint32_t>::max(), 16u), "");
}

}  // namespace
}  // namespace base::bits
