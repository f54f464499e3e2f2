/*
 * Tests AudioFifo, a ring of float frames, and AudioBlockFifo, which turns integer samples into
 * fixed-size blocks. The order tests push numbered samples, so a lost, repeated or swapped frame
 * shows up as a wrong value.
 */
#include "media/base/audio_fifo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "media/base/audio_block_fifo.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

// The offset of 1000 per channel makes mixed-up channels visible.
std::unique_ptr<AudioBus> Ramp(int channels, int frames, float start) {
  auto bus = AudioBus::Create(channels, frames);
  for (int ch = 0; ch < channels; ++ch) {
    for (int i = 0; i < frames; ++i)
      bus->channel(ch)[i] = start + i + ch * 1000;
  }
  return bus;
}

TEST(AudioFifoTest, WrapsAroundAndKeepsPushOrder) {
  AudioFifo fifo(2, 8);
  auto out = AudioBus::Create(2, 11);
  fifo.Push(Ramp(2, 6, 0).get());
  fifo.Consume(out.get(), 0, 4);
  // Six frames in and four out leave the write position at 6 of 8, so these five split into two at
  // the end and three at the front.
  fifo.Push(Ramp(2, 5, 6).get());
  EXPECT_EQ(fifo.frames(), 7);
  fifo.Consume(out.get(), 4, 7);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(out->channel(0)[i], i);
    EXPECT_EQ(out->channel(1)[i], i + 1000);
  }
  fifo.Push(Ramp(2, 3, 0).get());
  fifo.Clear();
  EXPECT_EQ(fifo.frames(), 0);
}

TEST(AudioFifoDeathTest, RefusesOverfillAndOverread) {
  AudioFifo fifo(1, 4);
  // The death statement runs in a child process, so the FIFO here stays empty and the one-frame
  // read below must die as well.
  EXPECT_DEATH(fifo.Push(Ramp(1, 5, 0).get()), "");
  auto out = AudioBus::Create(1, 4);
  EXPECT_DEATH(fifo.Consume(out.get(), 0, 1), "");
}

TEST(AudioBlockFifoTest, CountsBlocksAndConvertsIntegers) {
  AudioBlockFifo fifo(2, 480, 2);
  EXPECT_EQ(fifo.GetUnfilledFrames(), 960);
  std::vector<int16_t> samples(500 * 2, 16384);
  fifo.Push(samples.data(), 500, 2);
  // 500 frames make one block of 480 with 20 left over.
  EXPECT_EQ(fifo.available_blocks(), 1);
  EXPECT_EQ(fifo.GetAvailableFrames(), 500);
  const AudioBus* block = fifo.Consume();
  EXPECT_EQ(fifo.GetAvailableFrames(), 20);
  EXPECT_FLOAT_EQ(block->channel(1)[479], 16384 / 32767.0f);

  // Widths: unsigned 8-bit and signed 32-bit convert, 3 bytes is silence.
  AudioBlockFifo small(1, 2, 3);
  const uint8_t u8[] = {0, 255};
  // 1 << 30 is half of 2^31, hence 0.5 below.
  const int32_t s32[] = {INT32_MIN, 1 << 30};
  // Nonzero bytes, so the silence expected below cannot come from the input.
  const uint8_t s24[] = {1, 2, 3, 4, 5, 6};
  small.Push(u8, 2, 1);
  small.Push(s32, 2, 4);
  small.Push(s24, 2, 3);
  EXPECT_EQ(small.Consume()->channel(0)[0], -1.0f);
  EXPECT_EQ(small.Consume()->channel(0)[1], 0.5f);
  EXPECT_TRUE(small.Consume()->AreFramesZero());
}

// Pushes frames numbered from `next` as 16-bit samples of one channel.
void PushNumbered(AudioBlockFifo* fifo, int frames, int* next) {
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  // Counts on through the pointer, so successive calls number frames without a break.
  for (auto& s : samples)
    s = static_cast<int16_t>((*next)++);
  fifo->Push(samples.data(), frames, 2);
}

int FrameNumber(float v) {
  // Undoes the conversion to float; rounding matters because the product may fall just short of
  // the whole number.
  return static_cast<int>(std::lround(v * 32767.0f));
}

TEST(AudioBlockFifoTest, IncreaseCapacityKeepsOrderEvenWhenFull) {
  // After one of three blocks is consumed, four more frames fill the FIFO again, while two leave a
  // partly written block.
  for (bool fill_completely : {false, true}) {
    SCOPED_TRACE(fill_completely);
    AudioBlockFifo fifo(1, 4, 3);
    int next = 0, expected = 0;
    PushNumbered(&fifo, 12, &next);  // Full: three blocks.
    EXPECT_EQ(FrameNumber(fifo.Consume()->channel(0)[0]), expected);
    expected += 4;
    PushNumbered(&fifo, fill_completely ? 4 : 2, &next);
    fifo.IncreaseCapacity(2);
    // Five blocks of 4 hold 20 frames; 12 are stored in the full case and 10 in the other.
    EXPECT_EQ(fifo.GetUnfilledFrames(), fill_completely ? 8 : 10);
    PushNumbered(&fifo, fifo.GetUnfilledFrames(), &next);
    while (fifo.available_blocks()) {
      const AudioBus* block = fifo.Consume();
      for (int i = 0; i < 4; ++i)
        ASSERT_EQ(FrameNumber(block->channel(0)[i]), expected++);
    }
    // Catches frames missing at the end, which the loop above would not notice.
    EXPECT_EQ(expected, next);
  }
}

}  // namespace
}  // namespace media
