#include "base/lazy_instance.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

std::atomic<int> g_constructed{0};

struct Counted {
  Counted() {
    g_constructed.fetch_add(1);
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  }
  int value = 9;
};

LazyInstance<std::vector<int>> g_destroyed_at_exit = LAZY_INSTANCE_INITIALIZER;

TEST(LazyInstanceTest, CreatedOnceOnFirstUseUnderConcurrency) {
  // A fresh instance per run (Counted is trivially destructible, so leaking it
  // from this frame is harmless); normally these live in static storage.
  LazyInstance<Counted>::Leaky lazy = LAZY_INSTANCE_INITIALIZER;
  g_constructed = 0;
  EXPECT_FALSE(lazy.IsCreated());
  std::vector<std::thread> threads;
  std::vector<Counted*> seen(8);
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&lazy, &seen, i] { seen[i] = lazy.Pointer(); });
  }
  for (auto& t : threads) t.join();
  EXPECT_TRUE(lazy.IsCreated());
  EXPECT_EQ(1, g_constructed.load());
  for (Counted* p : seen) EXPECT_EQ(lazy.Pointer(), p);
  EXPECT_EQ(9, lazy->value);

  std::vector<int>* first = g_destroyed_at_exit.Pointer();
  g_destroyed_at_exit.Get().push_back(1);
  EXPECT_EQ(first, &g_destroyed_at_exit.Get());
  EXPECT_EQ(1, first->back());
}

// The raw protocol: exactly one caller is told to construct, the others wait
// and then read the published address.
TEST(LazyInstanceTest, StateWordProtocol) {
  internal::LazyInstanceState state{0};
  alignas(int) static int storage = 0;
  std::atomic<int> constructors{0};
  std::vector<uintptr_t> results(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      if (internal::NeedsLazyInstance(state)) {
        constructors.fetch_add(1);
        storage = 77;
        internal::CompleteLazyInstance(state, reinterpret_cast<uintptr_t>(&storage), nullptr,
                                       nullptr);
        results[i] = reinterpret_cast<uintptr_t>(&storage);
      } else {
        results[i] = state.load(std::memory_order_acquire);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(1, constructors.load());
  for (uintptr_t r : results) {
    ASSERT_EQ(reinterpret_cast<uintptr_t>(&storage), r);
    EXPECT_EQ(77, *reinterpret_cast<int*>(r));
  }
  // Once complete, no one is asked to construct again.
  EXPECT_FALSE(internal::NeedsLazyInstance(state));
}

}  // namespace
}  // namespace base
