/*
 * Checks that decoder calls, their records and their enum values survive the trip through the
 * stable wirram form, and that malformed records are turned away. The fixture tests drive a fake
 * decoder through a real remote: the waiter sends a call, the fake answers from its public fields
 * and calls back to a recording client, and the test then compares both ends. The record tests
 * skip the pipes: they write one record into a message, overwrite bytes at fixed offsets, then
 * validate or read it. Validation and reading are separate steps, so a record can pass the first
 * and still fail the second.
 */
#include <stdint.h>
#include <string.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/functional/callback_helpers.h"
#include "base/test/bind.h"
#include "base/test/mock_log.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "media/base/decoder_buffer.h"
#include "media/base/status.h"
#include "media/base/video_color_space.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/wirra/wirram/stable/native_pixmap_handle.wirram.h"
#include "media/wirra/wirram/stable/stable_video_decoder.wirram.h"
#include "media/wirra/wirram/stable/stable_video_decoder_types_wirram_traits.h"
#include "services/network/public/cpp/record_wire.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/system/data_pipe.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "media/wirra/wirram/test/wire_bytes.h"

namespace media {
namespace {

namespace wi = ::wirra::internal;
namespace sw = ::media::stable::wirram;
using network::test::ReadRecord;
using network::test::ValidateRecord;
using network::test::WriteRecord;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// The base configuration for both the round trip and the record tests. Level 41 and the two extra
// bytes are there so that the receiving side has distinct values to compare, and the record tests
// change one field of it at a time.
VideoDecoderConfig Vp9Config() {
  VideoDecoderConfig config(VideoCodec::kVP9, VP9PROFILE_PROFILE2,
                            VideoDecoderConfig::AlphaMode::kIsOpaque, VideoColorSpace::REC709(),
                            VideoTransformation(), gfx::Size(640, 360), gfx::Rect(0, 0, 640, 360),
                            gfx::Size(640, 360), {0xa, 0xb});
  config.set_level(41);
  return config;
}

// Overwrites only the name in the message header, in place. The payload stays that of the captured
// call, so a dispatch that then fails does so because of the name.
void Rename(wirra::Message& m, uint32_t name) {
  reinterpret_cast<wirra::internal::MessageHeader*>(m.mutable_data())->name = name;
}

using media::test::Follow;
using media::test::Poke;

// Fake decoder that replies inside each call with whatever its public fields hold at that moment.
// Tests set configs, type, status or send_pictures before a call, and read initialized, buffers
// and target_color_space after it.
class Decoder : public sw::StableVideoDecoder {
 public:
  void GetSupportedConfigs(GetSupportedConfigsCallback callback) override {
    std::move(callback).Run(configs, type);
  }
  // Must be handled before the first Decode, which uses client_ and log_ without checking that
  // they are bound. The releaser and the data pipe end are unnamed, so both are dropped when the
  // call returns.
  void Connect(wirra::PendingAssociatedRemote<sw::VideoDecoderClient> client,
               wirra::PendingRemote<sw::MediaLog> log,
               wirra::PendingReceiver<sw::VideoFrameHandleReleaser>,
               wirra::ScopedDataPipeConsumerHandle,
               gfx::ColorSpace target) override {
    client_.Bind(std::move(client));
    log_.Bind(std::move(log));
    target_color_space = target;
  }
  void Initialize(const VideoDecoderConfig& config,
                  bool,
                  int64_t,
                  InitializeCallback callback) override {
    initialized = config;
    // The fixed true and 2 differ from the false and 0 that the test starts with, so seeing them
    // there proves that the reply was read.
    std::move(callback).Run(status, true, 2, type);
  }
  // Each call sends in a fixed order: a frame if there is one, a wait, a log record, and then the
  // reply. The buffer is stored first, so the "decoded" count includes the current one: 1 for the
  // first call, 2 for the second.
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, DecodeCallback callback) override {
    buffers.push_back(buffer);
    // An end-of-stream buffer yields a frame whatever send_pictures says. An ordinary buffer
    // yields one only when that flag is set, so by default a data buffer followed by an
    // end-of-stream buffer gives the client a single frame.
    if (buffer->end_of_stream())
      client_->OnVideoFrameDecoded(VideoFrame::CreateEOSFrame(), false, token);
    else if (send_pictures)
      client_->OnVideoFrameDecoded(VideoFrame::CreateBlackFrame(gfx::Size(16, 16)), true, token);
    // Sent on every call, also after a picture that the writer refuses, so the number of waits
    // shows whether the client pipe still works.
    client_->OnWaiting(WaitingReason::kDecoderStateLost);
    auto record = std::make_unique<MediaLogRecord>();
    record->id = 5;
    record->type = MediaLogRecord::Type::kMediaStatus;
    record->params.Set("decoded", static_cast<int>(buffers.size()));
    log_->AddLogRecord(std::move(record));
    std::move(callback).Run(status);
  }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }

