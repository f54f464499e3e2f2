/*
 * Checks the audio focus messages at three levels: raw messages given to the validators and stub
 * dispatchers, calls made over a real pipe, and single records written, altered in place and read
 * again. A recording manager stands at the receiving end and shows what was delivered. Tests of
 * refusals start from a well-formed message and zero one pointer or use an unknown ordinal, then
 * look at the captured error code and text. Payload offsets count from the record's start, where
 * an 8-byte header of size and version comes before the first field.
 */
#include <stdint.h>
#include <string.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "services/media_session/public/wirram/audio_focus.wirram.h"
#include "services/media_session/public/wirram/test/wire_test_util.h"
#include "services/network/public/cpp/record_wire.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media_session::wirram {
namespace {

namespace wi = ::wirra::internal;
using media_session::test::EmptyRequest;
using media_session::test::Follow;
using media_session::test::RecordHeader;
using wirra::test::ScopedValidationReportCapture;

// Records the name of the method called, in order, and drops the pipe ends it is given. Methods
// with a reply run their callback before returning, so a caller that dispatches by hand has the
// answer as soon as dispatch ends.
class ManagerImpl : public AudioFocusManager {
 public:
  void RequestAudioFocus(wirra::PendingReceiver<AudioFocusRequestClient>,
                         wirra::PendingRemote<MediaSession>,
                         MediaSessionInfoPtr,
                         AudioFocusType type,
                         RequestAudioFocusCallback callback) override {
    calls.push_back("RequestAudioFocus");
    types.push_back(type);
    // The token is fixed for the life of the object, so a test can compare the reply with the
    // member.
    std::move(callback).Run(token);
  }
  void RequestGroupedAudioFocus(base::UnguessableToken,
                                wirra::PendingReceiver<AudioFocusRequestClient>,
                                wirra::PendingRemote<MediaSession>,
                                MediaSessionInfoPtr,
                                AudioFocusType,
                                base::UnguessableToken,
                                RequestGroupedAudioFocusCallback callback) override {
    calls.push_back("RequestGroupedAudioFocus");
    std::move(callback).Run(true);
  }
  void GetFocusRequests(GetFocusRequestsCallback callback) override {
    calls.push_back("GetFocusRequests");
    // The states are moved out, which leaves the list empty: a later call replies only with what
    // was pushed in between.
    std::move(callback).Run(std::move(requests));
  }
  void Method3(wirra::PendingRemote<AudioFocusObserver>) override { calls.push_back("Method3"); }
  void Method4(base::UnguessableToken, const std::string&) override { calls.push_back("Method4"); }
  void Method5(EnforcementMode mode) override {
    calls.push_back("Method5");
    // The mode is stored as it came, so a test can see a number that was cast into the enum.
    modes.push_back(mode);
  }
  void Method6(base::UnguessableToken, wirra::PendingRemote<AudioFocusObserver>) override {
    calls.push_back("Method6");
  }
  void GetSourceFocusRequests(base::UnguessableToken,
                              GetSourceFocusRequestsCallback callback) override {
    calls.push_back("GetSourceFocusRequests");
    std::move(callback).Run({});
  }
  void Method8(base::UnguessableToken) override { calls.push_back("Method8"); }

