/*
 * Checks the text of status codes, the payload of a status, the comparison and printing of the
 * playback structs, and the order kept by Ranges. The cases are independent and share no fixture.
 */
#include "media/base/pipeline_status.h"

#include <sstream>

#include "media/base/ranges.h"
#include <gtest/gtest.h>

namespace media {
namespace {

TEST(PipelineStatusTest, CodesPrintTheirNamesAndRetiredCodesPrintNothing) {
  const struct {
    int code;
    const char* text;
  } kCases[] = {
      {0, "PIPELINE_OK"},
      {2, "PIPELINE_ERROR_NETWORK"},
      {6, "PIPELINE_ERROR_INITIALIZATION_FAILED"},
      {11, "PIPELINE_ERROR_INVALID_STATE"},
      {14, "DEMUXER_ERROR_NO_SUPPORTED_STREAMS"},
      {19, "AUDIO_RENDERER_ERROR"},
      {24, "PIPELINE_ERROR_DISCONNECTED"},
      {1, ""},
      {7, ""},
      {20, ""},
      {25, ""},
      {1000, ""},
  };
  for (const auto& c : kCases) {
    // The cast admits numbers without an enumerator: 1, 7 and 20 are gaps, 25 and 1000 lie above
    // PIPELINE_STATUS_MAX. The message "why" must not show up in either text form.
    const PipelineStatus status(static_cast<PipelineStatusCodes>(c.code), "why");
    EXPECT_EQ(PipelineStatusToString(status), c.text) << c.code;
    std::ostringstream out;
    out << status;
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(PipelineStatusTest, OkCarriesNoPayloadWhateverItsMessage) {
  const PipelineStatus ok(PIPELINE_OK, "ignored");
  EXPECT_TRUE(ok.is_ok());
  EXPECT_EQ(ok.message(), "");
  EXPECT_EQ(PipelineStatusToString(ok), "PIPELINE_OK");

  PipelineStatus error(PIPELINE_ERROR_READ, "short read");
  ASSERT_FALSE(error.is_ok());
  EXPECT_EQ(error.group(), "PipelineStatus");
  EXPECT_EQ(error.message(), "short read");
  EXPECT_EQ(error.data()->frames.size(), 1u);
  // Construction already recorded one frame, so adding a location makes two.
  error.AddLocation();
  EXPECT_EQ(error.data()->frames.size(), 2u);
}

TEST(PipelineStatusTest, StatisticsAndInfosCompareEveryField) {
  PipelineStatistics a, b;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.video_frame_duration_average, kNoTimestamp);
  b.video_frame_duration_average = base::Milliseconds(33);
  EXPECT_NE(a, b);
  // Copying removes the difference in duration, so the next inequality can come only from the
  // nested video info.
  b = a;
  b.video_pipeline_info.is_platform_decoder = true;
  EXPECT_NE(a, b);

  AudioPipelineInfo x, y;
  y.is_platform_decoder = true;
  EXPECT_NE(x, y);
  y.is_platform_decoder = false;
  EXPECT_EQ(x, y);

  VideoPipelineInfo info{true, VideoDecoderType::kVpx};
  std::ostringstream out;
  out << info;
  // The name comes from GetDecoderName, so renaming a decoder doesn't break this; the flag prints
  // as 1, not "true".
  EXPECT_EQ(out.str(), "{decoder_type:" + GetDecoderName(VideoDecoderType::kVpx) +
                           ",is_platform_decoder:1}");
}

TEST(PipelineStatusTest, RangesKeepTheProducersOrder) {
  Ranges<base::TimeDelta> ranges;
  // The later range goes in first: sorting would put 0 s at start(0) instead of 5 s.
  ranges.Add(base::Seconds(5), base::Seconds(6));
  ranges.Add(base::Seconds(0), base::Seconds(2));
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges.start(0), base::Seconds(5));
  EXPECT_EQ(ranges.end(1), base::Seconds(2));
}

}  // namespace
}  // namespace media
