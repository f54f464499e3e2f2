#include "base/debug/dump_without_crashing.h"

#include <atomic>

#include <gtest/gtest.h>

#include "base/location.h"
#include "base/time/time.h"
#include "base/time/time_override.h"

namespace base::debug {
namespace {

TimeTicks g_now;
TimeTicks FakeNow() {
  return g_now;
}

std::atomic<int> g_reports{0};
void CountReport() {
  ++g_reports;
}

class DumpWithoutCrashingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMapsForTesting();
    g_now = TimeTicks() + Days(100);
    g_reports = 0;
  }
  void TearDown() override {
    SetDumpWithoutCrashingFunction(nullptr);
    ClearMapsForTesting();
  }
  void Advance(TimeDelta delta) { g_now += delta; }

  subtle::ScopedTimeClockOverrides clock_{nullptr, &FakeNow, nullptr};
};

TEST_F(DumpWithoutCrashingTest, ThrottledPerLocation) {
  SetDumpWithoutCrashingFunction(&CountReport);
  const Location read_a("Read", "traits.cc", 10);
  const Location read_b("Read", "traits.cc", 11);
  const TimeDelta interval = Seconds(300);

  EXPECT_TRUE(DumpWithoutCrashing(read_a, interval));
  EXPECT_FALSE(DumpWithoutCrashing(read_a, interval));  // Same place, too soon.
  EXPECT_TRUE(DumpWithoutCrashing(read_b, interval));   // Other place: its own clock.
  EXPECT_EQ(read_b, GetLastDumpWithoutCrashingLocationForTesting());

  Advance(Seconds(299));
  EXPECT_FALSE(DumpWithoutCrashing(read_a, interval));
  Advance(Seconds(1));  // Exactly the interval since the first dump.
  EXPECT_TRUE(DumpWithoutCrashing(read_a, interval));
  // A refused dump does not restart the interval.
  Advance(Seconds(299));
  EXPECT_FALSE(DumpWithoutCrashing(read_a, interval));
  Advance(Seconds(1));
  EXPECT_TRUE(DumpWithoutCrashing(read_a, interval));

  EXPECT_EQ(4u, GetDumpWithoutCrashingCountForTesting());
  EXPECT_EQ(4, g_reports.load());
  EXPECT_EQ(read_a, GetLastDumpWithoutCrashingLocationForTesting());
}

TEST_F(DumpWithoutCrashingTest, DefaultsAndReset) {
  auto dump_here = [] { return DumpWithoutCrashing(); };  // One call site.
  EXPECT_TRUE(dump_here());
  Advance(Hours(23));
  EXPECT_FALSE(dump_here());  // One day by default.
  Advance(Hours(1));
  EXPECT_TRUE(dump_here());
  EXPECT_EQ(0, g_reports.load());  // No report function: counted only.
  EXPECT_EQ(2u, GetDumpWithoutCrashingCountForTesting());

  ClearMapsForTesting();
  EXPECT_EQ(0u, GetDumpWithoutCrashingCountForTesting());
  EXPECT_TRUE(dump_here());
  // The default location is the caller's, so two call sites are apart.
  EXPECT_TRUE(DumpWithoutCrashing());
  EXPECT_EQ(__LINE__ - 1, GetLastDumpWithoutCrashingLocationForTesting().line_number());
  EXPECT_TRUE(DumpWithoutCrashing());
  // A zero interval never throttles.
  const Location here = FROM_HERE;
  EXPECT_TRUE(DumpWithoutCrashing(here, TimeDelta()));
  EXPECT_TRUE(DumpWithoutCrashing(here, TimeDelta()));
}

}  // namespace
}  // namespace base::debug
