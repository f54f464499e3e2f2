/*
 * Checks AudioBuffer and its memory pool through their public calls: creation, durations, sample
 * conversion, trimming, compressed data, wrapping and block reuse. The conversion and trim cases
 * build a small buffer with known samples, read it into an AudioBus and compare the floats. The
 * expected numbers pin down scaling, rounding and alignment, so a change to those shows up here.
 * The death case covers arguments that must stop the process.
 */
#include "media/base/audio_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/base/audio_bus.h"
#include "media/base/timestamp_constants.h"

namespace media {
namespace {

// Copies the samples through a single data pointer, which also serves a planar format when there
// is one channel. The frame count is samples over channels, so six stereo samples make 3 frames.
template <typename T>
scoped_refptr<AudioBuffer> Interleaved(SampleFormat format, int channels,
                                       const std::vector<T>& samples, int rate = 48000) {
  const uint8_t* data[] = {reinterpret_cast<const uint8_t*>(samples.data())};
  return AudioBuffer::CopyFrom(format, GuessChannelLayout(channels), channels, rate,
                               static_cast<int>(samples.size()) / channels, data,
                               base::TimeDelta());
}

TEST(AudioBufferTest, EndOfStreamAndDurations) {
  auto eos = AudioBuffer::CreateEOSBuffer();
  EXPECT_TRUE(eos->end_of_stream());
  EXPECT_EQ(eos->frame_count(), 0);
  EXPECT_EQ(eos->duration(), base::TimeDelta());
  EXPECT_EQ(eos->timestamp(), kNoTimestamp);

  auto a = AudioBuffer::CreateBuffer(kSampleFormatF32, CHANNEL_LAYOUT_MONO, 1, 44100, 1024);
  EXPECT_FALSE(a->end_of_stream());
  // 1024 / 44100 s is 23219.95 microseconds, cut down to 23219.
  EXPECT_EQ(a->duration().InMicroseconds(), 23219);
  auto b = AudioBuffer::CreateBuffer(kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, 48000, 480);
  b->TrimEnd(24);
  EXPECT_EQ(b->frame_count(), 456);
  // The duration follows the trim: 456 / 48000 s is 9500 microseconds.
  EXPECT_EQ(b->duration().InMicroseconds(), 9500);
}

TEST(AudioBufferTest, PlanarChannelsAre32ByteAligned) {
  auto buffer =
      AudioBuffer::CreateBuffer(kSampleFormatPlanarS16, CHANNEL_LAYOUT_STEREO, 2, 48000, 10);
  // 10 frames of 2 bytes are 20 bytes per channel, rounded up to 32; two channels make 64.
  EXPECT_EQ(buffer->data_size(), 64u);
  EXPECT_EQ(buffer->channel_data()[1] - buffer->channel_data()[0], 32);
  EXPECT_TRUE(base::IsAligned(buffer->channel_data()[0], 32));
}

TEST(AudioBufferTest, ReadFramesConvertsEveryFormat) {
  auto bus = AudioBus::Create(1, 3);
  Interleaved<int16_t>(kSampleFormatS16, 1, {-32768, 0, 32767})->ReadFrames(3, 0, 0, bus.get());
  // Negative and positive values scale separately, by 32768 and 32767, so both extremes reach
  // exactly 1 in size.
  EXPECT_EQ(bus->channel(0)[0], -1.0f);
  EXPECT_EQ(bus->channel(0)[1], 0.0f);
  EXPECT_EQ(bus->channel(0)[2], 1.0f);
  Interleaved<uint8_t>(kSampleFormatU8, 1, {0, 128, 255})->ReadFrames(3, 0, 0, bus.get());
  EXPECT_EQ(bus->channel(0)[0], -1.0f);
  // Unsigned 8-bit silence is 128; 0 and 255 are the two extremes.
  EXPECT_EQ(bus->channel(0)[1], 0.0f);
  EXPECT_EQ(bus->channel(0)[2], 1.0f);
  Interleaved<int32_t>(kSampleFormatS32, 1, {INT32_MIN, 0, 1 << 30})->ReadFrames(3, 0, 0, bus.get());
  EXPECT_EQ(bus->channel(0)[0], -1.0f);
  // 2^30 over 2^31 - 1 rounds to 0.5 in a float.
  EXPECT_EQ(bus->channel(0)[2], 0.5f);
  Interleaved<float>(kSampleFormatF32, 1, {1.5f, 0, 0})->ReadFrames(3, 0, 0, bus.get());
  // Interleaved float lets out-of-range samples through unclamped.
  EXPECT_EQ(bus->channel(0)[0], 1.5f);

  // Planar float clamps; interleaved stereo de-interleaves from an offset.
  std::vector<float> planar = {1.5f, -2.0f, 0.25f};
  const uint8_t* pdata[] = {reinterpret_cast<const uint8_t*>(planar.data())};
  AudioBuffer::CopyFrom(kSampleFormatPlanarF32, CHANNEL_LAYOUT_MONO, 1, 48000, 3, pdata,
                        base::TimeDelta())
      ->ReadFrames(3, 0, 0, bus.get());
  EXPECT_EQ(bus->channel(0)[0], 1.0f);
  EXPECT_EQ(bus->channel(0)[1], -1.0f);
  auto stereo = AudioBus::Create(2, 4);
  Interleaved<int16_t>(kSampleFormatS16, 2, {1, 2, 3, 4, 5, 6})
      ->ReadFrames(2, 1, 2, stereo.get());
  // The frames are (1,2), (3,4), (5,6); reading 2 from frame 1 to bus frame 2 puts 3 at index 2 of
  // channel 0 and 6 at index 3 of channel 1.
  EXPECT_FLOAT_EQ(stereo->channel(0)[2], 3 / 32767.0f);
  EXPECT_FLOAT_EQ(stereo->channel(1)[3], 6 / 32767.0f);
}

TEST(AudioBufferTest, TrimRangeMovesTheTailDown) {
  std::vector<int16_t> samples(10);
  for (int i = 0; i < 10; ++i)
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(i * 1000);
  // With one channel both formats lay samples out alike, so one sample set and one expectation
  // serve both.
  for (SampleFormat format : {kSampleFormatS16, kSampleFormatPlanarS16}) {
    auto buffer = Interleaved<int16_t>(format, 1, samples);
    buffer->TrimRange(2, 5);
    ASSERT_EQ(buffer->frame_count(), 7);
    auto bus = AudioBus::Create(1, 7);
    buffer->ReadFrames(7, 0, 0, bus.get());
    // Frames 2 to 4 are gone, so old frame 5, with value 5000, now sits at index 2.
    EXPECT_FLOAT_EQ(bus->channel(0)[2], 5000 / 32767.0f);
  }
}

TEST(AudioBufferTest, BitstreamBuffersAreNotTrimmedAndAppendOnRead) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  auto buffer = AudioBuffer::CopyBitstreamFrom(kSampleFormatAc3, CHANNEL_LAYOUT_STEREO, 2,
                                               48000, 1536, bytes, sizeof(bytes),
                                               base::TimeDelta());
  const auto duration = buffer->duration();
  // Compressed data cannot be cut by frame, so both trims leave count and duration alone.
  buffer->TrimEnd(10);
  buffer->TrimStart(10);
  EXPECT_EQ(buffer->frame_count(), 1536);
  EXPECT_EQ(buffer->duration(), duration);

