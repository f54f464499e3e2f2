/*
 * Tests a libvpx-based video encoder for VP8 and VP9, first by calling it directly and then over
 * message pipes through a provider and its service. The direct tests use a client that records
 * calls as they happen, so a result can be checked on the line after the call that caused it. The
 * pipe tests share a fixture that holds one provider, one encoder and a recording client, and they
 * wait for an answer, usually that of a flush, before they look at what was recorded. Pictures are
 * checked by decoding the buffers with libvpx and comparing the result with the input by PSNR, and
 * misuse by the errors the client receives. In both groups Initialize has to come before output
 * buffers are provided, because it tells the client how large they must be.
 */
#include "media_gpu/vpx_video_encode_accelerator.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "gfx/buffer_format_util.h"
#include "gpu/channel_budget.h"
#include "gpu/gpu_memory_buffer_support.h"
#include "libyuv/convert_from.h"
#include "libyuv/scale.h"
#include "media/base/bitstream_buffer.h"
#include "media/base/video_encoder_info.h"
#include "media/gpu/test/encoded_frames.h"
#include "media_gpu/gpu_video_accelerator_util.h"
#include "media_gpu/gpu_video_encode_accelerator_factory.h"
#include "media_gpu/gpu_wirra_media_client.h"
#include "media_gpu/wirra_video_encode_accelerator_provider.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace media {
namespace {

using Config = VideoEncodeAccelerator::Config;
using Error = VideoEncodeAccelerator::Error;

// In I420 this is a 320x180 luma plane and two 160x90 chroma planes: 57600 + 2 * 14400 = 86400
// bytes a frame. The 16:9 shape is what the lower layers such as 160x90 have to match.
constexpr gfx::Size kSize(320, 180);

// A configuration the encoder accepts for VP8 and VP9, so a test that changes one field knows that
// this field is the cause of a refusal. At the default 1500000 bit/s and 30 frames a second, a
// frame has about 6250 bytes on average.
Config TestConfig(VideoCodecProfile profile, Bitrate bitrate = Bitrate::ConstantBitrate(1500000)) {
  return Config(PIXEL_FORMAT_I420, kSize, profile, bitrate, 30u);
}

// Keeps what the accelerator reports, with the bytes of each filled buffer.
class Client : public VideoEncodeAccelerator::Client {
 public:
  // The metadata and the bytes it describes are kept together, so the order of `outputs` is enough
  // to rebuild the stream.
  struct Output {
    BitstreamBufferMetadata metadata;
    scoped_refptr<DecoderBuffer> data;
  };

  void RequireBitstreamBuffers(unsigned int input_count,
                               const gfx::Size& input_coded_size,
                               size_t output_buffer_size) override {
    // The parameter hides the member of the same name, hence `this->`.
    this->input_count = input_count;
    coded_size = input_coded_size;
    buffer_size = output_buffer_size;
  }
  // Expects that `id` went through Provide before: `mappings.at` does not create an entry, so an
  // id the client never gave out stops the test instead of reading from nothing.
  void BitstreamBufferReady(int32_t id, const BitstreamBufferMetadata& metadata) override {
    ready_ids.push_back(id);
    // The bytes are copied, so they stay valid when the mapping under this id is replaced. Only
    // the payload is taken, not the unused rest of the buffer.
    outputs.push_back({metadata, DecoderBuffer::CopyFrom(
                                     static_cast<const uint8_t*>(mappings.at(id).memory()),
                                     metadata.payload_size_bytes)});
  }
  void NotifyError(Error error) override { errors.push_back(error); }
  void NotifyEncoderInfoChange(const VideoEncoderInfo& info) override { infos.push_back(info); }

  // A buffer of `size` bytes (the size asked for by default) for `encoder`.
  void Provide(VideoEncodeAccelerator& encoder, int32_t id, size_t size = 0) {
    // Zero stands for `buffer_size`, which RequireBitstreamBuffers fills in, so the default works
    // only after Initialize.
    base::UnsafeSharedMemoryRegion region =
        base::UnsafeSharedMemoryRegion::Create(size ? size : buffer_size);
    // The mapping has to be stored before the encoder gets the buffer. When a frame is already
    // waiting, UseOutputBitstreamBuffer calls BitstreamBufferReady before it returns, and that
    // looks the mapping up. Using an id again replaces its old mapping.
    mappings[id] = region.Map();
    // Read before the region is moved into the BitstreamBuffer, after which it can no longer be
    // asked.
    const size_t bytes = region.GetSize();
    encoder.UseOutputBitstreamBuffer(BitstreamBuffer(id, std::move(region), bytes));
  }

