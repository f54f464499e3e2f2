/*
 * Implements the spin lock with two counters: lock_ says who holds it, and writers_waiting_ keeps
 * new readers out while a writer queues.
 */
#include "components/zell/service/debugger/rwlock.h"

#include <thread>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <immintrin.h>
#endif

namespace rwlock {

namespace {

// Calls 1 to 63 retry at once; the 64th resets the count and yields the thread.
void Backoff(int* spins) {
  if (++*spins < 64) {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
    _mm_pause();
#endif
  } else {
    *spins = 0;
    std::this_thread::yield();
  }
}

}  // namespace

void RWLock::ReadLock() {
  int spins = 0;
  for (;;) {
    if (writers_waiting_.load(std::memory_order_acquire) == 0) {
      int32_t expected = lock_.load(std::memory_order_relaxed);
      // The weak exchange may fail even on a match, so the loop retries.
      if (expected >= 0 &&
          lock_.compare_exchange_weak(expected, expected + 1, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
        return;
      }
    }
    Backoff(&spins);
  }
}

void RWLock::ReadUnlock() {
  lock_.fetch_sub(1, std::memory_order_release);
}

void RWLock::WriteLock() {
  writers_waiting_.fetch_add(1, std::memory_order_acq_rel);
  int spins = 0;
  for (;;) {
    int32_t expected = 0;
    if (lock_.compare_exchange_weak(expected, -1, std::memory_order_acquire,
                                    std::memory_order_relaxed)) {
      break;
    }
    Backoff(&spins);
  }
  // From here the -1 in lock_ keeps readers out by itself.
  writers_waiting_.fetch_sub(1, std::memory_order_acq_rel);
}

void RWLock::WriteUnLock() {
  // Brings -1 back to 0.
  lock_.fetch_add(1, std::memory_order_release);
}

}  // namespace rwlock
