/*
 * Tests flat_map and flat_set, and through them the shared flat_tree, by building small containers
 * and checking lookups, results and final key order. Inputs carry duplicate keys with distinct
 * values, so that a check can tell which duplicate survived. Several tests chain steps on one
 * container, so each expectation depends on the calls before it.
 */
#include "base/containers/flat_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/contains.h"
#include "base/containers/flat_set.h"

namespace base {
namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// The stable sort yields a1, a2, b, c1, c2, c3, and dropping all but the first of each key leaves
// a1, b, c1.
TEST(FlatMapTest, UnsortedConstructionKeepsFirstOfEachKey) {
  const Pairs input = {{3, "c1"}, {1, "a1"}, {3, "c2"}, {2, "b"}, {1, "a2"}, {3, "c3"}};
  const Pairs expected = {{1, "a1"}, {2, "b"}, {3, "c1"}};
  const flat_map<int, std::string> from_range(input.begin(), input.end());
  EXPECT_EQ(Pairs(from_range.begin(), from_range.end()), expected);
  flat_map<int, std::string> from_container(input);
  // extract() can only be called on an rvalue, hence the std::move.
  EXPECT_EQ(std::move(from_container).extract(), expected);
  flat_map<int, std::string> from_list = {{2, "x"}, {1, "y"}, {2, "z"}};
  EXPECT_EQ(from_list.at(2), "x");
  // Assignment replaces the old contents instead of merging, so keys 1 and 2 are gone.
  from_list = {{5, "p"}, {5, "q"}};
  EXPECT_EQ(from_list.size(), 1u);
  EXPECT_EQ(from_list.at(5), "p");
}

TEST(FlatMapTest, InsertionKeepsPresentValuesUnlessAssigning) {
  flat_map<std::string, int> map;
  EXPECT_TRUE(map.insert({"b", 1}).second);
  auto [it, inserted] = map.insert({"b", 2});
  EXPECT_FALSE(inserted);
  EXPECT_EQ(it->second, 1);

  EXPECT_TRUE(map.emplace("a", 3).second);
  EXPECT_FALSE(map.try_emplace("a", 4).second);
  EXPECT_EQ(map["a"], 3);
  EXPECT_FALSE(map.insert_or_assign("a", 5).second);
  EXPECT_EQ(map["a"], 5);
  EXPECT_TRUE(map.insert_or_assign("c", 6).second);
  // Reading through operator[] inserts "d", which is why it appears in the key list below.
  EXPECT_EQ(map["d"], 0);  // operator[] value-initializes.

  // Bulk insertion: present keys win, then the first new one.
  const std::vector<std::pair<std::string, int>> more = {{"e", 1}, {"b", 9}, {"e", 2}, {"0", 7}};
  map.insert(more.begin(), more.end());
  EXPECT_EQ(map["b"], 1);
  EXPECT_EQ(map["e"], 1);
  std::vector<std::string> keys;
  for (const auto& [k, v] : map)
    keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "a", "b", "c", "d", "e"}));
}

TEST(FlatMapTest, HintedInsertionWithGoodAndBadHints) {
  flat_map<int, int> map = {{10, 1}, {20, 2}, {30, 3}};
  // Right hint, wrong hint, hint at a present key.
  EXPECT_EQ(map.insert(map.find(20), {15, 0})->first, 15);
  // 40 does not belong before 10, so the hint is rejected and a binary search places it last.
  EXPECT_EQ(map.insert(map.begin(), {40, 0})->first, 40);
  // end() fits only a key above the largest. The last key, 40, is not below 5, so the search runs
  // here too.
  EXPECT_EQ(map.insert(map.end(), {5, 0})->first, 5);
  auto present = map.try_emplace(map.begin(), 30, 99);
  EXPECT_EQ(present->second, 3);
  // Key 10 is present, so no element is added and only its value changes.
  map.insert_or_assign(map.end(), 10, 100);
  EXPECT_EQ(map.at(10), 100);
  std::vector<int> keys;
  for (const auto& kv : map)
    keys.push_back(kv.first);
  EXPECT_EQ(keys, (std::vector<int>{5, 10, 15, 20, 30, 40}));
}

