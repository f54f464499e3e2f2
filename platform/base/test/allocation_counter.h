#ifndef BASE_TEST_ALLOCATION_COUNTER_H_
#define BASE_TEST_ALLOCATION_COUNTER_H_

namespace base::test {

// Counts the heap allocations made through operator new, on any thread,
// while it lives. Linking it replaces the global operator new and delete of
// the test binary with counting forms over malloc and free. Counters do not
// nest.
//
//   base::test::ScopedAllocationCounter allocations;
//   DoSteadyStateWork();
//   EXPECT_EQ(allocations.count(), 0);
class ScopedAllocationCounter {
 public:
  ScopedAllocationCounter();
  ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
  ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;
  ~ScopedAllocationCounter();

  // Allocations since construction.
  int count() const;

  // False in thread-sanitizer builds, whose runtime owns operator new:
  // nothing is counted there, and tests that count skip.
  static bool IsAvailable();
};

}  // namespace base::test

#endif  // BASE_TEST_ALLOCATION_COUNTER_H_