  auto bus = AudioBus::Create(2, 4);  // 16 bytes in channel 0.
  buffer->ReadFrames(0, 0, 0, bus.get());
  EXPECT_TRUE(bus->is_bitstream_format());
  EXPECT_EQ(bus->GetBitstreamDataSize(), 8u);
  buffer->ReadFrames(0, 0, 1, bus.get());
  EXPECT_EQ(bus->GetBitstreamDataSize(), 16u);
  // The frame count becomes the destination offset plus the buffer's frames, not the sum of both
  // reads.
  EXPECT_EQ(bus->GetBitstreamFrames(), 1 + 1536);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(bus->channel(0))[15], 8);
  // A third append would run past the bus: refused, nothing written.
  buffer->ReadFrames(0, 0, 1, bus.get());
  EXPECT_EQ(bus->GetBitstreamDataSize(), 16u);
  // Offset 0 replaces.
  buffer->ReadFrames(0, 0, 0, bus.get());
  EXPECT_EQ(bus->GetBitstreamDataSize(), 8u);
}

TEST(AudioBufferTest, FrameSizedBitstreamRefusesDataLargerThanItsBlock) {
  // One byte more than the block of 2 channels * 2 bytes * 16 frames = 64.
  std::vector<uint8_t> bytes(2 * 2 * 16 + 1, 9);
  EXPECT_FALSE(AudioBuffer::CopyBitstreamFrom(kSampleFormatIECDts, CHANNEL_LAYOUT_STEREO, 2,
                                              48000, 16, bytes.data(), bytes.size(),
                                              base::TimeDelta()));
  auto fits = AudioBuffer::CopyBitstreamFrom(kSampleFormatIECDts, CHANNEL_LAYOUT_STEREO, 2,
                                             48000, 16, bytes.data(), 10, base::TimeDelta());
  ASSERT_TRUE(fits);
  // Ten bytes of payload still occupy the full 64-byte block.
  EXPECT_EQ(fits->data_size(), 64u);
}

