/*
 * Feeds captured interface messages with altered bytes through a request validator and then a stub
 * dispatcher, and records which of the two refuses them. The usual path is the same: a proxy call
 * is captured as a message, a word in its payload is overwritten, the validator judges it, and the
 * stub reads the arguments only if the validator accepted. Small implementation classes stand
 * behind the stubs and remember what reached them. A report capture, alive for the length of a
 * test, holds the error codes, so it is cleared before a check that must see only its own report.
 */
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/pickle.h"
#include "media/base/media_log.h"
#include "media/base/media_types.h"
#include "media/wirra/wirram/media_log.wirram.h"
#include "media/wirra/wirram/media_metrics_provider.wirram.h"
#include "media/wirra/wirram/media_param_traits.h"
#include "media/wirra/wirram/watch_time_recorder.wirram.h"
#include "media/wirra/wirram/webrtc_video_perf.wirram.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// The offset counts bytes from the start of the payload, not words. The payload opens with an
// 8-byte struct header, so the first argument of a method sits at offset 8. The pointer aims into
// the message itself, so a write through it changes the message in place.
int32_t* Word(wirra::Message& m, size_t offset) {
  return reinterpret_cast<int32_t*>(m.mutable_payload() + offset);
}

// Every method adds one to the same counter, so a test sees that a message arrived without caring
// which method took it. The arguments are dropped, except that SetStatusA also keeps whether the
// status was ok.
class ProviderImpl : public MediaMetricsProvider {
 public:
  void SetSourceInfo(bool, MediaURLScheme, MediaStreamType) override { ++calls; }
  void SetStatusA(const media::PipelineStatus& status) override {
    ++calls;
    status_ok = status.is_ok();
  }
  void SetStatusB(const media::PipelineStatus&) override { ++calls; }
  void MarkEventA() override { ++calls; }
  void MarkEventB() override { ++calls; }
  void MarkEventC() override { ++calls; }
  void SetDurationA(base::TimeDelta) override { ++calls; }
  void SetDurationB(base::TimeDelta) override { ++calls; }
  void SetDurationC(base::TimeDelta) override { ++calls; }
  void SetRendererType(RendererType) override { ++calls; }
  void SetText(const std::string&) override { ++calls; }
  void MarkEventD() override { ++calls; }
  void SetContainerName(container_names::MediaContainerName) override { ++calls; }
  void BindWatchTimeRecorder(const PlaybackPropertiesPtr&,
                             wirra::PendingReceiver<WatchTimeRecorder>) override {
    ++calls;
  }
  void BindReceiverA(wirra::PendingReceiver<wirra::UntypedInterface>) override { ++calls; }
  void BindReceiverWithText(const std::string&,
                            wirra::PendingReceiver<wirra::UntypedInterface>) override {
    ++calls;
  }
  void BindReceiverB(wirra::PendingReceiver<wirra::UntypedInterface>) override { ++calls; }
  void SetAudioCodec(AudioCodec) override { ++calls; }
  void SetVideoCodec(VideoCodec) override { ++calls; }
  void SetVideoPipelineInfo(const VideoPipelineInfoPtr&) override { ++calls; }
  void SetAudioPipelineInfo(const AudioPipelineInfoPtr&) override { ++calls; }

  int calls = 0;
  // Starts false, so that true can only come from a dispatched status that was read as ok.
  bool status_ok = false;
};

// Keeps the last key list and the last number it was given, because the tests compare these with
// what was sent.
class RecorderImpl : public WatchTimeRecorder {
 public:
  void RecordWatchTime(WatchTimeKey, base::TimeDelta) override { ++calls; }
  void SubmitKeys(const std::vector<WatchTimeKey>& k) override {
    ++calls;
    keys = k;
  }
  void SetStatus(const media::PipelineStatus&) override { ++calls; }
  void SetSecondaryProperties(SecondaryPlaybackPropertiesPtr) override { ++calls; }
  void SetFlag(bool) override { ++calls; }
  void SetDurationA(base::TimeDelta) override { ++calls; }
  void SetNumberPair(int32_t, int32_t) override { ++calls; }
  void SetNumber(int32_t) override { ++calls; }
  // Stores the value instead of counting the call, which lets a test check that the sign survives
  // the trip.
  void SetNumberAndDuration(int32_t value, base::TimeDelta) override { number = value; }
  void SetDurationB(base::TimeDelta) override { ++calls; }

