/*
 * Drives a capturer against a fake sink, a fake manager and a recording consumer, all on mock
 * time. The fake sink keeps the copy requests it receives until a test answers them by index,
 * which lets tests finish copies late, out of order or as failures. The consumer records frames
 * and events, and holds on to each frame's callbacks, so delivered frames stay in flight until a
 * test lets them go. Calls that cross a pipe take effect only when the task environment runs,
 * hence the RunUntilIdle calls before results are checked.
 */
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/trace_recorder.h"
#include "components/zell/service/frame_sinks/video_capture/test/fake_capturable_frame_sink.h"
#include "components/zell/service/frame_sinks/video_capture/test/recording_frame_sink_video_consumer.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/copy_output_request.h"

namespace zell {
namespace {

constexpr FrameSinkId kSinkId(3, 1);
constexpr gfx::Size kSourceSize(100, 60);

// Owns a capturer with no GPU memory buffer context provider, an oracle built with false, and the
// fakes around it. The capturer keeps raw pointers to the manager and the sink.
class FrameSinkVideoCapturerImplTest : public testing::Test {
 protected:
  FrameSinkVideoCapturerImplTest() {
    // The manager needs the sink before any ChangeTarget call, since it is what resolves a
    // target's id to a sink.
    manager_.sink = &sink_;
    capturer_ = std::make_unique<FrameSinkVideoCapturerImpl>(
        &manager_, nullptr, remote_.BindNewPipeAndPassReceiver(),
        std::make_unique<media::VideoCaptureOracle>(false), false);
  }
  // Without the explicit reset, |receiver_| and |consumer_|, declared after the capturer, would be
  // destroyed before it.
  ~FrameSinkVideoCapturerImplTest() override { capturer_.reset(); }

  void Start(RecordingFrameSinkVideoConsumer* consumer,
             wirra::Receiver<wirram::FrameSinkVideoConsumer>* receiver) {
    capturer_->Start(receiver->BindNewPipeAndPassRemote(),
                     wirram::BufferFormatPreference::kDefault);
  }
  // Equal minimum and maximum sizes pin the capture to the source's 100x60, so content is not
  // scaled. Start comes last, with the target and limits in place, and its refresh makes capture 0
  // when the region can be captured.
  void StartWithTarget(const VideoCaptureTarget& target = VideoCaptureTarget(kSinkId)) {
    capturer_->SetMinCapturePeriod(base::Milliseconds(10));
    capturer_->SetResolutionConstraints(kSourceSize, kSourceSize, false);
    capturer_->ChangeTarget(target, 0);
    Start(&consumer_, &receiver_);
    env_.RunUntilIdle();
  }
  // A damage report a capture period after the last.
  void Damage(const gfx::Rect& rect = gfx::Rect(10, 10, 4, 4)) {
    // 20 ms is beyond the 10 ms period set by StartWithTarget, so the oracle does not turn the
    // event down for coming too soon.
    env_.FastForwardBy(base::Milliseconds(20));
    capturer_->OnFrameDamaged(kSourceSize, rect, base::TimeTicks::Now(), sink_.metadata);
  }

