/*
 * Exercises the shared memory regions against real memory: creation limits, mode conversions,
 * handle round trips, offset mappings, typed views and the buffer pool. Most tests create a
 * region, map it one or more times, then write through one mapping and read through another to
 * show that both reach the same memory. Handles are moved from region to region, so GUIDs and
 * descriptors needed later are copied before the move. The checks that use descriptors, seals and
 * /proc are built for Linux only.
 */
#include <string.h>

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "base/dcheck_is_on.h"
#include "base/memory/page_size.h"
#include "base/memory/platform_shared_memory_region.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_pool.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace base {
namespace {

using subtle::PlatformSharedMemoryRegion;
using Mode = PlatformSharedMemoryRegion::Mode;

TEST(SharedMemoryRegionTest, PageSize) {
  const size_t page = GetPageSize();
  EXPECT_GE(page, 4096u);
  // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, while 6144 & 6143 leaves
  // 4096.
  EXPECT_EQ(0u, page & (page - 1));
}

TEST(SharedMemoryRegionTest, SizeEdgesAreRefused) {
  // The sizes just outside the accepted range on both sides, plus the largest size_t, where
  // rounding up to a page would overflow.
  const size_t sizes[] = {0, PlatformSharedMemoryRegion::kMaxSize + 1,
                          std::numeric_limits<size_t>::max()};
  for (size_t size : sizes) {
    EXPECT_FALSE(ReadOnlySharedMemoryRegion::Create(size).IsValid()) << size;
    EXPECT_FALSE(UnsafeSharedMemoryRegion::Create(size).IsValid()) << size;
    EXPECT_FALSE(WritableSharedMemoryRegion::Create(size).IsValid()) << size;
  }
  // One byte works and maps to a whole page.
  UnsafeSharedMemoryRegion region = UnsafeSharedMemoryRegion::Create(1);
  ASSERT_TRUE(region.IsValid());
  WritableSharedMemoryMapping mapping = region.Map();
  ASSERT_TRUE(mapping.IsValid());
  EXPECT_EQ(1u, mapping.size());
  // size() reports the byte asked for, while mapped_size() reports what the page-granular mapping
  // really covers.
  EXPECT_EQ(GetPageSize(), mapping.mapped_size());
}

TEST(SharedMemoryRegionTest, ReadOnlyRegionCreatorWritesOthersRead) {
  MappedReadOnlyRegion mapped = ReadOnlySharedMemoryRegion::Create(100);
  ASSERT_TRUE(mapped.IsValid());
  EXPECT_EQ(100u, mapped.region.GetSize());
  EXPECT_FALSE(mapped.region.GetGUID().is_empty());
  EXPECT_EQ(mapped.region.GetGUID(), mapped.mapping.guid());
  // Eight bytes are the seven letters and the terminating NUL, which EXPECT_STREQ below needs to
  // find the end.
  memcpy(mapped.mapping.memory(), "payload", 8);

  ReadOnlySharedMemoryRegion dup = mapped.region.Duplicate();
  ASSERT_TRUE(dup.IsValid());
  EXPECT_EQ(mapped.region.GetGUID(), dup.GetGUID());
  ReadOnlySharedMemoryMapping view = dup.Map();
  ASSERT_TRUE(view.IsValid());
  EXPECT_STREQ("payload", static_cast<const char*>(view.memory()));
  // Later writes through the creator's mapping show through.
  static_cast<char*>(mapped.mapping.memory())[0] = 'P';
  // The view was mapped before this write, so seeing it proves shared pages rather than a copy
  // taken at Map().
  EXPECT_EQ('P', *view.GetMemoryAs<char>());
  // The region outlives nothing it needs: mappings stay after it goes.
  dup = ReadOnlySharedMemoryRegion();
  EXPECT_EQ('P', *view.GetMemoryAs<char>());
}

#if defined(__linux__)
TEST(SharedMemoryRegionTest, ReadOnlyRegionCanNeverBeMappedWritable) {
  MappedReadOnlyRegion mapped = ReadOnlySharedMemoryRegion::Create(4096);
  ASSERT_TRUE(mapped.IsValid());
  // Borrowed, not owned: the region keeps the descriptor, so it must stay alive while fd is used
  // and fd must not be closed here.
  const int fd = mapped.region.GetPlatformSharedMemoryRegion().GetPlatformHandle();

  // Directly, with write().
  EXPECT_EQ(MAP_FAILED, mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  EXPECT_EQ(-1, write(fd, "x", 1));

  // Reopened read-write through /proc: the seal is on the memory itself.
  char proc_path[64];
  snprintf(proc_path, sizeof(proc_path), "/proc/self/fd/%d", fd);
  const int reopened = open(proc_path, O_RDWR | O_CLOEXEC);
  // The system may refuse the reopen itself, which is just as good; only a descriptor that was
  // obtained has to be shown useless for writing.
  if (reopened >= 0) {
    EXPECT_EQ(MAP_FAILED, mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, reopened, 0));
    EXPECT_EQ(-1, write(reopened, "x", 1));
    close(reopened);
  }

  // A read-only mapping cannot be upgraded afterwards.
  ReadOnlySharedMemoryMapping view = mapped.region.Map();
  ASSERT_TRUE(view.IsValid());
  void* page = const_cast<void*>(view.memory());
  // mprotect() returns 0 on success, so any other value means the upgrade was refused.
  EXPECT_NE(0, mprotect(page, 4096, PROT_READ | PROT_WRITE));

  // The creator's mapping made before the conversion still writes.
  static_cast<char*>(mapped.mapping.memory())[10] = 'w';
  EXPECT_EQ('w', static_cast<const char*>(view.memory())[10]);
}

TEST(SharedMemoryRegionTest, TakeChecksTheHandleAgainstTheClaimedMode) {
  // A writable handle passed off as read-only is refused...
  UnsafeSharedMemoryRegion unsafe = UnsafeSharedMemoryRegion::Create(4096);
  PlatformSharedMemoryRegion handle =
      UnsafeSharedMemoryRegion::TakeHandleForSerialization(std::move(unsafe));
  // Copied now because the handle is emptied on the next line, and Take() needs the GUID again
  // below.
  const UnguessableToken guid = handle.GetGUID();
  PlatformSharedMemoryRegion::ScopedPlatformHandle fd = handle.PassPlatformHandle();
  EXPECT_FALSE(handle.IsValid());
  // A second descriptor on the same writable memory, kept for the table below because fd itself is
  // moved into Take().
  ScopedFD copy(dup(fd.get()));
  EXPECT_FALSE(
      PlatformSharedMemoryRegion::Take(std::move(fd), Mode::kReadOnly, 4096, guid).IsValid());
  // ...as are sizes beyond the memory, zero sizes and empty GUIDs.
  struct Case {
    // The size claimed for memory that was created with 4096 bytes. Claiming less, such as 4095,
    // is accepted; 4097 would reach past the end.
    size_t size;
    UnguessableToken guid;
    bool ok;
  } const cases[] = {
      {4097, guid, false},
      {0, guid, false},
      {4096, UnguessableToken(), false},
      {4095, guid, true},
  };
  for (const auto& c : cases) {
    // Take() consumes the descriptor it is given, so each round passes a fresh duplicate and
    // leaves copy open for the next.
    PlatformSharedMemoryRegion taken =
        PlatformSharedMemoryRegion::Take(ScopedFD(dup(copy.get())), Mode::kUnsafe, c.size, c.guid);
    EXPECT_EQ(c.ok, taken.IsValid()) << c.size;
  }

  // A file that is not sealed memory is never accepted.
  FILE* tmp = tmpfile();
  ASSERT_TRUE(tmp);
  // Gives the file the full claimed size, so that its length cannot be the reason for the refusal.
  ASSERT_EQ(0, ftruncate(fileno(tmp), 4096));
  // Passes a duplicate because the stream still owns its own descriptor, which fclose() closes.
  EXPECT_FALSE(PlatformSharedMemoryRegion::Take(ScopedFD(dup(fileno(tmp))), Mode::kUnsafe, 4096,
                                                UnguessableToken::Create())
                   .IsValid());
  fclose(tmp);

  // A sealed read-only handle is taken as read-only but not as writable.
  MappedReadOnlyRegion ro = ReadOnlySharedMemoryRegion::Create(64);
  PlatformSharedMemoryRegion ro_handle =
      ReadOnlySharedMemoryRegion::TakeHandleForSerialization(std::move(ro.region));
  // Duplicated so that ro_handle stays whole for the Deserialize() call after the refused attempt.
  ScopedFD ro_copy(dup(ro_handle.GetPlatformHandle()));
  EXPECT_FALSE(
      PlatformSharedMemoryRegion::Take(std::move(ro_copy), Mode::kUnsafe, 64, ro_handle.GetGUID())
          .IsValid());
  ReadOnlySharedMemoryRegion back = ReadOnlySharedMemoryRegion::Deserialize(std::move(ro_handle));
  ASSERT_TRUE(back.IsValid());
  // Being valid is not enough; the region that made the round trip must also still map.
  EXPECT_TRUE(back.Map().IsValid());
}
#endif

TEST(SharedMemoryRegionTest, DuplicatedUnsafeRegionsShareMemory) {
  UnsafeSharedMemoryRegion region = UnsafeSharedMemoryRegion::Create(3 * GetPageSize());
  ASSERT_TRUE(region.IsValid());
  UnsafeSharedMemoryRegion dup = region.Duplicate();
  ASSERT_TRUE(dup.IsValid());
  EXPECT_EQ(region.GetGUID(), dup.GetGUID());
  WritableSharedMemoryMapping a = region.Map();
  WritableSharedMemoryMapping b = dup.Map();
  ASSERT_TRUE(a.IsValid() && b.IsValid());
  // Two mappings of the same memory get separate addresses, so the value read through b below has
  // to travel through the shared pages.
  EXPECT_NE(a.memory(), b.memory());
  // Fresh memory is zero-filled.
  for (uint8_t byte : b.GetMemoryAsSpan<uint8_t>())
    ASSERT_EQ(0, byte);
  // Element 100 of a uint32_t span is byte offset 400, well inside the three pages.
  a.GetMemoryAsSpan<uint32_t>()[100] = 0xfeedf00d;
  EXPECT_EQ(0xfeedf00du, b.GetMemoryAsSpan<uint32_t>()[100]);

  // Through the handle round trip as well.
  UnsafeSharedMemoryRegion received = UnsafeSharedMemoryRegion::Deserialize(
      UnsafeSharedMemoryRegion::TakeHandleForSerialization(std::move(dup)));
  ASSERT_TRUE(received.IsValid());
  // The temporary mapping lives until the end of the full expression, so the span is read before
  // the memory is unmapped.
  EXPECT_EQ(0xfeedf00du, received.Map().GetMemoryAsSpan<uint32_t>()[100]);
  // A handle of another mode is refused.
  EXPECT_FALSE(ReadOnlySharedMemoryRegion::Deserialize(
                   UnsafeSharedMemoryRegion::TakeHandleForSerialization(region.Duplicate()))
                   .IsValid());
}

TEST(SharedMemoryRegionTest, MapAtOffsets) {
  const size_t page = GetPageSize();
  const size_t size = 4 * page;
  UnsafeSharedMemoryRegion region = UnsafeSharedMemoryRegion::Create(size);
  ASSERT_TRUE(region.IsValid());
  WritableSharedMemoryMapping whole = region.Map();
  auto bytes = whole.GetMemoryAsSpan<uint8_t>();
  // i * 7 alone repeats every 256 bytes, which would make all pages look alike and hide a mapping
  // of the wrong page. Adding i / 251 tells them apart: with 4096-byte pages, byte 0 is 0 and byte
  // 4096 is 16.
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);

