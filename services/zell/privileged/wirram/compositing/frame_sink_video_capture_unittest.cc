// Video capture over real pipes: the capturer's ten methods, the overlay,
// the consumer and the per-frame callbacks; the capture target's writer and
// reader; what validation and the readers refuse.

#include <stdint.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/token.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell::wirram {
namespace {

using ::zell::FrameSinkId;
using ::zell::SubtreeCaptureId;
using ::zell::VideoCaptureTarget;
using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::test::Edit;
using wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG;
using wirra::test::ScopedValidationReportCapture;

// Stands in for the real capturer: a call adds its name to the log and its arguments overwrite the
// stored ones, so a test can check both the order of calls and the last values. The refusal tests
// rely on the log staying empty when a message is turned away before it reaches a method.
class Capturer : public FrameSinkVideoCapturer {
 public:
  void SetFormat(media::VideoPixelFormat f) override {
    log.push_back("SetFormat");
    format = f;
  }
  void SetMinCapturePeriod(base::TimeDelta d) override {
    log.push_back("SetMinCapturePeriod");
    period = d;
  }
  // Shares the period field with SetMinCapturePeriod, so the later of the two calls wins: 33 ms
  // followed by 2 s leaves 2 s.
  void SetMinSizeChangePeriod(base::TimeDelta d) override {
    log.push_back("SetMinSizeChangePeriod");
    period = d;
  }
  void SetResolutionConstraints(gfx::Size min, gfx::Size max, bool fixed) override {
    log.push_back("SetResolutionConstraints");
    max_size = max;
    fixed_aspect_ratio = fixed;
  }
  // The flag is kept only as the choice of log entry; false is logged as "no throttle".
  void SetAutoThrottlingEnabled(bool e) override { log.push_back(e ? "throttle" : "no throttle"); }
  void ChangeTarget(const std::optional<VideoCaptureTarget>& t, uint32_t crop) override {
    log.push_back("ChangeTarget");
    target = t;
    crop_version = crop;
  }
  // Takes ownership of the consumer's endpoint and keeps it unbound, which lets the test ask
  // whether a valid one came through the pipe.
  void Start(wirra::PendingRemote<FrameSinkVideoConsumer> c,
             BufferFormatPreference p) override {
    log.push_back("Start");
    consumer = std::move(c);
    preference = p;
  }
  void Stop() override { log.push_back("Stop"); }
  void RequestRefreshFrame() override { log.push_back("RequestRefreshFrame"); }
  // Logging "invalid" for an endpoint that did not survive the trip makes the log comparison check
  // the receiver too. The receiver itself isn't stored, so it is gone once the call is over.
  void CreateOverlay(int32_t index, wirra::PendingReceiver<FrameSinkVideoCaptureOverlay> r) override {
    log.push_back(r.is_valid() ? "CreateOverlay" : "invalid");
    stacking_index = index;
  }
  std::vector<std::string> log;
  media::VideoPixelFormat format = media::PIXEL_FORMAT_UNKNOWN;
  base::TimeDelta period;
  gfx::Size max_size;
  bool fixed_aspect_ratio = false;
  std::optional<VideoCaptureTarget> target;
  uint32_t crop_version = 0;
  wirra::PendingRemote<FrameSinkVideoConsumer> consumer;
  BufferFormatPreference preference = BufferFormatPreference::kDefault;
  int32_t stacking_index = 0;
};

// Keeps the last image and bounds without a log. SetBounds leaves the image alone, whereas
// SetImageAndBounds replaces both.
class Overlay : public FrameSinkVideoCaptureOverlay {
 public:
  void SetImageAndBounds(kelvar::wirram::BitmapN32Ptr i, gfx::RectF b) override {
    image = std::move(i);
    bounds = b;
  }
  void SetBounds(gfx::RectF b) override { bounds = b; }
  kelvar::wirram::BitmapN32Ptr image;
  gfx::RectF bounds;
};

// Implements the consumer and the per-frame callbacks in one object, so two receivers can be bound
// to it and a single log shows the order of calls across both pipes.
class Consumer : public FrameSinkVideoConsumer, public FrameSinkVideoConsumerFrameCallbacks {
 public:
  void OnFrameCaptured(media::wirram::VideoBufferHandlePtr d,
                       media::wirram::VideoFrameInfoPtr i,
                       gfx::Rect rect,
                       wirra::PendingRemote<FrameSinkVideoConsumerFrameCallbacks> c) override {
    log.push_back("OnFrameCaptured");
    data = std::move(d);
    info = std::move(i);
    content_rect = rect;
    // Held as a pending remote; the test moves it out later and binds it to call back to the
    // sender of the frame.
    callbacks = std::move(c);
  }
  void OnNewCropVersion(uint32_t v) override {
    log.push_back("OnNewCropVersion");
    crop_version = v;
  }
  void OnFrameWithEmptyRegionCapture() override { log.push_back("OnFrameWithEmptyRegionCapture"); }
  void OnStopped() override { log.push_back("OnStopped"); }
  // The text becomes part of the log entry, so comparing the log also compares the bytes that
  // arrived.
  void OnLog(const std::string& m) override { log.push_back("OnLog " + m); }
  void Done() override { log.push_back("Done"); }
  void ProvideFeedback(media::wirram::VideoCaptureFeedbackPtr f) override {
    log.push_back("ProvideFeedback");
    feedback = std::move(f);
  }
  std::vector<std::string> log;
  media::wirram::VideoBufferHandlePtr data;
  media::wirram::VideoFrameInfoPtr info;
  gfx::Rect content_rect;
  wirra::PendingRemote<FrameSinkVideoConsumerFrameCallbacks> callbacks;
  uint32_t crop_version = 0;
  media::wirram::VideoCaptureFeedbackPtr feedback;
};

// Builds a complete description of a 64 by 48 I420 frame whose rectangle covers the whole size. A
// fresh one is made per call because OnFrameCaptured takes it over by move.
media::wirram::VideoFrameInfoPtr FrameInfo() {
  media::VideoFrameMetadata metadata;
  metadata.capture_counter = 12;
  metadata.frame_rate = 30;
  return media::wirram::VideoFrameInfo::New(base::Milliseconds(40), metadata,
                                            media::PIXEL_FORMAT_I420, gfx::Size(64, 48),
                                            gfx::Rect(0, 0, 64, 48), false, std::nullopt, nullptr);
}

class FrameSinkVideoCaptureModuleTest : public testing::Test {
 protected:
  // As a fixture member it is built before the remotes and receivers in a test body and outlives
  // them. Its RunUntilIdle is what delivers the messages queued on the pipes.
  base::test::TaskEnvironment task_environment_;
};

// Queues ten calls on one pipe and drains it once, so the log has to show them in the order they
// were sent.
TEST_F(FrameSinkVideoCaptureModuleTest, CapturerMethodsReachTheImplementation) {
  Capturer capturer;
  wirra::Remote<FrameSinkVideoCapturer> remote;
  // Declared after the capturer and so destroyed before it; the receiver never points at a dead
  // implementation.
  wirra::Receiver<FrameSinkVideoCapturer> receiver(&capturer, remote.BindNewPipeAndPassReceiver());
  remote->SetFormat(media::PIXEL_FORMAT_NV12A);
  remote->SetMinCapturePeriod(base::Milliseconds(33));
  remote->SetMinSizeChangePeriod(base::Seconds(2));
  remote->SetResolutionConstraints(gfx::Size(1, 1), gfx::Size(1920, 1080), true);
  remote->SetAutoThrottlingEnabled(false);
  // Both ids have one zero half, which is allowed: only (0, 0) and the all-zero token are refused.
  remote->ChangeTarget(VideoCaptureTarget(FrameSinkId(0, 1), base::Token(0, 1)), 7);
  // The receiving end is dropped at once. The remote end stays valid as a handle, which is enough
  // for Start, since nothing is ever called on this consumer.
  wirra::PendingRemote<FrameSinkVideoConsumer> consumer;
  (void)consumer.InitWithNewPipeAndPassReceiver();
  remote->Start(std::move(consumer), BufferFormatPreference::kPreferGpuMemoryBuffer);
  remote->Stop();
  remote->RequestRefreshFrame();
  // The opposite direction to Start: the test keeps the remote end and the capturer is handed the
  // receiver.
  wirra::PendingRemote<FrameSinkVideoCaptureOverlay> overlay;
  // The index is signed, and a negative one has to arrive unchanged.
  remote->CreateOverlay(-3, overlay.InitWithNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(capturer.log,
            (std::vector<std::string>{"SetFormat", "SetMinCapturePeriod", "SetMinSizeChangePeriod",
                                      "SetResolutionConstraints", "no throttle", "ChangeTarget",
                                      "Start", "Stop", "RequestRefreshFrame", "CreateOverlay"}));
  EXPECT_EQ(static_cast<int>(capturer.format), static_cast<int>(media::PIXEL_FORMAT_NV12A));
  // Holds the value of SetMinSizeChangePeriod, the later of the two calls that write this field.
  EXPECT_EQ(capturer.period, base::Seconds(2));
  EXPECT_EQ(capturer.max_size, gfx::Size(1920, 1080));
  EXPECT_TRUE(capturer.fixed_aspect_ratio);
  EXPECT_EQ(capturer.target, VideoCaptureTarget(FrameSinkId(0, 1), base::Token(0, 1)));
  EXPECT_EQ(capturer.crop_version, 7u);
  EXPECT_TRUE(capturer.consumer.is_valid());
  EXPECT_EQ(capturer.preference, BufferFormatPreference::kPreferGpuMemoryBuffer);
  EXPECT_EQ(capturer.stacking_index, -3);
}

// Sends the forms of a target over a pipe first, then looks at the bytes the writer produces for
// them. The pipe is drained after each call because the capturer keeps only the latest target.
TEST_F(FrameSinkVideoCaptureModuleTest, TargetsWithAndWithoutSubTargets) {
  Capturer capturer;
  wirra::Remote<FrameSinkVideoCapturer> remote;
  wirra::Receiver<FrameSinkVideoCapturer> receiver(&capturer, remote.BindNewPipeAndPassReceiver());
  remote->ChangeTarget(std::nullopt, 1);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(capturer.target.has_value());
  remote->ChangeTarget(VideoCaptureTarget(FrameSinkId(2, 3)), 2);
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(capturer.target.has_value());
  // A target without a sub-target travels as a null union and must come back as the empty
  // alternative of the variant.
  EXPECT_TRUE(IsEntireTabCapture(capturer.target->sub_target));
  remote->ChangeTarget(VideoCaptureTarget(FrameSinkId(2, 3), SubtreeCaptureId(9)), 3);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(capturer.target, VideoCaptureTarget(FrameSinkId(2, 3), SubtreeCaptureId(9)));

  // The writer: tag 0 with a 16-byte record, tag 1 with a 24-byte record,
  // the null union for no sub-target.
  const struct {
    VideoCaptureTarget target;
    // The size stored in the union itself, where 0 marks the null union; member_size is the size
    // stored at the head of the record the union points to. For the token that is an 8-byte header
    // plus two 8-byte halves, 24 in total.
    uint32_t union_size;
    uint32_t tag;
    uint32_t member_size;
  } kCases[] = {
      {VideoCaptureTarget(FrameSinkId(1, 1)), 0, 0, 0},
      {VideoCaptureTarget(FrameSinkId(1, 1), SubtreeCaptureId(4)), 16, 0, 16},
      {VideoCaptureTarget(FrameSinkId(1, 1), base::Token(5, 6)), 16, 1, 24},
  };
  for (const auto& c : kCases) {
    // No pipe is involved here: the call is captured as a message so that its payload can be read
    // in place.
    wirra::Message message = CaptureMessage<FrameSinkVideoCapturer>(
        [&](FrameSinkVideoCapturer& p) { p.ChangeTarget(c.target, 0); });
    const auto* params =
        reinterpret_cast<const internal::FrameSinkVideoCapturer_ChangeTarget_Params_Data*>(
            message.payload());
    // Get follows the pointer stored inside the message, so the result is good only while the
    // message lives.
    const auto* target = params->target.Get();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->sub_target.size, c.union_size);
    // A null union has no record behind it, so its tag and pointer must not be looked at.
    if (c.union_size) {
      EXPECT_EQ(target->sub_target.tag, c.tag);
      // The pointer is read through the subtree member for both tags, because the members share
      // the same storage. Only the first word of the record is used, and that is its size
      // whichever member was written.
      const auto* member = reinterpret_cast<const uint32_t*>(
          target->sub_target.data.f_subtree_capture_id.Get());
      EXPECT_EQ(member[0], c.member_size);
    }
  }
}

// Follows a frame from sender to consumer and back through its callbacks, then exercises the
// overlay on a pipe of its own.
TEST_F(FrameSinkVideoCaptureModuleTest, ConsumerOverlayAndCallbacks) {
  Consumer consumer;
  wirra::Remote<FrameSinkVideoConsumer> remote;
  wirra::Receiver<FrameSinkVideoConsumer> receiver(&consumer, remote.BindNewPipeAndPassReceiver());
  wirra::Remote<FrameSinkVideoConsumerFrameCallbacks> callbacks;
  // The second receiver on the same consumer object; calls to the callbacks land in the same log
  // as calls to the consumer.
  wirra::Receiver<FrameSinkVideoConsumerFrameCallbacks> callbacks_receiver(
      &consumer, callbacks.BindNewPipeAndPassReceiver());
  // Unbind turns the bound remote back into one that can travel as an argument, while its receiver
  // stays bound to the consumer. Create returns a region together with a writable mapping, and
  // only the read-only region is sent.
  remote->OnFrameCaptured(
      media::wirram::VideoBufferHandle::NewReadOnlyShmemRegion(
          base::ReadOnlySharedMemoryRegion::Create(4096).region),
      FrameInfo(), gfx::Rect(1, 2, 30, 40), callbacks.Unbind());
  remote->OnNewCropVersion(5);
  remote->OnFrameWithEmptyRegionCapture();
  remote->OnStopped();
  // The byte 0xff can't occur in valid UTF-8, so this shows that log text is carried byte for byte
  // and not checked or replaced.
  remote->OnLog("log \xff text");
  task_environment_.RunUntilIdle();
  // Asserted and not merely expected, because the next line dereferences it.
  ASSERT_TRUE(consumer.data);
  EXPECT_TRUE(consumer.data->is_read_only_shmem_region());
  ASSERT_TRUE(consumer.info);
  EXPECT_EQ(consumer.info->metadata.capture_counter, 12);
  EXPECT_EQ(consumer.info->coded_size, gfx::Size(64, 48));
  EXPECT_EQ(consumer.content_rect, gfx::Rect(1, 2, 30, 40));
  EXPECT_EQ(consumer.crop_version, 5u);

  // Binds the endpoint that arrived with the frame, which leaves consumer.callbacks empty. Calls
  // on it travel back over the pipe made at the top of the test.
  wirra::Remote<FrameSinkVideoConsumerFrameCallbacks> frame(std::move(consumer.callbacks));
  frame->Done();
  frame->ProvideFeedback(media::wirram::VideoCaptureFeedback::New(
      0.5, 30.0f, 1 << 20, true, std::vector<gfx::Size>{gfx::Size(640, 480)}, 3, true));
  task_environment_.RunUntilIdle();
  // The last two entries come from the callbacks pipe. They are sure to follow the others because
  // they were sent after the first pipe had been drained.
  EXPECT_EQ(consumer.log, (std::vector<std::string>{
                              "OnFrameCaptured", "OnNewCropVersion", "OnFrameWithEmptyRegionCapture",
                              "OnStopped", "OnLog log \xff text", "Done", "ProvideFeedback"}));
  ASSERT_TRUE(consumer.feedback);
  EXPECT_EQ(consumer.feedback->mapped_sizes, std::vector<gfx::Size>{gfx::Size(640, 480)});

  Overlay overlay;
  wirra::Remote<FrameSinkVideoCaptureOverlay> overlay_remote;
  wirra::Receiver<FrameSinkVideoCaptureOverlay> overlay_receiver(
      &overlay, overlay_remote.BindNewPipeAndPassReceiver());
  // Two by two pixels at 4 bytes each need 16 bytes; the 12 that aren't listed are zero.
  const uint8_t pixels[16] = {1, 2, 3, 4};
  overlay_remote->SetImageAndBounds(
      kelvar::wirram::BitmapN32::New(
          kelvar::wirram::BitmapN32ImageInfo::New(kPremul_KvAlphaType, 2, 2, std::nullopt,
                                                  std::nullopt),
          wirra_base::BigBuffer(base::span<const uint8_t>(pixels))),
      gfx::RectF(0.5f, 0.5f, 0.25f, 0.25f));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(overlay.image);
  EXPECT_EQ(overlay.image->image_info->width, 2);
  EXPECT_EQ(overlay.bounds, gfx::RectF(0.5f, 0.5f, 0.25f, 0.25f));
  // Changes the bounds without sending an image again.
  overlay_remote->SetBounds(gfx::RectF(0, 0, 1, 1));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(overlay.bounds, gfx::RectF(0, 0, 1, 1));
}

using ChangeTargetParams = internal::FrameSinkVideoCapturer_ChangeTarget_Params_Data;

// Writes a ChangeTarget message without delivering it. The writer doesn't check the ids, so even a
// target that the reader refuses, such as frame sink id (0, 0), can be made this way.
wirra::Message ChangeTarget(const VideoCaptureTarget& target) {
  return CaptureMessage<FrameSinkVideoCapturer>(
      [&](FrameSinkVideoCapturer& p) { p.ChangeTarget(target, 0); });
}

// Builds messages with one bad value apiece and dispatches them directly. A value that a reader
// turns down is reported as a failed deserialization, while a bad tag or a bad buffer preference
// is reported under a code of its own.
TEST_F(FrameSinkVideoCaptureModuleTest, RefusalsOfTheCapturer) {
  const struct {
    const char* name;
    // A function and not a message, so that the message is built inside the loop, just before it
    // is dispatched.
    std::function<wirra::Message()> make;
    wirra::internal::ValidationError code;
    // The method's position in the interface counted from 0, such as 3 for
    // SetResolutionConstraints and 5 for ChangeTarget. Without a value the ordinal isn't compared.
    std::optional<uint32_t> ordinal;
    const char* text;
  } kCases[] = {
      {"pixel format 40",
       [] {
         return CaptureMessage<FrameSinkVideoCapturer>([](FrameSinkVideoCapturer& p) {
           // One past the last format, 39. The writer lets it through, so the message needs no
           // editing.
           p.SetFormat(static_cast<media::VideoPixelFormat>(40));
         });
       },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 0u, ""},
      {"negative size",
       [] {
         // gfx::Size clamps negative lengths to zero, so a negative height can only be put in
         // after the message has been written.
         return Edit<internal::FrameSinkVideoCapturer_SetResolutionConstraints_Params_Data>(
             CaptureMessage<FrameSinkVideoCapturer>([](FrameSinkVideoCapturer& p) {
               p.SetResolutionConstraints(gfx::Size(1, 1), gfx::Size(2, 2), false);
             }),
             [](auto* p) { p->max_size.Get()->height = -2; });
       },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 3u, ""},
      {"frame sink id 0, 0",
       [] { return ChangeTarget(VideoCaptureTarget(FrameSinkId(0, 0))); },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 5u, ""},
      {"subtree id 0",
       [] {
         return Edit<ChangeTargetParams>(
             ChangeTarget(VideoCaptureTarget(FrameSinkId(1, 1), SubtreeCaptureId(1))),
             [](auto* p) {
               // Counted in 32-bit words, the record has its header in words 0 and 1 and the id in
               // word 2.
               reinterpret_cast<uint32_t*>(
                   p->target.Get()->sub_target.data.f_subtree_capture_id.Get())[2] = 0;
             });
       },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 5u, ""},
      {"empty token",
       [] {
         // The first half of the token is already zero, so clearing the second half is enough to
         // make it empty.
         return Edit<ChangeTargetParams>(
             ChangeTarget(VideoCaptureTarget(FrameSinkId(1, 1), base::Token(0, 1))),
             [](auto* p) {
               // Counted in 64-bit words, the header is word 0 and the halves of the token are
               // words 1 and 2.
               reinterpret_cast<uint64_t*>(
                   p->target.Get()->sub_target.data.f_region_capture_crop_id.Get())[2] = 0;
             });
       },
       VALIDATION_ERROR_DESERIALIZATION_FAILED, 5u, ""},
      {"tag 2",
       [] {
         return Edit<ChangeTargetParams>(
             ChangeTarget(VideoCaptureTarget(FrameSinkId(1, 1), SubtreeCaptureId(1))),
             [](auto* p) { p->target.Get()->sub_target.tag = 2; });
       },
       VALIDATION_ERROR_UNKNOWN_UNION_TAG, std::nullopt, "unknown tag in VideoCaptureSubTarget"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Capturer capturer;
    wirra::Message message = c.make();
    // Created after the message and right before the dispatch, so it collects only the reports
    // that the dispatch causes.
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<FrameSinkVideoCapturer>(&capturer, message));
    // A refused message must be dropped whole, with no method called.
    EXPECT_TRUE(capturer.log.empty());
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].code, c.code);
    EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.FrameSinkVideoCapturer");
    if (c.ordinal) {
      EXPECT_EQ(capture.reports()[0].method_ordinal, c.ordinal);
    }
    EXPECT_NE(capture.reports()[0].text().find(c.text), std::string::npos);
  }

  // Start with a preference of 2 or -1 fails validation; 0 and 1 pass.
  for (int32_t value : {2, -1, 0, 1}) {
    // A valid consumer is supplied so that the preference is the only thing that can be refused.
    // It is made anew for each value because it is moved into the message.
    wirra::PendingRemote<FrameSinkVideoConsumer> consumer;
    (void)consumer.InitWithNewPipeAndPassReceiver();
    wirra::Message message = Edit<internal::FrameSinkVideoCapturer_Start_Params_Data>(
        CaptureMessage<FrameSinkVideoCapturer>([&](FrameSinkVideoCapturer& p) {
          p.Start(std::move(consumer), BufferFormatPreference::kDefault);
        }),
        [&](auto* p) {
          // Written straight into the message, since the values 2 and -1 have no enumerator.
          p->buffer_format_preference =
              static_cast<decltype(p->buffer_format_preference)>(value);
        });
    Capturer capturer;
    ScopedValidationReportCapture capture;
    EXPECT_EQ(Dispatch<FrameSinkVideoCapturer>(&capturer, message), value == 0 || value == 1)
        << value;
    if (value >= 2 || value < 0) {
      // Unlike the pixel format, this enum is reported as an unknown value and not as a failed
      // deserialization.
      EXPECT_EQ(capture.last_code(), VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
    }
  }
  // Pixel format 39 is the last one read.
  Capturer capturer;
  // The counterpart of the format 40 case above: together they fix the limit from both sides.
  wirra::Message last = CaptureMessage<FrameSinkVideoCapturer>(
      [](FrameSinkVideoCapturer& p) { p.SetFormat(media::PIXEL_FORMAT_MAX); });
  EXPECT_TRUE(Dispatch<FrameSinkVideoCapturer>(&capturer, last));
}

