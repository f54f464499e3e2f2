#include "components/zell/service/display/display_scheduler.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "base/unguessable_token.h"
#include "components/zell/service/display/display_damage_tracker.h"
#include "components/zell/service/display/test/display_test_utils.h"
#include "zell_common/frame_sinks/begin_frame_source.h"

namespace zell {
namespace {

using Mode = DisplayScheduler::BeginFrameDeadlineMode;

constexpr base::TimeDelta kInterval = base::Microseconds(16666);

const SurfaceId kRootId(FrameSinkId(1, 1),
                        LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(1, 1)));
const SurfaceId kChildId(FrameSinkId(2, 1),
                         LocalSurfaceId(1, 1, *base::UnguessableToken::Deserialize(2, 1)));

// A tracker without a surface manager: the root frame's presence and the
// unacknowledged surfaces are set by the test.
class TestDisplayDamageTracker : public DisplayDamageTracker {
 public:
  TestDisplayDamageTracker() : DisplayDamageTracker(nullptr, nullptr) {}

  void SetRootFrameMissingForTest(bool missing) {
    root_missing_ = missing;
    SetRootFrameMissing(missing);
  }

 protected:
  bool SurfaceHasUnackedFrame(const SurfaceId&) const override { return false; }
  void UpdateRootFrameMissing() override { SetRootFrameMissing(root_missing_); }

 private:
  bool root_missing_ = true;
};

class FakeClient : public DisplaySchedulerClient {
 public:
  bool DrawAndSwap(const DrawAndSwapParams& params) override {
    draws.push_back(params);
    return draw_result;
  }
  void DidFinishFrame(const BeginFrameAck& ack) override { acks.push_back(ack); }
  base::TimeDelta GetEstimatedDisplayDrawTime(base::TimeDelta interval,
                                              double percentile) const override {
    return interval / 3;
  }

  bool draw_result = true;
  std::vector<DrawAndSwapParams> draws;
  std::vector<BeginFrameAck> acks;
};

class DisplaySchedulerTest : public testing::Test {
 protected:
  // A fresh source each time, so that no tick of an earlier scheduler is
  // handed to the new one as missed args.
  void Create(PendingSwapParams limits = PendingSwapParams(1), bool wait_for_all = false) {
    scheduler_.reset();
    source_ = std::make_unique<ExternalBeginFrameSource>(&source_client_);
    scheduler_ = std::make_unique<DisplayScheduler>(
        source_.get(), task_environment_.GetMainThreadTaskRunner(), limits, nullptr,
        wait_for_all);
    scheduler_->SetClient(&client_);
    scheduler_->SetDamageTracker(&tracker_);
  }

  // A root surface with an active frame, a visible display.
  void ReadyRoot() {
    tracker_.SetRootFrameMissingForTest(false);
    tracker_.SetNewRootSurface(kRootId);
    scheduler_->SetVisible(true);
  }

  BeginFrameArgs NextArgs(std::optional<PossibleDeadlines> deadlines = std::nullopt) {
    const base::TimeTicks now = task_environment_.NowTicks();
    BeginFrameArgs args = BeginFrameArgs::Create(source_->source_id(), ++sequence_, now,
                                                 now + kInterval, kInterval,
                                                 BeginFrameArgs::NORMAL);
    args.possible_deadlines = std::move(deadlines);
    return args;
  }

  void BeginFrame(std::optional<PossibleDeadlines> deadlines = std::nullopt) {
    source_->OnBeginFrame(NextArgs(std::move(deadlines)));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  NullBeginFrameSourceClient source_client_;
  std::unique_ptr<ExternalBeginFrameSource> source_;
  TestDisplayDamageTracker tracker_;
  FakeClient client_;
  std::unique_ptr<DisplayScheduler> scheduler_;
  uint64_t sequence_ = 0;

  void TearDown() override { scheduler_.reset(); }
};

TEST_F(DisplaySchedulerTest, DamageBeginFrameDeadlineDrawAndAcknowledge) {
  Create();
  ReadyRoot();
  // The root surface is ready and damaged: the deadline is immediate.
  BeginFrame();
  ASSERT_TRUE(scheduler_->inside_begin_frame_deadline_interval());
  EXPECT_TRUE(client_.draws.empty());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, client_.draws.size());
  EXPECT_EQ(task_environment_.NowTicks() + kInterval, client_.draws[0].expected_display_time);
  EXPECT_EQ(1, client_.draws[0].max_pending_swaps);
  ASSERT_EQ(1u, client_.acks.size());
  EXPECT_TRUE(client_.acks[0].has_damage);
  EXPECT_EQ(sequence_, client_.acks[0].frame_id.sequence_number);

