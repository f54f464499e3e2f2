/*
 * Tests the decoding modules' wire formats and stubs in three ways. Some tests drive fake
 * implementations over a real pipe and check what arrives and what comes back. Others capture one
 * message as a proxy writes it, overwrite bytes at known payload offsets, dispatch it to a fake
 * and compare the validation report with the expected code. The fakes record what reaches them, so
 * a test can also show that a refused message had no effect. A last test, disabled by default,
 * writes seed files for the decoding fuzzer with the same proxies.
 */
#include <stdint.h>
#include <string.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_types.h"
#include "media/base/video_color_space.h"
#include "media/base/video_decoder_config.h"
#include "media/wirra/wirram/audio_decoder.wirram.h"
#include "media/wirra/wirram/audio_encoder.wirram.h"
#include "media/wirra/wirram/audio_processing.wirram.h"
#include "media/wirra/wirram/display_media_information.wirram.h"
#include "media/wirra/wirram/frame_interface_factory.wirram.h"
#include "media/wirra/wirram/playback_events_recorder.wirram.h"
#include "media/wirra/wirram/renderer.wirram.h"
#include "media/wirra/wirram/renderer_extensions.wirram.h"
#include "media/wirra/wirram/stable/stable_video_decoder.wirram.h"
#include "media/wirra/wirram/video_decode_perf_history.wirram.h"
#include "media/wirra/wirram/video_decode_stats_recorder.wirram.h"
#include "media/wirra/wirram/video_decoder.wirram.h"
#include "services/network/public/cpp/record_wire.h"
#include "net/cookies/site_for_cookies.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/data_pipe.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "media/wirra/wirram/test/wire_bytes.h"

namespace media {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// Builds an equal configuration on each call, so a test can send one copy and compare the received
// one with another through Matches.
AudioDecoderConfig SampleAudioConfig() {
  AudioDecoderConfig config;
  config.Initialize(AudioCodec::kOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 48000, {},
                    base::Milliseconds(80), 312);
  return config;
}

// Serves as both the sent and the expected value, like SampleAudioConfig. The three bytes of extra
// data and the level give Matches more to compare than default fields.
VideoDecoderConfig SampleVideoConfig() {
  VideoDecoderConfig config(VideoCodec::kVP9, VP9PROFILE_PROFILE0,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC709(),
                            VideoTransformation(), gfx::Size(64, 48), gfx::Rect(64, 48),
                            gfx::Size(64, 48), {1, 2, 3});
  // The level is not among the constructor's arguments, so it is set afterwards.
  config.set_level(31);
  return config;
}

using media::test::Follow;
using media::test::Poke;

// Pointers in a payload are 64-bit fields and zero is their null, so clearing eight bytes turns a
// present record into a missing one. The offset counts from the start of the payload and must be
// that of a pointer field.
void ZeroPointer(wirra::Message& m, size_t at) {
  Poke<uint64_t>(m, at, 0);
}

// ---------------------------------------------------------------------------
// Audio decoder over a real pipe.

class AudioDecoderImpl : public wirram::AudioDecoder {
 public:
  // Must run before the first Decode, which calls through client_.
  void Connect(wirra::PendingAssociatedRemote<wirram::AudioDecoderClient> client) override {
    client_.Bind(std::move(client));
  }
  void Initialize(const AudioDecoderConfig& config,
                  std::optional<base::UnguessableToken> token,
                  InitializeCallback callback) override {
    configs.push_back(config);
    tokens.push_back(token);
    // The middle value is true so that the caller can tell it from its own false. Tests may set
    // reply_type to a number outside the enum to produce a reply that cannot be read.
    std::move(callback).Run(DecoderStatus(DecoderStatus::Codes::kOk), true, reply_type);
  }
  // Takes ownership of the consumer end. It has to be here before a Decode with a non-empty
  // payload, since that reads from pipe_.
  void SetDataPipe(wirra::ScopedDataPipeConsumerHandle pipe) override { pipe_ = std::move(pipe); }
  // Gets the payload from the data pipe, not from the record, which carries just its size. The
  // read does not wait, so the sender has to write the bytes before it sends the request.
  void Decode(wirram::DecoderBufferPtr buffer, DecodeCallback callback) override {
    // The payload follows the record through the data pipe.
    std::vector<uint8_t> bytes(buffer->data_size);
    // ReadData takes the wanted count through this variable and writes the count it read back into
    // it. With the all-or-none flag a request for 5 bytes gives 5 or fails; a size of 0 skips the
    // read.
    uint32_t n = buffer->data_size;
    if (n)
      wirra::ReadData(pipe_.get(), bytes.data(), &n, wirra::kReadDataFlagAllOrNone);
    payloads.push_back(bytes);
    // Sent before the reply on purpose: the client endpoint shares the decoder's pipe, so the
    // notice must reach the caller first.
    client_->OnWaiting(WaitingReason::kDecoderStateLost);
    // An unusual code, so that the caller can see that this very status travelled and not a
    // default success.
    std::move(callback).Run(DecoderStatus(DecoderStatus::Codes::kAborted));
  }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }

  AudioDecoderType reply_type = AudioDecoderType::kFFmpeg;
  std::vector<AudioDecoderConfig> configs;
  std::vector<std::optional<base::UnguessableToken>> tokens;
  std::vector<std::vector<uint8_t>> payloads;

 private:
  // Associated with the pipe of the decoder itself, which is what keeps its calls in order with
  // the replies.
  wirra::AssociatedRemote<wirram::AudioDecoderClient> client_;
  wirra::ScopedDataPipeConsumerHandle pipe_;
};

class AudioClientImpl : public wirram::AudioDecoderClient {
 public:
  void OnDecodedBuffer(wirram::AudioBufferPtr) override {}
  void OnWaiting(WaitingReason reason) override { reasons.push_back(reason); }
  std::vector<WaitingReason> reasons;
};

// The task environment is a fixture member, so it exists before the remotes and receivers in a
// test body and outlives them. Bindings need its task runner to deliver messages.
class MediaDecodeWirramTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

