#ifndef BASE_OBSERVER_LIST_TYPES_H_
#define BASE_OBSERVER_LIST_TYPES_H_

#include <memory>

#include "base/base_export.h"

namespace base {

namespace internal {
struct ObserverEntryAccess;
}  // namespace internal

// Base class for observers whose lifetime an ObserverList checks: walking a
// list that still holds an observer of this kind after its destruction
// CHECK-fails ("observer destroyed while still in an ObserverList") instead
// of calling into freed memory. Removing the observer before destroying it,
// or destroying the list first, is fine.
class BASE_EXPORT CheckedObserver {
 public:
  CheckedObserver();
  CheckedObserver(const CheckedObserver&) = delete;
  CheckedObserver& operator=(const CheckedObserver&) = delete;

 protected:
  virtual ~CheckedObserver();

 private:
  friend struct internal::ObserverEntryAccess;
  // Lists keep a weak reference; it expires with the observer.
  std::shared_ptr<const char> alive_;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_TYPES_H_