  // Declared first so that mock time and the task queue exist before the pipes and outlive them.
  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeCapturableFrameSink sink_{kSinkId, kSourceSize};
  FakeFrameSinkVideoCapturerManager manager_;
  wirra::Remote<wirram::FrameSinkVideoCapturer> remote_;
  std::unique_ptr<FrameSinkVideoCapturerImpl> capturer_;
  RecordingFrameSinkVideoConsumer consumer_;
  wirra::Receiver<wirram::FrameSinkVideoConsumer> receiver_{&consumer_};
};

// Covers both floors, including 33332 us, one microsecond short of the low resolution floor, and
// values above the floor, which pass unchanged.
TEST_F(FrameSinkVideoCapturerImplTest, MinCapturePeriodIsClamped) {
  struct Case {
    base::TimeDelta requested;
    bool high_resolution;
    base::TimeDelta expected;
  } cases[] = {
      {base::TimeDelta(), true, base::Milliseconds(1)},
      {base::TimeDelta(), false, base::Microseconds(33333)},
      {base::Milliseconds(20), false, base::Microseconds(33333)},
      {base::Microseconds(33332), false, base::Microseconds(33333)},
      {base::Milliseconds(40), false, base::Milliseconds(40)},
      {base::Milliseconds(5), true, base::Milliseconds(5)},
  };
  for (const Case& c : cases) {
    // The resolution must be set before the period, since the clamp is applied when the period is
    // set.
    capturer_->SetClockIsHighResolutionForTesting(c.high_resolution);
    capturer_->SetMinCapturePeriod(c.requested);
    EXPECT_EQ(capturer_->oracle()->min_capture_period(), c.expected)
        << c.requested << " high resolution " << c.high_resolution;
  }
}

TEST_F(FrameSinkVideoCapturerImplTest, ResolutionConstraintsOutsideTheLimitsAreRefused) {
  // Valid starting constraints, so that a refused case has known values to leave in place.
  capturer_->SetResolutionConstraints(gfx::Size(10, 10), gfx::Size(20, 20), true);
  // The refused cases each break one rule on one axis: a zero minimum, a maximum of 32768, or a
  // maximum one below the minimum. The last case shows that 32767 itself is accepted.
  struct Case {
    gfx::Size min, max;
    bool accepted;
  } cases[] = {
      {{0, 10}, {100, 100}, false},       {{10, 0}, {100, 100}, false},
      {{10, 10}, {32768, 100}, false},    {{10, 10}, {100, 32768}, false},
      {{100, 100}, {99, 200}, false},     {{100, 100}, {200, 99}, false},
      {{2, 2}, {32767, 32767}, true},
  };
  for (const Case& c : cases) {
    // Read afresh for each case, because an accepted one changes what a later refusal must
    // preserve.
    const gfx::Size old_min = capturer_->oracle()->min_capture_size();
    const gfx::Size old_max = capturer_->oracle()->max_capture_size();
    capturer_->SetResolutionConstraints(c.min, c.max, false);
    if (c.accepted) {
      EXPECT_EQ(capturer_->oracle()->min_capture_size(), c.min);
      EXPECT_EQ(capturer_->oracle()->max_capture_size(), c.max);
    } else {
      EXPECT_EQ(capturer_->oracle()->min_capture_size(), old_min) << c.min.ToString();
      EXPECT_EQ(capturer_->oracle()->max_capture_size(), old_max) << c.max.ToString();
    }
  }
}

// The first two checks rely on the default I420 format, so they must come before SetFormat. There
// 641 rounds down to 640 and 1 is raised to 2, while a negative side also ends at the minimum of
// 2. ARGB has no even rule, only a minimum of 1.
TEST_F(FrameSinkVideoCapturerImplTest, SizeAndRectArithmetic) {
  EXPECT_EQ(capturer_->AdjustSizeForPixelFormat(gfx::Size(641, 1)), gfx::Size(640, 2));
  EXPECT_EQ(capturer_->AdjustSizeForPixelFormat(gfx::Size(-3, 7)), gfx::Size(2, 6));
  capturer_->SetFormat(media::PIXEL_FORMAT_ARGB);
  EXPECT_EQ(capturer_->AdjustSizeForPixelFormat(gfx::Size(0, -5)), gfx::Size(1, 1));
  EXPECT_EQ(capturer_->AdjustSizeForPixelFormat(gfx::Size(641, 1)), gfx::Size(641, 1));

  using Impl = FrameSinkVideoCapturerImpl;
  EXPECT_EQ(Impl::ExpandRectToI420SubsampleBoundaries(gfx::Rect(3, 5, 4, 4)),
            gfx::Rect(2, 4, 6, 6));
  // A rect already on even edges is returned unchanged, so expanding twice is the same as
  // expanding once.
  EXPECT_EQ(Impl::ExpandRectToI420SubsampleBoundaries(gfx::Rect(2, 4, 6, 6)),
            gfx::Rect(2, 4, 6, 6));
  EXPECT_EQ(Impl::ExpandRectToI420SubsampleBoundaries(gfx::Rect(0, 0, 1, 1)),
            gfx::Rect(0, 0, 2, 2));
}

TEST_F(FrameSinkVideoCapturerImplTest, RefreshDelayFollowsTheOracle) {
  capturer_->SetMinCapturePeriod(base::Milliseconds(600));
  // Twice 600 ms would be 1.2 s, so the one second cap applies.
  EXPECT_EQ(capturer_->GetDelayBeforeNextRefreshAttempt(), base::Seconds(1));
  // A second capturer with its own oracle, so the period set above plays no part. Its receiver is
  // unbound, as it is driven by direct calls alone.
  auto capturer = std::make_unique<FrameSinkVideoCapturerImpl>(
      &manager_, nullptr, wirra::PendingReceiver<wirram::FrameSinkVideoCapturer>(),
      std::make_unique<media::VideoCaptureOracle>(false), false);
  capturer->SetMinCapturePeriod(base::Milliseconds(33));
  EXPECT_EQ(capturer->GetDelayBeforeNextRefreshAttempt(), base::Milliseconds(66));
}

TEST_F(FrameSinkVideoCapturerImplTest, UnsupportedFormatsChangeNothing) {
  capturer_->SetFormat(media::PIXEL_FORMAT_YV12);
  EXPECT_EQ(capturer_->pixel_format(), media::PIXEL_FORMAT_I420);
  // No GPU memory buffer context provider here, so NV12 is refused too.
  capturer_->SetFormat(media::PIXEL_FORMAT_NV12);
  EXPECT_EQ(capturer_->pixel_format(), media::PIXEL_FORMAT_I420);
  capturer_->SetFormat(media::PIXEL_FORMAT_ARGB);
  EXPECT_EQ(capturer_->pixel_format(), media::PIXEL_FORMAT_ARGB);
}

// Attaching as a client and counting as a capture are separate steps: resolving a target does the
// first, and the second waits for Start. Both are undone when the sink goes away.
TEST_F(FrameSinkVideoCapturerImplTest, TargetResolutionAttachesAndCountsStartedCapture) {
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 0);
  ASSERT_EQ(capturer_->resolved_target(), &sink_);
  EXPECT_EQ(sink_.clients.size(), 1u);
  EXPECT_EQ(sink_.capturing, 0);
  Start(&consumer_, &receiver_);
  EXPECT_EQ(sink_.capturing, 1);
  // The same sink again changes nothing.
  capturer_->SetResolvedTarget(&sink_);
  EXPECT_EQ(sink_.clients.size(), 1u);
  capturer_->OnTargetWillGoAway();
  EXPECT_TRUE(sink_.clients.empty());
  EXPECT_EQ(sink_.capturing, 0);
  // The manager knows no sink with this id, so the target stays unresolved.
  capturer_->ChangeTarget(VideoCaptureTarget(FrameSinkId(9, 9)), 0);
  EXPECT_EQ(capturer_->resolved_target(), nullptr);
}

// The replaced consumer hears exactly one "stopped", and the new one hears nothing, so the restart
// must not send the event to the wrong pipe.
TEST_F(FrameSinkVideoCapturerImplTest, StartTwiceStopsTheFirstConsumer) {
  capturer_->Stop();  // Not started: nothing.
  Start(&consumer_, &receiver_);
  RecordingFrameSinkVideoConsumer second;
  wirra::Receiver<wirram::FrameSinkVideoConsumer> second_receiver(&second);
  Start(&second, &second_receiver);
  env_.RunUntilIdle();
  EXPECT_EQ(consumer_.events, std::vector<std::string>{"stopped"});
  EXPECT_TRUE(second.events.empty());
  EXPECT_TRUE(capturer_->IsVideoCaptureStarted());
}

TEST_F(FrameSinkVideoCapturerImplTest, CropVersionsAreSentOnlyWhenChangedAndBound) {
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 1);  // No consumer: stored only.
  Start(&consumer_, &receiver_);
  // Same value as the one stored before Start, so nothing is sent even though a consumer is now
  // bound.
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 1);
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 2);
  env_.RunUntilIdle();
  EXPECT_EQ(consumer_.Count("crop 2"), 1);
  EXPECT_EQ(consumer_.Count("crop 1"), 0);
}

