/*
 * Adds owner tracking to the bare mutex when DCHECKs are on. The owner is written only while the
 * mutex is held: marked just after locking and cleared just before unlocking.
 */
#include "base/synchronization/lock.h"

#include "base/check.h"
#include "base/check_op.h"

namespace base {

Lock::~Lock() {
#if DCHECK_IS_ON()
  DCHECK_EQ(owner_.load(std::memory_order_relaxed), kInvalidThreadId)
      << "a Lock was destroyed while held";
#endif
}

void Lock::Acquire() {
#if DCHECK_IS_ON()
  // Checked before locking, because a recursive attempt would otherwise block on the thread's own
  // mutex. Relaxed order is enough: only this thread ever stores its own id, so it cannot misread
  // whether it is the owner.
  DCHECK_NE(owner_.load(std::memory_order_relaxed), PlatformThread::CurrentId())
      << "recursive Lock::Acquire";
#endif
  lock_.Lock();
  CheckUnheldAndMark();
}

void Lock::Release() {
  // Clearing after the unlock could erase the mark of a thread that had just acquired the lock.
  CheckHeldAndUnmark();
  lock_.Unlock();
}

bool Lock::Try() {
  if (!lock_.Try())
    return false;
  CheckUnheldAndMark();
  return true;
}

void Lock::AssertAcquired() const {
#if DCHECK_IS_ON()
  DCHECK_EQ(owner_.load(std::memory_order_relaxed), PlatformThread::CurrentId())
      << "Lock not held by the calling thread";
#endif
}

void Lock::AssertNotHeld() const {
#if DCHECK_IS_ON()
  DCHECK_NE(owner_.load(std::memory_order_relaxed), PlatformThread::CurrentId())
      << "Lock held by the calling thread";
#endif
}

#if DCHECK_IS_ON()
void Lock::CheckHeldAndUnmark() {
  DCHECK_EQ(owner_.load(std::memory_order_relaxed), PlatformThread::CurrentId())
      << "Lock released by a thread that does not hold it";
  owner_.store(kInvalidThreadId, std::memory_order_relaxed);
}

void Lock::CheckUnheldAndMark() {
  // Runs with the mutex already held, so a leftover owner means that the bookkeeping was bypassed.
  DCHECK_EQ(owner_.load(std::memory_order_relaxed), kInvalidThreadId);
  owner_.store(PlatformThread::CurrentId(), std::memory_order_relaxed);
}
#endif

}  // namespace base