  std::vector<SupportedVideoDecoderConfig> configs;
  VideoDecoderType type = VideoDecoderType::kV4L2;
  DecoderStatus status = DecoderStatus(OkStatus());
  std::optional<VideoDecoderConfig> initialized;
  std::vector<scoped_refptr<DecoderBuffer>> buffers;
  gfx::ColorSpace target_color_space;
  bool send_pictures = false;
  // One token for the whole life of the decoder, attached to each frame it sends, so a test can
  // compare it with what the client received.
  const base::UnguessableToken token = base::UnguessableToken::Create();

 private:
  wirra::AssociatedRemote<sw::VideoDecoderClient> client_;
  wirra::Remote<sw::MediaLog> log_;
};

// Records what arrives on both the client and the log interface. Each kind has its own vector, so
// the order is kept within a kind but not between kinds; frames and tokens grow together and share
// an index.
class Client : public sw::VideoDecoderClient, public sw::MediaLog {
 public:
  void OnVideoFrameDecoded(const scoped_refptr<VideoFrame>& frame,
                           bool,
                           base::UnguessableToken release_token) override {
    frames.push_back(frame);
    tokens.push_back(release_token);
  }
  void OnWaiting(WaitingReason reason) override { reasons.push_back(reason); }
  void AddLogRecord(std::unique_ptr<MediaLogRecord> record) override {
    records.push_back(std::move(record));
  }
  std::vector<scoped_refptr<VideoFrame>> frames;
  std::vector<base::UnguessableToken> tokens;
  std::vector<WaitingReason> reasons;
  std::vector<std::unique_ptr<MediaLogRecord>> records;
};

