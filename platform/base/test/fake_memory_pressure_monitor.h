#ifndef BASE_TEST_FAKE_MEMORY_PRESSURE_MONITOR_H_
#define BASE_TEST_FAKE_MEMORY_PRESSURE_MONITOR_H_

#include <atomic>

#include "base/memory/memory_pressure_monitor.h"

namespace base {
namespace test {

// The process's MemoryPressureMonitor while alive, reporting whatever level
// the test sets (none at first).
class FakeMemoryPressureMonitor : public MemoryPressureMonitor {
 public:
  FakeMemoryPressureMonitor() = default;
  ~FakeMemoryPressureMonitor() override = default;

  void SetAndNotifyMemoryPressure(MemoryPressureLevel level) {
    level_.store(level);
    MemoryPressureListener::SimulatePressureNotification(level);
  }
  void SetMemoryPressureLevel(MemoryPressureLevel level) { level_.store(level); }
  MemoryPressureLevel GetCurrentPressureLevel() const override { return level_.load(); }

 private:
  std::atomic<MemoryPressureLevel> level_{MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE};
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_FAKE_MEMORY_PRESSURE_MONITOR_H_
