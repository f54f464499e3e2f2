/*
 * Checks that a scoped value is put back exactly once, whether its guard is nested, moved from or
 * assigned to.
 */
#include "base/auto_reset.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(AutoResetTest, RestoresOnScopeExitIncludingAfterMoves) {
  std::string value = "outer";
  {
    AutoReset<std::string> reset(&value, "inner");
    EXPECT_EQ("inner", value);
    {
      AutoReset<std::string> nested(&value, std::string("nested"));
      EXPECT_EQ("nested", value);
    }
    EXPECT_EQ("inner", value);
    // `moved` is destroyed before `reset`, so a second restore by `reset` would overwrite "outer"
    // with a moved-from string.
    AutoReset<std::string> moved(std::move(reset));
    value = "changed";
  }
  EXPECT_EQ("outer", value);  // Restored once, by the moved-to object.

  // Move-only values work.
  auto ptr = std::make_unique<int>(1);
  {
    AutoReset<std::unique_ptr<int>> swap_in(&ptr, std::make_unique<int>(2));
    EXPECT_EQ(2, *ptr);
  }
  EXPECT_EQ(1, *ptr);
}

TEST(AutoResetTest, MoveAssignmentRestoresTheTargetFirst) {
  int a = 1;
  int b = 10;
  {
    AutoReset<int> ra(&a, 2);
    AutoReset<int> rb(&b, 20);
    // `ra` now holds `b` and its saved 10, while `rb` restores nothing when the scope ends.
    ra = std::move(rb);
    EXPECT_EQ(1, a);  // `ra` restored `a` before taking over `b`.
    EXPECT_EQ(20, b);
  }
  EXPECT_EQ(1, a);
  EXPECT_EQ(10, b);
}

}  // namespace
}  // namespace base