// Joins the fake decoder, the recording client and the remote for each test. The declaration order
// of the members matters: receiver_ is initialised from remote_, and waiter_ takes the pointer of
// the then bound remote. The decoder and client come before the receivers that point at them, so
// they are destroyed after those receivers.
class StableVideoDecoderWirramTest : public testing::Test {
 protected:
  StableVideoDecoderWirramTest() {
    wirra::ScopedDataPipeProducerHandle producer;
    wirra::ScopedDataPipeConsumerHandle consumer;
    wirra::CreateDataPipe(1024, producer, consumer);
    wirra::PendingRemote<sw::VideoFrameHandleReleaser> releaser;
    // Runs after all members are initialised, so both receivers can hand out their remotes here.
    // The producer end and the releaser's remote are locals and close when the constructor ends;
    // the tests use neither.
    remote_->Connect(client_receiver_.BindNewEndpointAndPassRemote(),
                     log_receiver_.BindNewPipeAndPassRemote(),
                     releaser.InitWithNewPipeAndPassReceiver(), std::move(consumer),
                     gfx::ColorSpace::CreateREC709());
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Decoder decoder_;
  Client client_;
  wirra::Remote<sw::StableVideoDecoder> remote_;
  wirra::Receiver<sw::StableVideoDecoder> receiver_{&decoder_, remote_.BindNewPipeAndPassReceiver()};
  wirra::AssociatedReceiver<sw::VideoDecoderClient> client_receiver_{&client_};
  wirra::Receiver<sw::MediaLog> log_receiver_{&client_};
  sw::StableVideoDecoderAsyncWaiter waiter_{remote_.get()};
};

TEST_F(StableVideoDecoderWirramTest, DecodingTravelsAsTheStableForm) {
  std::vector<SupportedVideoDecoderConfig> configs;
  VideoDecoderType type = VideoDecoderType::kUnknown;
  // The waiter returns once the reply has filled the out parameters, so they can be checked on the
  // next line. The other interfaces have no such wait.
  waiter_.GetSupportedConfigs(&configs, &type);
  EXPECT_TRUE(configs.empty());
  EXPECT_EQ(type, VideoDecoderType::kV4L2);
  // Connect was sent on the same pipe before this first call, so it has been handled by the time
  // the reply is in.
  EXPECT_EQ(decoder_.target_color_space, gfx::ColorSpace::CreateREC709());

  // A library decoder type the stable list does not name travels as 0.
  decoder_.type = VideoDecoderType::kBroker;
  decoder_.configs = {SupportedVideoDecoderConfig(VP9PROFILE_PROFILE0, VP9PROFILE_PROFILE3,
                                                  gfx::Size(2, 2), gfx::Size(8192, 4320))};
  waiter_.GetSupportedConfigs(&configs, &type);
  EXPECT_EQ(type, VideoDecoderType::kUnknown);
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0].profile_max, VP9PROFILE_PROFILE3);
  EXPECT_EQ(configs[0].coded_size_max, gfx::Size(8192, 4320));

  // Starts as a failure so that the ok checked below can only come from the decoder's reply.
  DecoderStatus status(DecoderStatus::Codes::kFailed);
  bool conversion = false;
  int32_t max_requests = 0;
  decoder_.type = VideoDecoderType::kTesting;
  waiter_.Initialize(Vp9Config(), true, 0, &status, &conversion, &max_requests, &type);
  EXPECT_TRUE(status.is_ok());
  EXPECT_TRUE(conversion);
  EXPECT_EQ(max_requests, 2);
  EXPECT_EQ(type, VideoDecoderType::kTesting);
  ASSERT_TRUE(decoder_.initialized);
  EXPECT_EQ(decoder_.initialized->profile(), VP9PROFILE_PROFILE2);
  EXPECT_EQ(decoder_.initialized->level(), 41u);
  EXPECT_EQ(decoder_.initialized->extra_data(), (std::vector<uint8_t>{0xa, 0xb}));
  EXPECT_EQ(decoder_.initialized->color_space_info().ToGfxColorSpace(),
            VideoColorSpace::REC709().ToGfxColorSpace());

  // A key frame's record keeps its times, flag, side data and discard
  // padding, with room for its 100 payload bytes; an aborted status stays
  // aborted.
  auto buffer = base::MakeRefCounted<DecoderBuffer>(100);
  buffer->set_timestamp(base::Milliseconds(40));
  buffer->set_duration(base::Milliseconds(33));
  buffer->set_is_key_frame(true);
  const uint8_t side[] = {1, 2, 3};
  buffer->CopySideDataFrom(side, sizeof(side));
  buffer->set_discard_padding({base::Microseconds(5), base::Microseconds(7)});
  // Stays set for both Decode calls below, and shows that an abort is not turned into a plain
  // error on its way back.
  decoder_.status = DecoderStatus(DecoderStatus::Codes::kAborted);
  waiter_.Decode(buffer, &status);
  EXPECT_EQ(status.code(), DecoderStatus::Codes::kAborted);
  // The only call of the two that produces a frame, as send_pictures is false. That is why the
  // client is expected to hold one frame but two waits and two log records.
  waiter_.Decode(DecoderBuffer::CreateEOSBuffer(), &status);
  ASSERT_EQ(decoder_.buffers.size(), 2u);
  const DecoderBuffer& got = *decoder_.buffers[0];
  EXPECT_EQ(got.timestamp(), base::Milliseconds(40));
  EXPECT_EQ(got.duration(), base::Milliseconds(33));
  EXPECT_TRUE(got.is_key_frame());
  EXPECT_EQ(got.data_size(), 100u);
  ASSERT_EQ(got.side_data_size(), 3u);
  EXPECT_EQ(memcmp(got.side_data(), side, 3), 0);
  EXPECT_EQ(got.discard_padding(), buffer->discard_padding());
  EXPECT_TRUE(decoder_.buffers[1]->end_of_stream());

  // The client heard an end-of-stream frame with its token, the waits and
  // the log records, each in order.
  env_.RunUntilIdle();
  ASSERT_EQ(client_.frames.size(), 1u);
  EXPECT_TRUE(client_.frames[0]->metadata().end_of_stream);
  EXPECT_EQ(client_.tokens[0], decoder_.token);
  EXPECT_EQ(client_.reasons, std::vector<WaitingReason>(2, WaitingReason::kDecoderStateLost));
  ASSERT_EQ(client_.records.size(), 2u);
  EXPECT_EQ(client_.records[1]->type, MediaLogRecord::Type::kMediaStatus);
  EXPECT_EQ(client_.records[1]->params.FindInt("decoded"), 2);
  // The reply carries no values; the check is that the call returns at all.
  waiter_.Reset();
}

