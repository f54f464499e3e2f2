/*
 * Checks the media controller messages without a pipe between the two sides: a call is captured as
 * a message, validated, and then dispatched by hand to a recording implementation. Nullable
 * parameters must pass and arrive as absent values, while a required pointer that has been zeroed
 * in the payload must be refused with its field number. The recorders start in states that differ
 * from the expected results, so a call that was not delivered cannot look like a success.
 */
#include <stdint.h>
#include <string.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/unguessable_token.h"
#include "kelvar/core/kv_bitmap.h"
#include "services/media_session/public/wirram/media_controller.wirram.h"
#include "services/media_session/public/wirram/test/wire_test_util.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media_session::wirram {
namespace {

namespace wi = ::wirra::internal;
using media_session::test::EmptyRequest;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

// Methods whose arguments the test inspects store them, and the others just count. A count that
// stays at 0 shows that no message reached a wrong method.
class ControllerImpl : public MediaController {
 public:
  void Method0() override { ++calls; }
  void Method1() override { ++calls; }
  void Method2() override { ++calls; }
  void Method3() override { ++calls; }
  void Method4(wirra::PendingRemote<MediaControllerObserver>) override { ++calls; }
  void Method5() override { ++calls; }
  void Method6() override { ++calls; }
  // Does not count the call; the list's size is what shows whether it ran.
  void Method7(base::TimeDelta delta) override { deltas.push_back(delta); }
  void Method8(int32_t a,
               int32_t b,
               int32_t c,
               wirra::PendingRemote<MediaControllerImageObserver>) override {
    values = {a, b, c};
  }
  void Method9(base::TimeDelta) override { ++calls; }
  void Method10(base::TimeDelta) override { ++calls; }
  void Method11() override { ++calls; }
  void Method12() override { ++calls; }
  // Storing the optional itself keeps a call without an id (one empty entry) apart from no call
  // (no entries).
  void Method13(const std::optional<std::string>& id) override { ids.push_back(id); }
  void Method14() override { ++calls; }
  void Method15() override { ++calls; }
  void Method16() override { ++calls; }
  void Method17() override { ++calls; }
  void Method18(bool) override { ++calls; }
  void Method19() override { ++calls; }

  int calls = 0;
  std::vector<base::TimeDelta> deltas;
  std::vector<int32_t> values;
  std::vector<std::optional<std::string>> ids;
};

TEST(MediaControllerWirramTest, ParametersAreCheckedAndHandedOver) {
  ScopedValidationReportCapture capture;
  ControllerImpl impl;
  MediaControllerRequestValidator validator;

  wirra::Message no_id =
      CaptureMessage<MediaController>([](MediaController& c) { c.Method13(std::nullopt); });
  // The id may be absent, so a message without it is valid.
  ASSERT_TRUE(validator.Accept(&no_id));
  ASSERT_TRUE(MediaControllerStubDispatch::Accept(&impl, &no_id));
  ASSERT_EQ(impl.ids.size(), 1u);
  EXPECT_FALSE(impl.ids[0].has_value());

  wirra::Message values = CaptureMessage<MediaController>([](MediaController& c) {
    wirra::PendingRemote<MediaControllerImageObserver> observer;
    std::ignore = observer.InitWithNewPipeAndPassReceiver();
    // Three different values, one of them negative, would reveal swapped arguments or a lost sign.
    c.Method8(-1, 0, 7, std::move(observer));
  });
  ASSERT_TRUE(validator.Accept(&values));
  ASSERT_TRUE(MediaControllerStubDispatch::Accept(&impl, &values));
  EXPECT_EQ(impl.values, (std::vector<int32_t>{-1, 0, 7}));

  wirra::Message null_delta =
      CaptureMessage<MediaController>([](MediaController& c) { c.Method7(base::Seconds(1)); });
  // The duration travels as a separate record behind a pointer, the first field after the 8-byte
  // header. Zeroing it makes a required parameter null.
  memset(null_delta.mutable_payload() + 8, 0, 8);
  EXPECT_FALSE(validator.Accept(&null_delta));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in field 1"), std::string::npos);

  // Method19 is the last method declared, and 20 lies just past it.
  wirra::Message past_the_end = EmptyRequest(20, 0);
  capture.Clear();
  EXPECT_FALSE(validator.Accept(&past_the_end));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
  // Dispatch refuses the ordinal by itself, without relying on the validator.
  EXPECT_FALSE(MediaControllerStubDispatch::Accept(&impl, &past_the_end));
  EXPECT_EQ(impl.calls, 0);
  // The message with the null duration was refused and not dispatched, so nothing was stored.
  EXPECT_TRUE(impl.deltas.empty());
}

TEST(MediaControllerManagerWirramTest, TokenIsRequired) {
  ScopedValidationReportCapture capture;
  wirra::Message m = CaptureMessage<MediaControllerManager>([](MediaControllerManager& m) {
    wirra::PendingRemote<MediaController> controller;
    m.Method0(controller.InitWithNewPipeAndPassReceiver(), base::UnguessableToken::Create());
  });
  // The receiver comes first, at offset 8, and the token's pointer follows at 16, which the report
  // calls field 2.
  memset(m.mutable_payload() + 16, 0, 8);
  EXPECT_FALSE(MediaControllerManagerRequestValidator().Accept(&m));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_NE(capture.last_text().find("null in field 2"), std::string::npos);
}

// Serves two interfaces at once. Both have a Method0, told apart by their parameters. The flags
// turn true when a value arrives absent, so a true flag shows both that the method ran and that it
// got nothing.
class ObserverImpl : public MediaControllerObserver, public MediaControllerImageObserver {
 public:
  // Set by a null info, despite the name: a real one would leave it false.
  void Method0(MediaSessionInfoPtr i) override { info_seen = !i; }
  void Method1(const std::optional<media_session::MediaMetadata>& m) override {
    metadata_absent = !m;
  }
  void Method2(const std::vector<MediaSessionAction>& a) override { actions = a; }
  void Method3(std::optional<base::UnguessableToken> t) override { token_absent = !t; }
  void Method4(std::optional<media_session::MediaPosition> p) override { position_absent = !p; }
  void Method0(int32_t value, const KvBitmap& bitmap) override {
    image_value = value;
    image_null = bitmap.isNull();
  }

