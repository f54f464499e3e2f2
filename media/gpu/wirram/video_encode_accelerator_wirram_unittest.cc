/*
 * Tests the video encoder bindings at two levels. The fixture tests run real pipes: the test
 * thread calls through a remote, an encoder on its own thread answers, and client events and log
 * records come back to be compared. The other tests mostly skip the pipe: they capture a call as a
 * message, read or patch its payload at fixed byte offsets, then put it through the validator and
 * the stub dispatch in that order. A bad message can therefore be refused at two points, by the
 * validator for its form or by the dispatch when its values are read. The offsets are written out
 * by hand, so a change to the wire layout has to be repeated here.
 */
#include <stdint.h>
#include <string.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "media/base/video_frame.h"
#include "media/base/media_log.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "media/wirra/wirram/media_log.wirram.h"
#include "media/wirra/wirram/test/wire_bytes.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using Config = media::VideoEncodeAccelerator::Config;
using SupportedProfile = media::VideoEncodeAccelerator::SupportedProfile;
using media::test::Follow;
using media::test::LastReport;
using media::test::Poke;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// Fills in the optional members too, so an equality check after a round trip covers them. The
// storage type must stay set, because the storage test relies on its flag being present in the
// message.
Config TestConfig() {
  Config config(media::PIXEL_FORMAT_I420, gfx::Size(640, 360), media::VP9PROFILE_PROFILE0,
                media::Bitrate::VariableBitrate(500000, 800000), 30u, 120u, std::nullopt, false,
                Config::StorageType::kGpuMemoryBuffer, Config::ContentType::kDisplay,
                {Config::SpatialLayer{640, 360, 500000, 30, 255, 3}},
                Config::InterLayerPredMode::kOn);
  config.require_low_delay = false;
  config.required_encoder_type = Config::EncoderType::kSoftware;
  return config;
}

// The payload size of 5 is the length of the "coded" bytes that Encode writes. The key frame flag
// is true, so a frame encoded with force_keyframe set yields metadata equal to this as a whole.
media::BitstreamBufferMetadata Vp9Metadata() {
  media::BitstreamBufferMetadata metadata;
  metadata.payload_size_bytes = 5;
  metadata.key_frame = true;
  metadata.timestamp = base::Milliseconds(33);
  metadata.qp = 17;
  media::Vp9Metadata vp9;
  vp9.temporal_idx = 1;
  vp9.spatial_layer_resolutions = {gfx::Size(320, 180), gfx::Size(640, 360)};
  vp9.p_diffs = {1, 2};
  metadata.vp9 = vp9;
  return metadata;
}

// The encoder side: lives on its own thread, reports to its associated
// client and writes "coded" bytes into the buffers it is given.
class EncoderImpl : public VideoEncodeAccelerator {
 public:
  // Chooses the answer Initialize gives, provided a media log arrived as well.
  explicit EncoderImpl(bool succeed) : succeed_(succeed) {}

  // Runs on the encoder thread, where the receiver was bound, so both remotes are bound and used
  // there. The log record and the buffer requirements go out before the reply, and the first
  // end-to-end test depends on both.
  void Initialize(const Config& config,
                  wirra::PendingAssociatedRemote<VideoEncodeAcceleratorClient> client,
                  wirra::PendingRemote<MediaLog> media_log,
                  InitializeCallback callback) override {
    config_ = config;
    // Read before the move below, which hands the pipe over to media_log_.
    had_media_log_ = media_log.is_valid();
    client_.Bind(std::move(client));
    if (had_media_log_) {
      media_log_.Bind(std::move(media_log));
      auto record = std::make_unique<media::MediaLogRecord>();
      record->type = media::MediaLogRecord::Type::kMediaPropertyChange;
      record->params.Set("encoder", "initialized");
      media_log_->AddLogRecord(std::move(record));
    }
    // Sent before the reply: the client sees it first.
    client_->NotifyBufferRequirements(3, config.input_visible_size, 4096);
    // A missing log also gives false, so a true result shows that both the flag and the log got
    // through.
    std::move(callback).Run(succeed_ && had_media_log_);
  }
  // Looks up buffer 0 and no other. Without it the frame is still acknowledged, but nothing is
  // written and the client hears nothing.
  void Encode(const scoped_refptr<media::VideoFrame>& frame,
              bool force_keyframe,
              EncodeCallback callback) override {
    frame_size_ = frame->coded_size();
    auto buffer = buffers_.find(0);
    if (buffer != buffers_.end()) {
      // The mapping lasts for this block alone. The bytes outlive it in the shared region, where
      // the test sees them through a mapping of its own.
      base::WritableSharedMemoryMapping mapping = buffer->second.Map();
      memcpy(mapping.memory(), "coded", 5);
      media::BitstreamBufferMetadata metadata = Vp9Metadata();
      // Replaces the fixed value, so the client's metadata shows whether the caller's flag
      // arrived.
      metadata.key_frame = force_keyframe;
      client_->NotifyOutputBufferReady(0, metadata);
    }
    std::move(callback).Run();
  }
  // emplace keeps the first region given for an id; a second one under the same id is dropped.
  void ProvideOutputBitstreamBuffer(int32_t id, base::UnsafeSharedMemoryRegion buffer) override {
    buffers_.emplace(id, std::move(buffer));
  }
  void SetBitrateAllocationAndFramerate(const media::VideoBitrateAllocation&, uint32_t) override {}
  void SetBitrateAndFramerate(media::Bitrate bitrate, uint32_t framerate) override {}
  void IsFlushSupported(IsFlushSupportedCallback callback) override {
    std::move(callback).Run(true);
  }
  // Can answer at once, since Encode finishes its work within its own call and leaves nothing
  // pending.
  void Flush(FlushCallback callback) override { std::move(callback).Run(true); }