// Covers a whole session: connect, hand over the data pipe, initialize, decode, reset. The order
// of the calls is the one AudioDecoderImpl depends on.
TEST_F(MediaDecodeWirramTest, AudioDecoderDrivesAndHearsBackOverOnePipe) {
  AudioDecoderImpl impl;
  AudioClientImpl client_impl;
  wirra::Remote<wirram::AudioDecoder> remote;
  wirra::Receiver<wirram::AudioDecoder> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  wirra::AssociatedReceiver<wirram::AudioDecoderClient> client(&client_impl);
  // The client endpoint is sent through the decoder's own remote, which makes it part of that
  // pipe.
  remote->Connect(client.BindNewEndpointAndPassRemote());
  wirra::ScopedDataPipeProducerHandle producer;
  wirra::ScopedDataPipeConsumerHandle consumer;
  ASSERT_EQ(wirra::CreateDataPipe(1024, producer, consumer), wirra::WirraResult::kOk);
  remote->SetDataPipe(std::move(consumer));

  // The waiter turns a call with a callback into one that returns when the reply is in, by running
  // the message loop meanwhile.
  wirram::AudioDecoderAsyncWaiter waiter(remote.get());
  // The three results start with values other than the expected ones, so a reply that failed to
  // write them would be noticed.
  DecoderStatus status(DecoderStatus::Codes::kFailed);
  bool needs_conversion = false;
  AudioDecoderType type = AudioDecoderType::kUnknown;
  waiter.Initialize(SampleAudioConfig(), std::nullopt, &status, &needs_conversion, &type);
  EXPECT_TRUE(status.is_ok());
  EXPECT_TRUE(needs_conversion);
  EXPECT_EQ(type, AudioDecoderType::kFFmpeg);
  ASSERT_EQ(impl.configs.size(), 1u);
  EXPECT_TRUE(impl.configs[0].Matches(SampleAudioConfig()));
  EXPECT_EQ(impl.tokens[0], std::nullopt);

  const std::vector<uint8_t> payload = {9, 8, 7, 6, 5};
  uint32_t n = payload.size();
  // Written before Decode is sent, because the implementation reads the bytes as soon as the
  // request arrives. Five bytes fit well within the capacity of 1024, so all-or-none succeeds.
  ASSERT_EQ(wirra::WriteData(producer.get(), payload.data(), &n, wirra::kWriteDataFlagAllOrNone),
            wirra::WirraResult::kOk);
  auto buffer = wirram::DecoderBuffer::New();
  buffer->data_size = payload.size();
  buffer->timestamp = base::Milliseconds(20);
  // Starts as OK, so the kAborted seen below must come from the reply.
  DecoderStatus decoded(OkStatus());
  waiter.Decode(std::move(buffer), &decoded);
  EXPECT_EQ(decoded.code(), DecoderStatus::Codes::kAborted);
  ASSERT_EQ(impl.payloads.size(), 1u);
  EXPECT_EQ(impl.payloads[0], payload);
  // The client's notice, sent before the reply on the same pipe, came first.
  EXPECT_EQ(client_impl.reasons, std::vector<WaitingReason>{WaitingReason::kDecoderStateLost});
  waiter.Reset();
}

// Shows that the caller's side checks replies too. The request is valid and the implementation
// answers, but the decoder type 99 has no native counterpart, so the reply fails while being read
// and the callback is not run.
TEST_F(MediaDecodeWirramTest, AudioDecoderRepliesOutsideTheNativeRangeNeverReachTheCaller) {
  ScopedValidationReportCapture capture;
  AudioDecoderImpl impl;
  impl.reply_type = static_cast<AudioDecoderType>(99);
  wirra::Remote<wirram::AudioDecoder> remote;
  wirra::Receiver<wirram::AudioDecoder> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool called = false;
  // Uses a plain callback and not the async waiter, since a waiter would go on waiting for a reply
  // that is not delivered.
  remote->Initialize(SampleAudioConfig(), std::nullopt,
                     base::BindLambdaForTesting([&](const DecoderStatus&, bool,
                                                    AudioDecoderType) { called = true; }));
  env_.RunUntilIdle();
  EXPECT_FALSE(called);
  ASSERT_FALSE(capture.reports().empty());
  const wi::ValidationReport report = capture.reports().back();
  EXPECT_EQ(report.code, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(report.interface_name, "media.wirram.AudioDecoder");
  // Ordinals count from 0 in the order of the interface: Connect is 0 and Initialize is 1.
  EXPECT_EQ(report.method_ordinal, 1u);
  EXPECT_TRUE(report.is_response);
}

// ---------------------------------------------------------------------------
// Requests refused before dispatch, or while being read, with their codes.

struct BadCase {
  // Names the row in the failure output through SCOPED_TRACE.
  const char* name;
  std::function<bool()> refused;  // Runs the validator and stub; true when refused.
  wi::ValidationError code;
  const char* text;  // The report's text, or null when it is not checked.
  // Rows that end before this member leave it empty, and the loop then skips the check of the
  // ordinal.
  std::optional<uint32_t> method;  // The method a read failure names.
};

// Turns the result of Dispatch around: Dispatch is false when the validator or the stub rejects
// the message. Impl is a separate template parameter, so a fake can be passed as its own type. The
// message is taken by value, which gives each call a copy of its own to consume.
template <typename X, typename Impl>
bool Refused(Impl* impl, wirra::Message message) {
  return !wirra::test::Dispatch<X>(impl, message);
}

// Records the arguments that the tests look at and answers with fixed values. The list of
// supported configurations can be set from outside before a request.
class NullVideoDecoder : public wirram::VideoDecoder {
 public:
  void GetSupportedConfigs(GetSupportedConfigsCallback callback) override {
    std::move(callback).Run(configs, VideoDecoderType::kVaapi);
  }
  void Connect(wirra::PendingAssociatedRemote<wirram::VideoDecoderClient>,
               wirra::PendingRemote<wirram::MediaLog>,
               wirra::PendingReceiver<wirram::VideoFrameHandleReleaser>,
               wirra::ScopedDataPipeConsumerHandle,
               wirram::CommandBufferIdPtr command_buffer_id,
               const gfx::ColorSpace& target) override {
    ++connects;
    // Reduces the optional record to whether it was present.
    had_command_buffer = !command_buffer_id.is_null();
    target_color_space = target;
  }
  void Initialize(const VideoDecoderConfig& config,
                  bool,
                  std::optional<base::UnguessableToken>,
                  InitializeCallback callback) override {
    initialized = config;
    // Distinct values for conversion, request limit and type, which
    // SupportedConfigRepliesAreReadWhole compares one by one.
    std::move(callback).Run(DecoderStatus(DecoderStatus::Codes::kOk), false, 4,
                            VideoDecoderType::kVpx);
  }
  void Decode(wirram::DecoderBufferPtr, DecodeCallback callback) override {
    std::move(callback).Run(DecoderStatus(DecoderStatus::Codes::kOk));
  }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }
  void SetOverlayInfo(const OverlayInfo&) override {}

  std::vector<SupportedVideoDecoderConfig> configs;
  int connects = 0;
  // Starts as true, so false after a Connect proves that the handler saw an absent command buffer.
  bool had_command_buffer = true;
  gfx::ColorSpace target_color_space;
  std::optional<VideoDecoderConfig> initialized;
};

