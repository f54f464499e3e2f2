// Push FIFO, converting FIFO, buffer queue, buffer converter and power
// monitor.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/functional/bind.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_buffer_converter.h"
#include "media/base/audio_buffer_queue.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_power_monitor.h"
#include "media/base/audio_push_fifo.h"
#include "media/base/converting_audio_fifo.h"
#include "media/base/timestamp_constants.h"

namespace media {
namespace {

// A constant level in all channels, so expected values need no sample index.
std::unique_ptr<AudioBus> Filled(int channels, int frames, float value) {
  auto bus = AudioBus::Create(channels, frames);
  for (int ch = 0; ch < channels; ++ch)
    std::fill(bus->channel(ch), bus->channel(ch) + frames, value);
  return bus;
}

TEST(AudioPushFifoTest, DeliversFixedSizesWithDelays) {
  std::vector<int> delays;
  const AudioBus* last = nullptr;
  AudioPushFifo fifo(base::BindRepeating(
      [](std::vector<int>* d, const AudioBus** l, const AudioBus& bus, int delay) {
        d->push_back(delay);
        *l = &bus;
      },
      &delays, &last));
  fifo.Reset(480);
  auto piece = Filled(1, 441, 0.5f);
  fifo.Push(*piece);
  EXPECT_TRUE(delays.empty());
  fifo.Push(*piece);
  // 441 + 441 frames allow one output of 480. Its first frame came in 441 frames before the start
  // of the current push, hence the negative delay.
  EXPECT_EQ(delays, std::vector<int>({-441}));
  fifo.Push(*piece);
  // 882 - 480 = 402 frames were waiting when this push began.
  EXPECT_EQ(delays, std::vector<int>({-441, -402}));

  // Drops the 363 frames still queued; otherwise the exact-size push below would not line up with
  // an output.
  fifo.Reset(480);
  auto exact = Filled(1, 480, 0.25f);
  fifo.Push(*exact);
  // Comparing addresses shows that an input of the right size, with nothing queued, is handed on
  // without a copy.
  EXPECT_EQ(last, exact.get());
  EXPECT_EQ(delays.back(), 0);

  // The temporary bus is gone after this statement, so the FIFO must hold its own copy of the 100
  // frames for Flush.
  fifo.Push(*Filled(1, 100, 1.0f));
  fifo.Flush();
  EXPECT_EQ(delays.back(), -100);
  EXPECT_EQ(last->channel(0)[99], 1.0f);
  EXPECT_EQ(last->channel(0)[100], 0.0f);
  // Flush fills the remaining 380 frames with silence to reach 480.
  EXPECT_EQ(last->channel(0)[479], 0.0f);
}

TEST(ConvertingAudioFifoTest, FixesChannelsAndEmitsWholeBuses) {
  // Both sides describe 10 ms: 480 frames at 48 kHz and 441 at 44.1 kHz.
  const AudioParameters in(AudioParameters::AUDIO_PCM_LOW_LATENCY, ChannelLayoutConfig::Mono(),
                           48000, 480);
  const AudioParameters out(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                            ChannelLayoutConfig::Stereo(), 44100, 441);
  int outputs = 0;
  float peak = 0;
  ConvertingAudioFifo fifo(in, out, base::BindRepeating(
                                        [](int* n, float* p, AudioBus* bus) {
                                          ++*n;
                                          EXPECT_EQ(bus->channels(), 2);
                                          EXPECT_EQ(bus->frames(), 441);
                                          *p = bus->channel(1)[bus->frames() - 1];
                                        },
                                        &outputs, &peak));
  // Stereo input is mixed down to mono (0.5 + 0.5 of 0.4), then resampled.
  for (int i = 0; i < 10; ++i)
    fifo.Push(Filled(2, 480, 0.4f));
  // 4800 input frames are worth ten output buses; the loose bound leaves room for frames still
  // held in the resampler.
  EXPECT_GT(outputs, 5);
  // Past the start-up step the level is the mixed-down input's.
  EXPECT_NEAR(peak, 0.4f, 0.002f);
  const int before = outputs;
  // Ten frames become about nine, far short of a bus of 441, yet Flush must deliver them. The
  // input also changes from stereo to mono here.
  fifo.Push(Filled(1, 10, 0.1f));
  fifo.Flush();
  EXPECT_GT(outputs, before);
}

// Samples count up in steps of 0.001, the same in all channels, so a value reveals its frame
// number. Callers that care about the timestamp set it afterwards.
scoped_refptr<AudioBuffer> Ramp(int frames, float start, int rate = 48000,
                                ChannelLayout layout = CHANNEL_LAYOUT_MONO) {
  const int channels = ChannelLayoutToChannelCount(layout);
  auto bus = AudioBus::Create(channels, frames);
  for (int ch = 0; ch < channels; ++ch) {
    for (int i = 0; i < frames; ++i)
      bus->channel(ch)[i] = (start + i) / 1000.0f;
  }
  auto buffer = AudioBuffer::CopyFrom(rate, base::TimeDelta(), bus.get());
  return buffer;
}

TEST(AudioBufferQueueTest, ReadsPeeksAndSeeksAcrossBuffers) {
  AudioBufferQueue queue;
  queue.Append(Ramp(10, 0));
  queue.Append(Ramp(20, 10));
  auto bus = AudioBus::Create(1, 30);
  // Five frames from offset 8 are 8 and 9 of the first buffer and 10 to 12 of the second. Peeking
  // leaves all 30 queued.
  EXPECT_EQ(queue.PeekFrames(5, 8, 0, bus.get()), 5);
  EXPECT_FLOAT_EQ(bus->channel(0)[0], 0.008f);
  EXPECT_FLOAT_EQ(bus->channel(0)[4], 0.012f);
  EXPECT_EQ(queue.frames(), 30);
  // Takes the whole first buffer and five frames of the second, so the next read starts inside a
  // buffer.
  EXPECT_EQ(queue.ReadFrames(15, 0, bus.get()), 15);
  EXPECT_FLOAT_EQ(bus->channel(0)[14], 0.014f);
  EXPECT_EQ(queue.frames(), 15);
  // Asking for more than is queued returns what there is.
  EXPECT_EQ(queue.ReadFrames(30, 0, bus.get()), 15);
  EXPECT_EQ(queue.frames(), 0);
  // A drained queue must accept and return new buffers.
  queue.Append(Ramp(5, 100));
  EXPECT_EQ(queue.ReadFrames(5, 0, bus.get()), 5);
  EXPECT_FLOAT_EQ(bus->channel(0)[0], 0.1f);
  // Unlike a read, seeking past the end is fatal.
  EXPECT_DEATH(queue.SeekFrames(1), "");
}

TEST(AudioBufferConverterTest, PassesMatchingBuffersAndConvertsOthersGaplessly) {
  const AudioParameters out(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                            ChannelLayoutConfig::Stereo(), 48000, 512);
  AudioBufferConverter converter(out);
  auto same = Ramp(512, 0, 48000, CHANNEL_LAYOUT_STEREO);
  same->set_timestamp(base::Seconds(5));
  converter.AddInput(same);
  ASSERT_TRUE(converter.HasNextBuffer());
  // Same pointer, not just same contents: input already in the output format passes through.
  EXPECT_EQ(converter.GetNextBuffer(), same);

  // 44.1 kHz mono input: output in whole chunks, then the remainder.
  int64_t total = 0;
  base::TimeDelta expected_ts = base::Seconds(1);
  for (int i = 0; i < 6; ++i) {
    auto in = Ramp(512, 0, 44100);
    // Computed from the total frame count, so that rounding does not add up from buffer to buffer.
    in->set_timestamp(base::Seconds(1) + AudioTimestampHelper::FramesToTime(512 * i, 44100));
    converter.AddInput(in);
    while (converter.HasNextBuffer()) {
      auto o = converter.GetNextBuffer();
      EXPECT_EQ(o->channel_count(), 2);
      EXPECT_EQ(o->sample_rate(), 48000);
      EXPECT_EQ(o->timestamp(), expected_ts);
      // Uses the total before the next line updates it, so this is where the following buffer must
      // start.
      expected_ts = base::Seconds(1) + AudioTimestampHelper::FramesToTime(total + o->frame_count(), 48000);
      total += o->frame_count();
    }
  }
  // End of stream makes the converter release the remainder that did not fill a chunk.
  converter.AddInput(AudioBuffer::CreateEOSBuffer());
  bool saw_eos = false;
  while (converter.HasNextBuffer()) {
    auto o = converter.GetNextBuffer();
    // Checked first so that the end marker is not counted as audio.
    if (o->end_of_stream()) {
      saw_eos = true;
      break;
    }
    total += o->frame_count();
  }
  EXPECT_TRUE(saw_eos);
  // 3072 frames at 44.1 kHz last as long as 3343.67 at 48 kHz, so 3344 must come out, with no
  // extra padding counted.
  EXPECT_EQ(total, static_cast<int64_t>(std::ceil(512 * 6 * 48000 / 44100.0)));
}

TEST(AudioPowerMonitorTest, PowerClipAndCorruptSamples) {
  AudioPowerMonitor monitor(48000, base::Milliseconds(10));
  auto silence = Filled(1, 480, 0.0f);
  monitor.Scan(*silence, 480);
  // Zero power has no finite decibel value.
  EXPECT_EQ(monitor.ReadCurrentPowerAndClip().first, -std::numeric_limits<float>::infinity());

  auto square = AudioBus::Create(2, 4800);
  for (int ch = 0; ch < 2; ++ch) {
    // Flips sign after 24 frames. All samples have magnitude 1, so the mean square is 1, or 0 dB,
    // and exactly full scale must not count as clipping.
    for (int i = 0; i < 4800; ++i)
      square->channel(ch)[i] = (i / 24) % 2 ? 1.0f : -1.0f;
  }
  // 4800 frames are 100 ms, ten times the monitor's 10 ms, so the silence scanned earlier no
  // longer weighs on the result.
  monitor.Scan(*square, 4800);
  auto [power, clipped] = monitor.ReadCurrentPowerAndClip();
  EXPECT_NEAR(power, 0.0f, 0.01f);
  EXPECT_FALSE(clipped);

  // One sample beyond full scale in one channel is enough to report clipping.
  square->channel(1)[7] = 1.5f;
  monitor.Scan(*square, 4800);
  EXPECT_TRUE(monitor.ReadCurrentPowerAndClip().second);
  // The read above cleared the clip flag, so a clip is reported once.
  EXPECT_FALSE(monitor.ReadCurrentPowerAndClip().second);

  auto corrupt = Filled(1, 16, 0.5f);
  corrupt->channel(0)[3] = std::numeric_limits<float>::quiet_NaN();
  AudioPowerMonitor mono(48000, base::Milliseconds(10));
  // Gives the monitor a settled, finite level first, so a change caused by the NaN would show.
  mono.Scan(*Filled(1, 4800, 0.5f), 4800);
  const float before = mono.ReadCurrentPowerAndClip().first;
  mono.Scan(*corrupt, 16);
  // Exact equality is intended: the reading must stay as it was, not just come close.
  EXPECT_EQ(mono.ReadCurrentPowerAndClip().first, before);
  // An empty scan must leave the reading alone too.
  mono.Scan(*corrupt, 0);
  EXPECT_EQ(mono.ReadCurrentPowerAndClip().first, before);
}

}  // namespace
}  // namespace media