TEST(FlatMapTest, HeterogeneousLookup) {
  flat_map<std::string, int> map = {{"alpha", 1}, {"beta", 2}};
  // The default std::less<> compares a string_view with a std::string directly, without building a
  // temporary string.
  const std::string_view key = "beta";
  EXPECT_EQ(map.find(key)->second, 2);
  EXPECT_TRUE(map.contains("alpha"));
  EXPECT_FALSE(map.contains(std::string_view("gamma")));
  EXPECT_EQ(map.count("beta"), 1u);
  // "b" is a prefix of "beta" and sorts before it.
  EXPECT_EQ(map.lower_bound("b")->first, "beta");
  EXPECT_EQ(map.upper_bound("alpha")->first, "beta");
  auto range = map.equal_range("alpha");
  EXPECT_EQ(std::distance(range.first, range.second), 1);
  // "aa" sorts before "alpha", so both ends of the range point at "alpha".
  range = map.equal_range("aa");
  EXPECT_EQ(range.first, range.second);
  EXPECT_EQ(map.at(key), 2);
  EXPECT_TRUE(Contains(map, "alpha"));
  EXPECT_EQ(map.erase(std::string_view("alpha")), 1u);
  EXPECT_EQ(map.erase("missing"), 0u);
  EXPECT_EQ(map.size(), 1u);
}

TEST(FlatMapTest, EraseAndEraseIf) {
  flat_map<int, int> map;
  for (int i = 0; i < 10; ++i)
    map[i] = i * i;
  auto next = map.erase(map.find(3));
  EXPECT_EQ(next->first, 4);
  // The range is half-open: 5 and 6 go, 7 stays. That leaves 0, 1, 2, 4, 7, 8, 9, of which four
  // are even.
  map.erase(map.find(5), map.find(7));
  EXPECT_EQ(EraseIf(map, [](const std::pair<int, int>& kv) { return kv.first % 2 == 0; }), 4u);
  std::vector<int> keys;
  for (const auto& kv : map)
    keys.push_back(kv.first);
  EXPECT_EQ(keys, (std::vector<int>{1, 7, 9}));
  EXPECT_EQ(map.at(7), 49);
}

TEST(FlatMapTest, MoveOnlyValuesAndStorageControl) {
  flat_map<int, std::unique_ptr<int>> map;
  map.try_emplace(2, std::make_unique<int>(20));
  map[1] = std::make_unique<int>(10);
  map.reserve(16);
  EXPECT_GE(map.capacity(), 16u);
  map.shrink_to_fit();
  // The standard makes shrink_to_fit a non-binding request, so the exact value relies on the
  // library honouring it.
  EXPECT_EQ(map.capacity(), 2u);

  auto body = std::move(map).extract();
  // Using map after the std::move is deliberate: extract() promises an empty, reusable tree.
  EXPECT_TRUE(map.empty());
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(*body[0].second, 10);
  // Key 3 goes after 1 and 2, which keeps the order that replace() requires.
  body.emplace_back(3, std::make_unique<int>(30));
  map.replace(std::move(body));
  EXPECT_EQ(*map.at(3), 30);
  flat_map<int, std::unique_ptr<int>> moved = std::move(map);
  EXPECT_EQ(moved.size(), 3u);
}

TEST(FlatMapTest, ComparisonsAndSortedUniqueConstruction) {
  flat_map<int, int> a = {{1, 1}, {2, 2}};
  flat_map<int, int> b(sorted_unique, {{1, 1}, {2, 2}});
  flat_map<int, int> c = {{1, 1}, {2, 3}};
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_LT(a, c);
  EXPECT_GE(c, a);
  // The unqualified call finds the friend function by argument-dependent lookup.
  swap(a, c);
  EXPECT_EQ(a.at(2), 3);
}

TEST(FlatMapDeathTest, AtOfMissingKeyChecks) {
  flat_map<int, int> map;
  EXPECT_DEATH(map.at(1), "key not found");
}

TEST(FlatSetTest, SetOperations) {
  flat_set<std::string> set = {"b", "a", "b", "c"};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(*set.begin(), "a");
  EXPECT_FALSE(set.insert("a").second);
  EXPECT_TRUE(set.emplace("d").second);
  EXPECT_TRUE(set.contains(std::string_view("d")));
  EXPECT_EQ(set.erase("b"), 1u);
  // After "b" is erased the set holds a, c, d, so only "a" is below "c".
  EXPECT_EQ(EraseIf(set, [](const std::string& s) { return s < "c"; }), 1u);
  EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()),
            (std::vector<std::string>{"c", "d"}));

  // A custom comparator orders and unifies.
  flat_set<int, std::greater<>> desc = {1, 3, 2, 3};
  EXPECT_EQ(std::vector<int>(desc.begin(), desc.end()), (std::vector<int>{3, 2, 1}));
  // Under std::greater<>, lower_bound finds the first element that does not come before 2 in
  // descending order.
  EXPECT_EQ(*desc.lower_bound(2), 2);
}

}  // namespace
}  // namespace base