  bool info_seen = false, metadata_absent = false, token_absent = false, position_absent = false;
  // Starts with one action so that an empty list at the end proves the empty list was delivered.
  std::vector<MediaSessionAction> actions{MediaSessionAction::kPlay};
  int32_t image_value = 0;
  bool image_null = false;
};

// Null pointers of the nullable parameters arrive as absent values; an
// empty action list arrives empty.
TEST(MediaControllerObserverWirramTest, NullValuesArriveAbsent) {
  ObserverImpl impl;
  MediaControllerObserverRequestValidator validator;
  wirra::Message messages[] = {
      CaptureMessage<MediaControllerObserver>(
          [](MediaControllerObserver& o) { o.Method0(nullptr); }),
      CaptureMessage<MediaControllerObserver>(
          [](MediaControllerObserver& o) { o.Method1(std::nullopt); }),
      CaptureMessage<MediaControllerObserver>([](MediaControllerObserver& o) { o.Method2({}); }),
      CaptureMessage<MediaControllerObserver>(
          [](MediaControllerObserver& o) { o.Method3(std::nullopt); }),
      CaptureMessage<MediaControllerObserver>(
          [](MediaControllerObserver& o) { o.Method4(std::nullopt); }),
  };
  // The five messages share one implementation but touch separate members, so their results can be
  // checked together afterwards.
  for (wirra::Message& m : messages) {
    ASSERT_TRUE(validator.Accept(&m));
    ASSERT_TRUE(MediaControllerObserverStubDispatch::Accept(&impl, &m));
  }
  EXPECT_TRUE(impl.info_seen);
  EXPECT_TRUE(impl.metadata_absent);
  EXPECT_TRUE(impl.actions.empty());
  EXPECT_TRUE(impl.token_absent);
  EXPECT_TRUE(impl.position_absent);

  // A default bitmap has no pixels and is null. It must still pass validation, and -5 shows that
  // the number beside it arrives intact.
  wirra::Message image = CaptureMessage<MediaControllerImageObserver>(
      [](MediaControllerImageObserver& o) { o.Method0(-5, KvBitmap()); });
  ASSERT_TRUE(MediaControllerImageObserverRequestValidator().Accept(&image));
  ASSERT_TRUE(MediaControllerImageObserverStubDispatch::Accept(&impl, &image));
  EXPECT_EQ(impl.image_value, -5);
  EXPECT_TRUE(impl.image_null);
}

}  // namespace
}  // namespace media_session::wirram