  struct Case {
    // The two largest values below check for wraparound: with a 64-bit size_t, the maximum plus 2
    // wraps to 1, so a bounds check on the plain sum would let both requests through.
    uint64_t offset;
    size_t size;
    bool ok;
    // Counts from the requested offset to the end of the last page touched. With 4096-byte pages,
    // offset 4095 and size 2 touch two pages, giving 8192 - 4095 = 4097.
    size_t mapped_size;  // When ok.
  } const cases[] = {
      {0, 1, true, page},
      {1, 1, true, page - 1},
      {page - 1, 2, true, page + 1},  // Straddles a page boundary.
      {page, page, true, page},
      {page + 13, 3 * page - 13, true, 3 * page - 13},  // Up to the very end.
      {size - 1, 1, true, 1},
      {size, 1, false, 0},
      {size - 1, 2, false, 0},
      {0, size + 1, false, 0},
      {1, 0, false, 0},
      {std::numeric_limits<uint64_t>::max(), 2, false, 0},
      {2, std::numeric_limits<size_t>::max(), false, 0},
  };
  for (const auto& c : cases) {
    WritableSharedMemoryMapping m = region.MapAt(c.offset, c.size);
    ASSERT_EQ(c.ok, m.IsValid()) << c.offset << "+" << c.size;
    // A refused request has no memory behind it, so the byte checks below must be skipped.
    if (!c.ok)
      continue;
    EXPECT_EQ(c.size, m.size());
    EXPECT_EQ(c.mapped_size, m.mapped_size()) << c.offset << "+" << c.size;
    const auto view = m.GetMemoryAsSpan<uint8_t>();
    ASSERT_EQ(c.size, view.size());
    // Comparing the first and last byte catches a view that starts at the page boundary instead of
    // the offset, or one that ends in the wrong place.
    EXPECT_EQ(bytes[c.offset], view[0]);
    EXPECT_EQ(bytes[c.offset + c.size - 1], view[c.size - 1]);
  }
}

