#ifndef BASE_TASK_TASK_TRAITS_H_
#define BASE_TASK_TASK_TRAITS_H_

#include <cstdint>

#include "base/base_export.h"

namespace base {

enum class TaskPriority : uint8_t {
  LOWEST = 0,
  BEST_EFFORT = LOWEST,
  USER_VISIBLE,
  USER_BLOCKING,
  HIGHEST = USER_BLOCKING,
};

enum class TaskShutdownBehavior : uint8_t {
  CONTINUE_ON_SHUTDOWN,
  SKIP_ON_SHUTDOWN,
  BLOCK_SHUTDOWN,
};

enum class ThreadPolicy : uint8_t {
  PREFER_BACKGROUND,
  MUST_USE_FOREGROUND,
};

// The task may block (file I/O and the like).
struct MayBlock {};
// The task may wait on base sync primitives (WaitableEvent, ConditionVariable).
struct WithBaseSyncPrimitives {};

// What a thread-pool task asks of its worker. Every pool here has one kind
// of worker, so the traits are recorded but do not change where or when a
// task runs. Built from any mix of the traits above:
//   {base::MayBlock(), base::TaskPriority::USER_BLOCKING}
class BASE_EXPORT TaskTraits {
 public:
  constexpr TaskTraits() = default;

  template <typename... Args>
  constexpr TaskTraits(Args... args) {  // NOLINT: braced lists by design.
    (Apply(args), ...);
  }

  constexpr TaskPriority priority() const { return priority_; }
  constexpr TaskShutdownBehavior shutdown_behavior() const { return shutdown_behavior_; }
  constexpr ThreadPolicy thread_policy() const { return thread_policy_; }
  constexpr bool may_block() const { return may_block_; }
  constexpr bool with_base_sync_primitives() const { return with_base_sync_primitives_; }
  constexpr bool priority_set_explicitly() const { return priority_set_; }

  void UpdatePriority(TaskPriority priority) {
    priority_ = priority;
    priority_set_ = true;
  }

  friend constexpr bool operator==(const TaskTraits& a, const TaskTraits& b) {
    return a.priority_ == b.priority_ && a.shutdown_behavior_ == b.shutdown_behavior_ &&
           a.thread_policy_ == b.thread_policy_ && a.may_block_ == b.may_block_ &&
           a.with_base_sync_primitives_ == b.with_base_sync_primitives_;
  }

 private:
  constexpr void Apply(TaskPriority priority) {
    priority_ = priority;
    priority_set_ = true;
  }
  constexpr void Apply(TaskShutdownBehavior behavior) { shutdown_behavior_ = behavior; }
  constexpr void Apply(ThreadPolicy policy) { thread_policy_ = policy; }
  constexpr void Apply(MayBlock) { may_block_ = true; }
  constexpr void Apply(WithBaseSyncPrimitives) { with_base_sync_primitives_ = true; }

  TaskPriority priority_ = TaskPriority::USER_BLOCKING;
  TaskShutdownBehavior shutdown_behavior_ = TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  ThreadPolicy thread_policy_ = ThreadPolicy::PREFER_BACKGROUND;
  bool may_block_ = false;
  bool with_base_sync_primitives_ = false;
  bool priority_set_ = false;
};

}  // namespace base

#endif  // BASE_TASK_TASK_TRAITS_H_
