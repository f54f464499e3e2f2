#include "components/zell/service/display_embedder/vsync_parameter_listener.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {
namespace {

class RecordingObserver : public wirram::VSyncParameterObserver {
 public:
  void OnVSyncParametersUpdated(base::TimeTicks timebase, base::TimeDelta interval) override {
    updates.emplace_back(timebase, interval);
  }
  std::vector<std::pair<base::TimeTicks, base::TimeDelta>> updates;
};

base::TimeTicks At(int64_t us) {
  return base::TimeTicks() + base::Microseconds(us);
}

TEST(VSyncParameterListenerTest, ForwardsOnlyNoticeableChanges) {
  base::test::TaskEnvironment env{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RecordingObserver observer;
  wirra::Receiver<wirram::VSyncParameterObserver> receiver{&observer};
  VSyncParameterListener listener(receiver.BindNewPipeAndPassRemote());

  const base::TimeDelta interval = base::Microseconds(16666);
  struct Case {
    base::TimeTicks timebase;
    base::TimeDelta interval;
    bool sent;
  } cases[] = {
      // No interval: nothing to forward, and nothing remembered.
      {At(100), base::TimeDelta(), false},
      // The first interval is a change.
      {At(100), interval, true},
      // The same phase one cycle later.
      {At(100 + 16666), interval, false},
      // A phase moved by less than 25 us.
      {At(124 + 3 * 16666), interval, false},
      // By 25 us: forwarded, and the new phase is remembered.
      {At(125), interval, true},
      {At(125), interval, false},
      {At(10), interval, true},
      // Near the end of the cycle the phase 16660 is 16 us from 10 the short
      // way round: not forwarded; 16640 is 36 us away: forwarded.
      {At(16666 + 16660), interval, false},
      {At(16640), interval, true},
      // A new interval is always forwarded, even at the same phase.
      {At(16640), base::Microseconds(8333), true},
  };
  size_t expected = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    listener.OnVSyncParametersUpdated(cases[i].timebase, cases[i].interval);
    env.RunUntilIdle();
    if (cases[i].sent)
      ++expected;
    ASSERT_EQ(observer.updates.size(), expected) << "case " << i;
    if (cases[i].sent) {
      // The timebase goes out as it came in, not reduced to its phase.
      EXPECT_EQ(observer.updates.back().first, cases[i].timebase) << "case " << i;
      EXPECT_EQ(observer.updates.back().second, cases[i].interval) << "case " << i;
    }
  }
}

TEST(VSyncParameterListenerTest, ClosedObserverPipeIsHarmless) {
  base::test::TaskEnvironment env{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RecordingObserver observer;
  auto receiver = std::make_unique<wirra::Receiver<wirram::VSyncParameterObserver>>(&observer);
  VSyncParameterListener listener(receiver->BindNewPipeAndPassRemote());
  receiver.reset();
  env.RunUntilIdle();
  listener.OnVSyncParametersUpdated(At(0), base::Microseconds(16666));
  env.RunUntilIdle();
  EXPECT_TRUE(observer.updates.empty());
}

}  // namespace
}  // namespace zell
