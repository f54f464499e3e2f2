#ifndef COMPONENTS_ZELL_SERVICE_DEBUGGER_RWLOCK_H_
#define COMPONENTS_ZELL_SERVICE_DEBUGGER_RWLOCK_H_

#include <stdint.h>

#include <atomic>

#include "components/zell/service/service_export.h"

namespace rwlock {

// A reader-writer spin lock: 0 free, a positive count of readers, or -1
// while a writer holds it. A writer that is waiting holds new readers back,
// so a stream of readers cannot starve it; waiting loops pause the core and
// yield after a while.
class ZELL_SERVICE_EXPORT RWLock {
 public:
  RWLock() = default;
  RWLock(const RWLock&) = delete;
  RWLock& operator=(const RWLock&) = delete;

  void ReadLock();
  void ReadUnlock();
  void WriteLock();
  void WriteUnLock();

 private:
  std::atomic<int32_t> lock_{0};
  std::atomic<int32_t> writers_waiting_{0};
};

}  // namespace rwlock

#endif  // COMPONENTS_ZELL_SERVICE_DEBUGGER_RWLOCK_H_