// A picture has no stable form here: its message is refused by the writer,
// with an error, and never reaches the client; the pipe stays usable.
TEST_F(StableVideoDecoderWirramTest, PicturesAreRefusedBeforeSending) {
  base::test::ScopedLogCapture log;
  ScopedValidationReportCapture capture;
  decoder_.send_pictures = true;
  DecoderStatus status(OkStatus());
  waiter_.Decode(base::MakeRefCounted<DecoderBuffer>(8), &status);
  // Uses the same client pipe right after the refused picture. Its frame is the single one
  // expected below.
  waiter_.Decode(DecoderBuffer::CreateEOSBuffer(), &status);
  env_.RunUntilIdle();
  ASSERT_EQ(client_.frames.size(), 1u);
  EXPECT_TRUE(client_.frames[0]->metadata().end_of_stream);
  // One wait per Decode: the one that follows the refused picture arrives as well, so only the
  // picture's own message was dropped.
  EXPECT_EQ(client_.reasons.size(), 2u);
  EXPECT_TRUE(log.Contains("not sent: only end-of-stream video frames have a stable form"));
  // The refusal happens on the sending side, so no receiver ever gets a bad message to report.
  EXPECT_TRUE(capture.reports().empty());

  // The same through a capture: nothing is handed on.
  wirra::test::MessageCapture sent;
  sw::VideoDecoderClientProxy(&sent).OnVideoFrameDecoded(
      VideoFrame::CreateBlackFrame(gfx::Size(4, 4)), false, base::UnguessableToken::Create());
  EXPECT_TRUE(sent.messages.empty());
  // An end-of-stream frame through the same kind of proxy is captured, so the empty list above
  // comes from the refusal and not from the capture.
  sw::VideoDecoderClientProxy(&sent).OnVideoFrameDecoded(VideoFrame::CreateEOSFrame(), false,
                                                         base::UnguessableToken::Create());
  EXPECT_EQ(sent.messages.size(), 1u);
}

