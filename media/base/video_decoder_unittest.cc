/*
 * Tests stream configurations, decoder names, the thread count and the thumbnail decoder.
 * Configurations come from one helper that varies only the sizes. The thumbnail decoder is driven
 * by a scripted decoder that runs its callbacks inside each call, so a whole decode is over when
 * Start returns and no message loop is needed.
 */
#include "media/base/video_decoder.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/system/sys_info.h"
#include "media/base/decoder_buffer.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/base/video_thumbnail_decoder.h"

namespace media {
namespace {

// Everything but the three sizes is fixed to valid values, so a failed validity check can only be
// due to a size.
VideoDecoderConfig Vp9Config(gfx::Size coded, gfx::Rect visible, gfx::Size natural) {
  return VideoDecoderConfig(VideoCodec::kVP9, VP9PROFILE_PROFILE0,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC709(),
                            VideoTransformation(), coded, visible, natural, {});
}

TEST(VideoDecoderConfigTest, Validity) {
  EXPECT_FALSE(VideoDecoderConfig().IsValidConfig());
  EXPECT_TRUE(Vp9Config({320, 240}, {0, 0, 320, 240}, {320, 240}).IsValidConfig());
  // One pixel wider than the coded size.
  EXPECT_FALSE(Vp9Config({320, 240}, {0, 0, 321, 240}, {320, 240}).IsValidConfig());
  // The area is only 65536, but the width is one above the limit of 32767.
  EXPECT_FALSE(Vp9Config({32768, 2}, {0, 0, 2, 2}, {2, 2}).IsValidConfig());
  // Both sides are within the limit, but the area of 268451840 is above 2^28, which is 268435456.
  EXPECT_FALSE(Vp9Config({16384, 16385}, {0, 0, 2, 2}, {2, 2}).IsValidConfig());
}

TEST(VideoDecoderConfigTest, MatchesAndText) {
  const auto a = Vp9Config({320, 240}, {0, 0, 320, 240}, {320, 240});
  VideoDecoderConfig b = a;
  EXPECT_TRUE(a.Matches(b));
  b.set_level(10);
  EXPECT_FALSE(a.Matches(b));
  VideoDecoderConfig c = a;
  // Default metadata is enough to break the match, because `a` holds none at all.
  c.set_hdr_metadata(gfx::HDRMetadata());
  EXPECT_FALSE(a.Matches(c));
  EXPECT_NE(a.AsHumanReadableString().find("level: not available"), std::string::npos);
  EXPECT_NE(a.AsHumanReadableString().find("coded size: [320,240], visible rect: [0,0,320,240]"),
            std::string::npos);
  gfx::HDRMetadata hdr;
  hdr.color_volume_metadata.luminance_min = 0.05f;
  hdr.color_volume_metadata.luminance_max = 1000.f;
  c.set_hdr_metadata(hdr);
  EXPECT_NE(c.AsHumanReadableString().find("luminance range: 0.05-1000"), std::string::npos);
}

TEST(DecoderTest, Names) {
  EXPECT_EQ(GetDecoderName(VideoDecoderType::kUnknown), "Unknown Video Decoder");
  EXPECT_EQ(GetDecoderName(AudioDecoderType::kUnknown), "Unknown Audio Decoder");
  std::ostringstream text;
  text << VideoDecoderType::kTesting << "|" << AudioDecoderType::kPassthroughDTS;
  EXPECT_EQ(text.str(), "Testing or Mock Video decoder|PassthroughDTSAudioDecoder");
}

TEST(DecoderDeathTest, RetiredVideoDecoderTypesAreFatal) {
  // The death check runs the call in a child process, so the crash does not end the test run.
  EXPECT_DEATH(GetDecoderName(static_cast<VideoDecoderType>(10)), "");
}

TEST(VideoDecoderTest, RecommendedThreadCount) {
  const int processors = base::SysInfo::NumberOfProcessors();
  // The expected value repeats the formula, since the processor count depends on the machine.
  EXPECT_EQ(VideoDecoder::GetRecommendedThreadCount(8), std::clamp(std::min(processors, 8), 2, 16));
  // The minimum of 1 and the processor count is raised to the floor of 2.
  EXPECT_EQ(VideoDecoder::GetRecommendedThreadCount(1), 2);
  EXPECT_LE(VideoDecoder::GetRecommendedThreadCount(64), 16);
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // The command line is shared by the whole process and the switch overrides the computed count,
  // so it is added after the other checks. 24 also shows that the upper bound of 16 does not apply
  // to the switch.
  command_line->AppendSwitchASCII("video-threads", "24");
  EXPECT_EQ(VideoDecoder::GetRecommendedThreadCount(8), 24);
}

// A decoder whose steps succeed or fail as scripted; outputs a frame during
// the data decode or during the end-of-stream decode, or never.
class ScriptedDecoder : public VideoDecoder {
 public:
  enum class Output { kDuringData, kDuringEos, kNever };
  // `decodes` is not owned and must outlive the decoder; the count stays readable by the test
  // while the thumbnail decoder owns this object.
  ScriptedDecoder(bool init_ok, bool data_ok, bool eos_ok, Output output, int* decodes)
      : init_ok_(init_ok), data_ok_(data_ok), eos_ok_(eos_ok), output_(output), decodes_(decodes) {}

