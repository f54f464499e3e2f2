/*
 * Exercises circular_deque through gtest, mostly by building a small deque, changing it at the
 * ends or in the middle, and comparing its contents in logical order with a literal list. One test
 * runs thousands of mixed operations in lockstep with a std::deque as the model. Others steer the
 * ring into a chosen state first, such as wrapped or exactly full, because growth and iteration
 * take their hard paths there. Tracked counts live objects through a static counter, so the test
 * that uses it resets that counter before it starts.
 */
#include "base/containers/circular_deque.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace base {
namespace {

// Copies through the iterators, so the result follows logical order even when the elements wrap
// around the end of the buffer.
template <typename T>
std::vector<T> ToVector(const circular_deque<T>& d) {
  return std::vector<T>(d.begin(), d.end());
}

// Counts live instances to catch leaks and double destruction.
struct Tracked {
  static int live;
  explicit Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  // A moved-from instance still counts as live until its destructor runs, so elements relocated
  // without destroying the source show up as a surplus.
  Tracked(Tracked&& o) noexcept : value(o.value) { ++live; }
  // Assignment neither starts nor ends a lifetime, so the counter must stay as it is.
  Tracked& operator=(const Tracked&) = default;
  Tracked& operator=(Tracked&&) = default;
  ~Tracked() { --live; }
  bool operator==(const Tracked& o) const { return value == o.value; }
  int value;
};
int Tracked::live = 0;

TEST(CircularDequeTest, MatchesStdDequeUnderMixedOperations) {
  // A deterministic mix of operations at both ends, with growth and
  // wraparound, checked against std::deque after every step.
  circular_deque<int> d;
  std::deque<int> ref;
  // The fixed seed makes each run replay the same sequence, so a reported step number can be
  // reproduced.
  uint32_t state = 12345;
  for (int step = 0; step < 3000; ++step) {
    state = state * 1103515245u + 12345u;
    // Four of the six values add an element and two remove one, so the deques tend to grow. A pop
    // drawn while they are empty does nothing.
    const uint32_t op = (state >> 16) % 6;
    const int value = step;
    if (op == 0 || op == 1) {
      d.push_back(value);
      ref.push_back(value);
    } else if (op == 2) {
      d.push_front(value);
      ref.push_front(value);
    } else if (op == 3 && !ref.empty()) {
      d.pop_front();
      ref.pop_front();
    } else if (op == 4 && !ref.empty()) {
      d.pop_back();
      ref.pop_back();
    } else if (op == 5) {
      // The modulus is size + 1, so pos can equal the size and insertion at end() is covered too.
      const size_t pos = ref.empty() ? 0 : (state % (ref.size() + 1));
      d.insert(d.begin() + static_cast<std::ptrdiff_t>(pos), value);
      ref.insert(ref.begin() + static_cast<std::ptrdiff_t>(pos), value);
    }
    // Must come before the comparison: the three-iterator std::equal reads as many elements from
    // ref as d holds.
    ASSERT_EQ(d.size(), ref.size());
    ASSERT_TRUE(std::equal(d.begin(), d.end(), ref.begin())) << "step " << step;
  }
}

TEST(CircularDequeTest, IteratorsAcrossWraparound) {
  circular_deque<int> d;
  d.reserve(8);
  const size_t capacity = d.capacity();
  // Advance the ring so the contents straddle the end of the buffer.
  for (int i = 0; i < 6; ++i)
    d.push_back(i);
  // Leaves only the 5. Six more pushes make seven elements, which fit in the reserved eight slots.
  for (int i = 0; i < 5; ++i)
    d.pop_front();
  for (int i = 6; i < 12; ++i)
    d.push_back(i);
  ASSERT_EQ(d.capacity(), capacity);  // No growth: the ring wrapped.
  EXPECT_EQ(ToVector(d), (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));

  auto it = d.begin();
  EXPECT_EQ(it[6], 11);
  EXPECT_EQ(*(it + 4), 9);
  EXPECT_EQ(d.end() - d.begin(), 7);
  EXPECT_EQ(*(d.end() - 1), 11);
  EXPECT_TRUE(d.begin() < d.end());
  EXPECT_EQ(std::vector<int>(d.rbegin(), d.rend()),
            (std::vector<int>{11, 10, 9, 8, 7, 6, 5}));
  // Sorting swaps elements through the iterators on both sides of the wrap point.
  std::sort(d.begin(), d.end(), std::greater<>());
  EXPECT_EQ(d.front(), 11);
  EXPECT_EQ(d.back(), 5);
  // Also checks that a mutable iterator converts to const_iterator.
  circular_deque<int>::const_iterator cit = d.begin();
  EXPECT_EQ(*cit, 11);
}

TEST(CircularDequeTest, GrowthWhileWrappedKeepsOrder) {
  circular_deque<std::string> d;
  for (int i = 0; i < 3; ++i)
    d.push_back("b" + std::to_string(i));
  // Each push goes before the last, giving f2, f1, f0, b0, so f0 is at index 2 and b0 at index 3.
  for (int i = 0; i < 3; ++i)
    d.push_front("f" + std::to_string(i));  // Wraps to the end of the buffer.
  for (int i = 3; i < 20; ++i)
    d.push_back("b" + std::to_string(i));  // Forces several growths.
  ASSERT_EQ(d.size(), 23u);
  EXPECT_EQ(d[0], "f2");
  EXPECT_EQ(d[2], "f0");
  EXPECT_EQ(d[3], "b0");
  EXPECT_EQ(d.back(), "b19");
}

TEST(CircularDequeTest, EmplaceFromOwnElementDuringGrowth) {
  circular_deque<std::string> d;
  d.push_back(std::string(100, 'x'));
  // Fills the deque exactly, so that the next push has to grow.
  while (d.size() < d.capacity())
    d.push_back("filler");
  // The argument refers to an element that growth moves.
  d.push_back(d.front());
  d.emplace_front(d.back());
  EXPECT_EQ(d.back(), std::string(100, 'x'));
  EXPECT_EQ(d.front(), std::string(100, 'x'));
}

TEST(CircularDequeTest, InsertEraseAndResize) {
  circular_deque<int> d = {1, 2, 3, 4, 5};
  // Means three copies of 0. Both arguments are ints, so the call must not be taken for an
  // iterator range.
  auto it = d.insert(d.begin() + 2, 3, 0);
  EXPECT_EQ(it - d.begin(), 2);
  EXPECT_EQ(ToVector(d), (std::vector<int>{1, 2, 0, 0, 0, 3, 4, 5}));
  const std::vector<int> more = {7, 8};
  d.insert(d.end(), more.begin(), more.end());
  d.emplace(d.begin(), -1);
  EXPECT_EQ(ToVector(d), (std::vector<int>{-1, 1, 2, 0, 0, 0, 3, 4, 5, 7, 8}));

  it = d.erase(d.begin() + 3, d.begin() + 6);  // Near the front.
  EXPECT_EQ(*it, 3);
  // Removes the 7 and returns the position of the element after it, the 8.
  it = d.erase(d.end() - 2);  // Near the back.
  EXPECT_EQ(*it, 8);
  EXPECT_EQ(ToVector(d), (std::vector<int>{-1, 1, 2, 3, 4, 5, 8}));
  // Drops 2, 4 and 8. The -1 stays, since -1 % 2 is -1.
  EXPECT_EQ(EraseIf(d, [](int v) { return v % 2 == 0; }), 3u);
  EXPECT_EQ(Erase(d, 5), 1u);
  EXPECT_EQ(ToVector(d), (std::vector<int>{-1, 1, 3}));

  d.resize(5, 9);
  EXPECT_EQ(ToVector(d), (std::vector<int>{-1, 1, 3, 9, 9}));
  d.resize(1);
  EXPECT_EQ(ToVector(d), (std::vector<int>{-1}));
  d.shrink_to_fit();
  EXPECT_EQ(d.capacity(), 1u);
  d.clear();
  EXPECT_TRUE(d.empty());
}

TEST(CircularDequeTest, LifetimesAndCopies) {
  Tracked::live = 0;
  {
    circular_deque<Tracked> d;
    for (int i = 0; i < 10; ++i)
      d.emplace_back(i);
    for (int i = 0; i < 4; ++i)
      d.pop_front();
    d.emplace_front(100);
    // Erases the 4, leaving 100 and 5 to 9: 10 - 4 + 1 - 1 = 6 live objects.
    d.erase(d.begin() + 1);
    EXPECT_EQ(Tracked::live, 6);
    circular_deque<Tracked> copy = d;
    EXPECT_EQ(Tracked::live, 12);
    EXPECT_EQ(copy, d);
    // The count stays at 12, so the move leaves no additional live elements behind.
    circular_deque<Tracked> moved = std::move(copy);
    EXPECT_EQ(Tracked::live, 12);
    d = moved;
    d.shrink_to_fit();
    EXPECT_EQ(d.front().value, 100);
  }
  EXPECT_EQ(Tracked::live, 0);

  // A move-only element type proves that inserting in the middle shifts elements by moving them.
  circular_deque<std::unique_ptr<int>> owners;
  owners.push_back(std::make_unique<int>(1));
  owners.push_front(std::make_unique<int>(0));
  owners.insert(owners.begin() + 1, std::make_unique<int>(5));
  EXPECT_EQ(*owners[1], 5);
}

TEST(CircularDequeTest, Comparisons) {
  circular_deque<int> a = {1, 2, 3};
  circular_deque<int> b = {1, 2, 4};
  EXPECT_LT(a, b);
  EXPECT_NE(a, b);
  b.back() = 3;
  EXPECT_EQ(a, b);
}

TEST(CircularDequeDeathTest, OutOfRangeChecks) {
  circular_deque<int> d;
  // The death statement runs in a child process, so d is still empty here afterwards.
  EXPECT_DEATH(d.pop_front(), "empty");
  EXPECT_DEATH(d.front(), "out of range");
  d.push_back(1);
  // Index 1 equals the size, the first invalid position.
  EXPECT_DEATH(d[1], "out of range");
  EXPECT_DEATH(*d.end(), "out of range");
}

}  // namespace
}  // namespace base