  // One swap is pending at the limit of 1: the next damaged frame waits
  // (late deadline) and the source hears the GPU is busy.
  scheduler_->DidSwapBuffers();
  EXPECT_TRUE(source_->is_gpu_busy());
  tracker_.SetRootSurfaceDamaged();
  BeginFrame();
  EXPECT_EQ(Mode::kLate, scheduler_->AdjustedBeginFrameDeadlineModeForTesting());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, client_.draws.size());

  // The acknowledgement reschedules: immediate again, and it draws.
  scheduler_->DidReceiveSwapBuffersAck();
  EXPECT_FALSE(source_->is_gpu_busy());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, client_.draws.size());
  EXPECT_EQ(2u, client_.acks.size());

  // Nothing damaged: the next deadline is late and does not draw; it
  // acknowledges without damage.
  BeginFrame();
  task_environment_.FastForwardBy(kInterval);
  EXPECT_EQ(2u, client_.draws.size());
  ASSERT_EQ(3u, client_.acks.size());
  EXPECT_FALSE(client_.acks[2].has_damage);
}

// Stray acknowledgements (none of them answers a swap) must not open room
// for more swaps than the limit.
TEST_F(DisplaySchedulerTest, AnAcknowledgementWithoutAPendingSwapOpensNoRoom) {
  Create();
  ReadyRoot();
  scheduler_->DidReceiveSwapBuffersAck();
  scheduler_->DidReceiveSwapBuffersAck();
  EXPECT_EQ(0, scheduler_->pending_swaps());
  scheduler_->DidSwapBuffers();
  EXPECT_EQ(1, scheduler_->pending_swaps());
  EXPECT_TRUE(source_->is_gpu_busy());
  BeginFrame();
  EXPECT_EQ(Mode::kLate, scheduler_->AdjustedBeginFrameDeadlineModeForTesting());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(client_.draws.empty());
}

TEST_F(DisplaySchedulerTest, DeadlineTable) {
  struct Row {
    const char* name;
    bool lost = false;
    bool throttled = false;
    bool root_missing = false;
    bool pending_surfaces = false;
    bool resize = false;
    bool needs_draw = true;
    Mode mode;
    Mode mode_waiting_for_all;
  } rows[] = {
      {"lost output surface", true, false, false, false, false, true, Mode::kImmediate,
       Mode::kImmediate},
      {"swap throttled", false, true, false, false, false, true, Mode::kLate, Mode::kNone},
      {"root frame missing", false, false, true, false, false, true, Mode::kLate, Mode::kNone},
      {"all surfaces ready", false, false, false, false, false, true, Mode::kImmediate,
       Mode::kImmediate},
      {"entire display damaged", false, false, false, false, true, true, Mode::kLate,
       Mode::kNone},
      {"more damage expected", false, false, false, true, false, true, Mode::kRegular,
       Mode::kNone},
      {"no damage yet", false, false, false, true, false, false, Mode::kLate, Mode::kNone},
  };
  for (bool wait_for_all : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.name << (wait_for_all ? " waiting for all" : ""));
      tracker_.SetRootFrameMissingForTest(false);
      tracker_.SetNewRootSurface(kRootId);
      Create(PendingSwapParams(1), wait_for_all);
      scheduler_->SetVisible(true);
      scheduler_->SetNeedsOneBeginFrame(false);
      const BeginFrameArgs args = NextArgs();
      if (row.pending_surfaces)
        tracker_.OnSurfaceDamageExpected(kChildId, args);
      if (row.needs_draw)
        tracker_.SetRootSurfaceDamaged();
      if (row.resize)
        tracker_.DisplayResized();
      if (row.throttled)
        scheduler_->DidSwapBuffers();
      if (row.lost)
        scheduler_->OutputSurfaceLost();
      if (row.root_missing)
        tracker_.SetRootFrameMissingForTest(true);
      source_->OnBeginFrame(args);
      EXPECT_EQ(wait_for_all ? row.mode_waiting_for_all : row.mode,
                scheduler_->AdjustedBeginFrameDeadlineModeForTesting());
      if ((wait_for_all ? row.mode_waiting_for_all : row.mode) == Mode::kNone) {
        EXPECT_FALSE(scheduler_->deadline_timer_running_for_testing());
      }
      scheduler_.reset();
      tracker_.OnSurfaceMarkedForDestruction(kChildId);
    }
  }
}

