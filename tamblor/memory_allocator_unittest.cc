/*
 * Checks which source a block comes from, the fallback in both directions, and how Free identifies
 * a block. The failure switches stand in for an exhausted heap or disk, and the byte in front of
 * each block shows which source served it.
 */
#include "tamblor/memory_allocator.h"

#include <string.h>

#include <gtest/gtest.h>

namespace tamblor {
namespace {

class TamblorAllocatorTest : public testing::Test {
 protected:
  // The switches are process-wide, so one left on would make allocations in later tests fail.
  void TearDown() override {
    internal::SetHeapFailsForTesting(false);
    internal::SetTempFileFailsForTesting(false);
  }
  HeapOrFileAllocator allocator_;
};

TEST_F(TamblorAllocatorTest, HeapUpToTheLargestBlockThenFile) {
  // The last two sizes sit on either side of the limit, which includes the tag byte.
  struct {
    size_t size;
    bool file;
  } cases[] = {{0, false}, {1, false}, {5242878, false}, {5242879, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    uint8_t* block = allocator_.Allocate(c.size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(c.file ? kFileBlockTag : kHeapBlockTag, block[-1]);
    EXPECT_EQ(c.file, internal::IsLiveFileBlock(block));
    if (c.size) {
      memset(block, 0xAB, c.size);
      EXPECT_EQ(0xAB, block[c.size - 1]);
    }
    if (c.file) {
      EXPECT_NE(nullptr, TempFileMapping::FromBlock(block - 1));
      // The caller's bytes, the tag and the owner address.
      EXPECT_EQ(static_cast<int64_t>(c.size) + 9, internal::FileBlockFileLengthForTesting(block));
    }
    allocator_.Free(block, c.size);
    // The released pointer serves only as a lookup key here; its memory is not read.
    EXPECT_FALSE(internal::IsLiveFileBlock(block));
  }
}

TEST_F(TamblorAllocatorTest, FallsBackBetweenHeapAndFile) {
  internal::SetHeapFailsForTesting(true);
  uint8_t* small = allocator_.Allocate(16);
  ASSERT_NE(nullptr, small);
  EXPECT_TRUE(internal::IsLiveFileBlock(small));
  allocator_.Free(small);
  internal::SetHeapFailsForTesting(false);

  internal::SetTempFileFailsForTesting(true);
  uint8_t* large = allocator_.Allocate(6 << 20);
  ASSERT_NE(nullptr, large);
  EXPECT_EQ(kHeapBlockTag, large[-1]);
  allocator_.Free(large);

  // The temporary file switch is still on, so both sources now fail.
  internal::SetHeapFailsForTesting(true);
  EXPECT_EQ(nullptr, allocator_.Allocate(16));
}

// Whatever the temporary file holds in front of the block, release goes by
// the process's own record of the block.
TEST_F(TamblorAllocatorTest, RewrittenOwnerAddressDoesNotSteerRelease) {
  uint8_t* block = allocator_.Allocate(5242879);
  ASSERT_NE(nullptr, block);
  // The owner address fills block - 9 to block - 2. With the tag changed to the heap's as well, a
  // release that went by the tag would pass a mapped address to the heap.
  memset(block - 9, 0x41, 8);
  block[-1] = kHeapBlockTag;
  allocator_.Free(block);
  EXPECT_FALSE(internal::IsLiveFileBlock(block));
}

TEST(TamblorAllocatorDeathTest, UnknownTagIsFatal) {
  HeapOrFileAllocator allocator;
  uint8_t* block = allocator.Allocate(4);
  block[-1] = 0x55;
  EXPECT_DEATH(allocator.Free(block), "Bad block tag");
  // The fatal Free ran in the death test's child process, so this process still holds the block
  // and needs a valid tag to release it.
  block[-1] = kHeapBlockTag;
  allocator.Free(block);
}

}  // namespace
}  // namespace tamblor