  base::UnguessableToken token = base::UnguessableToken::Create();
  std::vector<AudioFocusRequestStatePtr> requests;
  std::vector<std::string> calls;
  std::vector<AudioFocusType> types;
  std::vector<EnforcementMode> modes;
};

// The focus type is fixed at kGainTransient, which the version test expects to read back; the two
// optional fields are what callers vary.
AudioFocusRequestStatePtr State(std::optional<std::string> source_name,
                                std::optional<base::UnguessableToken> request_id) {
  return AudioFocusRequestState::New(MediaSessionInfo::New(), AudioFocusType::kGainTransient,
                                     std::move(source_name), std::move(request_id));
}

// Fixed ordinals: the manager's table has no entry 3, and its methods keep
// ordinals that differ from their declaration order.
TEST(AudioFocusManagerWirramTest, OrdinalsFollowTheFixedMapAndThreeIsUnknown) {
  ScopedValidationReportCapture capture;
  ManagerImpl impl;
  AudioFocusManagerRequestValidator validator;

  // The unknown ordinal has to be refused whichever flags the message carries.
  for (uint32_t flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    capture.Clear();
    wirra::Message hole = EmptyRequest(3, flags);
    EXPECT_FALSE(validator.Accept(&hole));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
    // The dispatchers are called even though the validator refused the message, to show that they
    // reject the ordinal on their own, with or without a responder.
    EXPECT_FALSE(AudioFocusManagerStubDispatch::Accept(&impl, &hole));
    EXPECT_FALSE(AudioFocusManagerStubDispatch::AcceptWithResponder(
        &impl, &hole, std::make_unique<wirra::test::NullResponder>()));
    EXPECT_EQ(AudioFocusManager::MethodInfoForMessage(hole), nullptr);
  }
  EXPECT_TRUE(impl.calls.empty());

  const base::UnguessableToken token = base::UnguessableToken::Create();
  // The captured message is what the calling side would send, so its ordinal comes from the
  // generated code and not from the test.
  wirra::Message mode = wirra::test::CaptureMessage<AudioFocusManager>(
      [](AudioFocusManager& m) { m.Method5(static_cast<EnforcementMode>(9)); });
  EXPECT_EQ(mode.name(), 5u);
  ASSERT_TRUE(validator.Accept(&mode));
  ASSERT_TRUE(AudioFocusManagerStubDispatch::Accept(&impl, &mode));
  ASSERT_EQ(impl.calls, (std::vector<std::string>{"Method5"}));
  // The number passes validation and dispatch unchanged.
  EXPECT_EQ(static_cast<int32_t>(impl.modes[0]), 9);

  // Entries pair by index with the messages below. The number in a method's name is not its
  // ordinal: Method3 travels as 2 and Method4 as 6.
  const struct {
    uint32_t ordinal;
    const char* method;
  } expected[] = {{2, "Method3"}, {6, "Method4"}, {7, "Method6"}, {9, "Method8"}};
  wirra::Message messages[] = {
      wirra::test::CaptureMessage<AudioFocusManager>([](AudioFocusManager& m) {
        wirra::PendingRemote<AudioFocusObserver> observer;
        // The message needs a pipe end to carry. The other end is dropped at once, since nothing
        // is called on the observer.
        std::ignore = observer.InitWithNewPipeAndPassReceiver();
        m.Method3(std::move(observer));
      }),
      wirra::test::CaptureMessage<AudioFocusManager>(
          [&](AudioFocusManager& m) { m.Method4(token, "name"); }),
      wirra::test::CaptureMessage<AudioFocusManager>([&](AudioFocusManager& m) {
        wirra::PendingRemote<AudioFocusObserver> observer;
        std::ignore = observer.InitWithNewPipeAndPassReceiver();
        m.Method6(token, std::move(observer));
      }),
      wirra::test::CaptureMessage<AudioFocusManager>(
          [&](AudioFocusManager& m) { m.Method8(token); }),
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].method);
    EXPECT_EQ(messages[i].name(), expected[i].ordinal);
    ASSERT_TRUE(validator.Accept(&messages[i]));
    ASSERT_TRUE(AudioFocusManagerStubDispatch::Accept(&impl, &messages[i]));
    // Dispatch calls the method directly, so its name is already the last one recorded.
    EXPECT_EQ(impl.calls.back(), expected[i].method);
  }
}

// The member order matters. The task environment comes first because the bindings need it, and the
// receiver comes last because its initializer uses both the implementation and the remote.
// Destruction runs the other way, so the receiver is gone before the implementation it points at.
class AudioFocusInterfaceTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ManagerImpl impl_;
  wirra::Remote<AudioFocusManager> remote_;
  wirra::Receiver<AudioFocusManager> receiver_{&impl_, remote_.BindNewPipeAndPassReceiver()};
};