// The region is empty from the start, so the first capture attempt reports it and later ones must
// stay silent.
TEST_F(FrameSinkVideoCapturerImplTest, EmptyRegionOfARegionTargetIsReportedOnce) {
  sink_.sub_target_region = gfx::Rect();
  StartWithTarget(VideoCaptureTarget(kSinkId, base::Token(1, 2)));
  Damage();
  Damage();
  // At least three times the longest refresh delay, so retries happen within it and would show up
  // as extra reports.
  env_.FastForwardBy(base::Seconds(3));  // Refresh retries.
  EXPECT_EQ(consumer_.Count("empty"), 1);
  EXPECT_TRUE(sink_.requests.empty());
}

TEST_F(FrameSinkVideoCapturerImplTest, UncontainedCaptureRegionIsDroppedAndRetried) {
  // Spans x from 50 to 150, past the right edge of the 100 wide source.
  sink_.sub_target_region = gfx::Rect(50, 0, 100, 60);
  StartWithTarget(VideoCaptureTarget(kSinkId, SubtreeCaptureId(4u)));
  EXPECT_TRUE(sink_.requests.empty());
  EXPECT_TRUE(capturer_->refresh_timer_running_for_testing());
}

// Captures 0 to 3 are requested 20 ms apart and answered in the order 0, 2, 3, 1. Answers 2 and 3
// have to wait, and the failure of 1 must release them rather than block the queue.
TEST_F(FrameSinkVideoCapturerImplTest, DeliveryFollowsCaptureOrder) {
  base::HistogramTester histograms;
  StartWithTarget();
  ASSERT_EQ(sink_.requests.size(), 1u);  // The refresh at Start.
  Damage();
  Damage();
  Damage();
  ASSERT_EQ(sink_.requests.size(), 4u);
  sink_.Answer(0);
  env_.RunUntilIdle();
  EXPECT_EQ(consumer_.frames.size(), 1u);
  sink_.Answer(2);
  sink_.Answer(3);
  env_.RunUntilIdle();
  EXPECT_EQ(consumer_.frames.size(), 1u);  // Capture 1 holds the later ones back.
  sink_.Answer(1, /*succeed=*/false);      // Fails: skipped in its turn.
  env_.RunUntilIdle();
  ASSERT_EQ(consumer_.frames.size(), 3u);
  EXPECT_EQ(consumer_.frames[0].info->metadata.capture_counter, 0);
  EXPECT_EQ(consumer_.frames[1].info->metadata.capture_counter, 2);
  EXPECT_EQ(consumer_.frames[2].info->metadata.capture_counter, 3);
  EXPECT_EQ(consumer_.frames[0].info->timestamp, base::TimeDelta());
  // This is capture 2, requested 40 ms after capture 0. Timestamps follow the capture times, so
  // the skipped capture leaves a gap.
  EXPECT_EQ(consumer_.frames[1].info->timestamp, base::Milliseconds(40));
  // Three delivered frames are still held by the consumer; the failed capture no longer counts.
  EXPECT_EQ(capturer_->num_frames_in_flight(), 3);
  histograms.ExpectBucketCount("Zell.FrameSinkVideoCapturer.I420.CaptureSucceeded", true, 3);
  histograms.ExpectBucketCount("Zell.FrameSinkVideoCapturer.I420.CaptureSucceeded", false, 1);
  histograms.ExpectTotalCount("Zell.FrameSinkVideoCapturer.TotalDuration", 3);

  // Done, then pipe closure, releases once; closure without Done releases too.
  consumer_.frames[0].callbacks->Done();
  consumer_.frames[0].callbacks.reset();
  consumer_.frames[1].callbacks.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(capturer_->num_frames_in_flight(), 1);
}

