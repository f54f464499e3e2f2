#ifndef POWER_SCHEDULER_POWER_MODE_ARBITER_H_
#define POWER_SCHEDULER_POWER_MODE_ARBITER_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/time/time.h"
#include "base/timer/timer.h"
#include "power_scheduler/power_mode.h"

namespace power_scheduler {

class PowerModeArbiter;

// One voter's say in the process's power mode. Votes last until replaced;
// ResetVoteAfterTimeout returns the vote to kIdle after a delay (at once
// when the thread has no task runner). Destroying the voter withdraws it.
class PowerModeVoter {
 public:
  PowerModeVoter(const PowerModeVoter&) = delete;
  PowerModeVoter& operator=(const PowerModeVoter&) = delete;
  ~PowerModeVoter();

  void VoteFor(PowerMode mode);
  void ResetVoteAfterTimeout(base::TimeDelta timeout);

  const std::string& name() const { return name_; }
  PowerMode vote() const { return vote_; }
  // The delay of the reset that is pending, if any.
  std::optional<base::TimeDelta> pending_reset() const { return pending_reset_; }

 private:
  friend class PowerModeArbiter;
  PowerModeVoter(PowerModeArbiter* arbiter, std::string name);

  PowerModeArbiter* const arbiter_;
  const std::string name_;
  PowerMode vote_ = PowerMode::kIdle;
  std::optional<base::TimeDelta> pending_reset_;
  base::OneShotTimer reset_timer_;
};

// The process-wide arbiter: hands out voters and records their votes.
class PowerModeArbiter {
 public:
  static PowerModeArbiter* GetInstance();

  std::unique_ptr<PowerModeVoter> NewVoter(const std::string& name);

  // Number of live voters, and the highest-valued current vote (kIdle
  // without voters).
  size_t voter_count() const { return votes_.size(); }
  PowerMode GetActiveModeForTesting() const;
  // Votes cast so far, for tests.
  size_t vote_count_for_testing() const { return vote_count_; }

 private:
  friend class PowerModeVoter;
  PowerModeArbiter();
  void OnVote(PowerModeVoter* voter, PowerMode mode);
  void OnVoterDestroyed(PowerModeVoter* voter);

  std::map<PowerModeVoter*, PowerMode> votes_;
  size_t vote_count_ = 0;
};

}  // namespace power_scheduler

#endif  // POWER_SCHEDULER_POWER_MODE_ARBITER_H_