TEST_F(DisplaySchedulerTest, WaitingForAllSurfacesDrawsOnceTheyArrive) {
  Create(PendingSwapParams(1), /*wait_for_all=*/true);
  ReadyRoot();
  const BeginFrameArgs args = NextArgs();
  tracker_.OnSurfaceDamageExpected(kChildId, args);
  source_->OnBeginFrame(args);
  // Damage, but a surface is pending: no timer at all.
  EXPECT_FALSE(scheduler_->deadline_timer_running_for_testing());
  task_environment_.FastForwardBy(kInterval * 3);
  EXPECT_TRUE(client_.draws.empty());
  // The pending surface acknowledges this begin frame: immediate.
  tracker_.OnSurfaceDamaged(kChildId, BeginFrameAck(args, false));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, client_.draws.size());
}

TEST_F(DisplaySchedulerTest, MaxPendingSwapsByIntervalAndPossibleDeadlines) {
  PendingSwapParams with_both(2);
  with_both.max_pending_swaps_90hz = 3;
  with_both.max_pending_swaps_120hz = 4;
  PendingSwapParams with_90(2);
  with_90.max_pending_swaps_90hz = 3;
  struct Case {
    PendingSwapParams limits;
    base::TimeDelta interval;
    int expected;
  } cases[] = {
      {with_both, base::Microseconds(16666), 2}, {with_both, base::Microseconds(11000), 3},
      {with_both, base::Microseconds(8000), 4},  {with_90, base::Microseconds(8000), 3},
      {PendingSwapParams(2), base::Microseconds(8000), 2},
      {with_both, base::Microseconds(11500), 2}, {with_both, base::Microseconds(8500), 3},
  };
  for (const Case& c : cases) {
    Create(c.limits);
    ReadyRoot();
    const base::TimeTicks now = task_environment_.NowTicks();
    source_->OnBeginFrame(BeginFrameArgs::Create(source_->source_id(), ++sequence_, now,
                                                now + c.interval, c.interval,
                                                BeginFrameArgs::NORMAL));
    EXPECT_EQ(c.expected, scheduler_->MaxPendingSwaps()) << c.interval;
    scheduler_.reset();
  }

  // Possible deadlines: (0.8 * 16 ms + 20 ms) / 16 ms = 2.05, so 2 (capped
  // by the base limit); a second delay under a fifth of the interval would
  // give 0, which is raised to 1 so that the display still draws.
  struct DeadlineCase {
    int max;
    base::TimeDelta second_delay;
    int expected;
  } deadline_cases[] = {
      {3, base::Milliseconds(20), 2},
      {1, base::Milliseconds(20), 1},
      {3, base::Milliseconds(2), 1},
  };
  for (const DeadlineCase& c : deadline_cases) {
    Create(PendingSwapParams(c.max));
    ReadyRoot();
    PossibleDeadlines deadlines(0);
    deadlines.deadlines.emplace_back(77, base::Milliseconds(8), c.second_delay);
    const base::TimeTicks now = task_environment_.NowTicks();
    BeginFrameArgs args = BeginFrameArgs::Create(source_->source_id(), ++sequence_, now,
                                                 now + base::Milliseconds(16),
                                                 base::Milliseconds(16), BeginFrameArgs::NORMAL);
    args.possible_deadlines = deadlines;
    source_->OnBeginFrame(args);
    EXPECT_EQ(c.expected, scheduler_->MaxPendingSwaps()) << c.second_delay;
    task_environment_.RunUntilIdle();
    ASSERT_FALSE(client_.draws.empty());
    EXPECT_EQ(77, client_.draws.back().preferred_deadline_id);
    scheduler_.reset();
  }
}