// Builds a chain of three statuses, outer to root, with codes 2, 1 and 77. They arrive as 2, 1 and
// 1, with their messages unchanged, while the outer group "SomeOtherGroup" is replaced by
// "DecoderStatus" because the group is not carried over.
TEST_F(StableVideoDecoderWirramTest, StatusesKeepCodeAndCauseButNotTheirGroup) {
  auto payload = std::make_unique<internal::StatusData>("SomeOtherGroup", 2, "outer", 0);
  payload->cause = std::make_unique<internal::StatusData>("DecoderStatus", 1, "inner", 0);
  payload->cause->cause = std::make_unique<internal::StatusData>("DecoderStatus", 77, "root", 0);
  decoder_.status = DecoderStatus(std::move(payload));
  DecoderStatus status(OkStatus());
  waiter_.Decode(DecoderBuffer::CreateEOSBuffer(), &status);
  ASSERT_TRUE(status.data());
  EXPECT_EQ(status.data()->group, "DecoderStatus");
  EXPECT_EQ(status.data()->code, 2);
  EXPECT_EQ(status.data()->message, "outer");
  // The cause chain arrives whole; codes outside 0..2 travel as an error.
  ASSERT_TRUE(status.data()->cause);
  EXPECT_EQ(status.data()->cause->code, 1);
  EXPECT_EQ(status.data()->cause->message, "inner");
  ASSERT_TRUE(status.data()->cause->cause);
  EXPECT_EQ(status.data()->cause->cause->code, 1);
  EXPECT_EQ(status.data()->cause->cause->message, "root");
}

// Enum values outside their tables read as the defaults, or are refused
// where the library has no such value.
TEST(StableVideoDecoderTypesWirramTest, UnknownEnumValuesReadAsTheirDefaults) {
  using View = sw::VideoDecoderConfigDataView;
  // Each row writes one value at a byte offset of the configuration record: 8 holds the codec and
  // 12 the profile. The codec and profile columns are compared only when readable is true. Profile
  // 36 is a named value and must be kept, while 37 and -2 lie outside the table and must read as
  // unknown.
  const struct {
    size_t offset;
    int32_t value;
    bool readable;
    VideoCodec codec;
    VideoCodecProfile profile;
  } cases[] = {
      {8, 11, false, VideoCodec::kUnknown, VP9PROFILE_PROFILE2},  // no codec: not a valid config
      {12, 37, true, VideoCodec::kVP9, VIDEO_CODEC_PROFILE_UNKNOWN},
      {12, -2, true, VideoCodec::kVP9, VIDEO_CODEC_PROFILE_UNKNOWN},
      {12, 36, true, VideoCodec::kVP9, HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.value);
    // Written afresh for each row, so a poked value never carries over into the next one.
    wirra::Message m = WriteRecord<View>(Vp9Config());
    Poke<int32_t>(m, c.offset, c.value);
    // An unknown enum value does not fail validation. The default is put in when the record is
    // read, which is also where the unknown codec is refused.
    ASSERT_TRUE(ValidateRecord<sw::internal::VideoDecoderConfig_Data>(m));
    VideoDecoderConfig out;
    EXPECT_EQ(ReadRecord<View>(m, &out), c.readable);
    if (c.readable) {
      EXPECT_EQ(out.codec(), c.codec);
      EXPECT_EQ(out.profile(), c.profile);
    }
  }

  // Formats 13, 15, 25 and 40 read as unknown; status code 7 is an error.
  for (int32_t format : {13, 15, 25, 40, -3}) {
    sw::VideoPixelFormat read = sw::ToKnownEnumValue(static_cast<sw::VideoPixelFormat>(format));
    EXPECT_EQ(read, sw::VideoPixelFormat::kPixelFormatUnknown) << format;
  }
  // Two steps: the unknown 7 first becomes the stable default, which then converts to library code
  // 1. This is the same result as for code 77 in the cause chain test.
  EXPECT_EQ(wirra::StatusCodeFromWirram(sw::ToKnownEnumValue(static_cast<sw::StatusCode>(7))), 1);
  // Two names share this value, so the text lists both in braces.
  EXPECT_EQ(sw::ToString(sw::VideoCodecProfile::kH264ProfileMin),
            "{kH264ProfileMin, kH264ProfileBaseline}");
  EXPECT_EQ(sw::ToString(static_cast<sw::VideoPixelFormat>(13)), "Unknown VideoPixelFormat value: 13");

  // Stable waiting reasons outside 0..2 read as 0; decoder types map both
  // ways as their tables say.
  media::WaitingReason reason;
  // The conversion succeeds even for an unlisted value; only the result falls back to the default.
  ASSERT_TRUE((wirra::internal::EnumFromWire<sw::WaitingReason>(7, &reason)));
  EXPECT_EQ(reason, WaitingReason::kNoCdm);
  VideoDecoderType type;
  ASSERT_TRUE((wirra::internal::EnumFromWire<sw::VideoDecoderType>(9, &type)));
  EXPECT_EQ(type, VideoDecoderType::kUnknown);
  ASSERT_TRUE((wirra::internal::EnumFromWire<sw::VideoDecoderType>(3, &type)));
  EXPECT_EQ(type, VideoDecoderType::kV4L2);
  using TypeTraits = wirra::EnumTraits<sw::VideoDecoderType, VideoDecoderType>;
  // The outgoing direction: a library value without a stable counterpart is sent as kUnknown,
  // while one that has a counterpart keeps it.
  EXPECT_EQ(TypeTraits::ToWirram(static_cast<VideoDecoderType>(5)), sw::VideoDecoderType::kUnknown);
  EXPECT_EQ(TypeTraits::ToWirram(VideoDecoderType::kVda), sw::VideoDecoderType::kVda);
}

