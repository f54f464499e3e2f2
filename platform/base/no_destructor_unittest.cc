/*
 * Checks that NoDestructor builds its contents in place and hands them out, and that a
 * function-local static is built once when eight threads race for it. The race test counts
 * constructor calls and compares the addresses the threads saw.
 */
#include "base/no_destructor.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

std::atomic<int> g_constructions{0};

struct SlowToBuild {
  SlowToBuild() {
    g_constructions.fetch_add(1);
    // Widen the window in which other threads arrive during construction.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  }
  ~SlowToBuild() { ADD_FAILURE() << "a NoDestructor's contents were destroyed"; }
  int value = 42;
};

SlowToBuild& Shared() {
  static NoDestructor<SlowToBuild> instance;
  return *instance;
}

TEST(NoDestructorTest, ConstructsInPlaceFromArguments) {
  static const NoDestructor<std::string> from_args(3u, 'x');
  static const NoDestructor<std::vector<int>> from_value(std::vector<int>{1, 2, 3});
  NoDestructor<std::string> local("not destroyed");  // Leaks by design.
  EXPECT_EQ("xxx", *from_args);
  EXPECT_EQ(3u, from_value->size());
  EXPECT_EQ(13u, local.get()->size());
}

TEST(NoDestructorTest, ConcurrentFirstUseConstructsOnce) {
  std::vector<std::thread> threads;
  // Sized up front so that each thread writes its own slot and no lock is needed; the slots are
  // read only after the joins.
  std::vector<SlowToBuild*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Shared(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(1, g_constructions.load());
  for (SlowToBuild* p : seen) EXPECT_EQ(&Shared(), p);
  EXPECT_EQ(42, Shared().value);
}

}  // namespace
}  // namespace base