// The consumer keeps its frames, so each round adds one in flight. The loop's last capture is made
// with five out; the Damage after it sees six, and 6 / 10 / 0.6 reaches 1.0.
TEST_F(FrameSinkVideoCapturerImplTest, SixFramesInFlightIsNearlyPipelineLimited) {
  base::test::TraceRecorder traces;
  StartWithTarget();
  for (int i = 0; i < 6; ++i) {
    // Capture 0 comes from the refresh at Start, so the first round needs no damage.
    if (i > 0)
      Damage();
    sink_.Answer(static_cast<size_t>(i));
    env_.RunUntilIdle();
    // Five in flight: 0.8333 of the target, nothing traced.
    EXPECT_EQ(traces.CountEvents("NearlyPipelineLimited"), 0u) << i;
  }
  ASSERT_EQ(capturer_->num_frames_in_flight(), 6);
  Damage();
  EXPECT_EQ(traces.CountEvents("NearlyPipelineLimited"), 1u);
  EXPECT_EQ(traces.CountEvents("SetResolvedTarget"), 1u);
}

TEST_F(FrameSinkVideoCapturerImplTest, UpdateRectIsTheScaledDamageOfAWholeSinkTarget) {
  capturer_->SetMinCapturePeriod(base::Milliseconds(10));
  capturer_->SetResolutionConstraints(gfx::Size(50, 30), gfx::Size(50, 30), false);
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 0);
  Start(&consumer_, &receiver_);
  // The first frame has to be finished so that the next capture reports only the damage that
  // follows.
  sink_.Answer(0);
  env_.RunUntilIdle();
  // Two damaged areas: their union, halved into the 50x30 content and
  // grown to even edges.
  capturer_->InvalidateRect(gfx::Rect(10, 10, 4, 4));
  Damage(gfx::Rect(30, 20, 6, 6));
  ASSERT_EQ(sink_.requests.size(), 2u);
  sink_.Answer(1);
  env_.RunUntilIdle();
  ASSERT_EQ(consumer_.frames.size(), 2u);
  // The union spans 10..36 by 10..26. Halved it is 5..18 by 5..13, and on even edges 4..18 by
  // 4..14, that is (4,4) 14x10.
  EXPECT_EQ(consumer_.frames[1].info->metadata.capture_update_rect, gfx::Rect(4, 4, 14, 10));
}

