/*
 * Checks on a mock clock that a vote holds until its reset delay is over and that a newer vote
 * cancels the reset.
 */
#include "power_scheduler/power_mode_arbiter.h"

#include "base/test/task_environment.h"
#include <gtest/gtest.h>

namespace power_scheduler {
namespace {

TEST(PowerModeArbiterTest, VoteLastsUntilTheResetDelayHasPassed) {
  base::test::TaskEnvironment env(base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  auto voter = PowerModeArbiter::GetInstance()->NewVoter("PowerModeVoter.Animation");
  voter->VoteFor(PowerMode::kAnimation);
  EXPECT_EQ(PowerModeArbiter::GetInstance()->GetActiveModeForTesting(), PowerMode::kAnimation);
  voter->ResetVoteAfterTimeout(base::Milliseconds(100));
  // One millisecond short of the delay, so the reset must not have run yet.
  env.FastForwardBy(base::Milliseconds(99));
  EXPECT_EQ(voter->vote(), PowerMode::kAnimation);
  env.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(voter->vote(), PowerMode::kIdle);
  // A new vote cancels a pending reset.
  voter->VoteFor(PowerMode::kVideoPlayback);
  voter->ResetVoteAfterTimeout(base::Milliseconds(100));
  // Even a vote for the same mode cancels the reset.
  voter->VoteFor(PowerMode::kVideoPlayback);
  env.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(voter->vote(), PowerMode::kVideoPlayback);
  voter.reset();
  // The arbiter is shared by the whole process, so zero also requires that no other voter is
  // alive.
  EXPECT_EQ(PowerModeArbiter::GetInstance()->voter_count(), 0u);
}

}  // namespace
}  // namespace power_scheduler