TEST(AudioBufferTest, WrapOrCopyAndEmptyBuffers) {
  auto bus = AudioBus::Create(2, 16);
  for (int i = 0; i < 16; ++i)
    bus->channel(1)[i] = i / 16.0f;
  auto buffer = AudioBuffer::CopyFrom(48000, base::TimeDelta(), bus.get());
  EXPECT_EQ(buffer->channel_layout(), CHANNEL_LAYOUT_STEREO);
  const uint8_t* memory = buffer->channel_data()[1];
  auto wrapped = AudioBuffer::WrapOrCopyToAudioBus(buffer);
  // Equal addresses show that the bus wraps the buffer's memory rather than copying it.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(wrapped->channel(1)), memory);
  buffer = nullptr;  // The bus keeps the memory alive.
  EXPECT_EQ(wrapped->channel(1)[15], 15 / 16.0f);

  auto empty = AudioBuffer::CreateEmptyBuffer(CHANNEL_LAYOUT_STEREO, 2, 48000, 16,
                                              base::TimeDelta());
  auto copy = AudioBuffer::WrapOrCopyToAudioBus(empty);
  // An empty buffer has frames but no samples; they must come out as silence.
  EXPECT_TRUE(copy->AreFramesZero());
}

TEST(AudioBufferMemoryPoolTest, ReusesBlocksOfTheSameSizeFirstInFirstOut) {
  auto pool = base::MakeRefCounted<AudioBufferMemoryPool>();
  auto small = pool->CreateBuffer(100);
  auto large = pool->CreateBuffer(200);
  const uint8_t* large_ptr = large.get();
  // A block goes back with the size it was created with, which is what later requests are matched
  // against.
  pool->ReturnBuffer(std::move(small), 100);
  pool->ReturnBuffer(std::move(large), 200);
  EXPECT_EQ(pool->GetPoolSizeForTesting(), 2u);
  // Asking for 200 frees the 100-byte block on the way.
  EXPECT_EQ(pool->CreateBuffer(200).get(), large_ptr);
  EXPECT_EQ(pool->GetPoolSizeForTesting(), 0u);

  // Buffers return their blocks; a steady stream allocates nothing new.
  const uint8_t* first = nullptr;
  // Each buffer dies at the end of the loop body and returns its block to the pool, so the next
  // one gets the same address.
  for (int i = 0; i < 3; ++i) {
    auto buffer = AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2,
                                            48000, 480, pool);
    if (!first)
      first = buffer->channel_data()[0];
    EXPECT_EQ(buffer->channel_data()[0], first);
  }
  EXPECT_EQ(pool->GetPoolSizeForTesting(), 1u);
}

TEST(AudioBufferDeathTest, ReadPastTheFramesStops) {
  auto buffer = AudioBuffer::CreateBuffer(kSampleFormatF32, CHANNEL_LAYOUT_MONO, 1, 48000, 8);
  auto bus = AudioBus::Create(1, 8);
  // 8 frames from frame 1 would need a ninth; the buffer has 8.
  EXPECT_DEATH(buffer->ReadFrames(8, 1, 0, bus.get()), "");
  EXPECT_DEATH(buffer->TrimEnd(9), "");
}

}  // namespace
}  // namespace media
