#ifndef BASE_SYNCHRONIZATION_LOCK_H_
#define BASE_SYNCHRONIZATION_LOCK_H_

#include <atomic>

#include "base/base_export.h"
#include "base/dcheck_is_on.h"
#include "base/synchronization/lock_impl.h"
#include "base/threading/platform_thread.h"

namespace base {

// An exclusive, non-recursive lock. With DCHECKs on it remembers its owner so
// AssertAcquired() and a recursive Acquire() are caught.
class BASE_EXPORT Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock();

  void Acquire();
  void Release();
  // Acquires the lock if it is free; never blocks.
  bool Try();
  // Fatal (with DCHECKs on) unless the calling thread holds the lock.
  void AssertAcquired() const;
  void AssertNotHeld() const;

 private:
  friend class ConditionVariable;

#if DCHECK_IS_ON()
  void CheckHeldAndUnmark();
  void CheckUnheldAndMark();
  std::atomic<PlatformThreadId> owner_{kInvalidThreadId};
#else
  void CheckHeldAndUnmark() {}
  void CheckUnheldAndMark() {}
#endif
  internal::LockImpl lock_;
};

// Holds a lock for the enclosing scope.
class [[nodiscard]] AutoLock {
 public:
  struct AlreadyAcquired {};

  explicit AutoLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  AutoLock(Lock& lock, const AlreadyAcquired&) : lock_(lock) { lock_.AssertAcquired(); }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;
  ~AutoLock() {
    lock_.AssertAcquired();
    lock_.Release();
  }

 private:
  Lock& lock_;
};

// Tries the lock once; is_acquired() tells whether the scope holds it.
class [[nodiscard]] AutoTryLock {
 public:
  explicit AutoTryLock(Lock& lock) : lock_(lock), is_acquired_(lock_.Try()) {}
  AutoTryLock(const AutoTryLock&) = delete;
  AutoTryLock& operator=(const AutoTryLock&) = delete;
  ~AutoTryLock() {
    if (is_acquired_) {
      lock_.AssertAcquired();
      lock_.Release();
    }
  }
  bool is_acquired() const { return is_acquired_; }

 private:
  Lock& lock_;
  const bool is_acquired_;
};

// Releases a held lock for the enclosing scope and takes it back at the end.
class [[nodiscard]] AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;
  ~AutoUnlock() { lock_.Acquire(); }

 private:
  Lock& lock_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_H_
