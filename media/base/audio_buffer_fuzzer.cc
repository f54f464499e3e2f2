// Builds audio buffers of arbitrary formats, shapes and bytes, as decoders
// and IPC hand them over, trims them and reads them into buses.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/limits.h"

namespace {

// Reads small integers from the front of the input.
struct Reader {
  const uint8_t* data;
  size_t size;
  // Uses up to two bytes, high byte first: 0x01 0x02 gives 258. Exhausted input yields 0, so short
  // inputs still build a buffer.
  uint32_t Next(uint32_t modulo) {
    uint32_t value = 0;
    for (int i = 0; i < 2 && size; ++i, ++data, --size)
      value = value << 8 | *data;
    return modulo ? value % modulo : value;
  }
};

}  // namespace

// The first ten bytes choose the shape; what is left becomes sample data or the compressed
// payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace media;
  Reader in{data, size};
  // Adding 1 skips the value 0 and reaches up to kSampleFormatMax itself.
  const auto format = static_cast<SampleFormat>(1 + in.Next(kSampleFormatMax));
  const int channels = 1 + static_cast<int>(in.Next(8));
  const int frames = 1 + static_cast<int>(in.Next(2048));
  const int bus_frames = 1 + static_cast<int>(in.Next(2048));
  const int trim = static_cast<int>(in.Next(4096));
  const ChannelLayout layout = GuessChannelLayout(channels);

  scoped_refptr<AudioBuffer> buffer;
  if (IsBitstream(format)) {
    buffer = AudioBuffer::CopyBitstreamFrom(format, layout, channels, 48000, frames, in.data,
                                            in.size, base::TimeDelta());
    if (!buffer)
      return 0;
  } else {
    const size_t bytes_per_channel = static_cast<size_t>(SampleFormatToBytesPerChannel(format));
    const size_t needed = bytes_per_channel * static_cast<size_t>(frames) * static_cast<size_t>(channels);
    // Sized from the shape and zero-filled, so CopyFrom has enough bytes to read even when the
    // input is short.
    std::vector<uint8_t> samples(needed, 0);
    for (size_t i = 0; i < needed && i < in.size; ++i)
      samples[i] = in.data[i];
    std::vector<const uint8_t*> pointers;
    // Planar data has one block per channel; interleaved data has one shared block, so each
    // pointer is its start.
    const size_t stride = IsPlanar(format) ? bytes_per_channel * static_cast<size_t>(frames) : 0;
    for (int ch = 0; ch < channels; ++ch)
      pointers.push_back(samples.data() + stride * static_cast<size_t>(ch));
    buffer = AudioBuffer::CopyFrom(format, layout, channels, 48000, frames, pointers.data(),
                                   base::TimeDelta());
    // Keeps 0 <= start <= end <= frame count: for 100 frames and trim 250, start is 250 % 101 = 48
    // and end is 48 + 35 % 53 = 83.
    const int start = trim % (buffer->frame_count() + 1);
    const int end = start + (trim / 7) % (buffer->frame_count() - start + 1);
    buffer->TrimRange(start, end);
  }

  auto bus = AudioBus::Create(channels, bus_frames);
  // The smaller count keeps the read inside both the buffer and the bus.
  const int readable = std::min(buffer->frame_count(), bus_frames);
  buffer->ReadFrames(readable, 0, 0, bus.get());
  // Bitstream reads append at a non-zero offset; the bus bounds them.
  buffer->ReadFrames(0, 0, bus_frames > readable ? readable : 0, bus.get());
  AudioBuffer::WrapOrCopyToAudioBus(buffer);
  return 0;
}
