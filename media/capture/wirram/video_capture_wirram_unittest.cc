/*
 * Tests the capture host and observer interfaces in three ways: calls over a bound pipe, messages
 * captured from a proxy instead of being delivered, and captured messages whose bytes are then
 * patched. A patched message goes to the request validator first; feedback then passes through the
 * stub dispatch into HostImpl, which keeps it so the test can compare the decoded fields.
 */
#include <stdint.h>
#include <string.h>

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "media/capture/wirram/video_capture.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::ScopedValidationReportCapture;

// Answers the two format queries with fixed lists and stores what Method0 and Method5 receive; the
// remaining calls do nothing.
class HostImpl : public VideoCaptureHost {
 public:
  void Method0(base::UnguessableToken, base::UnguessableToken, VideoCaptureParamsPtr,
               wirra::PendingRemote<VideoCaptureObserver> observer) override {
    observers.push_back(std::move(observer));
  }
  void Method1(base::UnguessableToken) override {}
  void Method2(base::UnguessableToken) override {}
  void Method3(base::UnguessableToken, base::UnguessableToken,
               VideoCaptureParamsPtr) override {}
  void Method4(base::UnguessableToken) override {}
  void Method5(base::UnguessableToken, int32_t, VideoCaptureFeedbackPtr feedback) override {
    feedbacks.push_back(std::move(feedback));
  }
  void GetDeviceSupportedFormats(base::UnguessableToken, base::UnguessableToken,
                                 GetDeviceSupportedFormatsCallback callback) override {
    std::vector<VideoCaptureFormatPtr> formats;
    formats.push_back(VideoCaptureFormat::New(gfx::Size(640, 480), 30.0f, PIXEL_FORMAT_NV12));
    formats.push_back(VideoCaptureFormat::New(gfx::Size(1280, 720), 60.0f, PIXEL_FORMAT_MJPEG));
    std::move(callback).Run(std::move(formats));
  }
  void GetDeviceFormatsInUse(base::UnguessableToken, base::UnguessableToken,
                             GetDeviceFormatsInUseCallback callback) override {
    std::move(callback).Run({});
  }
  void Method8(base::UnguessableToken, VideoCaptureFrameDropReason) override {}
  void Method9(base::UnguessableToken, const std::string&) override {}

  std::vector<wirra::PendingRemote<VideoCaptureObserver>> observers;
  std::vector<VideoCaptureFeedbackPtr> feedbacks;
};

class VideoCaptureWirramTest : public testing::Test {
 protected:
  // Runs one call against a proxy that writes into a local capture, so the host never sees the
  // message and the caller may patch, validate or dispatch it by hand. `send` must make at least
  // one call, since the first message is the one returned.
  template <typename Send>
  wirra::Message Capture(Send send) {
    wirra::test::MessageCapture capture;
    VideoCaptureHostProxy proxy(&capture);
    send(proxy);
    return std::move(capture.messages.at(0));
  }

  // Order matters: the task environment has to exist before the pipe is bound, and receiver_ is
  // initialised from both impl_ and remote_, so it comes after them and is destroyed before them.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  HostImpl impl_;
  wirra::Remote<VideoCaptureHost> remote_;
  wirra::Receiver<VideoCaptureHost> receiver_{&impl_, remote_.BindNewPipeAndPassReceiver()};
  const base::UnguessableToken device_ = base::UnguessableToken::Create();
};

TEST_F(VideoCaptureWirramTest, FormatRepliesReachTheCaller) {
  // The waiter turns the reply callback into a return value, so these calls make the full trip
  // through remote_, receiver_ and impl_.
  VideoCaptureHostAsyncWaiter waiter(remote_.get());
  std::vector<VideoCaptureFormatPtr> formats = waiter.GetDeviceSupportedFormats(device_, device_);
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0]->frame_size, gfx::Size(640, 480));
  // The capture list numbers formats without the media library's gaps.
  EXPECT_EQ(formats[1]->pixel_format, PIXEL_FORMAT_MJPEG);
  EXPECT_TRUE(waiter.GetDeviceFormatsInUse(device_, device_).empty());

  wirra::Message request = Capture([&](VideoCaptureHost& host) {
    host.GetDeviceSupportedFormats(device_, device_, base::DoNothing());
  });
  EXPECT_TRUE(request.has_flag(wirra::kMessageExpectsResponse));
  // A one-way dispatch refuses a method with a reply.
  EXPECT_FALSE(VideoCaptureHostStubDispatch::Accept(&impl_, &request));
}

