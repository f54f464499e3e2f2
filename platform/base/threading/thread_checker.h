/*
 * Remembers one thread id and compares each caller with it, and wraps that check in macros that
 * vanish when DCHECKs are off.
 */
#ifndef BASE_THREADING_THREAD_CHECKER_H_
#define BASE_THREADING_THREAD_CHECKER_H_

#include <atomic>

#include "base/base_export.h"
#include "base/check.h"
#include "base/dcheck_is_on.h"
#include "base/threading/platform_thread.h"

namespace base {

// Checks that an object is used on one thread: the one that constructed it,
// or the first to call it after DetachFromThread().
class BASE_EXPORT ThreadCheckerImpl {
 public:
  ThreadCheckerImpl() : thread_id_(PlatformThread::CurrentId()) {}
  ThreadCheckerImpl(const ThreadCheckerImpl&) = delete;
  ThreadCheckerImpl& operator=(const ThreadCheckerImpl&) = delete;
  ~ThreadCheckerImpl() = default;

  bool CalledOnValidThread() const {
    const PlatformThreadId current = PlatformThread::CurrentId();
    // The exchange succeeds only while no thread is bound; otherwise it loads the bound id into
    // expected. Bound to 7 and called on 9, it fails with expected = 7, and 7 == 9 gives false.
    PlatformThreadId expected = kInvalidThreadId;
    // Binds on the first call after a detach.
    if (thread_id_.compare_exchange_strong(expected, current, std::memory_order_relaxed))
      return true;
    return expected == current;
  }
  void DetachFromThread() { thread_id_.store(kInvalidThreadId, std::memory_order_relaxed); }

 private:
  // Mutable because the const check may bind it. Relaxed order is enough, as the id publishes no
  // other data.
  mutable std::atomic<PlatformThreadId> thread_id_;
};

class ThreadCheckerDoNothing {
 public:
  bool CalledOnValidThread() const { return true; }
  void DetachFromThread() {}
};

#if DCHECK_IS_ON()
using ThreadChecker = ThreadCheckerImpl;
#else
using ThreadChecker = ThreadCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define THREAD_CHECKER(name) ::base::ThreadChecker name
// __VA_OPT__ emits the << only when a message is given.
#define DCHECK_CALLED_ON_VALID_THREAD(name, ...) \
  DCHECK((name).CalledOnValidThread()) __VA_OPT__(<<) __VA_ARGS__
#define DETACH_FROM_THREAD(name) (name).DetachFromThread()
#else
// Declares no member, so the two macros below must not mention name in their expansion.
#define THREAD_CHECKER(name) static_assert(true, "")
#define DCHECK_CALLED_ON_VALID_THREAD(name, ...) DCHECK(true) __VA_OPT__(<<) __VA_ARGS__
#define DETACH_FROM_THREAD(name)
#endif

#endif  // BASE_THREADING_THREAD_CHECKER_H_
