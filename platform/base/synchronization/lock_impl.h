#ifndef BASE_SYNCHRONIZATION_LOCK_IMPL_H_
#define BASE_SYNCHRONIZATION_LOCK_IMPL_H_

#include <mutex>

#include "base/base_export.h"

namespace base {

class ConditionVariable;

namespace internal {

// The bare exclusive lock underneath base::Lock: no owner tracking, not
// recursive. Try() never blocks.
class BASE_EXPORT LockImpl {
 public:
  LockImpl() = default;
  LockImpl(const LockImpl&) = delete;
  LockImpl& operator=(const LockImpl&) = delete;
  ~LockImpl() = default;

  bool Try() { return mutex_.try_lock(); }
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  friend class base::ConditionVariable;
  std::mutex mutex_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_IMPL_H_
