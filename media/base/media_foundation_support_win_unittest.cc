// The playback support queries on the running Windows version.

#include <gtest/gtest.h>

#include "base/test/scoped_feature_list.h"
#include "base/win/windows_version.h"
#include "media/base/media_foundation_support.h"
#include "media/base/media_switches.h"

namespace media {
namespace {

TEST(MediaFoundationSupportWinTest, FollowsTheRunningVersionAndTheFeature) {
  const base::win::Version version = base::win::GetVersion();
  EXPECT_NE(version, base::win::Version::PRE_XP) << "the version could not be read";
  for (bool enabled : {false, true}) {
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(kMediaFoundationClearPlayback, enabled);
    const bool expected = enabled && static_cast<int>(version) > 10;
    EXPECT_EQ(SupportMediaFoundationClearPlayback(), expected) << enabled;
    EXPECT_EQ(SupportMediaFoundationPlayback(), expected) << enabled;
    // An override for tests wins over the running version, and ends with
    // its scope.
    {
      ScopedWindowsVersionForTesting newer(11);
      EXPECT_EQ(SupportMediaFoundationClearPlayback(), enabled);
    }
    EXPECT_EQ(SupportMediaFoundationClearPlayback(), expected);
  }
}

}  // namespace
}  // namespace media