TEST(SharedMemoryRegionTest, TypedViewsRefuseWhatDoesNotFit) {
  UnsafeSharedMemoryRegion region = UnsafeSharedMemoryRegion::Create(64);
  // Only 6 of the 64 bytes are mapped for use; the views must respect this size, not the page that
  // backs it.
  WritableSharedMemoryMapping m = region.MapAt(0, 6);
  EXPECT_NE(nullptr, m.GetMemoryAs<uint32_t>());
  EXPECT_EQ(nullptr, m.GetMemoryAs<uint64_t>());  // 8 bytes do not fit in 6.
  // Without a count the span holds the whole elements that fit: 6 / 4 gives 1, and the last two
  // bytes are left out.
  EXPECT_EQ(1u, m.GetMemoryAsSpan<uint32_t>().size());
  // Three elements take exactly 6 bytes and fit; four would need 8, and the result is then empty
  // rather than shortened.
  EXPECT_EQ(3u, m.GetMemoryAsSpan<uint16_t>(3).size());
  EXPECT_TRUE(m.GetMemoryAsSpan<uint16_t>(4).empty());
  // An odd offset is not aligned for wider types.
  WritableSharedMemoryMapping odd = region.MapAt(1, 16);
  EXPECT_NE(nullptr, odd.GetMemoryAs<uint8_t>());
  EXPECT_EQ(nullptr, odd.GetMemoryAs<uint32_t>());
  // Two elements need 8 of the 16 bytes, so only the alignment can be the reason for the empty
  // span.
  EXPECT_TRUE(odd.GetMemoryAsSpan<uint32_t>(2).empty());

  WritableSharedMemoryMapping invalid;
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_EQ(nullptr, invalid.GetMemoryAs<uint8_t>());
  EXPECT_EQ(0u, invalid.size());
  // Mapping a default-constructed region must fail quietly instead of crashing.
  EXPECT_FALSE(UnsafeSharedMemoryRegion().Map().IsValid());
}

