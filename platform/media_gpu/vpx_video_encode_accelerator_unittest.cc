/*
 * Exercises the encoder on three levels: called directly, through the factory that creates it, and
 * over a pipe through the provider and its service. In the direct tests, Client hands out shared
 * memory buffers and copies each filled one at once, so payloads can be measured or decoded later.
 * These tests run no task loop: an output or a flush answer is expected as soon as the call that
 * allows it returns. The pipe tests instead wait for replies and use them as barriers, since the
 * service runs on another thread. The conversion of decoder configurations for the GPU information
 * is checked here too.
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
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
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

// In I420 this gives a 320x180 luma plane and two 160x90 chroma planes. The cases with layers or
// frames of another size are set against these numbers.
constexpr gfx::Size kSize(320, 180);

// A configuration the encoder accepts for VP8 and VP9, at 30 frames per second. Tests of refusals
// start from it and spoil one setting, so that setting alone explains the refusal.
Config TestConfig(VideoCodecProfile profile, Bitrate bitrate = Bitrate::ConstantBitrate(1500000)) {
  return Config(PIXEL_FORMAT_I420, kSize, profile, bitrate, 30u);
}

// Keeps what the accelerator reports, with the bytes of each filled buffer.
class Client : public VideoEncodeAccelerator::Client {
 public:
  // The payload is a copy, so it stays valid whatever later happens to the shared memory it came
  // from.
  struct Output {
    BitstreamBufferMetadata metadata;
    scoped_refptr<DecoderBuffer> data;
  };

  void RequireBitstreamBuffers(unsigned int input_count,
                               const gfx::Size& input_coded_size,
                               size_t output_buffer_size) override {
    this->input_count = input_count;
    coded_size = input_coded_size;
    buffer_size = output_buffer_size;
  }
  // Finds the memory by the id given in Provide; at() throws for an id that was never provided.
  // Only payload_size_bytes are copied, not the whole buffer, so the rest of the memory never
  // reaches the decoder.
  void BitstreamBufferReady(int32_t id, const BitstreamBufferMetadata& metadata) override {
    ready_ids.push_back(id);
    outputs.push_back({metadata, DecoderBuffer::CopyFrom(
                                     static_cast<const uint8_t*>(mappings.at(id).memory()),
                                     metadata.payload_size_bytes)});
  }
  void NotifyError(Error error) override { errors.push_back(error); }
  void NotifyEncoderInfoChange(const VideoEncoderInfo& info) override { infos.push_back(info); }

  // A buffer of `size` bytes (the size asked for by default) for `encoder`.
  void Provide(VideoEncodeAccelerator& encoder, int32_t id, size_t size = 0) {
    // A size of 0 stands for the default, so this helper can't offer an empty buffer. The default
    // is itself 0 until RequireBitstreamBuffers has been called, so Provide belongs after a
    // successful Initialize.
    base::UnsafeSharedMemoryRegion region =
        base::UnsafeSharedMemoryRegion::Create(size ? size : buffer_size);
    // The mapping has to be stored before the encoder gets the buffer: with a frame already
    // waiting, BitstreamBufferReady runs inside UseOutputBitstreamBuffer and looks the id up.
    mappings[id] = region.Map();
    // Read before the region is moved from; within the call below, the order in which the
    // arguments are evaluated is not something to lean on.
    const size_t bytes = region.GetSize();
    encoder.UseOutputBitstreamBuffer(BitstreamBuffer(id, std::move(region), bytes));
  }

  unsigned int input_count = 0;
  gfx::Size coded_size;
  size_t buffer_size = 0;
  std::vector<int32_t> ready_ids;
  std::vector<Output> outputs;
  std::vector<Error> errors;
  std::vector<VideoEncoderInfo> infos;
  // Keeps the client's view of each buffer alive after the region itself has gone to the encoder.
  // Providing an id again replaces its mapping.
  std::map<int32_t, base::WritableSharedMemoryMapping> mappings;
};

class VpxVideoEncodeAcceleratorTest : public testing::TestWithParam<VideoCodecProfile> {};

// Frames in, one buffer each out, in order: the pictures libvpx decodes
// from them are close to the inputs, key frames are where they were asked
// for, and each buffer carries its frame's time stamp. A flush waits for
// the last frame's buffer.
TEST_P(VpxVideoEncodeAcceleratorTest, EncodesFramesThatDecodeCloseToTheInput) {
  Client client;
  VpxVideoEncodeAccelerator encoder;
  ASSERT_TRUE(encoder.Initialize(TestConfig(GetParam()), &client, nullptr));
  EXPECT_EQ(client.input_count, VpxVideoEncodeAccelerator::kInputFrameCount);
  EXPECT_EQ(client.coded_size, kSize);
  // At this size I420 takes 57600 luma bytes and twice 14400 chroma bytes, 86400 in all. The
  // buffer asked for must hold at least as much as the uncompressed frame.
  EXPECT_GE(client.buffer_size, VideoFrame::AllocationSize(PIXEL_FORMAT_I420, kSize));
  ASSERT_EQ(client.infos.size(), 1u);
  EXPECT_FALSE(client.infos[0].is_hardware_accelerated);

  constexpr int kFrames = 12;
  std::vector<test::DecodedPlanes> inputs;
  bool flushed = false;
  for (int i = 0; i < kFrames; ++i) {
    // The offset of 7 ms keeps the first time stamp from being zero: frame 0 has 7 ms and frame 11
    // has 370 ms. A time stamp left at its default would therefore show.
    scoped_refptr<VideoFrame> frame =
        test::MovingPatternFrame(kSize, i, base::Milliseconds(33 * i + 7));
    // The planes are taken before encoding, to be compared with the decoded picture of the same
    // index.
    inputs.push_back(test::FramePlanes(*frame));
    encoder.Encode(frame, /*force_keyframe=*/i == 6);
    if (i == kFrames - 1) {
      // The last frame waits for a buffer, and so does the flush.
      encoder.Flush(base::BindOnce([](bool* flushed, bool ok) { *flushed = ok; }, &flushed));
      EXPECT_FALSE(flushed);
    }
    // Each frame waits for its buffer.
    EXPECT_EQ(client.outputs.size(), static_cast<size_t>(i));
    // The waiting frame is delivered within this call, so the count goes from i to i + 1 before
    // the next frame. For the last frame the flush is answered here too, which is why flushed can
    // be checked right after the loop.
    client.Provide(encoder, i);
  }
  EXPECT_TRUE(flushed);
  EXPECT_TRUE(client.errors.empty());
  ASSERT_EQ(client.outputs.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(client.ready_ids[i], i);
    // Frame 0 is a key frame without being asked for, as a stream has to start with one; frame 6
    // is the one forced above.
    EXPECT_EQ(client.outputs[i].metadata.key_frame, i == 0 || i == 6) << i;
    EXPECT_EQ(client.outputs[i].metadata.timestamp, base::Milliseconds(33 * i + 7));
    EXPECT_GE(client.outputs[i].metadata.qp, 0);
  }
  // The payloads are decoded as one sequence, because frames between key frames are predicted from
  // earlier ones and can't be decoded alone.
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
  // Encodes count frames from number first and returns the sum of their payload sizes. The seed is
  // captured by reference, so the noise runs on from one call to the next instead of repeating.
  auto encode = [&](int first, int count) {
    size_t bytes = 0;
    for (int i = first; i < first + count; ++i) {
      // With the buffer provided first, the output is ready when Encode returns, and
      // outputs.back() below belongs to this very frame.
      client.Provide(encoder, i);
      scoped_refptr<VideoFrame> frame = test::MovingPatternFrame(kSize, i, base::Milliseconds(33 * i));
      for (size_t p = 0; p < 3; ++p) {
        for (size_t y = 0; y < frame->rows(p); ++y) {
          uint8_t* row = frame->writable_data(p) + y * static_cast<size_t>(frame->stride(p));
          for (size_t x = 0; x < frame->row_bytes(p); ++x) {
            // A linear congruential step; unsigned arithmetic wraps at 32 bits, so the noise is
            // the same on every run.
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the noise added is -4 to 3. The clamp stops the
            // byte from wrapping: 254 + 3 = 257 becomes 255, not 1.
            row[x] = static_cast<uint8_t>(std::clamp<int>(row[x] + int(seed >> 29) - 4, 0, 255));
          }
        }
      }
      encoder.Encode(frame, false);
      bytes += client.outputs.back().metadata.payload_size_bytes;
    }
    return bytes;
  };
  const size_t high = encode(0, 30);
  VideoBitrateAllocation allocation;
  // Puts the whole 100 kbit/s on spatial layer 0, temporal layer 0, the one layer the encoder has.
  // This goes through the overload that takes an allocation; the error cases further down use the
  // one that takes a Bitrate.
  ASSERT_TRUE(allocation.SetBitrate(0, 0, 100000));
  encoder.RequestEncodingParametersChange(allocation, 30);
  // Numbering goes on at 30, so time stamps keep rising and no buffer id is used twice.
  const size_t low = encode(30, 30);
  EXPECT_TRUE(client.errors.empty());
  // The target falls from 3000000 to 100000 bit/s, a factor of 30. Asking for only a factor of 4
  // leaves room for rate control that misses its target or needs some frames to settle.
  EXPECT_LT(low * 4, high) << low << " vs " << high;
}