TEST_F(FrameSinkVideoCapturerImplTest, RegionRectIsInDipsOfTheSource) {
  sink_.metadata.device_scale_factor = 2.0f;
  sink_.sub_target_region = gfx::Rect(10, 10, 31, 21);
  StartWithTarget(VideoCaptureTarget(kSinkId, base::Token(3, 3)));
  ASSERT_EQ(sink_.requests.size(), 1u);
  EXPECT_EQ(sink_.requests[0]->area(), gfx::Rect(10, 10, 31, 21));
  sink_.Answer(0);
  env_.RunUntilIdle();
  ASSERT_EQ(consumer_.frames.size(), 1u);
  const auto& metadata = consumer_.frames[0].info->metadata;
  // Dividing by the scale factor of 2 gives 5..20.5 by 5..15.5, and the enclosing whole numbers
  // are 5..21 by 5..16, that is 16x11. The source size below stays in pixels.
  EXPECT_EQ(metadata.region_capture_rect, gfx::Rect(5, 5, 16, 11));
  EXPECT_EQ(metadata.source_size, gfx::Size(31, 21));
}

// The copy was requested under crop version 0 and succeeds only after the change to 5. Its frame
// is withheld, and the running timer shows that another capture is still to come.
TEST_F(FrameSinkVideoCapturerImplTest, FrameOfAnOlderCropVersionIsRefused) {
  StartWithTarget();
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 5);
  sink_.Answer(0);
  env_.RunUntilIdle();
  EXPECT_TRUE(consumer_.frames.empty());
  EXPECT_TRUE(capturer_->refresh_timer_running_for_testing());
}

TEST_F(FrameSinkVideoCapturerImplTest, UnchangedContentResurrectsTheMarkedFrame) {
  StartWithTarget();
  sink_.Answer(0);
  env_.RunUntilIdle();
  ASSERT_EQ(consumer_.frames.size(), 1u);
  // Moves past the capture period, so that the refresh is not turned down for coming too soon.
  env_.FastForwardBy(base::Milliseconds(20));
  remote_->RequestRefreshFrame();
  env_.RunUntilIdle();
  // Nothing changed: the marked frame goes out again without a copy.
  EXPECT_EQ(sink_.requests.size(), 1u);
  ASSERT_EQ(consumer_.frames.size(), 2u);
  // A resent frame still uses up a capture counter, so it keeps its place in the delivery order.
  EXPECT_EQ(consumer_.frames[1].info->metadata.capture_counter, 1);
}

