/*
 * Covers scopes that follow one another and scopes that nest on the same lock.
 */
#include "media/base/non_reentrant_scope.h"

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(NonReentrantScopeTest, SequentialScopesPassAndReleaseTheLock) {
  base::Lock lock;
  { NonReentrantScope first(lock); }
  { NonReentrantScope second(lock); }
  // Succeeds only if both scopes released the lock; this try then holds it, hence the Release.
  EXPECT_TRUE(lock.Try());
  lock.Release();
}

TEST(NonReentrantScopeDeathTest, NestedScopeEndsTheProcess) {
  base::Lock lock;
  EXPECT_DEATH(
      {
        NonReentrantScope outer(lock);
        NonReentrantScope inner(lock);
      },
      "Non-reentrant scope was reentered");
}

}  // namespace
}  // namespace media