TEST(SharedMemoryRegionTest, WritableRegionConversions) {
  WritableSharedMemoryRegion writable = WritableSharedMemoryRegion::Create(128);
  ASSERT_TRUE(writable.IsValid());
  WritableSharedMemoryMapping before = writable.Map();
  ASSERT_TRUE(before.IsValid());
  memcpy(before.memory(), "kept", 5);
  // Taken before the conversion moves the region away, to show that the memory keeps its identity.
  const UnguessableToken guid = writable.GetGUID();

  ReadOnlySharedMemoryRegion ro =
      WritableSharedMemoryRegion::ConvertToReadOnly(std::move(writable));
  ASSERT_TRUE(ro.IsValid());
  EXPECT_EQ(guid, ro.GetGUID());
  EXPECT_STREQ("kept", static_cast<const char*>(ro.Map().memory()));
  // A read-only handle cannot be turned back.
  PlatformSharedMemoryRegion handle =
      ReadOnlySharedMemoryRegion::TakeHandleForSerialization(std::move(ro));
  // Both conversions start from a writable handle only. A refused one must leave the handle as it
  // was, which the mode check below confirms.
  EXPECT_FALSE(handle.ConvertToUnsafe());
  EXPECT_FALSE(handle.ConvertToReadOnly());
  EXPECT_EQ(Mode::kReadOnly, handle.GetMode());

  WritableSharedMemoryRegion other = WritableSharedMemoryRegion::Create(16);
  UnsafeSharedMemoryRegion unsafe = WritableSharedMemoryRegion::ConvertToUnsafe(std::move(other));
  ASSERT_TRUE(unsafe.IsValid());
  // Duplication is what the conversion gains: the death test below shows that a writable handle
  // does not allow it.
  EXPECT_TRUE(unsafe.Duplicate().IsValid());
  EXPECT_FALSE(
      WritableSharedMemoryRegion::ConvertToReadOnly(WritableSharedMemoryRegion()).IsValid());
}