TEST_F(FrameSinkVideoCapturerImplTest, EmptyContentRectDeliversABlackFrameWithoutCopy) {
  // Fitting 1000x1 into a 2x2 frame scales its height to 0.002, which leaves no even sized content
  // area to copy into.
  sink_.frame_region = sink_.sub_target_region = gfx::Rect(1000, 1);
  capturer_->SetMinCapturePeriod(base::Milliseconds(10));
  capturer_->SetResolutionConstraints(gfx::Size(2, 2), gfx::Size(2, 2), false);
  capturer_->ChangeTarget(VideoCaptureTarget(kSinkId), 0);
  Start(&consumer_, &receiver_);
  env_.RunUntilIdle();
  EXPECT_TRUE(sink_.requests.empty());
  ASSERT_EQ(consumer_.frames.size(), 1u);
  EXPECT_TRUE(consumer_.frames[0].content_rect.IsEmpty());
  EXPECT_TRUE(capturer_->pending_damage_rect().IsEmpty());
}

TEST_F(FrameSinkVideoCapturerImplTest, CopyOfAnEarlierFormatIsCompletedAsFailed) {
  StartWithTarget();
  ASSERT_EQ(sink_.requests.size(), 1u);  // An I420 frame.
  capturer_->SetFormat(media::PIXEL_FORMAT_ARGB);
  // Taken after the format change, so that requests made by SetFormat itself are not mistaken for
  // the later capture.
  const size_t before = sink_.requests.size();
  sink_.Answer(0);
  env_.RunUntilIdle();
  // Its frame has no planes for the new format's reads: nothing is written
  // or delivered, and the next capture is ARGB.
  EXPECT_TRUE(consumer_.frames.empty());
  // The test reports no damage here, so the new request has to come from the capturer's own
  // refresh.
  env_.FastForwardBy(base::Milliseconds(50));
  ASSERT_GT(sink_.requests.size(), before);
  EXPECT_EQ(sink_.requests.back()->result_format(), CopyOutputResult::Format::RGBA);
  sink_.Answer(sink_.requests.size() - 1);
  env_.RunUntilIdle();
  ASSERT_EQ(consumer_.frames.size(), 1u);
  EXPECT_EQ(consumer_.frames[0].info->pixel_format, media::PIXEL_FORMAT_ARGB);
}

// The copy succeeds after its session has ended, so the consumer must see "stopped" and no frame
// after it.
TEST_F(FrameSinkVideoCapturerImplTest, ResultsAfterStopAreDropped) {
  StartWithTarget();
  capturer_->Stop();
  sink_.Answer(0);
  env_.RunUntilIdle();
  EXPECT_TRUE(consumer_.frames.empty());
  EXPECT_EQ(consumer_.events, std::vector<std::string>{"stopped"});
}

// The second overlay asks for an index in use and is turned away, so closing the first pipe leaves
// no overlay at all.
TEST_F(FrameSinkVideoCapturerImplTest, OverlaysKeepTheFirstAtAnIndexAndGoWithTheirPipe) {
  wirra::Remote<wirram::FrameSinkVideoCaptureOverlay> first, second;
  capturer_->CreateOverlay(0, first.BindNewPipeAndPassReceiver());
  VideoCaptureOverlay* kept = capturer_->overlay_for_testing(0);
  capturer_->CreateOverlay(0, second.BindNewPipeAndPassReceiver());
  EXPECT_EQ(capturer_->overlay_count(), 1u);
  EXPECT_EQ(capturer_->overlay_for_testing(0), kept);
  first.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(capturer_->overlay_count(), 0u);
}

// Closing the remote end is how a client gives up its capturer, and the manager must hear of it
// exactly once.
TEST_F(FrameSinkVideoCapturerImplTest, ClosedCapturerPipeTellsTheManager) {
  remote_.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(manager_.lost, 1);
}

}  // namespace
}  // namespace zell
