/*
 * Keeps the current vote of each live voter in a map keyed by the voter's address. VoteFor passes
 * a vote on through OnVote, and GetActiveModeForTesting scans the map for the highest value.
 * NewVoter adds a voter to the map and the voter's destructor takes it out, which works at any
 * time because the singleton arbiter is never destroyed.
 */
#include "power_scheduler/power_mode_arbiter.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace power_scheduler {

const char* PowerModeToString(PowerMode mode) {
  switch (mode) {
    case PowerMode::kIdle: return "Idle";
    case PowerMode::kNopAnimation: return "NopAnimation";
    case PowerMode::kSmallMainThreadAnimation: return "SmallMainThreadAnimation";
    case PowerMode::kSmallAnimation: return "SmallAnimation";
    case PowerMode::kMediumMainThreadAnimation: return "MediumMainThreadAnimation";
    case PowerMode::kMediumAnimation: return "MediumAnimation";
    case PowerMode::kAudible: return "Audible";
    case PowerMode::kVideoPlayback: return "VideoPlayback";
    case PowerMode::kMainThreadAnimation: return "MainThreadAnimation";
    case PowerMode::kScriptExecution: return "ScriptExecution";
    case PowerMode::kLoading: return "Loading";
    case PowerMode::kAnimation: return "Animation";
    case PowerMode::kLoadingAnimation: return "LoadingAnimation";
    case PowerMode::kResponse: return "Response";
    case PowerMode::kNonWebActivity: return "NonWebActivity";
    case PowerMode::kBackground: return "Background";
    case PowerMode::kCharging: return "Charging";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

PowerModeVoter::PowerModeVoter(PowerModeArbiter* arbiter, std::string name)
    : arbiter_(arbiter), name_(std::move(name)) {}

PowerModeVoter::~PowerModeVoter() {
  arbiter_->OnVoterDestroyed(this);
}

void PowerModeVoter::VoteFor(PowerMode mode) {
  // Without this, a reset scheduled earlier would still fire and replace the new vote with kIdle.
  reset_timer_.Stop();
  pending_reset_.reset();
  vote_ = mode;
  arbiter_->OnVote(this, mode);
}

void PowerModeVoter::ResetVoteAfterTimeout(base::TimeDelta timeout) {
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    VoteFor(PowerMode::kIdle);
    return;
  }
  pending_reset_ = timeout;
  // Unretained works because the timer is a member and drops its task when the voter is destroyed.
  // A second call restarts the delay: 100 ms asked for at 0 and again at 50 fires at 150.
  reset_timer_.Start(FROM_HERE, timeout, base::BindOnce(
                                             [](PowerModeVoter* voter) {
                                               voter->VoteFor(PowerMode::kIdle);
                                             },
                                             base::Unretained(this)));
}

PowerModeArbiter::PowerModeArbiter() = default;

PowerModeArbiter* PowerModeArbiter::GetInstance() {
  // Never destroyed: voters may outlive static destruction order.
  static PowerModeArbiter* const instance = new PowerModeArbiter();
  return instance;
}

std::unique_ptr<PowerModeVoter> PowerModeArbiter::NewVoter(const std::string& name) {
  auto voter = std::unique_ptr<PowerModeVoter>(new PowerModeVoter(this, name));
  // Listed before its first vote, so it counts as a voter at once; vote_count_ stays unchanged.
  votes_[voter.get()] = PowerMode::kIdle;
  return voter;
}

PowerMode PowerModeArbiter::GetActiveModeForTesting() const {
  PowerMode mode = PowerMode::kIdle;
  for (const auto& [voter, vote] : votes_) {
    // Votes of kAudible (6) and kLoading (10) together give kLoading.
    if (static_cast<int>(vote) > static_cast<int>(mode))
      mode = vote;
  }
  return mode;
}

void PowerModeArbiter::OnVote(PowerModeVoter* voter, PowerMode mode) {
  votes_[voter] = mode;
  // Repeated votes and timed returns to kIdle count too.
  ++vote_count_;
}

void PowerModeArbiter::OnVoterDestroyed(PowerModeVoter* voter) {
  votes_.erase(voter);
}

}  // namespace power_scheduler