// Appends to frames and tokens together, so equal positions in the two lists belong to one call.
class NullVideoClient : public wirram::VideoDecoderClient {
 public:
  void OnVideoFrameDecoded(const scoped_refptr<VideoFrame>& frame,
                           bool,
                           std::optional<base::UnguessableToken> token) override {
    frames.push_back(frame);
    tokens.push_back(token);
  }
  void OnWaiting(WaitingReason reason) override { reasons.push_back(reason); }
  void RequestOverlayInfo(bool) override {}
  std::vector<scoped_refptr<VideoFrame>> frames;
  std::vector<std::optional<base::UnguessableToken>> tokens;
  std::vector<WaitingReason> reasons;
};

// Stores the three payload types that the tests compare; the other events carry no data.
class NullRecorder : public wirram::PlaybackEventsRecorder {
 public:
  void OnEventA() override {}
  void OnEventB() override {}
  void OnEventC() override {}
  void OnEventD() override {}
  void OnStatus(const PipelineStatus& s) override { statuses.push_back(s); }
  void OnEventE() override {}
  void OnEventF() override {}
  void OnSize(gfx::Size size) override { sizes.push_back(size); }
  void OnStatistics(const PipelineStatistics& s) override { stats.push_back(s); }
  std::vector<PipelineStatus> statuses;
  std::vector<gfx::Size> sizes;
  std::vector<PipelineStatistics> stats;
};

class NullEncoderClient : public wirram::AudioEncoderClient {
 public:
  void OnEncodedBuffer(EncodedAudioBuffer, const std::vector<uint8_t>&) override { ++buffers; }
  int buffers = 0;
};

// Keeps facts about the handles it receives, not the handles, which are closed when the call is
// over.
class NullFrameFactory : public wirram::FrameInterfaceFactory {
 public:
  void RegisterMuteStateObserver(wirra::PendingRemote<wirram::MuteStateObserver> o) override {
    versions.push_back(o.version());
  }
  void BindDCOMPSurfaceRegistry(wirra::PendingReceiver<wirram::DCOMPSurfaceRegistry>) override {}
  void BindGenericReceiver(wirra::GenericPendingReceiver receiver) override {
    // A receiver without an interface name is recorded as an empty string, so the number of calls
    // can still be seen from the list.
    names.push_back(receiver.interface_name().value_or(""));
  }
  std::vector<uint32_t> versions;
  std::vector<std::string> names;
};

class FlingingClient : public wirram::FlingingRendererClientExtension {
 public:
  void OnRemotePlaybackStateChange(MediaStatus::PlayState state) override {
    states.push_back(state);
  }
  std::vector<MediaStatus::PlayState> states;
};

// Writes a valid message first and then replaces the 32-bit state, the first parameter, at payload
// offset 8. That way a test can send numbers such as 5 or -1 that the proxy's enum argument is not
// meant to hold.
wirra::Message PlayStateMessage(int32_t state) {
  wirra::Message m = CaptureMessage<wirram::FlingingRendererClientExtension>(
      [](auto& c) { c.OnRemotePlaybackStateChange(MediaStatus::PlayState::kPlaying); });
  Poke<int32_t>(m, 8, state);
  return m;
}

// Returns a remote that is valid to send although its receiving end has been dropped. Connect
// needs such an argument, and the tests that capture its message make no calls through it.
wirra::PendingAssociatedRemote<wirram::VideoDecoderClient> DanglingClient() {
  wirra::PendingAssociatedRemote<wirram::VideoDecoderClient> remote;
  std::ignore = (remote.InitWithNewEndpointAndPassReceiver());
  return remote;
}

// Supplies a usable value for each handle of Connect, so that a later refusal can be traced to the
// one edited field. The command buffer id is the part that may be null, chosen by the flag.
wirra::Message ConnectMessage(bool with_command_buffer) {
  return CaptureMessage<wirram::VideoDecoder>([&](wirram::VideoDecoder& d) {
    wirra::PendingRemote<wirram::MediaLog> log;
    std::ignore = (log.InitWithNewPipeAndPassReceiver());
    wirra::PendingRemote<wirram::VideoFrameHandleReleaser> releaser;
    wirra::ScopedDataPipeProducerHandle producer;
    wirra::ScopedDataPipeConsumerHandle consumer;
    // The producer end closes when the lambda returns; the message takes just the consumer end.
    wirra::CreateDataPipe(64, producer, consumer);
    d.Connect(DanglingClient(), std::move(log), releaser.InitWithNewPipeAndPassReceiver(),
              std::move(consumer),
              with_command_buffer
                  ? wirram::CommandBufferId::New(base::UnguessableToken::Create(), 3)
                  : nullptr,
              gfx::ColorSpace::CreateREC709());
  });
}

