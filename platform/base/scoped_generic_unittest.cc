/*
 * Checks that each owned value is freed once, through reset, move, release, swap and destruction,
 * using traits that log every freed value.
 */
#include "base/scoped_generic.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

// Copies of the traits share one vector, so values freed by different owners end up in a single
// ordered log.
struct RecordingTraits {
  static int InvalidValue() { return -1; }
  void Free(int value) { freed->push_back(value); }
  std::vector<int>* freed = nullptr;
};
using ScopedInt = ScopedGeneric<int, RecordingTraits>;

TEST(ScopedGenericTest, FreesValidValuesExactlyOnce) {
  std::vector<int> freed;
  RecordingTraits traits{&freed};
  {
    ScopedInt a(1, traits);
    ScopedInt empty(RecordingTraits::InvalidValue(), traits);
    EXPECT_TRUE(a.is_valid());
    EXPECT_FALSE(empty.is_valid());
    EXPECT_EQ(1, a.get());
    EXPECT_TRUE(a == 1);

    a.reset(2);  // Frees 1.
    EXPECT_EQ(std::vector<int>({1}), freed);

    ScopedInt moved(std::move(a));  // No free on move.
    EXPECT_FALSE(a.is_valid());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(std::vector<int>({1}), freed);

    ScopedInt other(3, traits);
    other = std::move(moved);  // Frees 3, takes 2.
    EXPECT_EQ(std::vector<int>({1, 3}), freed);

    int released = other.release();  // Not freed.
    EXPECT_EQ(2, released);
    EXPECT_FALSE(other);

    ScopedInt x(4, traits), y(5, traits);
    swap(x, y);
    EXPECT_EQ(5, x.get());
    EXPECT_EQ(4, y.get());
  }
  // Locals are destroyed in reverse order: y frees 4, then x frees 5. The emptied owners add
  // nothing, and the released 2 is absent.
  EXPECT_EQ(std::vector<int>({1, 3, 4, 5}), freed);
}

TEST(ScopedGenericDeathTest, ResetToOwnValueFails) {
  std::vector<int> freed;
  // The log is declared first because the owner writes to it when destroyed.
  ScopedInt a(7, RecordingTraits{&freed});
  EXPECT_DEATH(a.reset(7), "reset to its own value");
}

}  // namespace
}  // namespace base
