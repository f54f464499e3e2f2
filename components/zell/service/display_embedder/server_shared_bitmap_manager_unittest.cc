#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"

#include <string.h>

#include <memory>

#include <gtest/gtest.h>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/trace_event/memory_dump_request_args.h"
#include "base/trace_event/process_memory_dump.h"
#include "kelvar/core/kv_image_info.h"

namespace zell {
namespace {

base::ReadOnlySharedMemoryMapping MappingOf(size_t size, uint8_t fill) {
  base::MappedReadOnlyRegion region = base::ReadOnlySharedMemoryRegion::Create(size);
  memset(region.mapping.memory(), fill, size);
  return region.region.Map();
}

constexpr FrameSinkId kOwner(3, 1);

TEST(ServerSharedBitmapManagerTest, LookupNeedsEnoughMemoryForSizeAndFormat) {
  ServerSharedBitmapManager manager;
  const SharedBitmapId small = SharedBitmap::GenerateId();
  const SharedBitmapId exact = SharedBitmap::GenerateId();
  ASSERT_TRUE(manager.ChildAllocatedSharedBitmap(MappingOf(39999, 1), small, kOwner));
  ASSERT_TRUE(manager.ChildAllocatedSharedBitmap(MappingOf(40000, 2), exact, kOwner));

  struct Case {
    const char* name;
    SharedBitmapId id;
    gfx::Size size;
    ResourceFormat format;
    FrameSinkId user;
    bool found;
  } cases[] = {
      {"one byte short", small, gfx::Size(100, 100), RGBA_8888, kOwner, false},
      {"exact", exact, gfx::Size(100, 100), RGBA_8888, kOwner, true},
      {"empty size", exact, gfx::Size(0, 10), RGBA_8888, kOwner, false},
      {"unknown id", SharedBitmap::GenerateId(), gfx::Size(1, 1), RGBA_8888, kOwner, false},
      {"narrow format fits", small, gfx::Size(100, 100), ALPHA_8, kOwner, true},
      {"overflowing size", exact, gfx::Size(1 << 30, 1 << 30), RGBA_8888, kOwner, false},
      {"another client", exact, gfx::Size(100, 100), RGBA_8888, FrameSinkId(4, 1), false},
      {"another sink of the client", exact, gfx::Size(100, 100), RGBA_8888, FrameSinkId(3, 2),
       false},
      {"no sink", exact, gfx::Size(100, 100), RGBA_8888, FrameSinkId(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SharedBitmap> bitmap =
        manager.GetSharedBitmapFromId(c.size, c.format, c.id, c.user);
    EXPECT_EQ(!!bitmap, c.found);
  }
}

TEST(ServerSharedBitmapManagerTest, DuplicateIdsAndInvalidMappingsAreRefused) {
  ServerSharedBitmapManager manager;
  const SharedBitmapId id = SharedBitmap::GenerateId();
  ASSERT_TRUE(manager.ChildAllocatedSharedBitmap(MappingOf(16, 7), id, kOwner));
  // Not by another client either: the id stays its first owner's.
  EXPECT_FALSE(manager.ChildAllocatedSharedBitmap(MappingOf(16, 9), id, FrameSinkId(4, 1)));
  KvBitmap bitmap;
  bitmap.allocPixels(KvImageInfo::MakeN32Premul(2, 2));
  EXPECT_FALSE(manager.LocalAllocatedSharedBitmap(bitmap, id));
  EXPECT_FALSE(manager.ChildAllocatedSharedBitmap(base::ReadOnlySharedMemoryMapping(),
                                                  SharedBitmap::GenerateId(), kOwner));
  // The first registration stays.
  EXPECT_FALSE(manager.GetSharedBitmapFromId(gfx::Size(2, 2), RGBA_8888, id, FrameSinkId(4, 1)));
  std::unique_ptr<SharedBitmap> found =
      manager.GetSharedBitmapFromId(gfx::Size(2, 2), RGBA_8888, id, kOwner);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pixels()[0], 7);
  EXPECT_EQ(manager.AllocatedBitmapCount(), 1u);
}

TEST(ServerSharedBitmapManagerTest, HandedOutBitmapOutlivesDeletion) {
  ServerSharedBitmapManager manager;
  const SharedBitmapId id = SharedBitmap::GenerateId();
  KvBitmap local;
  local.allocPixels(KvImageInfo::MakeN32Premul(2, 2));
  local.eraseColor(KvColorSetARGB(255, 10, 20, 30));
  ASSERT_TRUE(manager.LocalAllocatedSharedBitmap(local, id));
  EXPECT_FALSE(manager.GetSharedBitmapTracingGUIDFromId(id).is_empty());
  // The service's own bitmaps serve any frame sink.
  std::unique_ptr<SharedBitmap> bitmap =
      manager.GetSharedBitmapFromId(gfx::Size(2, 2), RGBA_8888, id, kOwner);
  ASSERT_TRUE(bitmap);
  local.reset();
  manager.ChildDeletedSharedBitmap(id);
  manager.ChildDeletedSharedBitmap(id);
  EXPECT_FALSE(manager.GetSharedBitmapFromId(gfx::Size(2, 2), RGBA_8888, id, kOwner));
  EXPECT_TRUE(manager.GetSharedBitmapTracingGUIDFromId(id).is_empty());
  // N32 is BGRA in memory.
  EXPECT_EQ(bitmap->pixels()[0], 30);
  EXPECT_EQ(bitmap->pixels()[2], 10);
}

TEST(ServerSharedBitmapManagerTest, MemoryDumpNamesEachBitmapById) {
  ServerSharedBitmapManager manager;
  SharedBitmapId id;
  id.name[0] = 0xAB;
  ASSERT_TRUE(manager.ChildAllocatedSharedBitmap(MappingOf(64, 0), id, kOwner));
  base::trace_event::MemoryDumpArgs args;
  base::trace_event::ProcessMemoryDump pmd(args);
  EXPECT_TRUE(manager.OnMemoryDump(args, &pmd));
  ASSERT_GE(pmd.allocator_dumps().size(), 1u);
  EXPECT_TRUE(pmd.GetAllocatorDump("sharedbitmap/AB000000000000000000000000000000"));
}

}  // namespace
}  // namespace zell