// Test name suffixes may hold only letters, digits and underscores, so the profiles are mapped to
// fixed names instead of using GetProfileName's text directly.
INSTANTIATE_TEST_SUITE_P(Profiles,
                         VpxVideoEncodeAcceleratorTest,
                         testing::Values(VP8PROFILE_ANY, VP9PROFILE_PROFILE0),
                         [](const auto& info) { return GetProfileName(info.param) == "vp8"
                                                           ? std::string("VP8")
                                                           : std::string("VP9"); });

// Each case changes one setting of a valid VP9 configuration, and both the encoder and the factory
// must refuse the result. Several sit just past a limit: 4098 is the next even width after 4096,
// and 999 bit/s is just short of 1 kbit/s.
TEST(VpxVideoEncodeAcceleratorConfigTest, RefusesWhatItCannotEncode) {
  struct Case {
    const char* desc;
    void (*change)(Config&);
  } cases[] = {
      {"NV12 input", [](Config& c) { c.input_format = PIXEL_FORMAT_NV12; }},
      {"H.264", [](Config& c) { c.output_profile = H264PROFILE_MAIN; }},
      {"unknown profile", [](Config& c) { c.output_profile = VIDEO_CODEC_PROFILE_UNKNOWN; }},
      {"1x1", [](Config& c) { c.input_visible_size = gfx::Size(1, 1); }},
      {"too wide", [](Config& c) { c.input_visible_size = gfx::Size(4098, 16); }},
      {"negative", [](Config& c) { c.input_visible_size = gfx::Size(-16, 16); }},
      {"two spatial layers",
       [](Config& c) {
         // The second layer has the frame's own size, so it is the presence of two layers that is
         // refused.
         c.spatial_layers = {{160, 90, 500000, 30, 56, 1}, {320, 180, 1000000, 30, 56, 1}};
       }},
      {"temporal layers", [](Config& c) { c.spatial_layers = {{320, 180, 1000000, 30, 56, 3}}; }},
      {"layer of another size", [](Config& c) { c.spatial_layers = {{160, 90, 1000, 30, 56, 1}}; }},
      {"GPU memory buffers", [](Config& c) { c.storage_type = Config::StorageType::kGpuMemoryBuffer; }},
      {"hardware required", [](Config& c) { c.required_encoder_type = Config::EncoderType::kHardware; }},
      {"zero frame rate", [](Config& c) { c.initial_framerate = 0u; }},
      {"frame rate too high", [](Config& c) { c.initial_framerate = 1000u; }},
      {"zero bitrate", [](Config& c) { c.bitrate = Bitrate::ConstantBitrate(0); }},
      {"bitrate below 1 kbit/s", [](Config& c) { c.bitrate = Bitrate::ConstantBitrate(999); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    Config config = TestConfig(VP9PROFILE_PROFILE0);
    c.change(config);
    Client client;
    VpxVideoEncodeAccelerator encoder;
    EXPECT_FALSE(encoder.Initialize(config, &client, nullptr));
    // Still zero, so no buffers were asked for. A refusal is told by the return value alone,
    // without NotifyError.
    EXPECT_EQ(client.buffer_size, 0u);
    EXPECT_TRUE(client.errors.empty());
    EXPECT_EQ(GpuVideoEncodeAcceleratorFactory::CreateVEA(config, &client, {}, {}, {}, nullptr),
              nullptr);
  }
  // A single layer of the frame's size, shared memory input and a software
  // preference are taken.
  Config config = TestConfig(VP8PROFILE_ANY, Bitrate::VariableBitrate(800000, 1200000));
  // The counterpart of the layer cases above: a layer list as such is accepted when it has one
  // entry of 320x180 whose last value, the temporal layer count, is 1.
  config.spatial_layers = {{320, 180, 800000, 30, 56, 1}};
  config.storage_type = Config::StorageType::kShmem;
  config.required_encoder_type = Config::EncoderType::kSoftware;
  Client client;
  EXPECT_NE(GpuVideoEncodeAcceleratorFactory::CreateVEA(config, &client, {}, {}, {}, nullptr),
            nullptr);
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
         // Two pixels wider than configured; the height matches.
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
         // The bitrate and its mode are acceptable here, so the error comes from the frame rate.
         e.RequestEncodingParametersChange(Bitrate::ConstantBitrate(500000), 0);
       },
       Error::kInvalidArgumentError},
      {"bitrate mode change",
       [](VideoEncodeAccelerator& e, Client&) {
         // TestConfig starts with a constant bitrate, so the switch to a variable one is what is
         // refused.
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
    // The same misuse again, followed by a valid frame: neither may add an error or an output.
    c.misuse(encoder, client);
    encoder.Encode(test::MovingPatternFrame(kSize, 1, {}), false);
    // Starts as true, so the check below passes only if the callback really ran, and ran with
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
  ASSERT_EQ(configs->size(), 2u);
  EXPECT_EQ((*configs)[0].profile_min, VP8PROFILE_ANY);
  EXPECT_EQ((*configs)[1].profile_max, VP9PROFILE_PROFILE0);

  // A range of two profiles gives two entries; an unknown profile none.
  configs->push_back({H264PROFILE_BASELINE, H264PROFILE_MAIN, gfx::Size(16, 16), gfx::Size(64, 64)});
  configs->push_back({VIDEO_CODEC_PROFILE_UNKNOWN, VIDEO_CODEC_PROFILE_UNKNOWN, {}, {}});
  // Two ranges of one profile, one range of two and an unknown one give 1 + 1 + 2 + 0 = 4 entries.
  // Entries keep the order of their ranges, and both H.264 entries carry their range's sizes.
  const auto profiles = GpuVideoAcceleratorUtil::ConvertMediaConfigsToGpuDecodeProfiles(*configs);
  ASSERT_EQ(profiles.size(), 4u);
  EXPECT_EQ(profiles[0].profile, gpu::VideoCodecProfile::VP8PROFILE_ANY);
  EXPECT_EQ(profiles[0].min_resolution, gfx::Size(2, 2));
  EXPECT_EQ(profiles[0].max_resolution, gfx::Size(4096, 4096));
  EXPECT_EQ(profiles[1].profile, gpu::VideoCodecProfile::VP9PROFILE_PROFILE0);
  EXPECT_EQ(profiles[2].profile, gpu::VideoCodecProfile::H264PROFILE_BASELINE);
  EXPECT_EQ(profiles[3].profile, gpu::VideoCodecProfile::H264PROFILE_MAIN);
  EXPECT_EQ(profiles[3].max_resolution, gfx::Size(64, 64));
  EXPECT_FALSE(profiles[3].encrypted_only);
  // Ties the ends of the two enumerations together, so extending only one of them is noticed here.
  EXPECT_EQ(GpuVideoAcceleratorUtil::ConvertMediaToGpuProfile(VIDEO_CODEC_PROFILE_MAX),
            gpu::VideoCodecProfile::kMaxValue);
}

// The provider over a real pipe, on a runner of its own: what a client
// sends wrongly is answered with an error, never a crash.
class WirraVideoEncodeAcceleratorProviderTest : public testing::Test {
 protected:
  // Create binds the provider in a task on the new runner. The request for an encoder can be sent
  // right away, since it waits in the pipe until then.
  void SetUp() override {
    WirraVideoEncodeAcceleratorProvider::Create(
        provider_.BindNewPipeAndPassReceiver(),
        base::BindRepeating(&GpuVideoEncodeAcceleratorFactory::CreateVEA), {}, {}, {},
        base::ThreadPool::CreateSingleThreadTaskRunner({}));
    provider_->CreateVideoEncodeAccelerator(encoder_.BindNewPipeAndPassReceiver());
  }
  void TearDown() override {
    // The provider and encoder go when their pipes close.
    encoder_.reset();
    provider_.reset();
    // Lets the tasks that destroy the provider and the encoder finish before the fixture's members
    // go.
    env_.RunUntilIdle();
  }

  bool Initialize(const Config& config,
                  wirra::PendingRemote<wirram::MediaLog> log,
                  wirra::AssociatedReceiver<wirram::VideoEncodeAcceleratorClient>* receiver) {
    // The callback writes to this local through a raw pointer. That works because the loop keeps
    // this frame alive until the reply has arrived.
    bool result = false;
    base::RunLoop loop;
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

  // Makes a new pipe for each call, with all of them ending in log_; the receivers are kept so
  // that the pipes stay open for the whole test.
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

  // Declared first and so destroyed last: the remotes and receivers below need its task
  // environment while they exist. In the same way client_ and log_ come before the receivers that
  // point to them.
  base::test::TaskEnvironment env_;
  wirra::Remote<wirram::VideoEncodeAcceleratorProvider> provider_;
  wirra::Remote<wirram::VideoEncodeAccelerator> encoder_;
  test::RecordingEncoderClient client_;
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
  // The waiter blocks until the call is answered, so the service has dealt with the frame before
  // Flush is sent.
  encoder.Encode(test::MovingPatternFrame(kSize, 0, {}), false);
  EXPECT_FALSE(encoder.Flush());
  EXPECT_FALSE(encoder.IsFlushSupported());

  Config config = TestConfig(H264PROFILE_MAIN);
  EXPECT_FALSE(Initialize(config));
  // The single event also shows that the frame sent before Initialize left nothing for this
  // client. It can be checked without waiting, as the client's messages arrive ahead of
  // Initialize's reply; the log has its own pipe and needs the wait below.
  EXPECT_EQ(client_.events, std::vector<std::string>{"error 1"});
  // Why, in the media log the client gave.
  client_.WaitUntil([&] {
    env_.RunUntilIdle();
    return !log_.records.empty();
  });
  EXPECT_NE(log_.records[0]->params.DebugString().find("unsupported profile"), std::string::npos)
      << log_.records[0]->params.DebugString();

  // Initialize is once per encoder; later calls are in the wrong state.
  test::RecordingEncoderClient second;
  wirra::AssociatedReceiver<wirram::VideoEncodeAcceleratorClient> second_receiver(&second);
  // This configuration would be accepted by a new encoder, so it is refused only for coming
  // second. It brings its own receiver because client_receiver_ is already bound.
  EXPECT_FALSE(Initialize(TestConfig(VP9PROFILE_PROFILE0), NewMediaLog(), &second_receiver));
  encoder_->ProvideOutputBitstreamBuffer(0, base::UnsafeSharedMemoryRegion::Create(4096));
  encoder_->SetBitrateAndFramerate(Bitrate::ConstantBitrate(500000), 30);
  encoder.Encode(test::MovingPatternFrame(kSize, 0, {}), false);
  EXPECT_FALSE(encoder.Flush());  // answered after the three calls before it
  EXPECT_EQ(client_.events, (std::vector<std::string>{"error 1", "error 0", "error 0", "error 0"}));
  // Later errors go on to the first client; the second one is never told anything.
  EXPECT_TRUE(second.events.empty());
}

TEST_F(WirraVideoEncodeAcceleratorProviderTest, BadBuffersAreRefusedWithInvalidArgument) {
  ASSERT_TRUE(Initialize(TestConfig(VP8PROFILE_ANY)));
  wirram::VideoEncodeAcceleratorAsyncWaiter encoder(encoder_.get());
  EXPECT_TRUE(encoder.IsFlushSupported());
  // A negative id is refused by the service, a small buffer by the encoder.
  encoder_->ProvideOutputBitstreamBuffer(-1, base::UnsafeSharedMemoryRegion::Create(1 << 20));
  // Serves as a barrier, since its answer comes after the buffer was handled. That it is true
  // shows that the bad id did not put the encoder into its failed state.
  EXPECT_TRUE(encoder.Flush());
  ASSERT_EQ(client_.events.size(), 3u);
  EXPECT_EQ(client_.events[0], "requirements 1 320x180");
  EXPECT_EQ(client_.events[1], "info VpxVideoEncodeAccelerator VP8");
  EXPECT_EQ(client_.events[2], "error 1");
  encoder_->ProvideOutputBitstreamBuffer(0, base::UnsafeSharedMemoryRegion::Create(64));
  // Now false: the buffer of 64 bytes reached the encoder, whose own error ends all further work.
  EXPECT_FALSE(encoder.Flush());
  EXPECT_EQ(client_.events.back(), "error 1");
}

}  // namespace
}  // namespace media