TEST_F(AudioFocusInterfaceTest, RequestsAndRepliesTravelOverAPipe) {
  // The waiter turns each reply into a return value by waiting for it, so the checks can follow
  // the call directly.
  AudioFocusManagerAsyncWaiter waiter(remote_.get());
  wirra::PendingRemote<MediaSession> session;
  std::ignore = session.InitWithNewPipeAndPassReceiver();
  wirra::PendingRemote<AudioFocusRequestClient> client;
  base::UnguessableToken id =
      waiter.RequestAudioFocus(client.InitWithNewPipeAndPassReceiver(), std::move(session),
                               MediaSessionInfo::New(), static_cast<AudioFocusType>(-1));
  EXPECT_EQ(id, impl_.token);
  // A number outside the enum crosses the pipe as it is, and ToString reports it as unknown.
  EXPECT_EQ(static_cast<int32_t>(impl_.types.back()), -1);
  EXPECT_EQ(ToString(impl_.types.back()), "Unknown AudioFocusType value: -1");
  EXPECT_EQ(ToString(static_cast<AudioFocusType>(7)), "Unknown AudioFocusType value: 7");

  wirra::PendingRemote<MediaSession> grouped_session;
  std::ignore = grouped_session.InitWithNewPipeAndPassReceiver();
  wirra::PendingRemote<AudioFocusRequestClient> grouped_client;
  EXPECT_TRUE(waiter.RequestGroupedAudioFocus(id, grouped_client.InitWithNewPipeAndPassReceiver(),
                                              std::move(grouped_session), MediaSessionInfo::New(),
                                              AudioFocusType::kGain, id));
  EXPECT_EQ(impl_.calls.back(), "RequestGroupedAudioFocus");

  // These are put straight into the implementation, one with both optional fields and one with
  // neither, so a single reply covers both cases.
  impl_.requests.push_back(State("source", id));
  impl_.requests.push_back(State(std::nullopt, std::nullopt));
  std::vector<AudioFocusRequestStatePtr> requests = waiter.GetFocusRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]->source_name, "source");
  EXPECT_EQ(requests[0]->request_id, id);
  EXPECT_FALSE(requests[1]->source_name.has_value());
  EXPECT_TRUE(waiter.GetSourceFocusRequests(id).empty());
}

// A state of version 0 has neither the source name nor the request id; one
// of version 2 has the name only.
TEST(AudioFocusRequestStateWirramTest, OlderVersionsReadWithoutTheirLaterFields) {
  const base::UnguessableToken id = base::UnguessableToken::Create();
  // Each later field is one 8-byte pointer at the end: 24 bytes hold the header and the first
  // fields, the name makes 32, and the request id makes 40. Version 1 has the same size as version
  // 0.
  const struct {
    uint32_t version, size;
    bool name, token;
  } versions[] = {
      {0, 24, false, false}, {1, 24, false, false}, {2, 32, true, false}, {3, 40, true, true}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.version);
    // The record is written in full and only its header is changed. The bytes of the later fields
    // stay where they are, so the reader must leave them out because of the version, not because
    // they are null.
    wirra::Message message =
        network::test::WriteRecord<AudioFocusRequestStateDataView>(*State("source", id));
    uint32_t* header = RecordHeader(message.mutable_payload());
    // Makes sure the header was found and describes the full record before it is overwritten.
    ASSERT_EQ(header[0], 40u);
    header[0] = v.size;
    header[1] = v.version;
    ASSERT_TRUE(network::test::ValidateRecord<internal::AudioFocusRequestState_Data>(message));
    AudioFocusRequestState read;
    ASSERT_TRUE(network::test::ReadRecord<AudioFocusRequestStateDataView>(message, &read));
    EXPECT_EQ(read.source_name.has_value(), v.name);
    EXPECT_EQ(read.request_id.has_value(), v.token);
    // The type belongs to the oldest version and has to survive in every row.
    EXPECT_EQ(read.audio_focus_type, AudioFocusType::kGainTransient);
  }
}

