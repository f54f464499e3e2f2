/*
 * Checks the unchecked allocators on ordinary, zero-byte and impossible requests, and the message
 * logged when the process ends for lack of memory. The refusal cases cover both an overflowing
 * product and a size above the bound.
 */
#include "base/process/memory.h"

#include <stdint.h>
#include <string.h>

#include <limits>

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(UncheckedMallocTest, SucceedsAndFrees) {
  void* p = reinterpret_cast<void*>(1);
  ASSERT_TRUE(UncheckedMalloc(64, &p));
  ASSERT_NE(nullptr, p);
  memset(p, 0xAB, 64);
  UncheckedFree(p);

  // A zero-byte request still gives a block that can be freed.
  ASSERT_TRUE(UncheckedMalloc(0, &p));
  EXPECT_NE(nullptr, p);
  UncheckedFree(p);
  UncheckedFree(nullptr);
}

TEST(UncheckedMallocTest, CallocZeroFills) {
  void* p = nullptr;
  ASSERT_TRUE(UncheckedCalloc(100, 8, &p));
  const auto* bytes = static_cast<const unsigned char*>(p);
  // 100 items of 8 bytes make 800 bytes to check.
  for (int i = 0; i < 800; ++i)
    ASSERT_EQ(0, bytes[i]) << i;
  UncheckedFree(p);
  // The product is 0, which takes the path that allocates one byte.
  ASSERT_TRUE(UncheckedCalloc(0, 8, &p));
  EXPECT_NE(nullptr, p);
  UncheckedFree(p);
}

TEST(UncheckedMallocTest, RefusesWithoutTerminating) {
  constexpr size_t kMax = std::numeric_limits<size_t>::max();
  struct Case {
    size_t count;
    size_t size;
  } const calloc_cases[] = {
      {kMax, 2},                                 // Product overflows.
      {2, kMax / 2 + 1},                         // Product overflows by one.
      {kMax / 4, 8},                             // Product overflows.
      {1, kMax},                                 // Above the bound.
      {kMaxUncheckedAllocationSize / 2 + 1, 2},  // Just above the bound.
  };
  for (const auto& c : calloc_cases) {
    // Starting from a non-null value proves that a refused call writes null itself.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_FALSE(UncheckedCalloc(c.count, c.size, &p)) << c.count << " x " << c.size;
    EXPECT_EQ(nullptr, p);
  }
  // The last size is one above the bound, the smallest that must be refused.
  for (size_t size : {kMax, kMax - 1, kMaxUncheckedAllocationSize + 1}) {
    void* p = reinterpret_cast<void*>(1);
    EXPECT_FALSE(UncheckedMalloc(size, &p)) << size;
    EXPECT_EQ(nullptr, p);
  }
}

TEST(UncheckedMallocDeathTest, TerminateReportsSize) {
  // The statement runs in a child process, whose error output is matched against the pattern, so
  // the test program itself survives.
  EXPECT_DEATH(TerminateBecauseOutOfMemory(12345), "Out of memory. size=12345");
}

}  // namespace
}  // namespace base