  const Config& config() const { return config_; }
  bool had_media_log() const { return had_media_log_; }
  gfx::Size frame_size() const { return frame_size_; }

 private:
  const bool succeed_;
  Config config_;
  bool had_media_log_ = false;
  gfx::Size frame_size_;
  // Regions by buffer id. Entries are not removed after use, so buffer 0 serves every later frame
  // as well.
  std::map<int32_t, base::UnsafeSharedMemoryRegion> buffers_;
  // Bound in Initialize on the encoder thread; TearDown destroys the encoder there for the same
  // reason.
  wirra::AssociatedRemote<VideoEncodeAcceleratorClient> client_;
  wirra::Remote<MediaLog> media_log_;
};

// Takes ownership of the records it receives, so a test can look at them after the call that
// delivered them has ended.
class LogSink : public MediaLog {
 public:
  void AddLogRecord(std::unique_ptr<media::MediaLogRecord> record) override {
    records.push_back(std::move(record));
  }
  std::vector<std::unique_ptr<media::MediaLogRecord>> records;
};

// Writes the calls as strings into one list, so a single comparison covers both their arguments
// and their order across methods. Metadata and encoder information are kept as values beside it
// for full equality checks.
class ClientImpl : public VideoEncodeAcceleratorClient {
 public:
  void NotifyBufferRequirements(uint32_t input_count,
                                gfx::Size input_coded_size,
                                uint32_t output_buffer_size) override {
    // For example, 3 buffers of 640x360 with 4096 output bytes become "requirements 3 640x360
    // 4096".
    events.push_back("requirements " + std::to_string(input_count) + " " +
                     input_coded_size.ToString() + " " + std::to_string(output_buffer_size));
  }
  void NotifyOutputBufferReady(int32_t id, const media::BitstreamBufferMetadata& m) override {
    events.push_back("ready " + std::to_string(id));
    metadata.push_back(m);
  }
  void ReportError(media::VideoEncodeAccelerator::Error error) override {
    events.push_back("error " + std::to_string(error));
  }
  // Adds no entry to events, so look in infos for these calls.
  void ReportEncoderInfo(const media::VideoEncoderInfo& info) override {
    infos.push_back(info);
  }
  std::vector<std::string> events;
  std::vector<media::BitstreamBufferMetadata> metadata;
  std::vector<media::VideoEncoderInfo> infos;
};

// Splits the two ends over two threads: the remote and the log sink stay on the test's thread,
// while the encoder and its receiver are created, used and destroyed on thread_. Work crosses over
// through RunOnEncoderThread, which blocks, so setup and teardown steps do not overlap with the
// test body.
class VideoEncodeAcceleratorWirramTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(thread_.Start()); }
  // The reset has to run before Stop, because it needs a thread that still takes tasks. A test
  // that never started an encoder is fine too: both pointers are null and resetting them does
  // nothing.
  void TearDown() override {
    RunOnEncoderThread(base::BindOnce(
        [](VideoEncodeAcceleratorWirramTest* test) {
          // The receiver holds a raw pointer to the encoder, so it goes first.
          test->receiver_.reset();
          test->encoder_.reset();
        },
        this));
    thread_.Stop();
  }

  // Posts the task and waits until it has run. That wait is what lets tasks use raw pointers to
  // the fixture and to the event on this stack. Calling it from the encoder thread would deadlock,
  // as the thread would wait for a task queued behind itself.
  void RunOnEncoderThread(base::OnceClosure task) {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::OnceClosure task, base::WaitableEvent* done) {
                         std::move(task).Run();
                         done->Signal();
                       },
                       std::move(task), &done));
    done.Wait();
  }

  // An encoder on the encoder thread behind |remote_|.
  void StartEncoder(bool succeed) {
    // The new pipe is made on the calling thread, which keeps remote_, and the receiving end
    // travels with the task. Once this returns, encoder_ is set and may be read by the test.
    RunOnEncoderThread(base::BindOnce(
        [](VideoEncodeAcceleratorWirramTest* test, bool succeed,
           wirra::PendingReceiver<VideoEncodeAccelerator> pending) {
          test->encoder_ = std::make_unique<EncoderImpl>(succeed);
          test->receiver_ = std::make_unique<wirra::Receiver<VideoEncodeAccelerator>>(
              test->encoder_.get(), std::move(pending));
        },
        this, succeed, remote_.BindNewPipeAndPassReceiver()));
  }

  // A media log whose records reach |log_sink_| on the test's thread.
  wirra::PendingRemote<MediaLog> NewMediaLog() {
    wirra::PendingRemote<MediaLog> log;
    // The fixture keeps the receiver, since one local to this function would be gone before the
    // encoder logged anything.
    log_receivers_.push_back(
        std::make_unique<wirra::Receiver<MediaLog>>(&log_sink_, log.InitWithNewPipeAndPassReceiver()));
    return log;
  }

  // Declared first, so it is built before the thread and the endpoints below and destroyed after
  // them.
  base::test::TaskEnvironment env_;
  base::Thread thread_{"encoder"};
  std::unique_ptr<EncoderImpl> encoder_;
  std::unique_ptr<wirra::Receiver<VideoEncodeAccelerator>> receiver_;
  wirra::Remote<VideoEncodeAccelerator> remote_;
  LogSink log_sink_;
  // Declared after log_sink_, which the receivers point to, so they are destroyed before it. A
  // list lets a test ask for more than one log.
  std::vector<std::unique_ptr<wirra::Receiver<MediaLog>>> log_receivers_;
};

