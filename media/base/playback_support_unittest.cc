/*
 * Pins down three lookups that decide how playback is measured and supported: the metric names of
 * watch time keys, the demuxer memory limits, and whether Media Foundation playback is available.
 * The first two are checked against literal values; the last depends on a Windows version and a
 * feature flag, which the test overrides for each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/test/scoped_feature_list.h"
#include "media/base/demuxer_memory_limit.h"
#include "media/base/media_foundation_support.h"
#include "media/base/media_switches.h"
#include "media/base/watch_time_keys.h"

namespace media {
namespace {

TEST(WatchTimeKeysTest, NamesAndTheirLengths) {
  const struct {
    int key;
    const char* name;
  } kCases[] = {
      {0, "Media.WatchTime.Audio.All"},
      {3, "Media.WatchTime.Audio.SRC"},
      {22, "Media.WatchTime.AudioVideo.DisplayFullscreen"},
      {34, "Media.WatchTime.AudioVideo.Background.EmbeddedExperience"},
      {38, "Media.WatchTime.AudioVideo.Muted.SRC"},
  };
  for (const auto& c : kCases) {
    const std::string_view name = ConvertWatchTimeKeyToStringForUma(static_cast<WatchTimeKey>(c.key));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(name.size(), std::string_view(c.name).size());
  }
  // Literal lengths check the size independently of the strings in the table above: 25 for the
  // shortest name there, 56 for the longest.
  EXPECT_EQ(ConvertWatchTimeKeyToStringForUma(static_cast<WatchTimeKey>(0)).size(), 25u);
  EXPECT_EQ(ConvertWatchTimeKeyToStringForUma(static_cast<WatchTimeKey>(34)).size(), 56u);
  for (int key : {2, 11, 18, 30, 37, 39, 65, 1000}) {
    const std::string_view name = ConvertWatchTimeKeyToStringForUma(static_cast<WatchTimeKey>(key));
    // A null data pointer is required, not just an empty view, so a view of "" would fail. The
    // keys include gaps between named ones as well as numbers far above them, such as 1000.
    EXPECT_EQ(name.data(), nullptr) << key;
    EXPECT_EQ(name.size(), 0u);
  }
  EXPECT_STREQ(kWatchTimeUnderflowCount, "UnderflowCount");
  EXPECT_STREQ(kDiscardedWatchTimeAudioVideoMse, "Media.WatchTime.AudioVideo.Discarded.MSE");
}

TEST(DemuxerMemoryLimitTest, LimitsPerStreamTypeIgnoreTheirArguments) {
  const AudioDecoderConfig audio;
  const VideoDecoderConfig video;
  // The cast gives both list elements one type; a bare nullptr would keep the loop's list from
  // being deduced. Null has to yield the same limit as a real config.
  for (const AudioDecoderConfig* config : {&audio, static_cast<const AudioDecoderConfig*>(nullptr)})
    EXPECT_EQ(GetDemuxerStreamAudioMemoryLimit(config), 12u * 1024 * 1024);
  for (DemuxerType type : {DemuxerType::kUnknownDemuxer, DemuxerType::kMediaUrlDemuxer}) {
    EXPECT_EQ(GetDemuxerStreamVideoMemoryLimit(type, nullptr), 150u * 1024 * 1024);
    EXPECT_EQ(GetDemuxerStreamVideoMemoryLimit(type, &video), 150u * 1024 * 1024);
    // 162 MiB, the sum of the 12 MiB audio and 150 MiB video limits.
    EXPECT_EQ(GetDemuxerMemoryLimit(type), 169869312u);
  }
}

// Both conditions must hold: 10 fails with the feature on, 30 fails with it off, and 11 with the
// feature is the lowest version here that passes.
TEST(MediaFoundationSupportTest, NeedsAVersionAboveTenAndTheFeature) {
  const struct {
    int version;
    bool feature;
    bool supported;
  } kCases[] = {
      {0, true, false}, {10, true, false}, {11, true, true},
      {11, false, false}, {30, false, false}, {30, true, true},
  };
  for (const auto& c : kCases) {
    // Both overrides live for one iteration, so no case sees the feature state or version of the
    // one before it.
    base::test::ScopedFeatureList features;
    features.InitWithFeatureState(kMediaFoundationClearPlayback, c.feature);
    ScopedWindowsVersionForTesting version(c.version);
    EXPECT_EQ(SupportMediaFoundationClearPlayback(), c.supported) << c.version << c.feature;
    EXPECT_EQ(SupportMediaFoundationPlayback(), c.supported);
  }
}

}  // namespace
}  // namespace media
