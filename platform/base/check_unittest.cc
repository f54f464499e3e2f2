#include "base/check.h"

#include <gtest/gtest.h>

#include "base/logging.h"

namespace {

// GoogleTest's regular expressions on Windows have no bracket expressions.
#if defined(_WIN32)
#define LINE_NUMBER "\\d+"
#else
#define LINE_NUMBER "[0-9]+"
#endif

TEST(CheckDeathTest, FailedChecksPrintConditionAndLocation) {
  int x = 1;
  EXPECT_DEATH(CHECK(x == 2) << "extra",
               "check_unittest.cc\\(" LINE_NUMBER "\\). Check failed: x == 2. extra");
  EXPECT_DEATH(CHECK_EQ(x, 2), "Check failed: x == 2 \\(1 vs. 2\\)");
  EXPECT_DEATH(CHECK_LT(3, x), "Check failed: 3 < x \\(3 vs. 1\\)");
  EXPECT_DEATH(NOTREACHED(), "NOTREACHED hit.");
  EXPECT_DEATH(LOG(FATAL) << "boom", "FATAL:check_unittest.cc\\(" LINE_NUMBER "\\). boom");
}

TEST(CheckTest, PassingChecksDoNotEvaluateTheMessage) {
  int evaluated = 0;
  auto touch = [&] { return ++evaluated; };
  CHECK(true) << touch();
  CHECK_EQ(1, 1) << touch();
  DCHECK(true) << touch();
  EXPECT_EQ(evaluated, 0);
}

TEST(CheckTest, ConditionIsEvaluatedOnce) {
  int calls = 0;
  auto f = [&] { return ++calls; };
  CHECK(f());
  CHECK_EQ(f(), 2);
  EXPECT_EQ(calls, 2);
}

}  // namespace
