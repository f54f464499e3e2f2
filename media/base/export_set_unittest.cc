// Links the media_core shared library, not its core: every call here must
// resolve to an exported symbol.
#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "gpu/raster_in_process.h"

#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_converter.h"
#include "media/base/container_names.h"
#include "media/base/mime_util.h"
#include "media/base/status.h"
#include "media/base/video_codecs.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_converter.h"
#include "media/base/video_frame_pool.h"
#include "media/base/video_frame_readback.h"

namespace media {
namespace {

// Each test makes a few real calls and checks a small result, so a symbol that is absent fails the
// link and a broken one fails the run.
TEST(MediaCoreExportSetTest, FramesLink) {
  auto frame = VideoFrame::CreateBlackFrame(gfx::Size(4, 4));
  ASSERT_TRUE(frame);
  // Plane 1 is chroma, where 0x80 is the neutral midpoint; black therefore does not mean all
  // zeros.
  EXPECT_EQ(frame->data(1)[0], 0x80);
  // 16 luma bytes plus two 2x2 chroma planes of 4 bytes each: 16 + 4 + 4 = 24.
  EXPECT_EQ(VideoFrame::AllocationSize(PIXEL_FORMAT_I420, gfx::Size(4, 4)), 24u);
}

TEST(MediaCoreExportSetTest, ConversionSniffingAndCodecStringsLink) {
  auto src = VideoFrame::CreateBlackFrame(gfx::Size(8, 8));
  // Half the source's width and height, and NV12 with its interleaved chroma, so one call has to
  // both scale and write that layout.
  auto dst = VideoFrame::CreateFrame(PIXEL_FORMAT_NV12, gfx::Size(4, 4), gfx::Rect(4, 4),
                                     gfx::Size(4, 4), base::TimeDelta());
  std::vector<uint8_t> tmp;
  EXPECT_TRUE(ConvertAndScaleFrame(*src, *dst, tmp).is_ok());
  VideoFramePool pool;
  EXPECT_TRUE(pool.CreateFrame(PIXEL_FORMAT_I420, gfx::Size(4, 4), gfx::Rect(4, 4),
                               gfx::Size(4, 4), base::TimeDelta()));

  const uint8_t h264[] = {0, 0, 1, 0x67, 0};
  EXPECT_EQ(container_names::DetermineContainer(h264, sizeof(h264)),
            container_names::MediaContainerName::kContainerH264);
  EXPECT_EQ(StringToVideoCodec("vp09.00.10.08"), VideoCodec::kVP9);
  EXPECT_EQ(IsSupportedMediaFormat("video/webm", {"vp8", "opus"}), SupportsType::kSupported);
  // The group name tells status types apart, so the templated status code is exercised as well.
  EXPECT_EQ(DecoderStatus(DecoderStatus::Codes::kFailed).group(), "DecoderStatus");
}

TEST(MediaCoreExportSetTest, ReadbackLinks) {
  gpu::raster::RasterInProcess ri;
  std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes> holders;
  holders[0].mailbox = gpu::Mailbox::GenerateForSharedImage();
  // Wrapping succeeds although the mailbox is only a freshly generated name; the texture is first
  // needed at readback. ARGB has one plane, so only the first holder is filled.
  auto frame = VideoFrame::WrapNativeTextures(PIXEL_FORMAT_ARGB, holders, base::NullCallback(),
                                              gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4),
                                              base::TimeDelta());
  ASSERT_TRUE(frame);
  // No texture behind the mailbox.
  EXPECT_FALSE(ReadbackTextureBackedFrameToMemorySync(*frame, &ri, nullptr));
}

// Supplies a constant 0.5 on every channel of whatever bus the converter passes, at full volume.
class HalfInput : public AudioConverter::InputCallback {
 public:
  double ProvideInput(AudioBus* bus, uint32_t, const AudioGlitchInfo&) override {
    for (int ch = 0; ch < bus->channels(); ++ch)
      std::fill(bus->channel(ch), bus->channel(ch) + bus->frames(), 0.5f);
    return 1.0;
  }
};

TEST(MediaCoreExportSetTest, AudioLinks) {
  // Both sides describe 10 ms: 441 / 44100 and 480 / 48000. The layouts and the rates differ, so
  // the converter has to mix 5.1 down to stereo and resample too.
  const AudioParameters in(AudioParameters::AUDIO_PCM_LINEAR, ChannelLayoutConfig::FromLayout(CHANNEL_LAYOUT_5_1),
                           44100, 441);
  const AudioParameters out(AudioParameters::AUDIO_PCM_LINEAR, ChannelLayoutConfig::Stereo(), 48000,
                            480);
  AudioConverter converter(in, out, false);
  HalfInput input;
  converter.AddInput(&input);
  auto bus = AudioBus::Create(out);
  converter.Convert(bus.get());
  auto buffer = AudioBuffer::CopyFrom(48000, base::TimeDelta(), bus.get());
  // The count comes from the bus, which was sized by the output parameters.
  EXPECT_EQ(buffer->frame_count(), 480);
}

}  // namespace
}  // namespace media
