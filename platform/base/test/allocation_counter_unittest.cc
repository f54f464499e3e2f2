#include "base/test/allocation_counter.h"

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace base::test {
namespace {

TEST(ScopedAllocationCounterTest, CountsAllocationsOnEveryThreadWhileItLives) {
  if (!base::test::ScopedAllocationCounter::IsAvailable())
    GTEST_SKIP() << "operator new belongs to the thread sanitizer here";
  auto before = std::make_unique<int>(1);
  ScopedAllocationCounter allocations;
  EXPECT_EQ(allocations.count(), 0);
  auto one = std::make_unique<int>(2);
  std::vector<int> grown(100);
  std::thread([] { auto elsewhere = std::make_unique<int>(3); }).join();
  // The thread's start allocates too, so only a lower bound holds there.
  EXPECT_GE(allocations.count(), 3);
}

}  // namespace
}  // namespace base::test
