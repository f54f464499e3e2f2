/*
 * Checks the mapping from version numbers to Version with fixed triples, then checks that the
 * enumeration and kReleaseBuilds agree, and last runs the same functions on the live system. The
 * first test needs no particular Windows version, while the second expects at least Windows 7.
 */
#include "base/win/windows_version.h"

#include <iterator>

#include <gtest/gtest.h>

namespace base::win {
namespace {

TEST(WindowsVersionTest, MapsKernelNumbersToReleases) {
  // Besides exact first builds, the rows probe the gaps: 9999 lies before the first release, 17000
  // between two, 21996 just short of Windows 11, and 27000 past the last entry.
  struct {
    unsigned major, minor, build;
    Version expected;
  } cases[] = {
      {5, 0, 2195, Version::PRE_XP},       {5, 1, 2600, Version::XP},
      {5, 2, 3790, Version::SERVER_2003},  {6, 0, 6002, Version::VISTA},
      {6, 1, 7601, Version::WIN7},         {6, 2, 9200, Version::WIN8},
      {6, 3, 9600, Version::WIN8_1},       {10, 0, 9999, Version::WIN10},
      {10, 0, 10240, Version::WIN10},      {10, 0, 15063, Version::WIN10_1703},
      {10, 0, 16299, Version::WIN10_1709}, {10, 0, 17000, Version::WIN10_1709},
      {10, 0, 19045, Version::WIN10_22H2}, {10, 0, 21996, Version::WIN10_22H2},
      {10, 0, 22000, Version::WIN11},      {10, 0, 22631, Version::WIN11_23H2},
      {10, 0, 26100, Version::WIN11_24H2}, {10, 0, 27000, Version::WIN11_24H2},
      {11, 0, 0, Version::WIN_LAST},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, MajorMinorBuildToVersion(c.major, c.minor, c.build))
        << c.major << "." << c.minor << "." << c.build;
  }
  // Value 10 names Windows 10 version 1703; every release has a value of
  // its own, one above the one before.
  EXPECT_EQ(static_cast<int>(Version::WIN10_1703), 10);
  // Starts at 1 because each entry is compared with the one before it.
  for (size_t i = 1; i < std::size(kReleaseBuilds); ++i) {
    EXPECT_EQ(static_cast<int>(kReleaseBuilds[i].version),
              static_cast<int>(kReleaseBuilds[i - 1].version) + 1);
    EXPECT_GT(kReleaseBuilds[i].build, kReleaseBuilds[i - 1].build);
    EXPECT_EQ(MajorMinorBuildToVersion(10, 0, kReleaseBuilds[i].build), kReleaseBuilds[i].version);
    // One build short of a release still belongs to its predecessor, for example 16298 to
    // WIN10_1703.
    EXPECT_EQ(MajorMinorBuildToVersion(10, 0, kReleaseBuilds[i].build - 1),
              kReleaseBuilds[i - 1].version);
  }
  // Fails when a release is added to the enumeration but not to the table.
  EXPECT_EQ(static_cast<int>(Version::WIN_LAST),
            static_cast<int>(std::end(kReleaseBuilds)[-1].version) + 1);
}

TEST(WindowsVersionTest, RunningSystemIsKnown) {
  const VersionNumber number = GetVersionNumber();
  // Also fails on the all-zero result of an unsuccessful read.
  EXPECT_GE(number.major, 5u);
  EXPECT_EQ(MajorMinorBuildToVersion(number.major, number.minor, number.build), GetVersion());
  EXPECT_GE(GetVersion(), Version::WIN7);
}

}  // namespace
}  // namespace base::win
