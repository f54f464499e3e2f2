/*
 * Checks how begin-frame sources number, stamp and deliver their ticks, and how the observer base
 * filters what it receives. Two recording observers stand at the receiving end: one behind the
 * base's filter, one without it, so a test can tell whether a repeat was held back by the source
 * or by the observer. The self-pacing sources run on a mock clock that moves when a test
 * fast-forwards it, which lets frame times be compared exactly. The external source has no clock
 * here; tests push hand-made args into it and watch both the observers and the client.
 */
#include "zell_common/frame_sinks/begin_frame_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/test/task_environment.h"

namespace zell {
namespace {

using base::Microseconds;
using base::Milliseconds;

// Grid points are whole microseconds: 0, 16666, 33332, 49998 and so on. Several tests spell out
// such times as literals, so changing this value means changing them too.
constexpr base::TimeDelta kInterval = Microseconds(16666);

// Builds a time |us| after the null TimeTicks, for tests that make up their times instead of
// reading a clock.
base::TimeTicks Us(int64_t us) {
  return base::TimeTicks() + Microseconds(us);
}

// Overrides the hook behind the base's filter, so |received| holds just the args that passed it,
// while args stopped earlier raise dropped_begin_frame_args(). A count that stays 0 therefore
// shows that the source itself never sent a stale tick.
class FakeObserver : public BeginFrameObserverBase {
 public:
  void OnBeginFrameSourcePausedChanged(bool paused) override {
    paused_changes.push_back(paused);
  }

  void set_wants_animate_only(bool wants) {
    wants_animate_only_begin_frames_ = wants;
  }

  std::vector<BeginFrameArgs> received;
  std::vector<bool> paused_changes;
  // The answer given to the base: true makes the args the last used ones, false has them counted
  // as dropped although they are in |received|.
  bool use = true;
  // Runs after the args are recorded but before the base learns whether they were used. A callback
  // thus finds the current tick included in received.size(), while LastUsedBeginFrameArgs() still
  // returns the previous one.
  std::function<void(const BeginFrameArgs&)> on_begin_frame;

 protected:
  bool OnBeginFrameDerivedImpl(const BeginFrameArgs& args) override {
    received.push_back(args);
    if (on_begin_frame)
      on_begin_frame(args);
    return use;
  }
};

// An observer without the base's filtering, to see exactly what a source
// hands out.
class RawObserver : public BeginFrameObserver {
 public:
  // Takes whatever arrives and marks it as used. Sources compare new args with |last|, so a repeat
  // in |received| would mean that the source's own check had let it through.
  void OnBeginFrame(const BeginFrameArgs& args) override {
    received.push_back(args);
    last = args;
  }
  const BeginFrameArgs& LastUsedBeginFrameArgs() const override { return last; }
  void OnBeginFrameSourcePausedChanged(bool paused) override {
    paused_changes.push_back(paused);
  }
  bool WantsAnimateOnlyBeginFrames() const override { return false; }