  void Initialize(const VideoDecoderConfig&,
                  bool,
                  InitCB init_cb,
                  const OutputCB& output_cb,
                  const WaitingCB&) override {
    // Stored before `init_cb` runs, because that callback may lead straight into Decode, which
    // uses it.
    output_cb_ = output_cb;
    std::move(init_cb).Run(init_ok_ ? DecoderStatus(OkStatus())
                                    : DecoderStatus(DecoderStatus::Codes::kFailed));
  }
  void Decode(scoped_refptr<DecoderBuffer> buffer, DecodeCB decode_cb) override {
    ++*decodes_;
    const bool eos = buffer->end_of_stream();
    // The frame goes out before the status, so a receiver has it by the time it learns how the
    // decode ended.
    if ((eos && output_ == Output::kDuringEos) || (!eos && output_ == Output::kDuringData))
      output_cb_.Run(VideoFrame::CreateBlackFrame(gfx::Size(4, 4)));
    const bool ok = eos ? eos_ok_ : data_ok_;
    std::move(decode_cb).Run(ok ? DecoderStatus(OkStatus())
                                : DecoderStatus(DecoderStatus::Codes::kFailed));
  }
  void Reset(base::OnceClosure reset_cb) override { std::move(reset_cb).Run(); }
  VideoDecoderType GetDecoderType() const override { return VideoDecoderType::kTesting; }

 private:
  bool init_ok_, data_ok_, eos_ok_;
  Output output_;
  int* decodes_;
  OutputCB output_cb_;
};

TEST(VideoThumbnailDecoderTest, ReportsOnceForEveryOutcome) {
  using O = ScriptedDecoder::Output;
  // A full run makes 2 decodes, the data and then the end of stream, even when the frame arrived
  // with the data. A failed data decode stops at 1 and a failed initialization at 0. In the last
  // row the frame is still delivered although the end-of-stream decode fails.
  struct {
    const char* name;
    bool init_ok, data_ok, eos_ok;
    O output;
    bool expect_frame;
    int expect_decodes;
  } cases[] = {
      {"init fails", false, true, true, O::kDuringData, false, 0},
      {"frame during data", true, true, true, O::kDuringData, true, 2},
      {"frame during eos", true, true, true, O::kDuringEos, true, 2},
      {"data decode fails", true, false, true, O::kNever, false, 1},
      {"outputs nothing", true, true, true, O::kNever, false, 2},
      {"frame then eos fails", true, true, false, O::kDuringData, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int decodes = 0;
    // The bytes 1, 2, 3 are arbitrary, as the scripted decoder looks only at whether a buffer
    // marks the end of the stream.
    VideoThumbnailDecoder thumbnail(
        std::make_unique<ScriptedDecoder>(c.init_ok, c.data_ok, c.eos_ok, c.output, &decodes),
        Vp9Config({4, 4}, {0, 0, 4, 4}, {4, 4}), {1, 2, 3});
    int runs = 0;
    scoped_refptr<VideoFrame> result;
    thumbnail.Start(base::BindOnce(
        [](int* runs, scoped_refptr<VideoFrame>* out, scoped_refptr<VideoFrame> frame) {
          ++*runs;
          *out = std::move(frame);
        },
        &runs, &result));
    // Exactly one run is required on failure too; the callback then receives a null frame.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result != nullptr, c.expect_frame);
    EXPECT_EQ(decodes, c.expect_decodes);
  }
}

}  // namespace
}  // namespace media
