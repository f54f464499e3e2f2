/*
 * Provides empty functions and empty scope classes, so code can state where it blocks or waits
 * without any check being made or any state being changed.
 */
#ifndef BASE_THREADING_THREAD_RESTRICTIONS_H_
#define BASE_THREADING_THREAD_RESTRICTIONS_H_

#include "base/base_export.h"

namespace base {

// Blocking and waiting are allowed on every thread here; these scopes only
// mark the places that rely on it.
inline void AssertBlockingAllowed() {}
// Has no effect on the calling thread, and nothing needs to be undone afterwards.
inline void DisallowUnresponsiveTasks() {}

// Holds no state, so nesting or overlapping scopes is harmless. The deleted copy operations also
// rule out moves, which ties an object to the block that declares it; the other scopes here follow
// the same pattern.
class ScopedAllowBlocking {
 public:
  ScopedAllowBlocking() = default;
  ScopedAllowBlocking(const ScopedAllowBlocking&) = delete;
  ScopedAllowBlocking& operator=(const ScopedAllowBlocking&) = delete;
  ~ScopedAllowBlocking() = default;
};

class ScopedAllowBlockingForTesting {
 public:
  ScopedAllowBlockingForTesting() = default;
  ScopedAllowBlockingForTesting(const ScopedAllowBlockingForTesting&) = delete;
  ScopedAllowBlockingForTesting& operator=(const ScopedAllowBlockingForTesting&) = delete;
  ~ScopedAllowBlockingForTesting() = default;
};

// Independent of ScopedAllowBlocking: neither type refers to the other, so they can be declared in
// either order.
class ScopedAllowBaseSyncPrimitives {
 public:
  ScopedAllowBaseSyncPrimitives() = default;
  ScopedAllowBaseSyncPrimitives(const ScopedAllowBaseSyncPrimitives&) = delete;
  ScopedAllowBaseSyncPrimitives& operator=(const ScopedAllowBaseSyncPrimitives&) = delete;
  ~ScopedAllowBaseSyncPrimitives() = default;
};

class ScopedAllowBaseSyncPrimitivesOutsideBlockingScope {
 public:
  ScopedAllowBaseSyncPrimitivesOutsideBlockingScope() = default;
  ScopedAllowBaseSyncPrimitivesOutsideBlockingScope(
      const ScopedAllowBaseSyncPrimitivesOutsideBlockingScope&) = delete;
  ScopedAllowBaseSyncPrimitivesOutsideBlockingScope& operator=(
      const ScopedAllowBaseSyncPrimitivesOutsideBlockingScope&) = delete;
  ~ScopedAllowBaseSyncPrimitivesOutsideBlockingScope() = default;
};

// A distinct type with the same empty behaviour, so uses in tests can be searched for separately.
class ScopedAllowBaseSyncPrimitivesForTesting {
 public:
  ScopedAllowBaseSyncPrimitivesForTesting() = default;
  ScopedAllowBaseSyncPrimitivesForTesting(const ScopedAllowBaseSyncPrimitivesForTesting&) = delete;
  ScopedAllowBaseSyncPrimitivesForTesting& operator=(
      const ScopedAllowBaseSyncPrimitivesForTesting&) = delete;
  ~ScopedAllowBaseSyncPrimitivesForTesting() = default;
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_RESTRICTIONS_H_
