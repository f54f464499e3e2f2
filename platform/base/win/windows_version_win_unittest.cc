#include "base/win/windows_version.h"

#include <gtest/gtest.h>

namespace base::win {
namespace {

TEST(WindowsVersionTest, MapsKernelNumbersToReleases) {
  struct {
    unsigned major, minor, build;
    Version expected;
  } cases[] = {
      {5, 0, 2195, Version::PRE_XP},   {5, 1, 2600, Version::XP},
      {5, 2, 3790, Version::SERVER_2003}, {6, 0, 6002, Version::VISTA},
      {6, 1, 7601, Version::WIN7},     {6, 2, 9200, Version::WIN8},
      {6, 3, 9600, Version::WIN8_1},   {10, 0, 19045, Version::WIN10},
      {10, 0, 22000, Version::WIN11},  {11, 0, 0, Version::WIN_LAST},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, MajorMinorBuildToVersion(c.major, c.minor, c.build))
        << c.major << "." << c.minor << "." << c.build;
  }
}

TEST(WindowsVersionTest, RunningSystemIsKnown) {
  const VersionNumber number = GetVersionNumber();
  EXPECT_GE(number.major, 5u);
  EXPECT_EQ(MajorMinorBuildToVersion(number.major, number.minor, number.build), GetVersion());
  EXPECT_GE(GetVersion(), Version::WIN7);
}

}  // namespace
}  // namespace base::win
