#include "ui/accessibility/ax_node_slab.h"

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace ui::internal {
namespace {

// Counts its live instances; odd-sized, so slots are padded to a line.
struct Counted {
  explicit Counted(int* live, int value) : live(live), value(value) { ++*live; }
  ~Counted() { --*live; }
  int* live;
  int value;
  char padding[100];
};

TEST(AXNodeSlabTest, MakesObjectsInOrderAndReusesFreedSlots) {
  int live = 0;
  AXNodeSlab<Counted> slab;
  std::vector<Counted*> objects;
  for (int i = 0; i < 5; ++i)
    objects.push_back(slab.New(&live, i));
  EXPECT_EQ(live, 5);
  EXPECT_EQ(slab.live(), 5u);
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]->value, static_cast<int>(i));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(objects[i]) % 64, 0u);
    // Made one after the other: side by side in one block.
    if (i > 0) {
      EXPECT_EQ(reinterpret_cast<char*>(objects[i]) - reinterpret_cast<char*>(objects[i - 1]), 128);
    }
  }

  // The most recently freed slot comes back first; the destructor ran.
  slab.Delete(objects[3]);
  slab.Delete(objects[1]);
  EXPECT_EQ(live, 3);
  Counted* again = slab.New(&live, 7);
  EXPECT_EQ(again, objects[1]);
  EXPECT_EQ(again->value, 7);
  EXPECT_EQ(slab.New(&live, 8), objects[3]);
  EXPECT_EQ(slab.live(), 5u);
  for (Counted* object : objects)
    slab.Delete(object);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(slab.live(), 0u);
}

TEST(AXNodeSlabTest, ManyObjectsAcrossBlocksAndAfterRelease) {
  int live = 0;
  AXNodeSlab<Counted> slab;
  // Twice: the second round runs after every block was released.
  for (int round = 0; round < 2; ++round) {
    std::vector<Counted*> objects;
    std::set<Counted*> distinct;
    for (int i = 0; i < 5000; ++i) {
      objects.push_back(slab.New(&live, i));
      distinct.insert(objects.back());
    }
    EXPECT_EQ(distinct.size(), objects.size());
    // Every object kept its value: no two slots overlap.
    for (size_t i = 0; i < objects.size(); ++i)
      ASSERT_EQ(objects[i]->value, static_cast<int>(i));
    // Freed from the middle out, then refilled: the count stays right.
    for (size_t i = 1000; i < 3000; ++i)
      slab.Delete(objects[i]);
    for (size_t i = 1000; i < 3000; ++i)
      objects[i] = slab.New(&live, -1);
    EXPECT_EQ(live, 5000);
    for (Counted* object : objects)
      slab.Delete(object);
    EXPECT_EQ(live, 0);
  }
}

#if defined(AX_NODE_SLAB_POISONS)
// A freed slot stays poisoned until it is handed out again, so reading a
// deleted node is still reported.
TEST(AXNodeSlabDeathTest, UseAfterDeleteIsReported) {
  int live = 0;
  AXNodeSlab<Counted> slab;
  Counted* kept = slab.New(&live, 1);
  Counted* deleted = slab.New(&live, 2);
  slab.Delete(deleted);
  EXPECT_DEATH(
      {
        volatile int value = deleted->value;
        (void)value;
      },
      "use-after-poison");
  slab.Delete(kept);
}
#endif

}  // namespace
}  // namespace ui::internal