  unsigned int input_count = 0;
  gfx::Size coded_size;
  // Stays 0 when Initialize refuses a configuration, which the refusal test uses to see that no
  // buffers were asked for.
  size_t buffer_size = 0;
  std::vector<int32_t> ready_ids;
  std::vector<Output> outputs;
  std::vector<Error> errors;
  std::vector<VideoEncoderInfo> infos;
  // The client's own view of the memory of each buffer it gave out, by buffer id. The region
  // itself goes to the encoder.
  std::map<int32_t, base::WritableSharedMemoryMapping> mappings;
};

// `frame`'s planes scaled to `size` (what a spatial layer of that size
// shows).
test::DecodedPlanes ScaledPlanes(const VideoFrame& frame, const gfx::Size& size) {
  // The planes are tightly packed, so in the scaling below a plane's width is also its stride.
  const test::DecodedPlanes full = test::FramePlanes(frame);
  if (size == full.size)
    return full;
  test::DecodedPlanes scaled;
  scaled.size = size;
  for (int p = 0; p < 3; ++p) {
    // Each plane is scaled between its own sizes. From 640x360 to 160x90 the luma goes down by
    // four each way, and a chroma plane goes from 320x180 to 80x45.
    const gfx::Size from = test::PlaneSize(p, full.size), to = test::PlaneSize(p, size);
    scaled.planes[p].resize(static_cast<size_t>(to.GetArea()));
    libyuv::ScalePlane(full.planes[p].data(), from.width(), from.width(), from.height(),
                       scaled.planes[p].data(), to.width(), to.width(), to.height(),
                       libyuv::kFilterBox);
  }
  return scaled;
}

// A layered stream up to one layer: per picture, its buffers of spatial
// layers up to `spatial` and temporal layers up to `temporal`, in order,
// joined into one packet (with a superframe index when there are several),
// as a forwarding server would send them to a receiver of that layer.
std::vector<scoped_refptr<DecoderBuffer>> LayerPackets(
    const std::vector<test::RecordingEncoderClient::Output>& outputs,
    bool vp9,
    uint8_t spatial,
    uint8_t temporal) {
  std::vector<scoped_refptr<DecoderBuffer>> packets;
  // The bytes and sizes of the picture being gathered. Both are cleared together once its packet
  // is made, so each size belongs to bytes still in `picture`.
  std::vector<uint8_t> picture;
  std::vector<uint32_t> sizes;
  for (const auto& output : outputs) {
    // VP8 has no spatial layers here, so its buffers count as spatial layer 0 and pass any
    // `spatial` limit.
    const uint8_t s = vp9 ? output.metadata.vp9->spatial_idx : 0;
    const uint8_t t = vp9 ? output.metadata.vp9->temporal_idx : output.metadata.vp8->temporal_idx;
    if (s <= spatial && t <= temporal) {
      picture.insert(picture.end(), output.data->data(),
                     output.data->data() + output.data->data_size());
      sizes.push_back(static_cast<uint32_t>(output.data->data_size()));
    }
    // This check also runs for a buffer that was left out above. With `spatial` 0 of three layers,
    // the end of the picture is marked on layer 2, which is skipped, yet it is what completes the
    // packet with layer 0. A picture whose temporal layer is too high has gathered nothing, so it
    // gives no packet at all.
    if ((vp9 && !output.metadata.vp9->end_of_picture) || sizes.empty())
      continue;
    // A single frame needs no index: it is a complete VP9 packet as it stands.
    if (sizes.size() > 1) {
      // Four bytes per size: 0b110, size bytes - 1, frames - 1.
      const uint8_t marker = static_cast<uint8_t>(0xc0 | (3 << 3) | (sizes.size() - 1));
      // The marker stands at both ends of the index, since a decoder finds it from the packet's
      // last byte and then checks the first one. For two frames it is 0xc0 | 0x18 | 1 = 0xd9, for
      // three 0xda.
      picture.push_back(marker);
      for (uint32_t size : sizes) {
        // Least significant byte first: a frame of 1000 bytes is written as e8 03 00 00.
        for (int b = 0; b < 4; ++b)
          picture.push_back(static_cast<uint8_t>(size >> (8 * b)));
      }
      picture.push_back(marker);
    }
    packets.push_back(DecoderBuffer::CopyFrom(picture.data(), picture.size()));
    picture.clear();
    sizes.clear();
  }
  return packets;
}

// The parameter is the codec profile, so each test of this suite runs once for VP8 and once for
// VP9.
class VpxVideoEncodeAcceleratorTest : public testing::TestWithParam<VideoCodecProfile> {};

// Frames in, one buffer each out, in order: the pictures libvpx decodes
// from them are close to the inputs, key frames are where they were asked
// for, and each buffer carries its frame's time stamp. A flush waits for
// the last frame's buffer.
TEST_P(VpxVideoEncodeAcceleratorTest, EncodesFramesThatDecodeCloseToTheInput) {
  Client client;
  VpxVideoEncodeAccelerator encoder;
  ASSERT_TRUE(encoder.Initialize(TestConfig(GetParam()), &client, nullptr));
  // These values are there right after Initialize returns, as the encoder calls the client during
  // the call.
  EXPECT_EQ(client.input_count, VpxVideoEncodeAccelerator::kInputFrameCount);
  EXPECT_EQ(client.coded_size, kSize);
  // The smallest size accepted is that of the raw frame, 86400 bytes, which leaves room for a
  // frame that hardly compresses.
  EXPECT_GE(client.buffer_size, VideoFrame::AllocationSize(PIXEL_FORMAT_I420, kSize));
  ASSERT_EQ(client.infos.size(), 1u);
  EXPECT_FALSE(client.infos[0].is_hardware_accelerated);

  constexpr int kFrames = 12;
  std::vector<test::DecodedPlanes> inputs;
  // Starts as false, so that both a flush that fails and one whose callback never runs are caught
  // at the end.
  bool flushed = false;
  for (int i = 0; i < kFrames; ++i) {
    // The extra 7 ms make the time stamps differ from the plain frame times, so a stamp worked out
    // from the frame number would not pass. Frame 0 has 7 ms and frame 6 has 205 ms.
    scoped_refptr<VideoFrame> frame =
        test::MovingPatternFrame(kSize, i, base::Milliseconds(33 * i + 7));
    // Kept before encoding, to be compared with the decoded picture of the same index.
    inputs.push_back(test::FramePlanes(*frame));
    // Frame 0 is a key frame without being asked for, as a stream has to begin with one. Frame 6
    // is the only one requested.
    encoder.Encode(frame, /*force_keyframe=*/i == 6);
    // The flush is asked for while the last frame is still without a buffer, so it must not be
    // answered until the Provide call below has let that frame out.
    if (i == kFrames - 1) {
      // The last frame waits for a buffer, and so does the flush.
      encoder.Flush(base::BindOnce([](bool* flushed, bool ok) { *flushed = ok; }, &flushed));
      EXPECT_FALSE(flushed);
    }
    // Each frame waits for its buffer.
    EXPECT_EQ(client.outputs.size(), static_cast<size_t>(i));
    // One buffer frees exactly one waiting frame, so the output for frame `i` carries buffer id
    // `i`.
    client.Provide(encoder, i);
  }
  EXPECT_TRUE(flushed);
  EXPECT_TRUE(client.errors.empty());
  ASSERT_EQ(client.outputs.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(client.ready_ids[i], i);
    EXPECT_EQ(client.outputs[i].metadata.key_frame, i == 0 || i == 6) << i;
    EXPECT_EQ(client.outputs[i].metadata.timestamp, base::Milliseconds(33 * i + 7));
    EXPECT_GE(client.outputs[i].metadata.qp, 0);
  }
  // The decoder gets the payloads as one stream. Each inter frame needs the ones before it, so a
  // lost or reordered buffer would also show as a low PSNR in later frames.
  const std::vector<test::DecodedPlanes> decoded =
      test::DecodeWithLibvpx(test::Payloads(client.outputs), GetParam() == VP9PROFILE_PROFILE0);
  ASSERT_EQ(decoded.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i)
    EXPECT_GT(test::PlanesPsnr(inputs[i], decoded[i]), 32.0) << "frame " << i;
}

// A lower bitrate takes effect at once: the frames after it are far smaller.
TEST_P(VpxVideoEncodeAcceleratorTest, BitrateChangesApplyToTheNextFrames) {
  Client client;
  VpxVideoEncodeAccelerator encoder;
  ASSERT_TRUE(encoder.Initialize(TestConfig(GetParam(), Bitrate::ConstantBitrate(3000000)),
                                 &client, nullptr));
  // The pattern with light noise: more detail than a low rate can keep.
  uint32_t seed = 1;
  // Encodes `count` frames from number `first` on and returns their bytes. `seed` is captured by
  // reference, so the noise goes on from one call to the next and is the same in each run.
  auto encode = [&](int first, int count) {
    size_t bytes = 0;
    for (int i = first; i < first + count; ++i) {
      // With the buffer given first, Encode delivers its output before it returns, which is why
      // `outputs.back()` below is this frame's output.
      client.Provide(encoder, i);
      scoped_refptr<VideoFrame> frame = test::MovingPatternFrame(kSize, i, base::Milliseconds(33 * i));
      for (size_t p = 0; p < 3; ++p) {
        for (size_t y = 0; y < frame->rows(p); ++y) {
          // Noise is written only over the visible bytes of a row; the stride, which may be
          // larger, leads to the next row.
          uint8_t* row = frame->writable_data(p) + y * static_cast<size_t>(frame->stride(p));
          for (size_t x = 0; x < frame->row_bytes(p); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits of `seed` give 0 to 7, so the noise lies between -4 and 3. The
            // clamp keeps a sample of 2 with noise -4 at 0 instead of wrapping round to 254.
            row[x] = static_cast<uint8_t>(std::clamp<int>(row[x] + int(seed >> 29) - 4, 0, 255));
          }
        }
      }
      encoder.Encode(frame, false);
      bytes += client.outputs.back().metadata.payload_size_bytes;
    }
    return bytes;
  };
  // One second at 3000000 bit/s, about 375000 bytes if the rate is met.
  const size_t high = encode(0, 30);
  VideoBitrateAllocation allocation;
  // All of the new rate goes to spatial and temporal layer 0, the only layer this encoder has.
  ASSERT_TRUE(allocation.SetBitrate(0, 0, 100000));
  encoder.RequestEncodingParametersChange(allocation, 30);
  const size_t low = encode(30, 30);
  EXPECT_TRUE(client.errors.empty());
  // The rate falls by a factor of 30 and the test asks for more than 4, which leaves room for rate
  // control to settle in the first frames after the change.
  EXPECT_LT(low * 4, high) << low << " vs " << high;
}

INSTANTIATE_TEST_SUITE_P(Profiles,
                         VpxVideoEncodeAcceleratorTest,
                         testing::Values(VP8PROFILE_ANY, VP9PROFILE_PROFILE0),
                         [](const auto& info) { return GetProfileName(info.param) == "vp8"
                                                           ? std::string("VP8")
                                                           : std::string("VP9"); });

TEST(VpxVideoEncodeAcceleratorConfigTest, RefusesWhatItCannotEncode) {
  struct Case {
    const char* desc;
    // A plain function pointer is enough because the lambdas capture nothing: each one only
    // changes the configuration it is given.
    void (*change)(Config&);
  } cases[] = {
      {"ARGB input", [](Config& c) { c.input_format = PIXEL_FORMAT_ARGB; }},
      {"H.264", [](Config& c) { c.output_profile = H264PROFILE_MAIN; }},
      {"unknown profile", [](Config& c) { c.output_profile = VIDEO_CODEC_PROFILE_UNKNOWN; }},
      {"1x1", [](Config& c) { c.input_visible_size = gfx::Size(1, 1); }},
      {"too wide", [](Config& c) { c.input_visible_size = gfx::Size(4098, 16); }},
      {"negative", [](Config& c) { c.input_visible_size = gfx::Size(-16, 16); }},
      {"four spatial layers",
       [](Config& c) {
         // In a layer's list the first two numbers are its size, the third its bitrate and the
         // last its number of temporal layers.
         c.spatial_layers = {{40, 22, 100000, 30, 56, 1},
                             {80, 46, 200000, 30, 56, 1},
                             {160, 90, 500000, 30, 56, 1},
                             {320, 180, 1000000, 30, 56, 1}};
       }},
      {"two spatial layers of VP8",
       [](Config& c) {
         // The cases start from a VP9 configuration, so the profile is changed along with the
         // layers. The same two layers are fine for VP9.
         c.output_profile = VP8PROFILE_ANY;
         c.spatial_layers = {{160, 90, 500000, 30, 56, 1}, {320, 180, 1000000, 30, 56, 1}};
       }},
      {"four temporal layers", [](Config& c) { c.spatial_layers = {{320, 180, 1000000, 30, 56, 4}}; }},
      {"temporal layers differing between spatial layers",
       [](Config& c) {
         // Both layers are valid by themselves; only the pair of 2 and 3 temporal layers is
         // refused.
         c.spatial_layers = {{160, 90, 500000, 30, 56, 2}, {320, 180, 1000000, 30, 56, 3}};
       }},
      {"top layer of another size", [](Config& c) { c.spatial_layers = {{160, 90, 1000, 30, 56, 1}}; }},
      {"lower layer of another aspect",
       [](Config& c) {
         // 160x100 is 16:10 under a 16:9 frame.
         c.spatial_layers = {{160, 100, 500000, 30, 56, 1}, {320, 180, 1000000, 30, 56, 1}};
       }},
      {"lower layer of odd height",
       [](Config& c) {
         // 80x45 has the right aspect, so only the odd height is at fault.
         c.spatial_layers = {{80, 45, 100000, 30, 56, 1}, {320, 180, 1000000, 30, 56, 1}};
       }},
      {"layers out of order",
       [](Config& c) {
         // The last layer has the frame's size, as it must, so the refusal comes from the larger
         // layer below the 160x90 one.
         c.spatial_layers = {{320, 180, 1000000, 30, 56, 1}, {160, 90, 500000, 30, 56, 1},
                             {320, 180, 1000000, 30, 56, 1}};
       }},
      {"layer without bitrate",
       [](Config& c) {
         c.spatial_layers = {{160, 90, 0, 30, 56, 1}, {320, 180, 1000000, 30, 56, 1}};
       }},
      {"hardware required", [](Config& c) { c.required_encoder_type = Config::EncoderType::kHardware; }},
      {"zero frame rate", [](Config& c) { c.initial_framerate = 0u; }},
      {"frame rate too high", [](Config& c) { c.initial_framerate = 1000u; }},
      {"zero bitrate", [](Config& c) { c.bitrate = Bitrate::ConstantBitrate(0); }},
      {"bitrate below 1 kbit/s", [](Config& c) { c.bitrate = Bitrate::ConstantBitrate(999); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // A fresh valid configuration for each case, so that one change does not carry over to the
    // next.
    Config config = TestConfig(VP9PROFILE_PROFILE0);
    c.change(config);
    Client client;
    VpxVideoEncodeAccelerator encoder;
    EXPECT_FALSE(encoder.Initialize(config, &client, nullptr));
    // A refusal shows only in the return value: the client is neither asked for buffers nor sent
    // an error.
    EXPECT_EQ(client.buffer_size, 0u);
    EXPECT_TRUE(client.errors.empty());
    // The factory goes by the same rules and returns null for what Initialize refuses.
    EXPECT_EQ(GpuVideoEncodeAcceleratorFactory::CreateVEA(config, &client, {}, {}, {}, nullptr),
              nullptr);
  }
  // A single layer of the frame's size, shared memory input and a software
  // preference are taken; so are NV12 in GPU memory buffers, two spatial
  // layers of three temporal layers each, and three of VP8's temporal
  // layers.
  Config config = TestConfig(VP8PROFILE_ANY, Bitrate::VariableBitrate(800000, 1200000));
  // One layer of the full size is the same as no layers, and is thus open to VP8 too.
  config.spatial_layers = {{320, 180, 800000, 30, 56, 1}};
  config.storage_type = Config::StorageType::kShmem;
  config.required_encoder_type = Config::EncoderType::kSoftware;
  Client client;
  EXPECT_NE(GpuVideoEncodeAcceleratorFactory::CreateVEA(config, &client, {}, {}, {}, nullptr),
            nullptr);
  config.input_format = PIXEL_FORMAT_NV12;
  config.storage_type = Config::StorageType::kGpuMemoryBuffer;
  config.spatial_layers = {{320, 180, 800000, 30, 56, 3}};
  EXPECT_NE(GpuVideoEncodeAcceleratorFactory::CreateVEA(config, &client, {}, {}, {}, nullptr),
            nullptr);
  config = TestConfig(VP9PROFILE_PROFILE0);
  config.spatial_layers = {{160, 90, 500000, 30, 56, 3}, {320, 180, 1000000, 30, 0, 3}};
  EXPECT_NE(GpuVideoEncodeAcceleratorFactory::CreateVEA(config, &client, {}, {}, {}, nullptr),
            nullptr);
}

// Allocations name only the encoder's layers and give every spatial layer
// a bitrate; anything else is one error.
TEST(VpxVideoEncodeAcceleratorErrorTest, AllocationsThatDoNotFitTheLayersAreRefused) {
  struct Case {
    const char* desc;
    // The layer whose bitrate is set last, as indices from 0: with two layers of each kind, 0 and
    // 1 exist.
    size_t spatial, temporal;
    uint32_t bps;
    bool fits;
  } cases[] = {
      {"a top temporal layer", 1, 1, 300000, true},
      {"a third spatial layer", 2, 0, 300000, false},
      {"a third temporal layer", 0, 2, 300000, false},
      {"the fifth spatial layer", 4, 3, 300000, false},
      {"nothing for the second spatial layer", 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    Config config = TestConfig(VP9PROFILE_PROFILE0);
    config.spatial_layers = {{160, 90, 500000, 30, 56, 2}, {320, 180, 1000000, 30, 56, 2}};
    Client client;
    VpxVideoEncodeAccelerator encoder;
    ASSERT_TRUE(encoder.Initialize(config, &client, nullptr));
    VideoBitrateAllocation allocation;
    // Gives both spatial layers a bitrate first, so the line with the case's values is the only
    // thing that can make the allocation unfit.
    ASSERT_TRUE(allocation.SetBitrate(0, 0, 200000));
    ASSERT_TRUE(allocation.SetBitrate(1, 0, 400000));
    // The allocation itself takes each of these values, so the error has to come from the encoder.
    // In the last case the 0 replaces the 400000 set just before and leaves spatial layer 1 with
    // nothing.
    ASSERT_TRUE(allocation.SetBitrate(c.spatial, c.temporal, c.bps));
    encoder.RequestEncodingParametersChange(allocation, 30);
    EXPECT_EQ(client.errors.empty(), c.fits);
    if (!c.fits) {
      // Compares the whole list, so a second error for the same call would fail as well.
      EXPECT_EQ(client.errors, std::vector<Error>{Error::kInvalidArgumentError});
    }
  }
}

// Each misuse of an initialised encoder is one error, after which the
// encoder does nothing and a flush fails. (Before Initialize there is no
// client to tell; the service answers those calls.)
TEST(VpxVideoEncodeAcceleratorErrorTest, MisuseIsReportedOnce) {
  struct Case {
    const char* desc;
    void (*misuse)(VideoEncodeAccelerator&, Client&);
    Error error;
  } cases[] = {
      {"frame of another size",
       [](VideoEncodeAccelerator& e, Client&) {
         // Only two columns wider than the configured 320x180; the size has to match exactly.
         e.Encode(test::MovingPatternFrame(gfx::Size(322, 180), 0, {}), false);
       },
       Error::kInvalidArgumentError},
      {"end of stream frame",
       [](VideoEncodeAccelerator& e, Client&) { e.Encode(VideoFrame::CreateEOSFrame(), false); },
       Error::kInvalidArgumentError},
      {"null frame",
       [](VideoEncodeAccelerator& e, Client&) { e.Encode(nullptr, false); },
       Error::kInvalidArgumentError},
      {"buffer too small",
       [](VideoEncodeAccelerator& e, Client& c) { c.Provide(e, 0, c.buffer_size - 1); },
       Error::kInvalidArgumentError},
      {"zero frame rate",
       [](VideoEncodeAccelerator& e, Client&) {
         // The bitrate is valid, so the frame rate of 0 is what is refused.
         e.RequestEncodingParametersChange(Bitrate::ConstantBitrate(500000), 0);
       },
       Error::kInvalidArgumentError},
      {"bitrate mode change",
       [](VideoEncodeAccelerator& e, Client&) {
         // The encoder was set up with a constant bitrate, and a change of parameters may alter
         // the rate but not the mode.
         e.RequestEncodingParametersChange(Bitrate::VariableBitrate(500000, 900000), 30);
       },
       Error::kInvalidArgumentError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    Client client;
    VpxVideoEncodeAccelerator encoder;
    ASSERT_TRUE(encoder.Initialize(TestConfig(VP8PROFILE_ANY), &client, nullptr));
    c.misuse(encoder, client);
    EXPECT_EQ(client.errors, std::vector<Error>{c.error});
    // The same misuse again, then a valid frame: neither may add an error or an output once the
    // encoder has failed.
    c.misuse(encoder, client);
    encoder.Encode(test::MovingPatternFrame(kSize, 1, {}), false);
    // Starts as true, so the check below holds only if the callback has really run, and with
    // false.
    bool flushed = true;
    encoder.Flush(base::BindOnce([](bool* flushed, bool ok) { *flushed = ok; }, &flushed));
    EXPECT_FALSE(flushed);
    EXPECT_EQ(client.errors.size(), 1u);
    EXPECT_TRUE(client.outputs.empty());
  }
}

// The decoder configurations answered for the GPU information: one range
// per decodable profile, converted to the GPU library's numbering.
TEST(GpuWirraMediaClientTest, DecoderConfigsAreTheDecodeAcceleratorsProfiles) {
  std::optional<std::vector<SupportedVideoDecoderConfig>> configs =
      GpuWirraMediaClient::GetSupportedVideoDecoderConfigsStatic({}, {}, {});
  ASSERT_TRUE(configs);
  // One entry for each codec, VP8 first. The indices in the checks below depend on this order.
  ASSERT_EQ(configs->size(), 2u);
  EXPECT_EQ((*configs)[0].profile_min, VP8PROFILE_ANY);
  EXPECT_EQ((*configs)[1].profile_max, VP9PROFILE_PROFILE0);

  // A range of two profiles gives two entries; an unknown profile none.
  configs->push_back({H264PROFILE_BASELINE, H264PROFILE_MAIN, gfx::Size(16, 16), gfx::Size(64, 64)});
  // Two entries from the accelerator, two from the H.264 range and none from the unknown profile
  // make the four expected below.
  configs->push_back({VIDEO_CODEC_PROFILE_UNKNOWN, VIDEO_CODEC_PROFILE_UNKNOWN, {}, {}});
  const auto profiles = GpuVideoAcceleratorUtil::ConvertMediaConfigsToGpuDecodeProfiles(*configs);
  ASSERT_EQ(profiles.size(), 4u);
  EXPECT_EQ(profiles[0].profile, gpu::VideoCodecProfile::VP8PROFILE_ANY);
  EXPECT_EQ(profiles[0].min_resolution, gfx::Size(2, 2));
  EXPECT_EQ(profiles[0].max_resolution, gfx::Size(4096, 4096));
  EXPECT_EQ(profiles[1].profile, gpu::VideoCodecProfile::VP9PROFILE_PROFILE0);
  EXPECT_EQ(profiles[2].profile, gpu::VideoCodecProfile::H264PROFILE_BASELINE);
  EXPECT_EQ(profiles[3].profile, gpu::VideoCodecProfile::H264PROFILE_MAIN);
  // Each profile of a range takes over the limits of the whole range.
  EXPECT_EQ(profiles[3].max_resolution, gfx::Size(64, 64));
  EXPECT_FALSE(profiles[3].encrypted_only);
  // The largest value of one numbering has to map to the largest of the other, which would fail if
  // a profile were added to only one of them.
  EXPECT_EQ(GpuVideoAcceleratorUtil::ConvertMediaToGpuProfile(VIDEO_CODEC_PROFILE_MAX),
            gpu::VideoCodecProfile::kMaxValue);
}

// The provider over a real pipe, on a runner of its own: what a client
// sends wrongly is answered with an error, never a crash.
class WirraVideoEncodeAcceleratorProviderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The encoders run on the runner passed last, not on the test's thread, so the tests have to
    // wait for an answer before they check an effect.
    WirraVideoEncodeAcceleratorProvider::Create(
        provider_.BindNewPipeAndPassReceiver(),
        base::BindRepeating(&GpuVideoEncodeAcceleratorFactory::CreateVEA), {}, {}, {},
        base::ThreadPool::CreateSingleThreadTaskRunner({}));
    // Each test begins with this one encoder, connected but not initialised. It counts towards the
    // provider's limit.
    provider_->CreateVideoEncodeAccelerator(encoder_.BindNewPipeAndPassReceiver());
  }
  void TearDown() override {
    // The provider and encoder go when their pipes close.
    encoder_.reset();
    provider_.reset();
    // Closing the pipes only sets things going. This lets the work left on the runner finish while
    // the task environment still exists.
    env_.RunUntilIdle();
  }

  // Sends Initialize and blocks until it is answered. `receiver` must not be bound yet, because it
  // is bound here.
  bool Initialize(const Config& config,
                  wirra::PendingRemote<wirram::MediaLog> log,
                  wirra::AssociatedReceiver<wirram::VideoEncodeAcceleratorClient>* receiver) {
    bool result = false;
    base::RunLoop loop;
    // The callback writes to `result` and quits `loop`, both on this stack. That holds because Run
    // below does not return before the callback has called `quit`.
    encoder_->Initialize(config, receiver->BindNewEndpointAndPassRemote(), std::move(log),
                         base::BindOnce(
                             [](bool* result, base::OnceClosure quit, bool ok) {
                               *result = ok;
                               std::move(quit).Run();
                             },
                             &result, loop.QuitClosure()));
    loop.Run();
    return result;
  }

  bool Initialize(const Config& config) {
    return Initialize(config, NewMediaLog(), &client_receiver_);
  }

  // Each log has a receiver of its own, but all of them write to `log_`. The receivers are kept so
  // that the pipes stay open for records that come later.
  wirra::PendingRemote<wirram::MediaLog> NewMediaLog() {
    wirra::PendingRemote<wirram::MediaLog> log;
    log_receivers_.push_back(
        std::make_unique<wirra::Receiver<wirram::MediaLog>>(&log_, log.InitWithNewPipeAndPassReceiver()));
    return log;
  }

  class LogSink : public wirram::MediaLog {
   public:
    void AddLogRecord(std::unique_ptr<MediaLogRecord> record) override {
      records.push_back(std::move(record));
    }
    std::vector<std::unique_ptr<MediaLogRecord>> records;
  };

  // Encodes `count` pictures of the moving pattern of `size` over the pipe,
  // with `buffers` output buffers going round, and flushes; the frames sent.
  std::vector<scoped_refptr<VideoFrame>> EncodePattern(const gfx::Size& size,
                                                       int count,
                                                       int buffers) {
    // Used buffers go back to this encoder by themselves, so a few of them serve a long stream:
    // twelve pictures of three spatial layers need 36 outputs and get by with 4 buffers.
    client_.recycle_into = &encoder_;
    for (int32_t id = 0; id < buffers; ++id)
      client_.ProvideBuffer(encoder_, id);
    std::vector<scoped_refptr<VideoFrame>> frames;
    for (int i = 0; i < count; ++i) {
      frames.push_back(test::MovingPatternFrame(size, i, base::Milliseconds(33 * i)));
      // The answer to each frame is not needed, as the flush below waits for all of them.
      encoder_->Encode(frames.back(), false, base::DoNothing());
    }
    wirram::VideoEncodeAcceleratorAsyncWaiter waiter(encoder_.get());
    // The outputs may be read only after this; before it, some frames can still be on their way.
    EXPECT_TRUE(waiter.Flush());
    return frames;
  }

  // Declared first, so it is created before the pipes that need its task runners and destroyed
  // after them.
  base::test::TaskEnvironment env_;
  wirra::Remote<wirram::VideoEncodeAcceleratorProvider> provider_;
  wirra::Remote<wirram::VideoEncodeAccelerator> encoder_;
  test::RecordingEncoderClient client_;
  // Declared after `client_`, which it points to, so it is destroyed first and no call can reach a
  // client that is gone.
  wirra::AssociatedReceiver<wirram::VideoEncodeAcceleratorClient> client_receiver_{&client_};
  LogSink log_;
  std::vector<std::unique_ptr<wirra::Receiver<wirram::MediaLog>>> log_receivers_;
};

TEST_F(WirraVideoEncodeAcceleratorProviderTest, ABadConfigurationIsRefusedWithInvalidArgument) {
  wirram::VideoEncodeAcceleratorProviderAsyncWaiter waiter(provider_.get());
  EXPECT_EQ(waiter.GetVideoEncodeAcceleratorSupportedProfiles(),
            VpxVideoEncodeAccelerator::GetSupportedProfilesStatic());

  // Before Initialize: frames and buffers are in the wrong state, nothing
  // flushes.
  wirram::VideoEncodeAcceleratorAsyncWaiter encoder(encoder_.get());
  // No client is known to the service yet, so this leaves no event: the list checked below holds
  // only the error from Initialize.
  encoder.Encode(test::MovingPatternFrame(kSize, 0, {}), false);
  EXPECT_FALSE(encoder.Flush());
  EXPECT_FALSE(encoder.IsFlushSupported());

  Config config = TestConfig(H264PROFILE_MAIN);
  EXPECT_FALSE(Initialize(config));
  // Unlike the accelerator called directly, which only returns false, the service also tells the
  // client. The number is the error code: 1 for a bad argument and 0 for a call in the wrong
  // state.
  EXPECT_EQ(client_.events, std::vector<std::string>{"error 1"});
  // Why, in the media log the client gave.
  client_.WaitUntil([&] {
    // The log has a pipe of its own, so its record can arrive after the answer to Initialize and
    // has to be waited for.
    env_.RunUntilIdle();
    return !log_.records.empty();
  });
  EXPECT_NE(log_.records[0]->params.DebugString().find("unsupported profile"), std::string::npos)
      << log_.records[0]->params.DebugString();

  // Initialize is once per encoder; later calls are in the wrong state.
  test::RecordingEncoderClient second;
  wirra::AssociatedReceiver<wirram::VideoEncodeAcceleratorClient> second_receiver(&second);
  // A valid configuration, so it is refused only because Initialize was already called, even
  // though that first call failed.
  EXPECT_FALSE(Initialize(TestConfig(VP9PROFILE_PROFILE0), NewMediaLog(), &second_receiver));
  encoder_->ProvideOutputBitstreamBuffer(0, base::UnsafeSharedMemoryRegion::Create(4096));
  encoder_->SetBitrateAndFramerate(Bitrate::ConstantBitrate(500000), 30);
  encoder.Encode(test::MovingPatternFrame(kSize, 0, {}), false);
  EXPECT_FALSE(encoder.Flush());  // answered after the three calls before it
  EXPECT_EQ(client_.events, (std::vector<std::string>{"error 1", "error 0", "error 0", "error 0"}));
  // The second client was never taken on; the errors went to the first one.
  EXPECT_TRUE(second.events.empty());
}

// Each encoder may hold a platform encoder, so a provider's are bounded:
// one past the limit is refused (its pipe closes), and a place comes back
// when an encoder goes.
TEST_F(WirraVideoEncodeAcceleratorProviderTest, EncodersPastTheProvidersLimitAreRefused) {
  auto answers = [](wirra::Remote<wirram::VideoEncodeAccelerator>& encoder) {
    wirram::VideoEncodeAcceleratorAsyncWaiter waiter(encoder.get());
    // The answer itself does not matter. Waiting for it gives the provider time to have either
    // taken or refused the encoder before the connection is looked at.
    waiter.IsFlushSupported();
    return encoder.is_connected();
  };
  // Once the provider has answered a later call, a refused request's pipe
  // has closed.
  auto refused = [&](wirra::Remote<wirram::VideoEncodeAccelerator>& encoder) {
    wirram::VideoEncodeAcceleratorProviderAsyncWaiter(provider_.get())
        .GetVideoEncodeAcceleratorSupportedProfiles();
    env_.RunUntilIdle();
    return !encoder.is_connected();
  };
  // The fixture's encoder is the first.
  std::vector<wirra::Remote<wirram::VideoEncodeAccelerator>> more(gpu::ChannelLimits().encoders);
  // Stops before the last one, which is requested on its own below.
  for (size_t i = 0; i + 1 < more.size(); ++i) {
    provider_->CreateVideoEncodeAccelerator(more[i].BindNewPipeAndPassReceiver());
    EXPECT_TRUE(answers(more[i])) << i;
  }
  provider_->CreateVideoEncodeAccelerator(more.back().BindNewPipeAndPassReceiver());
  EXPECT_TRUE(refused(more.back()));

  // Closing the pipe of an accepted encoder frees its place. This needs a limit of at least 2, or
  // the first of `more` would be the refused one.
  more.front().reset();
  wirra::Remote<wirram::VideoEncodeAccelerator> again;
  provider_->CreateVideoEncodeAccelerator(again.BindNewPipeAndPassReceiver());
  EXPECT_TRUE(answers(again));
  // The fixture's encoder was not disturbed by the refusal.
  EXPECT_TRUE(answers(encoder_));
}

TEST_F(WirraVideoEncodeAcceleratorProviderTest, BadBuffersAreRefusedWithInvalidArgument) {
  ASSERT_TRUE(Initialize(TestConfig(VP8PROFILE_ANY)));
  wirram::VideoEncodeAcceleratorAsyncWaiter encoder(encoder_.get());
  EXPECT_TRUE(encoder.IsFlushSupported());
  // A negative id is refused by the service, a small buffer by the encoder.
  encoder_->ProvideOutputBitstreamBuffer(-1, base::UnsafeSharedMemoryRegion::Create(1 << 20));
  // Still succeeds: the service turned the buffer away itself, so the encoder has not failed.
  EXPECT_TRUE(encoder.Flush());
  ASSERT_EQ(client_.events.size(), 3u);
  // Initialize accounts for the first two events, the buffer requirements and then the encoder's
  // description. The error comes third.
  EXPECT_EQ(client_.events[0], "requirements 1 320x180");
  EXPECT_EQ(client_.events[1], "info VpxVideoEncodeAccelerator VP8");
  EXPECT_EQ(client_.events[2], "error 1");
  encoder_->ProvideOutputBitstreamBuffer(0, base::UnsafeSharedMemoryRegion::Create(64));
  // This time the encoder got the buffer and failed, and a failed encoder does not flush.
  EXPECT_FALSE(encoder.Flush());
  EXPECT_EQ(client_.events.back(), "error 1");
}

// Three spatial layers of three temporal layers each, over the pipe: each
// picture comes as one buffer per spatial layer with its layer metadata,
// and libvpx decodes every layer at its own size, close to the frames sent
// scaled to it.
TEST_F(WirraVideoEncodeAcceleratorProviderTest, SpatialLayersOfVp9DecodeAtEachLayersSize) {
  const gfx::Size size(640, 360);
  // From the lowest layer to the highest, so a spatial index is also the index here. Each is half
  // the next one's size.
  const std::vector<gfx::Size> layers = {gfx::Size(160, 90), gfx::Size(320, 180), size};
  Config config(PIXEL_FORMAT_I420, size, VP9PROFILE_PROFILE0, Bitrate::ConstantBitrate(3500000),
                30u);
  config.spatial_layers = {{160, 90, 500000, 30, 56, 3},
                           {320, 180, 1000000, 30, 56, 3},
                           {640, 360, 2000000, 30, 56, 3}};
  ASSERT_TRUE(Initialize(config));
  constexpr int kPictures = 12;
  const std::vector<scoped_refptr<VideoFrame>> frames = EncodePattern(size, kPictures, 4);
  // The outputs come picture by picture and from the lowest layer up, so output 7 is layer 1 (7 %
  // 3) of picture 2 (7 / 3), which has temporal layer 1.
  ASSERT_EQ(client_.outputs.size(), static_cast<size_t>(3 * kPictures));

  constexpr uint8_t kTemporalPattern[4] = {0, 2, 1, 2};
  for (size_t i = 0; i < client_.outputs.size(); ++i) {
    SCOPED_TRACE(i);
    const BitstreamBufferMetadata& metadata = client_.outputs[i].metadata;
    ASSERT_TRUE(metadata.vp9);
    const size_t picture = i / 3, layer = i % 3;
    const bool key = picture == 0;
    EXPECT_EQ(metadata.vp9->spatial_idx, layer);
    EXPECT_EQ(metadata.vp9->temporal_idx, kTemporalPattern[picture % 4]);
    EXPECT_EQ(metadata.vp9->end_of_picture, layer == 2);
    // Only the lowest layer of the first picture is a key frame. The layers above it are predicted
    // from the one below, so they are not.
    EXPECT_EQ(metadata.key_frame, key && layer == 0);
    EXPECT_EQ(metadata.timestamp, base::Milliseconds(33 * static_cast<int>(picture)));
    // Only the key picture predicts between spatial layers.
    EXPECT_EQ(metadata.vp9->reference_lower_spatial_layers, key && layer > 0);
    EXPECT_EQ(metadata.vp9->referenced_by_upper_spatial_layers, key && layer < 2);
    EXPECT_EQ(metadata.vp9->inter_pic_predicted, !key);
    // The sizes of all layers are listed once, with the key frame; every other buffer has an empty
    // list.
    EXPECT_EQ(metadata.vp9->spatial_layer_resolutions,
              key && layer == 0 ? layers : std::vector<gfx::Size>());
  }
  for (uint8_t layer = 0; layer < 3; ++layer) {
    // The temporal limit of 2 lets every picture through, so this cuts the stream only by spatial
    // layer and there must be one decoded picture for each one sent.
    const std::vector<test::DecodedPlanes> decoded =
        test::DecodeWithLibvpx(LayerPackets(client_.outputs, /*vp9=*/true, layer, 2), true);
    ASSERT_EQ(decoded.size(), static_cast<size_t>(kPictures));
    double lowest = 99;
    for (int i = 0; i < kPictures; ++i) {
      ASSERT_EQ(decoded[i].size, layers[layer]);
      // The input is scaled down to the layer's size, since the decoded picture has no more detail
      // than that to be compared with.
      lowest = std::min(lowest, test::PlanesPsnr(ScaledPlanes(*frames[i], layers[layer]), decoded[i]));
    }
    std::printf("VP9 spatial layer %d (%s): lowest PSNR %.1f dB\n", layer,
                layers[layer].ToString().c_str(), lowest);
    EXPECT_GT(lowest, 30.0);
  }
}

// Three temporal layers, VP8 and VP9: the pattern 0-2-1-2, the top layer
// never referred to, and every layer decodable on its own with the layers
// below.
TEST_F(WirraVideoEncodeAcceleratorProviderTest, TemporalLayersDecodeLayerByLayer) {
  for (VideoCodecProfile profile : {VP8PROFILE_ANY, VP9PROFILE_PROFILE0}) {
    const bool vp9 = profile == VP9PROFILE_PROFILE0;
    SCOPED_TRACE(vp9 ? "VP9" : "VP8");
    // Both have to be released before they can be bound again for the next profile. The client is
    // the same in both rounds, so its outputs are cleared too, or the count below would include
    // those of VP8.
    encoder_.reset();
    client_receiver_.reset();
    client_.outputs.clear();
    provider_->CreateVideoEncodeAccelerator(encoder_.BindNewPipeAndPassReceiver());
    Config config = TestConfig(profile);
    config.spatial_layers = {{320, 180, 1500000, 30, 56, 3}};
    ASSERT_TRUE(Initialize(config));
    constexpr int kFrames = 12;
    const std::vector<scoped_refptr<VideoFrame>> frames = EncodePattern(kSize, kFrames, 2);
    ASSERT_EQ(client_.outputs.size(), static_cast<size_t>(kFrames));
    constexpr uint8_t kPattern[4] = {0, 2, 1, 2};
    for (int i = 0; i < kFrames; ++i) {
      SCOPED_TRACE(i);
      const BitstreamBufferMetadata& metadata = client_.outputs[i].metadata;
      if (vp9) {
        ASSERT_TRUE(metadata.vp9);
        EXPECT_EQ(metadata.vp9->temporal_idx, kPattern[i % 4]);
        // A receiver may move up at each picture above the base layer.
        EXPECT_EQ(metadata.vp9->temporal_up_switch, kPattern[i % 4] > 0);
        EXPECT_TRUE(metadata.vp9->end_of_picture);
      } else {
        ASSERT_TRUE(metadata.vp8);
        EXPECT_EQ(metadata.vp8->temporal_idx, kPattern[i % 4]);
        // The top layer is never referred to, so these pictures can be dropped without harm to any
        // other.
        EXPECT_EQ(metadata.vp8->non_reference, kPattern[i % 4] == 2);
        // A layer sync picture depends on the base layer only. Pictures 1 and 2 of each four do;
        // picture 3 may also refer to picture 2, which is in layer 1.
        EXPECT_EQ(metadata.vp8->layer_sync, i % 4 == 1 || i % 4 == 2);
      }
    }
    for (uint8_t layer = 0; layer < 3; ++layer) {
      const std::vector<test::DecodedPlanes> decoded =
          test::DecodeWithLibvpx(LayerPackets(client_.outputs, vp9, 0, layer), vp9);
      // The numbers of the frames a receiver of this layer sees: 0, 4 and 8 for layer 0, every
      // second one for layer 1, and all twelve for layer 2.
      std::vector<size_t> shown;
      for (int i = 0; i < kFrames; ++i) {
        if (kPattern[i % 4] <= layer)
          shown.push_back(static_cast<size_t>(i));
      }
      ASSERT_EQ(decoded.size(), shown.size());
      double lowest = 99;
      for (size_t j = 0; j < shown.size(); ++j) {
        lowest =
            std::min(lowest, test::PlanesPsnr(test::FramePlanes(*frames[shown[j]]), decoded[j]));
      }
      std::printf("%s temporal layer %d (%zu of %d frames): lowest PSNR %.1f dB\n",
                  vp9 ? "VP9" : "VP8", layer, shown.size(), kFrames, lowest);
      EXPECT_GT(lowest, 32.0);
    }
  }
}

// A GPU memory buffer whose handle says less memory than it has.
class ShortHandleBuffer : public gfx::GpuMemoryBuffer {
 public:
  // Takes over the real buffer and passes every call on to it except CloneHandle, so the size,
  // format and mapping stay right and only the handle is short.
  explicit ShortHandleBuffer(std::unique_ptr<gfx::GpuMemoryBuffer> real) : real_(std::move(real)) {}
  bool Map() override { return real_->Map(); }
  void* memory(size_t plane) override { return real_->memory(plane); }
  void Unmap() override { real_->Unmap(); }
  gfx::Size GetSize() const override { return real_->GetSize(); }
  gfx::BufferFormat GetFormat() const override { return real_->GetFormat(); }
  int stride(size_t plane) const override { return real_->stride(plane); }
  gfx::GpuMemoryBufferId GetId() const override { return real_->GetId(); }
  gfx::GpuMemoryBufferType GetType() const override { return real_->GetType(); }
  gfx::GpuMemoryBufferHandle CloneHandle() const override {
    gfx::GpuMemoryBufferHandle handle = real_->CloneHandle();
    // 64 bytes, where an NV12 frame of 320x180 needs 57600 + 28800 = 86400. The other fields of
    // the handle stay as they were.
    handle.region = base::UnsafeSharedMemoryRegion::Create(64);
    return handle;
  }

 private:
  std::unique_ptr<gfx::GpuMemoryBuffer> real_;
};

// An NV12 frame of `size` in a shared-memory GPU memory buffer, holding
// the moving pattern's picture `index`.
scoped_refptr<VideoFrame> Nv12BufferFrame(const gfx::Size& size, int index, bool short_handle = false) {
  gfx::GpuMemoryBufferHandle handle(base::UnsafeSharedMemoryRegion::Create(
      gfx::BufferSizeForBufferFormat(size, gfx::BufferFormat::YUV_420_BIPLANAR)));
  // The rows are packed without padding, which fits the region: its size was worked out from the
  // width alone.
  handle.stride = static_cast<uint32_t>(size.width());
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer = gpu::GpuMemoryBufferImplSharedMemory::CreateFromHandle(
      std::move(handle), size, gfx::BufferFormat::YUV_420_BIPLANAR,
      gpu::GpuMemoryBufferImpl::DestructionCallback());
  // Mapped so that the pixels can be written. A failure here ends the test program, as there would
  // be no frame to return.
  CHECK(buffer && buffer->Map());
  scoped_refptr<VideoFrame> picture = test::MovingPatternFrame(size, index, {});
  // Only interleaves the two chroma planes and leaves the sample values as they are, so a decoded
  // picture can be compared with the I420 pattern of the same index.
  libyuv::I420ToNV12(picture->visible_data(0), picture->stride(0), picture->visible_data(1),
                     picture->stride(1), picture->visible_data(2), picture->stride(2),
                     static_cast<uint8_t*>(buffer->memory(0)), buffer->stride(0),
                     static_cast<uint8_t*>(buffer->memory(1)), buffer->stride(1), size.width(),
                     size.height());
  buffer->Unmap();
  // Wrapped only after the pixels are written, so the frame differs from a good one in its handle
  // alone.
  if (short_handle)
    buffer = std::make_unique<ShortHandleBuffer>(std::move(buffer));
  return VideoFrame::WrapExternalGpuMemoryBuffer(
      gfx::Rect(size), size, std::move(buffer), {}, VideoFrame::ReleaseMailboxAndGpuMemoryBufferCB(),
      base::Milliseconds(33 * index));
}

// NV12 frames in GPU memory buffers are read through their mapping; one of
// another size is an error for that frame, reported to the client.
TEST_F(WirraVideoEncodeAcceleratorProviderTest, GpuMemoryBufferFramesAreReadThroughTheirMapping) {
  Config config = TestConfig(VP9PROFILE_PROFILE0);
  config.input_format = PIXEL_FORMAT_NV12;
  config.storage_type = Config::StorageType::kGpuMemoryBuffer;
  ASSERT_TRUE(Initialize(config));
  client_.recycle_into = &encoder_;
  // A single buffer going round is enough: each frame waits until the one before it has given the
  // buffer back.
  client_.ProvideBuffer(encoder_, 0);
  constexpr int kFrames = 6;
  std::vector<test::DecodedPlanes> inputs;
  for (int i = 0; i < kFrames; ++i) {
    inputs.push_back(test::FramePlanes(*test::MovingPatternFrame(kSize, i, {})));
    encoder_->Encode(Nv12BufferFrame(kSize, i), false, base::DoNothing());
  }
  wirram::VideoEncodeAcceleratorAsyncWaiter waiter(encoder_.get());
  EXPECT_TRUE(waiter.Flush());
  ASSERT_EQ(client_.outputs.size(), static_cast<size_t>(kFrames));
  const std::vector<test::DecodedPlanes> decoded =
      test::DecodeWithLibvpx(test::Payloads(client_.outputs), /*vp9=*/true);
  ASSERT_EQ(decoded.size(), static_cast<size_t>(kFrames));
  double lowest = 99;
  for (int i = 0; i < kFrames; ++i)
    lowest = std::min(lowest, test::PlanesPsnr(inputs[i], decoded[i]));
  std::printf("VP9 from GPU memory buffers: lowest PSNR %.1f dB\n", lowest);
  EXPECT_GT(lowest, 32.0);

  // A buffer of another size.
  encoder_->Encode(Nv12BufferFrame(gfx::Size(324, 180), 0), false, base::DoNothing());
  // The size is checked when the frame is handled, not in the call that sends it, so the failed
  // flush is what shows that the error has arrived.
  EXPECT_FALSE(waiter.Flush());
  EXPECT_EQ(client_.events.back(), "error 1");
}

// A frame whose buffer handle holds less memory than its size needs does
// not reach the encoder: the message is refused on reading, and the
// process goes on.
TEST_F(WirraVideoEncodeAcceleratorProviderTest, AGpuMemoryBufferHandleTooSmallIsRefused) {
  Config config = TestConfig(VP8PROFILE_ANY);
  config.input_format = PIXEL_FORMAT_NV12;
  config.storage_type = Config::StorageType::kGpuMemoryBuffer;
  ASSERT_TRUE(Initialize(config));
  // With a buffer at hand, a frame that got through would give an output. Without one the test
  // could not tell a refused frame from a waiting one.
  client_.ProvideBuffer(encoder_, 0);
  bool disconnected = false;
  encoder_.set_disconnect_handler(base::BindOnce([](bool* d) { *d = true; }, &disconnected));
  encoder_->Encode(Nv12BufferFrame(kSize, 0, /*short_handle=*/true), false, base::DoNothing());
  // Ends on either outcome, so a frame that is wrongly accepted fails the checks below instead of
  // leaving the test waiting.
  client_.WaitUntil([&] {
    env_.RunUntilIdle();
    return disconnected || !client_.outputs.empty();
  });
  EXPECT_TRUE(client_.outputs.empty());
  // The message that cannot be read costs this encoder its connection.
  EXPECT_TRUE(disconnected);
}

}  // namespace
}  // namespace media
