/*
 * Checks the conversion between frame counts and timestamps, then the trimming of decoded buffers
 * by a discard helper. The trimming cases pair the time info of an encoded input with a decoded
 * buffer and look at whether the buffer survives, how many frames it keeps and which timestamp it
 * gets. Each case builds its own helper, because discards and timestamps carry over from one
 * ProcessBuffers call to the next.
 */
#include "media/base/audio_timestamp_helper.h"

#include <gtest/gtest.h>

#include "media/base/audio_buffer.h"
#include "media/base/audio_discard_helper.h"
#include "media/base/timestamp_constants.h"

namespace media {
namespace {

TEST(AudioTimestampHelperTest, TimestampsDoNotDrift) {
  AudioTimestampHelper helper(44100);
  helper.SetBaseTimestamp(base::TimeDelta());
  // A frame lasts 22.676 us at 44100 Hz, so the exact times 22.68, 45.35 and 68.03 are truncated.
  const int64_t expected[] = {0, 22, 45, 68};
  for (int64_t us : expected) {
    EXPECT_EQ(helper.GetTimestamp().InMicroseconds(), us);
    helper.AddFrames(1);
  }
  helper.SetBaseTimestamp(base::TimeDelta());
  // Durations are differences of truncated timestamps, so equal frame counts can differ by 1 us:
  // 22 - 0, then 45 - 22.
  EXPECT_EQ(helper.GetFrameDuration(1).InMicroseconds(), 22);
  helper.AddFrames(1);
  EXPECT_EQ(helper.GetFrameDuration(1).InMicroseconds(), 23);
  helper.SetBaseTimestamp(base::TimeDelta());
  // 100 * 441 frames are exactly one second; adding up truncated buffer durations could fall short
  // of it.
  for (int i = 0; i < 100; ++i)
    helper.AddFrames(441);
  EXPECT_EQ(helper.GetTimestamp().InMicroseconds(), 1000000);

  helper.SetBaseTimestamp(base::TimeDelta());
  EXPECT_EQ(helper.GetFramesToTarget(base::Microseconds(1000)), 44);
  EXPECT_EQ(AudioTimestampHelper::FramesToTime(441, 44100).InMicroseconds(), 10000);
  EXPECT_EQ(AudioTimestampHelper::TimeToFrames(base::Microseconds(23), 44100), 1);
  // Large counts stay exact in 64 bits.
  EXPECT_EQ(AudioTimestampHelper::FramesToTime(int64_t{48000} * 3600 * 24 * 365, 48000),
            base::Days(365));

  // An infinite base must absorb added frames, and a duration measured from it must be zero.
  helper.SetBaseTimestamp(kInfiniteDuration);
  helper.AddFrames(10);
  EXPECT_EQ(helper.GetTimestamp(), kInfiniteDuration);
  EXPECT_EQ(helper.GetFrameDuration(10), base::TimeDelta());
}

// The tests look at frame counts and timestamps, not at samples, so the buffer is not filled.
scoped_refptr<AudioBuffer> Decoded(int frames, int rate = 48000) {
  return AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, CHANNEL_LAYOUT_MONO, 1, rate, frames);
}

// The fixed duration is that of 1024 frames at 48 kHz, also for the 44.1 kHz buffers.
DecoderBuffer::TimeInfo Info(base::TimeDelta timestamp, base::TimeDelta front = {},
                             base::TimeDelta back = {}) {
  DecoderBuffer::TimeInfo info;
  info.timestamp = timestamp;
  info.duration = base::Microseconds(21333);
  info.discard_padding = {front, back};
  return info;
}

TEST(AudioDiscardHelperTest, FrontPaddingInitialDiscardAndBackPadding) {
  {
    // 2500 us at 48 kHz are 120 frames; trimming them from the front leaves the timestamp as it
    // was.
    AudioDiscardHelper helper(48000, 0, false);
    auto buffer = Decoded(1024);
    ASSERT_TRUE(helper.ProcessBuffers(Info(base::Microseconds(500), base::Microseconds(2500)),
                                      buffer.get()));
    EXPECT_EQ(buffer->frame_count(), 1024 - 120);
    EXPECT_EQ(buffer->timestamp(), base::Microseconds(500));
  }
  {
    // AAC priming: 2112 frames at 44.1 kHz over 1024-frame buffers.
    AudioDiscardHelper helper(44100, 0, false);
    // 2112 = 1024 + 1024 + 64: two buffers vanish whole and the third loses 64 frames, keeping
    // 960.
    helper.Reset(2112);
    auto first = Decoded(1024, 44100), second = Decoded(1024, 44100), third = Decoded(1024, 44100);
    EXPECT_FALSE(helper.ProcessBuffers(Info(base::TimeDelta()), first.get()));
    EXPECT_FALSE(helper.ProcessBuffers(Info(base::Microseconds(23219)), second.get()));
    ASSERT_TRUE(helper.ProcessBuffers(Info(base::Microseconds(46439)), third.get()));
    EXPECT_EQ(third->frame_count(), 1024 * 3 - 2112);
    // Output time starts at the first input's timestamp, although that buffer was dropped, and
    // then advances by the frames put out.
    EXPECT_EQ(third->timestamp(), base::TimeDelta());
    auto fourth = Decoded(1024, 44100);
    ASSERT_TRUE(helper.ProcessBuffers(Info(base::Microseconds(69659)), fourth.get()));
    EXPECT_EQ(fourth->timestamp(), AudioTimestampHelper::FramesToTime(960, 44100));
  }
  {
    AudioDiscardHelper helper(48000, 0, false);
    // The first buffer uses up 1024 of the 2000 frames, so 976 come off the second and 48 remain.
    helper.Reset(2000);
    auto a = Decoded(1024), b = Decoded(1024);
    EXPECT_FALSE(helper.ProcessBuffers(Info(base::TimeDelta()), a.get()));
    ASSERT_TRUE(helper.ProcessBuffers(Info(base::Microseconds(21333)), b.get()));
    EXPECT_EQ(b->frame_count(), 1024 - 976);
  }
  {
    // 30 ms are 1440 frames, more than the buffer holds, so it is dropped whole, as it is with
    // infinite front padding.
    AudioDiscardHelper helper(48000, 0, false);
    auto a = Decoded(1024);
    EXPECT_FALSE(
        helper.ProcessBuffers(Info(base::TimeDelta(), {}, base::Milliseconds(30)), a.get()));
    auto b = Decoded(1024);
    EXPECT_FALSE(helper.ProcessBuffers(Info(base::TimeDelta(), kInfiniteDuration), b.get()));
    auto c = Decoded(1024);
    ASSERT_TRUE(helper.ProcessBuffers(Info(base::TimeDelta(), {}, base::Microseconds(2500)),
                                      c.get()));
    EXPECT_EQ(c->frame_count(), 1024 - 120);
  }
}

TEST(AudioDiscardHelperTest, DelayedDiscardAndNegativeStart) {
  AudioDiscardHelper helper(48000, 0, true);
  // The first input gives no output; its padding applies to the next one.
  EXPECT_FALSE(helper.ProcessBuffers(Info(base::Microseconds(-5000), base::Microseconds(2500)),
                                     nullptr));
  // The 120 frames of padding come from the previous input, since this one carries none.
  auto buffer = Decoded(1024);
  ASSERT_TRUE(helper.ProcessBuffers(Info(base::Microseconds(16333)), buffer.get()));
  EXPECT_EQ(buffer->frame_count(), 1024 - 120);
  // Negative first timestamps start the output at 0.
  EXPECT_EQ(buffer->timestamp(), base::TimeDelta());
}

}  // namespace
}  // namespace media
