#ifndef POWER_SCHEDULER_POWER_MODE_H_
#define POWER_SCHEDULER_POWER_MODE_H_

namespace power_scheduler {

// What the process is doing, for power decisions. Higher values do not
// mean more power; the arbiter keeps each voter's vote.
enum class PowerMode {
  kIdle = 0,
  kNopAnimation = 1,
  kSmallMainThreadAnimation = 2,
  kSmallAnimation = 3,
  kMediumMainThreadAnimation = 4,
  kMediumAnimation = 5,
  kAudible = 6,
  kVideoPlayback = 7,
  kMainThreadAnimation = 8,
  kScriptExecution = 9,
  kLoading = 10,
  kAnimation = 11,
  kLoadingAnimation = 12,
  kResponse = 13,
  kNonWebActivity = 14,
  kBackground = 15,
  kCharging = 16,
};

const char* PowerModeToString(PowerMode mode);

}  // namespace power_scheduler

#endif  // POWER_SCHEDULER_POWER_MODE_H_