TEST_F(DisplaySchedulerTest, BeginFrameDuringDamageNoticeIsHandledFromAPostedTask) {
  for (bool newer_frame_follows : {false, true}) {
    SCOPED_TRACE(newer_frame_follows);
    client_.acks.clear();
    Create();
    scheduler_->SetVisible(true);
    tracker_.SetRootFrameMissingForTest(false);
    // Not observing yet; the source keeps its last tick. The damage notice
    // starts observing, and the source hands the tick over as missed args
    // while the notice runs.
    const BeginFrameArgs missed = NextArgs();
    source_->OnBeginFrame(missed);
    tracker_.SetNewRootSurface(kRootId);
    EXPECT_FALSE(scheduler_->inside_begin_frame_deadline_interval());
    BeginFrameArgs expected = missed;
    if (newer_frame_follows) {
      task_environment_.AdvanceClock(kInterval);
      expected = NextArgs();
      source_->OnBeginFrame(expected);
    }
    task_environment_.RunUntilIdle();
    ASSERT_EQ(1u, client_.acks.size());
    EXPECT_EQ(expected.frame_id, client_.acks[0].frame_id);
    EXPECT_TRUE(client_.acks[0].has_damage);
    scheduler_.reset();
  }
}

TEST_F(DisplaySchedulerTest, HiddenDisplayStopsObservingAndForcedSwapSendsNoAck) {
  Create();
  tracker_.SetRootFrameMissingForTest(false);
  tracker_.SetNewRootSurface(kRootId);
  scheduler_->SetNeedsOneBeginFrame(true);
  // Hidden: the deadline does not draw, acknowledges without damage and
  // stops observing.
  BeginFrame();
  task_environment_.FastForwardBy(kInterval);
  EXPECT_TRUE(client_.draws.empty());
  ASSERT_EQ(1u, client_.acks.size());
  EXPECT_FALSE(client_.acks[0].has_damage);
  BeginFrame();
  task_environment_.FastForwardBy(kInterval);
  EXPECT_EQ(1u, client_.acks.size());

  // Shown again: observing resumes; the source hands over the tick the
  // scheduler missed, and the frame draws.
  scheduler_->SetVisible(true);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, client_.draws.size());
  EXPECT_EQ(2u, client_.acks.size());

  // A forced swap outside a deadline interval draws, with no ack.
  tracker_.SetRootSurfaceDamaged();
  scheduler_->ForceImmediateSwapIfPossible();
  EXPECT_EQ(2u, client_.draws.size());
  EXPECT_EQ(2u, client_.acks.size());

  // A client that refuses to draw keeps needs_draw: the next frame retries.
  client_.draw_result = false;
  tracker_.SetRootSurfaceDamaged();
  BeginFrame();
  task_environment_.RunUntilIdle();
  client_.draw_result = true;
  BeginFrame();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(4u, client_.draws.size());
}

TEST_F(DisplaySchedulerTest, NewBeginFrameRunsTheOpenDeadlineFirst) {
  Create();
  ReadyRoot();
  const BeginFrameArgs first = NextArgs();
  tracker_.OnSurfaceDamageExpected(kChildId, first);
  source_->OnBeginFrame(first);
  // Pending child: regular deadline, still open when the next frame comes.
  EXPECT_EQ(Mode::kRegular, scheduler_->AdjustedBeginFrameDeadlineModeForTesting());
  task_environment_.AdvanceClock(kInterval);
  BeginFrame();
  ASSERT_EQ(1u, client_.acks.size());
  EXPECT_EQ(first.frame_id, client_.acks[0].frame_id);
  EXPECT_EQ(1u, client_.draws.size());
}

TEST_F(DisplaySchedulerTest, LostOutputSurfaceNeverDraws) {
  Create();
  ReadyRoot();
  scheduler_->OutputSurfaceLost();
  BeginFrame();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(client_.draws.empty());
  ASSERT_EQ(1u, client_.acks.size());
  EXPECT_FALSE(client_.acks[0].has_damage);
}

TEST_F(DisplaySchedulerTest, DeadlineOffsetIsAThirdOfTheInterval) {
  Create();
  EXPECT_EQ(base::Microseconds(5555), scheduler_->GetDeadlineOffset(kInterval));
  ReadyRoot();
  BeginFrame();
  EXPECT_EQ(task_environment_.NowTicks() + kInterval - base::Microseconds(5555),
            scheduler_->current_begin_frame_args().deadline);
}

}  // namespace
}  // namespace zell