// Follows one session from start to end: initialize, provide a buffer, encode, flush. The
// synchronous call returns with its result already filled in although no loop runs here, which is
// why the encoder needs a thread of its own.
TEST_F(VideoEncodeAcceleratorWirramTest, SyncInitializeBindsTheAssociatedClient) {
  StartEncoder(/*succeed=*/true);
  ClientImpl client;
  wirra::AssociatedReceiver<VideoEncodeAcceleratorClient> client_receiver(&client);
  // Starts as the opposite of the expected value, so a result that was never written fails the
  // check. The failure test starts from true for the same reason.
  bool result = false;
  ASSERT_TRUE(remote_->Initialize(TestConfig(), client_receiver.BindNewEndpointAndPassRemote(),
                                  NewMediaLog(), &result));
  EXPECT_TRUE(result);
  EXPECT_TRUE(encoder_->had_media_log());
  EXPECT_EQ(encoder_->config(), TestConfig());

  // An output buffer in shared memory, then a frame: the client hears of
  // the filled buffer after the requirements, in the order they were sent.
  base::UnsafeSharedMemoryRegion buffer = base::UnsafeSharedMemoryRegion::Create(4096);
  // Mapped before the region is moved away in the next call; this mapping is how the test later
  // reads the encoder's bytes.
  base::WritableSharedMemoryMapping mapping = buffer.Map();
  remote_->ProvideOutputBitstreamBuffer(0, std::move(buffer));
  VideoEncodeAcceleratorAsyncWaiter waiter(remote_.get());
  // Forces a key frame because Vp9Metadata, compared below, has its key_frame set.
  waiter.Encode(media::VideoFrame::CreateBlackFrame(gfx::Size(64, 32)), true);
  EXPECT_TRUE(waiter.Flush());
  // Lets notifications and log records still queued for this thread be dispatched before the lists
  // are checked.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(encoder_->frame_size(), gfx::Size(64, 32));
  EXPECT_EQ(client.events,
            (std::vector<std::string>{"requirements 3 640x360 4096", "ready 0"}));
  ASSERT_EQ(client.metadata.size(), 1u);
  EXPECT_EQ(client.metadata[0], Vp9Metadata());
  EXPECT_EQ(memcmp(mapping.memory(), "coded", 5), 0);
  // The encoder's log record came back through the media log it was given.
  ASSERT_EQ(log_sink_.records.size(), 1u);
  EXPECT_EQ(log_sink_.records[0]->type, media::MediaLogRecord::Type::kMediaPropertyChange);
  EXPECT_EQ(*log_sink_.records[0]->params.FindString("encoder"), "initialized");

  bool flush_supported = false;
  ASSERT_TRUE(remote_->IsFlushSupported(&flush_supported));
  EXPECT_TRUE(flush_supported);
}

// Separates two kinds of failure. In the first half the call itself works and carries back a false
// result; in the second the call returns false because no synchronous body exists.
TEST_F(VideoEncodeAcceleratorWirramTest, SyncInitializeCarriesAFailure) {
  StartEncoder(/*succeed=*/false);
  ClientImpl client;
  wirra::AssociatedReceiver<VideoEncodeAcceleratorClient> client_receiver(&client);
  bool result = true;
  ASSERT_TRUE(remote_->Initialize(TestConfig(), client_receiver.BindNewEndpointAndPassRemote(),
                                  NewMediaLog(), &result));
  EXPECT_FALSE(result);

  // An implementation without a synchronous body answers false itself.
  class AsyncOnly : public EncoderImpl {
   public:
    // Passes true, so the false answer below cannot come from the succeed flag.
    AsyncOnly() : EncoderImpl(true) {}
  } local;
  bool local_result = true;
  // The cast is needed because EncoderImpl's own Initialize hides the base class overload that
  // takes a result pointer.
  EXPECT_FALSE(static_cast<VideoEncodeAccelerator&>(local).Initialize(
      TestConfig(), {}, {}, &local_result));
}

// Answers from profiles as it stands at the time of the call, so a test changes the next reply by
// assigning to it.
class ProviderImpl : public VideoEncodeAcceleratorProvider {
 public:
  void CreateVideoEncodeAccelerator(wirra::PendingReceiver<VideoEncodeAccelerator>) override {}
  void GetVideoEncodeAcceleratorSupportedProfiles(
      GetVideoEncodeAcceleratorSupportedProfilesCallback callback) override {
    std::move(callback).Run(profiles);
  }
  std::vector<SupportedProfile> profiles;
};

// Varies the two members under test. The modes are a bit mask here but a list on the wire: 3
// travels as {1, 2} and 0 as an empty list.
SupportedProfile Profile(uint8_t modes, std::vector<media::SVCScalabilityMode> scalability) {
  return SupportedProfile{media::H264PROFILE_MAIN, gfx::Size(16, 16), gfx::Size(1920, 1080), 30,
                          1, modes, std::move(scalability)};
}