  int calls = 0;
  int32_t number = 0;
  // Starts with one key, so an empty list after a dispatch proves that SubmitKeys ran and replaced
  // it.
  std::vector<WatchTimeKey> keys{WatchTimeKey::kAudioAll};
};

// One object serves both interfaces, so a caller that deduces the interface from the pointer type
// needs a cast to the wanted base.
class PerfImpl : public WebrtcVideoPerfRecorder, public WebrtcVideoPerfHistory {
 public:
  void RecordStats(const WebrtcVideoStreamKeyPtr& key, const WebrtcVideoStreamStatsPtr&) override {
    profile = key->profile;
    ++calls;
  }
  void GetPerfInfo(const WebrtcVideoStreamKeyPtr&,
                   int32_t value,
                   GetPerfInfoCallback callback) override {
    asked = value;
    // Answers before returning, so the reply exists as soon as the dispatch of the request is
    // over.
    std::move(callback).Run(true);
  }

  int calls = 0;
  int32_t asked = 0;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
};

class LogImpl : public MediaLog {
 public:
  // Takes ownership of the record. While the member is null, no record has been delivered.
  void AddLogRecord(std::unique_ptr<media::MediaLogRecord> r) override { record = std::move(r); }
  std::unique_ptr<media::MediaLogRecord> record;
};

// A request as its proxy writes it, with the 32-bit word at `offset` set to
// `value` (none for offset 0): the validator's verdict and the stub's.
struct Verdict {
  bool valid = false;
  // Stays false when the validator refuses, since Check then does not call the stub.
  bool dispatched = false;
};

// X names the interface and must be given by the caller; the other two types are deduced. The
// steps have a fixed order: capture, patch, validate, dispatch. A patch before the capture is
// impossible, as the bytes exist only once the proxy has written them.
template <typename X, typename Impl, typename Send>
Verdict Check(Impl* impl,
              Send send,
              size_t offset,
              int32_t value,
              ScopedValidationReportCapture* c) {
  // Drops the reports of earlier messages, so that the last code seen afterwards belongs to this
  // one.
  c->Clear();
  wirra::Message m = CaptureMessage<X>(send);
  // Offset 0 lies in the struct header and holds no argument, which frees it to mean that nothing
  // is patched.
  if (offset)
    *Word(m, offset) = value;
  Verdict v;
  v.valid = typename X::RequestValidator_().Accept(&m);
  // The stub follows offsets found in the payload, so it runs only on a message whose layout has
  // been accepted.
  if (v.valid)
    v.dispatched = X::StubDispatch_::Accept(impl, &m);
  return v;
}

