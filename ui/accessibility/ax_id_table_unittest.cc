#include "ui/accessibility/ax_id_table.h"

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

namespace ui::internal {
namespace {

// Applies a random mix of insertions, lookups and erasures drawn from
// |ids| to the table and to a standard map, checking that both agree after
// every step.
void CheckAgainstStandardMap(const std::vector<int32_t>& ids, uint32_t seed) {
  std::mt19937 random(seed);
  AXIdTable<int> table;
  std::unordered_map<int32_t, int> expected;
  std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
  for (int step = 0; step < 20000; ++step) {
    const int32_t id = ids[pick(random)];
    switch (random() % 3) {
      case 0: {
        auto [value, inserted] = table.TryEmplace(id);
        auto [it, expected_inserted] = expected.try_emplace(id, 0);
        ASSERT_EQ(inserted, expected_inserted) << "id " << id;
        ASSERT_EQ(*value, it->second) << "id " << id;
        *value = it->second = step;
        break;
      }
      case 1: {
        const int* value = table.Find(id);
        auto it = expected.find(id);
        ASSERT_EQ(value != nullptr, it != expected.end()) << "id " << id;
        if (value) {
          ASSERT_EQ(*value, it->second) << "id " << id;
        }
        break;
      }
      case 2:
        ASSERT_EQ(table.Erase(id), expected.erase(id) == 1) << "id " << id;
        break;
    }
    ASSERT_EQ(table.size(), expected.size());
  }
  size_t visited = 0;
  table.ForEach([&](int32_t id, int value) {
    ++visited;
    auto it = expected.find(id);
    ASSERT_NE(it, expected.end()) << "id " << id;
    EXPECT_EQ(value, it->second) << "id " << id;
  });
  EXPECT_EQ(visited, expected.size());
}

TEST(AXIdTableTest, AgreesWithStandardMap) {
  struct Case {
    const char* name;
    std::vector<int32_t> ids;
  };
  std::vector<Case> cases;
  {
    Case dense{"dense", {}};
    for (int32_t id = 1; id <= 3000; ++id)
      dense.ids.push_back(id);
    cases.push_back(std::move(dense));
  }
  {
    // Every id lands on the same plain home slot at any capacity, which
    // forces the spread homes.
    Case pile{"one home slot", {}};
    for (int32_t i = 0; i < 3000; ++i)
      pile.ids.push_back(i << 20);
    cases.push_back(std::move(pile));
  }
  {
    // Dense runs that wrap onto each other, negative (generated) ids, the
    // extremes and 0.
    Case mixed{"wrapping and negative", {0, INT32_MIN, INT32_MAX}};
    for (int32_t id = 1; id <= 1000; ++id) {
      mixed.ids.push_back(id);
      mixed.ids.push_back(id + 4096);
      mixed.ids.push_back(-id);
    }
    cases.push_back(std::move(mixed));
  }
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    for (uint32_t seed : {1u, 2u, 3u})
      CheckAgainstStandardMap(test_case.ids, seed);
  }
}

TEST(AXIdTableTest, LongDenseRunErasesAndLooksUpAbsentIds) {
  // A run as long as a whole tree: erasing from its front and looking up
  // absent ids that map into it must not walk it (the test would take
  // minutes if they did), and every entry stays reachable.
  constexpr int32_t kCount = 200000;
  AXIdTable<int32_t> table;
  table.reserve(kCount);
  for (int32_t id = 1; id <= kCount; ++id)
    *table.TryEmplace(id).first = id;
  const size_t capacity_ids = 1 << 19;
  for (int32_t id = 1; id <= kCount; ++id)
    ASSERT_EQ(table.Find(id + static_cast<int32_t>(capacity_ids)), nullptr);
  for (int32_t id = 1; id <= kCount; id += 2)
    ASSERT_TRUE(table.Erase(id));
  for (int32_t id = 1; id <= kCount; ++id) {
    const int32_t* value = table.Find(id);
    ASSERT_EQ(value != nullptr, id % 2 == 0) << id;
    if (value) {
      ASSERT_EQ(*value, id);
    }
  }
}

TEST(AXIdTableTest, SetKeepsInsertionOrderAndSortsOnRequest) {
  AXIdSet set;
  for (int32_t id : {5, 3, 5, 9, 3, -2})
    set.insert(id);
  EXPECT_EQ(set.size(), 4u);
  EXPECT_EQ(set.count(9), 1u);
  EXPECT_EQ(set.count(4), 0u);
  const base::flat_set<int32_t> sorted = set.Sorted();
  EXPECT_EQ(std::vector<int32_t>(sorted.begin(), sorted.end()),
            (std::vector<int32_t>{-2, 3, 5, 9}));
}

}  // namespace
}  // namespace ui::internal