TEST(SharedMemoryRegionDeathTest, WritableHandlesAreNotDuplicated) {
  PlatformSharedMemoryRegion writable = PlatformSharedMemoryRegion::CreateWritable(16);
  ASSERT_TRUE(writable.IsValid());
#if DCHECK_IS_ON()
  // With DCHECKs on, duplicating a writable handle ends the process; without them the call returns
  // an invalid handle, so the two builds need different expectations.
  EXPECT_DEATH_IF_SUPPORTED((void)writable.Duplicate(), "cannot be duplicated");
#else
  EXPECT_FALSE(writable.Duplicate().IsValid());
#endif
}

TEST(UnsafeSharedMemoryPoolTest, ReusesBuffersOfTheSameSize) {
  auto pool = MakeRefCounted<UnsafeSharedMemoryPool>();
  auto first = pool->MaybeAllocateBuffer(1000);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->GetMapping().IsValid());
  EXPECT_EQ(1000u, first->GetRegion().GetSize());
  // Copied, since the handle that owns the region is destroyed before the comparison.
  const UnguessableToken first_guid = first->GetRegion().GetGUID();
  // The first buffer is still on loan, so the pool has nothing idle and must create another.
  auto second = pool->MaybeAllocateBuffer(1000);
  EXPECT_NE(first_guid, second->GetRegion().GetGUID());

  // Destroying the handle is what returns the buffer; there is no explicit release call.
  first.reset();
  auto reused = pool->MaybeAllocateBuffer(1000);
  EXPECT_EQ(first_guid, reused->GetRegion().GetGUID());

  // Another size drops the idle buffers and those of the old size that
  // come back later.
  reused.reset();
  auto bigger = pool->MaybeAllocateBuffer(2000);
  EXPECT_NE(first_guid, bigger->GetRegion().GetGUID());
  // This buffer has 1000 bytes while the pool now serves 2000, so it is freed on return; the
  // bigger one is kept.
  second.reset();
  bigger.reset();
  EXPECT_EQ(2000u, pool->MaybeAllocateBuffer(2000)->GetRegion().GetSize());

  // A size of 0 counts as a change of size too, so this failed request also drops the idle
  // 2000-byte buffer.
  EXPECT_FALSE(pool->MaybeAllocateBuffer(0));
  // A handle keeps the pool alive after its last other reference goes.
  auto survivor = pool->MaybeAllocateBuffer(2000);
  pool->Shutdown();
  EXPECT_FALSE(pool->MaybeAllocateBuffer(2000));
  pool = nullptr;
  // The handle holds the last reference. Its destructor first gives the buffer back to the pool,
  // which frees it after Shutdown(), and then releases the pool.
  survivor.reset();
}

}  // namespace
}  // namespace base