  std::vector<BeginFrameArgs> received;
  std::vector<bool> paused_changes;
  BeginFrameArgs last;
};

// Makes args whose deadline is one kInterval after |t|: Args(1, 5, Us(1000)) is number 5 of source
// 1, with its deadline at 17666 us.
BeginFrameArgs Args(uint64_t source, uint64_t seq, base::TimeTicks t,
                    BeginFrameArgs::BeginFrameArgsType type = BeginFrameArgs::NORMAL) {
  return BeginFrameArgs::Create(source, seq, t, t + kInterval, kInterval, type);
}

// Each row starts with a new observer that has used number 5 of source 1 at 1000 us. The number
// and the source matter just when the times are equal: number 2 at 1001 passes, while number 6 of
// source 2 at 1000 does not.
TEST(BeginFrameObserverBaseTest, KeepsOnlyNewerArgs) {
  const BeginFrameArgs last = Args(1, 5, Us(1000));
  BeginFrameArgs invalid = Args(1, 9, Us(2000));
  // The negative interval is what makes these args invalid. Their time and number are both newer
  // than those of |last|, so the row can fail on validity alone.
  invalid.interval = Microseconds(-1);
  struct Case {
    const char* name;
    BeginFrameArgs args;
    bool used;
  } cases[] = {
      {"later time", Args(1, 6, Us(1001)), true},
      {"later time, other source", Args(2, 1, Us(1001)), true},
      {"later time, lower number", Args(1, 2, Us(1001)), true},
      {"same time, next number", Args(1, 6, Us(1000)), true},
      {"same time, same number", Args(1, 5, Us(1000)), false},
      {"same time, other source", Args(2, 6, Us(1000)), false},
      {"earlier time", Args(1, 6, Us(999)), false},
      {"invalid", invalid, false},
  };
  for (const Case& c : cases) {
    FakeObserver observer;
    observer.OnBeginFrame(last);
    observer.OnBeginFrame(c.args);
    // The opening tick accounts for one entry, so a kept row gives 2 and a dropped row 1.
    EXPECT_EQ(observer.received.size(), c.used ? 2u : 1u) << c.name;
    EXPECT_EQ(observer.LastUsedBeginFrameArgs(), c.used ? c.args : last) << c.name;
    EXPECT_EQ(observer.dropped_begin_frame_args(), c.used ? 0 : 1) << c.name;
  }
}

// With |use| false the hook still sees the args, but the base counts them and leaves its last used
// args invalid. That is why the same args pass the filter on the second try, and why the count
// stays at 1 afterwards.
TEST(BeginFrameObserverBaseTest, DeclinedArgsAreCountedAndNotRemembered) {
  FakeObserver observer;
  EXPECT_FALSE(observer.LastUsedBeginFrameArgs().IsValid());
  observer.use = false;
  observer.OnBeginFrame(Args(1, 1, Us(10)));
  EXPECT_FALSE(observer.LastUsedBeginFrameArgs().IsValid());
  EXPECT_EQ(observer.dropped_begin_frame_args(), 1);
  // Declined args may be offered again.
  observer.use = true;
  observer.OnBeginFrame(Args(1, 1, Us(10)));
  EXPECT_EQ(observer.LastUsedBeginFrameArgs().frame_id, BeginFrameId(1, 1));
  EXPECT_EQ(observer.dropped_begin_frame_args(), 1);

  EXPECT_FALSE(observer.WantsAnimateOnlyBeginFrames());
  observer.set_wants_animate_only(true);
  EXPECT_TRUE(observer.WantsAnimateOnlyBeginFrames());
  EXPECT_FALSE(observer.IsRoot());
}

TEST(BeginFrameArgsGeneratorTest, OneNumberPerFrameTime) {
  BeginFrameSource::BeginFrameArgsGenerator generator;
  struct Step {
    int64_t frame_time_us;
    uint64_t sequence_number;
  } steps[] = {
      {1000, BeginFrameArgs::kStartingFrameNumber},
      {1000, 1},  // made again for the same time: same frame
      {2000, 2},
      {5000, 3},  // numbers count frames, not elapsed intervals
      {5000, 3},
  };
  for (const Step& s : steps) {
    // Frame times lie 1000 and 3000 us apart with an interval of 900, so a number worked out from
    // elapsed time would run ahead of the expected 1, 2, 3.
    BeginFrameArgs args = generator.GenerateBeginFrameArgs(
        7, Us(s.frame_time_us), Us(s.frame_time_us + 900), Microseconds(900));
    EXPECT_EQ(args.frame_id, BeginFrameId(7, s.sequence_number)) << s.frame_time_us;
    EXPECT_EQ(args.frame_time, Us(s.frame_time_us));
    EXPECT_EQ(args.deadline, Us(s.frame_time_us + 900));
    EXPECT_EQ(args.interval, Microseconds(900));
    EXPECT_EQ(args.type, BeginFrameArgs::NORMAL);
  }
}

class NullClient : public ExternalBeginFrameSourceClient {
 public:
  // Logs the reports in order, so a test sees how often the need was announced as well as its
  // value.
  void OnNeedsBeginFrames(bool needs) override { calls.push_back(needs); }
  std::vector<bool> calls;
};

TEST(BeginFrameSourceTest, SourceIdsCarryTheRestartIdAndAreUnique) {
  NullClient client;
  ExternalBeginFrameSource a(&client, 3);
  ExternalBeginFrameSource b(&client, 3);
  ExternalBeginFrameSource c(&client);
  EXPECT_NE(a.source_id(), b.source_id());
  // The shift drops the low 32 bits and leaves the restart id. Since |a| and |b| were both given
  // 3, the counter in the low half is what tells them apart.
  EXPECT_EQ(a.source_id() >> 32, 3u);
  EXPECT_EQ(a.restart_id(), 3u);
  EXPECT_NE(a.source_id() & 0xffffffffu, 0u);
  EXPECT_EQ(c.restart_id(), BeginFrameSource::kNotRestartableId);
  EXPECT_NE(c.source_id(), BeginFrameArgs::kManualSourceId);
}

// Delay-based source -------------------------------------------------------

class DelayBasedBeginFrameSourceTest : public testing::Test {
 protected:
  // Members are set up in declaration order, so env_ must stay declared before start_, which reads
  // its clock. source_ comes last and is destroyed first, while the task runner and clock it was
  // given still exist.
  DelayBasedBeginFrameSourceTest() : start_(env_.NowTicks()) {
    auto time_source = std::make_unique<DelayBasedTimeSource>(
        env_.GetMainThreadTaskRunner(), env_.GetMockTickClock());
    source_ = std::make_unique<DelayBasedBeginFrameSource>(std::move(time_source),
                                                           /*restart_id=*/2);
    // Puts the grid origin at start_, so the offsets passed to At() are whole multiples of
    // kInterval for ticks on this grid.
    source_->OnTimebaseAndIntervalChanged(start_, kInterval);
  }

