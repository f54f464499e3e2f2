/*
 * Tracks the one live monitor in an atomic pointer, which the constructor claims, the destructor
 * releases and Get() reads without a lock.
 */
#include "base/memory/memory_pressure_monitor.h"

#include <atomic>

#include "base/check.h"

namespace base {

namespace {
std::atomic<MemoryPressureMonitor*> g_monitor{nullptr};
}  // namespace

MemoryPressureMonitor::MemoryPressureMonitor() {
  MemoryPressureMonitor* expected = nullptr;
  CHECK(g_monitor.compare_exchange_strong(expected, this))
      << "only one MemoryPressureMonitor may exist";
}

MemoryPressureMonitor::~MemoryPressureMonitor() {
  MemoryPressureMonitor* expected = this;
  // Clears the slot only if it still holds this object.
  g_monitor.compare_exchange_strong(expected, nullptr);
}

// static
MemoryPressureMonitor* MemoryPressureMonitor::Get() {
  return g_monitor.load(std::memory_order_acquire);
}

}  // namespace base
