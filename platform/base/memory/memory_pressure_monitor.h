#ifndef BASE_MEMORY_MEMORY_PRESSURE_MONITOR_H_
#define BASE_MEMORY_MEMORY_PRESSURE_MONITOR_H_

#include "base/base_export.h"
#include "base/memory/memory_pressure_listener.h"

namespace base {

// The process's source of the current memory pressure level. At most one
// exists; it registers itself on construction and Get() returns it (null
// when there is none).
class BASE_EXPORT MemoryPressureMonitor {
 public:
  using MemoryPressureLevel = MemoryPressureListener::MemoryPressureLevel;

  MemoryPressureMonitor(const MemoryPressureMonitor&) = delete;
  MemoryPressureMonitor& operator=(const MemoryPressureMonitor&) = delete;
  virtual ~MemoryPressureMonitor();

  static MemoryPressureMonitor* Get();

  virtual MemoryPressureLevel GetCurrentPressureLevel() const = 0;

 protected:
  MemoryPressureMonitor();
};

}  // namespace base

#endif  // BASE_MEMORY_MEMORY_PRESSURE_MONITOR_H_
