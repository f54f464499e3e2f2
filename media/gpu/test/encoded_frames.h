#ifndef MEDIA_GPU_TEST_ENCODED_FRAMES_H_
#define MEDIA_GPU_TEST_ENCODED_FRAMES_H_

// Frames to encode and what comes back from an encoder over the interface,
// for the tests and benchmark of the encode accelerator: a moving pattern,
// a client that keeps every report with the buffer's bytes, and the
// quality of the decoded pictures against the inputs.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/functional/callback.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test/frame_quality.h"
#include "media/base/video_encode_accelerator.h"
#include "media/base/video_encoder_info.h"
#include "media/base/video_frame.h"
#include "media/gpu/test/decoded_planes.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace media::test {

// Frame `index` of a smooth picture moving 3 pixels right per frame.
inline scoped_refptr<VideoFrame> MovingPatternFrame(const gfx::Size& size,
                                                    int index,
                                                    base::TimeDelta timestamp) {
  scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
      PIXEL_FORMAT_I420, size, gfx::Rect(size), size, timestamp);
  CHECK(frame);
  for (int p = 0; p < 3; ++p) {
    const gfx::Size s = PlaneSize(p, size);
    const int shift = p == 0 ? 3 * index : (3 * index) / 2;
    uint8_t* dst = frame->writable_data(static_cast<size_t>(p));
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        dst[static_cast<int64_t>(y) * frame->stride(static_cast<size_t>(p)) + x] =
            static_cast<uint8_t>(Pattern(x + shift, y, s.width(), s.height(), p));
      }
    }
  }
  return frame;
}

// The visible I420 planes of a mappable frame, packed.
inline DecodedPlanes FramePlanes(const VideoFrame& frame) {
  DecodedPlanes d;
  d.size = frame.visible_rect().size();
  for (int p = 0; p < 3; ++p) {
    const gfx::Size s = PlaneSize(p, d.size);
    const uint8_t* src = frame.visible_data(static_cast<size_t>(p));
    for (int y = 0; y < s.height(); ++y) {
      const uint8_t* row = src + static_cast<int64_t>(y) * frame.stride(static_cast<size_t>(p));
      d.planes[p].insert(d.planes[p].end(), row, row + s.width());
    }
  }
  return d;
}

// The lowest PSNR of the three planes of `decoded` against `original`.
inline double PlanesPsnr(const DecodedPlanes& original, const DecodedPlanes& decoded) {
  CHECK(original.size == decoded.size);
  double lowest = 99;
  for (int p = 0; p < 3; ++p) {
    const gfx::Size s = PlaneSize(p, original.size);
    const std::vector<double> reference(original.planes[p].begin(), original.planes[p].end());
    lowest = std::min(lowest, Psnr(reference, decoded.planes[p].data(), s.width(), s.width(),
                                   s.height()));
  }
  return lowest;
}

// The client end of an encoder: keeps every report in order and copies each
// filled buffer's bytes out of the shared memory it gave the encoder.
class RecordingEncoderClient : public wirram::VideoEncodeAcceleratorClient {
 public:
  struct Output {
    int32_t id;
    BitstreamBufferMetadata metadata;
    scoped_refptr<DecoderBuffer> data;
  };

  void NotifyBufferRequirements(uint32_t input_count,
                                gfx::Size input_coded_size,
                                uint32_t output_buffer_size) override {
    events.push_back("requirements " + std::to_string(input_count) + " " +
                     input_coded_size.ToString());
    this->output_buffer_size = output_buffer_size;
    Notify();
  }
  void NotifyOutputBufferReady(int32_t id, const BitstreamBufferMetadata& metadata) override {
    events.push_back("ready " + std::to_string(id));
    auto buffer = buffers.find(id);
    CHECK(buffer != buffers.end());
    CHECK_LE(metadata.payload_size_bytes, buffer->second.size());
    outputs.push_back({id, metadata,
                       DecoderBuffer::CopyFrom(static_cast<const uint8_t*>(buffer->second.memory()),
                                               metadata.payload_size_bytes)});
    if (recycle_into)
      (*recycle_into)->ProvideOutputBitstreamBuffer(id, regions.at(id).Duplicate());
    Notify();
  }
  void ReportError(VideoEncodeAccelerator::Error error) override {
    events.push_back("error " + std::to_string(error));
    Notify();
  }
  void ReportEncoderInfo(const VideoEncoderInfo& info) override {
    events.push_back("info " + info.implementation_name);
    Notify();
  }

  // Gives the encoder an output buffer of the size it asked for, mapped
  // here too.
  void ProvideBuffer(wirra::Remote<wirram::VideoEncodeAccelerator>& encoder, int32_t id) {
    CHECK_GT(output_buffer_size, 0u);
    base::UnsafeSharedMemoryRegion region =
        base::UnsafeSharedMemoryRegion::Create(output_buffer_size);
    buffers[id] = region.Map();
    if (recycle_into)
      regions[id] = region.Duplicate();
    encoder->ProvideOutputBitstreamBuffer(id, std::move(region));
  }

  // Runs the current thread until `done` holds.
  void WaitUntil(std::function<bool()> done) {
    while (!done()) {
      base::RunLoop loop;
      quit_ = loop.QuitClosure();
      loop.Run();
    }
  }

  std::vector<std::string> events;
  std::vector<Output> outputs;
  uint32_t output_buffer_size = 0;
  std::map<int32_t, base::WritableSharedMemoryMapping> buffers;
  // Set: each buffer goes back to this encoder once its bytes are read.
  wirra::Remote<wirram::VideoEncodeAccelerator>* recycle_into = nullptr;
  std::map<int32_t, base::UnsafeSharedMemoryRegion> regions;

 private:
  void Notify() {
    if (quit_)
      std::move(quit_).Run();
  }
  base::OnceClosure quit_;
};

// The encoded payloads of `outputs` (records with a `data` buffer), in
// order, for DecodeWithLibvpx.
template <typename Output>
std::vector<scoped_refptr<DecoderBuffer>> Payloads(const std::vector<Output>& outputs) {
  std::vector<scoped_refptr<DecoderBuffer>> payloads;
  for (const auto& output : outputs)
    payloads.push_back(output.data);
  return payloads;
}

}  // namespace media::test

#endif  // MEDIA_GPU_TEST_ENCODED_FRAMES_H_