TEST(MediaMetricsProviderWirramTest, EnumsAreCheckedWhereTheirRangesAreKnown) {
  ScopedValidationReportCapture capture;
  ProviderImpl impl;
  using Send = void (*)(MediaMetricsProvider&);
  // The flag takes the word at offset 8, which puts the scheme at 12 and the stream type at 16,
  // the offsets patched in the table below.
  const Send source = [](MediaMetricsProvider& p) {
    p.SetSourceInfo(true, MediaURLScheme::kHttp, MediaStreamType::kRemote);
  };
  const Send renderer = [](MediaMetricsProvider& p) { p.SetRendererType(RendererType::kTest); };
  const Send container = [](MediaMetricsProvider& p) {
    p.SetContainerName(container_names::MediaContainerName{});
  };
  const Send codec = [](MediaMetricsProvider& p) { p.SetVideoCodec(VideoCodec{}); };
  // Most rows come in pairs at the edge of a range: scheme 13 passes and 14 fails, renderer 8
  // passes and 7 fails. The ordinal is compared only in rows that expect an error.
  const struct {
    const char* name;
    Send send;
    size_t offset;
    int32_t value;
    // Two separate verdicts are needed because a native enum such as container 40 is valid and
    // still not dispatched.
    bool valid, dispatched;
    wi::ValidationError code;
    uint32_t ordinal;
  } cases[] = {
      {"scheme 13", source, 12, 13, true, true, wi::VALIDATION_ERROR_NONE, 0},
      {"scheme 14", source, 12, 14, false, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 0},
      {"stream type 6", source, 16, 6, true, true, wi::VALIDATION_ERROR_NONE, 0},
      {"stream type 7", source, 16, 7, false, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 0},
      {"renderer 7", renderer, 8, 7, false, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 9},
      {"renderer 8", renderer, 8, 8, true, true, wi::VALIDATION_ERROR_NONE, 9},
      {"renderer 12", renderer, 8, 12, false, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 9},
      {"renderer -1", renderer, 8, -1, false, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, 9},
      // Native enums pass validation and are refused while reading.
      {"container 39", container, 8, 39, true, true, wi::VALIDATION_ERROR_NONE, 12},
      {"container 40", container, 8, 40, true, false, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED,
       12},
      {"video codec 11", codec, 8, 11, true, false, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED,
       18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The implementation is shared by all rows and its counter keeps growing, so each row is
    // measured against the count before it.
    const int calls = impl.calls;
    Verdict v = Check<MediaMetricsProvider>(&impl, c.send, c.offset, c.value, &capture);
    EXPECT_EQ(v.valid, c.valid);
    EXPECT_EQ(v.dispatched, c.dispatched);
    EXPECT_EQ(impl.calls, calls + (c.dispatched ? 1 : 0));
    EXPECT_EQ(capture.last_code(), c.code);
    // Taking the last report needs at least one to exist, which holds only for rows that expect an
    // error.
    if (c.code != wi::VALIDATION_ERROR_NONE) {
      const wi::ValidationReport report = capture.reports().back();
      EXPECT_EQ(report.interface_name, "media.wirram.MediaMetricsProvider");
      EXPECT_EQ(report.method_ordinal, c.ordinal);
      EXPECT_FALSE(report.is_response);
    }
  }
}

TEST(MediaMetricsProviderWirramTest, StatusWithoutRecordIsOkAndPropertiesAreChecked) {
  ScopedValidationReportCapture capture;
  ProviderImpl impl;
  wirra::Message status = CaptureMessage<MediaMetricsProvider>(
      [](MediaMetricsProvider& p) { p.SetStatusA(media::PipelineStatus(media::OkStatus())); });
  ASSERT_TRUE(MediaMetricsProviderRequestValidator().Accept(&status));
  ASSERT_TRUE(MediaMetricsProviderStubDispatch::Accept(&impl, &status));
  EXPECT_TRUE(impl.status_ok);

  // The remote end dies when the lambda returns, while the receiver travels in the message. That
  // is enough here, because the messages are only validated and not dispatched.
  auto bind = [](MediaMetricsProvider& p) {
    wirra::PendingRemote<WatchTimeRecorder> recorder;
    p.BindWatchTimeRecorder(PlaybackProperties::New(), recorder.InitWithNewPipeAndPassReceiver());
  };
  // Each kind of damage gets its own message, so that one error cannot hide another.
  wirra::Message stream_type = CaptureMessage<MediaMetricsProvider>(bind);
  wirra::Message null_properties = CaptureMessage<MediaMetricsProvider>(bind);
  wirra::Message bad_handle = CaptureMessage<MediaMetricsProvider>(bind);
  // A pointer field holds the distance from its own address to its target. Adding the value at
  // payload offset 8 to the address of that field therefore reaches the properties record, whose
  // stream type lies 12 bytes in.
  uint8_t* properties = stream_type.mutable_payload() + 8;
  *reinterpret_cast<int32_t*>(properties + *reinterpret_cast<uint64_t*>(properties) + 12) = 7;
  // A distance of zero encodes a null pointer. The write after it sets the receiver's handle index
  // to 5, which is past the end because the message carries a single receiver.
  memset(null_properties.mutable_payload() + 8, 0, 8);
  *Word(bad_handle, 16) = 5;
  const struct {
    const char* name;
    wirra::Message* message;
    wi::ValidationError code;
  } cases[] = {
      {"stream type 7", &stream_type, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null properties", &null_properties, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"bad receiver", &bad_handle, wi::VALIDATION_ERROR_ILLEGAL_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    capture.Clear();
    EXPECT_FALSE(MediaMetricsProviderRequestValidator().Accept(c.message));
    EXPECT_EQ(capture.last_code(), c.code);
  }
}

TEST(WatchTimeRecorderWirramTest, KeysAndSecondaryPropertiesAreReadThroughTheirRanges) {
  ScopedValidationReportCapture capture;
  RecorderImpl impl;
  auto key = [](WatchTimeRecorder& r) { r.RecordWatchTime(WatchTimeKey{}, base::Seconds(1)); };
  auto secondary = [](WatchTimeRecorder& r) {
    r.SetSecondaryProperties(SecondaryPlaybackProperties::New());
  };
  // All three keys pass the validator, which does not know the range of a native enum. The reader
  // then takes 65 and refuses 66 and -1.
  const struct {
    const char* name;
    int32_t value;
    bool dispatched;
  } key_cases[] = {{"key 65", 65, true}, {"key 66", 66, false}, {"key -1", -1, false}};
  for (const auto& c : key_cases) {
    SCOPED_TRACE(c.name);
    Verdict v = Check<WatchTimeRecorder>(&impl, key, 8, c.value, &capture);
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.dispatched, c.dispatched);
    if (!c.dispatched) {
      EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
      // Ordinal 0 is RecordWatchTime, so the report names the method whose argument failed.
      EXPECT_EQ(capture.reports().back().method_ordinal, 0u);
    }
  }

  // These offsets start at the nested record, not at the payload, so Check cannot patch them and
  // the loop does its own pointer arithmetic. The video profile range begins at -1, which is why
  // -1 is read and -2 is not.
  const struct {
    const char* name;
    size_t offset;  // In the secondary record.
    int32_t value;
    bool dispatched;
  } secondary_cases[] = {
      {"video profile -1", 20, -1, true},  {"video profile -2", 20, -2, false},
      {"audio profile 2", 16, 2, false},   {"video decoder 17", 28, 17, true},
      {"video decoder 18", 28, 18, false},
  };
  for (const auto& c : secondary_cases) {
    SCOPED_TRACE(c.name);
    wirra::Message m = CaptureMessage<WatchTimeRecorder>(secondary);
    uint8_t* at = m.mutable_payload() + 8;
    uint8_t* record = at + *reinterpret_cast<uint64_t*>(at);
    *reinterpret_cast<int32_t*>(record + c.offset) = c.value;
    // A fatal assertion, so the stub is not handed a message that the validator refused.
    ASSERT_TRUE(WatchTimeRecorderRequestValidator().Accept(&m));
    EXPECT_EQ(WatchTimeRecorderStubDispatch::Accept(&impl, &m), c.dispatched);
  }

  // Natural size: negative sides fail the read, a null pointer validation.
  wirra::Message negative = CaptureMessage<WatchTimeRecorder>(secondary);
  uint8_t* at = negative.mutable_payload() + 8;
  uint8_t* record = at + *reinterpret_cast<uint64_t*>(at);
  // The second step along relative pointers: the field at byte 40 of the record leads to the size,
  // whose first side follows an 8-byte header.
  uint8_t* size = record + 40 + *reinterpret_cast<uint64_t*>(record + 40);
  *reinterpret_cast<int32_t*>(size + 8) = -1;
  ASSERT_TRUE(WatchTimeRecorderRequestValidator().Accept(&negative));
  EXPECT_FALSE(WatchTimeRecorderStubDispatch::Accept(&impl, &negative));
  // The same message is damaged a second time, as the record pointer still aims into its payload.
  // With the size pointer zeroed, the validator stops the message before the -1 could be read.
  memset(record + 40, 0, 8);
  capture.Clear();
  EXPECT_FALSE(WatchTimeRecorderRequestValidator().Accept(&negative));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in field 9"), std::string::npos);

  // Key lists: empty reaches the implementation, one bad key refuses all.
  wirra::Message empty =
      CaptureMessage<WatchTimeRecorder>([](WatchTimeRecorder& r) { r.SubmitKeys({}); });
  ASSERT_TRUE(WatchTimeRecorderRequestValidator().Accept(&empty));
  ASSERT_TRUE(WatchTimeRecorderStubDispatch::Accept(&impl, &empty));
  EXPECT_TRUE(impl.keys.empty());
  // Keys 3 and 4 are both in range, so only the later patch can cause the refusal.
  wirra::Message bad = CaptureMessage<WatchTimeRecorder>([](WatchTimeRecorder& r) {
    r.SubmitKeys({static_cast<WatchTimeKey>(3), static_cast<WatchTimeKey>(4)});
  });
  uint8_t* array =
      bad.mutable_payload() + 8 + *reinterpret_cast<uint64_t*>(bad.mutable_payload() + 8);
  // Skips the 8-byte array header and overwrites the second element, turning the list 3, 4 into 3,
  // 66. The validator still accepts it, since it checks the array's layout and not its native enum
  // values.
  reinterpret_cast<int32_t*>(array + 8)[1] = 66;
  ASSERT_TRUE(WatchTimeRecorderRequestValidator().Accept(&bad));
  capture.Clear();
  EXPECT_FALSE(WatchTimeRecorderStubDispatch::Accept(&impl, &bad));
  // Ordinal 1 is SubmitKeys, which tells this report from those of RecordWatchTime above.
  EXPECT_EQ(capture.reports().back().method_ordinal, 1u);

  // A plain number has no range to check, so -3 has to arrive unchanged.
  wirra::Message negative_number = CaptureMessage<WatchTimeRecorder>(
      [](WatchTimeRecorder& r) { r.SetNumberAndDuration(-3, base::Seconds(1)); });
  ASSERT_TRUE(WatchTimeRecorderRequestValidator().Accept(&negative_number));
  ASSERT_TRUE(WatchTimeRecorderStubDispatch::Accept(&impl, &negative_number));
  EXPECT_EQ(impl.number, -3);
}

// The golden values of the record hashes. PlaybackProperties folds eight
// fields (the offset table's layout), so has_audio alone gives the value of
// eight folds, not of the seven-field list's 70072341296.
TEST(MediaMetricsRecordsWirramTest, HashesFoldTheFieldsInOrder) {
  // With seed 0 and default fields the hash is 0, so each nonzero value below stems from the one
  // field that was set.
  EXPECT_EQ(PlaybackProperties().Hash(0), 0u);
  PlaybackProperties audio;
  audio.has_audio = true;
  EXPECT_EQ(audio.Hash(0), 4434223334396u);

  EXPECT_EQ(WebrtcVideoStreamStats().Hash(0), 0u);
  WebrtcVideoStreamStats one_frame;
  one_frame.frames_processed = 1;
  EXPECT_EQ(one_frame.Hash(0), 4113u);
  WebrtcVideoStreamStats negative_zero;
  // Negative zero equals zero but differs from it in its bits. Records that compare equal must
  // hash alike, so the result has to be 0, which a hash of the raw bits would not give.
  negative_zero.p99_processing_time_ms = -0.0f;
  EXPECT_EQ(negative_zero.Hash(0), 0u);

  // The flag for decode stats is the one default here that is not zero or false. The default
  // profile is the enum's value 0, not the -1 with which its range begins.
  WebrtcVideoStreamKey key;
  EXPECT_TRUE(key.is_decode_stats);
  EXPECT_EQ(key.profile, VideoCodecProfile{});
  EXPECT_EQ(key.video_pixels, 0);
  EXPECT_FALSE(key.hardware_accelerated);
}

TEST(WebrtcVideoPerfWirramTest, ProfileIsReadThroughItsRangeAndStatsAreRequired) {
  ScopedValidationReportCapture capture;
  PerfImpl impl;
  auto record = [](WebrtcVideoPerfRecorder& r) {
    r.RecordStats(WebrtcVideoStreamKey::New(), WebrtcVideoStreamStats::New());
  };
  // Covers both ends of the range and the first value past it: -1 and 36 are read and 37 is
  // refused, which leaves the call count at 2.
  for (int32_t profile : {-1, 36, 37}) {
    SCOPED_TRACE(profile);
    wirra::Message m = CaptureMessage<WebrtcVideoPerfRecorder>(record);
    uint8_t* key = m.mutable_payload() + 8 + *reinterpret_cast<uint64_t*>(m.mutable_payload() + 8);
    *reinterpret_cast<int32_t*>(key + 12) = profile;
    ASSERT_TRUE(WebrtcVideoPerfRecorderRequestValidator().Accept(&m));
    EXPECT_EQ(WebrtcVideoPerfRecorderStubDispatch::Accept(&impl, &m), profile != 37);
  }
  EXPECT_EQ(impl.calls, 2);
  wirra::Message null_stats = CaptureMessage<WebrtcVideoPerfRecorder>(record);
  // The key pointer fills payload bytes 8 to 15 and the stats pointer the next eight. Zeroing
  // those makes the second argument null, which the error text calls field 2.
  memset(null_stats.mutable_payload() + 16, 0, 8);
  capture.Clear();
  EXPECT_FALSE(WebrtcVideoPerfRecorderRequestValidator().Accept(&null_stats));
  EXPECT_NE(capture.last_text().find("null in field 2"), std::string::npos);

  // The callback given to the proxy does nothing, because the answer is looked at as a raw reply
  // message instead.
  wirra::Message ask = CaptureMessage<WebrtcVideoPerfHistory>([](WebrtcVideoPerfHistory& h) {
    h.GetPerfInfo(WebrtcVideoStreamKey::New(), -30, base::DoNothing());
  });
  ASSERT_TRUE(WebrtcVideoPerfHistoryRequestValidator().Accept(&ask));
  // The cast picks one of the two interfaces that the object implements. A reply is ready on
  // return because GetPerfInfo runs its callback at once.
  wirra::Message reply =
      wirra::test::DispatchForReply(static_cast<WebrtcVideoPerfHistory*>(&impl), ask);
  EXPECT_EQ(impl.asked, -30);
  ASSERT_FALSE(reply.IsNull());
  EXPECT_TRUE(reply.has_flag(wirra::kMessageIsResponse));
  // The boolean result is the lowest bit of the first byte after the 8-byte header, so the other
  // bits are masked away.
  EXPECT_EQ(reply.payload()[8] & 1, 1);
}

TEST(MediaLogWirramTest, RecordTypeOutsideItsRangeIsRefusedWhileReading) {
  ScopedValidationReportCapture capture;
  LogImpl impl;
  // The id is a striking number so that it can be recognized in the raw bytes further down.
  auto send = [](MediaLog& log) {
    auto record = std::make_unique<media::MediaLogRecord>();
    record->id = 12345;
    record->type = media::MediaLogRecord::Type::kMessage;
    log.AddLogRecord(std::move(record));
  };
  wirra::Message good = CaptureMessage<MediaLog>(send);
  ASSERT_TRUE(MediaLogRequestValidator().Accept(&good));
  ASSERT_TRUE(MediaLogStubDispatch::Accept(&impl, &good));
  ASSERT_TRUE(impl.record);
  EXPECT_TRUE(impl.record->params.empty());

  // The pickle's second unit is the type.
  impl.record.reset();
  wirra::Message bad = CaptureMessage<MediaLog>(send);
  uint8_t* native =
      bad.mutable_payload() + 8 + *reinterpret_cast<uint64_t*>(bad.mutable_payload() + 8);
  // The native struct wraps a byte array: after its own 8-byte header comes a relative pointer to
  // the array, which has a header of 8 bytes as well.
  uint8_t* bytes = native + 8 + *reinterpret_cast<uint64_t*>(native + 8);
  // Proves that the pointer arithmetic landed on the pickle's first unit, the id, before the unit
  // next to it is overwritten.
  ASSERT_EQ(reinterpret_cast<int32_t*>(bytes + 8)[0], 12345);
  reinterpret_cast<int32_t*>(bytes + 8)[1] = 4;
  // The validator sees the pickle as plain bytes and accepts it. The type is checked only when the
  // record is read.
  ASSERT_TRUE(MediaLogRequestValidator().Accept(&bad));
  EXPECT_FALSE(MediaLogStubDispatch::Accept(&impl, &bad));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  // The pointer was reset before the dispatch, so null shows that the refused record did not reach
  // the implementation.
  EXPECT_FALSE(impl.record);
}

// The remote play state's pickle: one unit, 0..4.
TEST(MediaPlayStateParamTraitsTest, AcceptsTheFiveStatesOnly) {
  // Takes the two ends of the range, 0 and 4, and the nearest values outside it, 5 and -1.
  for (int value : {0, 4, 5, -1}) {
    SCOPED_TRACE(value);
    base::Pickle pickle;
    pickle.WriteInt(value);
    base::PickleIterator iter(pickle);
    media::MediaStatus::PlayState state = media::MediaStatus::PlayState::kUnknown;
    EXPECT_EQ(wirra::NativeEnumParamTraits<media::MediaStatus::PlayState>::Read(&iter, &state),
              value >= 0 && value <= 4);
  }
}

}  // namespace
}  // namespace media::wirram
