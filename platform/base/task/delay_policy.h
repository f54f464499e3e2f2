#ifndef BASE_TASK_DELAY_POLICY_H_
#define BASE_TASK_DELAY_POLICY_H_

namespace base {
namespace subtle {

// How a delayed task may be moved to batch wake-ups. Every runner here runs
// delayed tasks at their exact time, which all three policies allow.
enum class DelayPolicy {
  // May run later than asked, never sooner.
  kFlexibleNoSooner,
  // May run somewhat sooner than asked.
  kFlexiblePreferEarly,
  // Runs as close to the asked time as possible.
  kPrecise,
};

}  // namespace subtle
}  // namespace base

#endif  // BASE_TASK_DELAY_POLICY_H_
