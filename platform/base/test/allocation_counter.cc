/*
 * Replaces the global operator new and delete with forms over malloc and free that tally
 * allocations while a counter object is alive. The object only switches a global flag and resets a
 * global tally, so allocations from all threads land in the same count.
 */
#include "base/test/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/check.h"

#if defined(__SANITIZE_THREAD__)
#define ALLOCATION_COUNTING 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ALLOCATION_COUNTING 0
#endif
#endif
#ifndef ALLOCATION_COUNTING
// Tested separately rather than with #else, because a compiler that has __has_feature but no
// thread sanitizer active leaves the macro undefined above.
#define ALLOCATION_COUNTING 1
#endif

namespace {

// Constant-initialized, so allocations made by other static initializers already find valid
// values.
std::atomic<bool> g_counting{false};
std::atomic<int> g_count{0};

void* CountedAllocation(size_t size) {
  if (g_counting.load(std::memory_order_relaxed))
    g_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the throwing forms would take for exhaustion, so a request
  // for 0 bytes asks for 1.
  return std::malloc(size ? size : 1);
}

}  // namespace

#if ALLOCATION_COUNTING
// The replacements pair operator new with malloc and delete with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size) {
  if (void* p = CountedAllocation(size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = CountedAllocation(size))
    return p;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
#endif  // ALLOCATION_COUNTING

namespace base::test {

ScopedAllocationCounter::ScopedAllocationCounter() {
  // exchange returns the old value, so a second live counter stops here, before it can zero the
  // first one's tally.
  CHECK(!g_counting.exchange(true)) << "allocation counters do not nest";
  g_count.store(0);
}

ScopedAllocationCounter::~ScopedAllocationCounter() {
  g_counting.store(false);
}

int ScopedAllocationCounter::count() const {
  return g_count.load();
}

// static
bool ScopedAllocationCounter::IsAvailable() {
  return ALLOCATION_COUNTING;
}

}  // namespace base::test