// Checks the same for the other two interfaces: one report, the right interface name and, for the
// consumer, no call made.
TEST_F(FrameSinkVideoCaptureModuleTest, RefusalsOfTheOverlayAndTheConsumer) {
  {
    Overlay overlay;
    // As with sizes, gfx::RectF doesn't keep a negative width, so it is written into a finished
    // message.
    wirra::Message message = Edit<internal::FrameSinkVideoCaptureOverlay_SetBounds_Params_Data>(
        CaptureMessage<FrameSinkVideoCaptureOverlay>(
            [](FrameSinkVideoCaptureOverlay& p) { p.SetBounds(gfx::RectF(0, 0, 1, 1)); }),
        [](auto* p) { p->bounds.Get()->width = -1; });
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<FrameSinkVideoCaptureOverlay>(&overlay, message));
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].code, VALIDATION_ERROR_DESERIALIZATION_FAILED);
    EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.FrameSinkVideoCaptureOverlay");
    EXPECT_EQ(capture.reports()[0].method_ordinal, 1u);
  }
  using Captured = internal::FrameSinkVideoConsumer_OnFrameCaptured_Params_Data;
  // Returns a complete, acceptable frame message, so whatever a case edits is the sole reason for
  // its refusal. The region and the callbacks are moved into the message, which is why each case
  // needs a new one.
  const auto frame = [] {
    wirra::PendingRemote<FrameSinkVideoConsumerFrameCallbacks> callbacks;
    (void)callbacks.InitWithNewPipeAndPassReceiver();
    return CaptureMessage<FrameSinkVideoConsumer>([&](FrameSinkVideoConsumer& p) {
      p.OnFrameCaptured(media::wirram::VideoBufferHandle::NewReadOnlyShmemRegion(
                            base::ReadOnlySharedMemoryRegion::Create(64).region),
                        FrameInfo(), gfx::Rect(0, 0, 8, 8), std::move(callbacks));
    });
  };
  // The first two edits leave the layout intact and fail when the values are read. Setting the
  // union's size to 0 makes the data null, which is reported as an unexpected null because a frame
  // must carry data.
  const struct {
    const char* name;
    std::function<void(Captured*)> edit;
    wirra::internal::ValidationError code;
  } kCases[] = {
      {"negative content rect", [](Captured* p) { p->content_rect.Get()->height = -8; },
       VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"pixel format 41", [](Captured* p) { p->info.Get()->pixel_format = 41; },
       VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"null data", [](Captured* p) { p->data.size = 0; }, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Consumer consumer;
    // The edit works on the payload through a typed pointer before anything has been validated.
    wirra::Message message = Edit<Captured>(frame(), c.edit);
    ScopedValidationReportCapture capture;
    EXPECT_FALSE(Dispatch<FrameSinkVideoConsumer>(&consumer, message));
    EXPECT_TRUE(consumer.log.empty());
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].code, c.code);
    EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.FrameSinkVideoConsumer");
  }
}

}  // namespace
}  // namespace zell::wirram