TEST_F(VideoCaptureWirramTest, ObserverAndFeedbackFollowTheirRules) {
  ScopedValidationReportCapture capture;
  VideoCaptureHostRequestValidator validator;
  auto params = [] {
    return VideoCaptureParams::New(
        VideoCaptureFormat::New(gfx::Size(4, 4), 30.0f, PIXEL_FORMAT_I420),
        VideoCaptureBufferType::kSharedMemory, ResolutionChangePolicy::FIXED_RESOLUTION,
        PowerLineFrequency::DEFAULT, false);
  };
  // Without an observer: refused by the interface check of field 4.
  wirra::Message no_observer = Capture([&](VideoCaptureHost& host) {
    host.Method0(device_, device_, params(), wirra::PendingRemote<VideoCaptureObserver>());
  });
  EXPECT_FALSE(validator.Accept(&no_observer));
  EXPECT_EQ(capture.last_code(), wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE);

  // Feedback of version 0 reads without sizes or frame id, whatever the
  // bytes of the newer fields hold; version 1 has sizes but no frame id.
  for (uint32_t version : {0u, 1u, 2u}) {
    // Built anew in each round because the call below moves it away.
    auto feedback = VideoCaptureFeedback::New(0.5, 30.0f, 1000, true,
                                              std::vector<gfx::Size>{gfx::Size(2, 2)}, 9, true);
    wirra::Message message = Capture([&](VideoCaptureHost& host) {
      host.Method5(device_, 1, std::move(feedback));
    });
    // The pointer to the feedback record sits at payload byte 24 and holds an offset counted from
    // its own position: an offset of 8 would put the record at byte 32.
    const size_t record = 24 + *reinterpret_cast<const uint64_t*>(message.payload() + 24);
    uint32_t* header = reinterpret_cast<uint32_t*>(message.mutable_payload() + record);
    // The record starts with its size and then its version; seeing 40 here confirms the address
    // before anything is overwritten.
    ASSERT_EQ(header[0], 40u);
    header[1] = version;
    // Versions 1 and 2 pass with the same 40 bytes, so only version 0 needs its size changed to
    // match.
    if (version == 0)
      header[0] = 32;
    ASSERT_TRUE(validator.Accept(&message)) << version;
    ASSERT_TRUE(VideoCaptureHostStubDispatch::Accept(&impl_, &message)) << version;
    const VideoCaptureFeedback& read = *impl_.feedbacks.back();
    EXPECT_EQ(read.max_pixels, 1000);
    EXPECT_EQ(read.mapped_sizes.has_value(), version >= 1) << version;
    EXPECT_EQ(read.has_frame_id, version >= 2) << version;
    EXPECT_EQ(read.frame_id, version >= 2 ? 9 : 0) << version;
  }
}

TEST(VideoCaptureObserverWirramTest, CaptureResultsAreChecked) {
  ScopedValidationReportCapture capture;
  VideoCaptureObserverRequestValidator validator;
  // Sends a well-formed result, then overwrites the tag and value of the union that starts at
  // payload byte 8. Word 0 of the union is left as the proxy wrote it, so a refusal can only come
  // from the two patched words.
  auto result_message = [](uint32_t tag, uint32_t value) {
    wirra::test::MessageCapture out;
    VideoCaptureObserverProxy(&out).Method0(VideoCaptureResult::NewState(VideoCaptureState::ENDED));
    wirra::Message m = std::move(out.messages.at(0));
    uint32_t* union_words = reinterpret_cast<uint32_t*>(m.mutable_payload() + 8);
    union_words[1] = tag;
    union_words[2] = value;
    return m;
  };
  // Under tag 0 the value 4 passes and 5 is refused as an unknown enum value; under tag 1 even
  // 1000 passes. Tag 2 is refused for the tag itself, whatever its value.
  const struct {
    uint32_t tag, value;
    bool valid;
    wi::ValidationError code;
  } cases[] = {
      {0, 4, true, wi::VALIDATION_ERROR_NONE},
      {0, 5, false, wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {1, 1000, true, wi::VALIDATION_ERROR_NONE},
      {2, 0, false, wi::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
  };
  for (const auto& c : cases) {
    // Drops the previous case's report, so last_code() can only speak of this one.
    capture.Clear();
    wirra::Message m = result_message(c.tag, c.value);
    EXPECT_EQ(validator.Accept(&m), c.valid) << c.tag << " " << c.value;
    if (!c.valid) {
      EXPECT_EQ(capture.last_code(), c.code) << c.tag << " " << c.value;
    }
  }
}

}  // namespace
}  // namespace media::wirram