// Records refused at validation, or when read, with their codes.
TEST(StableVideoDecoderTypesWirramTest, BadRecordsAreRefusedWithTheirCodes) {
  ScopedValidationReportCapture capture;
  const scoped_refptr<VideoFrame> eos = VideoFrame::CreateEOSFrame();
  // One malformed record: how to build it, the code that validation must report and, unless text
  // is null, the exact description.
  struct Case {
    const char* name;
    std::function<wirra::Message()> make;
    wi::ValidationError code;  // VALIDATION_ERROR_NONE: valid, but refused when read.
    const char* text;
  };
  // Returns a maker and not a message. The record is written and edited only when the loop calls
  // make(), so each case changes a fresh copy of a valid record.
  auto frame = [&](std::function<void(wirra::Message&)> edit) {
    return [=] {
      wirra::Message m = WriteRecord<sw::VideoFrameDataView>(eos);
      edit(m);
      return m;
    };
  };
  auto config = [](std::function<void(wirra::Message&)> edit) {
    return [=] {
      wirra::Message m = WriteRecord<sw::VideoDecoderConfigDataView>(Vp9Config());
      edit(m);
      return m;
    };
  };
  // The storage union lies inline in the record: its size at 48, its tag at 52 and its member
  // pointer at 56. A size of 0 means a null union, which field 6 does not allow. Colour space and
  // HDR metadata are pointers at 72 and 80, and of these two only the metadata may be null.
  const Case frame_cases[] = {
      {"frame storage union of size 0", frame([](auto& m) { Poke<uint32_t>(m, 48, 0); }),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 6"},
      {"frame storage tag 2", frame([](auto& m) { Poke<uint32_t>(m, 52, 2); }),
       wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG, "unknown tag in VideoFrameData"},
      {"end-of-stream member null", frame([](auto& m) { Poke<uint64_t>(m, 56, 0); }),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 1"},
      {"frame without colour space", frame([](auto& m) { Poke<uint64_t>(m, 72, 0); }),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 8"},
      {"frame without HDR metadata", frame([](auto& m) { Poke<uint64_t>(m, 80, 0); }),
       wi::VALIDATION_ERROR_NONE, nullptr},
  };
  for (const Case& c : frame_cases) {
    SCOPED_TRACE(c.name);
    // Drops the reports of the previous case; otherwise the valid case, which expects no code,
    // would see the last error.
    capture.Clear();
    wirra::Message m = c.make();
    const bool valid = ValidateRecord<sw::internal::VideoFrame_Data>(m);
    EXPECT_EQ(valid, c.code == wi::VALIDATION_ERROR_NONE);
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.text) {
      EXPECT_EQ(capture.reports().back().description, c.text);
    }
  }
  const Case config_cases[] = {
      {"custom primary matrix of 8 floats",
       config([](auto& m) {
         // Follows the pointer at offset 64 of the record, then the one at offset 24 of the
         // structure it leads to, and so reaches the array header. The element count is 4 bytes
         // into that header; changing it to 8 contradicts the fixed length of the matrix.
         const size_t array = Follow(m, Follow(m, 0, 64), 24);
         Poke<uint32_t>(m, array + 4, 8);
       }),
       wi::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER, nullptr},
      {"configuration without extra data", config([](auto& m) { Poke<uint64_t>(m, 48, 0); }),
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "null in field 8"},
      {"configuration with a negative coded width",
       config([](auto& m) { Poke<int32_t>(m, Follow(m, 0, 24) + 8, -1); }),
       wi::VALIDATION_ERROR_NONE, nullptr},
  };
  for (const Case& c : config_cases) {
    SCOPED_TRACE(c.name);
    capture.Clear();
    wirra::Message m = c.make();
    const bool valid = ValidateRecord<sw::internal::VideoDecoderConfig_Data>(m);
    EXPECT_EQ(valid, c.code == wi::VALIDATION_ERROR_NONE);
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.text) {
      EXPECT_EQ(capture.reports().back().description, c.text);
    }
    // Only the negative coded width gets this far. Its bytes are well formed, since -1 fits the
    // 32-bit field 8 bytes into the size structure, and so it is the reader that must reject it.
    if (valid) {
      VideoDecoderConfig out;
      EXPECT_FALSE(ReadRecord<sw::VideoDecoderConfigDataView>(m, &out));
    }
  }

  // A buffer announcing more than any stream needs is refused when read.
  auto buffer = base::MakeRefCounted<DecoderBuffer>(4);
  wirra::Message m = WriteRecord<sw::DecoderBufferDataView>(buffer);
  // One more than the limit, written over the size at offset 28. Validation still accepts the
  // record, because the limit is applied by the reader.
  Poke<uint32_t>(m, 28, kMaxStableDecoderBufferSize + 1);
  ASSERT_TRUE(ValidateRecord<sw::internal::DecoderBuffer_Data>(m));
  scoped_refptr<DecoderBuffer> read;
  EXPECT_FALSE(ReadRecord<sw::DecoderBufferDataView>(m, &read));
  // The same message with an allowed size is accepted, so the size alone caused the refusal. The
  // result has 4096 bytes although the source buffer had 4: the length comes from the record.
  Poke<uint32_t>(m, 28, 4096);
  ASSERT_TRUE(ReadRecord<sw::DecoderBufferDataView>(m, &read));
  EXPECT_EQ(read->data_size(), 4096u);
}

TEST(StableVideoDecoderTypesWirramTest, PixmapPlanesNeedTheirHandles) {
  ScopedValidationReportCapture capture;
  // Each plane gets its own duplicate of the standard error descriptor. That is a real handle, and
  // closing it leaves the process's own descriptor open.
  auto plane = [] {
    return sw::NativePixmapPlane::New(
        256, 0, 4096, wirra::PlatformHandle(base::ScopedFD(dup(STDERR_FILENO))));
  };
  auto pixmap = [&](size_t planes) {
    std::vector<sw::NativePixmapPlanePtr> list;
    for (size_t i = 0; i < planes; ++i)
      list.push_back(plane());
    return sw::NativePixmapHandle::New(std::move(list), 0x1234);
  };
  using View = sw::NativePixmapHandleDataView;
  using Data = sw::internal::NativePixmapHandle_Data;
  // Its planes' handles move into the message: written from a non-const
  // value.
  auto write = [](sw::NativePixmapHandlePtr handle) {
    wirra::Message m(0, 0, 0, 0, nullptr);
    wi::MessageFragment<Data> fragment(m);
    wi::Serializer<View, sw::NativePixmapHandle>::Serialize(*handle, fragment);
    return m;
  };
  // The context is given the number of handles attached to the message, so that handle fields can
  // be checked along with the pointers.
  auto validate = [](const wirra::Message& m) {
    wi::ValidationContext context(m.payload(), m.payload_num_bytes(), m.handles().size(), 0, &m,
                                  "media.stable.wirram");
    return Data::Validate(m.payload(), &context);
  };
  {
    // A pixmap without planes is valid: the list must be present but may be empty.
    wirra::Message m = write(pixmap(0));
    ASSERT_TRUE(validate(m));
    sw::NativePixmapHandle read;
    ASSERT_TRUE(ReadRecord<View>(m, &read));
    EXPECT_TRUE(read.planes.empty());
    EXPECT_EQ(read.modifier, 0x1234u);
  }
  {
    wirra::Message m = write(pixmap(2));
    // The pointer at offset 8 leads to the plane array. After its 8-byte header come 8-byte
    // element pointers, so +8 is plane 0 and +16 is plane 1, which is cleared here.
    Poke<uint64_t>(m, Follow(m, 0, 8) + 16, 0);
    capture.Clear();
    EXPECT_FALSE(validate(m));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find("null in array expecting valid pointers"), std::string::npos);
  }
  {
    wirra::Message m = write(pixmap(1));
    // Goes through the array to its first element, plane 0, and marks the handle field 12 bytes
    // into it as invalid. A plane must carry a real handle, so validation fails.
    Poke<uint32_t>(m, Follow(m, Follow(m, 0, 8), 8) + 12, 0xffffffff);
    capture.Clear();
    EXPECT_FALSE(validate(m));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);
  }
}