TEST(AudioFocusRequestStateWirramTest, BadStatesAndListsAreRefusedWithTheirCodes) {
  ScopedValidationReportCapture capture;
  // A null session info: code 8, field 1. Null optionals of version 3 read
  // as absent.
  {
    wirra::Message message = network::test::WriteRecord<AudioFocusRequestStateDataView>(
        *State(std::nullopt, std::nullopt));
    // Passing before the change shows that the refusal below comes from the zeroed pointer alone.
    ASSERT_TRUE(network::test::ValidateRecord<internal::AudioFocusRequestState_Data>(message));
    // Offset 8 skips the header and lands on the session info pointer; eight zero bytes encode
    // null.
    memset(message.mutable_payload() + 8, 0, 8);
    EXPECT_FALSE(network::test::ValidateRecord<internal::AudioFocusRequestState_Data>(message));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    EXPECT_NE(capture.last_text().find("null in field 1"), std::string::npos);
  }

  // GetFocusRequests replies: an empty list is fine, a null list or a null
  // element is not.
  ManagerImpl impl;
  // Builds a reply with exactly count states, because the previous call moved the earlier ones
  // out. The request must carry the expects-response flag, as the method answers.
  auto reply = [&](size_t count) {
    for (size_t i = 0; i < count; ++i)
      impl.requests.push_back(State("s", std::nullopt));
    wirra::Message request = EmptyRequest(1, wirra::kMessageExpectsResponse);
    return wirra::test::DispatchForReply(&impl, request);
  };
  AudioFocusManagerResponseValidator validator;
  wirra::Message empty = reply(0);
  ASSERT_FALSE(empty.IsNull());
  EXPECT_TRUE(validator.Accept(&empty));

  wirra::Message null_list = reply(1);
  memset(null_list.mutable_payload() + 8, 0, 8);
  // The earlier refusal had the same code, so without clearing, a stale report could satisfy the
  // check.
  capture.Clear();
  EXPECT_FALSE(validator.Accept(&null_list));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in field 1"), std::string::npos);

  wirra::Message null_element = reply(2);
  // Follows the list pointer to the array. Past its 8-byte header lies the first element, and 8
  // bytes further the second, so the first stays valid and only the second becomes null.
  uint8_t* array = Follow(null_element.mutable_payload() + 8);
  memset(array + 8 + 8, 0, 8);
  capture.Clear();
  EXPECT_FALSE(validator.Accept(&null_element));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in array expecting valid pointers"), std::string::npos);
}

TEST(AudioFocusManagerWirramTest, GroupedRequestNeedsBothTokens) {
  ScopedValidationReportCapture capture;
  const base::UnguessableToken id = base::UnguessableToken::Create();
  // These are the offsets of the two token pointers, the first and sixth parameters.
  for (size_t offset : {8u, 40u}) {
    SCOPED_TRACE(offset);
    // The message is built anew in each round because zeroing damages it. It is captured and not
    // delivered, so the callback has nothing to do.
    wirra::Message m = wirra::test::CaptureMessage<AudioFocusManager>([&](AudioFocusManager& f) {
      wirra::PendingRemote<MediaSession> session;
      std::ignore = session.InitWithNewPipeAndPassReceiver();
      wirra::PendingRemote<AudioFocusRequestClient> client;
      f.RequestGroupedAudioFocus(id, client.InitWithNewPipeAndPassReceiver(), std::move(session),
                                 MediaSessionInfo::New(), AudioFocusType::kGain, id,
                                 base::DoNothing());
    });
    EXPECT_EQ(m.name(), 4u);
    memset(m.mutable_payload() + offset, 0, 8);
    EXPECT_FALSE(AudioFocusManagerRequestValidator().Accept(&m));
    EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
    // Both rounds give the same code, so the field number is what shows that the right token was
    // refused.
    EXPECT_NE(capture.last_text().find(offset == 8 ? "null in field 1" : "null in field 6"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace media_session::wirram