  base::TimeTicks At(base::TimeDelta offset) const { return start_ + offset; }

  // Expects the deadline one |interval| after the frame time, so it does not fit ticks made while
  // a deadline offset source is set. |offset| counts from start_.
  void ExpectArgs(const BeginFrameArgs& args, uint64_t seq, base::TimeDelta offset,
                  BeginFrameArgs::BeginFrameArgsType type,
                  base::TimeDelta interval = kInterval) {
    EXPECT_EQ(args.frame_id, BeginFrameId(source_->source_id(), seq));
    EXPECT_EQ(args.frame_time, At(offset));
    EXPECT_EQ(args.deadline, At(offset) + interval);
    EXPECT_EQ(args.interval, interval);
    EXPECT_EQ(args.type, type);
  }

  base::test::SingleThreadTaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  const base::TimeTicks start_;
  std::unique_ptr<DelayBasedBeginFrameSource> source_;
};

TEST_F(DelayBasedBeginFrameSourceTest, TicksNormalArgsOnTheGrid) {
  FakeObserver observer;
  source_->AddObserver(&observer);
  EXPECT_EQ(observer.paused_changes, std::vector<bool>{false});
  // Added on a grid point: no missed args, the tick itself comes at once.
  EXPECT_TRUE(observer.received.empty());
  // Ticks are due at 0, 16666 and 33332 us; the extra microsecond ends the run just past the
  // third.
  env_.FastForwardBy(kInterval * 2 + Microseconds(1));
  ASSERT_EQ(observer.received.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ExpectArgs(observer.received[i], BeginFrameArgs::kStartingFrameNumber + i,
               kInterval * i, BeginFrameArgs::NORMAL);
  }

  source_->RemoveObserver(&observer);
  // Removing the last observer has to stop the timer as well, and the five further intervals
  // confirm that no tick slips through.
  EXPECT_FALSE(source_->time_source()->Active());
  env_.FastForwardBy(kInterval * 5);
  EXPECT_EQ(observer.received.size(), 3u);
}

TEST_F(DelayBasedBeginFrameSourceTest, LateObserverGetsTheCurrentTickAsMissed) {
  FakeObserver first, second;
  source_->AddObserver(&first);
  // The clock now reads 21.666 ms, so the latest grid point is 16.666 ms, and its tick, number 2,
  // is the one |second| has missed.
  env_.FastForwardBy(kInterval + Milliseconds(5));  // ticks 1 (0) and 2 (16.666)

  source_->AddObserver(&second);
  ASSERT_EQ(second.received.size(), 1u);
  ExpectArgs(second.received[0], 2, kInterval, BeginFrameArgs::MISSED);

  env_.FastForwardBy(kInterval);
  ASSERT_EQ(second.received.size(), 2u);
  ExpectArgs(second.received[1], 3, kInterval * 2, BeginFrameArgs::NORMAL);
  EXPECT_EQ(first.received.back(), second.received.back());
  // Had the source sent a tick twice to either observer, the base would have dropped the repeat
  // and this sum would not be 0.
  EXPECT_EQ(first.dropped_begin_frame_args() + second.dropped_begin_frame_args(), 0);
}

TEST_F(DelayBasedBeginFrameSourceTest, FirstObserverMidIntervalStartsWithMissedArgs) {
  // The clock stands at 53.998 ms and the latest grid point is 49.998, three intervals in. No args
  // were made for the points that passed unobserved, so this frame still gets the first number.
  env_.FastForwardBy(kInterval * 3 + Milliseconds(4));  // nobody observing
  FakeObserver observer;
  source_->AddObserver(&observer);
  ASSERT_EQ(observer.received.size(), 1u);
  ExpectArgs(observer.received[0], BeginFrameArgs::kStartingFrameNumber,
             kInterval * 3, BeginFrameArgs::MISSED);
  env_.FastForwardBy(kInterval);
  ASSERT_EQ(observer.received.size(), 2u);
  ExpectArgs(observer.received[1], 2, kInterval * 4, BeginFrameArgs::NORMAL);

  // Leaving and coming back within the same interval: the tick is not given
  // again, and it keeps its number.
  source_->RemoveObserver(&observer);
  source_->AddObserver(&observer);
  EXPECT_EQ(observer.received.size(), 2u);
  // An observer with no history shows what the source now considers the last tick: at 70.664 ms it
  // is still number 2, from 66.664 ms, so re-adding did not use up a number.
  RawObserver raw;
  source_->AddObserver(&raw);
  ASSERT_EQ(raw.received.size(), 1u);
  ExpectArgs(raw.received[0], 2, kInterval * 4, BeginFrameArgs::MISSED);
}

TEST_F(DelayBasedBeginFrameSourceTest, ObserversAddedAndRemovedDuringATick) {
  FakeObserver a, b, c, joiner;
  source_->AddObserver(&a);
  source_->AddObserver(&b);
  source_->AddObserver(&c);
  env_.RunUntilIdle();  // tick 1 to all three
  // Changes the observer list from inside the source's own notification. |a| was added first and
  // is served before |b|, so the removal takes effect within the same tick. The number check keeps
  // tick 3 from removing |b| and adding |joiner| again.
  a.on_begin_frame = [&](const BeginFrameArgs& args) {
    if (args.frame_id.sequence_number != 2)
      return;
    source_->RemoveObserver(&b);
    source_->AddObserver(&joiner);
  };
  env_.FastForwardBy(kInterval);

  EXPECT_EQ(a.received.size(), 2u);
  EXPECT_EQ(b.received.size(), 1u);  // removed before its turn
  EXPECT_EQ(c.received.size(), 2u);
  // The joiner gets the running tick once, as MISSED, and then the next one.
  ASSERT_EQ(joiner.received.size(), 1u);
  ExpectArgs(joiner.received[0], 2, kInterval, BeginFrameArgs::MISSED);
  env_.FastForwardBy(kInterval);
  ASSERT_EQ(joiner.received.size(), 2u);
  ExpectArgs(joiner.received[1], 3, kInterval * 2, BeginFrameArgs::NORMAL);
  // Had tick 2 reached the joiner both on joining and in the running notification, the base would
  // have counted the repeat.
  EXPECT_EQ(joiner.dropped_begin_frame_args(), 0);
}

TEST_F(DelayBasedBeginFrameSourceTest, IntervalChangeMidRun) {
  FakeObserver observer;
  source_->AddObserver(&observer);
  env_.FastForwardBy(Milliseconds(20));  // ticks at 0 and 16.666
  const base::TimeDelta kSlow = Microseconds(33333);
  // The new grid has points at 1, 34.333 and 67.666 ms. At 20 ms the next one is 34.333, and the
  // numbers go on from 3, as a change of interval does not restart them. Ticks from here on carry
  // the new interval, so the deadline of tick 3 is 67.666 ms.
  source_->OnTimebaseAndIntervalChanged(At(Milliseconds(1)), kSlow);
  env_.FastForwardBy(Milliseconds(50));  // up to 70 ms: 34.333 and 67.666
  ASSERT_EQ(observer.received.size(), 4u);
  ExpectArgs(observer.received[2], 3, Milliseconds(1) + kSlow,
             BeginFrameArgs::NORMAL, kSlow);
  ExpectArgs(observer.received[3], 4, Milliseconds(1) + kSlow * 2,
             BeginFrameArgs::NORMAL, kSlow);

  // A grid whose latest point lies before the last tick: a new observer gets
  // the last tick again, never an earlier frame time.
  source_->OnTimebaseAndIntervalChanged(At(Milliseconds(60)), Milliseconds(100));
  RawObserver raw;
  // At 70 ms the latest point of the new grid is 60 ms, which is before the last tick at 67.666.
  // New args for 60 would make frame time run backwards, so the newcomer gets number 4 once more.
  source_->AddObserver(&raw);
  ASSERT_EQ(raw.received.size(), 1u);
  EXPECT_EQ(raw.received[0].frame_id, observer.received[3].frame_id);
  EXPECT_EQ(raw.received[0].frame_time, observer.received[3].frame_time);
  EXPECT_EQ(raw.received[0].type, BeginFrameArgs::MISSED);
}

TEST_F(DelayBasedBeginFrameSourceTest, UnusableVSyncParametersFallBack) {
  struct Case {
    base::TimeTicks timebase;
    base::TimeDelta interval;
    base::TimeTicks want_timebase;
    base::TimeDelta want_interval;
  } cases[] = {
      {Us(5), base::TimeDelta(), Us(5), BeginFrameArgs::DefaultInterval()},
      {Us(5), Microseconds(-10), Us(5), BeginFrameArgs::DefaultInterval()},
      {Us(5), base::TimeDelta::Max(), Us(5), BeginFrameArgs::DefaultInterval()},
      {base::TimeTicks::Max(), Microseconds(8000), base::TimeTicks(), Microseconds(8000)},
      {Us(7), Microseconds(1), Us(7), Microseconds(1)},
  };
  // Each parameter is replaced on its own: a bad interval leaves the timebase at 5, and an
  // infinite timebase leaves the interval at 8000. An interval of 1 us is kept, since it has to be
  // no more than positive and finite.
  for (const Case& c : cases) {
    source_->OnUpdateVSyncParameters(c.timebase, c.interval);
    EXPECT_EQ(source_->time_source()->timebase(), c.want_timebase);
    EXPECT_EQ(source_->time_source()->Interval(), c.want_interval);
  }
}

TEST_F(DelayBasedBeginFrameSourceTest, GpuBusyHoldsTheLatestTick) {
  FakeObserver observer;
  source_->AddObserver(&observer);
  env_.RunUntilIdle();  // tick 1
  source_->SetIsGpuBusy(true);
  // Ticks fall due at 16.666, 33.332 and 49.998 ms. Numbering goes on while they are held and each
  // replaces the one before, so a single tick, number 4, is left to release.
  env_.FastForwardBy(kInterval * 3);  // ticks 2, 3 and 4 are held
  EXPECT_EQ(observer.received.size(), 1u);

  // A newcomer while busy still gets the running tick as MISSED.
  RawObserver newcomer;
  // Steps off the grid point at 49.998 ms, because an observer that joins exactly when a tick is
  // due gets no missed args.
  env_.FastForwardBy(Milliseconds(1));
  source_->AddObserver(&newcomer);
  ASSERT_EQ(newcomer.received.size(), 1u);
  EXPECT_EQ(newcomer.received[0].frame_id.sequence_number, 4u);

  source_->SetIsGpuBusy(false);  // releases tick 4, synchronously
  // The released tick skips |newcomer| because its last used args have the same frame time and
  // number; that they came as MISSED and this one is NORMAL makes no difference.
  ASSERT_EQ(observer.received.size(), 2u);
  ExpectArgs(observer.received[1], 4, kInterval * 3, BeginFrameArgs::NORMAL);
  EXPECT_EQ(newcomer.received.size(), 1u);  // had it already

  source_->SetIsGpuBusy(true);
  source_->SetIsGpuBusy(false);  // nothing held: nothing sent
  EXPECT_EQ(observer.received.size(), 2u);
  env_.FastForwardBy(kInterval);
  ASSERT_EQ(observer.received.size(), 3u);
  ExpectArgs(observer.received[2], 5, kInterval * 4, BeginFrameArgs::NORMAL);
  EXPECT_EQ(observer.dropped_begin_frame_args(), 0);
}

class FixedOffset : public DynamicBeginFrameDeadlineOffsetSource {
 public:
  base::TimeDelta GetDeadlineOffset(base::TimeDelta interval) const override {
    // For kInterval this is 16666 / 4 = 4166 us in whole microseconds, which puts the first
    // deadline 12500 us after the frame time.
    return interval / 4;
  }
};

TEST_F(DelayBasedBeginFrameSourceTest, DeadlineOffsetSourceMovesTheDeadline) {
  FixedOffset offset;
  source_->SetDynamicBeginFrameDeadlineOffsetSource(&offset);
  FakeObserver observer;
  source_->AddObserver(&observer);
  env_.RunUntilIdle();
  ASSERT_EQ(observer.received.size(), 1u);
  EXPECT_EQ(observer.received[0].deadline, start_ + kInterval - kInterval / 4);
  source_->SetDynamicBeginFrameDeadlineOffsetSource(nullptr);
  env_.FastForwardBy(kInterval);
  ASSERT_EQ(observer.received.size(), 2u);
  // Once the offset source is cleared, the tick at 16666 us has its deadline at the next frame
  // time again, 33332 us.
  EXPECT_EQ(observer.received[1].deadline, start_ + kInterval * 2);
}

// Back-to-back source ------------------------------------------------------

class BackToBackBeginFrameSourceTest : public testing::Test {
 protected:
  BackToBackBeginFrameSourceTest()
      : source_(std::make_unique<DelayBasedTimeSource>(env_.GetMainThreadTaskRunner(),
                                                       env_.GetMockTickClock())) {}