// Each row captures a valid message, spoils a single field and expects one specific refusal. Null
// pointers in mandatory fields give UNEXPECTED_NULL_POINTER with a text naming the field; numbers
// that do not fit a native type give DESERIALIZATION_FAILED with the ordinal of the method.
TEST_F(MediaDecodeWirramTest, BadRequestsAreRefusedWithTheirCodes) {
  NullVideoDecoder decoder;
  NullVideoClient client;
  NullRecorder recorder;
  NullEncoderClient encoder_client;
  AudioClientImpl audio_client;
  FlingingClient flinging;
  class PerfHistory : public wirram::VideoDecodePerfHistory {
   public:
    void GetPerfInfo(wirram::PredictionFeaturesPtr, GetPerfInfoCallback cb) override {
      ++queries;
      std::move(cb).Run(true, true);
    }
    int queries = 0;
  } history;

  // Connect: 48 bytes; the command buffer id at 32, the colour space at 40.
  auto connect_without = [](std::function<void(wirra::Message&)> edit) {
    // Built with the command buffer, because the second row follows the pointer at 32, which would
    // be null otherwise.
    wirra::Message m = ConnectMessage(true);
    edit(m);
    return m;
  };
  const BadCase cases[] = {
      {"video Connect without colour space",
       [&] { return Refused<wirram::VideoDecoder>(&decoder, connect_without([](auto& m) {
                                                    // Reports number the parameters from 1, and the
                                                    // colour space is the sixth parameter of Connect,
                                                    // hence "field 6".
                                                    ZeroPointer(m, 40);
                                                  })); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 6"},
      {"command buffer id without its channel token",
       [&] { return Refused<wirram::VideoDecoder>(&decoder, connect_without([](auto& m) {
                                                    // Follow goes from the record at 0 through its
                                                    // pointer at 32 and gives the offset of the command
                                                    // buffer record. Its first field, the token, lies 8
                                                    // bytes in, after the record's header. The record is
                                                    // optional, but once present it must have its token.
                                                    ZeroPointer(m, Follow(m, 0, 32) + 8);
                                                  })); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"video Initialize without configuration",
       [&] {
         wirra::Message m = CaptureMessage<wirram::VideoDecoder>([](wirram::VideoDecoder& d) {
           d.Initialize(SampleVideoConfig(), true, std::nullopt, base::DoNothing());
         });
         // Offset 8 is the first parameter, here the configuration.
         ZeroPointer(m, 8);
         return Refused<wirram::VideoDecoder>(&decoder, std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"decoder buffer without side data",
       [&] {
         wirra::Message m = CaptureMessage<wirram::VideoDecoder>(
             [](wirram::VideoDecoder& d) { d.Decode(wirram::DecoderBuffer::New(), base::DoNothing()); });
         // The first parameter leads to the buffer record; its side data pointer lies 32 bytes
         // into that record and is counted there as field 6.
         ZeroPointer(m, Follow(m, 0, 8) + 32);
         return Refused<wirram::VideoDecoder>(&decoder, std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 6"},
      {"video client waiting reason outside 0..2",
       [&] {
         wirra::Message m = CaptureMessage<wirram::VideoDecoderClient>(
             [](wirram::VideoDecoderClient& c) { c.OnWaiting(WaitingReason::kNoCdm); });
         // The first number above the range. Together with the -1 in the next row it tests both
         // ends.
         Poke<int32_t>(m, 8, 3);
         return Refused<wirram::VideoDecoderClient>(&client, std::move(m));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 1},
      {"audio client waiting reason outside 0..2",
       [&] {
         wirra::Message m = CaptureMessage<wirram::AudioDecoderClient>(
             [](wirram::AudioDecoderClient& c) { c.OnWaiting(WaitingReason::kNoCdm); });
         // A negative number shows that the lower bound is checked as well, and that the value is
         // treated as signed.
         Poke<int32_t>(m, 8, -1);
         return Refused<wirram::AudioDecoderClient>(&audio_client, std::move(m));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 1},
      {"release without its token",
       [&] {
         wirra::Message m = CaptureMessage<wirram::VideoFrameHandleReleaser>(
             [](wirram::VideoFrameHandleReleaser& r) {
               // The sync token is left empty and is no reason for refusal; the token cleared
               // below is the mandatory parameter.
               r.ReleaseFrameHandle(base::UnguessableToken::Create(), std::nullopt);
             });
         ZeroPointer(m, 8);
         class Releaser : public wirram::VideoFrameHandleReleaser {
           // Private in this class, but still reachable, because the stub calls it through the
           // public interface.
           void ReleaseFrameHandle(base::UnguessableToken, std::optional<gpu::SyncToken>) override {}
         } releaser;
         return Refused<wirram::VideoFrameHandleReleaser>(&releaser, std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"recorder size with a negative height",
       [&] {
         wirra::Message m = CaptureMessage<wirram::PlaybackEventsRecorder>(
             [](wirram::PlaybackEventsRecorder& r) { r.OnSize(gfx::Size(4, 4)); });
         // The size record holds its width at 8 and its height at 12, so this changes the 4 x 4
         // size to 4 x -1.
         Poke<int32_t>(m, Follow(m, 0, 8) + 12, -1);
         return Refused<wirram::PlaybackEventsRecorder>(&recorder, std::move(m));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 7},
      {"performance query with a profile outside the native range",
       [&] {
         // The query is complete and valid except for the profile, which is the first field of the
         // features record and is overwritten below.
         wirra::Message m = CaptureMessage<wirram::VideoDecodePerfHistory>([](auto& h) {
           h.GetPerfInfo(wirram::PredictionFeatures::New(VP9PROFILE_PROFILE0, gfx::Size(8, 8), 30.0,
                                                         0, false),
                         base::DoNothing());
         });
         Poke<int32_t>(m, Follow(m, 0, 8) + 8, 99);
         return Refused<wirram::VideoDecodePerfHistory>(&history, std::move(m));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 0},
      {"recorder statistics without record",
       [&] {
         wirra::Message m = CaptureMessage<wirram::PlaybackEventsRecorder>(
             [](wirram::PlaybackEventsRecorder& r) { r.OnStatistics(PipelineStatistics()); });
         ZeroPointer(m, 8);
         return Refused<wirram::PlaybackEventsRecorder>(&recorder, std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"encoded buffer without its byte block",
       [&] {
         wirra::Message m = CaptureMessage<wirram::AudioEncoderClient>(
             [](wirram::AudioEncoderClient& c) {
               // An empty buffer with null data is enough here: the test is about the second
               // parameter, the byte block, whose pointer sits at 16 behind the buffer's at 8.
               EncodedAudioBuffer buffer(
                   AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, ChannelLayoutConfig::Stereo(),
                                   48000, 480),
                   nullptr, 0, base::TimeTicks(), base::Milliseconds(10));
               c.OnEncodedBuffer(std::move(buffer), {1, 2});
             });
         ZeroPointer(m, 16);
         return Refused<wirram::AudioEncoderClient>(&encoder_client, std::move(m));
       },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 2"},
      {"remote play state past kStopped",
       [&] {
         // The native states run from 0 to 4, so 5 is the first one past the end.
         return Refused<wirram::FlingingRendererClientExtension>(&flinging, PlayStateMessage(5));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 0},
      {"negative remote play state",
       [&] {
         return Refused<wirram::FlingingRendererClientExtension>(&flinging, PlayStateMessage(-1));
       },
       wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr, 0},
  };
  ScopedValidationReportCapture capture;
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the report of the previous row, so that the code and text read below belong to this
    // one.
    capture.Clear();
    EXPECT_TRUE(c.refused());
    EXPECT_EQ(capture.last_code(), c.code);
    // Rows about unreadable values give no text; they name the method instead.
    if (c.text) {
      EXPECT_EQ(capture.reports().back().description, c.text);
    }
    if (c.method) {
      EXPECT_EQ(capture.reports().back().method_ordinal, c.method);
      // The spoiled messages are requests, in contrast to the reply refused in the test above.
      EXPECT_FALSE(capture.reports().back().is_response);
    }
  }
  // The fakes must have stayed untouched: a message is refused as a whole before the handler is
  // entered, even when its other fields were valid.
  EXPECT_EQ(decoder.connects, 0);
  EXPECT_EQ(history.queries, 0);
  EXPECT_TRUE(client.reasons.empty());
  EXPECT_TRUE(recorder.sizes.empty());
  EXPECT_EQ(encoder_client.buffers, 0);
  EXPECT_TRUE(flinging.states.empty());
}

// The counterpart of the refusals above: absent optional parts and extreme values must pass, and
// without a single report.
TEST_F(MediaDecodeWirramTest, OptionalPartsArriveEmpty) {
  ScopedValidationReportCapture capture;
  NullVideoDecoder decoder;
  // Without the command buffer the pointer at 32 is null, which Connect permits.
  wirra::Message connect = ConnectMessage(false);
  ASSERT_TRUE(wirra::test::Dispatch<wirram::VideoDecoder>(&decoder, connect));
  EXPECT_EQ(decoder.connects, 1);
  EXPECT_FALSE(decoder.had_command_buffer);
  EXPECT_EQ(decoder.target_color_space, gfx::ColorSpace::CreateREC709());

  NullVideoClient client;
  wirra::Message frame = CaptureMessage<wirram::VideoDecoderClient>(
      [](wirram::VideoDecoderClient& c) {
        // An end-of-stream frame has no pixels, so the message needs no storage for them, and the
        // receiver can recognize it by its metadata.
        c.OnVideoFrameDecoded(VideoFrame::CreateEOSFrame(), true, std::nullopt);
      });
  ASSERT_TRUE(wirra::test::Dispatch<wirram::VideoDecoderClient>(&client, frame));
  ASSERT_EQ(client.frames.size(), 1u);
  EXPECT_TRUE(client.frames[0]->metadata().end_of_stream);
  EXPECT_EQ(client.tokens[0], std::nullopt);

  // A status without its record is the OK status; counters at their
  // maximum pass unchanged; a 0 x 0 size is a size.
  NullRecorder recorder;
  // The largest 64-bit and 32-bit unsigned counts and the smallest signed 64-bit value would
  // expose a field that is narrowed or read with the wrong sign.
  PipelineStatistics stats;
  stats.audio_bytes_decoded = std::numeric_limits<uint64_t>::max();
  stats.video_frames_dropped = std::numeric_limits<uint32_t>::max();
  stats.video_memory_usage = std::numeric_limits<int64_t>::min();
  // Three senders, one each for status, statistics and size, share the capture and dispatch steps.
  // Each is captured as a message of its own, so each list in the recorder ends up with one entry.
  for (auto send : std::vector<std::function<void(wirram::PlaybackEventsRecorder&)>>{
           [](auto& r) { r.OnStatus(PipelineStatus(OkStatus())); },
           [&](auto& r) { r.OnStatistics(stats); },
           [](auto& r) { r.OnSize(gfx::Size()); }}) {
    wirra::Message m = CaptureMessage<wirram::PlaybackEventsRecorder>(send);
    ASSERT_TRUE(wirra::test::Dispatch<wirram::PlaybackEventsRecorder>(&recorder, m));
  }
  ASSERT_EQ(recorder.statuses.size(), 1u);
  EXPECT_TRUE(recorder.statuses[0].is_ok());
  ASSERT_EQ(recorder.stats.size(), 1u);
  EXPECT_EQ(recorder.stats[0].audio_bytes_decoded, stats.audio_bytes_decoded);
  EXPECT_EQ(recorder.stats[0].video_frames_dropped, stats.video_frames_dropped);
  EXPECT_EQ(recorder.stats[0].video_memory_usage, stats.video_memory_usage);
  EXPECT_EQ(recorder.sizes, std::vector<gfx::Size>{gfx::Size()});
  EXPECT_TRUE(capture.reports().empty());
}

// Uses a real pipe and the waiter, so the reply passes through its writer, validator and reader.
TEST_F(MediaDecodeWirramTest, SupportedConfigRepliesAreReadWhole) {
  NullVideoDecoder impl;
  wirra::Remote<wirram::VideoDecoder> remote;
  wirra::Receiver<wirram::VideoDecoder> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  wirram::VideoDecoderAsyncWaiter waiter(remote.get());

  std::vector<SupportedVideoDecoderConfig> configs;
  VideoDecoderType type = VideoDecoderType::kUnknown;
  // The first request finds no configurations set and must return an empty list together with the
  // type.
  waiter.GetSupportedConfigs(&configs, &type);
  EXPECT_TRUE(configs.empty());
  EXPECT_EQ(type, VideoDecoderType::kVaapi);

  // Two entries, the second with an empty minimum size, so that the checks below also cover an
  // element after the first.
  impl.configs = {
      SupportedVideoDecoderConfig(VP9PROFILE_PROFILE0, VP9PROFILE_PROFILE2, gfx::Size(16, 16),
                                  gfx::Size(4096, 2304)),
      SupportedVideoDecoderConfig(VP8PROFILE_ANY, VP8PROFILE_ANY, gfx::Size(), gfx::Size(8, 8))};
  waiter.GetSupportedConfigs(&configs, &type);
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].profile_max, VP9PROFILE_PROFILE2);
  EXPECT_EQ(configs[1].coded_size_max, gfx::Size(8, 8));

  DecoderStatus status(DecoderStatus::Codes::kFailed);
  // Set to the opposite of the expected answer, so that the reply has to write it.
  bool conversion = true;
  int32_t max_requests = 0;
  waiter.Initialize(SampleVideoConfig(), true, std::nullopt, &status, &conversion, &max_requests,
                    &type);
  EXPECT_TRUE(status.is_ok());
  EXPECT_FALSE(conversion);
  // The 4 is the fixed limit that NullVideoDecoder sends.
  EXPECT_EQ(max_requests, 4);
  EXPECT_EQ(type, VideoDecoderType::kVpx);
  ASSERT_TRUE(impl.initialized);
  EXPECT_TRUE(impl.initialized->Matches(SampleVideoConfig()));
}

// ---------------------------------------------------------------------------
// Smaller modules.

TEST_F(MediaDecodeWirramTest, SmallModulesKeepTheirWireForms) {
  // Stays in place for the whole test; the last line requires that none of the steps between
  // caused a report.
  ScopedValidationReportCapture capture;

  // Both verdicts in bits 0 and 1 of byte 8.
  class PerfHistory : public wirram::VideoDecodePerfHistory {
    void GetPerfInfo(wirram::PredictionFeaturesPtr, GetPerfInfoCallback cb) override {
      std::move(cb).Run(smooth, true);
    }

   public:
    bool smooth = true;
  } history;
  for (bool smooth : {true, false}) {
    history.smooth = smooth;
    wirra::test::MessageCapture out;
    // The proxy writes into the capture instead of a pipe, so the request can be dispatched by
    // hand and the reply inspected as bytes.
    wirram::VideoDecodePerfHistoryProxy(&out).GetPerfInfo(wirram::PredictionFeatures::New(),
                                                           base::DoNothing());
    wirra::Message reply = wirra::test::DispatchForReply(&history, out.messages.at(0));
    // The second verdict is always true here and sets bit 1, worth 2. The first sets bit 0, worth
    // 1, so the byte is 3 with it and 2 without it.
    EXPECT_EQ(reply.payload()[8], smooth ? 3 : 2);
  }

  // Mute state in bit 0 of byte 8; the observer's version beside its handle.
  wirra::Message mute = CaptureMessage<wirram::MuteStateObserver>(
      [](wirram::MuteStateObserver& o) { o.NotifyMuteState(true); });
  EXPECT_EQ(mute.payload()[8], 1);
  NullFrameFactory factory;
  wirra::Message reg = CaptureMessage<wirram::FrameInterfaceFactory>([](auto& f) {
    wirra::PendingRemote<wirram::MuteStateObserver> observer;
    std::ignore = (observer.InitWithNewPipeAndPassReceiver());
    // A version other than zero, so that the factory's 7 can only come from the message.
    observer.set_version(7);
    f.RegisterMuteStateObserver(std::move(observer));
  });
  ASSERT_TRUE(wirra::test::Dispatch<wirram::FrameInterfaceFactory>(&factory, reg));
  EXPECT_EQ(factory.versions, std::vector<uint32_t>{7});
  wirra::Message bind = CaptureMessage<wirram::FrameInterfaceFactory>([](auto& f) {
    // One end travels in the receiver; the other closes when the lambda returns. The test needs
    // just the interface name that is sent with the handle.
    wirra::MessagePipe pipe;
    f.BindGenericReceiver(wirra::GenericPendingReceiver("media.wirram.Thing", std::move(pipe.handle0)));
  });
  ASSERT_TRUE(wirra::test::Dispatch<wirram::FrameInterfaceFactory>(&factory, bind));
  EXPECT_EQ(factory.names, std::vector<std::string>{"media.wirram.Thing"});

  // A default processing configuration carries the library's defaults.
  auto config = wirram::AudioProcessingConfig::New();
  const AudioProcessingSettings& s = config->settings;
  // Compares the eight switches in one go. The single false is the seventh, stereo mirroring.
  EXPECT_EQ(std::vector<bool>({s.echo_cancellation, s.noise_suppression,
                               s.transient_noise_suppression, s.automatic_gain_control,
                               s.high_pass_filter, s.multi_channel_capture_processing,
                               s.stereo_mirroring, s.force_apm_creation}),
            std::vector<bool>({true, true, true, true, true, true, false, true}));

  // Statistics with only the echo return loss travel as bit 0 and read back
  // the same.
  class Controls : public wirram::AudioProcessorControls {
    void GetStats(GetStatsCallback cb) override {
      AudioProcessingStats stats;
      // The other optional statistics stay unset, and the check below that the enhancement is
      // still empty shows that a missing value is not read as 0.
      stats.echo_return_loss = 3.5;
      std::move(cb).Run(stats);
    }
    void SetValue(int32_t) override {}
  } controls;
  // A real pipe is used here because the statistics have to be read again on the caller's side.
  wirra::Remote<wirram::AudioProcessorControls> remote;
  wirra::Receiver<wirram::AudioProcessorControls> receiver(&controls,
                                                           remote.BindNewPipeAndPassReceiver());
  AudioProcessingStats stats = wirram::AudioProcessorControlsAsyncWaiter(remote.get()).GetStats();
  EXPECT_EQ(stats.echo_return_loss, 3.5);
  EXPECT_EQ(stats.echo_return_loss_enhancement, std::nullopt);
  EXPECT_TRUE(capture.reports().empty());
}

// Works on a record's bytes alone, with neither a pipe nor a task runner, so the fixture is not
// needed.
TEST(DisplayMediaInformationWirramTest, SurfaceAndCursorTypesAreCheckedBeforeTheHandle) {
  using network::test::ValidateRecord;
  using network::test::WriteRecord;
  using View = wirram::DisplayMediaInformationDataView;
  using Data = wirram::internal::DisplayMediaInformation_Data;
  ScopedValidationReportCapture capture;
  // Both enums accept 0 to 2. The rows cover valid values at either end of that range and the
  // first number beyond it on each side; the invalid rows appear with and without a capture
  // handle.
  const struct {
    int32_t surface, cursor;
    bool with_handle, valid;
  } cases[] = {
      {0, 2, false, true},  {2, 0, true, true},   {3, 0, true, false},
      {-1, 0, true, false}, {0, 3, false, false}, {0, -1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.surface << " " << c.cursor);
    // The record is first built from valid enumerators and then overwritten, as the raw numbers in
    // the table have no names to pass.
    auto info = wirram::DisplayMediaInformation::New(
        wirram::DisplayCaptureSurfaceType::MONITOR, true, wirram::CursorCaptureType::NEVER,
        c.with_handle ? wirram::CaptureHandle::New(url::Origin::Create(GURL("https://a.test")),
                                                   std::u16string())
                      : nullptr);
    wirra::Message m = WriteRecord<View>(*info);
    // The surface type is at 8 and the cursor type at 16 of the record.
    Poke<int32_t>(m, 8, c.surface);
    Poke<int32_t>(m, 16, c.cursor);
    capture.Clear();
    EXPECT_EQ(ValidateRecord<Data>(m), c.valid);
    // These enums are checked by the validator itself, so the code is UNKNOWN_ENUM_VALUE and not
    // the one for failed reading.
    if (!c.valid) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
    // The flag between the two overwritten fields must still read true, which shows that the pokes
    // hit their own four bytes and no more.
    EXPECT_EQ(reinterpret_cast<const Data*>(m.payload())->logical_surface(), true);
  }
  // A capture handle without its origin.
  wirra::Message m = WriteRecord<View>(*wirram::DisplayMediaInformation::New(
      wirram::DisplayCaptureSurfaceType::BROWSER, false, wirram::CursorCaptureType::MOTION,
      wirram::CaptureHandle::New(url::Origin(), u"handle")));
  // The pointer at 24 leads to the capture handle record, and its first field, 8 bytes in, is the
  // origin.
  ZeroPointer(m, Follow(m, 0, 24) + 8);
  capture.Clear();
  EXPECT_FALSE(ValidateRecord<Data>(m));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(capture.reports().back().description, "null in field 1");
  EXPECT_EQ(wirram::ToString(wirram::DisplayCaptureSurfaceType::BROWSER), "BROWSER");
  // A number without a name still gives a readable text and not an empty one.
  EXPECT_EQ(wirram::ToString(static_cast<wirram::DisplayCaptureSurfaceType>(3)),
            "Unknown DisplayCaptureSurfaceType value: 3");
}


// Takes ownership of the pools that arrive, so their number tells how many messages were accepted.
class MediaFoundationClient : public wirram::MediaFoundationRendererClientExtension {
 public:
  void InitializeFrameTexturePool(wirram::FrameTexturePoolParamsPtr pool) override {
    pools.push_back(std::move(pool));
  }
  void OnFrameTextureReady(base::UnguessableToken, gfx::Size, base::TimeDelta) override {}
  std::vector<wirram::FrameTexturePoolParamsPtr> pools;
};

class MediaFoundationRenderer : public wirram::MediaFoundationRendererExtension {
 public:
  void GetDCOMPSurface(GetDCOMPSurfaceCallback callback) override {
    // Answers without a token but with a text, to show that the two parts of the reply are
    // independent.
    std::move(callback).Run(std::nullopt, "no surface");
  }
  void SetVideoStreamActive(bool) override {}
  void SetOutputRect(gfx::Rect, SetOutputRectCallback callback) override {
    std::move(callback).Run(true);
  }
  void ReleaseFrame(base::UnguessableToken) override {}
  void RequestFrame() override {}
  void SetRenderingMode(wirram::MediaFoundationRenderingMode mode) override {
    modes.push_back(mode);
  }
  std::vector<wirram::MediaFoundationRenderingMode> modes;
};

// Makes a pool with the given number of textures, where 0 gives an empty list. The textures share
// the buffer id 7 but have a token each.
wirram::FrameTexturePoolParamsPtr Pool(size_t textures) {
  std::vector<wirram::FrameTextureDescriptorPtr> entries;
  for (size_t i = 0; i < textures; ++i) {
    entries.push_back(wirram::FrameTextureDescriptor::New(
        gfx::wirram::GpuMemoryBufferHandle::New(gfx::wirram::GpuMemoryBufferId::New(7), 0, 0, nullptr),
        base::UnguessableToken::Create()));
  }
  return wirram::FrameTexturePoolParams::New(std::move(entries), gfx::Size(64, 32));
}

TEST_F(MediaDecodeWirramTest, RendererExtensionsCheckTheirPoolsAndModes) {
  ScopedValidationReportCapture capture;
  MediaFoundationClient client;
  auto pool_message = [](size_t textures) {
    return CaptureMessage<wirram::MediaFoundationRendererClientExtension>(
        [&](auto& c) { c.InitializeFrameTexturePool(Pool(textures)); });
  };
  // An empty pool is valid. It is the one message that reaches the client in this part, and the
  // count of 1 is checked again after the refusals.
  wirra::Message empty = pool_message(0);
  ASSERT_TRUE(wirra::test::Dispatch<wirram::MediaFoundationRendererClientExtension>(&client, empty));
  ASSERT_EQ(client.pools.size(), 1u);
  EXPECT_TRUE(client.pools[0]->frame_textures.empty());
  EXPECT_EQ(client.pools[0]->texture_size, gfx::Size(64, 32));

  // A null second texture, and a size of height -1.
  wirra::Message null_entry = pool_message(3);
  // The inner Follow reaches the pool record, the outer one its array of textures. An array has an
  // 8-byte header and 8-byte pointers, so element i is at 8 + 8 * i and the second element, index
  // 1, is at 16.
  ZeroPointer(null_entry, Follow(null_entry, Follow(null_entry, 0, 8), 8) + 16);
  EXPECT_FALSE(
      wirra::test::Dispatch<wirram::MediaFoundationRendererClientExtension>(&client, null_entry));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in array expecting valid pointers"), std::string::npos);
  // The text has to name the index of the null element.
  EXPECT_NE(capture.last_text().find("1"), std::string::npos) << capture.last_text();
  wirra::Message negative = pool_message(1);
  // The pool's pointer at 16 leads to the texture size, whose height is 12 bytes in: 64 x 32
  // becomes 64 x -1.
  Poke<int32_t>(negative, Follow(negative, Follow(negative, 0, 8), 16) + 12, -1);
  // The earlier null report would otherwise still be there to be read as the last one.
  capture.Clear();
  EXPECT_FALSE(
      wirra::test::Dispatch<wirram::MediaFoundationRendererClientExtension>(&client, negative));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(client.pools.size(), 1u);

  // Rendering modes 0 and 1 pass; 2 and -1 are refused before dispatch.
  MediaFoundationRenderer renderer;
  // The valid numbers come first, in the order 1, 0; the list of modes compared after the loop has
  // that same order.
  for (int32_t mode : {1, 0, 2, -1}) {
    wirra::Message m = CaptureMessage<wirram::MediaFoundationRendererExtension>([](auto& r) {
      r.SetRenderingMode(wirram::MediaFoundationRenderingMode::FrameServer);
    });
    // Confirms that the mode lies at offset 8 and that FrameServer is 1, before that field is
    // overwritten.
    EXPECT_EQ(m.payload()[8], 1);
    Poke<int32_t>(m, 8, mode);
    capture.Clear();
    EXPECT_EQ(wirra::test::Dispatch<wirram::MediaFoundationRendererExtension>(&renderer, m),
              mode == 0 || mode == 1);
    // A wire enum like this one is refused by the validator, unlike the play states, which fail
    // when they are turned into the native type.
    if (mode > 1 || mode < 0) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }
  EXPECT_EQ(renderer.modes, (std::vector<wirram::MediaFoundationRenderingMode>{
                                wirram::MediaFoundationRenderingMode::FrameServer,
                                wirram::MediaFoundationRenderingMode::DirectComposition}));
  EXPECT_EQ(wirram::ToString(static_cast<wirram::MediaFoundationRenderingMode>(2)),
            "Unknown MediaFoundationRenderingMode value: 2");

  // Every play state of the media library reaches the client as itself.
  FlingingClient flinging;
  // Walks through the states 0 to 4, the full range next to the 5 and -1 refused in
  // BadRequestsAreRefusedWithTheirCodes.
  for (int32_t state = 0; state <= 4; ++state) {
    wirra::Message m = PlayStateMessage(state);
    EXPECT_TRUE(wirra::test::Dispatch<wirram::FlingingRendererClientExtension>(&flinging, m));
  }
  EXPECT_EQ(flinging.states,
            (std::vector<MediaStatus::PlayState>{
                MediaStatus::PlayState::kUnknown, MediaStatus::PlayState::kPlaying,
                MediaStatus::PlayState::kPaused, MediaStatus::PlayState::kBuffering,
                MediaStatus::PlayState::kStopped}));

  // A surface reply without a token still carries its text.
  wirra::Remote<wirram::MediaFoundationRendererExtension> remote;
  wirra::Receiver<wirram::MediaFoundationRendererExtension> receiver(
      &renderer, remote.BindNewPipeAndPassReceiver());
  // Starts with a token, so an empty result proves that the reply cleared it.
  std::optional<base::UnguessableToken> token = base::UnguessableToken::Create();
  std::string error;
  wirram::MediaFoundationRendererExtensionAsyncWaiter(remote.get()).GetDCOMPSurface(&token, &error);
  EXPECT_EQ(token, std::nullopt);
  EXPECT_EQ(error, "no surface");

  // The observer has no methods: whatever reaches it is refused.
  class Observer : public wirram::MediaFoundationRendererObserver {} observer;
  // A valid message of another interface, which has no counterpart in the empty one.
  wirra::Message any = CaptureMessage<wirram::MediaFoundationRendererExtension>(
      [](auto& r) { r.RequestFrame(); });
  EXPECT_FALSE(wirra::test::Dispatch<wirram::MediaFoundationRendererObserver>(&observer, any));
}

// Writes the seed corpus of media_decode_wirram_fuzzer: requests of each
// receiver as the proxies write them, into the directory
// MEDIA_DECODE_WIRRAM_SEED_DIR names. Run by hand when the modules change.
TEST(MediaDecodeWirramSeeds, DISABLED_WriteFuzzSeeds) {
  // Without the variable the test fails at once, before it writes a file. The directory must
  // exist, since std::ofstream does not create it.
  const char* dir = std::getenv("MEDIA_DECODE_WIRRAM_SEED_DIR");
  ASSERT_TRUE(dir);
  // This test has no fixture, so it brings the task environment that endpoints and callbacks rely
  // on.
  base::test::TaskEnvironment env;
  // Captures what send writes through a proxy and stores it as one input file. The proxy type
  // cannot be deduced from the arguments, hence the explicit operator() in the calls. The target
  // must be the number that Run in media_decode_wirram_fuzzer.cc gives to the same interface;
  // otherwise the messages reach a receiver that cannot read them.
  auto seed = [&]<typename Proxy>(uint8_t target, const char* name, auto send) {
    wirra::test::MessageCapture capture;
    Proxy proxy(&capture);
    send(proxy);
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(target, capture.messages);
    // Binary mode keeps bytes that look like line ends unchanged. The stream is a temporary, so
    // the file is closed at the end of the statement.
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), out.size());
  };
  // Returns a new buffer for each use, because Decode takes the record over.
  auto key_frame = [] {
    auto buffer = wirram::DecoderBuffer::New();
    buffer->data_size = 64;
    buffer->is_key_frame = true;
    buffer->side_data = {1, 2};
    buffer->timestamp = base::Milliseconds(33);
    return buffer;
  };
  seed.operator()<wirram::AudioDecoderProxy>(0, "audio_decoder", [&](auto& p) {
    p.Initialize(SampleAudioConfig(), base::UnguessableToken::Create(), base::DoNothing());
    p.Decode(key_frame(), base::DoNothing());
    p.Reset(base::DoNothing());
  });
  seed.operator()<wirram::VideoDecoderProxy>(1, "video_decoder", [&](auto& p) {
    p.GetSupportedConfigs(base::DoNothing());
    p.Initialize(SampleVideoConfig(), true, std::nullopt, base::DoNothing());
    p.Decode(key_frame(), base::DoNothing());
    p.Reset(base::DoNothing());
    p.SetOverlayInfo(OverlayInfo());
  });
  seed.operator()<wirram::VideoDecoderClientProxy>(2, "video_client", [&](auto& p) {
    // Uses an end-of-stream frame once more, which spares the seed any pixel storage.
    p.OnVideoFrameDecoded(VideoFrame::CreateEOSFrame(), true, base::UnguessableToken::Create());
    p.OnWaiting(WaitingReason::kNoDecryptionKey);
    p.RequestOverlayInfo(true);
  });
  seed.operator()<wirram::PlaybackEventsRecorderProxy>(3, "recorder", [&](auto& p) {
    p.OnEventA();
    p.OnStatus(PipelineStatus(OkStatus()));
    p.OnSize(gfx::Size(640, 360));
    p.OnStatistics(PipelineStatistics());
  });
  seed.operator()<wirram::AudioEncoderClientProxy>(4, "encoder_client", [&](auto& p) {
    // The array's length has to match the size of 3 passed along with it; make_unique sets its
    // bytes to zero, so the seed is the same on each run.
    auto bytes = std::make_unique<uint8_t[]>(3);
    p.OnEncodedBuffer(EncodedAudioBuffer(AudioParameters(AudioParameters::AUDIO_PCM_LINEAR,
                                                         ChannelLayoutConfig::Stereo(), 48000,
                                                         480),
                                         std::move(bytes), 3, base::TimeTicks(),
                                         base::Milliseconds(10)),
                      {7});
  });
  seed.operator()<stable::wirram::StableVideoDecoderProxy>(5, "stable_decoder", [&](auto& p) {
    auto buffer = base::MakeRefCounted<DecoderBuffer>(16);
    buffer->set_is_key_frame(true);
    p.GetSupportedConfigs(base::DoNothing());
    p.Initialize(SampleVideoConfig(), false, 0, base::DoNothing());
    p.Decode(buffer, base::DoNothing());
    // The second Decode covers the end-of-stream form, which carries no payload, after the key
    // frame of 16 bytes.
    p.Decode(DecoderBuffer::CreateEOSBuffer(), base::DoNothing());
    p.Reset(base::DoNothing());
  });
  seed.operator()<wirram::RendererProxy>(7, "renderer", [&](auto& p) {
    const url::Origin top = url::Origin::Create(GURL("https://top.test"));
    // Takes the URL form of Initialize: there are no demuxer streams, and the parameters hold the
    // media address together with the site and origin of the top frame.
    p.Initialize(wirra::PendingAssociatedRemote<wirram::RendererClient>(), std::nullopt,
                 wirram::MediaUrlParams::New(url::wirram::Url::New("https://media.test/v.webm"),
                                             net::SiteForCookies::FromOrigin(top), top, true,
                                             false),
                 base::DoNothing());
    p.StartPlayingAt(base::Seconds(1));
    p.SetPlaybackRate(1.5);
    p.Flush(base::DoNothing());
  });
  // Number 8 has no case of its own in the fuzzer's switch and is served by its default branch.
  seed.operator()<wirram::RendererClientProxy>(8, "renderer_client", [&](auto& p) {
    p.OnMediaTimeUpdate(base::Seconds(1), base::Seconds(2), base::TimeTicks());
    p.OnBufferingStateChange(BUFFERING_HAVE_ENOUGH, BUFFERING_CHANGE_REASON_UNKNOWN);
    p.OnError(PipelineStatus(OkStatus()));
    p.OnVideoConfigChange(SampleVideoConfig());
    p.OnStatisticsUpdate(PipelineStatistics());
    p.OnWaiting(WaitingReason::kNoCdm);
  });
  // Stands after 7 and 8, which does no harm: the number passed in picks the receiver, not the
  // order of the calls.
  seed.operator()<stable::wirram::VideoDecoderClientProxy>(6, "stable_client", [&](auto& p) {
    p.OnVideoFrameDecoded(VideoFrame::CreateEOSFrame(), false, base::UnguessableToken::Create());
    p.OnWaiting(WaitingReason::kDecoderStateLost);
  });
}

}  // namespace
}  // namespace media