// Checks the profiles first through a pipe, then in a captured reply where the bytes themselves
// can be inspected and damaged.
TEST(VideoEncodeAcceleratorProviderWirramTest, ProfilesListTheirModes) {
  base::test::TaskEnvironment env;
  ProviderImpl impl;
  wirra::Remote<VideoEncodeAcceleratorProvider> remote;
  wirra::Receiver<VideoEncodeAcceleratorProvider> receiver(&impl,
                                                           remote.BindNewPipeAndPassReceiver());
  VideoEncodeAcceleratorProviderAsyncWaiter waiter(remote.get());
  EXPECT_TRUE(waiter.GetVideoEncodeAcceleratorSupportedProfiles().empty());

  impl.profiles = {Profile(3, {media::SVCScalabilityMode::kL1T3,
                               media::SVCScalabilityMode::kL3T3Key}),
                   Profile(0, {})};
  EXPECT_EQ(waiter.GetVideoEncodeAcceleratorSupportedProfiles(), impl.profiles);

  // The reply's wire form: both mode bits as a list, a mask of 0 as an
  // empty one; a mode the wire cannot name travels as kUnsupportedMode and
  // fails the read.
  impl.profiles = {Profile(3, {media::SVCScalabilityMode::kL1T3,
                               media::SVCScalabilityMode::kL2T1}),
                   Profile(0, {})};
  // Declared before the responder that gets its address, so the captured reply outlives that
  // responder.
  std::vector<wirra::Message> replies;
  // Captures a request just to have something to dispatch; the reply goes to replies instead of
  // back over a pipe, so the empty callback is not used.
  wirra::Message request =
      CaptureMessage<VideoEncodeAcceleratorProvider>([](VideoEncodeAcceleratorProvider& p) {
        p.GetVideoEncodeAcceleratorSupportedProfiles(base::DoNothing());
      });
  ASSERT_TRUE(VideoEncodeAcceleratorProviderStubDispatch::AcceptWithResponder(
      &impl, &request, std::make_unique<wirra::test::ReplyCapture>(&replies)));
  ASSERT_EQ(replies.size(), 1u);
  wirra::Message& reply = replies[0];
  ASSERT_TRUE(VideoEncodeAcceleratorProviderResponseValidator().Accept(&reply));
  // Pointers take eight bytes and an array starts with an eight-byte header, so element pointer i
  // is at 8 + 8 * i: the first profile at 8, the second at 16.
  uint8_t* list = Follow(reply.mutable_payload() + 8);
  uint8_t* first = Follow(list + 8);
  uint8_t* second = Follow(list + 16);
  // Reads an array of 32-bit values: the count at byte 4, the values from byte 8. With a count of
  // 2 they lie at 8 and 12.
  auto words = [](uint8_t* array) {
    const uint32_t count = media::test::Peek<uint32_t>(array + 4);
    std::vector<int32_t> values(count);
    for (uint32_t i = 0; i < count; ++i)
      values[i] = media::test::Peek<int32_t>(array + 8 + 4 * i);
    return values;
  };
  EXPECT_EQ(words(Follow(first + 40)), (std::vector<int32_t>{1, 2}));
  // kL1T3 travels as 2, while kL2T1 has no wire value and becomes 0.
  EXPECT_EQ(words(Follow(first + 48)), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(words(Follow(second + 40)), std::vector<int32_t>{});

  SupportedProfile read;
  // Reads the struct directly through its traits. The validator accepted this same reply above, so
  // the unsupported mode is caught at reading and not before.
  EXPECT_FALSE((wirra::StructTraits<VideoEncodeAcceleratorSupportedProfileDataView, SupportedProfile>::Read(
      VideoEncodeAcceleratorSupportedProfileDataView(
          reinterpret_cast<const internal::VideoEncodeAcceleratorSupportedProfile_Data*>(first),
          &reply),
      &read)));
  // The list {1, 2} was folded back into the mask 1 | 2 = 3 before the read failed, so a failed
  // read can leave its output partly filled.
  EXPECT_EQ(read.rate_control_modes, 3);
  // A rate-control mode of 3 is refused at validation.
  Poke<int32_t>(Follow(first + 40) + 8, 3);
  ScopedValidationReportCapture capture;
  EXPECT_FALSE(VideoEncodeAcceleratorProviderResponseValidator().Accept(&reply));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

// Keeps what arrives, binding nothing.
class RecordingEncoder : public EncoderImpl {
 public:
  // The flag has no effect here, as the Initialize below replies true by itself.
  RecordingEncoder() : EncoderImpl(true) {}
  // Leaves the client and log parameters unnamed and lets them go on return, since these tests are
  // interested in the decoded configuration alone.
  void Initialize(const Config& config,
                  wirra::PendingAssociatedRemote<VideoEncodeAcceleratorClient>,
                  wirra::PendingRemote<MediaLog>,
                  InitializeCallback callback) override {
    configs.push_back(config);
    std::move(callback).Run(true);
  }
  void SetBitrateAndFramerate(media::Bitrate bitrate, uint32_t) override {
    bitrates.push_back(bitrate);
  }
  void SetBitrateAllocationAndFramerate(const media::VideoBitrateAllocation& allocation,
                                        uint32_t) override {
    allocations.push_back(allocation);
  }
  std::vector<Config> configs;
  std::vector<media::Bitrate> bitrates;
  std::vector<media::VideoBitrateAllocation> allocations;
};

// One row of the table, with three possible outcomes. Code NONE means accepted throughout; another
// code without read_method means the validator refuses it; a code with read_method means the
// validator accepts it and the dispatch then fails.
struct Case {
  const char* desc;
  // A function rather than a finished message, so it is built inside the loop while that row's
  // report capture is active.
  std::function<wirra::Message()> message;
  bool encoder_side;  // else the client's
  wi::ValidationError code;
  const char* text;           // nullptr: not checked
  std::optional<uint32_t> read_method;  // set: refused on reading by this method
};

// Supplies a live client endpoint and a live log pipe, because the validator refuses the message
// if either is missing. Tests can then patch the configuration alone and know what caused a
// refusal.
wirra::Message InitializeMessage(const Config& config) {
  return CaptureMessage<VideoEncodeAccelerator>([&](VideoEncodeAccelerator& e) {
    wirra::PendingAssociatedRemote<VideoEncodeAcceleratorClient> client;
    (void)client.InitWithNewEndpointAndPassReceiver();
    wirra::PendingRemote<MediaLog> log;
    (void)log.InitWithNewPipeAndPassReceiver();
    e.Initialize(config, std::move(client), std::move(log), base::DoNothing());
  });
}

wirra::Message BitrateMessage(media::Bitrate bitrate) {
  return CaptureMessage<VideoEncodeAccelerator>(
      [&](VideoEncodeAccelerator& e) { e.SetBitrateAndFramerate(bitrate, 30); });
}

wirra::Message MetadataMessage(const media::BitstreamBufferMetadata& metadata) {
  return CaptureMessage<VideoEncodeAcceleratorClient>(
      [&](VideoEncodeAcceleratorClient& c) { c.NotifyOutputBufferReady(4, metadata); });
}

// Sets the name and leaves the lists as a new VideoEncoderInfo has them, giving a valid message
// with empty lists.
wirra::Message InfoMessage() {
  media::VideoEncoderInfo info;
  info.implementation_name = "soft";
  return CaptureMessage<VideoEncodeAcceleratorClient>(
      [&](VideoEncodeAcceleratorClient& c) { c.ReportEncoderInfo(info); });
}

// Builds a sound message per row, damages one value in most of them, and checks where and with
// which code it is refused. The accepted rows guard the other side of the limits, such as a peak
// equal to its target.
TEST(VideoEncodeAcceleratorBadInputTest, RefusedWithTheirCodes) {
  const Case cases[] = {
      {"variable bitrate with its peak below its target",
       [] { return BitrateMessage(media::Bitrate::VariableBitrate(5, 4)); }, true,
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 4},
      {"variable bitrate with a peak of 0",
       [] { return BitrateMessage(media::Bitrate::VariableBitrate(0, 0)); }, true,
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 4},
      {"variable bitrate with peak equal to target",
       [] { return BitrateMessage(media::Bitrate::VariableBitrate(5, 5)); }, true,
       wi::VALIDATION_ERROR_NONE, nullptr, std::nullopt},
      {"bitrate union tag 2",
       [] {
         wirra::Message m = BitrateMessage(media::Bitrate::ConstantBitrate(5));
         // The union begins at payload byte 8 with its size, and its tag follows four bytes later.
         Poke<uint32_t>(m.mutable_payload() + 12, 2);
         return m;
       },
       true, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in Bitrate", std::nullopt},
      {"storage type 2 without its flag",
       [] {
         wirra::Message m = InitializeMessage(Config(media::PIXEL_FORMAT_I420, gfx::Size(8, 8),
                                                     media::VP8PROFILE_ANY, {}));
         uint8_t* config = Follow(m.mutable_payload() + 8);
         // Confirms the premise of this row: the flag for the storage type is clear. The value is
         // still checked by the validator, so an absent member cannot carry an unknown enum value.
         EXPECT_EQ(config[44] & 0x10, 0);
         Poke<int32_t>(config + 52, 2);
         return m;
       },
       true, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr, std::nullopt},
      {"configuration with a negative visible size",
       [] {
         wirra::Message m = InitializeMessage(TestConfig());
         // Goes from the payload to the configuration, then to its visible size, whose width
         // follows the eight-byte header. Any 32-bit number is well formed on the wire, so -1 gets
         // past the validator and is refused on reading.
         Poke<int32_t>(Follow(Follow(m.mutable_payload() + 8) + 16) + 8, -1);
         return m;
       },
       true, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 0},
      {"configuration with an unknown pixel format",
       [] {
         wirra::Message m = InitializeMessage(TestConfig());
         // Unlike an unknown storage type, an unknown pixel format passes the validator and fails
         // when the configuration is read, hence the method number in this row.
         Poke<int32_t>(Follow(m.mutable_payload() + 8) + 8, 1000);
         return m;
       },
       true, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 0},
      {"initialize without a client",
       [] {
         return CaptureMessage<VideoEncodeAccelerator>([](VideoEncodeAccelerator& e) {
           wirra::PendingRemote<MediaLog> log;
           (void)log.InitWithNewPipeAndPassReceiver();
           e.Initialize(TestConfig(), {}, std::move(log), base::DoNothing());
         });
       },
       true, wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, "field 2", std::nullopt},
      {"initialize without a media log",
       [] {
         return CaptureMessage<VideoEncodeAccelerator>([](VideoEncodeAccelerator& e) {
           wirra::PendingAssociatedRemote<VideoEncodeAcceleratorClient> client;
           (void)client.InitWithNewEndpointAndPassReceiver();
           e.Initialize(TestConfig(), std::move(client), {}, base::DoNothing());
         });
       },
       true, wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, "field 3", std::nullopt},
      {"error value 3",
       [] {
         wirra::Message m = CaptureMessage<VideoEncodeAcceleratorClient>(
             [](VideoEncodeAcceleratorClient& c) {
               c.ReportError(media::VideoEncodeAccelerator::kPlatformFailureError);
             });
         Poke<int32_t>(m.mutable_payload() + 8, 3);
         return m;
       },
       false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, nullptr, std::nullopt},
      {"buffer requirements with a coded width of -1",
       [] {
         wirra::Message m = CaptureMessage<VideoEncodeAcceleratorClient>(
             [](VideoEncodeAcceleratorClient& c) {
               c.NotifyBufferRequirements(2, gfx::Size(4, 4), 100);
             });
         Poke<int32_t>(Follow(m.mutable_payload() + 16) + 8, -1);
         return m;
       },
       false, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 0},
      {"encoder information with four frame-rate lists",
       [] {
         wirra::Message m = InfoMessage();
         // Overwrites the element count in the header of the frame-rate array. Its length is fixed
         // by the interface, so the validator compares the count and refuses before looking at any
         // element.
         Poke<uint32_t>(Follow(Follow(m.mutable_payload() + 8) + 24) + 4, 4);
         return m;
       },
       false, wi::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER,
       "fixed-size array has wrong number of elements", std::nullopt},
      {"encoder information with empty lists", [] { return InfoMessage(); }, false,
       wi::VALIDATION_ERROR_NONE, nullptr, std::nullopt},
      {"metadata union tag 5",
       [] {
         wirra::Message m = MetadataMessage(Vp9Metadata());
         // The codec union sits at byte 32 of the metadata: size at 32, tag at 36, pointer to the
         // record at 40.
         Poke<uint32_t>(Follow(m.mutable_payload() + 16) + 36, 5);
         return m;
       },
       false, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in CodecMetadata",
       std::nullopt},
      {"metadata with a negative layer size",
       [] {
         wirra::Message m = MetadataMessage(Vp9Metadata());
         uint8_t* vp9 = Follow(Follow(m.mutable_payload() + 16) + 40);
         // Follows the layer list to its first size and replaces the height at byte 12, so 320x180
         // becomes 320x-1.
         Poke<int32_t>(Follow(Follow(vp9 + 16) + 8) + 12, -1);
         return m;
       },
       false, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 1},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so a report left by an earlier row cannot satisfy this one.
    ScopedValidationReportCapture capture;
    wirra::Message message = c.message();
    const bool valid = c.encoder_side ? VideoEncodeAcceleratorRequestValidator().Accept(&message)
                                      : VideoEncodeAcceleratorClientRequestValidator().Accept(&message);
    // Rows refused on reading carry an error code too, yet must get through the validator first.
    const bool should_validate = c.code == wi::VALIDATION_ERROR_NONE || c.read_method.has_value();
    // A mismatch here ends the whole test, so the rows after it are not run.
    ASSERT_EQ(valid, should_validate) << c.desc << ": " << capture.last_text();
    if (!valid) {
      EXPECT_EQ(capture.last_code(), c.code) << c.desc;
      if (c.text) {
        EXPECT_NE(capture.last_text().find(c.text), std::string::npos)
            << c.desc << ": " << capture.last_text();
      }
      continue;
    }
    RecordingEncoder encoder;
    ClientImpl client;
    // The message's own flag picks the entry point: one that expects a response needs a responder,
    // which here discards the reply.
    const bool dispatched =
        c.encoder_side
            ? (message.has_flag(wirra::kMessageExpectsResponse)
                   ? VideoEncodeAcceleratorStubDispatch::AcceptWithResponder(
                         &encoder, &message, std::make_unique<wirra::test::NullResponder>())
                   : VideoEncodeAcceleratorStubDispatch::Accept(&encoder, &message))
            : VideoEncodeAcceleratorClientStubDispatch::Accept(&client, &message);
    EXPECT_EQ(dispatched, !c.read_method.has_value()) << c.desc;
    if (c.read_method) {
      // Checks that the failed read is reported against the right call: Initialize is method 0 and
      // SetBitrateAndFramerate method 4 of the encoder, while the client's are numbered
      // separately.
      const wirra::test::ValidationReport report = LastReport(capture);
      EXPECT_EQ(report.code, c.code) << c.desc;
      EXPECT_EQ(report.method_ordinal, c.read_method) << c.desc;
      EXPECT_EQ(report.interface_name, c.encoder_side ? "media.wirram.VideoEncodeAccelerator"
                                                      : "media.wirram.VideoEncodeAcceleratorClient")
          << c.desc;
    }
  }
}

// Reads |message| at the encoder, which must accept it.
RecordingEncoder Dispatched(wirra::Message message) {
  // Validates before dispatching, in the same order as the table test. Failures are recorded
  // without stopping, so callers check the count or use at(0) before trusting an entry.
  RecordingEncoder encoder;
  EXPECT_TRUE(VideoEncodeAcceleratorRequestValidator().Accept(&message));
  if (message.has_flag(wirra::kMessageExpectsResponse)) {
    EXPECT_TRUE(VideoEncodeAcceleratorStubDispatch::AcceptWithResponder(
        &encoder, &message, std::make_unique<wirra::test::NullResponder>()));
  } else {
    EXPECT_TRUE(VideoEncodeAcceleratorStubDispatch::Accept(&encoder, &message));
  }
  return encoder;
}

TEST(VideoEncodeAcceleratorTraitsTest, ConfigurationsKeepTheirOptionalMembers) {
  // Without the optional members: zero values and clear flags.
  wirra::Message bare =
      InitializeMessage(Config(media::PIXEL_FORMAT_NV12, gfx::Size(8, 8), media::VP8PROFILE_ANY,
                               media::Bitrate::ConstantBitrate(500000)));
  uint8_t* config = Follow(bare.mutable_payload() + 8);
  // 0x17 covers bits 0, 1, 2 and 4; bit 3 is left out of the check.
  EXPECT_EQ(config[44] & 0x17, 0);
  for (int offset : {40, 48, 52})
    EXPECT_EQ(config[offset], 0) << offset;
  EXPECT_EQ(config[45], 0);
  // The bitrate: tag 0 with the target alone.
  EXPECT_EQ(config[24 + 4], 0);
  // The union's pointer is at 24 + 8 = 32, and the target is the first value after the record's
  // header.
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(Follow(config + 32) + 8), 500000u);

  // A storage type given as kShmem reads as none; kGpuMemoryBuffer as itself.
  for (int32_t storage : {0, 1}) {
    wirra::Message m = InitializeMessage(TestConfig());
    uint8_t* c = Follow(m.mutable_payload() + 8);
    // The flag stays set for both values, so reading 0 as no storage type follows from the value
    // and not from a missing member.
    EXPECT_NE(c[44] & 0x10, 0);
    Poke<int32_t>(c + 52, storage);
    RecordingEncoder encoder = Dispatched(std::move(m));
    ASSERT_EQ(encoder.configs.size(), 1u);
    EXPECT_EQ(encoder.configs[0].storage_type,
              storage ? std::optional(Config::StorageType::kGpuMemoryBuffer) : std::nullopt);
  }
  RecordingEncoder encoder = Dispatched(InitializeMessage(TestConfig()));
  EXPECT_EQ(encoder.configs.at(0), TestConfig());
}

// The layers travel as a flat list that stops once the running sum reaches the total, and reading
// has to put each one back in its place in the grid.
TEST(VideoEncodeAcceleratorTraitsTest, AllocationsListLayersUpToTheirSum) {
  media::VideoBitrateAllocation allocation;
  ASSERT_TRUE(allocation.SetBitrate(0, 0, 100));
  // A trailing layer of 0 adds nothing: the first layer already reaches the total of 100, so the
  // list has one entry.
  ASSERT_TRUE(allocation.SetBitrate(0, 1, 0));
  wirra::Message m = CaptureMessage<VideoEncodeAccelerator>([&](VideoEncodeAccelerator& e) {
    e.SetBitrateAllocationAndFramerate(allocation, 30);
  });
  uint8_t* record = Follow(m.mutable_payload() + 8);
  uint8_t* bitrates = Follow(record + 8);
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(bitrates + 4), 1u);
  EXPECT_EQ(*reinterpret_cast<uint64_t*>(record + 16), 0u) << "constant mode: no peak";

  media::VideoBitrateAllocation variable(media::Bitrate::Mode::kVariable);
  // Four temporal layers per spatial layer: i = 0 to 3 fill (0, 0) to (0, 3) with 10 to 40, and i
  // = 4 puts 50 at (1, 0). The sum is 150, below the peak set next.
  for (size_t i = 0; i < 5; ++i)
    ASSERT_TRUE(variable.SetBitrate(i / 4, i % 4, 10 * (i + 1)));
  ASSERT_TRUE(variable.SetPeakBps(1000));
  RecordingEncoder encoder = Dispatched(CaptureMessage<VideoEncodeAccelerator>(
      [&](VideoEncodeAccelerator& e) { e.SetBitrateAllocationAndFramerate(variable, 30); }));
  ASSERT_EQ(encoder.allocations.size(), 1u);
  EXPECT_EQ(encoder.allocations[0], variable);
  // The fifth list entry must land on the second spatial layer, which shows that the flat index is
  // split by four on reading.
  EXPECT_EQ(encoder.allocations[0].GetBitrateBps(1, 0), 50u);

  // 21 layer bitrates are more than the grid holds.
  alignas(8) uint8_t wire[24 + 8 + 21 * 4 + 4] = {};
  // Builds the record by hand, since the class itself cannot hold this many layers. The pointer at
  // byte 8 is relative to its own position: 8 + 16 = 24, where the array starts. The array takes 8
  // + 21 * 4 = 92 bytes, and four more round the buffer up to 120.
  Poke<uint32_t>(wire, 24);
  Poke<uint64_t>(wire + 8, 16);
  Poke<uint32_t>(wire + 24, 8 + 21 * 4);
  Poke<uint32_t>(wire + 28, 21);
  for (int i = 0; i < 21; ++i)
    Poke<uint32_t>(wire + 32 + 4 * i, 1);
  media::VideoBitrateAllocation read;
  EXPECT_FALSE((wirra::StructTraits<VideoBitrateAllocationDataView, media::VideoBitrateAllocation>::Read(
      VideoBitrateAllocationDataView(
          reinterpret_cast<const internal::VideoBitrateAllocation_Data*>(wire), nullptr),
      &read)));
  // Changes the count alone, so the limit lies exactly between 20 and 21. The leftover entry is
  // ignored, and twenty layers of 1 give the sum of 20.
  Poke<uint32_t>(wire + 28, 20);
  EXPECT_TRUE((wirra::StructTraits<VideoBitrateAllocationDataView, media::VideoBitrateAllocation>::Read(
      VideoBitrateAllocationDataView(
          reinterpret_cast<const internal::VideoBitrateAllocation_Data*>(wire), nullptr),
      &read)));
  EXPECT_EQ(read.GetSumBps(), 20u);
}

// The wire has room for one codec record, so metadata with two loses one: H264 is kept over H265,
// and VP9 over AV1.
TEST(VideoEncodeAcceleratorTraitsTest, MetadataCarriesOneCodecRecord) {
  media::BitstreamBufferMetadata both;
  both.h264 = media::H264Metadata{1, true};
  both.h265 = media::H265Metadata{2, 1, false};
  media::BitstreamBufferMetadata vp9_and_av1 = Vp9Metadata();
  vp9_and_av1.av1 = media::Av1Metadata();
  media::BitstreamBufferMetadata vp8;
  vp8.vp8 = media::Vp8Metadata{true, 2, true};
  const struct {
    media::BitstreamBufferMetadata sent;
    // Tells a missing record from an H264 one, as both have tag 0: the size is 0 for none and 16
    // for a record.
    uint32_t union_size;
    uint32_t tag;
  } cases[] = {{media::BitstreamBufferMetadata(), 0, 0}, {both, 16, 0}, {vp9_and_av1, 16, 3},
               {vp8, 16, 2}};
  for (const auto& c : cases) {
    wirra::Message m = MetadataMessage(c.sent);
    uint8_t* record = Follow(m.mutable_payload() + 16);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(record + 32), c.union_size);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(record + 36), c.tag);
    if (c.tag == 2) {
      uint8_t* member = Follow(record + 40);
      // The two booleans share a byte as bits 0 and 1, so true and true give 3; the temporal index
      // 2 follows in the next byte.
      EXPECT_EQ(member[8], 3);
      EXPECT_EQ(member[9], 2);
    }
    ASSERT_TRUE(VideoEncodeAcceleratorClientRequestValidator().Accept(&m));
    ClientImpl client;
    ASSERT_TRUE(VideoEncodeAcceleratorClientStubDispatch::Accept(&client, &m));
    const media::BitstreamBufferMetadata& read = client.metadata.at(0);
    // Tag 0 counts as H264 when the union has a size, so the empty metadata must come back without
    // any codec record.
    EXPECT_EQ(read.h264.has_value(), c.tag == 0 && c.union_size);
    EXPECT_FALSE(read.h265.has_value());
    EXPECT_EQ(read.vp9.has_value(), c.tag == 3);
    EXPECT_FALSE(read.av1.has_value());
    EXPECT_EQ(read.vp8.has_value(), c.tag == 2);
  }
  // The client has no replies: a request that expects one is refused.
  wirra::Message with_responder = MetadataMessage(Vp9Metadata());
  ClientImpl refusing;
  // The refusal comes before the client is called, which the empty metadata list below confirms.
  EXPECT_FALSE(VideoEncodeAcceleratorClientStubDispatch::AcceptWithResponder(
      &refusing, &with_responder, std::make_unique<wirra::test::NullResponder>()));
  EXPECT_TRUE(refusing.metadata.empty());

  // VP9 alone round-trips whole.
  wirra::Message m = MetadataMessage(Vp9Metadata());
  ClientImpl client;
  ASSERT_TRUE(VideoEncodeAcceleratorClientStubDispatch::Accept(&client, &m));
  EXPECT_EQ(client.metadata.at(0), Vp9Metadata());
}

