/*
 * Checks the sum and peak rules of the layer allocation, the text forms, and the default encode
 * bitrate. The allocation tests run as sequences, each step relying on the state left by the one
 * before. Refused calls are followed by checks that the earlier state survived.
 */
#include "media/base/bitrate.h"

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(BitrateTest, ConstantAllocationSums) {
  VideoBitrateAllocation allocation;
  EXPECT_TRUE(allocation.SetBitrate(0, 0, 1000));
  EXPECT_TRUE(allocation.SetBitrate(0, 1, 500));
  EXPECT_EQ(allocation.GetSumBps(), 1500u);
  // Replaces the 1000, so the sum becomes 200 + 500.
  EXPECT_TRUE(allocation.SetBitrate(0, 0, 200));
  EXPECT_EQ(allocation.GetSumBps(), 700u);
  // Refused because the allocation is constant, whatever the value.
  EXPECT_FALSE(allocation.SetPeakBps(5000));
  // Uses the last valid index pair and brings the sum to exactly 2^32 - 1, so that one more bit
  // per second must fail.
  EXPECT_TRUE(allocation.SetBitrate(4, 3, 4294967295u - 700));
  const VideoBitrateAllocation before = allocation;
  EXPECT_FALSE(allocation.SetBitrate(1, 0, 1));
  EXPECT_EQ(allocation, before);
}

TEST(BitrateTest, VariableAllocationPeak) {
  VideoBitrateAllocation allocation(Bitrate::Mode::kVariable);
  EXPECT_EQ(allocation.GetPeakBps(), 1u);
  EXPECT_TRUE(allocation.SetBitrate(0, 0, 1000));
  // The sum overtook the initial peak of 1 and pulled it up to 1000.
  EXPECT_EQ(allocation.GetPeakBps(), 1000u);
  EXPECT_FALSE(allocation.SetPeakBps(999));
  EXPECT_TRUE(allocation.SetPeakBps(3000));
  EXPECT_FALSE(allocation.SetPeakBps(0));
  EXPECT_EQ(allocation.GetSumBitrate(), Bitrate::VariableBitrate(1000, 3000));
}

TEST(BitrateTest, Texts) {
  VideoBitrateAllocation allocation;
  EXPECT_EQ(allocation.ToString(), "Empty VideoBitrateAllocation");
  allocation.SetBitrate(0, 0, 100);
  allocation.SetBitrate(0, 1, 200);
  allocation.SetBitrate(1, 0, 300);
  EXPECT_EQ(allocation.ToString(),
            "active spatial layers: 2, {SL#0: {100, 200}, SL#1: {300}}, mode CBR");
  VideoBitrateAllocation gap(Bitrate::Mode::kVariable);
  gap.SetBitrate(0, 2, 50);
  // Lower temporal layers show as zeros, and the peak of 50 comes from the sum.
  EXPECT_EQ(gap.ToString(),
            "active spatial layers: 1, {SL#0: {0, 0, 50}}, mode VBR with peak bps 50");
  EXPECT_EQ(Bitrate::ConstantBitrate(5000).ToString(), "CBR: 5000 bps");
  EXPECT_EQ(Bitrate::VariableBitrate(5, 6).ToString(), "VBR: target 5 bps, peak 6 bps");
  EXPECT_STREQ(GetScalabilityModeName(SVCScalabilityMode::kL1T2), "L1T2");
  EXPECT_STREQ(GetScalabilityModeName(SVCScalabilityMode::kL3T3KeyShift), "L3T3_KEY_SHIFT");
  // 31 is the first value past the last mode.
  EXPECT_STREQ(GetScalabilityModeName(static_cast<SVCScalabilityMode>(31)), "");
}

TEST(BitrateTest, DefaultEncodeBitrate) {
  EXPECT_EQ(GetDefaultVideoEncodeBitrate(1280, 720, 30), 2000000u);
  EXPECT_EQ(GetDefaultVideoEncodeBitrate(640, 480, 30), 666666u);
  // Sides and rate are raised to 1, the quotient truncates to 0, and the lower limit of 10000
  // applies.
  EXPECT_EQ(GetDefaultVideoEncodeBitrate(0, 0, 0), 10000u);
  EXPECT_EQ(GetDefaultVideoEncodeBitrate(7680, 4320, 300), 720000000u);
}

}  // namespace
}  // namespace media