TEST(StableVideoDecoderInterfacesWirramTest, MessagesAreNamedByTheirPosition) {
  ScopedValidationReportCapture capture;
  Decoder decoder;
  wirra::Message reset = CaptureMessage<sw::StableVideoDecoder>(
      [](sw::StableVideoDecoder& d) { d.Reset(base::DoNothing()); });
  // Methods are numbered from 0 in interface order: GetSupportedConfigs 0, Connect 1, Initialize
  // 2, Decode 3, Reset 4. Inserting or reordering methods would change these numbers and break
  // peers that use the old ones.
  EXPECT_EQ(reset.name(), 4u);
  EXPECT_TRUE(wirra::test::Dispatch<sw::StableVideoDecoder>(&decoder, reset));

  // No row 5 in the decoder's table, no row 2 in the client's.
  wirra::Message past = CaptureMessage<sw::StableVideoDecoder>(
      [](sw::StableVideoDecoder& d) { d.Reset(base::DoNothing()); });
  Rename(past, 5);
  EXPECT_FALSE(wirra::test::Dispatch<sw::StableVideoDecoder>(&decoder, past));
  Client client;
  wirra::Message waiting = CaptureMessage<sw::VideoDecoderClient>(
      [](sw::VideoDecoderClient& c) { c.OnWaiting(WaitingReason::kNoDecryptionKey); });
  EXPECT_EQ(waiting.name(), 1u);
  Rename(waiting, 2);
  EXPECT_FALSE(wirra::test::Dispatch<sw::VideoDecoderClient>(&client, waiting));

  // A decoded frame without its release token is refused at position 3.
  wirra::Message decoded = CaptureMessage<sw::VideoDecoderClient>([](sw::VideoDecoderClient& c) {
    c.OnVideoFrameDecoded(VideoFrame::CreateEOSFrame(), true, base::UnguessableToken::Create());
  });
  // The parameters start with an 8-byte header, then the frame pointer at 8, the flag at 16 and
  // the token pointer at 24.
  Poke<uint64_t>(decoded, 24, 0);
  capture.Clear();
  EXPECT_FALSE(wirra::test::Dispatch<sw::VideoDecoderClient>(&client, decoded));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(capture.reports().back().description, "null in field 3");
  // The message is rejected before the client's method runs, so nothing was recorded.
  EXPECT_TRUE(client.frames.empty());
}

}  // namespace
}  // namespace media