TEST(VideoEncodeAcceleratorTraitsTest, EncoderInformationRoundTrips) {
  media::VideoEncoderInfo info;
  info.implementation_name = "hw";
  info.supports_simulcast = true;
  info.requested_resolution_alignment = 16;
  // Index 1 is left empty between two filled lists, so a reader that skipped empty lists would
  // shift the last one and fail the comparison.
  info.fps_allocation[0] = {64, 128, 255};
  info.fps_allocation[2] = {255};
  info.resolution_bitrate_limits = {{gfx::Size(1280, 720), 1, 2, 3}};
  wirra::Message m = CaptureMessage<VideoEncodeAcceleratorClient>(
      [&](VideoEncodeAcceleratorClient& c) { c.ReportEncoderInfo(info); });
  uint8_t* record = Follow(m.mutable_payload() + 8);
  uint8_t* limit = Follow(Follow(record + 32) + 8);
  // The last bitrate, 3, sits at byte 24 and ends at 28; the struct is padded to 32 to stay a
  // multiple of eight.
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(limit), 32u);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(limit + 24), 3);
  ASSERT_TRUE(VideoEncodeAcceleratorClientRequestValidator().Accept(&m));
  ClientImpl client;
  ASSERT_TRUE(VideoEncodeAcceleratorClientStubDispatch::Accept(&client, &m));
  EXPECT_EQ(client.infos.at(0), info);

  // Without limits: an empty array, not a null one.
  wirra::Message empty = InfoMessage();
  // A null pointer is stored as 0, so a nonzero value means an array is present even though it has
  // no elements.
  EXPECT_NE(*reinterpret_cast<uint64_t*>(Follow(empty.mutable_payload() + 8) + 32), 0u);
}

}  // namespace
}  // namespace media::wirram