  // Has to stay declared before source_, whose time source is built from this environment's task
  // runner and clock.
  base::test::SingleThreadTaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  BackToBackBeginFrameSource source_;
};

TEST_F(BackToBackBeginFrameSourceTest, TicksWhenTheObserverHasFinished) {
  EXPECT_EQ(source_.restart_id(), BeginFrameSource::kNotRestartableId);
  FakeObserver observer;
  source_.AddObserver(&observer);
  EXPECT_EQ(observer.paused_changes, std::vector<bool>{false});
  EXPECT_TRUE(observer.received.empty());
  // Runs the zero-delay task without moving the mock clock, so a tick delivered here is stamped
  // with the time at which it was asked for.
  env_.RunUntilIdle();
  ASSERT_EQ(observer.received.size(), 1u);

  // No more ticks until the frame is finished, however long it takes.
  env_.FastForwardBy(Milliseconds(100));
  EXPECT_EQ(observer.received.size(), 1u);
  source_.DidFinishFrame(&observer);
  EXPECT_EQ(observer.received.size(), 1u);  // a task, not a nested call
  env_.RunUntilIdle();
  ASSERT_EQ(observer.received.size(), 2u);

  // A copy, not a reference: later ticks are appended to |received|, which may move its elements,
  // and |args| is still read after the next one.
  const BeginFrameArgs args = observer.received[1];
  EXPECT_EQ(args.frame_id, BeginFrameId(source_.source_id(), 2));
  EXPECT_EQ(args.frame_time, env_.NowTicks());
  EXPECT_EQ(args.interval, BeginFrameArgs::DefaultInterval());
  EXPECT_EQ(args.deadline, args.frame_time + BeginFrameArgs::DefaultInterval());
  EXPECT_EQ(args.type, BeginFrameArgs::NORMAL);

  // Ticks within one clock reading still reach the filtering observer.
  source_.DidFinishFrame(&observer);
  // The clock has not moved, so tick 3 has the frame time of tick 2. It passes the base's filter
  // solely because it is a later number of the same source.
  env_.RunUntilIdle();
  ASSERT_EQ(observer.received.size(), 3u);
  EXPECT_EQ(observer.received[2].frame_time, args.frame_time);
  EXPECT_EQ(observer.dropped_begin_frame_args(), 0);

  source_.OnTimebaseAndIntervalChanged(env_.NowTicks(), Milliseconds(50));
  source_.DidFinishFrame(&observer);
  env_.RunUntilIdle();
  EXPECT_EQ(observer.received.back().interval, BeginFrameArgs::DefaultInterval());
}

TEST_F(BackToBackBeginFrameSourceTest, OnlyFinishedObserversAreTicked) {
  FakeObserver fast, slow, stranger;
  source_.AddObserver(&fast);
  source_.AddObserver(&slow);
  env_.RunUntilIdle();
  // |fast| finishes inside its begin frame each time; it is ticked again by
  // the next task, never from within the tick.
  int depth = 0;
  // A tick delivered from within DidFinishFrame() would enter this callback a second time and make
  // |depth| 2. |fast| already has one tick when the chain starts; it finishes on its second and
  // third and stops at the fourth, so RunUntilIdle() can return.
  fast.on_begin_frame = [&](const BeginFrameArgs&) {
    EXPECT_EQ(++depth, 1);
    if (fast.received.size() < 4)
      source_.DidFinishFrame(&fast);
    --depth;
  };
  source_.DidFinishFrame(&fast);
  source_.DidFinishFrame(&stranger);  // not an observer: ignored
  env_.RunUntilIdle();
  EXPECT_EQ(fast.received.size(), 4u);
  EXPECT_EQ(slow.received.size(), 1u);
  EXPECT_TRUE(stranger.received.empty());

  // Finishing makes |slow| due for a tick, and the removal must cancel that before the task runs;
  // otherwise the source would call an observer that has left.
  source_.DidFinishFrame(&slow);
  source_.RemoveObserver(&slow);  // a removed observer is no longer due
  env_.RunUntilIdle();
  EXPECT_EQ(slow.received.size(), 1u);
  EXPECT_EQ(fast.received.size(), 4u);
}

TEST_F(BackToBackBeginFrameSourceTest, GpuBusyDefersTheTick) {
  FakeObserver observer;
  source_.AddObserver(&observer);
  env_.RunUntilIdle();
  source_.SetIsGpuBusy(true);
  source_.DidFinishFrame(&observer);
  env_.FastForwardBy(Milliseconds(50));
  EXPECT_EQ(observer.received.size(), 1u);
  source_.SetIsGpuBusy(false);
  env_.RunUntilIdle();
  ASSERT_EQ(observer.received.size(), 2u);
  // The frame time is that of the release, not that of DidFinishFrame() 50 ms earlier, so a
  // deferred tick does not start out stale. It is number 2, so the wait used up no number.
  EXPECT_EQ(observer.received[1].frame_time, env_.NowTicks());
  EXPECT_EQ(observer.received[1].frame_id.sequence_number, 2u);
}

// External source ----------------------------------------------------------

TEST(ExternalBeginFrameSourceTest, ForwardsTicksAndReportsTheNeed) {
  NullClient client;
  ExternalBeginFrameSource source(&client, 1);
  FakeObserver a;
  RawObserver b;
  source.AddObserver(&a);
  source.AddObserver(&b);
  // The client hears of the first observer but not of the second. In the same way, removing |a|
  // below reports nothing, and removing |b|, the last one, reports false.
  EXPECT_EQ(client.calls, std::vector<bool>{true});
  EXPECT_TRUE(a.received.empty());  // nothing to miss yet

  const BeginFrameArgs first = Args(source.source_id(), 1, Us(1000));
  source.OnBeginFrame(first);
  EXPECT_EQ(a.received, std::vector<BeginFrameArgs>{first});
  EXPECT_EQ(b.received, std::vector<BeginFrameArgs>{first});
  EXPECT_EQ(source.last_begin_frame_args(), first);

  // Invalid args are dropped and do not become the last args; args an
  // observer has already used are not handed to it again.
  BeginFrameArgs invalid = Args(source.source_id(), 2, Us(2000));
  invalid.interval = Microseconds(-1);
  // Neither call may reach |b|, which has no filter, so its count of 1 proves that the source does
  // the checking.
  source.OnBeginFrame(invalid);
  source.OnBeginFrame(first);
  EXPECT_EQ(b.received.size(), 1u);
  EXPECT_EQ(source.last_begin_frame_args(), first);

  source.RemoveObserver(&a);
  EXPECT_EQ(client.calls, std::vector<bool>{true});
  source.RemoveObserver(&b);
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(client.calls, (std::vector<bool>{true, false}));
}

TEST(ExternalBeginFrameSourceTest, NewObserverGetsTheLastTickAsMissed) {
  NullClient client;
  ExternalBeginFrameSource source(&client);
  FakeObserver early;
  source.AddObserver(&early);
  const BeginFrameArgs tick = Args(source.source_id(), 4, Us(500));
  source.OnBeginFrame(tick);

  FakeObserver late;
  source.AddObserver(&late);
  ASSERT_EQ(late.received.size(), 1u);
  // Just the type differs from the original tick: a missed tick keeps its number, frame time and
  // deadline.
  BeginFrameArgs want = tick;
  want.type = BeginFrameArgs::MISSED;
  EXPECT_EQ(late.received[0], want);

  // An observer that already used the tick is not given it again.
  source.RemoveObserver(&early);
  // |early| still remembers the tick from before it was removed. What counts is its last used
  // args, not how long it has been registered.
  source.AddObserver(&early);
  EXPECT_EQ(early.received.size(), 1u);
  EXPECT_FALSE(source.GetMissedBeginFrameArgs(&early).IsValid());
}

TEST(ExternalBeginFrameSourceTest, PausedStateReachesObservers) {
  NullClient client;
  ExternalBeginFrameSource source(&client);
  // Ticks before there is an observer, so |a| has something to miss and gets it on being added, as
  // the source is not paused. The same tick is withheld from |b| later, which shows that the pause
  // is the reason.
  source.OnBeginFrame(Args(source.source_id(), 1, Us(100)));
  RawObserver a;
  source.AddObserver(&a);
  EXPECT_EQ(a.paused_changes, std::vector<bool>{false});
  EXPECT_EQ(a.received.size(), 1u);

  source.OnSetBeginFrameSourcePaused(true);
  source.OnSetBeginFrameSourcePaused(true);  // unchanged: not repeated
  EXPECT_EQ(a.paused_changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(source.paused());

  // While paused a newcomer learns it and gets no missed args.
  RawObserver b;
  source.AddObserver(&b);
  EXPECT_EQ(b.paused_changes, std::vector<bool>{true});
  EXPECT_TRUE(b.received.empty());

  source.OnSetBeginFrameSourcePaused(false);
  EXPECT_EQ(a.paused_changes, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(b.paused_changes, (std::vector<bool>{true, false}));
}

TEST(ExternalBeginFrameSourceTest, GpuBusyHoldsOneTick) {
  NullClient client;
  ExternalBeginFrameSource source(&client);
  FakeObserver observer;
  source.AddObserver(&observer);
  source.SetIsGpuBusy(true);
  EXPECT_TRUE(source.is_gpu_busy());
  const BeginFrameArgs second = Args(source.source_id(), 2, Us(200));
  source.OnBeginFrame(Args(source.source_id(), 1, Us(100)));
  source.OnBeginFrame(second);
  EXPECT_TRUE(observer.received.empty());
  // The last args move on to the second tick although nothing was delivered yet. The first tick is
  // replaced and never reaches the observer.
  EXPECT_EQ(source.last_begin_frame_args(), second);
  source.SetIsGpuBusy(false);
  EXPECT_EQ(observer.received, std::vector<BeginFrameArgs>{second});
  source.SetIsGpuBusy(true);
  source.SetIsGpuBusy(false);
  EXPECT_EQ(observer.received.size(), 1u);
}

// A source that makes up its missed args on a v-sync grid, as a subclass
// overriding GetMissedBeginFrameArgs would.
class GridSource : public ExternalBeginFrameSourceClient,
                   public ExternalBeginFrameSource {
 public:
  // The client base is listed first, so it is already constructed when |this| is passed on as the
  // client, and it is destroyed after the source.
  GridSource() : ExternalBeginFrameSource(this) {}
  void OnNeedsBeginFrames(bool) override {}
  void VSync(base::TimeTicks t) {
    // Uses the same generator as the missed args below, so both kinds of tick share one run of
    // numbers.
    OnBeginFrame(generator_.GenerateBeginFrameArgs(source_id(), t, t + kInterval, kInterval));
  }
  BeginFrameArgs GetMissedBeginFrameArgs(BeginFrameObserver* observer) override {
    base::TimeTicks frame_time = now;
    if (last_begin_frame_args_.IsValid()) {
      // Finds the next tick on the grid of the last frame time and steps back one interval. With
      // the last tick at 0 and |now| at 40000, that is 49998 - 16666 = 33332.
      frame_time = now.SnappedToNextTick(last_begin_frame_args_.frame_time, kInterval) -
                   kInterval;
      if (last_begin_frame_args_.frame_time >= frame_time)
        return ExternalBeginFrameSource::GetMissedBeginFrameArgs(observer);
    }
    // Stores the made-up tick as the last one, because the base method reads
    // last_begin_frame_args_ to build the MISSED args. Without any earlier tick, |now| itself
    // serves as the frame time.
    last_begin_frame_args_ = generator_.GenerateBeginFrameArgs(
        source_id(), frame_time, frame_time + kInterval, kInterval);
    return ExternalBeginFrameSource::GetMissedBeginFrameArgs(observer);
  }

  base::TimeTicks now;

 private:
  BeginFrameArgsGenerator generator_;
};

TEST(ExternalBeginFrameSourceTest, SubclassMissedArgsAreNumberedByTheGenerator) {
  GridSource source;
  // Gives the grid its origin. Without a valid last tick the missed args would be stamped 40000
  // instead of 33332.
  source.VSync(Us(0));
  source.now = Us(40000);
  FakeObserver observer;
  source.AddObserver(&observer);
  ASSERT_EQ(observer.received.size(), 1u);
  EXPECT_EQ(observer.received[0].frame_time, Us(33332));
  EXPECT_EQ(observer.received[0].frame_id.sequence_number, 2u);
  EXPECT_EQ(observer.received[0].type, BeginFrameArgs::MISSED);
  // The next grid point after 33332. It gets number 3 because the missed frame took 2; the point
  // at 16666 was never made into args and has no number.
  source.VSync(Us(49998));
  ASSERT_EQ(observer.received.size(), 2u);
  EXPECT_EQ(observer.received[1].frame_id.sequence_number, 3u);
  EXPECT_EQ(observer.received[1].type, BeginFrameArgs::NORMAL);
}

}  // namespace
}  // namespace zell
