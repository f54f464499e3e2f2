/*
 * Checks SysInfo against the real machine, where only relations between values can be tested, and
 * then under test overrides with exact expectations. The overrides persist between calls, so the
 * steps of the second test depend on their order, and it clears both overrides before it ends.
 */
#include "base/system/sys_info.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(SysInfoTest, RealValuesAreSane) {
  EXPECT_GT(SysInfo::AmountOfPhysicalMemory(), 0u);
  EXPECT_EQ(static_cast<uint64_t>(SysInfo::AmountOfPhysicalMemoryMB()),
            SysInfo::AmountOfPhysicalMemory() / (1024 * 1024));
  EXPECT_LE(SysInfo::AmountOfAvailablePhysicalMemory(),
            SysInfo::AmountOfPhysicalMemory());
  EXPECT_GE(SysInfo::NumberOfProcessors(), 1);
  EXPECT_FALSE(SysInfo::OperatingSystemName().empty());
  EXPECT_FALSE(SysInfo::OperatingSystemVersion().empty());
}

TEST(SysInfoTest, MemoryOverrideDrivesLowEndRule) {
  // The low-end limit is inclusive: 512 MB counts as low end, 513 MB does not.
  struct {
    uint64_t mb;
    bool low_end;
  } cases[] = {{100, true}, {300, true}, {512, true}, {513, false},
               {8192, false}};
  for (const auto& c : cases) {
    SysInfo::SetAmountOfPhysicalMemoryMbForTesting(c.mb);
    EXPECT_EQ(SysInfo::AmountOfPhysicalMemory(), c.mb * 1024 * 1024);
    EXPECT_EQ(SysInfo::AmountOfPhysicalMemoryMB(), static_cast<int>(c.mb));
    EXPECT_EQ(SysInfo::IsLowEndDevice(), c.low_end) << c.mb;
  }
  SysInfo::SetIsLowEndDeviceForTesting(false);
  EXPECT_FALSE(SysInfo::IsLowEndDevice());
  // 100 MB alone would be low end, but the explicit override wins until nullopt clears it.
  SysInfo::SetAmountOfPhysicalMemoryMbForTesting(100);
  EXPECT_FALSE(SysInfo::IsLowEndDevice());
  SysInfo::SetIsLowEndDeviceForTesting(std::nullopt);
  EXPECT_TRUE(SysInfo::IsLowEndDevice());
  // A huge override is bounded rather than overflowing.
  SysInfo::SetAmountOfPhysicalMemoryMbForTesting(~uint64_t{0});
  EXPECT_GT(SysInfo::AmountOfPhysicalMemory(), uint64_t{1} << 60);
  SysInfo::SetAmountOfPhysicalMemoryMbForTesting(std::nullopt);
  EXPECT_GT(SysInfo::AmountOfPhysicalMemory(), 0u);
}

}  // namespace
}  // namespace base
